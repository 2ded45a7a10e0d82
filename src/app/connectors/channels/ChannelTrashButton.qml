import QtQuick
import QtQuick.Controls
import Vantor.Design

// The trash icon button of a channel row, in the destructive colour.
VdButton {
    property string tooltip: ""

    variant: VdButton.Icon
    iconName: "trash"
    iconSize: 11
    foregroundOverride: Theme.vdDestructive
    ToolTip.visible: hovered
    ToolTip.text: tooltip
    Accessible.name: tooltip
}
