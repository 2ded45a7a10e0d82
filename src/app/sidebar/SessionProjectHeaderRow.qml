import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.App

// The header of a working-folder group: the folder icon and name, pin and
// new-session buttons on hover, a context menu that can show the folder in
// the file manager, and the full path as tooltip.
SessionGroupHeaderRow {
    id: header

    // id, cwd, title, fullPath, sessionCount, isPinned.
    property var group: ({})

    signal toggleCollapsed()
    signal togglePin()
    signal newSession()

    readonly property bool hasFullPath: group.fullPath !== undefined && group.fullPath !== null && group.fullPath !== ""
    readonly property var contextMenuEntries: {
        const entries = [
            { "kind": "item", "id": "pin", "title": qsTrId(group.isPinned ? "Sidebar.Project.Unpin" : "Sidebar.Project.Pin"),
              "action": () => header.togglePin() },
            { "kind": "item", "id": "newSession", "title": qsTrId("Sidebar.Project.NewSession"),
              "action": () => header.newSession() }
        ]
        if (hasFullPath) {
            const path = group.fullPath
            entries.push({ "kind": "separator", "id": "separator" })
            entries.push({ "kind": "item", "id": "reveal", "title": qsTrId("Sidebar.Project.ShowInFinder"),
                           "action": () => SidebarRowSupport.revealFolder(path) })
        }
        return entries
    }

    icon: "folder"
    title: group.title || ""
    count: group.sessionCount || 0
    fixedContentHeight: 20
    onTap: toggleCollapsed()

    accessories: Component {
        Row {
            spacing: 6
            SidebarHeaderButton {
                objectName: "pinButton"
                iconName: header.group.isPinned ? "pin.fill" : "pin"
                iconColor: header.group.isPinned ? Theme.vdAccent : Theme.vdTextSecondary
                toolTip: qsTrId(header.group.isPinned ? "Sidebar.Project.Unpin" : "Sidebar.Project.Pin")
                onClicked: header.togglePin()
            }
            SidebarHeaderButton {
                objectName: "newSessionButton"
                iconName: "plus"
                toolTip: qsTrId("Sidebar.Project.NewSession")
                onClicked: header.newSession()
            }
        }
    }

    HoverHandler { id: pathHover }
    ToolTip.visible: pathHover.hovered
    ToolTip.delay: 800
    ToolTip.text: hasFullPath ? group.fullPath : qsTrId("Sidebar.Project.Unlinked")

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: {
            menu.entries = header.contextMenuEntries
            menu.popup()
        }
    }
    Keys.onMenuPressed: {
        menu.entries = header.contextMenuEntries
        menu.openFor(header)
    }
    SidebarEntryMenu {
        id: menu
    }
}
