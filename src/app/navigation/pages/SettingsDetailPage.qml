import QtQuick
import Vantor.App

// The settings sections' one page, loaded by its file when one of them
// shows; it changes only its pane between them.
SettingsView {
    // The detail column that loaded the page (null only in a test that
    // loads the file alone).
    property Item column: null
    readonly property NavigationShell pageShell: column ? column.shell : null
    title: column ? column.titleOf(column.section) : ""
    daemonManager: pageShell ? pageShell.daemonManager : null
    billingCoordinator: pageShell ? pageShell.billingCoordinator : null
    toast: pageShell ? pageShell.toastManager : null
    selectedPane: column && column.section >= 13 ? column.settingsPanes[column.section - 13]
                                                 : "general"
    Binding on pendingTab {
        when: pageShell !== null
        value: pageShell ? pageShell.pendingSettingsTab : undefined
    }
    updater: column ? column.updater : null
    onSignOut: if (pageShell) pageShell.postSignOut()
    // Cleared after the page is built: clearing announces a navigation
    // change, which must not reach the bindings being evaluated.
    onPendingTabConsumed: if (pageShell) Qt.callLater(pageShell.clearPendingSettingsTab)
}
