import QtQuick
import Vantor.App

// The settings page, shared by the seven settings sections (placeholder
// until the settings frame exists).
PlaceholderPage {
    objectName: "settingsPage"
    property var daemonManager: null
    property var billingCoordinator: null
    property var toast: null
    // Two-way: the tab still to open, or undefined.
    property var pendingTab: undefined
    // "general", "advanced", "permissions", "billing", "voice", "meetings", "remote".
    property string selectedPane: "general"
    signal signOut()
}
