import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// A small icon button of a message row's action bar.
VdButton {
    id: button

    property color iconColor: Theme.vdTextSecondary
    property string toolTipText: ""

    variant: VdButton.Icon
    iconSize: 14
    // A word beside the icon (what the click did) needs room of its own.
    leftPadding: text !== "" ? 6 : 0
    rightPadding: leftPadding
    font: VdFont.poppins(12)
    Accessible.name: text !== "" ? text : toolTipText
    foregroundOverride: iconColor
    ToolTip.visible: hovered && toolTipText !== ""
    ToolTip.text: toolTipText
    ToolTip.delay: 600
}
