import QtQuick
import Vantor.Design
import Vantor.App

// One entry of the sidebar's flattened list: a section header, a folder,
// project or date header, a session row, a load-more button or a load
// error. Everything it reports goes to the list by the entry's key.
Item {
    id: root
    objectName: "sidebarEntry"

    required property int index
    required property string kind
    required property string entryKey
    required property var entry
    property SessionGroupList list: null
    // The entry, never undefined while a removed delegate goes away.
    readonly property var e: entry || ({})

    // The gap above: group headers sit 5 apart, rows 2.
    readonly property real gap: index === 0 ? 2
                              : (kind === "folder" || kind === "project" || kind === "date") ? 5
                              : kind === "section" ? 2 : 2
    implicitHeight: gap + (content.item ? content.item.implicitHeight : 0)
    height: implicitHeight

    Loader {
        id: content
        x: 8
        y: root.gap
        width: root.width - 16
        sourceComponent: root.kind === "section" ? sectionHeader
                       : root.kind === "folder" ? folderHeader
                       : root.kind === "project" ? projectHeader
                       : root.kind === "date" ? dateHeader
                       : root.kind === "row" ? sessionRow
                       : root.kind === "loadMore" ? loadMoreButton
                       : root.kind === "loadError" ? loadError : null
    }

    Component {
        id: sectionHeader
        Item {
            objectName: "sectionHeader"
            implicitHeight: sectionLine.implicitHeight + 12
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: root.list.tapEntry(root.entryKey) }
            Accessible.role: (root.e.sectionID || "") === "pinned" ? Accessible.Heading : Accessible.Button
            Accessible.name: root.e.title || ""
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
            onToggleCollapsed: root.list.tapEntry(root.entryKey)
            onTogglePin: root.list.toggleGroupPin(root.entryKey)
            onNewSession: root.list.newSessionInGroup(root.entryKey)
        }
    }

    Component {
        id: projectHeader
        ProjectEntityHeaderRow {
            group: root.e.group || ({})
            isCollapsed: root.e.isExpanded !== true
            runningCount: root.e.runningCount || 0
            awaitingCount: root.e.awaitingCount || 0
            onToggleCollapsed: root.list.tapEntry(root.entryKey)
            onNewSession: root.list.newSessionInGroup(root.entryKey)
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
            onTap: root.list.tapEntry(root.entryKey)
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
            showsDelete: root.e.showsDelete === true
            isEditing: root.e.isEditing === true
            canRename: root.e.canRename === true
            canMoveToProject: root.e.canMoveToProject === true
            agentIcon: root.e.row && root.list ? root.list.agentIconOf(root.entryKey) : null
            quickSwitchSlots: root.list ? root.list.quickSwitchSlots : ({})
            quickSwitchRevealed: root.list ? root.list.quickSwitchRevealed : false
            onTap: root.list.tapEntry(root.entryKey)
            onDeleteChosen: root.list.deleteRow(root.entryKey)
            onRenameBegan: root.list.beginRename(root.entryKey)
            onRenameCommitted: (title) => root.list.commitRename(root.entryKey, title)
            onRenameCancelled: root.list.cancelRename(root.entryKey)
            onPinToggled: root.list.togglePin(root.entryKey)
            onFavoriteToggled: root.list.toggleFavorite(root.entryKey)
            onMoveToProjectChosen: root.list.moveToProject(root.entryKey)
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
            onClicked: root.list.tapEntry(root.entryKey)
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
