import QtQuick
import QtQuick.Layouts
import Vantor.Chat
import Vantor.Design

// The chat screen's composer: the composer card wired to the chat session
// model through DaemonComposerPane, with the reply-anchor chip, the
// working-folder and project controls under the text and the agent picker
// at the trailing end.
//
// `focused` and `pendingImageInjection` are two-way: the pane writes them
// (the composer took the focus; the composer used the image: null), so an owner
// feeds them with a Binding element or by assignment, not with a plain
// property binding, and copies them back on change.
Item {
    id: root
    objectName: "ComposerPane"

    property DaemonChatViewModel viewModel: null
    property bool focused: false
    // A ComposerImageInjection, or a map of id, data, filename, mimeType;
    // null or undefined for none. The pane sets it to null once used.
    property var pendingImageInjection: null
    property bool hasMessagesForChrome: false
    property bool composerStopButtonVisible: false
    // The width the composer's controls leave the agent picker.
    readonly property real agentPickerRoom: view.trailingAccessoryRoom
    property bool ownsComposerKeyState: false
    property int fixedLines: 0
    // False: appearing, it leaves the keyboard where it is (ComposerModel).
    property bool takesInitialFocus: true
    // The passages the next message replies to; null for none.
    property ReplyAnchorListModel replyAnchors: null
    // Where the folder controls' toasts go; null skips them.
    property ToastManager toast: null

    signal pickWorkFolder()
    signal selectAgent(var agent)
    signal updateReplyAnchor(string anchorId, string text)
    signal deleteReplyAnchor(string anchorId)
    signal clearReplyAnchors()
    signal jumpToReplyAnchor(string anchorId)

    readonly property DaemonComposerPane pane: logic
    readonly property alias composer: view

    // Runs the draft key switch now (it also runs by itself whenever the
    // model's draft key moves).
    function draftKeySwitch() {
        logic.draftKeySwitch()
    }

    implicitWidth: view.implicitWidth
    implicitHeight: view.y + view.implicitHeight

    DaemonComposerPane {
        id: logic
        viewModel: root.viewModel
        hasMessagesForChrome: root.hasMessagesForChrome
        ownsComposerKeyState: root.ownsComposerKeyState
        replyAnchors: root.replyAnchors
        toast: root.toast
        editor: view.editor
        onClearReplyAnchorsRequested: root.clearReplyAnchors()
        onFocusedChanged: {
            if (root.focused !== focused)
                root.focused = focused
        }
    }

    onFocusedChanged: {
        if (logic.focused !== focused)
            logic.focused = focused
        if (view.focused !== focused)
            view.focused = focused
    }

    // Why the conversation on screen takes no message: its file cannot be read.
    Text {
        id: unreadableNote
        objectName: "unreadableNote"
        visible: logic.unreadableReason !== ""
        width: root.width
        leftPadding: 12
        rightPadding: 12
        text: logic.unreadableReason
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Theme.vdTextSecondary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    ComposerView {
        id: view
        objectName: "composerView"
        y: unreadableNote.visible ? unreadableNote.implicitHeight + 8 : 0
        width: root.width
        // Attachment refusals and a chooser that cannot open.
        toast: root.toast
        placeholderPool: logic.placeholderPool
        fixedLines: root.fixedLines
        takesInitialFocus: root.takesInitialFocus
        textInjection: logic.textInjection
        attachmentInjection: logic.attachmentInjection
        imageInjection: logic.imageInjectionFrom(root.pendingImageInjection)
        isDisabled: logic.isDisabled
        allowsEmptySubmit: logic.allowsEmptySubmit
        showsStopButton: root.composerStopButtonVisible
        isStopDisabled: logic.isStopDisabled
        ghostSuggestion: logic.ghostSuggestion
        sendHandler: (message) => logic.sendFromComposer(message)
        interruptSendHandler: (message) => logic.forceSendFromComposer(message)
        stopHandler: () => logic.stop()
        escapeHandler: () => logic.stop()
        acceptGhostHandler: () => logic.acceptGhostFromComposer()
        dismissGhostHandler: () => logic.dismissGhost()
        acceptReadyChangedHandler: (ready) => logic.acceptReadyChanged(ready)
        folderDroppedHandler: (url) => logic.folderDropped(url)

        bottomLeadingAccessory: Component {
            RowLayout {
                spacing: 8
                // Made the first time passages are attached, and kept.
                KeptLoader {
                    Layout.alignment: Qt.AlignVCenter
                    wanted: logic.allowsEmptySubmit
                    visible: wanted
                    sourceComponent: ConversationAnchorChip {
                        objectName: "ConversationAnchorChip"
                        title: logic.replyCountLabel
                        replyAnchors: logic.replyAnchors
                        showsReplies: true
                        showsExcerpt: true
                        onUpdateReply: (anchorId, text) => root.updateReplyAnchor(anchorId, text)
                        onDeleteAnchor: (anchorId) => root.deleteReplyAnchor(anchorId)
                        onJumpToAnchor: (anchorId) => root.jumpToReplyAnchor(anchorId)
                        onClear: root.clearReplyAnchors()
                    }
                }
                ComposerWorkFolderControl {
                    objectName: "ComposerWorkFolderControl"
                    Layout.alignment: Qt.AlignVCenter
                    path: logic.workFolderPath
                    origin: logic.workFolderOrigin
                    canSetDefault: logic.canSetDefaultWorkFolder
                    isLocked: logic.workFolderLocked
                    onPick: root.pickWorkFolder()
                    onRevert: logic.revertWorkFolder()
                    onSetAsDefault: logic.setWorkFolderAsDefaultFromControl()
                }
                ComposerProjectPickerControl {
                    objectName: "ComposerProjectPickerControl"
                    visible: logic.showsProjectPicker
                    Layout.alignment: Qt.AlignVCenter
                    projects: logic.projects
                    selectedProjectID: logic.composeProjectID
                    onSelect: (projectID) => logic.selectProject(projectID)
                    onOpen: logic.openProjectPicker()
                }
                ComposerProjectTag {
                    objectName: "ComposerProjectTag"
                    visible: logic.projectTag !== undefined && logic.projectTag !== null
                    Layout.alignment: Qt.AlignVCenter
                    project: visible ? logic.projectTag : ({})
                }
            }
        }
        bottomTrailingAccessory: Component {
            ComposerAgentPickerControl {
                objectName: "ComposerAgentPickerControl"
                // Beside the side chat at the window's smallest the column
                // is narrow: the name is cut at its tail there.
                triggerMaxWidth: Math.min(160, root.agentPickerRoom)
                agents: logic.agents
                selectedAgent: logic.selectedAgent
                onSelect: (agent) => root.selectAgent(agent)
            }
        }
    }

    // The text goes both ways by hand: the pane's draft into the composer
    // (a conversation switch, a restored draft) and the typed text back.
    Connections {
        target: logic
        function onDraftTextChanged() {
            if (view.text !== logic.draftText)
                view.model.putText(logic.draftText)
        }
    }
    Connections {
        target: view.model
        function onTextChanged() {
            if (logic.draftText !== view.model.text)
                logic.draftText = view.model.text
        }
        function onFocusedChanged() {
            if (root.focused !== view.model.focused)
                root.focused = view.model.focused
        }
        // The composer used the image once; the owner learns it is gone.
        function onImageInjectionChanged() {
            if (view.model.imageInjection === undefined && root.pendingImageInjection)
                root.pendingImageInjection = null
        }
        function onTextInjectionChanged() {
            logic.textInjection = view.model.textInjection
        }
        function onAttachmentInjectionChanged() {
            logic.attachmentInjection = view.model.attachmentInjection
        }
    }

    Component.onCompleted: {
        view.model.putText(logic.draftText)
        logic.focused = root.focused
        view.focused = root.focused
        // The composer is shown before the pane takes a pending seed, so that
        // the seed's text reaches it.
        view.model.appear()
        logic.appear()
    }
}
