import QtQuick
import Vantor.Design

// The microphone held paused while the agent speaks: a faint microphone on a
// faint disc, with a pause badge at its bottom-trailing corner.
Item {
    id: icon

    property real side: 20
    property color tint: "white"

    width: side
    height: side
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTrId("zop.micpause.a11y")

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(icon.tint.r, icon.tint.g, icon.tint.b, 0.05)
    }
    VantorIcon {
        anchors.centerIn: parent
        name: "mic.fill"
        size: icon.side * 0.45
        strokeWidth: Math.max(1, icon.side * 0.07)
        color: Qt.rgba(icon.tint.r, icon.tint.g, icon.tint.b, 0.35)
    }
    MicPauseBadge {
        objectName: "micPauseBadge"
        side: icon.side * 0.55
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
