import QtQuick
import QtQuick.Window
import Vantor.Design

// A window holding the design gallery; opened by the --design-gallery flag.
// Tabs switch between the tokens, the controls and the visual pieces.
Window {
    objectName: "designGallery"
    title: "Vantor Dadeziz — Design gallery"
    width: 1500
    height: 960
    visible: true
    color: Theme.vdSurface

    UnderlineTabBar {
        id: tabs
        anchors.left: parent.left
        anchors.right: parent.right
        // --gallery-composer opens the composer's controls, --gallery-status
        // the run-status line and the queue notices, --gallery-cards the
        // approval and question cards, --gallery-sidebar the sidebar's rows and
        // headers, --gallery-shell-sidebar the main sidebar's section rows,
        // submenus, action buttons and marks, --gallery-agent-editor the agent
        // editor screen, --gallery-schedule-editor the schedule editor,
        // --gallery-dashboard the dashboard's activity feed and overview.
        selectedTab: Qt.application.arguments.indexOf("--gallery-composer") >= 0 ? 3
                   : Qt.application.arguments.indexOf("--gallery-status") >= 0 ? 4
                   : Qt.application.arguments.indexOf("--gallery-cards") >= 0 ? 5
                   : Qt.application.arguments.indexOf("--gallery-sidebar") >= 0 ? 6
                   : Qt.application.arguments.indexOf("--gallery-shell-sidebar") >= 0 ? 7
                   : Qt.application.arguments.indexOf("--gallery-agent-editor") >= 0 ? 8
                   : Qt.application.arguments.indexOf("--gallery-schedule-editor") >= 0 ? 9
                   : Qt.application.arguments.indexOf("--gallery-dashboard") >= 0 ? 10 : 1
        tabs: [{ "id": 0, "title": "Tokens" }, { "id": 1, "title": "Controls" }, { "id": 2, "title": "Visuals" },
               { "id": 3, "title": "Composer" }, { "id": 4, "title": "Run status" }, { "id": 5, "title": "Cards" },
               { "id": 6, "title": "Sidebar" }, { "id": 7, "title": "Shell sidebar" },
               { "id": 8, "title": "Agent editor" }, { "id": 9, "title": "Schedule editor" },
               { "id": 10, "title": "Dashboard" }]
    }

    Loader {
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: tabs.selectedTab < 3
        sourceComponent: tabs.selectedTab === 0 ? tokens : controls
    }
    // The composer's controls belong to the chat module: loaded by address,
    // so that this module does not depend on it.
    Loader {
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: tabs.selectedTab === 3
        source: "qrc:/Vantor/Chat/composer/ComposerControlsGallery.qml"
    }
    Loader {
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: tabs.selectedTab === 4
        source: "qrc:/Vantor/Chat/screen/ChatStatusGallery.qml"
    }
    Loader {
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: tabs.selectedTab === 5
        source: "qrc:/Vantor/Chat/transcript/ChatCardsGallery.qml"
    }
    // The sidebar's rows belong to the application module.
    Loader {
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: tabs.selectedTab === 6
        source: "qrc:/Vantor/App/samples/SidebarGallery.qml"
    }
    Loader {
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: tabs.selectedTab === 7
        source: "qrc:/Vantor/App/samples/ShellSidebarGallery.qml"
    }
    Loader {
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: tabs.selectedTab === 8
        source: "qrc:/Vantor/App/samples/AgentEditorGallery.qml"
    }
    Loader {
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: tabs.selectedTab === 9
        source: "qrc:/Vantor/App/samples/ScheduleEditorGallery.qml"
    }
    // The activity feed and the operational overview (--gallery-dashboard).
    Loader {
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: tabs.selectedTab === 10
        source: "qrc:/Vantor/App/samples/DashboardGallery.qml"
    }

    Component {
        id: tokens
        DesignGallery {}
    }
    Component {
        id: controls
        ControlsGallery {
            section: tabs.selectedTab === 2 ? "visuals" : "controls"
        }
    }
}
