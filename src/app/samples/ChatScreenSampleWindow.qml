import QtQuick
import QtQuick.Window
import Vantor.Design
import Vantor.Chat
import Vantor.App

// A window holding the chat screen over a real chat session model, as the
// navigation shell holds it; opened by --chat-screen-sample and by the
// end-to-end tests.
Window {
    id: window
    objectName: "chatScreenSample"
    title: "Vantor Dadeziz — Chat screen sample"
    width: 1200
    height: 800
    visible: true
    color: Theme.vdSurface

    // The chat session model (DaemonChatViewModel), given by the host.
    property DaemonChatViewModel viewModel: null
    // The window's toasts, given by the host.
    property ToastManager toast: null
    readonly property alias screen: chatScreen

    // The window's toolbar: the chat screen's groups.
    ChatToolbar {
        id: toolbar
        anchors.left: parent.left
        anchors.right: parent.right
        view: chatScreen.view
    }

    ChatScreen {
        id: chatScreen
        objectName: "chatScreen"
        anchors.top: toolbar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        viewModel: window.viewModel
        toast: window.toast
        acceptsProcessCommands: true
        ownsComposerKeyState: true
        skillRecommendationCard: Component { SkillRecommendationCard {} }
        voiceCallPill: Component { DashboardVoiceCallPill {} }
    }

    Connections {
        target: chatScreen.view
        function onConfigureAgentRequested(agentName) {
            ShellCommands.editAgent(agentName)
        }
    }
}
