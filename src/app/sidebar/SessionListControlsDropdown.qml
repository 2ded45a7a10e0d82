import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The organize-and-filter button and its menu: how the list is organised,
// the project, status and source filters, the one sort order and, while any
// filter is set, Clear filters. The menus are rebuilt from `controls` when
// they open and whenever it changes while they are open.
VdClickable {
    id: root

    property DaemonSidebar view: null
    property size controlSize: Qt.size(43, 30)
    readonly property SessionListControls controls: SessionListControls {
        sidebar: root.view
    }
    readonly property bool isHovered: hover.hovered
    readonly property alias menu: menu
    readonly property alias projectMenu: projectMenu
    readonly property alias statusMenu: statusMenu
    readonly property alias sourceMenu: sourceMenu

    implicitWidth: controlSize.width
    implicitHeight: controlSize.height

    Rectangle {
        objectName: "organizeButtonFill"
        anchors.centerIn: parent
        width: root.controlSize.width
        height: root.controlSize.height
        radius: 6
        color: root.controls.hasActiveFilters ? Theme.vdSelectedFill
             : root.isHovered ? Theme.vdHoverFill : Theme.vdSurfaceSecondary
    }
    VantorIcon {
        objectName: "organizeButtonIcon"
        anchors.centerIn: parent
        name: "listFilter"
        size: 16
        strokeWidth: 1.2
        color: root.controls.hasActiveFilters ? Theme.vdAccent : Theme.vdTextSecondary
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    accessibleRole: Accessible.ButtonMenu
    accessibleName: qsTrId("Sidebar.OrganizeAndFilter")
    onClicked: {
        menu.x = 0
        menu.y = root.height + 2
        menu.open()
        // Its first choice takes the keyboard, as a menu opened from the
        // keyboard does.
        menu.highlightFirst()
    }
    // Closing the menu gives the keyboard back to the button.
    VdFocusReturn { popup: menu }
    ToolTip.visible: hover.hovered && !menu.visible
    ToolTip.delay: 600
    ToolTip.text: qsTrId("Sidebar.OrganizeAndFilter")

    // ---- Items: one look for every row, on the theme's surface.
    component RowBackground: Rectangle {
        required property MenuItem item
        implicitWidth: 210
        implicitHeight: 30
        x: 4
        width: item.width - 8
        radius: 5
        color: item.highlighted && item.enabled ? Theme.vdSelectedFill : "transparent"
    }
    component CheckItem: MenuItem {
        id: checkItem
        property bool checkedChoice: false
        property bool pinned: false
        property var choose: null
        height: implicitHeight
        leftPadding: 12
        rightPadding: 12
        onTriggered: if (choose) choose()
        // The check mark drawn is read as the row's checked state.
        readonly property bool accessibleChecked: checkItem.checkedChoice
        Accessible.checkable: true
        Accessible.checked: checkItem.checkedChoice
        background: RowBackground { item: checkItem }
        contentItem: RowLayout {
            spacing: 6
            VantorIcon {
                visible: checkItem.pinned
                name: "pin.fill"
                size: 11
                color: Theme.vdAccent
            }
            Text {
                Layout.fillWidth: true
                text: checkItem.text
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.vdTextPrimary
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
            VantorIcon {
                objectName: "menuCheckmark"
                visible: checkItem.checkedChoice
                name: "checkmark"
                size: 12
                color: Theme.vdTextPrimary
            }
        }
    }
    // One row of a list of `controls`.
    component ListRow: CheckItem {
        required property string value
        required property string title
        required property bool isChecked
        required property bool isPinned
        text: title
        checkedChoice: isChecked
        pinned: isPinned
    }
    component HeaderItem: MenuItem {
        id: headerItem
        enabled: false
        height: implicitHeight
        leftPadding: 12
        topPadding: 6
        bottomPadding: 2
        background: Item { implicitWidth: 210; implicitHeight: 22 }
        contentItem: Text {
            text: headerItem.text
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: Theme.vdTextSecondary
        }
    }
    // Plain rows, and the rows the menus make for their submenus.
    component SubmenuItem: MenuItem {
        id: subItem
        height: implicitHeight
        leftPadding: 12
        rightPadding: 12
        background: RowBackground { item: subItem }
        arrow: VantorIcon {
            x: subItem.width - width - 10
            y: (subItem.height - height) / 2
            visible: subItem.subMenu !== null
            name: "chevron.right"
            size: 12
            color: Theme.vdTextSecondary
        }
        contentItem: Text {
            text: subItem.text
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.vdTextPrimary
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
    }
    component FilterMenu: VdMenu {
        topPadding: 5
        bottomPadding: 5
        delegate: Component { SubmenuItem {} }
        background: Rectangle {
            implicitWidth: 220
            radius: 8
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
        }
    }
    Component {
        id: checkComponent
        CheckItem {}
    }
    Component {
        id: headerComponent
        HeaderItem {}
    }
    Component {
        id: dividerComponent
        MenuSeparator {
            topPadding: 3
            bottomPadding: 3
            contentItem: Rectangle {
                implicitWidth: 200
                implicitHeight: 1
                color: Theme.vdBorderColor
            }
        }
    }
    Component {
        id: submenuItemComponent
        SubmenuItem {}
    }

    function clearMenu(target) {
        while (target.count > 0) {
            if (target.menuAt(0))
                target.takeMenu(0)
            else
                target.takeItem(0).destroy()
        }
    }
    function addCheck(target, name, title, checked, action) {
        target.addItem(checkComponent.createObject(null, {
            "objectName": name, "text": title, "checkedChoice": checked,
            "choose": action }))
    }
    function addHeader(target, title) {
        target.addItem(headerComponent.createObject(null, { "text": title }))
    }
    function addSubmenu(target, sub, name) {
        target.addMenu(sub)
        // The item the menu made for the submenu: named for tests, styled.
        const item = target.itemAt(target.count - 1)
        if (item)
            item.objectName = name
    }

    function rebuildMenu() {
        const c = root.controls
        clearMenu(menu)
        addHeader(menu, qsTrId("Sidebar.Organize"))
        organizeRows.fill()
        addHeader(menu, qsTrId("Sidebar.Filter"))
        if (c.showsProjectMenu)
            addSubmenu(menu, projectMenu, "projectSubmenuItem")
        addSubmenu(menu, statusMenu, "statusSubmenuItem")
        addSubmenu(menu, sourceMenu, "sourceSubmenuItem")
        addHeader(menu, qsTrId("Sidebar.Sort"))
        addCheck(menu, "sortRecent", qsTrId("Sidebar.Sort.Recent"), true,
                 () => root.controls.chooseSortRecent())
        if (c.hasActiveFilters) {
            const divider = dividerComponent.createObject(null)
            divider.objectName = "clearFiltersDivider"
            menu.addItem(divider)
            menu.addItem(submenuItemComponent.createObject(null, {
                "objectName": "clearFilters", "text": qsTrId("Sidebar.ClearFilters") }))
            menu.itemAt(menu.count - 1).triggered.connect(() => root.controls.clearFilters())
        }
    }
    function rebuildProjectMenu() {
        const c = root.controls
        clearMenu(projectMenu)
        addCheck(projectMenu, "allProjects", qsTrId("Sidebar.Filter.AllProjects"),
                 c.allProjectsChecked, () => root.controls.chooseAllProjects())
        if (c.projectItems.count > 0) {
            const divider = dividerComponent.createObject(null)
            divider.objectName = "projectDivider"
            projectMenu.addItem(divider)
        }
        projectRows.fill()
    }
    function rebuildStatusMenu() {
        clearMenu(statusMenu)
        statusRows.fill()
    }
    function rebuildSourceMenu() {
        clearMenu(sourceMenu)
        sourceRows.fill()
    }

    // A change while a menu is open shows at once; later, so that an item
    // being triggered is not destroyed under its own handler.
    Connections {
        target: root.controls
        function onChanged() {
            Qt.callLater(root.refreshOpenMenus)
        }
    }
    function refreshOpenMenus() {
        if (projectMenu.visible)
            rebuildProjectMenu()
        if (statusMenu.visible)
            rebuildStatusMenu()
        if (sourceMenu.visible)
            rebuildSourceMenu()
        // The top menu keeps its submenus' items while one of them is open.
        if (menu.visible && !projectMenu.visible && !statusMenu.visible && !sourceMenu.visible)
            rebuildMenu()
    }

    // The lists' rows, added by the rebuilds above.
    SidebarMenuRows {
        id: organizeRows
        menu: root.menu
        model: root.controls.organizeItems
        delegate: ListRow {
            objectName: "organize_" + value
        }
        onRowTriggered: value => root.controls.chooseOrganization(value)
    }
    SidebarMenuRows {
        id: projectRows
        menu: root.projectMenu
        model: root.controls.projectItems
        delegate: ListRow {
            objectName: "project_" + value
        }
        onRowTriggered: value => root.controls.chooseProject(value)
    }
    SidebarMenuRows {
        id: statusRows
        menu: root.statusMenu
        model: root.controls.statusItems
        delegate: ListRow {
            objectName: "status_" + value
        }
        onRowTriggered: value => root.controls.chooseStatus(value)
    }
    SidebarMenuRows {
        id: sourceRows
        menu: root.sourceMenu
        model: root.controls.sourceItems
        delegate: ListRow {
            objectName: "source_" + value
        }
        onRowTriggered: value => root.controls.chooseSource(value)
    }

    FilterMenu {
        id: menu
        objectName: "organizeMenu"
        onAboutToShow: root.rebuildMenu()
    }
    FilterMenu {
        id: projectMenu
        objectName: "projectMenu"
        title: qsTrId("Sidebar.Filter.Project")
        onAboutToShow: root.rebuildProjectMenu()
    }
    FilterMenu {
        id: statusMenu
        objectName: "statusMenu"
        title: qsTrId("Sidebar.Filter.Status")
        onAboutToShow: root.rebuildStatusMenu()
    }
    FilterMenu {
        id: sourceMenu
        objectName: "sourceMenu"
        title: qsTrId("Sidebar.Filter.Source")
        onAboutToShow: root.rebuildSourceMenu()
    }
}
