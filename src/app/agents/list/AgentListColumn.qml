import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.Chat
import Vantor.App

// The agents list column: the filter chips, the three workforce counters
// with their summary tooltip, a divider and one row per entry of the page's
// list, the default agent first while nothing is searched. A row press asks
// the page to select it (it may ask about unsaved changes first); a row's
// removal is confirmed by the page.
Item {
    id: column
    objectName: "agentListColumn"

    // The page model (AgentSplitModel).
    property AgentSplitModel page: null

    readonly property var summary: page ? page.workforceSummary : ({})

    // Gives the keyboard to the selected agent's row, brought into view:
    // the agent just saved.
    function focusSelectedRow() {
        if (!page || page.selectedID === null || page.selectedID === undefined)
            return false
        const before = list.contentY
        for (let index = 0; index < list.count; ++index) {
            let slot = list.itemAtIndex(index)
            // A row out of view is made as the list comes to it.
            if (!slot) {
                list.positionViewAtIndex(index, ListView.Contain)
                slot = list.itemAtIndex(index)
            }
            if (slot && slot.agentID === page.selectedID) {
                list.positionViewAtIndex(index, ListView.Contain)
                slot.row.forceActiveFocus(Qt.OtherFocusReason)
                return true
            }
        }
        list.contentY = before
        return false
    }

    Column {
        id: header
        width: parent.width

        Row {
            objectName: "agentFilterChips"
            // The chips read as one group of choices, named for what they
            // do: without it a screen reader heard two lone options.
            Accessible.role: Accessible.Grouping
            Accessible.name: qsTrId("Agents.Filter")
            x: 12
            topPadding: 10
            bottomPadding: 6
            spacing: 6
            Repeater {
                id: filterChips
                model: column.page ? column.page.filterNames : []
                // A radio group: one Tab stop, the chosen chip (the first
                // while none is); the arrow keys choose the chip before or
                // after it, round the ends, and take the keyboard along.
                function chooseBeside(index, back) {
                    const count = filterChips.count
                    const next = filterChips.itemAt((index + (back ? count - 1 : 1)) % count)
                    if (!next)
                        return
                    next.clicked()
                    next.forceActiveFocus(Qt.TabFocusReason)
                }
                AbstractButton {
                    id: chip
                    required property string modelData
                    required property int index
                    readonly property bool current: column.page.filterName === modelData
                    // Kept while it has the keyboard: Qt keeps it anyway.
                    focusPolicy: current || activeFocus
                                 || (chip.index === 0
                                     && column.page.filterNames.indexOf(column.page.filterName) < 0)
                                 ? Qt.StrongFocus : Qt.ClickFocus
                    objectName: "agentFilter_" + modelData
                    text: modelData === "official" ? qsTrId("Official") : qsTrId("All")
                    // One filter of several, checked while it is the one.
                    readonly property int accessibleRole: Accessible.RadioButton
                    readonly property bool accessibleChecked: current
                    Accessible.checkable: true
                    Accessible.checked: current
                    // Said only of the group's stop, as Tab passes the other.
                    Accessible.focusable: activeFocusOnTab
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 4
                    bottomPadding: 4
                    readonly property color fill: current ? Theme.faded(Theme.vdAccent, 0.18)
                                                          : Theme.faded(Theme.vdSurfaceSecondary, 0.5)
                    contentItem: Text {
                        text: chip.text
                        font.pixelSize: 13
                        // As it reads on the chip's fill.
                        color: Theme.readableText(chip.current ? Theme.vdAccent
                                                               : Theme.vdTextSecondary,
                                                  chip.fill)
                    }
                    background: Rectangle {
                        radius: height / 2
                        color: chip.fill
                    }
                    PointerCursor {}
                    VdFocusRing { shown: chip.visualFocus; targetRadius: chip.height / 2 }
                    // Return and Enter choose it as Space does.
                    Keys.onReturnPressed: (event) => chip.chooseFromKeyboard(event)
                    Keys.onEnterPressed: (event) => chip.chooseFromKeyboard(event)
                    Keys.onPressed: (event) => {
                        const back = event.key === Qt.Key_Left || event.key === Qt.Key_Up
                        const on = event.key === Qt.Key_Right || event.key === Qt.Key_Down
                        if ((!back && !on) || (event.modifiers & ~Qt.KeypadModifier) !== 0
                                || filterChips.count < 2)
                            return
                        event.accepted = true
                        filterChips.chooseBeside(chip.index, back)
                    }
                    function chooseFromKeyboard(event) {
                        event.accepted = true
                        if (!event.isAutoRepeat)
                            clicked()
                    }
                    onClicked: column.page.filterName = modelData
                }
            }
        }

        Item {
            id: counters
            objectName: "agentCounters"
            width: parent.width
            height: tiles.height + 9
            HoverHandler { id: countersHover }
            ToolTip.visible: countersHover.hovered
            ToolTip.delay: 500
            ToolTip.text: column.page ? AgentPresentation.workforceTooltip(column.page.workforceSummary) : ""

            Row {
                id: tiles
                x: 10
                width: parent.width - 20
                spacing: 6
                // The tiles are as tall as the tallest: one whose label
                // drops below its count makes the others as tall.
                readonly property real tallest: {
                    let height = 0
                    for (let i = 0; i < counterTiles.count; ++i) {
                        const tile = counterTiles.itemAt(i)
                        if (tile)
                            height = Math.max(height, tile.neededHeight)
                    }
                    return height
                }
                Repeater {
                    id: counterTiles
                    model: [
                        {
                            symbol: "person.2",
                            count: column.summary.totalAgents,
                            label: qsTrId("Customize.Agents")
                        },
                        {
                            symbol: "sparkles",
                            count: column.summary.totalSkills,
                            label: qsTrId("Customize.Skills")
                        },
                        {
                            symbol: "terminal",
                            count: column.summary.totalCommands,
                            label: qsTrId("Customize.Commands")
                        }
                    ]
                    Rectangle {
                        id: tile
                        required property var modelData
                        required property int index
                        // The label beside the count while the three fit in
                        // the tile, else centred below it, wrapped.
                        readonly property bool stacked: countLine.implicitWidth + countLine.spacing
                                                        + labelMetrics.advanceWidth > width - 14
                        readonly property real neededHeight: tileContent.implicitHeight + 10
                        objectName: "agentCounter_" + index
                        width: (tiles.width - 2 * tiles.spacing) / 3
                        height: Math.max(neededHeight, tiles.tallest)
                        radius: 7
                        color: Theme.faded(Theme.vdSurfaceSecondary, 0.7)
                        TextMetrics {
                            id: labelMetrics
                            text: tile.modelData.label
                            font.pixelSize: 10
                        }
                        Column {
                            id: tileContent
                            anchors.centerIn: parent
                            width: tile.width - 8
                            spacing: 1
                            Row {
                                anchors.horizontalCenter: parent.horizontalCenter
                                spacing: 5
                                Row {
                                    id: countLine
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 5
                                    VantorIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: tile.modelData.symbol
                                        size: 10
                                        color: Theme.vdTextSecondary
                                    }
                                    Text {
                                        objectName: "agentCounterValue"
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: Number(tile.modelData.count || 0).toLocaleString(Qt.locale(), "f", 0)
                                        font.pixelSize: 13
                                        font.weight: Font.DemiBold
                                        color: Theme.vdTextSecondary
                                    }
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: !tile.stacked
                                    text: tile.modelData.label
                                    font.pixelSize: 10
                                    color: Theme.vdTextSecondary
                                }
                            }
                            Text {
                                objectName: "agentCounterLabel"
                                visible: tile.stacked
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: tile.modelData.label
                                font.pixelSize: 10
                                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                color: Theme.vdTextSecondary
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.faded(Theme.vdBorderColor, 0.6)
        }
    }

    ListView {
        id: list
        objectName: "agentList"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        topMargin: 6
        bottomMargin: 6
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: column.page ? column.page.listRows : null
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        // While the keyboard is on a row, the row selected (by the arrow
        // keys, in the list's order, or by a click) takes it: the ring stays
        // on what is selected. With the keyboard elsewhere (the search
        // field), it stays there.
        function rowHasKeyboard() {
            for (let at = Window.activeFocusItem; at; at = at.parent) {
                if (at === list)
                    return true
            }
            return false
        }
        function keyboardToSelected() {
            if (!column.page || !rowHasKeyboard())
                return
            const selected = column.page.selectedID
            const ids = column.page.navigableIDs
            let index = -1
            for (let i = 0; i < ids.length; ++i) {
                if (ids[i] === selected) {
                    index = i
                    break
                }
            }
            if (index < 0)
                return
            list.positionViewAtIndex(index, ListView.Contain)
            const slot = list.itemAtIndex(index)
            if (slot && !slot.row.activeFocus)
                slot.row.forceActiveFocus(Qt.TabFocusReason)
        }
        Connections {
            target: column.page
            function onSelectionChanged() { list.keyboardToSelected() }
        }

        delegate: Item {
            id: slot
            // AgentListModel's roles.
            required property string agentID
            required property string displayName
            required property string kindLabel
            required property string removalLabel
            required property int skills
            required property int commands
            required property bool hasMemory
            required property avatarAgent avatarAgent
            required property int index
            readonly property alias row: listRow
            objectName: "agentRow_" + (agentID === "" ? "default" : agentID)
            x: 8
            width: list.width - 16
            height: listRow.implicitHeight + (divider.visible ? 1 : 0)

            AgentListRow {
                id: listRow
                width: parent.width
                avatarAgent: slot.avatarAgent
                displayName: slot.displayName
                kindLabel: slot.kindLabel
                removalLabel: slot.removalLabel
                skills: slot.skills
                commands: slot.commands
                hasMemory: slot.hasMemory
                isSelected: column.page.selectedID !== null && column.page.selectedID !== undefined
                            && column.page.selectedID === slot.agentID
                onClicked: column.page.requestSelection(slot.agentID)
                arrowStep: (step) => column.page.moveSelection(step)
                onChat: column.page.startChatWith(slot.agentID)
                onEdit: column.page.editAgent(slot.agentID)
                onRemove: column.page.requestRemoval(slot.agentID)
            }
            Rectangle {
                id: divider
                objectName: "agentRowDivider"
                visible: slot.index < list.count - 1
                anchors.top: listRow.bottom
                x: 14
                width: parent.width - 28
                height: 1
                color: Theme.faded(Theme.vdBorderColor, 0.6)
            }
        }

        footer: Item {
            width: list.width
            height: noMatches.visible ? noMatches.implicitHeight + 32 : 0
            Text {
                id: noMatches
                objectName: "agentListNoMatches"
                x: 20
                y: 16
                visible: column.page !== null
                         && AgentPresentation.showsNoMatches(column.page.searchText, list.count)
                text: qsTrId("No matches")
                font.pixelSize: 13
                color: Theme.vdTextSecondary
            }
        }
    }
}
