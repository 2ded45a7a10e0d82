import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The WeCom section: "Not connected" or the loading row, the bot rows with
// their agent, subscriber and engine badges and age, then the guide,
// "Refresh" and "Add Bot".
ColumnLayout {
    id: section

    property IntegrationsPageState page: null
    readonly property IntegrationsViewModel model: page ? page.viewModel : null
    readonly property ChannelInstallListModel rows: page ? page.weComRows : null
    readonly property bool loading: model !== null && model.isLoadingWeCom

    objectName: "weComSection"
    spacing: 6

    Text {
        objectName: "weComNotConnected"
        visible: bots.count === 0 && !section.loading
        text: qsTrId("Not connected")
        color: Theme.vdTextSecondary
        font: VdFont.poppins(13)
    }
    ChannelLoadingRow {
        objectName: "weComLoading"
        visible: section.loading
        text: qsTrId("Loading bots…")
    }
    Repeater {
        id: bots
        model: section.rows
        delegate: RowLayout {
            id: botRow
            // ChannelInstallListModel's roles.
            required property string installId
            required property string title
            required property string botId
            required property string agentLabel
            required property string statusText
            required property string statusTone
            required property string age
            objectName: "weComBot_" + botRow.installId
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            spacing: 12
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 6
                ChannelNameText {
                    objectName: "weComBotTitle"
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
                    objectName: "weComBotBadges"
                    Layout.fillWidth: true
                    spacing: 6
                    AgentPill { text: botRow.agentLabel }
                    WeComStatusBadge {
                        text: botRow.statusText
                        toneName: botRow.statusTone
                    }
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
            ChannelTrashButton {
                objectName: "weComDelete_" + botRow.title
                Layout.alignment: Qt.AlignTop
                tooltip: qsTrId("Delete WeCom bot")
                onClicked: section.page.deleteWeComTarget = botRow.installId
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        SetupGuideLink {
            page: section.page
            topic: "wecom"
            tooltip: qsTrId("Open the WeCom setup guide")
        }
        Item { Layout.fillWidth: true }
        VdButton {
            objectName: "weComRefresh"
            text: qsTrId("Refresh")
            variant: VdButton.Ghost
            ToolTip.visible: hovered
            ToolTip.text: qsTrId("Refresh WeCom bots")
            onClicked: section.page.refreshWeCom()
        }
        VdButton {
            objectName: "weComAddBot"
            text: qsTrId("Add Bot")
            variant: VdButton.Secondary
            onClicked: section.page.presentSheet("wecomRegistration")
        }
    }
}
