import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// A 20 x 20 icon button of a group header's hover line.
VdClickable {
    id: button

    property string iconName: ""
    property color iconColor: Theme.vdTextSecondary
    property string toolTip: ""

    width: 20
    height: 20

    VantorIcon {
        anchors.centerIn: parent
        name: button.iconName
        size: 14
        strokeWidth: 2
        color: button.iconColor
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    accessibleName: toolTip
    focusRadius: 4
    ToolTip.visible: hover.hovered && toolTip !== ""
    ToolTip.delay: 600
    ToolTip.text: toolTip
}
