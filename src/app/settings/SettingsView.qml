import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The settings in the main window's detail area: one pane inside the page
// frame. The main window picks the pane; the view keeps the General pane's
// scroll request and the meeting vocabulary draft for as long as the
// settings are shown.
Rectangle {
    id: view
    objectName: "settingsPage"

    property string title: ""
    property DaemonManager daemonManager: null
    property BillingCoordinator billingCoordinator: null
    property UpdaterViewModel updater: null
    property ToastManager toast: null
    // The tab still to handle, or undefined; the view asks the main window
    // to clear it once handled (pendingTabConsumed).
    property var pendingTab: undefined
    // "general", "advanced", "permissions", "billing", "voice", "meetings", "remote".
    property string selectedPane: "general"
    readonly property string activePane: SettingsPanes.activePane(selectedPane)
    readonly property alias viewState: settingsState

    signal signOut()
    signal pendingTabConsumed()

    function consumePendingTab() {
        if (settingsState.consumePendingTab(view.pendingTab))
            view.pendingTabConsumed()
    }

    color: Theme.faded(Theme.vdSurfaceSecondary, 0.25)

    SettingsViewState { id: settingsState }
    // A memory change waiting for the engine's restart, whichever pane is shown.
    MemoryRestartState {
        id: memoryRestart
        daemonManager: view.daemonManager
    }
    readonly property alias memoryRestartState: memoryRestart

    // The tab held when the view comes on screen is handled once, on
    // completion; later changes as they come.
    property bool onScreen: false
    onPendingTabChanged: if (onScreen) consumePendingTab()
    Component.onCompleted: { onScreen = true; consumePendingTab() }

    SettingsDetailSurface {
        id: surface
        anchors.fill: parent
        pane: view.activePane
        content: {
            switch (view.activePane) {
            case "voice": return voicePane
            case "meetings": return meetingsPane
            case "permissions": return permissionsPane
            case "billing": return billingPane
            case "remote": return remotePane
            default: return generalPane
            }
        }
    }

    Component {
        id: generalPane
        GeneralSettingsPage {
            updater: view.updater
            daemonManager: view.daemonManager
            viewState: settingsState
            toast: view.toast
            restartState: memoryRestart
            onSignOut: view.signOut()
        }
    }
    Component {
        id: voicePane
        VoiceTab {
            daemonManager: view.daemonManager
            toast: view.toast
        }
    }
    Component {
        id: meetingsPane
        MeetingSettingsView { viewState: settingsState }
    }
    Component {
        id: permissionsPane
        PermissionsTab { daemonManager: view.daemonManager }
    }
    Component {
        id: billingPane
        BillingTab { coordinator: view.billingCoordinator }
    }
    Component {
        id: remotePane
        RemoteControlTab { }
    }
}
