import QtQuick
import Vantor.Design

// A thin full-width strip that says the network or the engine is down.
// In state Ok it draws nothing and takes no space.
Rectangle {
    id: root
    property int state: SystemHealth.Ok

    readonly property bool unavailable: state === SystemHealth.EngineUnavailable
    readonly property color foreground: unavailable ? Qt.rgba(0.941, 0.627, 0.565, 1) : Qt.rgba(1.0, 0.82, 0.5, 1)

    visible: state !== SystemHealth.Ok
    implicitWidth: row.implicitWidth
    implicitHeight: visible ? row.implicitHeight + 10 : 0
    color: unavailable ? Qt.rgba(0.227, 0.102, 0.078, 1) : Qt.rgba(0.18, 0.13, 0.05, 1)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        VantorIcon {
            name: SystemHealth.symbol(root.state)
            size: 11
            // The semibold symbol weight, as a slightly heavier line.
            strokeWidth: 1.4
            color: root.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: SystemHealth.text(root.state)
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Medium
            color: root.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 0.5
        color: Qt.rgba(0, 0, 0, 0.25)
    }
}
