import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The Slack section: the workspaces as groups that load their channels when
// opened, each channel with "Set agent" or its agent picker, a Disconnect
// button per workspace, then Refresh and Connect / Add Workspace (or the
// OAuth wait). Reads the page state and the shared model, changes them only
// through the page state.
ColumnLayout {
    id: section

    property IntegrationsPageState page: null
    readonly property IntegrationsViewModel model: page ? page.viewModel : null
    readonly property SlackWorkspaceListModel workspaces: page ? page.slackWorkspaces : null

    // The open groups by workspace id, kept apart from the rows so that a
    // workspace listed again opens as it was while the section is shown.
    property var openGroups: ({})

    function setOpen(id, open) {
        const groups = Object.assign({}, openGroups)
        groups[id] = open
        openGroups = groups
    }

    function keyboardAfterRemoval(index) {
        const count = workspaceRepeater.count
        const group = count > 0 ? workspaceRepeater.itemAt(Math.min(index, count - 1)) : null
        let target = connectButton
        for (let i = 0; group && i < group.children.length; ++i)
            if (group.children[i].objectName.startsWith("slackWorkspaceToggle_"))
                target = group.children[i].children[0]
        if (target && target.visible)
            target.forceActiveFocus(Qt.TabFocusReason)
    }

    objectName: "slackSection"
    spacing: 8

    Text {
        objectName: "slackNotConnected"
        visible: workspaceRepeater.count === 0 && !(section.model && section.model.isLoading)
        text: qsTrId("Not connected")
        color: Theme.vdTextSecondary
        font: VdFont.poppins(13)
    }

    Repeater {
        id: workspaceRepeater
        model: section.workspaces
        // A workspace disconnected from the keyboard hands it on to the
        // workspace now in its place (or the one above), else to the
        // connect button: the keyboard is not left on nothing.
        onItemRemoved: (index, item) => {
            let inside = false
            for (let at = section.Window.activeFocusItem; at && !inside; at = at.parent)
                inside = at === item
            if (inside)
                Qt.callLater(section.keyboardAfterRemoval, index)
        }
        delegate: ColumnLayout {
            id: group
            required property string workspaceId
            required property string teamName
            required property bool loaded
            required property SlackChannelListModel channels
            required property int channelCount
            readonly property bool open: section.openGroups[workspaceId] === true
            Layout.fillWidth: true
            spacing: 4
            objectName: "slackWorkspace_" + workspaceId

            // The disclosure label.
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 34
                radius: 8
                color: groupHover.hovered ? Theme.vdHoverBackground : "transparent"
                objectName: "slackWorkspaceToggle_" + group.workspaceId
                HoverHandler { id: groupHover; cursorShape: Qt.PointingHandCursor }
                // Tab reaches it, Space and Return open or close it.
                // The row's first child: what takes the keyboard after a
                // workspace beside it is disconnected.
                VdClickable {
                    anchors.fill: parent
                    accessibleName: group.teamName
                    // Read as a disclosure, expanded or collapsed, as the
                    // other sections' groups are; not as a check box.
                    accessibleExpandable: true
                    accessibleExpanded: group.open
                    focusRadius: 8
                    onClicked: {
                        const opening = !group.open
                        section.setOpen(group.workspaceId, opening)
                        // Opening the group loads its channels.
                        if (opening && section.page)
                            section.page.loadSlackChannels(group.workspaceId)
                    }
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    spacing: 8
                    Text {
                        text: group.open ? "▾" : "▸"
                        color: Theme.vdTextSecondary
                        font: VdFont.poppins(13)
                    }
                    VantorIcon {
                        name: "building.2"
                        color: Theme.vdTextSecondary
                        size: 16
                    }
                    ChannelNameText {
                        Layout.fillWidth: true
                        text: group.teamName
                        color: Theme.vdTextPrimary
                        font: VdFont.poppins(15)
                    }
                }
            }

            // The content: the channel list, then Disconnect.
            ColumnLayout {
                visible: group.open
                Layout.fillWidth: true
                Layout.leftMargin: 16
                spacing: 2

                RowLayout {
                    visible: !group.loaded
                    objectName: "slackLoadingChannels"
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    spacing: 6
                    BusyIndicator { implicitWidth: 16; implicitHeight: 16; running: parent.visible }
                    Text {
                        text: qsTrId("Loading channels…")
                        color: Theme.vdTextSecondary
                        font: VdFont.poppins(13)
                    }
                }
                Text {
                    visible: group.loaded && group.channelCount === 0
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    text: qsTrId("No channels found")
                    color: Theme.vdTextSecondary
                    font: VdFont.poppins(13)
                }
                Repeater {
                    model: group.channels
                    delegate: RowLayout {
                        id: channelRow
                        required property string channelId
                        required property string name
                        required property bool isMember
                        required property bool hasAgent
                        required property string agentLabel
                        required property ChannelOptionListModel options
                        objectName: "slackChannel_" + channelId
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        Layout.bottomMargin: 4
                        Layout.leftMargin: 8
                        Layout.rightMargin: 8
                        spacing: 8

                        // A long name (or the note in a longer language)
                        // is elided: the row keeps its button inside the
                        // pane.
                        ChannelNameText {
                            Layout.fillWidth: true
                            Layout.maximumWidth: Math.ceil(implicitWidth)
                            text: "#" + channelRow.name
                            color: Theme.vdTextPrimary
                            font: VdFont.poppins(15)
                        }
                        Text {
                            visible: !channelRow.isMember
                            Layout.fillWidth: true
                            Layout.maximumWidth: Math.ceil(implicitWidth)
                            text: qsTrId("bot not in channel")
                            elide: Text.ElideRight
                            color: Theme.faded(Theme.vdTextSecondary, 0.7)
                            font: VdFont.poppins(12)
                        }
                        Item { Layout.fillWidth: true }
                        // Pressed from the keyboard, the picker that takes
                        // its place takes the keyboard too, rather than the
                        // next channel's button.
                        property bool keysToPicker: false
                        VdButton {
                            visible: !channelRow.hasAgent
                            objectName: "slackSetAgent_" + channelRow.channelId
                            text: qsTrId("Set agent")
                            variant: VdButton.Tinted
                            onClicked: {
                                channelRow.keysToPicker = activeFocus
                                section.page.setSlackChannelAgent(group.workspaceId,
                                    channelRow.channelId, channelRow.name, "")
                            }
                        }
                        VdDropdown {
                            id: picker
                            visible: channelRow.hasAgent
                            objectName: "slackAgentPicker_" + channelRow.channelId
                            Layout.preferredWidth: 140
                            triggerMaxWidth: 140
                            minWidth: 140
                            readonly property string label: channelRow.agentLabel
                            // The channel's agent, chosen among the agents.
                            picksValue: true
                            onVisibleChanged: if (visible && channelRow.keysToPicker) {
                                channelRow.keysToPicker = false
                                forceActiveFocus(Qt.TabFocusReason)
                            }
                            Accessible.name: qsTrId("Agent")
                            Accessible.description: label
                            triggerContent: Component {
                                RowLayout {
                                    spacing: 6
                                    Text {
                                        Layout.fillWidth: true
                                        Layout.maximumWidth: 96
                                        text: picker.label
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        color: Theme.vdTextPrimary
                                        font: VdFont.poppins(13)
                                    }
                                    VantorIcon {
                                        name: "chevron.up.chevron.down"
                                        size: 12
                                        color: Theme.vdTextSecondary
                                    }
                                }
                            }
                            Repeater {
                                model: channelRow.options
                                delegate: VdDropdownItem {
                                    id: agentOption
                                    required property int index
                                    required property string value
                                    required property string label
                                    required property bool current
                                    objectName: "slackAgentOption_" + channelRow.channelId + "_" + index
                                    width: 180
                                    text: label
                                    isSelected: current
                                    onSelect: {
                                        picker.isPresented = false
                                        section.page.setSlackChannelAgent(group.workspaceId,
                                            channelRow.channelId, channelRow.name,
                                            agentOption.value)
                                    }
                                }
                            }
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    Item { Layout.fillWidth: true }
                    VdButton {
                        objectName: "slackDisconnect_" + group.workspaceId
                        text: qsTrId("Disconnect")
                        variant: VdButton.Destructive
                        onClicked: section.page.requestSlackDisconnect(group.workspaceId)
                    }
                }
            }
        }
    }

    // The actions row, at the trailing edge.
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Item { Layout.fillWidth: true }
        RowLayout {
            visible: section.model !== null && section.model.isConnecting
            objectName: "slackWaitingForOAuth"
            spacing: 6
            BusyIndicator { implicitWidth: 16; implicitHeight: 16; running: parent.visible }
            Text {
                text: qsTrId("Waiting for OAuth…")
                color: Theme.vdTextSecondary
                font: VdFont.poppins(13)
            }
        }
        BusyIndicator {
            visible: section.model !== null && !section.model.isConnecting && section.model.isLoading
            implicitWidth: 16
            implicitHeight: 16
            running: visible
        }
        // Refresh keeps its place while the lists load, the spinner beside
        // it: pressed from the keyboard, the keyboard stays on it, not on
        // the connect button, where a second press would start a
        // connection. A press while they load does nothing.
        VdButton {
            objectName: "slackRefresh"
            visible: section.model !== null && !section.model.isConnecting
            //: Refresh Slack channels button
            text: qsTrId("Refresh")
            variant: VdButton.Ghost
            onClicked: if (!section.model.isLoading) section.page.refreshSlack()
        }
        VdButton {
            id: connectButton
            objectName: "slackConnect"
            visible: section.model !== null && !section.model.isConnecting
            text: workspaceRepeater.count > 0 ? qsTrId("Add Workspace") : qsTrId("Connect Workspace")
            variant: VdButton.Secondary
            onClicked: section.page.connectSlackWorkspace()
        }
    }
}
