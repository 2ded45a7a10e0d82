import QtQuick
import Vantor.Design
import Vantor.App

// The agent's memory text, edited in place, with the placeholder over its
// top-leading corner while the text is empty. The placeholder takes no
// clicks: they reach the editor beneath.
VdTextArea {
    id: editor

    property AgentEditorViewModel viewModel: null
    property real minimumHeight: 60

    objectName: "agentEditorMemory"
    // Named by the section's title above it.
    Accessible.name: qsTrId("Memory")
    variant: VdFieldChrome.Subtle
    implicitHeight: Math.max(minimumHeight, contentHeight + topPadding + bottomPadding)
    text: viewModel ? viewModel.memory : ""
    onTextChanged: if (viewModel && viewModel.memory !== text) viewModel.memory = text

    Text {
        objectName: "memoryPlaceholder"
        x: 5
        y: 8
        width: editor.width - 10
        visible: editor.viewModel !== null && editor.viewModel.memory === "" && editor.preeditText === ""
        enabled: false
        text: qsTrId("Tell me “remember…” in chat and it'll be saved here.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: editor.font
        color: Theme.vdTextSecondary
    }
}
