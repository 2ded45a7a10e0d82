import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The Lark or the Feishu section, by `platform`: the workspace groups whose
// chats load each time one opens, each chat with "Set agent" or its
// reply-mode and agent menus; the bots with details and trash; the guide,
// "Refresh" and "Add Bot".
ColumnLayout {
    id: section

    property IntegrationsPageState page: null
    property string platform: "feishu"
    readonly property IntegrationsViewModel model: page ? page.viewModel : null
    readonly property var sectionData: page && page.feishuSections[platform]
                                ? page.feishuSections[platform] : ({workspaces: [], bots: []})
    readonly property var workspaces: sectionData.workspaces || []
    readonly property var bots: sectionData.bots || []
    readonly property bool empty: workspaces.length === 0 && bots.length === 0
    // The open groups by install id: closed when first shown, kept while
    // the section lives.
    property var openGroups: ({})

    function setOpen(id, open) {
        const groups = Object.assign({}, openGroups)
        groups[id] = open
        openGroups = groups
    }

    objectName: "feishuSection_" + platform
    spacing: 6

    Text {
        objectName: "feishuNotConnected"
        visible: section.empty && section.model !== null && !section.model.isLoading
                 && !section.model.isLoadingFeishuApp
        text: qsTrId("Not connected")
        color: Theme.vdTextSecondary
        font: VdFont.poppins(13)
    }
    ChannelLoadingRow {
        objectName: "feishuLoading"
        visible: section.empty && section.model !== null && section.model.isLoadingFeishuApp
        text: qsTrId("Loading…")
    }
    Repeater {
        model: section.workspaces
        delegate: ColumnLayout {
            id: group
            required property var modelData
            readonly property bool open: section.openGroups[modelData.id] === true
            objectName: "feishuWorkspace_" + modelData.id
            Layout.fillWidth: true
            spacing: 4

            ChannelDisclosure {
                objectName: "feishuWorkspaceToggle_" + group.modelData.appName
                open: group.open
                accessibleName: group.modelData.appName
                onToggled: {
                    const opening = !group.open
                    section.setOpen(group.modelData.id, opening)
                    // Each opening loads the chats again; the rows are
                    // rebuilt whenever the model changes, so the load goes
                    // with the user's opening, not with the content's.
                    if (opening && section.page)
                        section.page.loadFeishuChats(group.modelData.id)
                }
                VantorIcon { name: "building.2"; size: 16; color: Theme.vdTextSecondary }
                Text {
                    Layout.fillWidth: true
                    text: group.modelData.appName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.vdTextPrimary
                    font: VdFont.poppins(15)
                }
            }
            // The content exists only while the group is open.
            Loader {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                active: group.open
                visible: active
                sourceComponent: ColumnLayout {
                    spacing: 2
                    ChannelLoadingRow {
                        objectName: "feishuLoadingChats"
                        visible: !group.modelData.loaded
                        Layout.topMargin: 4
                        Layout.bottomMargin: 4
                        text: qsTrId("Loading chats…")
                    }
                    Text {
                        objectName: "feishuNoChats"
                        visible: group.modelData.loaded && group.modelData.chats.length === 0
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        Layout.bottomMargin: 4
                        wrapMode: Text.WordWrap
                        text: qsTrId("No chats found — make sure the bot is added to at least one group")
                        color: Theme.vdTextSecondary
                        font: VdFont.poppins(13)
                    }
                    Repeater {
                        model: group.modelData.chats
                        delegate: RowLayout {
                            id: chatRow
                            required property var modelData
                            objectName: "feishuChat_" + modelData.chatId
                            Layout.fillWidth: true
                            Layout.topMargin: 4
                            Layout.bottomMargin: 4
                            Layout.leftMargin: 8
                            Layout.rightMargin: 8
                            spacing: 8
                            Text {
                                Layout.fillWidth: true
                                text: chatRow.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Theme.vdTextPrimary
                                font: VdFont.poppins(15)
                            }
                            VdButton {
                                objectName: "feishuSetAgent_" + chatRow.modelData.chatId
                                visible: !chatRow.modelData.hasAgent
                                text: qsTrId("Set agent")
                                variant: VdButton.Tinted
                                onClicked: section.page.setFeishuChatDefaultAgent(group.modelData.id,
                                               chatRow.modelData.chatId, chatRow.modelData.name)
                            }
                            RowLayout {
                                visible: chatRow.modelData.hasAgent
                                spacing: 8
                                ChannelMenu {
                                    id: modeMenu
                                    objectName: "feishuReplyMode_" + chatRow.modelData.chatId
                                    menuWidth: chatRow.modelData.replyMenuWidth
                                    options: [
                                        {value: "all", label: qsTrId("All messages"), enabled: true},
                                        {value: "mention_only", label: chatRow.modelData.mentionsLabel,
                                         enabled: chatRow.modelData.hasBotId},
                                        {value: "silent", label: qsTrId("Silent"), enabled: true}
                                    ]
                                    currentIndex: ["all", "mention_only", "silent"].indexOf(
                                                      chatRow.modelData.replyMode)
                                    onChosen: value => section.page.chooseFeishuReplyMode(
                                                  group.modelData.id, chatRow.modelData.chatId,
                                                  chatRow.modelData.name, value)
                                }
                                ChannelMenu {
                                    objectName: "feishuAgent_" + chatRow.modelData.chatId
                                    menuWidth: 140
                                    options: chatRow.modelData.agentOptions.map(
                                                 o => ({value: o.name, label: o.label, enabled: true}))
                                    currentIndex: chatRow.modelData.agentIndex
                                    onChosen: value => section.page.chooseFeishuChatAgent(
                                                  group.modelData.id, chatRow.modelData.chatId,
                                                  chatRow.modelData.name, value)
                                }
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        Item { Layout.fillWidth: true }
                        VdButton {
                            objectName: "feishuDisconnect_" + group.modelData.appName
                            text: qsTrId("Disconnect")
                            variant: VdButton.Destructive
                            onClicked: section.page.disconnectFeishuTarget = group.modelData.id
                        }
                    }
                }
            }
        }
    }
    Repeater {
        model: section.bots
        delegate: RowLayout {
            id: botRow
            required property var modelData
            objectName: "feishuBot_" + modelData.id
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            spacing: 12
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    text: botRow.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.vdTextPrimary
                    font: VdFont.poppins(15)
                }
                Text {
                    Layout.fillWidth: true
                    text: botRow.modelData.appId
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.vdTextSecondary
                    font.family: "monospace"
                    font.pixelSize: 12
                }
                RowLayout {
                    spacing: 6
                    AgentPill { text: botRow.modelData.agentLabel }
                    WeComDaemonBadge { badge: section.page ? section.page.daemonBadge : ({}) }
                    Text {
                        text: botRow.modelData.age
                        color: Theme.vdTextSecondary
                        font: VdFont.poppins(12)
                    }
                }
            }
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "feishuBotDetails_" + botRow.modelData.title
                Layout.alignment: Qt.AlignTop
                variant: VdButton.Icon
                iconName: "info.circle"
                iconSize: 11
                foregroundOverride: Theme.vdTextSecondary
                ToolTip.visible: hovered
                ToolTip.text: qsTrId("View details")
                Accessible.name: ToolTip.text
                onClicked: section.page.showFeishuAppDetails(botRow.modelData.id)
            }
            ChannelTrashButton {
                objectName: "feishuBotDelete_" + botRow.modelData.title
                Layout.alignment: Qt.AlignTop
                tooltip: qsTrId("Delete bot")
                onClicked: section.page.deleteFeishuAppTarget = botRow.modelData.id
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        SetupGuideLink {
            page: section.page
            topic: "lark"
            tooltip: qsTrId("Open the Lark/Feishu setup guide")
        }
        Item { Layout.fillWidth: true }
        VdButton {
            objectName: "feishuRefresh"
            text: qsTrId("Refresh")
            variant: VdButton.Ghost
            ToolTip.visible: hovered
            ToolTip.text: section.sectionData.refreshTooltip || ""
            onClicked: section.page.refreshFeishu(section.platform)
        }
        VdButton {
            objectName: "feishuAddBot"
            text: qsTrId("Add Bot")
            variant: VdButton.Secondary
            onClicked: section.page.presentSheet(section.platform === "lark"
                                                 ? "larkAppRegistration" : "feishuAppRegistration")
        }
    }
}
