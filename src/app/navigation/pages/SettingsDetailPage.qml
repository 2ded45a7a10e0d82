import QtQuick
import Vantor.App

// The settings sections' one page, loaded by its file when one of them
// shows; it changes only its pane between them.
SettingsView {
    required property Item column
    title: column.titleOf(column.section)
    daemonManager: column.shell.daemonManager
    billingCoordinator: column.shell.billingCoordinator
    toast: column.shell.toastManager
    selectedPane: column.section >= 13 ? column.settingsPanes[column.section - 13] : "general"
    Binding on pendingTab {
        value: column.shell.pendingSettingsTab
    }
    updater: column.updater
    onSignOut: column.shell.postSignOut()
    // Cleared after the page is built: clearing announces a navigation
    // change, which must not reach the bindings being evaluated.
    onPendingTabConsumed: Qt.callLater(column.shell.clearPendingSettingsTab)
}
