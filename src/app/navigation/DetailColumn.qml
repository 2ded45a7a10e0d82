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

    property NavigationShell shell: null
    property MainWindowHost host: null
    property UpdaterViewModel updater: null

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

    // Each section's page is loaded by its file (pages/), so that its parts
    // are compiled the first time it shows rather than with the window.
    readonly property var pageFiles: ({
        "0": "DashboardDetailPage.qml", "2": "MeetingsDetailPage.qml",
        "4": "MemoryAtlasDetailPage.qml", "5": "AgentsDetailPage.qml", "6": "PublishedFilesDetailPage.qml",
        "7": "SkillsDetailPage.qml", "8": "SchedulesDetailPage.qml",
        "9": "ProjectsDetailPage.qml", "10": "IntegrationsDetailPage.qml",
        "11": "IntegrationsDetailPage.qml", "12": "IntegrationsDetailPage.qml",
        "settings": "SettingsDetailPage.qml"
    })
    // The key of the page made last. A page is made only while the column
    // is on screen: while the engine is still starting the window shows its
    // starting screen, and the home page is made when the shell first shows.
    property string shownPageKey: ""
    // The first page waits for the window to draw the shell without it (or
    // for a moment, in a window that draws nothing): the sidebar and New Task
    // then take clicks some 25 ms sooner at a start, and the page comes with
    // the next frame. Another section asked for meanwhile shows at once.
    property bool firstPageWaiting: false
    property bool firstPageWaited: false
    function firstPageMayShow() {
        if (!firstPageWaiting)
            return
        firstPageWaiting = false
        firstPageFallback.stop()
        showPage()
    }
    Connections {
        target: column.firstPageWaiting ? column.Window.window : null
        function onFrameSwapped() { column.firstPageMayShow() }
    }
    Timer {
        id: firstPageFallback
        interval: 150
        onTriggered: column.firstPageMayShow()
    }
    function showPage() {
        if (!column.visible || pageKey === shownPageKey || firstPageWaiting)
            return
        if (!firstPageWaited && !showsChat) {
            firstPageWaited = true
            firstPageWaiting = true
            firstPageFallback.start()
            return
        }
        shownPageKey = pageKey
        // The chat detail has no page: the page it hides goes a moment
        // later, so that taking it down (several milliseconds for Home)
        // does not hold the GUI thread while the conversation comes in.
        if (showsChat) {
            dropHiddenPage.restart()
            return
        }
        // The page that shows goes before the next one is made, as with a
        // change of component.
        dropHiddenPage.stop()
        page.sourceComponent = null
        const file = pageFiles[pageKey]
        if (file) {
            const properties = { column: column }
            if (file === "IntegrationsDetailPage.qml")
                properties.section = section
            page.setSource(Qt.resolvedUrl("pages/" + file), properties)
            return
        }
        if (pageKey === "3" || pageKey === "projects-empty")
            page.sourceComponent = emptyPage
    }
    // Another section asked for (a click, a shortcut) shows at once.
    onPageKeyChanged: {
        firstPageWaiting = false
        firstPageFallback.stop()
        showPage()
    }
    onVisibleChanged: showPage()
    Component.onCompleted: showPage()

    Loader {
        id: page
        objectName: "detailPageLoader"
        anchors.fill: parent
        visible: !column.showsChat
    }

    Timer {
        id: dropHiddenPage
        interval: 1000
        onTriggered: page.sourceComponent = null
    }

    Component {
        id: emptyPage
        Item { objectName: "emptyDetail" }
    }
}
