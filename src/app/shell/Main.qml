import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Vantor.Design
import Vantor.Chat
import Vantor.App
// Not used here: the modules that only the shell's files import. A module's
// first import in the engine waits for the GUI thread; imported with the
// window's own types, while that thread waits for them anyway, they leave
// the shell's types free to load beside the window's creation and first
// frame (see main.cpp).
import QtQuick.Controls.Basic.impl
import QtQuick.Dialogs
import QtQuick.Shapes
import Vantor.Island

// The application's one main window. Closing it hides it: the application
// keeps running in the tray, and the window comes back through the
// main-window coordinator, which finds it by its windowIdentifier. On a
// desktop without a tray host closing it quits (AppDelegate).
ApplicationWindow {
    id: window
    objectName: "main"
    readonly property string windowIdentifier: "run.morvane.quillmar.main-window"
    // The section's title while the shell shows (none for Tasks).
    // The task list has no title of its own: the window is then named by the
    // application, as its title bar shows it, never left without a name.
    title: shellShown && shellView.detailTitle !== "" ? shellView.detailTitle : "Vantor Dadeziz"
    width: 1100
    height: 700
    minimumWidth: 900
    minimumHeight: 500
    visible: true
    palette.highlight: Theme.vdAccent
    // The controls the window draws in the plain style (the menu bar, the
    // built-in file and folder dialogs) follow the theme, light or dark.
    palette.window: Theme.vdSurface
    palette.windowText: Theme.vdTextPrimary
    palette.base: Theme.vdSurface
    palette.alternateBase: Theme.vdSurfaceSecondary
    palette.text: Theme.vdTextPrimary
    palette.button: Theme.vdBorderColor
    palette.buttonText: Theme.vdTextPrimary
    palette.light: Theme.vdSurfaceSecondary
    palette.midlight: Theme.vdSurfaceSecondary
    palette.mid: Theme.faded(Theme.vdTextSecondary, 0.4)
    palette.dark: Theme.vdBorderColor
    // On the accent (the open menu's title in the bar, selected text): the
    // theme's label for accent-filled controls, dark on the dark
    // appearance's light accent, where white read at 3:1.
    palette.highlightedText: Theme.readableMark(Theme.vdPrimaryActionForeground, Theme.vdAccent)
    palette.placeholderText: Theme.vdTextSecondary
    // Tooltips in the theme's colours, not the plain style's yellow; a modal
    // popup's backdrop dims the window in both appearances.
    palette.toolTipBase: Theme.vdSurfaceSecondary
    palette.toolTipText: Theme.vdTextPrimary
    palette.shadow: "black"

    // A command of the bar's menus: the shared menu row, with the
    // command's key at its trailing edge.
    component CommandMenuItem: VdMenuItem {
        onTriggered: window.menuCommandRan = true
    }

    // The menus' commands, with their shortcuts in place from the start.
    // Each menu makes its items the first time it opens: made with the
    // window, they and their pictures took some 8 ms of its load.
    // A new task, the palette and Settings open in the navigation shell:
    // not there during sign-in or first-run setup, so these commands are
    // off then rather than doing nothing.
    Action {
        id: newTaskAction
        text: qsTrId("New Task")
        shortcut: "Ctrl+N"
        enabled: window.showsShell
        onTriggered: ShellCommands.newTask()
    }
    Action {
        id: paletteAction
        text: qsTrId("Command Palette")
        shortcut: "Ctrl+K"
        enabled: window.showsShell
        onTriggered: ShellCommands.commandPalette()
    }
    Action {
        id: settingsAction
        text: qsTrId("Settings…")
        shortcut: "Ctrl+,"
        enabled: window.showsShell
        onTriggered: ShellCommands.openSettings()
    }
    Action {
        id: updatesAction
        text: qsTrId("Check for Updates…")
        enabled: ShellCommands.canCheckForUpdates
        onTriggered: ShellCommands.checkForUpdates()
    }
    Action {
        id: quitAction
        text: qsTrId("Shell.Menu.Quit")
        shortcut: "Ctrl+Q"
        onTriggered: ShellCommands.quit()
    }
    Action {
        id: tasksAction
        text: qsTrId("Tasks")
        shortcut: "Ctrl+Shift+T"
        onTriggered: ShellCommands.openTasks()
    }
    Action {
        id: computerUseAction
        text: qsTrId("Computer Use…")
        enabled: ShellCommands.canShowComputerUse
        onTriggered: ShellCommands.showComputerUse()
    }
    Component {
        id: menuSeparator
        VdMenuSeparator {}
    }
    // The commands of `menu` in order, null for a separator; once.
    function fillMenu(menu, commands) {
        if (menu.count > 0)
            return
        for (const command of commands) {
            if (command === null)
                menu.addItem(menuSeparator.createObject(null))
            else
                menu.addAction(command)
        }
    }

    // What had the keyboard before a menu of the bar opened, and whether a
    // command of the menus ran since. A closing menu leaves the keyboard with
    // the bar, where what is typed next would be lost: it goes back, unless
    // the command gave it to something else.
    property Item focusBeforeMenus: null
    property bool menuCommandRan: false
    function barMenus() {
        const menus = []
        for (let i = 0; i < window.menuBar.count; ++i)
            menus.push(window.menuBar.menuAt(i))
        return menus
    }
    function withinMenus(item) {
        const menus = barMenus()
        for (let at = item; at; at = at.parent) {
            if (at === window.menuBar || menus.some(menu => menu.contentItem === at))
                return true
        }
        return false
    }
    function menuOpens() {
        const item = window.activeFocusItem
        if (item && withinMenus(item))
            return // moving along the bar
        focusBeforeMenus = item
        menuCommandRan = false
    }
    // A menu closed while the pointer rests on its title (Escape) would leave
    // the bar holding that title: highlighted, and taking the next click on
    // it as one that closes. The bar lets a title go only when it is not
    // hovered or not enabled, so the title is disabled while the bar hears
    // of the closing, and enabled again at once, before anything is drawn.
    property Item calmedTitle: null
    function menuHides(menu) {
        const title = window.menuBar.itemAt(barMenus().indexOf(menu))
        if (title && title.hovered && title.enabled) {
            calmedTitle = title
            title.enabled = false
        }
    }
    function menuHidden() {
        if (calmedTitle)
            calmedTitle.enabled = true
        calmedTitle = null
    }
    function menuClosed() {
        // Later: moving along the bar closes one menu before the next opens.
        Qt.callLater(function () {
            if (barMenus().some(menu => menu.visible))
                return
            const before = focusBeforeMenus
            focusBeforeMenus = null
            const now = window.activeFocusItem
            const movedOn = menuCommandRan && now && !withinMenus(now)
            if (before && before.visible && !movedOn)
                before.forceActiveFocus()
        })
    }
    // The menu bar from the keyboard: F10 opens its first menu, Alt with a
    // title's first letter that title's menu; the arrow keys go on from there.
    // The menu opens with its first usable row highlighted and holding the
    // keyboard, as a person who opened it from the keyboard expects: opened
    // as a click opens it, no row would have it until the pointer moved.
    function openBarMenu(index) {
        const title = window.menuBar ? window.menuBar.itemAt(index) : null
        const menu = window.menuBar ? window.menuBar.menuAt(index) : null
        if (!title || !menu || menu.visible || !window.menuBar.visible)
            return
        title.triggered()
        for (let row = 0; menu.visible && row < menu.count; ++row) {
            const item = menu.itemAt(row)
            if (item && item.action && item.enabled) {
                menu.currentIndex = row
                return
            }
        }
    }
    Shortcut {
        sequence: "F10"
        onActivated: window.openBarMenu(0)
    }
    Shortcut {
        sequence: "Alt+" + fileMenu.title.charAt(0)
        onActivated: window.openBarMenu(0)
    }
    Shortcut {
        sequence: "Alt+" + windowMenu.title.charAt(0)
        onActivated: window.openBarMenu(1)
    }

    // A menu of the bar: its `commands` (null for a separator), made the
    // first time it opens, and the keyboard and title handling above.
    component BarMenu: VdMenu {
        id: barMenu
        property var commands: []
        // The left and right arrows go on along the bar, round its ends.
        barNeighbours: true
        onSideways: (step) => {
            const menus = window.barMenus()
            const next = (menus.indexOf(barMenu) + step + menus.length) % menus.length
            window.openBarMenu(next)
        }
        delegate: Component { CommandMenuItem {} }
        onAboutToShow: {
            window.menuOpens()
            window.fillMenu(barMenu, commands)
        }
        // Heard before the bar, and (connected once the bar has the menu)
        // after it.
        onAboutToHide: window.menuHides(barMenu)
        onClosed: window.menuClosed()
        Component.onCompleted: aboutToHide.connect(window.menuHidden)
    }

    menuBar: MenuBar {
        visible: window.firstFrameShown
        // A title is read as the menu item it is (each would read as a menu
        // bar of its own otherwise).
        delegate: MenuBarItem {
            readonly property int accessibleRole: Accessible.MenuItem
        }
        BarMenu {
            id: fileMenu
            objectName: "fileMenu"
            title: qsTrId("Shell.Menu.File")
            commands: [newTaskAction, paletteAction, null, settingsAction, updatesAction, null,
                       quitAction]
        }
        BarMenu {
            id: windowMenu
            objectName: "windowMenu"
            title: qsTrId("Shell.Menu.Window")
            commands: [tasksAction, computerUseAction]
        }
    }

    // The root view and the task surface, given by the application; without
    // them (a test that loads the window alone) the engine's status page.
    property MainWindowHost host: null
    // The application's update view model, for the update banner.
    property UpdaterViewModel updater: null
    readonly property RootView rootView: host ? host.rootView : null
    readonly property bool showsShell: rootView !== null && rootView.content === RootView.Shell
    // The shell is wanted before it is whole: the rest of it is made at once.
    onShowsShellChanged: {
        if (showsShell && host && shellLoader.status === Loader.Loading)
            host.finishWindowParts(window)
    }
    // The Tasks section shows.
    readonly property bool showsChat: shellShown && shellView.showsChat

    Component.onCompleted: {
        // For pictures of the window in the dark appearance (scripts/screenshot).
        if (Qt.application.arguments.indexOf("--sample-dark") >= 0)
            Theme.setAppearanceOverride(1)
        if (host)
            host.windowShown()
    }

    // The navigation shell, once made.
    readonly property var shellView: shellLoader.item
    readonly property bool shellShown: shellView !== null && shellView.visible
    readonly property var chatScreen: shellView !== null ? shellView.chatScreen : null

    // Loads a file of the window's seldom-needed parts into `loader` the
    // first time it is wanted; it stays from then on.
    function loadOnce(loader, wanted, file) {
        if (wanted && loader.status === Loader.Null)
            loader.setSource(Qt.resolvedUrl(file), { rootView: window.rootView })
    }

    // Only a window without a host (a test that loads it alone) shows it.
    Loader {
        anchors.fill: parent
        active: window.host === null
        sourceComponent: PlainPage {
            objectName: "engineStatusPage"
            busy: EngineStatus.busy
            warning: EngineStatus.failed
            title: EngineStatus.title
            detail: EngineStatus.detail
            notesTitle: EngineStatus.notesTitle
            notes: EngineStatus.notes
            details: EngineStatus.details
            detailsTitle: qsTrId("App.EngineStatus.Details")
            actionTitle: EngineStatus.canRetry ? qsTrId("Retry") : ""
            onAction: EngineStatus.retry()
        }
    }

    // The first frame draws the window's background alone: the window's
    // thread waits for that frame, and the menu bar and the screens are
    // drawn from the next one on, while that thread goes on with its work.
    // (Drawing the menu bar's text and shapes for the first time costs the
    // software renderer its shader compiles, which the wait would include.)
    property bool firstFrameShown: false
    // Heard until that frame only: the frames after it need no handler.
    // (A disabled handler would stay connected, and each frame that the
    // render thread reports would still be carried over to this thread.)
    Connections {
        target: window.firstFrameShown ? null : window
        function onFrameSwapped() { window.firstFrameShown = true }
    }

    Item {
        anchors.fill: parent
        visible: window.host !== null && window.firstFrameShown

        // The health banner on top; the content below it.
        SystemHealthBanner {
            id: healthBanner
            objectName: "systemHealthBanner"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            state: window.rootView ? window.rootView.systemHealth : SystemHealth.Ok
        }

        Item {
            id: content
            anchors.top: healthBanner.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom

            RootStatusView {
                objectName: "rootStatusView"
                anchors.fill: parent
                // Also while the shell, wanted already, is still being made.
                visible: window.rootView !== null
                         && (window.rootView.content === RootView.EngineStatus
                             || (window.rootView.content === RootView.Shell
                                 && shellLoader.status !== Loader.Ready))
                rootView: window.rootView
            }

            // The sign-in screens, loaded the first time one is needed.
            Loader {
                id: signInLoader
                anchors.fill: parent
                readonly property bool wanted: window.rootView !== null
                        && (window.rootView.content === RootView.SignInGate
                            || window.rootView.content === RootView.BrowserLogin)
                onWantedChanged: {
                    window.loadOnce(signInLoader, wanted, "MainWindowSignIn.qml")
                    // Hidden, the screens keep what they were given: the
                    // keyboard focus must not stay with them (the window's
                    // shortcuts and typed keys would go there).
                    if (!wanted && signInLoader.activeFocus)
                        signInLoader.focus = false
                }
                Component.onCompleted: window.loadOnce(signInLoader, wanted, "MainWindowSignIn.qml")
            }

            // The questionnaire, made anew (with a new model) each time it
            // is shown and gone once the answers are handed on; loaded by its
            // file, as only a first start shows it. A session that expired
            // while it showed keeps it, hidden, with the answers given so
            // far, until the person is signed in again.
            Loader {
                id: onboardingLoader
                objectName: "onboardingLoader"
                anchors.fill: parent
                visible: wanted
                readonly property bool wanted: window.rootView !== null
                                               && window.rootView.content === RootView.Onboarding
                readonly property bool waitsForSignIn: window.rootView !== null
                        && window.rootView.needsLogin && window.rootView.signInNotice !== ""
                function show() {
                    if (wanted) {
                        if (status === Loader.Null)
                            setSource(Qt.resolvedUrl("MainWindowOnboarding.qml"),
                                      { rootView: window.rootView })
                    } else if (!waitsForSignIn) {
                        source = ""
                    } else if (activeFocus) {
                        focus = false
                    }
                }
                // Both follow the root view's one change signal: decided once
                // both have their new values.
                onWantedChanged: Qt.callLater(show)
                onWaitsForSignInChanged: Qt.callLater(show)
                Component.onCompleted: show()
            }

            // The navigation shell once the engine runs and the user is in:
            // the sidebars, the section pages, the palette and the toasts.
            // Loaded and made in slices after the window's own load (a window
            // without a host, in a test, makes it at once).
            Loader {
                id: shellLoader
                objectName: "shellLoader"
                anchors.fill: parent
                asynchronous: window.host !== null
                // Nothing of it shows until it is whole.
                visible: status === Loader.Ready
                Component.onCompleted: setSource(Qt.resolvedUrl("MainWindowShell.qml"),
                                                 { mainWindow: window })
            }
            Connections {
                target: window.chatScreen ? window.chatScreen.view : null
                function onConfigureAgentRequested(agentName) {
                    ShellCommands.editAgent(agentName)
                }
            }
        }

        // Every tooltip of the window within bounds, a long title's too.
        VdToolTipBounds {}

        // The notices of the screens before the shell, which has its own.
        ToastOverlay {
            anchors.fill: parent
            visible: !window.shellShown
            manager: window.rootView ? window.rootView.toastManager : null
        }
    }

    // The microphone question, asked when a call or a recording first needs
    // the microphone (never at launch). Enter allows; Escape, closing and
    // "Don't Allow" refuse. The answer is kept; Settings > Permissions
    // changes it. Made the first time it is asked, and kept.
    KeptLoader {
        wanted: MicrophoneConsent.asking
        sourceComponent: MicrophoneConsentDialog {}
    }

    // Any address no browser could be opened for, to copy; made the first
    // time one could not be opened, and kept.
    KeptLoader {
        wanted: WebLinks.failedAddress !== ""
        sourceComponent: NoBrowserDialog {}
    }

    // The sheet chain: server setup, permissions, browser setup; and the
    // release notes, loaded the first time one of them is to show.
    Loader {
        id: sheetsLoader
        readonly property bool wanted: window.rootView !== null
                && (window.rootView.showSetup || window.rootView.showPermissions
                    || window.rootView.showBrowserSetup || window.rootView.showReleaseNotes)
        onWantedChanged: window.loadOnce(sheetsLoader, wanted, "MainWindowSheets.qml")
        Component.onCompleted: window.loadOnce(sheetsLoader, wanted, "MainWindowSheets.qml")
    }
}
