import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The WeChat section: "Not connected" or the loading row, the linked
// accounts with their selectable bot id, badges, age and the expired-login
// line, then "Refresh" and "Connect WeChat".
ColumnLayout {
    id: section

    property IntegrationsPageState page: null
    readonly property IntegrationsViewModel model: page ? page.viewModel : null
    readonly property ChannelInstallListModel rows: page ? page.weChatRows : null
    readonly property bool loading: model !== null && model.isLoadingWeChat

    objectName: "weChatSection"
    spacing: 6

    Text {
        objectName: "weChatNotConnected"
        visible: accounts.count === 0 && !section.loading
        text: qsTrId("Not connected")
        color: Theme.vdTextSecondary
        font: VdFont.poppins(13)
    }
    ChannelLoadingRow {
        objectName: "weChatLoading"
        visible: section.loading
        text: qsTrId("Loading accounts…")
    }
    Repeater {
        id: accounts
        model: section.rows
        delegate: RowLayout {
            id: accountRow
            // ChannelInstallListModel's roles.
            required property string installId
            required property string title
            required property string botId
            required property string agentLabel
            required property string statusText
            required property string statusTone
            required property bool authFailed
            required property string age
            objectName: "weChatAccount_" + accountRow.installId
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            spacing: 12
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 6
                ChannelNameText {
                    objectName: "weChatAccountTitle"
                    Layout.fillWidth: true
                    text: accountRow.title
                    color: Theme.vdTextPrimary
                    font: VdFont.poppins(15)
                }
                TextEdit {
                    objectName: "weChatBotId"
                    visible: accountRow.botId !== ""
                    Layout.fillWidth: true
                    text: accountRow.botId
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    color: Theme.vdTextSecondary
                    font.family: "monospace"
                    font.pixelSize: 12
                }
                // Wraps in a narrow pane rather than widen it past its edge.
                Flow {
                    objectName: "weChatAccountBadges"
                    Layout.fillWidth: true
                    spacing: 6
                    AgentPill { text: accountRow.agentLabel }
                    WeChatStatusBadge {
                        text: accountRow.statusText
                        toneName: accountRow.statusTone
                    }
                    WeComDaemonBadge { page: section.page }
                    Text {
                        // Level with the pills' words.
                        topPadding: 3
                        text: accountRow.age
                        color: Theme.vdTextSecondary
                        font: VdFont.poppins(12)
                    }
                }
                Text {
                    objectName: "weChatLoginExpired"
                    visible: accountRow.authFailed
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: qsTrId("Login expired — disconnect and scan again to reconnect.")
                    color: Theme.vdDestructive
                    font: VdFont.poppins(12)
                }
            }
            Item { Layout.fillWidth: true }
            ChannelTrashButton {
                objectName: "weChatDelete_" + accountRow.title
                Layout.alignment: Qt.AlignTop
                tooltip: qsTrId("Disconnect WeChat account")
                onClicked: section.page.deleteWeChatTarget = accountRow.installId
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Item { Layout.fillWidth: true }
        VdButton {
            objectName: "weChatRefresh"
            text: qsTrId("Refresh")
            variant: VdButton.Ghost
            ToolTip.visible: hovered
            ToolTip.text: qsTrId("Refresh WeChat accounts")
            onClicked: section.page.refreshWeChat()
        }
        VdButton {
            objectName: "weChatConnect"
            text: qsTrId("Connect WeChat")
            variant: VdButton.Secondary
            onClicked: section.page.presentSheet("wechatConnect")
        }
    }
}
