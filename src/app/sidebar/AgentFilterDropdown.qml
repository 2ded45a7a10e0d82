import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Vantor.Design
import Vantor.Chat
import Vantor.App

// The sidebar header's agent filter: a button with the chosen agent's avatar
// (or the bot face for all agents) and a chevron, and a popover below it
// listing "all agents" and every agent, the current choice checked. A pick
// closes the popover and hands the agent (null: all) to `selected`.
T.AbstractButton {
    id: control

    // The rows: all agents, then the model's agents in its order.
    property SidebarAgentListModel agents: null
    // The filter agent; unset for all agents.
    property sidebarAgentFilterState selection
    property size controlSize: Qt.size(43, 30)
    readonly property bool isPresented: popover.visible
    // The rows are made when the list first opens: most starts never open it.
    property bool hasOpened: false
    readonly property bool isHovered: hovered
    readonly property alias popover: popover

    signal selected(var agent)

    function pick(agent) {
        control.selected(agent);
        popover.close();
    }

    implicitWidth: controlSize.width
    implicitHeight: controlSize.height
    hoverEnabled: true
    onClicked: popover.visible ? popover.close() : popover.open()
    // Return and Enter open it as Space does.
    Keys.onReturnPressed: (event) => {
        event.accepted = true
        if (!event.isAutoRepeat)
            clicked()
    }
    Keys.onEnterPressed: (event) => {
        event.accepted = true
        if (!event.isAutoRepeat)
            clicked()
    }

    readonly property string selectionName: selection.isSet ? selection.displayName : qsTrId("Sidebar.AllAgents")
    // One agent (or all) chosen among the agents: read as a combo box named
    // by what it filters by, the agent chosen its value (a button of this
    // Qt puts its own role over the attached one).
    readonly property int accessibleRole: Accessible.ComboBox
    Accessible.role: Accessible.ComboBox
    readonly property string tooltipText: qsTrId("Sidebar.FilterByAgent") + ": " + selectionName
    Accessible.name: qsTrId("Sidebar.FilterByAgent")
    Accessible.description: selectionName
    // A screen reader opens it as a click does.
    Accessible.onPressAction: clicked()
    ToolTip.visible: hovered && !popover.visible
    ToolTip.delay: 600
    ToolTip.text: tooltipText

    PointerCursor { }
    VdFocusRing {
        shown: control.visualFocus
    }

    background: Rectangle {
        objectName: "agentFilterFill"
        radius: 6
        color: control.isPresented ? Theme.vdSelectedFill
             : control.isHovered ? Theme.vdHoverFill : Theme.vdSurfaceSecondary
    }

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 3
            Loader {
                objectName: "agentFilterButtonIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                sourceComponent: control.selection.isSet ? selectedIcon : allAgentsIcon
            }
            VantorIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.down"
                size: 8
                color: Theme.vdTextSecondary
            }
        }
    }

    Component {
        id: allAgentsIcon
        AllAgentsIcon { }
    }
    Component {
        id: selectedIcon
        AgentIcon {
            agent: control.selection.avatarAgent
            iconSize: 20
            cornerRadius: 5
        }
    }

    // The widest row decides the popover's width, measured from the names
    // without building a row for each.
    FontMetrics {
        id: rowMetrics
        font.pixelSize: 12
        font.weight: Font.Medium
    }
    readonly property real rowChrome: 10 + 20 + 8 + 8 + 10 + 10
    function widestRow() {
        let widest = rowMetrics.advanceWidth(qsTrId("Sidebar.AllAgents"));
        const names = control.agents ? control.agents.displayNames : [];
        for (let i = 0; i < names.length; ++i)
            widest = Math.max(widest, rowMetrics.advanceWidth(names[i]));
        // A laid-out title can come out a fraction wider than its advance,
        // and a title short by a fraction is elided: a pixel more.
        return Math.ceil(widest + 1 + rowChrome);
    }

    Popup {
        id: popover
        objectName: "agentFilterPopover"
        y: control.height + 6
        x: Math.round((control.width - width) / 2)
        padding: 6
        width: Math.min(360, control.widestRow() + leftPadding + rightPadding)
        height: Math.min(320, rows.contentHeight + topPadding + bottomPadding)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        focus: true
        onAboutToShow: control.hasOpened = true
        // No row is lit until an arrow key asks for one: a click that opened
        // the list needs none.
        onOpened: {
            rows.currentIndex = -1
            rows.forceActiveFocus()
        }

        background: Rectangle {
            radius: 10
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
            SoftShadow { anchors.fill: parent; z: -1; radius: 10 }
        }

        contentItem: ListView {
            id: rows
            objectName: "agentFilterRows"
            // The popover is read as the list of choices it is, named as
            // the control that opened it.
            readonly property int accessiblePopupRole: Accessible.PopupMenu
            readonly property string accessiblePopupName: qsTrId("Sidebar.FilterByAgent")
            clip: true
            spacing: 2
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            model: control.hasOpened ? control.agents : null
            // Up and Down walk the rows, Return, Enter or Space picks the lit one.
            focus: true
            keyNavigationEnabled: true
            currentIndex: -1
            function pickCurrent(event) {
                event.accepted = true
                if (!event.isAutoRepeat && currentItem)
                    currentItem.tapped()
            }
            Keys.onReturnPressed: (event) => pickCurrent(event)
            Keys.onEnterPressed: (event) => pickCurrent(event)
            Keys.onSpacePressed: (event) => pickCurrent(event)
            delegate: AgentFilterOptionRow {
                id: optionRow
                required property bool isAllRow
                required property string agentID
                required property var agent
                required property string displayName
                required property avatarAgent avatarAgent
                objectName: isAllRow ? "agentFilterAllRow" : "agentFilterRow_" + agentID
                width: ListView.view.width
                isCurrent: ListView.isCurrentItem
                title: isAllRow ? qsTrId("Sidebar.AllAgents") : displayName
                isSelected: isAllRow ? !control.selection.isSet
                                     : control.selection.isSet && control.selection.id === agentID
                iconComponent: isAllRow ? allAgentsIcon : rowAgentIcon
                onTapped: control.pick(isAllRow ? null : agent)

                Component {
                    id: rowAgentIcon
                    AgentIcon {
                        agent: optionRow.avatarAgent
                        iconSize: 20
                        cornerRadius: 5
                    }
                }
            }
        }
    }
}
