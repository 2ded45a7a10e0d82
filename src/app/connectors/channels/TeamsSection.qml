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
    readonly property var conversations: page ? page.teamsConversations : []
    readonly property var bots: page ? page.teamsBots : []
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
            required property var modelData
            objectName: "teamsConversation_" + modelData.id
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
                    name: conversationRow.modelData.icon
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
                    text: conversationRow.modelData.kind
                    textFormat: Text.PlainText
                    color: Theme.vdTextPrimary
                    font: VdFont.poppins(15)
                }
                Text {
                    objectName: "teamsShortId"
                    text: conversationRow.modelData.shortId
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    color: Theme.vdTextSecondary
                    font.family: "monospace"
                    font.pixelSize: 12
                    HoverHandler { id: shortIdHover }
                    ToolTip.visible: shortIdHover.hovered
                    ToolTip.text: conversationRow.modelData.tooltip
                }
                AgentPill { text: conversationRow.modelData.agentLabel }
            }
            Item { Layout.fillWidth: true }
            ChannelTrashButton {
                objectName: "teamsUnbind_" + conversationRow.modelData.name
                Layout.alignment: Qt.AlignTop
                tooltip: qsTrId("Disconnect conversation")
                onClicked: section.page.unbindTeamsTarget = conversationRow.modelData.id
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
            visible: section.bots.length === 0 && !section.loading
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
            model: section.bots
            delegate: RowLayout {
                id: botRow
                required property var modelData
                objectName: "teamsBot_" + modelData.id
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
                        elide: Text.ElideMiddle
                        color: Theme.vdTextSecondary
                        font.family: "monospace"
                        font.pixelSize: 12
                    }
                    Text {
                        text: botRow.modelData.age
                        color: Theme.vdTextSecondary
                        font: VdFont.poppins(12)
                    }
                }
                Item { Layout.fillWidth: true }
                ChannelTrashButton {
                    objectName: "teamsDeleteBot_" + botRow.modelData.title
                    Layout.alignment: Qt.AlignTop
                    tooltip: qsTrId("Delete Teams bot")
                    onClicked: section.page.deleteTeamsInstallTarget = botRow.modelData.id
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
