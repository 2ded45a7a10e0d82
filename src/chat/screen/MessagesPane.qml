import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// The transcript area of the chat screen. The C++ pane keeps the transcript
// page in step with the chat session model and decides what shows; this file
// lays out its four layers: the transcript with the work-plan card, the
// run-status line, the outline and the scroll-to-bottom button; above it the
// empty state, the loading placeholder and the load-failure view.
Item {
    id: root

    // The chat session model (DaemonChatViewModel).
    property DaemonChatViewModel viewModel: null
    // The transcript page model, the same for the pane's whole life.
    property MessageWebViewModel webViewModel: null
    // Read only: the transcript's image preview is open.
    property bool isImagePreviewOpen: false
    // Written by the pane: the conversation has at least one message.
    property bool hasMessagesForChrome: false
    readonly property alias pane: pane
    // The composer card's width at most and its inset from the pane's
    // sides: the work-plan card lines up with it.
    property real composerCardMaxWidth: 828
    property real composerCardInset: 12
    readonly property real composerCardMargin: (width - Math.max(0, Math.min(width - 2 * composerCardInset,
                                                                                composerCardMaxWidth))) / 2

    DaemonMessagesPane {
        id: pane
        viewModel: root.viewModel
        webViewModel: root.webViewModel
        hasMessagesForChrome: root.hasMessagesForChrome
        onHasMessagesForChromeChanged: {
            if (root.hasMessagesForChrome !== hasMessagesForChrome)
                root.hasMessagesForChrome = hasMessagesForChrome
        }
    }

    Component.onCompleted: pane.handleAppear()
    onVisibleChanged: {
        if (visible)
            pane.handleAppear()
    }

    // The web transcript's cards that ask are read out as they come, the
    // keyboard left where it is: a screen reader does not hear the page
    // change (the native transcript's cards tell themselves).
    AskingCardNotices {
        viewModel: root.viewModel
        active: !pane.usesNativeTranscript && !WebRuntime.failed
        onAsked: words => cardAnnouncer.announce(words)
    }
    VdAnnouncer {
        id: cardAnnouncer
        objectName: "webCardAnnouncer"
    }

    // 1. The transcript layer: kept in place under the empty state, but
    // invisible, without clicks and hidden from accessibility there.
    Item {
        id: transcriptLayer
        objectName: "MessagesPaneTranscriptLayer"
        anchors.fill: parent
        opacity: pane.isEmptyConversation ? 0 : 1
        enabled: !pane.isEmptyConversation
        Accessible.ignored: pane.isEmptyConversation

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // Where the transcript goes: the web page (MessageWebView over
            // root.webViewModel), or with --native-transcript the native
            // table, for which no page is made. Without a web engine (it
            // could not be opened) the native table shows the conversation.
            Loader {
                id: transcriptView
                objectName: "MessageWebViewSlot"
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: pane.usesNativeTranscript || WebRuntime.failed ? nativeTranscript
                                                                                 : webTranscript
            }
            // Made once the web engine is loaded; a conversation with
            // messages asks for that at once.
            Component {
                id: webTranscript
                WebViewLoader {
                    file: Qt.resolvedUrl("../transcript/MessageWebView.qml")
                    requestsEngine: pane.viewModel !== null && !pane.isEmptyConversation
                    onLoaded: item.webViewModel = Qt.binding(() => root.webViewModel)
                }
            }
            Component {
                id: nativeTranscript
                MessageTableView {
                    objectName: "NativeMessageTable"
                    dataSource: tableSource
                    approvalAction: tableSource.approvalAction
                    approvalResolvedCheck: tableSource.approvalResolvedCheck
                    questionAction: tableSource.questionAction
                    questionResolvedCheck: tableSource.questionResolvedCheck
                    MessageActions.retryMessageAction: tableSource.retryAction
                    MessageActions.editMessageAction: tableSource.editAction
                    MessageActions.isStreaming: pane.isSending
                    onKeyboardReturned: tableSource.returnKeyboard()
                    TranscriptTableSource {
                        id: tableSource
                        pane: root.pane
                    }
                }
            }

            WorkPlanCardView {
                objectName: "WorkPlanCardView"
                Layout.fillWidth: true
                leadingMargin: root.composerCardMargin
                trailingMargin: root.composerCardMargin
                viewModel: root.viewModel
                visible: opacity > 0
                opacity: pane.showsWorkPlanCard ? 1 : 0
                Behavior on opacity {
                    NumberAnimation { duration: 220; easing.type: Easing.InOutQuad }
                }
            }

            // The run-status line of the turn on screen.
            StreamingStatusView {
                // Under the transcript's readable width, centred, so that it
                // lines up with the messages' text.
                Layout.fillWidth: true
                Layout.maximumWidth: 820
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: visible ? implicitHeight : 0
                visible: pane.showsRunStatusLine && statusFeed.hasStatus
                feed: statusFeed
                viewModel: root.viewModel
                StreamingStatusFeed {
                    id: statusFeed
                    viewModel: root.viewModel
                }
            }
        }

        MessageOutlineView {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: opacity > 0
            opacity: root.isImagePreviewOpen ? 0 : 1
            messages: pane.messages
            // The native table offers no earlier history.
            hasEarlierMessages: !pane.usesNativeTranscript && pane.hasEarlierMessages
            isLoadingEarlier: pane.isLoadingEarlierMessages
            onLoadEarlier: {
                if (!pane.usesNativeTranscript)
                    pane.loadEarlierMessages()
            }
            Behavior on opacity {
                NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
            }
        }

        ScrollToBottomButton {
            id: scrollButton
            readonly property bool shown: !root.isImagePreviewOpen && !pane.isAtBottom
                                          && !pane.usesNativeTranscript
            // The ring: a turn runs in the conversation on screen.
            isProcessing: pane.isProcessing

            // Over the transcript's own bottom edge (the column fills this
            // layer), so that it never covers the work-plan card or the
            // run-status line under it.
            property real bottomMargin: shown ? 12 : 0
            anchors.horizontalCenter: parent.horizontalCenter
            y: transcriptView.y + transcriptView.height - height - bottomMargin
            visible: opacity > 0
            opacity: shown ? 1 : 0
            onActivated: pane.scrollToBottom()
            Behavior on opacity {
                NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
            }
            Behavior on bottomMargin {
                NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
            }
        }
    }

    // 2 to 4. The empty state, the loading placeholder and the failure view.
    MessagesPaneStates {
        anchors.fill: parent
        pane: pane
    }
}
