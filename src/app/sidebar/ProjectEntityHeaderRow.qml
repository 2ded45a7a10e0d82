import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.Chat
import Vantor.App

// The header of a project group: the project's icon in its colour, a
// new-session button on hover and a one-entry context menu; the no-project
// group shows the circle-slash icon and offers neither.
SessionGroupHeaderRow {
    id: header

    // id, title, colorName, sessionCount.
    property var group: ({})

    signal toggleCollapsed()
    signal newSession()

    readonly property bool isNoProject: group.id === "__vantor_unfiled_project__"
    readonly property var contextMenuEntries: isNoProject ? []
        : [{ "kind": "item", "id": "newSession", "title": qsTrId("Sidebar.Project.NewSession"),
             "action": () => header.newSession() }]

    icon: "circle.slash"
    // Both follow changes of the project's look (the store's revision).
    vantorIcon: isNoProject || ProjectAppearanceStore.revision < 0 ? "circleSlash"
                                                                   : ProjectAppearanceStore.glyphName(group.id || "")
    vantorIconTint: isNoProject || ProjectAppearanceStore.revision < 0
                    ? Theme.vdTextSecondary
                    : ProjectAppearanceStore.color(group.id || "", group.colorName || "")
    title: group.title || ""
    count: group.sessionCount || 0
    fixedContentHeight: 20
    onTap: toggleCollapsed()

    accessories: header.isNoProject ? null : newSessionAccessory
    Component {
        id: newSessionAccessory
        SidebarHeaderButton {
            objectName: "newSessionButton"
            iconName: "plus"
            toolTip: qsTrId("Sidebar.Project.NewSession")
            onClicked: header.newSession()
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: {
            if (header.contextMenuEntries.length === 0)
                return
            menu.entries = header.contextMenuEntries
            menu.popup()
        }
    }
    Keys.onMenuPressed: {
        if (header.contextMenuEntries.length === 0)
            return
        menu.entries = header.contextMenuEntries
        menu.openFor(header)
    }
    SidebarEntryMenu {
        id: menu
    }
}
