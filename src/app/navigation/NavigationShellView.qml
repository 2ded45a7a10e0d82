import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.App

// The navigation shell on screen: the sidebar of the current mode beside
// the detail column in a split view, then the toasts, the update banner's
// place and the command palette over everything, with the shell's alerts.
// While it shows, the shell's observers and tasks live (appear/disappear).
Item {
    id: root

    // The NavigationShell and the main window's host; nothing shows without
    // a shell.
    property NavigationShell shell: null
    property MainWindowHost host: null
    property UpdaterViewModel updater: null
    // The window has the keyboard.
    property bool windowActive: false

    readonly property var chatScreen: detail.chatScreen
    readonly property bool showsChat: detail.showsChat
    readonly property string detailTitle: shell ? shell.detailTitle : ""
    readonly property int sidebarMode: shell ? shell.sidebarMode : 0

    // Back from Customize or Settings, the keyboard returns to what had it
    // when the chat's sidebar gave way to theirs (the Customize row, the
    // Account button, the composer), where the person was, should it still
    // show; else the window's focus keeper finds it a place.
    property Item keyboardBeforeSubmenu: null
    property int shownMode: 0
    onSidebarModeChanged: {
        const window = root.Window.window
        if (shownMode === 0 && sidebarMode !== 0)
            keyboardBeforeSubmenu = window ? window.activeFocusItem : null
        else if (sidebarMode === 0 && shownMode !== 0)
            Qt.callLater(root.keyboardBackFromSubmenu)
        if (sidebarMode !== 0 && shownMode !== sidebarMode && !regions.keysInUse())
            Qt.callLater(root.keyboardToSubmenu)
        shownMode = sidebarMode
    }
    // Into Customize or Settings with the pointer (the Customize row, the
    // account menu's Settings or View plans clicked), the keyboard goes to
    // the section they show, as a row of the chat's sidebar keeps it once
    // clicked, not to Back, where a Space would leave them at once. From the
    // keys they start at their first control (Back), as every page does, and
    // the next Tab goes on into them.
    function keyboardToSubmenu() {
        const loader = sidebarMode === 1 ? customizeSidebar : sidebarMode === 2 ? settingsSidebar
                                                                                : null
        if (loader && loader.item)
            loader.item.takeKeyboard()
    }
    function keyboardBackFromSubmenu() {
        const item = keyboardBeforeSubmenu
        keyboardBeforeSubmenu = null
        const window = root.Window.window
        if (sidebarMode !== 0 || !item || !window || item === window.contentItem || !item.visible
                || !item.enabled)
            return
        for (let at = item; at; at = at.parent) {
            if (!at.visible)
                return
        }
        item.forceActiveFocus(Qt.OtherFocusReason)
    }

    // F6 and Shift+F6 go round the window's regions: the sidebar, the page,
    // the transcript, the composer.
    readonly property VdWindowRegions regions: VdWindowRegions {
        areas: [sidebarColumn, detail]
        parts: ["transcriptWebView", "composerEditor"]
    }

    function syncAppearance() {
        if (!shell)
            return
        shell.setWindowActive(windowActive)
        if (visible)
            shell.appear()
        else
            shell.disappear()
    }
    onVisibleChanged: syncAppearance()
    Component.onCompleted: syncAppearance()
    Component.onDestruction: if (shell) shell.disappear()
    onWindowActiveChanged: if (shell) shell.setWindowActive(windowActive)
    onShellChanged: syncAppearance()

    SplitView {
        id: split
        objectName: "shellSplitView"
        anchors.fill: parent
        orientation: Qt.Horizontal
        handle: Rectangle {
            implicitWidth: 1
            color: Theme.vdBorderColor
            // A wider grip than the line.
            containmentMask: Item {
                x: -4
                width: 9
                height: split.height
            }
        }

        Item {
            id: sidebarColumn
            objectName: "sidebarColumn"
            SplitView.minimumWidth: 260
            SplitView.preferredWidth: 300
            SplitView.maximumWidth: 360

            Item {
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom

                ChatSidebar {
                    objectName: "chatSidebar"
                    anchors.fill: parent
                    visible: root.sidebarMode === 0
                    shell: root.shell
                    taskList: root.host ? root.host.sidebar : null
                }
                // The submenus' sidebars are made the first time their mode
                // shows, and kept: a start rarely opens them.
                KeptLoader {
                    id: customizeSidebar
                    anchors.fill: parent
                    visible: root.sidebarMode === 1
                    wanted: visible
                    sourceComponent: SubmenuSidebar {
                        objectName: "customizeSidebar"
                        title: "Customize"
                        sections: root.shell ? root.shell.capabilitySections : null
                        selectedSection: root.shell ? root.shell.selectedSection : -1
                        onBack: root.shell.leaveSubmenuFromView()
                        onSelect: (section) => root.shell.selectSubmenuSectionValue(section)
                    }
                }
                KeptLoader {
                    id: settingsSidebar
                    anchors.fill: parent
                    visible: root.sidebarMode === 2
                    wanted: visible
                    sourceComponent: SubmenuSidebar {
                        objectName: "settingsSidebar"
                        title: "Settings"
                        sections: root.shell ? root.shell.settingsSections : null
                        selectedSection: root.shell ? root.shell.selectedSection : -1
                        accentSelection: true
                        onBack: root.shell.leaveSubmenuFromView()
                        onSelect: (section) => root.shell.selectSubmenuSectionValue(section)
                    }
                }
            }
        }

        DetailColumn {
            id: detail
            objectName: "detailColumn"
            SplitView.fillWidth: true
            shell: root.shell
            host: root.host
            updater: root.updater
        }
    }

    // The notices come under the band the pages' headers take (the chat's
    // title and toolbar among them), never over a title, not even as they
    // slide in.
    ToastOverlay {
        anchors.fill: parent
        anchors.topMargin: 52
        clip: true
        manager: root.shell ? root.shell.toastManager : null
    }

    UpdateReadyBanner {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 14
        anchors.bottomMargin: 14
        updater: root.updater
        runningWorkCount: root.shell ? root.shell.runningSessionCount : 0
    }

    // The palette over everything, and the shell's alerts.
    ShellOverlays {
        anchors.fill: parent
        showsFooter: false
        shell: root.shell
    }
}
