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
    property var viewModel: null
    // The window's toasts, given by the host.
    property ToastManager toast: null
    readonly property alias screen: chatScreen

    ChatScreen {
        id: chatScreen
        objectName: "chatScreen"
        anchors.fill: parent
        viewModel: window.viewModel
        toast: window.toast
        acceptsProcessCommands: true
        ownsComposerKeyState: true
        skillRecommendationCard: Component { SkillRecommendationCard {} }
        voiceCallPill: Component { DashboardVoiceCallPill {} }
    }
}
