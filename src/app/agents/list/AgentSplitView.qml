import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.App

// The Agents page: a toolbar, then the agents list (three sevenths of the
// width) beside a card (four sevenths) with the selected agent's detail or
// its editor. The page takes the keyboard focus without drawing a ring, so
// the arrow keys move the selection.
FocusScope {
    id: page
    objectName: "agentSplitView"

    property string title: ""
    // The agents as the shell lists them, in the chat model's order.
    property AgentItemListModel agents: null
    property AgentEditorViewModel agentEditorVM: null
    // Whatever publishes the engine's capability state.
    property DaemonManager capabilityState: null
    // Two-way: the agent the editor is open for; closed while none is.
    property agentEditTarget editingAgent
    // Where the editor's save results and errors are shown; may be absent.
    property ToastManager toast: null

    signal globalSettings()
    signal create()
    // The deletion reported here is already confirmed.
    signal deleteAgent(var agent)
    signal startChat(var agent)
    signal startChatWithPrompt(var agent, string prompt)
    signal saved()

    readonly property alias model: pageModel
    readonly property bool isEditing: pageModel.isEditing

    function appearNow() {
        pageModel.appear()
    }
    // Once the editor that saved it has gone.
    function focusSavedAgent() {
        return agentList.focusSelectedRow()
    }
    // Where the keyboard goes as the sheet that made a new agent closes
    // over the editor opened on it: its Back, or null while no editor shows.
    function editorForNewAgent() {
        const slot = detailFaceLoader.item as Item
        return slot && slot.objectName === "agentEditorSlot" && slot.visible
                ? slot.keyboardForNewAgent() : null
    }
    // The first control inside `holder` that shows, in the Tab order.
    function firstControlIn(holder) {
        const isInside = (item) => {
            for (let at = item; at; at = at.parent) {
                if (at === holder)
                    return true
            }
            return false
        }
        let at = holder
        for (let n = 0; n < 200; ++n) {
            at = at.nextItemInFocusChain(true)
            if (!at || at === holder || !isInside(at))
                return null
            if (at.visible && at.enabled && at.width > 0 && at.height > 0)
                return at
        }
        return null
    }

    // The arrow keys move the selection while nothing inside has the
    // keyboard; Tab goes straight to the page's controls, not to the page.
    // Inside the open editor they belong to its fields: one with no use for
    // an arrow (a text on its first line, a check box) passes it on, and it
    // must not take the person to another agent.
    focus: true
    Keys.onPressed: event => {
        if (keyboardInEditor()) {
            event.accepted = false
            return
        }
        event.accepted = pageModel.handleKey(event.key)
    }
    function keyboardInEditor() {
        for (let at = page.Window.activeFocusItem; at && at !== page; at = at.parent) {
            if (at.objectName === "agentEditorSlot")
                return true
        }
        return false
    }

    AgentSplitModel {
        id: pageModel
        agents: page.agents
        agentEditorVM: page.agentEditorVM
        capabilitySource: page.capabilityState
        onEditingAgentChanged: if (page.editingAgent.identity !== editingAgent.identity)
                                   page.editingAgent = editingAgent
        onGlobalSettings: page.globalSettings()
        onCreate: page.create()
        onDeleteAgent: agent => page.deleteAgent(agent)
        onStartChat: agent => page.startChat(agent)
        onStartChatWithPrompt: (agent, prompt) => page.startChatWithPrompt(agent, prompt)
        onSaved: page.saved()
    }
    onEditingAgentChanged: if (editingAgent.identity !== pageModel.editingAgent.identity)
                               pageModel.editingAgent = editingAgent
    Component.onCompleted: {
        pageModel.editingAgent = page.editingAgent
        // After the host's own completion handlers, which hand the page
        // what its first loads use.
        Qt.callLater(page.appearNow)
    }
    Component.onDestruction: pageModel.disappear()

    // The surface behind both columns and the toolbar.
    Rectangle {
        anchors.fill: parent
        color: Theme.vdSurface
        Rectangle {
            anchors.fill: parent
            color: Theme.faded(Theme.vdSurfaceSecondary, 0.25)
        }
    }
    TapHandler {
        // A press on the page's ground gives it the keys back.
        onTapped: page.forceActiveFocus()
    }

    Item {
        id: toolbar
        objectName: "agentsToolbar"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 52

        Text {
            objectName: "agentsTitle"
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: page.title
            textFormat: Text.PlainText
            font: VdFont.vdHeadline
            color: Theme.vdTextPrimary
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            VdButton {
                objectName: "agentsGlobalDefaults"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "gearshape"
                text: qsTrId("Global Defaults")
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTrId("Instructions, model, and permissions applied to all agents")
                onClicked: pageModel.openGlobalSettings()
            }
            VdButton {
                objectName: "agentsEdit"
                anchors.verticalCenter: parent.verticalCenter
                // Gone from sight while the editor is open, but its place
                // stays: Global Defaults does not slide under the pointer
                // that has just pressed Edit.
                opacity: pageModel.canEditSelection ? 1 : 0
                enabled: pageModel.canEditSelection
                activeFocusOnTab: pageModel.canEditSelection
                Accessible.ignored: !pageModel.canEditSelection
                text: qsTrId("Edit")
                onClicked: pageModel.editSelectedAgent()
            }
            VdButton {
                id: createButton
                objectName: "agentsCreateMenu"
                anchors.verticalCenter: parent.verticalCenter
                variant: VdButton.Icon
                iconName: "plus"
                iconSize: 15
                implicitWidth: 28
                implicitHeight: 28
                Accessible.name: qsTrId("Create agent")
                ToolTip.visible: hovered && !createMenu.visible
                ToolTip.delay: 600
                ToolTip.text: qsTrId("Create agent")
                // Under the button, its first row taking the keyboard.
                onClicked: {
                    if (createMenu.opened) {
                        createMenu.close()
                    } else {
                        createMenu.popup(createButton, 0, createButton.height + 4)
                        createMenu.highlightFirst()
                    }
                }

                VdMenu {
                    id: createMenu
                    objectName: "agentsCreateMenuPopup"
                    title: createButton.Accessible.name
                    VdMenuItem {
                        objectName: "agentsCreateInChat"
                        text: qsTrId("Create in chat")
                        iconName: "text.bubble"
                        onTriggered: pageModel.createInChat()
                    }
                    VdMenuItem {
                        objectName: "agentsCreateManually"
                        text: qsTrId("Create manually")
                        iconName: "plus"
                        onTriggered: pageModel.openCreate()
                    }
                }
            }
            NativeSearchField {
                objectName: "agentsSearchField"
                anchors.verticalCenter: parent.verticalCenter
                width: 180
                searchText: pageModel.searchText
                placeholder: qsTrId("Search agents")
                onSearchTextEdited: text => pageModel.searchText = text
            }
        }
    }

    Row {
        id: columns
        anchors.top: toolbar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        AgentListColumn {
            id: agentList
            width: columns.width * 3 / 7
            height: columns.height
            page: pageModel
        }

        Item {
            objectName: "agentDetailColumn"
            width: columns.width * 4 / 7
            height: columns.height

            AgentDetailCard {
                objectName: "agentDetailCard"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.topMargin: 12
                anchors.bottomMargin: 12

                Loader {
                    id: detailFaceLoader
                    anchors.fill: parent
                    sourceComponent: pageModel.detailFaceName === "editor" ? editorFace
                                   : pageModel.detailFaceName === "detail" ? detailFace
                                   : emptyFace
                }
            }
        }
    }

    Component {
        id: emptyFace
        Item {
            objectName: "agentDetailEmpty"
            Column {
                anchors.centerIn: parent
                spacing: 12
                VantorIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "brain.filled.head.profile"
                    size: 48
                    color: Theme.faded(Theme.vdTextSecondary, 0.4)
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTrId("Select an agent")
                    textFormat: Text.PlainText
                    font: VdFont.poppinsMedium(17)
                    color: Theme.vdTextSecondary
                }
            }
        }
    }

    Component {
        id: detailFace
        AgentDetailPaneView {
            agent: pageModel.selectedAgent
            snapshot: pageModel.detailSnapshot
            isLoading: pageModel.detailIsLoading
            error: pageModel.detailError
            toast: page.toast
            onChat: pageModel.startChatWith(agent.id)
            onStartChatWithPrompt: prompt => pageModel.startChatWithPromptFor(agent.id, prompt)
        }
    }

    // The editor of the agent being edited. The view model is loaded by the
    // page, once per edited agent; the delete is asked for by the editor's
    // own alert, so the deletion it reports is already confirmed.
    Component {
        id: editorFace
        Item {
            id: editorSlot
            objectName: "agentEditorSlot"
            readonly property agentEditTarget editingAgent: pageModel.editingAgent
            // The editor's back action: the keyboard goes to the agent's
            // row, as after a save.
            function back() {
                editorSlot.keyboardToAgentRow()
                pageModel.editorBack()
            }
            // Opened, the editor has the keyboard on its first control, not
            // on the "+" or Edit that opened it (Edit fades away): Tab goes
            // on inside it. (The window's focus keeper draws its ring when
            // the keys opened it.)
            function isInside(item) {
                for (let at = item; at; at = at.parent) {
                    if (at === editorSlot)
                        return true
                }
                return false
            }
            function editorView() {
                return editorRepeater.count > 0 ? editorRepeater.itemAt(0) : null
            }
            function keyboardForNewAgent() {
                const view = editorSlot.editorView()
                return view ? view.keyboardForNewAgent() : null
            }
            function takeKeyboard() {
                const window = editorSlot.Window.window
                const now = window ? window.activeFocusItem : null
                // A control of the editor has it already (not the slot
                // itself, left with it by the editor view just replaced).
                if (!window || !editorSlot.visible
                        || (editorSlot.isInside(now) && now.activeFocusOnTab && now.visible))
                    return
                const first = page.firstControlIn(editorSlot)
                if (first)
                    first.forceActiveFocus(Qt.OtherFocusReason)
            }
            Component.onCompleted: Qt.callLater(editorSlot.takeKeyboard)
            // Another agent's editor in its place (a new agent made while a
            // new one's editor was open) takes the keyboard as the first did,
            // not leaving it on the "+" that opened the sheet.
            onIdentityChanged: Qt.callLater(editorSlot.takeKeyboard)
            // Saved from the editor or left by Back, the keyboard goes to
            // the agent's row, where the person goes on, unless it is
            // elsewhere: the editor goes away.
            function keyboardToAgentRow() {
                const window = editorSlot.Window.window
                const now = window ? window.activeFocusItem : null
                if (now && now !== window.contentItem && !editorSlot.isInside(now))
                    return
                // Straight to the row while the editor still shows, so the
                // keyboard never rests on what held the editor's Save; a row
                // still to be made takes it once the list has it.
                if (!page.focusSavedAgent())
                    Qt.callLater(page.focusSavedAgent)
            }
            // One editor view per edited agent: another agent gets a fresh
            // view, with none of the last one's view state.
            readonly property string identity: editingAgent.identity
            Repeater {
                id: editorRepeater
                model: [editorSlot.identity]
                AgentEditorView {
                    width: editorSlot.width
                    height: editorSlot.height
                    viewModel: page.agentEditorVM
                    editingAgent: pageModel.editingAgent
                    toast: page.toast
                    onBack: editorSlot.back()
                    onKeyboardAsideForSave: page.focusSavedAgent()
                    onDeleteConfirmed: pageModel.editorDeleted()
                    onSaved: {
                        editorSlot.keyboardToAgentRow()
                        pageModel.editorSaved()
                    }
                }
            }
        }
    }

    // Asked before a guarded selection change drops the editor's changes.
    VdAlertDialog {
        objectName: "agentsUnsavedAlert"
        width: Math.max(320, Math.min(unsavedText.implicitWidth, 420) + leftPadding + rightPadding)
        visible: pageModel.showSwitchAlert
        title: qsTrId("Unsaved Changes")
        Label {
            id: unsavedText
            width: Math.min(implicitWidth, 420)
            wrapMode: Text.Wrap
            text: qsTrId("You have unsaved changes. Discard them?")
        }
        footer: VdAlertButtons {
            VdButton {
                objectName: "agentsUnsavedCancel"
                variant: VdButton.Ghost
                text: qsTrId("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: pageModel.cancelSwitch()
            }
            VdButton {
                objectName: "agentsUnsavedDiscard"
                variant: VdButton.DestructiveFilled
                text: qsTrId("Discard")
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                onClicked: pageModel.discardAndSwitch()
            }
        }
        onClosed: if (pageModel.showSwitchAlert)
                      pageModel.cancelSwitch()
    }

    // A row's removal, asked first: "Delete Agent", or "Reset to Default"
    // for a customised built-in agent, with the page model's message.
    VdAlertDialog {
        id: removalAlert
        objectName: "agentsRemovalAlert"
        readonly property var pending: pageModel.pendingRemoval
        readonly property bool isReset: pending !== null && pending !== undefined && pending.isOverride
        width: Math.max(320, Math.min(removalText.implicitWidth, 420) + leftPadding + rightPadding)
        visible: pending !== null && pending !== undefined
        title: isReset ? qsTrId("Reset to Default") : qsTrId("Delete Agent")
        Label {
            id: removalText
            objectName: "agentsRemovalMessage"
            width: Math.min(implicitWidth, 420)
            wrapMode: Text.Wrap
            text: removalAlert.pending ? removalAlert.pending.message : ""
        }
        footer: VdAlertButtons {
            VdButton {
                objectName: "agentsRemovalCancel"
                variant: VdButton.Ghost
                text: qsTrId("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: pageModel.cancelRemoval()
            }
            VdButton {
                objectName: "agentsRemovalConfirm"
                variant: VdButton.DestructiveFilled
                text: removalAlert.pending ? removalAlert.pending.confirmLabel : ""
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                onClicked: pageModel.confirmRemoval()
            }
        }
        onClosed: if (pending !== null && pending !== undefined)
                      pageModel.cancelRemoval()
    }
}
