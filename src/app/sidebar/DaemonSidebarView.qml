import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat
import Vantor.App

// The task sidebar: the header bar, then one of the loading placeholder, the
// error text, the search results or the grouped list. The list is one
// ListView over the flattened entries of `view.list`, so only the entries in
// view are built; a scroll request puts a group header at the top. The
// delete alert and the move sheet are shown while the view asks for them.
Item {
    id: root

    property DaemonSidebar view: null
    readonly property SessionGroupList list: view ? view.list : null
    readonly property int listState: view ? view.listState : 0
    // The states of DaemonSidebarView.ListState.
    readonly property bool showsLoading: listState === 0
    readonly property bool showsError: listState === 1
    readonly property bool showsSearchResults: listState === 2
    readonly property bool showsList: listState === 3
    readonly property alias listView: listView
    readonly property alias organizeButton: organizeButton
    readonly property alias agentFilter: agentFilter
    readonly property Item searchResults: searchResultsLoader.item
    // What the filter button shows while there is no view: all agents.
    property sidebarAgentFilterState noAgentFilter

    implicitWidth: 280

    // Tab goes through the list's rows and headers in the order they show,
    // and on to those it has not made yet (scrolled out of sight), which
    // scroll into view as they take the keyboard.
    readonly property VdTabOrderByPlace tabOrder: VdTabOrderByPlace {
        view: listView
    }

    // A row acted on from the keys that moves to another group (pinned, or
    // back from the pinned ones) is made anew there: the keyboard goes to
    // the new row, with its ring, at the first change of the list that
    // takes the row from its old place. Should its new group be closed,
    // the window's focus keeper puts the keyboard near where it was.
    property string followedSession: ""
    property string followedFromKey: ""
    function followWithKeyboard(sessionID, fromKey) {
        followedSession = sessionID
        followedFromKey = fromKey
    }
    function keyboardToFollowedRowLater() {
        if (followedSession !== "")
            Qt.callLater(root.keyboardToFollowedRow)
    }
    function keyboardToFollowedRow() {
        if (followedSession === "" || !root.list || root.list.indexOfKey(followedFromKey) >= 0)
            return
        const index = root.list.indexOfRow(followedSession)
        followedSession = ""
        followedFromKey = ""
        if (index < 0 || !listView.visible)
            return
        listView.positionViewAtIndex(index, ListView.Contain)
        listView.forceLayout()
        const entry = listView.itemAtIndex(index) as SessionGroupListEntryView
        if (entry && entry.entryItem && entry.entryItem.activeFocusOnTab)
            entry.entryItem.forceActiveFocus(Qt.TabFocusReason)
    }

    // The row `step` rows after the task's own in the list (before it when
    // negative; its own with 0), made and scrolled into view, or null.
    function rowBeside(sessionID, step) {
        const index = root.list && listView.visible ? root.list.indexOfRow(sessionID) : -1
        if (index < 0)
            return null
        for (let at = index + step; at >= 0 && at < listView.count; at += step) {
            listView.positionViewAtIndex(at, ListView.Contain)
            listView.forceLayout()
            const entry = listView.itemAtIndex(at) as SessionGroupListEntryView
            const row = entry ? entry.entryItem : null
            if (row && row.activeFocusOnTab && row.accessibleRole === Accessible.ListItem)
                return row
            if (step === 0)
                return null
        }
        listView.positionViewAtIndex(index, ListView.Contain)
        return null
    }

    // A task deleted or renamed is told to a screen reader once it is done:
    // the list changes without a word of its own.
    VdAnnouncer {
        id: listAnnouncer
        objectName: "sidebarListAnnouncer"
    }
    Connections {
        target: root.view
        function onAnnounced(words) { listAnnouncer.announce(words) }
    }

    // The view's tasks belong to its appearance.
    function syncAppearance() {
        if (!view)
            return
        if (visible && width > 0)
            view.appear()
        else
            view.disappear()
    }
    onVisibleChanged: syncAppearance()
    onWidthChanged: syncAppearance()
    onViewChanged: syncAppearance()
    Component.onCompleted: syncAppearance()
    Component.onDestruction: if (view) view.disappear()

    Rectangle {
        anchors.fill: parent
        color: Theme.vdSidebarBg
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The header bar: the search field and the two filter buttons.
        RowLayout {
            objectName: "sidebarHeaderBar"
            visible: root.view !== null && root.view.isSearchEnabled
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 10
            Layout.bottomMargin: 4
            spacing: 5

            SidebarSearchField {
                objectName: "sidebarSearchField"
                Layout.fillWidth: true
                view: root.view
            }
            AgentFilterDropdown {
                id: agentFilter
                objectName: "agentFilterButton"
                Layout.preferredWidth: 43
                Layout.preferredHeight: 30
                controlSize: Qt.size(43, 30)
                agents: root.view ? root.view.agents : null
                selection: root.view ? root.view.agentFilter : root.noAgentFilter
                onSelected: agent => root.view.selectAgentFilter(agent)
            }
            SessionListControlsDropdown {
                id: organizeButton
                objectName: "organizeButton"
                Layout.preferredWidth: implicitWidth
                Layout.preferredHeight: implicitHeight
                view: root.view
            }
        }

        // The list area.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            SessionListSkeleton {
                objectName: "sidebarSkeleton"
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                visible: root.showsLoading
            }

            SidebarErrorPlaceholder {
                objectName: "sidebarErrorPlaceholder"
                anchors.fill: parent
                anchors.margins: 16
                visible: root.showsError
                message: root.view ? root.view.errorText : ""
                onTryAgain: if (root.view) root.view.tryAgain()
            }

            // Made while shown: its rows' model carries the search task.
            Loader {
                id: searchResultsLoader
                objectName: "sidebarSearchResultsLoader"
                anchors.fill: parent
                active: root.showsSearchResults
                sourceComponent: SidebarSearchResultsList {
                    objectName: "sidebarSearchResults"
                    view: root.view
                }
            }

            ListView {
                id: listView
                objectName: "sessionGroupList"
                anchors.fill: parent
                visible: root.showsList
                clip: true
                model: root.list
                boundsBehavior: Flickable.StopAtBounds
                reuseItems: true
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: SessionGroupListEntryView {
                    required property int index
                    required property string kind
                    required property string entryKey
                    required property var entry
                    width: listView.width
                    list: root.list
                    entryIndex: index
                    entryKind: kind
                    keyOfEntry: entryKey
                    entryValue: entry
                    // A delegate kept for reuse stays where it was, only no
                    // longer drawn: hidden, it takes no Tab and is not read,
                    // as a row deleted or moved to another group would be.
                    ListView.onPooled: visible = false
                    ListView.onReused: visible = true
                    onKeyboardFollows: sessionID => root.followWithKeyboard(sessionID, entryKey)
                }
            }

            Connections {
                target: root.list
                function onScrollToEntryRequested(index) {
                    listView.positionViewAtIndex(index, ListView.Beginning)
                }
                // Once the list is whole again (its keys are indexed after
                // the last of its change signals).
                function onRowsInserted() { root.keyboardToFollowedRowLater() }
                function onRowsRemoved() { root.keyboardToFollowedRowLater() }
                function onDataChanged() { root.keyboardToFollowedRowLater() }
                function onModelReset() { root.keyboardToFollowedRowLater() }
            }
        }
    }

    // The Ctrl+digit keys while quick switch is active.
    Loader {
        active: root.list !== null && root.list.isQuickSwitchActive && root.showsList
        sourceComponent: QuickSwitchShortcutButtons {
            activator: root.list.activator
        }
    }

    // The delete question and the move sheet are made the first time they
    // show, and kept.
    KeptLoader {
        id: deleteAlert
        wanted: root.view !== null && root.view.showsDeleteAlert
        sourceComponent: VdAlertDialog {
            objectName: "deleteTaskAlert"
            width: Math.max(320, deleteText.width + leftPadding + rightPadding)
            visible: deleteAlert.wanted
            title: qsTrId("Delete Task")
            Column {
                id: deleteText
                readonly property real implicitTextWidth: Math.max(deleteName.implicitWidth,
                                                                   deleteMessage.implicitWidth)
                width: Math.min(implicitTextWidth, 420)
                spacing: 6
                // Which task: its title, as the sidebar shows it.
                Label {
                    id: deleteName
                    objectName: "deleteTaskName"
                    visible: text.length > 0
                    width: parent.width
                    // The whole title, wrapped: it says which task goes.
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font.weight: Font.DemiBold
                    text: root.view ? root.view.deleteTitle : ""
                }
                Label {
                    id: deleteMessage
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: qsTrId("This task and its activity history will be permanently deleted.")
                }
            }
            footer: VdAlertButtons {
                VdButton {
                    objectName: "deleteTaskCancel"
                    variant: VdButton.Ghost
                    text: qsTrId("Cancel")
                    DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                    onClicked: root.view.dismissDeleteAlert()
                }
                VdButton {
                    objectName: "deleteTaskConfirm"
                    variant: VdButton.DestructiveFilled
                    text: qsTrId("Delete")
                    DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                    onClicked: {
                        // Back to the row beside the one deleted, not to
                        // the row that goes: a screen reader would hear a
                        // row gone from sight first. The list's own focus
                        // moves there now, as the window gives it back to
                        // the list when the alert closes.
                        const focusReturn = deleteAlert.item.focusReturn
                        const gone = root.rowBeside(root.view.deleteSessionID, 0)
                        const beside = root.rowBeside(root.view.deleteSessionID, 1)
                                || root.rowBeside(root.view.deleteSessionID, -1)
                        if (beside)
                            beside.forceActiveFocus(Qt.TabFocusReason)
                        else if (gone)
                            gone.focus = false
                        focusReturn.focusBefore = beside
                        root.view.confirmDelete()
                    }
                }
            }
            // Any other way the alert closes counts as Cancel.
            onClosed: if (root.view && root.view.showsDeleteAlert) root.view.dismissDeleteAlert()
        }
    }

    // The move-to-project sheet of one session; the sidebar needs no word
    // of the move, the chat model's list follows it.
    KeptLoader {
        wanted: root.view !== null && root.view.moveSheet !== null
        sourceComponent: MoveToProjectSheetView {
            sheet: root.view ? root.view.moveSheet : null
        }
    }
}
