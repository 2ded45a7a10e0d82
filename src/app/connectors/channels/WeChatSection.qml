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
    readonly property var rows: page ? page.weChatRows : []
    readonly property bool loading: model !== null && model.isLoadingWeChat

    objectName: "weChatSection"
    spacing: 6

    Text {
        objectName: "weChatNotConnected"
        visible: section.rows.length === 0 && !section.loading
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
        model: section.rows
        delegate: RowLayout {
            id: accountRow
            required property var modelData
            objectName: "weChatAccount_" + modelData.id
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
                    text: accountRow.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.vdTextPrimary
                    font: VdFont.poppins(15)
                }
                TextEdit {
                    objectName: "weChatBotId"
                    visible: accountRow.modelData.botId !== ""
                    Layout.fillWidth: true
                    text: accountRow.modelData.botId
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    color: Theme.vdTextSecondary
                    font.family: "monospace"
                    font.pixelSize: 12
                }
                RowLayout {
                    spacing: 6
                    AgentPill { text: accountRow.modelData.agentLabel }
                    WeChatStatusBadge { badge: accountRow.modelData.status }
                    WeComDaemonBadge { badge: section.page ? section.page.daemonBadge : ({}) }
                    Text {
                        text: accountRow.modelData.age
                        color: Theme.vdTextSecondary
                        font: VdFont.poppins(12)
                    }
                }
                Text {
                    objectName: "weChatLoginExpired"
                    visible: accountRow.modelData.authFailed === true
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: qsTrId("Login expired — disconnect and scan again to reconnect.")
                    color: Theme.vdDestructive
                    font: VdFont.poppins(12)
                }
            }
            Item { Layout.fillWidth: true }
            ChannelTrashButton {
                objectName: "weChatDelete_" + accountRow.modelData.title
                Layout.alignment: Qt.AlignTop
                tooltip: qsTrId("Disconnect WeChat account")
                onClicked: section.page.deleteWeChatTarget = accountRow.modelData.id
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
