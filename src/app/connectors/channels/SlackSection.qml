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
    readonly property var workspaces: page ? page.slackWorkspaces : []

    // The open groups by workspace id: the rows are rebuilt whenever the
    // model changes, the open state stays while the section is shown.
    property var openGroups: ({})

    function setOpen(id, open) {
        const groups = Object.assign({}, openGroups)
        groups[id] = open
        openGroups = groups
    }

    objectName: "slackSection"
    spacing: 8

    Text {
        objectName: "slackNotConnected"
        visible: section.workspaces.length === 0 && !(section.model && section.model.isLoading)
        text: qsTrId("Not connected")
        color: Theme.vdTextSecondary
        font: VdFont.poppins(13)
    }

    Repeater {
        model: section.workspaces
        delegate: ColumnLayout {
            id: group
            required property var modelData
            readonly property bool open: section.openGroups[modelData.id] === true
            Layout.fillWidth: true
            spacing: 4
            objectName: "slackWorkspace_" + modelData.id

            // The disclosure label.
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 34
                radius: 8
                color: groupHover.hovered ? Theme.vdHoverBackground : "transparent"
                objectName: "slackWorkspaceToggle_" + group.modelData.id
                HoverHandler { id: groupHover; cursorShape: Qt.PointingHandCursor }
                // Tab reaches it, Space and Return open or close it.
                VdClickable {
                    anchors.fill: parent
                    accessibleName: group.modelData.teamName
                    checkable: true
                    checked: group.open
                    focusRadius: 8
                    onClicked: {
                        const opening = !group.open
                        section.setOpen(group.modelData.id, opening)
                        // Opening the group loads its channels.
                        if (opening && section.page)
                            section.page.loadSlackChannels(group.modelData.id)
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
                    Text {
                        Layout.fillWidth: true
                        text: group.modelData.teamName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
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
                    visible: !group.modelData.loaded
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
                    visible: group.modelData.loaded && group.modelData.channels.length === 0
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    text: qsTrId("No channels found")
                    color: Theme.vdTextSecondary
                    font: VdFont.poppins(13)
                }
                Repeater {
                    model: group.modelData.channels
                    delegate: RowLayout {
                        id: channelRow
                        required property var modelData
                        objectName: "slackChannel_" + modelData.id
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        Layout.bottomMargin: 4
                        Layout.leftMargin: 8
                        Layout.rightMargin: 8
                        spacing: 8

                        Text {
                            text: "#" + channelRow.modelData.name
                            textFormat: Text.PlainText
                            color: Theme.vdTextPrimary
                            font: VdFont.poppins(15)
                        }
                        Text {
                            visible: !channelRow.modelData.isMember
                            text: qsTrId("bot not in channel")
                            color: Theme.faded(Theme.vdTextSecondary, 0.7)
                            font: VdFont.poppins(12)
                        }
                        Item { Layout.fillWidth: true }
                        VdButton {
                            visible: !channelRow.modelData.hasAgent
                            objectName: "slackSetAgent_" + channelRow.modelData.id
                            text: qsTrId("Set agent")
                            variant: VdButton.Tinted
                            onClicked: section.page.setSlackChannelAgent(group.modelData.id,
                                           channelRow.modelData.id, channelRow.modelData.name, "")
                        }
                        VdDropdown {
                            id: picker
                            visible: channelRow.modelData.hasAgent
                            objectName: "slackAgentPicker_" + channelRow.modelData.id
                            Layout.preferredWidth: 140
                            triggerMaxWidth: 140
                            minWidth: 140
                            readonly property var options: channelRow.modelData.options
                            readonly property int current: channelRow.modelData.currentIndex
                            readonly property string label: current >= 0 && current < options.length
                                                            ? options[current].label : ""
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
                                model: picker.options
                                delegate: VdDropdownItem {
                                    required property var modelData
                                    required property int index
                                    objectName: "slackAgentOption_" + channelRow.modelData.id + "_" + index
                                    width: 180
                                    text: modelData.label
                                    isSelected: index === picker.current
                                    onSelect: {
                                        picker.isPresented = false
                                        section.page.setSlackChannelAgent(group.modelData.id,
                                            channelRow.modelData.id, channelRow.modelData.name,
                                            modelData.name)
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
                        objectName: "slackDisconnect_" + group.modelData.id
                        text: qsTrId("Disconnect")
                        variant: VdButton.Destructive
                        onClicked: section.page.requestSlackDisconnect(group.modelData.id)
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
        VdButton {
            objectName: "slackRefresh"
            visible: section.model !== null && !section.model.isConnecting && !section.model.isLoading
            //: Refresh Slack channels button
            text: qsTrId("Refresh")
            variant: VdButton.Ghost
            onClicked: section.page.refreshSlack()
        }
        VdButton {
            objectName: "slackConnect"
            visible: section.model !== null && !section.model.isConnecting
            text: section.workspaces.length > 0 ? qsTrId("Add Workspace") : qsTrId("Connect Workspace")
            variant: VdButton.Secondary
            onClicked: section.page.connectSlackWorkspace()
        }
    }
}
