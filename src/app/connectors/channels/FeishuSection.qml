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
    readonly property bool lark: platform === "lark"
    readonly property FeishuWorkspaceListModel workspaces: page
            ? (lark ? page.larkWorkspaces : page.feishuWorkspaces) : null
    readonly property ChannelInstallListModel bots: page
            ? (lark ? page.larkBots : page.feishuBots) : null
    readonly property bool empty: workspaceRepeater.count === 0 && botRepeater.count === 0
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
        id: workspaceRepeater
        model: section.workspaces
        delegate: ColumnLayout {
            id: group
            required property string workspaceId
            required property string appName
            required property bool loaded
            required property FeishuChatListModel chats
            required property int chatCount
            readonly property bool open: section.openGroups[workspaceId] === true
            objectName: "feishuWorkspace_" + workspaceId
            Layout.fillWidth: true
            spacing: 4

            ChannelDisclosure {
                objectName: "feishuWorkspaceToggle_" + group.appName
                open: group.open
                accessibleName: group.appName
                onToggled: {
                    const opening = !group.open
                    section.setOpen(group.workspaceId, opening)
                    // Each opening loads the chats again: the load goes
                    // with the user's opening, not with the content's.
                    if (opening && section.page)
                        section.page.loadFeishuChats(group.workspaceId)
                }
                VantorIcon { name: "building.2"; size: 16; color: Theme.vdTextSecondary }
                ChannelNameText {
                    Layout.fillWidth: true
                    text: group.appName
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
                        visible: !group.loaded
                        Layout.topMargin: 4
                        Layout.bottomMargin: 4
                        text: qsTrId("Loading chats…")
                    }
                    Text {
                        objectName: "feishuNoChats"
                        visible: group.loaded && group.chatCount === 0
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        Layout.bottomMargin: 4
                        wrapMode: Text.WordWrap
                        text: qsTrId("No chats found — make sure the bot is added to at least one group")
                        color: Theme.vdTextSecondary
                        font: VdFont.poppins(13)
                    }
                    Repeater {
                        model: group.chats
                        delegate: RowLayout {
                            id: chatRow
                            required property string chatId
                            required property string name
                            required property bool hasAgent
                            required property int replyMenuWidth
                            required property string replyLabel
                            required property ChannelOptionListModel replyOptions
                            required property string agentLabel
                            required property ChannelOptionListModel agentOptions
                            objectName: "feishuChat_" + chatId
                            Layout.fillWidth: true
                            Layout.topMargin: 4
                            Layout.bottomMargin: 4
                            Layout.leftMargin: 8
                            Layout.rightMargin: 8
                            spacing: 8
                            ChannelNameText {
                                Layout.fillWidth: true
                                text: chatRow.name
                                color: Theme.vdTextPrimary
                                font: VdFont.poppins(15)
                            }
                            VdButton {
                                objectName: "feishuSetAgent_" + chatRow.chatId
                                visible: !chatRow.hasAgent
                                text: qsTrId("Set agent")
                                variant: VdButton.Tinted
                                onClicked: section.page.setFeishuChatDefaultAgent(group.workspaceId,
                                               chatRow.chatId, chatRow.name)
                            }
                            RowLayout {
                                visible: chatRow.hasAgent
                                spacing: 8
                                ChannelMenu {
                                    id: modeMenu
                                    objectName: "feishuReplyMode_" + chatRow.chatId
                                    Accessible.name: qsTrId("Reply mode")
                                    menuWidth: chatRow.replyMenuWidth
                                    options: chatRow.replyOptions
                                    currentLabel: chatRow.replyLabel
                                    onChosen: value => section.page.chooseFeishuReplyMode(
                                                  group.workspaceId, chatRow.chatId,
                                                  chatRow.name, value)
                                }
                                ChannelMenu {
                                    objectName: "feishuAgent_" + chatRow.chatId
                                    Accessible.name: qsTrId("Agent")
                                    menuWidth: 140
                                    options: chatRow.agentOptions
                                    currentLabel: chatRow.agentLabel
                                    onChosen: value => section.page.chooseFeishuChatAgent(
                                                  group.workspaceId, chatRow.chatId,
                                                  chatRow.name, value)
                                }
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        Item { Layout.fillWidth: true }
                        VdButton {
                            objectName: "feishuDisconnect_" + group.appName
                            text: qsTrId("Disconnect")
                            variant: VdButton.Destructive
                            onClicked: section.page.disconnectFeishuTarget = group.workspaceId
                        }
                    }
                }
            }
        }
    }
    Repeater {
        id: botRepeater
        model: section.bots
        delegate: RowLayout {
            id: botRow
            required property string installId
            required property string title
            required property string botId
            required property string agentLabel
            required property string age
            objectName: "feishuBot_" + installId
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            spacing: 12
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 6
                ChannelNameText {
                    objectName: "feishuBotTitle"
                    Layout.fillWidth: true
                    text: botRow.title
                    color: Theme.vdTextPrimary
                    font: VdFont.poppins(15)
                }
                ChannelNameText {
                    Layout.fillWidth: true
                    text: botRow.botId
                    color: Theme.vdTextSecondary
                    font.family: "monospace"
                    font.pixelSize: 12
                }
                // Wraps in a narrow pane rather than widen it past its edge.
                Flow {
                    objectName: "feishuBotBadges"
                    Layout.fillWidth: true
                    spacing: 6
                    AgentPill { text: botRow.agentLabel }
                    WeComDaemonBadge { page: section.page }
                    Text {
                        // Level with the pills' words.
                        topPadding: 3
                        text: botRow.age
                        color: Theme.vdTextSecondary
                        font: VdFont.poppins(12)
                    }
                }
            }
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "feishuBotDetails_" + botRow.title
                Layout.alignment: Qt.AlignTop
                variant: VdButton.Icon
                iconName: "info.circle"
                iconSize: 11
                foregroundOverride: Theme.vdTextSecondary
                ToolTip.visible: hovered
                ToolTip.text: qsTrId("View details")
                Accessible.name: ToolTip.text
                onClicked: section.page.showFeishuAppDetails(botRow.installId)
            }
            ChannelTrashButton {
                objectName: "feishuBotDelete_" + botRow.title
                Layout.alignment: Qt.AlignTop
                tooltip: qsTrId("Delete bot")
                onClicked: section.page.deleteFeishuAppTarget = botRow.installId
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
            ToolTip.text: section.page ? section.page.feishuRefreshTooltip(section.platform) : ""
            onClicked: section.page.refreshFeishu(section.platform)
        }
        VdButton {
            objectName: "feishuAddBot"
            text: qsTrId("Add Bot")
            variant: VdButton.Secondary
            onClicked: section.page.presentSheet(section.lark
                                                 ? "larkAppRegistration" : "feishuAppRegistration")
        }
    }
}
