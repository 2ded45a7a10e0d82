import QtQuick
import Vantor.Design
import Vantor.App

// The agents list with its editor (placeholder until the agents page
// exists): the page's title while no agent is edited; while one is, the
// editor's slot with a way back to the list.
PlaceholderPage {
    id: page
    objectName: "agentSplitView"

    // {"id", "name", "displayName"} in the chat model's order.
    property var agents: []
    property var agentEditorVM: null
    property var capabilityState: null
    property var morvaneClient: null
    // Two-way: {"kind": "named"|"default", "name"}, or null while the list shows.
    property var editingAgent: null

    signal globalSettings()
    signal create()
    // Each agent as {"id", "name", "displayName"}; the page asks before it
    // reports a deletion.
    signal deleteAgent(var agent)
    signal startChat(var agent)
    signal startChatWithPrompt(var agent, string prompt)
    signal saved()

    readonly property bool isEditing: editingAgent !== null && editingAgent !== undefined

    // The editing face: the agent editor goes here.
    Item {
        id: editorSlot
        objectName: "agentEditorSlot"
        anchors.fill: parent
        visible: page.isEditing
        // The agent being edited, for the editor.
        readonly property var editingAgent: page.editingAgent
        // The editor's back action.
        function back() {
            page.editingAgent = null
        }
        Rectangle {
            anchors.fill: parent
            color: Theme.vdSurface
        }
    }
}
