import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// The chat screen of the selected task: the chat column, padded away from
// the trailing panels, with the task inspector and the side chat sliding in
// from the trailing edge over it, and the session share sheet. Its state and
// rules live in `view` (DaemonChatView); this file only lays them out.
Item {
    id: screen

    // Retry and Edit for the views inside (the native message row reads them).
    MessageActions.retryMessageAction: chatView.retryMessageAction
    MessageActions.editMessageAction: chatView.editMessageAction

    // Inputs, given by the host.
    required property DaemonChatViewModel viewModel
    property bool acceptsProcessCommands: false
    property bool ownsComposerKeyState: false
    property MessageWebViewModel externalWebViewModel: null
    property ToastManager toast: null
    // The skill recommendation card (its module lies above this one).
    property Component skillRecommendationCard: null
    // The name in the new-session greeting: the stored "userDisplayName"
    // unless the host gives one.
    property string userDisplayName: displayNameSetting.userDisplayName
    // The home dashboard's voice-call pill for the new-session pane (its
    // module lies above this one).
    property Component voiceCallPill: null
    // What the approval and question cards of this screen are handed.
    readonly property alias cardHost: chatCardHost

    readonly property DaemonChatView view: chatView
    readonly property alias column: chatColumn

    // What the agent does, read out to a screen reader as it happens, the
    // keyboard left where it is: the reply begun, and its end (stopped,
    // when Stop ended it).
    VdAnnouncer {
        id: turnAnnouncer
        objectName: "chatTurnAnnouncer"
    }
    property bool turnStopAsked: false
    // A reply told as begun in the conversation shown: only its end is told,
    // not the end of the one shown before as another opens (a new task from
    // Schedules, Home or Agents, while nothing runs in it).
    property bool turnTold: false
    property string turnShownSession: ""
    readonly property string shownSession: chatView.currentSessionID
    onShownSessionChanged: {
        // A new task that gets its id goes on being the same conversation.
        if (turnShownSession !== "" && shownSession !== turnShownSession)
            turnTold = false
        turnShownSession = shownSession
    }
    Connections {
        target: screen.viewModel
        function onIsCancellingChanged() {
            if (screen.viewModel.isCancelling)
                screen.turnStopAsked = true
        }
        function onStreamingActiveChanged() {
            if (screen.viewModel.streamingActive) {
                screen.turnStopAsked = false
                screen.turnTold = true
                turnAnnouncer.announce(qsTrId("Thinking"))
            } else if (screen.turnTold) {
                // Once what came with it has: the reply's end is told only
                // if the conversation shown is still the one it began in.
                Qt.callLater(screen.tellTurnEnd)
            }
        }
    }
    function tellTurnEnd() {
        if (!turnTold || viewModel.streamingActive)
            return
        turnTold = false
        // Told as the transcript ends it: a turn the engine cut off is
        // "Interrupted", never a completed one.
        const ended = viewModel.lastTurnEndWords()
        turnAnnouncer.announce(turnStopAsked ? qsTrId("Stopped")
                                             : (ended !== "" ? ended
                                                             : qsTrId("TaskStatus.Completed")))
    }

    // Ease-in-out over 0.2 s for every panel that comes or goes.
    readonly property int panelDuration: 200

    // Appearing binds the transcript pages and the composer key flags;
    // disappearing lets the flags go.
    Component.onCompleted: chatView.handleAppear()
    Component.onDestruction: chatView.handleDisappear()
    onVisibleChanged: {
        if (visible)
            chatView.handleAppear()
        else
            chatView.handleDisappear()
    }

    DaemonChatView {
        id: chatView
        viewModel: screen.viewModel
        acceptsProcessCommands: screen.acceptsProcessCommands
        ownsComposerKeyState: screen.ownsComposerKeyState
        externalWebViewModel: screen.externalWebViewModel
        toast: screen.toast
        screenWidth: screen.width
    }

    // How far each panel is in: 0 out of sight, 1 fully shown. Panel changes
    // the screen makes without sliding jump straight to the end.
    property real inspectorShown: chatView.showResourcesInspector ? 1 : 0
    property real sideChatShown: chatView.showSideChat ? 1 : 0
    property real inset: chatView.trailingInset
    Behavior on inspectorShown {
        enabled: chatView.panelsAnimated
        NumberAnimation { duration: screen.panelDuration; easing.type: Easing.InOutQuad }
    }
    Behavior on sideChatShown {
        enabled: chatView.panelsAnimated
        NumberAnimation { duration: screen.panelDuration; easing.type: Easing.InOutQuad }
    }
    Behavior on inset {
        // While the inspector's width is dragged the column follows at once.
        enabled: chatView.panelsAnimated && !screen.resizingInspector
        NumberAnimation { duration: screen.panelDuration; easing.type: Easing.InOutQuad }
    }
    readonly property bool resizingInspector: chatView.liveInspectorWidth !== undefined
                                              && chatView.liveInspectorWidth !== null

    NewSessionGreeting {
        id: displayNameSetting
    }

    ChatCardHost {
        id: chatCardHost
        viewModel: screen.viewModel
    }

    // The main content: the column on the surface colour, never under a panel.
    Rectangle {
        id: mainContent
        objectName: "mainContent"
        anchors.fill: parent
        color: Theme.vdSurface

        ChatColumn {
            id: chatColumn
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            width: Math.max(0, parent.width - screen.inset)
            view: chatView
            skillRecommendationCard: screen.skillRecommendationCard
            userDisplayName: screen.userDisplayName
            voiceCallPill: screen.voiceCallPill
        }
    }

    // The task inspector, above the column.
    Item {
        id: inspectorPanel
        objectName: "TaskInspectorPanel"
        z: 1
        visible: screen.inspectorShown > 0
        width: chatView.inspectorWidth
        height: screen.height
        x: screen.width - width * screen.inspectorShown
        readonly property real maxWidth: chatView.maxInspectorWidth

        // Made each time the inspector comes in: its tab and selections
        // start fresh; the caches and widths stay with the screen.
        Loader {
            objectName: "inspectorPanelLoader"
            anchors.fill: parent
            active: inspectorPanel.visible
            sourceComponent: TaskInspectorPanel {
                view: chatView
            }
        }
    }

    // The side chat, above the inspector.
    Item {
        id: sideChatPanel
        objectName: "ConversationSideChatPanel"
        z: 2
        visible: screen.sideChatShown > 0
        width: chatView.sideChatWidth
        height: screen.height
        x: screen.width - width * screen.sideChatShown
        readonly property ConversationSideChatState state: chatView.sideChatState
        readonly property bool offersBack: chatView.sideChatReturnsToInspector
        function back() { chatView.sideChatBack() }
        function close() { chatView.sideChatClose() }

        // Made each time the panel comes in, so its draft lives as long as
        // one showing; the state and the transcript model stay with the screen.
        Loader {
            id: sideChatLoader
            objectName: "sideChatPanelLoader"
            anchors.fill: parent
            active: sideChatPanel.visible
            focus: true
            sourceComponent: ConversationSideChatPanel {
                focus: true
                sideChatState: chatView.sideChatState
                chatModel: chatView.viewModel
                webViewModel: chatView.sideChatWebViewModel
                offersBack: chatView.sideChatReturnsToInspector
                onBack: chatView.sideChatBack()
                onClose: chatView.sideChatClose()
            }
        }
    }

    // The folder a new task runs in, chosen before its first message.
    // The desktop's own chooser where it has one, else the built-in one.
    FileChooser {
        id: workFolderChooser
        objectName: "workFolderChooser"
        title: qsTrId("Choose a project folder for this session")
        acceptLabel: qsTrId("Select")
        selectFolder: true
        window: screen.Window.window
        toast: screen.toast
        requiredModules: ["Qt.labs.folderlistmodel"]
        onChosen: (urls) => chatView.chooseWorkFolder(urls[0])
        onFallbackRequested: workFolderDialogLoader.show()
    }
    // Loaded by its file the first time it is needed: neither the chooser
    // nor the folder model's module (whose first import waits for the GUI
    // thread) is loaded with the screen.
    Loader {
        id: workFolderDialogLoader
        function show() {
            if (status === Loader.Null)
                setSource(Qt.resolvedUrl("../composer/BuiltInFileChooser.qml"),
                          { objectName: "workFolderDialog", chooser: workFolderChooser })
            item.show()
        }
    }
    Connections {
        target: chatView
        function onWorkFolderChooserRequested() {
            workFolderChooser.open()
        }
    }

    // The session share sheet, opened by the toolbar's share item; it has
    // no content without a session.
    VdSheet {
        id: shareSheet
        objectName: "shareSheet"
        accessibleName: chatView.shareViewModel ? chatView.shareViewModel.stateTitle : ""
        anchors.centerIn: parent
        modal: true
        padding: 0
        closePolicy: Popup.NoAutoClose
        visible: chatView.showShareSheet
        background: Rectangle {
            color: Theme.vdSurface
            radius: 12
            border.color: Theme.vdBorderColor
        }
        contentItem: Loader {
            // What the sheet loads has the keyboard the sheet takes.
            focus: true
            active: shareSheet.visible && chatView.shareViewModel !== null
            sourceComponent: SessionShareSheet {
                viewModel: chatView.shareViewModel
                toast: chatView.toast
                onDismissed: chatView.showShareSheet = false
            }
        }
    }
}
