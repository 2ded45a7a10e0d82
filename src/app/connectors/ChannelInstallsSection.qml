import QtQuick
import QtQuick.Layouts
import Vantor.Design

// The LINE, Lark and Feishu, WeCom, WeChat and Teams sections until their
// own views exist: the installs by label, each with the button that asks
// for its removal by setting the page's confirmation target.
ColumnLayout {
    id: section

    property var page: null
    readonly property var rows: page ? page.installRows : []

    objectName: "channelInstallsSection"
    spacing: 6

    VdButton {
        readonly property var sheets: ({
            "line": "lineConnect", "teams": "teamsConnect", "wechat": "wechatConnect",
            "wecom": "wecomRegistration", "feishu": "feishuAppRegistration",
            "lark": "larkAppRegistration"
        })
        objectName: "channelConnect"
        visible: section.page !== null && sheets[section.page.selectedConnector] !== undefined
        text: qsTrId("Connect")
        variant: VdButton.Secondary
        onClicked: section.page.presentSheet(sheets[section.page.selectedConnector])
    }
    Text {
        visible: section.rows.length === 0
        text: qsTrId("Not connected")
        color: Theme.vdTextSecondary
        font: VdFont.poppins(13)
    }
    Repeater {
        model: section.rows
        delegate: RowLayout {
            required property var modelData
            objectName: "installRow_" + modelData.label
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: modelData.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.vdTextPrimary
                font: VdFont.poppins(15)
            }
            VdButton {
                objectName: "installRemove_" + modelData.label
                text: modelData.target.indexOf("delete") === 0 ? qsTrId("Delete") : qsTrId("Disconnect")
                variant: VdButton.Destructive
                onClicked: {
                    const page = section.page
                    switch (modelData.target) {
                    case "disconnectLine": page.isShowingLineDisconnect = true; break
                    case "deleteFeishuApp": page.deleteFeishuAppTarget = modelData.id; break
                    case "disconnectFeishu": page.disconnectFeishuTarget = modelData.id; break
                    case "deleteWeCom": page.deleteWeComTarget = modelData.id; break
                    case "deleteWeChat": page.deleteWeChatTarget = modelData.id; break
                    case "deleteTeamsInstall": page.deleteTeamsInstallTarget = modelData.id; break
                    case "unbindTeams": page.unbindTeamsTarget = modelData.id; break
                    }
                }
            }
        }
    }
}
