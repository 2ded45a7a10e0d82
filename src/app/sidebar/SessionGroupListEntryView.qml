import QtQuick
import Vantor.Design
import Vantor.Chat
import Vantor.App

// One entry of the sidebar's flattened list: a section header, a folder,
// project or date header, a session row, a load-more button or a load
// error. Everything it reports goes to the list by the entry's key.
Item {
    id: root
    objectName: "sidebarEntry"

    // Set by the list's delegate from the model's roles.
    property int entryIndex: 0
    property string entryKind: ""
    property string keyOfEntry: ""
    property var entryValue: null
    property SessionGroupList list: null
    // The entry, never undefined while a removed delegate goes away.
    readonly property var e: entryValue || ({})
    // What the entry draws: the row, the header or the button.
    readonly property Item entryItem: content.item as Item

    // An action from the keys on the row moves it to another group (Pin,
    // Unpin): the keyboard is to follow it there.
    signal keyboardFollows(string sessionID)

    // The gap above: group headers sit 5 apart, rows 2.
    readonly property real gap: (entryKind === "folder" || entryKind === "project" || entryKind === "date")
                                && entryIndex > 0 ? 5 : 2
    implicitHeight: gap + (content.item ? content.item.implicitHeight : 0)
    height: implicitHeight

    Loader {
        id: content
        x: 8
        y: root.gap
        width: root.width - 16
        sourceComponent: root.entryKind === "section" ? sectionHeader
                       : root.entryKind === "folder" ? folderHeader
                       : root.entryKind === "project" ? projectHeader
                       : root.entryKind === "date" ? dateHeader
                       : root.entryKind === "row" ? sessionRow
                       : root.entryKind === "loadMore" ? loadMoreButton
                       : root.entryKind === "loadError" ? loadError : null
    }

    Component {
        id: sectionHeader
        VdClickable {
            objectName: "sectionHeader"
            implicitHeight: sectionLine.implicitHeight + 12
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: root.list.tapEntry(root.keyOfEntry)
            accessibleRole: Accessible.Button
            accessibleName: root.e.title || ""
            // It folds its rows away and back.
            accessibleExpandable: true
            accessibleExpanded: root.e.isExpanded === true
            Row {
                id: sectionLine
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                VantorIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.e.isExpanded ? "chevron.down" : "chevron.right"
                    size: 9
                    strokeWidth: 2
                    color: Theme.vdTextSecondary
                }
                Text {
                    objectName: "sectionTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: (root.e.title || "").toUpperCase()
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.8
                    color: Theme.vdTextSecondary
                }
            }
        }
    }

    Component {
        id: folderHeader
        SessionProjectHeaderRow {
            group: root.e.group || ({})
            isCollapsed: root.e.isExpanded !== true
            runningCount: root.e.runningCount || 0
            awaitingCount: root.e.awaitingCount || 0
            onToggleCollapsed: root.list.tapEntry(root.keyOfEntry)
            onTogglePin: root.list.toggleGroupPin(root.keyOfEntry)
            onNewSession: root.list.newSessionInGroup(root.keyOfEntry)
        }
    }

    Component {
        id: projectHeader
        ProjectEntityHeaderRow {
            group: root.e.group || ({})
            isCollapsed: root.e.isExpanded !== true
            runningCount: root.e.runningCount || 0
            awaitingCount: root.e.awaitingCount || 0
            onToggleCollapsed: root.list.tapEntry(root.keyOfEntry)
            onNewSession: root.list.newSessionInGroup(root.keyOfEntry)
        }
    }

    Component {
        id: dateHeader
        SessionGroupHeaderRow {
            icon: "calendar"
            vantorIconTint: Theme.vdAccent
            title: root.e.title || ""
            count: root.e.count || 0
            isCollapsed: root.e.isExpanded !== true
            showsCountOnHover: false
            fixedContentHeight: 20
            runningCount: root.e.runningCount || 0
            awaitingCount: root.e.awaitingCount || 0
            onTap: root.list.tapEntry(root.keyOfEntry)
        }
    }

    Component {
        id: sessionRow
        SessionListRow {
            objectName: "sessionRow"
            row: root.e.row || ({})
            style: root.e.style === undefined ? SessionListRow.Recent : root.e.style
            isSelected: root.e.isSelected === true
            isAwaitingApproval: root.e.isAwaitingApproval === true
            isAwaitingAnswer: root.e.isAwaitingAnswer === true
            isUnreadable: root.e.isUnreadable === true
            showsDelete: root.e.showsDelete === true
            isEditing: root.e.isEditing === true
            canRename: root.e.canRename === true
            canMoveToProject: root.e.canMoveToProject === true
            agentIcon: root.e.row && root.list ? root.list.agentIconOf(root.keyOfEntry) : AgentAvatars.noAgent
            quickSwitchSlots: root.list ? root.list.quickSwitchSlots : ({})
            quickSwitchRevealed: root.list ? root.list.quickSwitchRevealed : false
            onTap: root.list.tapEntry(root.keyOfEntry)
            onPress: root.list.pressEntry(root.keyOfEntry)
            onDeleteChosen: root.list.deleteRow(root.keyOfEntry)
            onRenameBegan: root.list.beginRename(root.keyOfEntry)
            onRenameCommitted: (title) => root.list.commitRename(root.keyOfEntry, title)
            onRenameCancelled: root.list.cancelRename(root.keyOfEntry)
            onPinToggled: {
                if (menuHadKeyboard())
                    root.keyboardFollows(row.id)
                root.list.togglePin(root.keyOfEntry)
            }
            onFavoriteToggled: root.list.toggleFavorite(root.keyOfEntry)
            onMoveToProjectChosen: root.list.moveToProject(root.keyOfEntry)
        }
    }

    Component {
        id: loadMoreButton
        SidebarSessionLoadMoreButton {
            objectName: "loadMoreButton"
            topPadding: root.e.isCentered ? 6 : 0
            bottomPadding: root.e.isCentered ? 4 : 0
            label: root.e.label || ""
            systemImage: root.e.systemImage || ""
            isLoading: root.e.isLoading === true
            contentAlignment: root.e.isCentered ? Qt.AlignHCenter : Qt.AlignLeft
            onClicked: root.list.tapEntry(root.keyOfEntry)
        }
    }

    Component {
        id: loadError
        Text {
            objectName: "loadErrorText"
            leftPadding: 8
            text: root.e.message || ""
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: Theme.vdDestructive
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
