import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// The inspector's close glyph: an "xmark" in a 28-point square that takes
// clicks over its whole area.
VdClickable {
    id: root

    implicitWidth: 28
    implicitHeight: 28
    accessibleName: qsTrId("Close")

    VantorIcon {
        anchors.centerIn: parent
        name: "xmark"
        size: 14
        strokeWidth: 2.2
        color: Theme.vdTextSecondary
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: qsTrId("Close")
}
