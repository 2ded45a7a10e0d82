import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.Chat

// Who a new task goes to: the trigger shows the task's agent (avatar and
// name); the list holds the default row and every named agent, in the given
// order, without search, grouping or sorting. `agents` holds those rows (none:
// an empty list); the agents themselves are maps, which the pick hands on,
// and one without an id stands for the default.
VdDropdown {
    id: root

    property ComposerAgentListModel agents: null
    // Null: the default agent.
    property var selectedAgent: null
    readonly property real maxDropdownHeight: 360
    readonly property real dropdownRowHeight: 45
    readonly property real dividerHeight: 1

    // The chosen agent: the default row gives the default item.
    signal select(var agent)

    readonly property var defaultAgentItem: agents ? agents.defaultAgent : ComposerPickerSupport.defaultAgentItem([])
    readonly property int namedAgentCount: agents ? agents.count - 1 : 0
    // The selected agent when there is one (even the default), else the default.
    readonly property avatarAgent triggerAgent: ComposerPickerSupport.triggerAgent([defaultAgentItem], selectedAgent)
    readonly property string triggerLabel: ComposerPickerSupport.triggerLabel(selectedAgent)
    readonly property real listHeight: ComposerPickerSupport.agentListHeight(namedAgentCount)

    // The text of a row of the list: the default label first, then names.
    function rowLabel(displayName, index) {
        return index === 0 ? qsTrId("Dashboard.AgentPicker.DefaultLabel") : displayName
    }

    triggerMaxWidth: 160
    minWidth: 220
    arrowEdge: VdDropdown.BottomEdge
    plainTrigger: false
    // The task's agent, picked among the agents: named by what it picks,
    // the agent picked its value.
    picksValue: true
    Accessible.name: qsTrId("Agent")
    Accessible.description: triggerLabel

    triggerContent: Component {
        Row {
            spacing: 6
            AgentAvatarView {
                id: triggerAvatar
                agent: root.triggerAgent
                size: 24
                cornerRadius: 6
                showsGeneratedBackground: false
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: triggerName
                // What the trigger's width leaves after its padding, the
                // avatar, the chevron and the gaps; cut at the tail, whole on
                // hover (and to a screen reader, in the trigger's description).
                width: Math.max(0, Math.min(implicitWidth, root.triggerMaxWidth - 24 - 24 - 9 - 12))
                text: root.triggerLabel
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
                anchors.verticalCenter: parent.verticalCenter
                readonly property bool showsWholeTextOnHover: true
                ToolTip.visible: nameHover.hovered && truncated
                ToolTip.text: text
                HoverHandler { id: nameHover }
            }
            VantorIcon {
                name: "chevron.down"
                size: 9
                strokeWidth: 2
                color: Theme.vdTextSecondary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    ListView {
        id: list
        objectName: "agentPickerList"
        // Within the room the menu has where it opens.
        height: Math.max(0, Math.min(root.listHeight, root.menuContentRoom))
        implicitHeight: height
        clip: true
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        // As wide as its widest name needs (the menu is at least 220), up to
        // a bound past which names are cut at the tail: a long name is not
        // cut short while the menu has room for it.
        readonly property real rowChrome: 14 + 14 + 27 + 8 + 20 + 11
        readonly property real maximumRowWidth: 420
        readonly property real widestName: {
            if (!root.hasOpened)
                return 0
            let widest = nameMetrics.advanceWidth(root.rowLabel("", 0))
            const names = root.agents ? root.agents.displayNames : []
            for (let i = 0; i < names.length; ++i)
                widest = Math.max(widest, nameMetrics.advanceWidth(names[i]))
            return Math.ceil(widest)
        }
        FontMetrics {
            id: nameMetrics
            font: VdFont.vdCaption
        }
        implicitWidth: Math.min(maximumRowWidth, widestName + rowChrome)
        // The default row first, then every named agent; made when the menu
        // first opens.
        model: root.hasOpened ? root.agents : null
        delegate: Column {
            id: row
            required property var agent
            required property string displayName
            required property avatarAgent avatarAgent
            required property int index
            width: ListView.view.width
            Rectangle {
                visible: row.index > 0
                x: 10
                width: parent.width - 20
                height: row.index > 0 ? 1 : 0
                color: Theme.vdBorderColor
            }
            VdDropdownItem {
                objectName: "agentRow" + row.index
                width: parent.width
                isSelected: ComposerPickerSupport.isSelectedAgent(row.agent, root.selectedAgent)
                onSelect: root.select(row.agent)
                Accessible.name: root.rowLabel(row.displayName, row.index)
                Row {
                    spacing: 8
                    AgentAvatarView {
                        agent: row.avatarAgent
                        size: 27
                        cornerRadius: 6
                        showsGeneratedBackground: false
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        width: Math.min(implicitWidth, Math.max(0, list.width - list.rowChrome))
                        text: root.rowLabel(row.displayName, row.index)
                        textFormat: Text.PlainText
                        font: VdFont.vdCaption
                        color: Theme.vdTextPrimary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
