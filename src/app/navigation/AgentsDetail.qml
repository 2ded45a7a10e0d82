import QtQuick
import Vantor.App

// The Agents section's two faces: the settings for all agents, or the
// agents list with its editor and the create-agent sheet. Each face is made
// when it shows, so showing the list reads the agents again.
Item {
    id: detail

    property NavigationShell shell: null

    Loader {
        id: face
        anchors.fill: parent
        active: detail.shell !== null
        sourceComponent: detail.shell && detail.shell.showingGlobalAgentSettings ? globalSettings
                                                                                 : agentList
    }

    Component {
        id: globalSettings
        GlobalAgentSettingsView {
            id: settingsPage
            toast: detail.shell.toastManager
            daemonManager: detail.shell.daemonManager
            reloadTrigger: detail.shell.globalAgentSettingsReloadTrigger
            Binding on isDirty {
                value: detail.shell.globalAgentSettingsDirty
            }
            onIsDirtyChanged: if (detail.shell.globalAgentSettingsDirty !== isDirty)
                                  detail.shell.globalAgentSettingsDirty = isDirty
            onBack: detail.shell.globalAgentSettingsBack()
            onIsSavingChanged: detail.shell.globalAgentSettingsSaving = isSaving
            // Gone while saving: the shell waits for no end of it. At quit the
            // shell goes first, and there is nothing to tell.
            Component.onDestruction: if (detail.shell)
                                         detail.shell.globalAgentSettingsSaving = false
        }
    }

    Component {
        id: agentList
        AgentSplitView {
            id: listPage
            title: qsTrId("Agents")
            agents: detail.shell.agentList
            agentEditorVM: detail.shell.agentEditorVM
            capabilityState: detail.shell.daemonManager
            toast: detail.shell.toastManager
            // The shell's request, followed by hand rather than bound: the
            // page hands it back as it resolves it (a new agent asked for by
            // name while another one's editor is open), and that write into
            // the shell, made while a binding wrote, would come round to the
            // binding again at once.
            Connections {
                target: detail.shell
                function onAgentEditingChanged() {
                    const wanted = detail.shell.editingAgentInAgentsView
                    if (listPage.editingAgent.identity !== wanted.identity)
                        listPage.editingAgent = wanted
                }
            }
            onEditingAgentChanged: {
                const shell = detail.shell
                if (editingAgent.identity !== shell.editingAgentInAgentsView.identity)
                    shell.editingAgentInAgentsView = editingAgent
            }
            onGlobalSettings: detail.shell.showGlobalAgentSettings()
            onCreate: detail.shell.createAgent()
            onDeleteAgent: (agent) => detail.shell.deleteAgent(agent.name)
            onStartChat: (agent) => detail.shell.startChat(agent.id, agent.name)
            onStartChatWithPrompt: (agent, prompt) =>
                                   detail.shell.startChatWithPrompt(agent.id, agent.name, prompt)
            onSaved: detail.shell.agentSaved()
            Component.onCompleted: {
                listPage.editingAgent = detail.shell.editingAgentInAgentsView
                detail.shell.prepareAgentsPage(listPage.model)
                detail.shell.agentsListShown()
            }
            // Back on screen: the skills may have changed meanwhile (on the
            // Skills page, or an uninstall that took them from agents), so
            // every count is read again from the engine.
            onVisibleChanged: if (visible) {
                detail.shell.agentsListShown()
                listPage.model.reloadDefaultCapacity()
            }

            // Presented while the chat model asks for it.
            Loader {
                anchors.fill: parent
                active: detail.shell.chatModel !== null && detail.shell.chatModel.showCreateAgent
                sourceComponent: CreateAgentSheet {
                    viewModel: detail.shell.chatModel
                    keyboardAfterCreating: () => listPage.editorForNewAgent()
                    onCreated: (name) => detail.shell.agentCreated(name)
                    onDismissed: detail.shell.dismissCreateAgent()
                }
            }
        }
    }
}
