import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// The main column of the chat screen, top to bottom: the search bar, the
// transcript (or, for a task without a conversation, the new-session pane),
// the skill recommendation card, the quota and credit banners, the two queue
// notices and the composer. It keeps no state: every row reads and writes
// the screen's.
ColumnLayout {
    id: column

    // The screen's state; the screen gives its own.
    property DaemonChatView view: DaemonChatView {}
    // The skill recommendation card, handed down by the screen's host.
    property Component skillRecommendationCard: null
    // The name in the new-session greeting ("userDisplayName").
    property string userDisplayName: ""
    // The home dashboard's voice-call pill, handed down by the screen's host.
    property Component voiceCallPill: null

    readonly property DaemonChatViewModel viewModel: view.viewModel
    readonly property bool newSessionMode: view.showsNewSessionPane
    // The readable width of the column's content.
    readonly property real contentWidth: 820
    // The platform's standard horizontal padding.
    readonly property real standardPadding: 16
    // The composer's card: at most this wide, centred, and this far in from
    // the column's sides. The banners and the work-plan card line up with it.
    readonly property real composerCardInset: 12
    readonly property real composerCardMaxWidth: contentWidth + 2 * standardPadding - 2 * composerCardInset

    spacing: 0

    // 1. The in-conversation search bar, while there are matches. It and
    // the banners below are made the first time they show, and kept.
    KeptLoader {
        Layout.fillWidth: true
        wanted: column.view.showsSearchBar
        visible: wanted
        sourceComponent: SearchNavigationBar {
            query: column.view.searchQuery
            current: column.view.searchCurrent
            total: column.view.searchTotal
            onPrevious: column.view.searchPrevious()
            onNext: column.view.searchNext()
            onDismiss: column.view.clearSearch()
        }
    }

    // 2. The conversation, or the new-session pane with its own composer.
    Loader {
        id: conversation
        objectName: "conversation"
        Layout.fillWidth: true
        Layout.fillHeight: true
        sourceComponent: column.newSessionMode ? newSessionPane : messagesPane
    }

    Component {
        id: messagesPane
        MessagesPane {
            objectName: "MessagesPane"
            composerCardMaxWidth: column.composerCardMaxWidth
            composerCardInset: column.composerCardInset
            viewModel: column.viewModel
            webViewModel: column.view.viewModel ? column.view.webViewModel : null
            isImagePreviewOpen: column.view.isImagePreviewOpen
            hasMessagesForChrome: column.view.hasMessagesForChrome
            onHasMessagesForChromeChanged: {
                if (column.view.hasMessagesForChrome !== hasMessagesForChrome)
                    column.view.hasMessagesForChrome = hasMessagesForChrome
            }
        }
    }

    Component {
        id: newSessionPane
        NewSessionComposePane {
            composer: composerPane
            voiceCallPill: column.voiceCallPill
            userDisplayName: column.userDisplayName
            // The new-session pane's composer shows four lines.
            onComposerLoaded: item => item.fixedLines = 4
        }
    }

    // 3. The skill recommendation card of the session on screen.
    Item {
        id: skillCardRow
        objectName: "skillRecommendationRow"
        readonly property bool shown: column.skillRecommendationCard !== null
                                      && column.view.skillRecommendation !== undefined
                                      && column.view.skillRecommendation !== null
        Layout.fillWidth: true
        Layout.preferredHeight: shown ? skillCard.implicitHeight + 10 : 0
        opacity: shown ? 1 : 0
        clip: true
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        Behavior on Layout.preferredHeight { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

        Loader {
            id: skillCard
            // Leading-aligned, at most the readable width, 24 from the sides.
            x: Math.max(24, (parent.width - column.contentWidth) / 2)
            // Comes up from the bottom edge as it fades in.
            y: skillCardRow.shown ? 10 : 10 + implicitHeight
            Behavior on y { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
            width: Math.min(parent.width - 48, column.contentWidth)
            active: skillCardRow.shown
            sourceComponent: column.skillRecommendationCard
            onLoaded: {
                item.recommendation = Qt.binding(() => column.view.skillRecommendation)
                item.phase = Qt.binding(() => column.view.skillRecommendationPhase)
                item.actionsDisabled = Qt.binding(() => column.view.skillActionsDisabled)
                item.continueRequested.connect(column.view.continueSkillRecommendation)
                item.dismissRequested.connect(column.view.dismissSkillRecommendation)
            }
        }
    }

    // 4 and 5. The quota banner, then the credits banner.
    KeptLoader {
        Layout.fillWidth: true
        Layout.maximumWidth: column.composerCardMaxWidth
        Layout.alignment: Qt.AlignHCenter
        Layout.leftMargin: column.composerCardInset
        Layout.rightMargin: column.composerCardInset
        Layout.bottomMargin: 6
        wanted: column.view.showsQuotaBanner
        visible: wanted
        sourceComponent: QuotaBanner { view: column.view }
    }

    KeptLoader {
        Layout.fillWidth: true
        Layout.maximumWidth: column.composerCardMaxWidth
        Layout.alignment: Qt.AlignHCenter
        Layout.leftMargin: column.composerCardInset
        Layout.rightMargin: column.composerCardInset
        Layout.bottomMargin: 6
        wanted: column.view.showsCreditsBanner
        visible: wanted
        sourceComponent: CreditBanner { view: column.view }
    }

    // 6 and 7. Messages queued from outside, then the user's queued drafts.
    QueueNotices {
        objectName: "QueueNotices"
        Layout.fillWidth: true
        // As wide as the composer under it.
        Layout.maximumWidth: column.contentWidth + 2 * column.standardPadding
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredHeight: implicitHeight
        viewModel: column.viewModel
    }

    // 8. The composer; the new-session pane carries its own.
    Loader {
        id: columnComposer
        objectName: "columnComposer"
        Layout.fillWidth: true
        // Under the transcript's readable width, centred.
        Layout.maximumWidth: column.contentWidth + 2 * column.standardPadding
        Layout.alignment: Qt.AlignHCenter
        active: !column.newSessionMode
        visible: active
        sourceComponent: composerPane
    }

    Component {
        id: composerPane
        ComposerPane {
            id: composer
            viewModel: column.viewModel
            hasMessagesForChrome: column.view.hasMessagesForChrome
            composerStopButtonVisible: column.view.composerStopButtonVisible
            ownsComposerKeyState: column.view.ownsComposerKeyState
            // The new task that stands where the conversation shown was
            // deleted leaves the keyboard with the person (the row beside).
            takesInitialFocus: !column.newSessionMode || column.viewModel === null
                               || !column.viewModel.replacesDeletedConversation
            replyAnchors: column.view.replyAnchors
            toast: column.view.toast
            onPickWorkFolder: column.view.pickWorkFolder()
            // Two-way: the pane writes these itself, so they are fed by
            // Binding elements and copied back on change.
            Binding {
                target: composer
                property: "focused"
                value: column.view.composerFocused
            }
            Binding {
                target: composer
                property: "pendingImageInjection"
                value: column.view.pendingImageInjection
            }
            // The text item whose input method composition holds back the
            // hiding of the stop button.
            Binding {
                target: column.view
                property: "composerEditor"
                value: composer.pane.editor
            }
            onFocusedChanged: {
                // When the pane changes, one of the two composers is on its
                // way out: the keyboard it lets go of goes to the new one, so
                // what it reports then is not the screen's composer focus.
                // Asked here, not bound: a composer being destroyed keeps
                // its bindings' last values.
                const current = composer.parent !== null
                        && (composer.parent === columnComposer) === !column.newSessionMode
                if (current && column.view.composerFocused !== focused)
                    column.view.composerFocused = focused
            }
            onPendingImageInjectionChanged: column.view.pendingImageInjection = pendingImageInjection
            onSelectAgent: agent => column.view.switchAgent(agent)
            onUpdateReplyAnchor: (anchorId, text) => column.view.updateReplyAnchor(anchorId, text)
            onDeleteReplyAnchor: anchorId => column.view.deleteReplyAnchor(anchorId)
            onClearReplyAnchors: column.view.clearReplyAnchors()
            onJumpToReplyAnchor: anchorId => column.view.jumpToReplyAnchor(anchorId)
        }
    }
}
