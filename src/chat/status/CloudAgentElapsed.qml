import QtQuick
import Vantor.Design
import Vantor.Chat

// The working time at the end of a cloud sub-agent's row: counting once a
// second while it works, frozen at its final span once it is complete.
Text {
    id: root
    objectName: "CloudAgentElapsed"

    // A sub-agent row's span (CloudAgentListModel).
    property alias agent: counter.agent

    text: counter.text
    textFormat: Text.PlainText
    font.family: VdFont.vdTimestamp.family
    font.pixelSize: VdFont.vdTimestamp.pixelSize
    font.weight: VdFont.vdTimestamp.weight
    color: Theme.faded(Theme.vdTextSecondary, 0.5)

    AgentElapsedCounter {
        id: counter
    }
}
