import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.App

// The sidebar of chat mode: the new-task row with its round buttons, the
// section rows and More (with the two folded rows while it is open), the
// task list, and the account button at the foot.
Rectangle {
    id: sidebar

    property NavigationShell shell: null
    // The task list's view (DaemonSidebarView).
    property DaemonSidebar taskList: null

    readonly property int selectedSection: shell ? shell.selectedSection : -1

    color: Theme.vdSidebarBg

    component SectionRow: NavRow {
        isSelected: section === sidebar.selectedSection
        accentSelection: false
        badgeCount: 0
        onClicked: sidebar.shell.selectSectionValue(section)
    }

    // The task list keeps at least this much of a short window: the section
    // rows above it scroll in the room left to them.
    readonly property real minimumTaskListHeight: 120
    readonly property real topRoom: Math.max(0, height - topArea.y - 9 - minimumTaskListHeight
                                                 - 8 - account.height - account.anchors.bottomMargin)

    // The new-task row and its round buttons stay in sight above the rows
    // that scroll.
    Item {
        id: actionArea
        x: 8
        y: 12
        width: parent.width - 16
        height: actionRow.implicitHeight + 6
        SidebarPrimaryActionRow {
            id: actionRow
            objectName: "sidebarPrimaryActionRow"
            width: parent.width
            onNewTask: sidebar.shell.newTask()
        }
    }

    Flickable {
        id: topArea
        objectName: "sidebarTopArea"
        y: actionArea.y + actionArea.height + topBlock.spacing
        width: parent.width
        // Before the sidebar has a height of its own the rows keep theirs.
        // In a short window the area ends below the last row that fits
        // whole, and comes to rest with a row at its top: no row shows cut
        // across its title.
        height: sidebar.height > 0 && topBlock.height > sidebar.topRoom
                ? wholeRowsIn(sidebar.topRoom) : topBlock.height
        contentWidth: width
        contentHeight: topBlock.height
        clip: contentHeight > height
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        // Shown while rows lie out of sight: no row cut in half says so.
        ScrollBar.vertical: ScrollBar {
            policy: topArea.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        // The shown rows, top to bottom.
        function shownRows() {
            const rows = []
            for (let i = 0; i < topBlock.children.length; ++i) {
                const row = topBlock.children[i]
                if (row.visible && row.height > 0)
                    rows.push(row)
            }
            return rows
        }
        // The height of the rows from the top that fit whole in `room`. The
        // rows are of one height, so any run of that many rows fits it.
        function wholeRowsIn(room) {
            let end = 0
            for (const row of shownRows()) {
                if (row.y + row.height > room)
                    break
                end = row.y + row.height
            }
            return end > 0 ? end : Math.min(room, topBlock.height)
        }
        // The place nearest `at` where a row starts the area.
        function restingPlace(at) {
            const last = Math.max(0, contentHeight - height)
            let best = 0
            for (const row of shownRows()) {
                if (row.y > last + 0.5)
                    break
                if (Math.abs(row.y - at) < Math.abs(best - at))
                    best = row.y
            }
            return Math.abs(last - at) < Math.abs(best - at) ? last : best
        }
        // Scrolled by the wheel or a drag: on to the nearest resting place.
        function settle() {
            if (!interactive || moving)
                return
            const to = restingPlace(contentY)
            if (Math.abs(to - contentY) < 0.5)
                return
            settleMotion.to = to
            settleMotion.restart()
        }
        readonly property bool settling: settleMotion.running
        NumberAnimation {
            id: settleMotion
            target: topArea
            property: "contentY"
            duration: VdMotion.reduceMotion ? 0 : VdMotion.hoverDuration
            easing.type: Easing.OutQuad
        }
        onMovementEnded: settle()

        // More opened from its row: once its rows are laid out, the last is
        // scrolled into view, or in a short window they would open below
        // the fold with nothing to say they are there.
        // The column may lay its rows out over more than one pass on a busy
        // machine: the reveal waits for the pass that places the last row.
        property bool revealMoreRows: false
        onContentHeightChanged: {
            if (!revealMoreRows || !lastMoreRow.visible || lastMoreRow.height <= 0
                    || lastMoreRow.y + lastMoreRow.height > contentHeight + 0.5)
                return
            revealMoreRows = false
            // Once the area's own height has followed its rows.
            Qt.callLater(function () {
                if (topArea.contentHeight > topArea.height)
                    topArea.reveal(lastMoreRow)
            })
        }

        // A row reached with the keyboard is scrolled into view.
        function reveal(item) {
            for (let p = item; p; p = p.parent) {
                if (p === topBlock) {
                    const box = item.mapToItem(topBlock, 0, 0, item.width, item.height)
                    if (box.y < contentY)
                        contentY = box.y
                    else if (box.y + box.height > contentY + height)
                        contentY = Math.min(contentHeight - height, box.y + box.height - height)
                    return
                }
            }
        }
        Connections {
            target: sidebar.Window.window
            function onActiveFocusItemChanged() {
                if (topArea.interactive && sidebar.Window.activeFocusItem)
                    topArea.reveal(sidebar.Window.activeFocusItem)
            }
        }

        Column {
            id: topBlock
            objectName: "sidebarTopBlock"
            x: 8
            width: topArea.width - 16
            spacing: 2

            Repeater {
                // The folded sections stand under More.
                model: sidebar.shell ? sidebar.shell.topChatSections : null
                delegate: SectionRow {
                    required section
                    objectName: "navRow_" + section
                    width: topBlock.width
                    // Only Home counts: the sessions whose work runs.
                    badgeCount: section === 0 && sidebar.shell ? sidebar.shell.runningSessionCount : 0
                }
            }
            SidebarMoreRow {
                objectName: "sidebarMoreRow"
                width: parent.width
                isExpanded: sidebar.shell !== null && sidebar.shell.isMoreExpanded
                isLocked: sidebar.shell !== null && sidebar.shell.isMoreSectionSelected
                onToggle: {
                    topArea.revealMoreRows = !sidebar.shell.sidebarMoreExpanded
                    sidebar.shell.sidebarMoreExpanded = !sidebar.shell.sidebarMoreExpanded
                }
            }
            SectionRow {
                objectName: "navRow_6"
                visible: sidebar.shell !== null && sidebar.shell.isMoreExpanded
                width: parent.width
                section: 6
            }
            SectionRow {
                id: lastMoreRow
                objectName: "navRow_4"
                visible: sidebar.shell !== null && sidebar.shell.isMoreExpanded
                width: parent.width
                section: 4
            }
        }
    }

    Rectangle {
        id: topDivider
        anchors.top: topArea.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        height: 1
        color: Theme.vdBorderColor
        opacity: 0.4
    }

    DaemonSidebarView {
        id: taskListView
        objectName: "taskSidebar"
        anchors.top: topDivider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footDivider.top
        visible: view !== null
        view: sidebar.taskList
        keyboardAfterLastRow: actionRow.newTaskButton
    }

    Rectangle {
        id: footDivider
        anchors.bottom: account.top
        anchors.bottomMargin: 7
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: Theme.vdBorderColor
        opacity: 0.4
    }

    AccountMenuButton {
        id: account
        objectName: "accountMenuButton"
        shell: sidebar.shell
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 7
    }
}
