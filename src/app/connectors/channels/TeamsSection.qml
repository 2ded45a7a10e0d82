import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The Teams section: the official bot's intro with "Connect bot", the
// linked conversations, and folded away the self-built bots with the guide
// and "Register bot".
ColumnLayout {
    id: section

    property IntegrationsPageState page: null
    readonly property IntegrationsViewModel model: page ? page.viewModel : null
    readonly property TeamsConversationListModel conversations: page ? page.teamsConversations
                                                                     : null
    readonly property ChannelInstallListModel bots: page ? page.teamsBots : null
    readonly property bool loading: model !== null && model.isLoadingTeams
    readonly property bool expanded: page !== null && page.teamsAdvancedExpanded

    objectName: "teamsSection"
    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 4
        spacing: 12
        Text {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: qsTrId("Connect a Teams conversation, then @mention or DM Vantor there to trigger tasks.")
            color: Theme.vdTextSecondary
            font: VdFont.poppins(13)
        }
        VdButton {
            objectName: "teamsConnectBot"
            text: qsTrId("Connect bot")
            variant: VdButton.Secondary
            onClicked: section.page.presentSheet("teamsConnect")
        }
    }
    Repeater {
        model: section.conversations
        delegate: RowLayout {
            id: conversationRow
            // TeamsConversationListModel's roles.
            required property string conversationId
            required property string name
            required property string icon
            required property string kind
            required property string shortId
            required property string tooltip
            required property string agentLabel
            objectName: "teamsConversation_" + conversationRow.conversationId
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            spacing: 12
            Item {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 2
                implicitWidth: 18
                implicitHeight: 18
                VantorIcon {
                    anchors.centerIn: parent
                    name: conversationRow.icon
                    size: 13
                    color: Theme.vdTextSecondary
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    text: conversationRow.kind
                    textFormat: Text.PlainText
                    color: Theme.vdTextPrimary
                    font: VdFont.poppins(15)
                }
                Text {
                    objectName: "teamsShortId"
                    text: conversationRow.shortId
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    color: Theme.vdTextSecondary
                    font.family: "monospace"
                    font.pixelSize: 12
                    HoverHandler { id: shortIdHover }
                    ToolTip.visible: shortIdHover.hovered
                    ToolTip.text: conversationRow.tooltip
                }
                AgentPill { text: conversationRow.agentLabel }
            }
            Item { Layout.fillWidth: true }
            ChannelTrashButton {
                objectName: "teamsUnbind_" + conversationRow.name
                Layout.alignment: Qt.AlignTop
                tooltip: qsTrId("Disconnect conversation")
                onClicked: section.page.unbindTeamsTarget = conversationRow.conversationId
            }
        }
    }
    ChannelDisclosure {
        objectName: "teamsCreateBot"
        open: section.expanded
        accessibleName: qsTrId("Create bot")
        onToggled: section.page.teamsAdvancedExpanded = !section.page.teamsAdvancedExpanded
        Text {
            Layout.fillWidth: true
            text: qsTrId("Create bot")
            color: Theme.vdTextSecondary
            font: VdFont.poppins(13)
        }
    }
    ColumnLayout {
        objectName: "teamsAdvanced"
        visible: section.expanded
        Layout.fillWidth: true
        Layout.leftMargin: 16
        spacing: 6
        Text {
            objectName: "teamsNoBots"
            visible: teamsBots.count === 0 && !section.loading
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: qsTrId("No self-built bots. Most users connect with the official Vantor bot above.")
            color: Theme.vdTextSecondary
            font: VdFont.poppins(13)
        }
        ChannelLoadingRow {
            visible: section.loading
            text: qsTrId("Loading bots…")
        }
        Repeater {
            id: teamsBots
            model: section.bots
            delegate: RowLayout {
                id: botRow
                // ChannelInstallListModel's roles that a Teams bot has; its
                // app id is the botId.
                required property string installId
                required property string title
                required property string botId
                required property string age
                objectName: "teamsBot_" + botRow.installId
                Layout.fillWidth: true
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                spacing: 12
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    spacing: 6
                    ChannelNameText {
                        objectName: "teamsBotTitle"
                        Layout.fillWidth: true
                        text: botRow.title
                        color: Theme.vdTextPrimary
                        font: VdFont.poppins(15)
                    }
                    ChannelNameText {
                        Layout.fillWidth: true
                        text: botRow.botId
                        elide: Text.ElideMiddle
                        color: Theme.vdTextSecondary
                        font.family: "monospace"
                        font.pixelSize: 12
                    }
                    Text {
                        text: botRow.age
                        color: Theme.vdTextSecondary
                        font: VdFont.poppins(12)
                    }
                }
                Item { Layout.fillWidth: true }
                ChannelTrashButton {
                    objectName: "teamsDeleteBot_" + botRow.title
                    Layout.alignment: Qt.AlignTop
                    tooltip: qsTrId("Delete Teams bot")
                    onClicked: section.page.deleteTeamsInstallTarget = botRow.installId
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 8
            SetupGuideLink {
                page: section.page
                topic: "teams"
                tooltip: qsTrId("Open the Teams setup guide")
            }
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "teamsRegisterBot"
                text: qsTrId("Register bot")
                variant: VdButton.Secondary
                onClicked: section.page.presentSheet("teamsRegistration")
            }
        }
    }
}
