import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// The inspector's close glyph: an "xmark" in a 28-point square that takes
// clicks over its whole area.
Item {
    id: root
    signal clicked()

    implicitWidth: 28
    implicitHeight: 28
    Accessible.role: Accessible.Button
    Accessible.name: qsTrId("Close")
    Accessible.onPressAction: root.clicked()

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
    TapHandler {
        onTapped: root.clicked()
    }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: qsTrId("Close")
}
