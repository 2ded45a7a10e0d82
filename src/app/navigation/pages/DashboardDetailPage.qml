import QtQuick
import Vantor.App

// The home page, loaded by its file like the other sections' pages: the
// window's first frames come before its parts are compiled and made.
DashboardView {
    // The detail column that loaded the page (null only in a test that
    // loads the file alone).
    property Item column: null
    readonly property NavigationShell pageShell: column ? column.shell : null
    title: column ? column.titleOf(0) : ""
    daemonManager: pageShell ? pageShell.daemonManager : null
    daemonViewModel: pageShell ? pageShell.chatModel : null
    dashboardVM: pageShell ? pageShell.dashboardVM : null
    integrationsVM: pageShell ? pageShell.integrationsVM : null
    billingCoordinator: pageShell ? pageShell.billingCoordinator : null
    Binding on skillsInitialTab {
        when: pageShell !== null
        value: pageShell ? pageShell.skillsInitialTab : 0
    }
    onSkillsInitialTabChanged: if (pageShell) pageShell.skillsInitialTab = skillsInitialTab
    onNavigate: (section) => { if (pageShell) pageShell.dashboardNavigateTo(section) }
}
