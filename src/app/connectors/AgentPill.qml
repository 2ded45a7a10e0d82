import QtQuick
import Vantor.Design

// The agent that answers on a channel: its label in the accent colour on a
// capsule of the same colour.
Rectangle {
    id: pill

    property string text: ""

    implicitWidth: pillText.implicitWidth + 14
    implicitHeight: pillText.implicitHeight + 6
    radius: height / 2
    color: Theme.faded(Theme.vdAccent, 0.12)
    Text {
        id: pillText
        objectName: "agentPillText"
        anchors.centerIn: parent
        text: pill.text
        textFormat: Text.PlainText
        color: Theme.vdAccent
        font: VdFont.poppins(12)
    }
}
