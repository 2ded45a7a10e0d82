import QtQuick
import Vantor.Design
import Vantor.Chat
import Vantor.App

// The Tasks page: the chat toolbar, the meeting status bar while a meeting is recorded, then
// the chat screen of the selected agent, or an empty state while no agent
// is selected. The chat screen is made the first time it is needed and
// kept: its transcript lives in the task surface's one web view.
Item {
    id: detail

    property NavigationShell shell: null
    // The main window's host: the chat model, the transcript model and the
    // chat view's hook-up.
    property MainWindowHost host: null
    property ToastManager toast: null
    // MeetingController::Phase values: recording, sealing, finalizing.
    readonly property bool showsMeetingStatus: SidebarSupport.meetingPhase >= 2
                                               && SidebarSupport.meetingPhase <= 4
    readonly property bool hasAgent: shell !== null && shell.hasSelectedAgent
    readonly property var chatScreen: chatLoader.item

    // The chat screen's groups over the detail column, as a toolbar: the
    // sidebar beside it keeps its place whichever section shows.
    ChatToolbar {
        id: toolbar
        objectName: "chatToolbar"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        visible: detail.hasAgent && detail.chatScreen !== null
        height: visible ? implicitHeight : 0
        view: detail.chatScreen ? detail.chatScreen.view : null
    }

    // Made the first time a meeting's status shows, and kept.
    KeptLoader {
        id: meetingStatus
        anchors.top: toolbar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        wanted: detail.showsMeetingStatus
        visible: wanted
        height: visible && item ? item.implicitHeight : 0
        sourceComponent: MeetingRecordingStatusView {
            controller: detail.shell ? detail.shell.meetingController : null
        }
    }
    Rectangle {
        id: meetingDivider
        objectName: "meetingStatusDivider"
        anchors.top: meetingStatus.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: detail.showsMeetingStatus
        height: visible ? 1 : 0
        color: Theme.vdBorderColor
    }

    Item {
        id: body
        anchors.top: meetingDivider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Loader {
            id: chatLoader
            objectName: "chatScreenLoader"
            anchors.fill: parent
            active: detail.host !== null && (detail.hasAgent || item !== null)
            visible: detail.hasAgent
            sourceComponent: ChatScreen {
                objectName: "chatScreen"
                viewModel: detail.host ? detail.host.chatModel : null
                externalWebViewModel: detail.host ? detail.host.transcriptModel : null
                acceptsProcessCommands: true
                ownsComposerKeyState: true
                toast: detail.toast
                skillRecommendationCard: Component { SkillRecommendationCard {} }
                voiceCallPill: Component { DashboardVoiceCallPill {} }
                Component.onCompleted: detail.host.attachChatView(view)
            }
        }

        EmptyStateView {
            objectName: "chatEmptyState"
            anchors.fill: parent
            visible: !detail.hasAgent
            heartMode: HeartAnimationView.NoSelection
            title: "Select an agent to start a task"
            subtitle: "Choose an agent from the sidebar"
        }
    }
}
