import QtQuick
import Vantor.Design
import Vantor.App

// The detail column: the page of the selected section with what the shell
// hands it. Every section has a page of its own, made when it shows and
// dropped when another replaces it, except the seven settings sections,
// which share one settings page and change only its pane. Tasks keeps its
// chat detail for the window's life.
Item {
    id: column

    property var shell: null
    property var host: null
    property var updater: null

    readonly property int section: shell ? shell.selectedSection : 0
    readonly property bool showsChat: shell !== null && section === 1
    readonly property var chatScreen: chatDetail.chatScreen
    readonly property var settingsPanes: ["general", "advanced", "permissions", "billing",
                                          "voice", "meetings", "remote"]
    readonly property var integrationsPanes: ({ 10: "connectors", 11: "browser", 12: "mcp" })
    // One key per page: the settings sections share one.
    readonly property string pageKey: !shell ? ""
                                    : section >= 13 ? "settings"
                                    : section === 9 && !shell.projectsSupported ? "projects-empty"
                                    : String(section)

    function titleOf(section) {
        return SidebarSupport.sectionTitle(section)
    }

    ChatDetail {
        id: chatDetail
        objectName: "chatDetail"
        anchors.fill: parent
        visible: column.showsChat
        shell: column.shell
        host: column.host
        toast: column.shell ? column.shell.toastManager : null
    }

    Loader {
        id: page
        objectName: "detailPageLoader"
        anchors.fill: parent
        visible: !column.showsChat
        sourceComponent: {
            switch (column.pageKey) {
            case "": case "1": return null
            case "0": return dashboardPage
            case "2": return meetingsPage
            case "3": case "projects-empty": return emptyPage
            case "4": return memoryAtlasPage
            case "5": return agentsPage
            case "6": return publishedFilesPage
            case "7": return skillsPage
            case "8": return schedulesPage
            case "9": return projectsPage
            case "10": return connectorsPage
            case "11": return browserPage
            case "12": return mcpPage
            case "settings": return settingsPage
            }
            return null
        }
    }

    Component {
        id: emptyPage
        Item { objectName: "emptyDetail" }
    }
    Component {
        id: dashboardPage
        DashboardView {
            title: column.titleOf(0)
            daemonManager: column.shell.daemonManager
            daemonViewModel: column.shell.chatModel
            dashboardVM: column.shell.dashboardVM
            integrationsVM: column.shell.integrationsVM
            billingCoordinator: column.shell.billingCoordinator
            Binding on skillsInitialTab {
                value: column.shell.skillsInitialTab
            }
            onSkillsInitialTabChanged: column.shell.skillsInitialTab = skillsInitialTab
            onNavigate: (section) => column.shell.dashboardNavigateTo(section)
        }
    }
    Component {
        id: meetingsPage
        MeetingsView {
            title: column.titleOf(2)
            controller: column.shell.meetingController
            onOpenSettings: column.shell.meetingsOpenSettings()
        }
    }
    Component {
        id: memoryAtlasPage
        MemoryAtlasView {
            title: column.titleOf(4)
            daemonManager: column.shell.daemonManager
        }
    }
    Component {
        id: agentsPage
        AgentsDetail {
            objectName: "agentsDetail"
            shell: column.shell
        }
    }
    Component {
        id: publishedFilesPage
        PublishedFilesView {
            title: column.titleOf(6)
            toast: column.shell.toastManager
            sessionTitleLookup: function(sessionID) { return column.shell.sessionTitleFor(sessionID) }
        }
    }
    Component {
        id: skillsPage
        SkillsView {
            title: column.titleOf(7)
            daemonManager: column.shell.daemonManager
            toast: column.shell.toastManager
            // The tab chosen for this visit only.
            Component.onCompleted: {
                initialTab = column.shell.skillsInitialTab
                column.shell.skillsPageShown()
            }
        }
    }
    Component {
        id: schedulesPage
        SchedulesView {
            title: column.titleOf(8)
            daemonManager: column.shell.daemonManager
            cloudKey: column.shell.cloudBaseURL
            toast: column.shell.toastManager
        }
    }
    Component {
        id: projectsPage
        ProjectsView {
            title: column.titleOf(9)
            daemonViewModel: column.shell.chatModel
            toast: column.shell.toastManager
        }
    }
    Component {
        id: connectorsPage
        IntegrationsView {
            title: column.titleOf(10)
            viewModel: column.shell.integrationsVM
            isDaemonConnected: column.shell.isDaemonConnected
            pane: "connectors"
            toast: column.shell.toastManager
            // Leaving the connectors pane stops its polls; the browser and
            // MCP panes leave them alone.
            Component.onDestruction: if (column.shell) column.shell.connectorsPaneLeft()
        }
    }
    Component {
        id: browserPage
        IntegrationsView {
            title: column.titleOf(11)
            viewModel: column.shell.integrationsVM
            isDaemonConnected: column.shell.isDaemonConnected
            pane: "browser"
            toast: column.shell.toastManager
        }
    }
    Component {
        id: mcpPage
        IntegrationsView {
            title: column.titleOf(12)
            viewModel: column.shell.integrationsVM
            isDaemonConnected: column.shell.isDaemonConnected
            pane: "mcp"
            toast: column.shell.toastManager
        }
    }
    Component {
        id: settingsPage
        SettingsView {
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
    }
}
