import QtQuick
import Vantor.App

// The Home page (placeholder until the dashboard exists).
PlaceholderPage {
    objectName: "dashboardPage"
    property var daemonManager: null
    property var daemonViewModel: null
    property var dashboardVM: null
    property var integrationsVM: null
    property var billingCoordinator: null
    // Two-way: the tab the skills page opens on next.
    property int skillsInitialTab: 0
    // A section to jump to (a ShellSection value).
    signal navigate(int section)
}
