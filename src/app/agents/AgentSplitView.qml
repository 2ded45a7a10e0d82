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

    // Where the editor's save results and errors are shown; may be absent.
    property var toast: null

    // The editing face: the agent editor, loaded for the agent being edited.
    // The delete is asked for by the editor's own alert, so the deletion
    // reported here is already confirmed.
    Item {
        id: editorSlot
        objectName: "agentEditorSlot"
        anchors.fill: parent
        visible: page.isEditing
        // The agent being edited, for the editor.
        readonly property var editingAgent: page.editingAgent
        readonly property string editingIdentity: page.isEditing
                ? (page.editingAgent.kind === "default" ? "default" : "named:" + (page.editingAgent.name || ""))
                : ""
        // The editor's back action.
        function back() {
            page.editingAgent = null
        }
        // Loads once per edited agent, however the identity first arrives.
        property string loadedIdentity: ""
        function load() {
            if (!page.isEditing || !page.agentEditorVM) {
                loadedIdentity = ""
                return
            }
            if (loadedIdentity === editingIdentity)
                return
            loadedIdentity = editingIdentity
            if (page.editingAgent.kind === "default")
                page.agentEditorVM.startLoadDefaultAgent()
            else
                page.agentEditorVM.startLoad(page.editingAgent.name || "")
        }
        onEditingIdentityChanged: load()
        Component.onCompleted: load()

        Rectangle {
            anchors.fill: parent
            color: Theme.vdSurface
        }
        AgentEditorView {
            anchors.fill: parent
            visible: page.isEditing
            viewModel: page.agentEditorVM
            editingAgent: page.editingAgent
            toast: page.toast
            onBack: editorSlot.back()
            onDeleteConfirmed: {
                const edited = page.editingAgent
                editorSlot.back()
                if (edited && edited.kind !== "default")
                    page.deleteAgent({"id": "", "name": edited.name || "", "displayName": ""})
            }
            onSaved: page.saved()
        }
    }
}
