import QtQuick
import Vantor.Design

// An example conversation: its title when it has one, then its turns.
Column {
    id: exampleView
    objectName: "agentExample"

    // {"title", "turns"}.
    property var example: null

    spacing: 12

    Text {
        visible: exampleView.example !== null && exampleView.example.title !== ""
        width: exampleView.width
        text: exampleView.example ? exampleView.example.title : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: Theme.vdTextPrimary
    }
    Repeater {
        model: exampleView.example ? exampleView.example.turns : []
        AgentExampleTurnView {
            required property var modelData
            width: exampleView.width
            turn: modelData
            userBubbleMaxWidth: 480
        }
    }
}
