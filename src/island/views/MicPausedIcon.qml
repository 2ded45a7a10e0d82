import QtQuick
import Vantor.Design

// The microphone waits while the agent speaks: a dimmed microphone with a
// small pause mark.
Item {
    property real side: 20
    property color tint: "white"

    width: side
    height: side
    Accessible.role: Accessible.Graphic
    VantorIcon {
        anchors.centerIn: parent
        name: "mic.fill"
        size: parent.side * 0.7
        color: Qt.rgba(parent.tint.r, parent.tint.g, parent.tint.b, 0.55)
    }
    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 1.5
        Repeater {
            model: 2
            Rectangle { width: 2; height: side * 0.3; radius: 1; color: tint }
        }
    }
}
