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
    foregroundOverride: iconColor
    ToolTip.visible: hovered && toolTipText !== ""
    ToolTip.text: toolTipText
    ToolTip.delay: 600
}
