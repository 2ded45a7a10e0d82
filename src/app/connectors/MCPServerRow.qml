import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design

// One MCP server as a plain row until its card comes: name, what it runs,
// its status, the applying or failed mark, the switch, Edit and Delete.
Rectangle {
    id: row

    // One entry of the page's serverCards.
    property var server: ({ id: "", name: "", summary: "", status: "", disabled: false,
                            isApplying: false, isApplyFailed: false })
    property var page: null
    readonly property color statusColor: {
        switch (server.status) {
        case "connected": return Theme.vdSuccess
        case "error": return Theme.vdDestructive
        case "enabled": return Theme.vdInfo
        }
        return Theme.faded(Theme.vdTextSecondary, 0.6)
    }

    objectName: "mcpServer_" + server.name
    implicitHeight: 58
    radius: 12
    color: Theme.vdSurface
    border.width: 1
    border.color: Theme.faded(Theme.vdBorderColor, 0.5)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 10

        StatusDot {
            color: row.statusColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.server.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.vdTextPrimary
                font: VdFont.poppins(15)
            }
            Text {
                Layout.fillWidth: true
                visible: text.length > 0
                text: row.server.summary
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                color: Theme.vdTextSecondary
                font: VdFont.poppins(12)
            }
        }
        Text {
            objectName: "mcpServerMark_" + row.server.name
            visible: row.server.isApplying || row.server.isApplyFailed
            text: row.server.isApplying ? qsTrId("Applying…") : qsTrId("Failed to apply")
            color: row.server.isApplying ? Theme.vdWarning : Theme.vdDestructive
            font: VdFont.poppins(12)
        }
        BusyIndicator {
            visible: row.server.isApplying
            running: visible
            implicitWidth: 16
            implicitHeight: 16
        }
        Text {
            visible: row.server.status.length > 0 && !row.server.isApplying
            text: row.server.status
            textFormat: Text.PlainText
            color: row.statusColor
            font: VdFont.poppins(12)
        }
        VdSwitch {
            objectName: "mcpServerSwitch_" + row.server.name
            checked: !row.server.disabled
            onToggled: if (row.page) row.page.toggleServer(row.server.id, checked)
        }
        VdButton {
            objectName: "mcpServerEdit_" + row.server.name
            variant: VdButton.Ghost
            text: qsTrId("Edit")
            font: VdFont.poppins(13)
            onClicked: if (row.page) row.page.editServer(row.server.id)
        }
        VdButton {
            objectName: "mcpServerDelete_" + row.server.name
            variant: VdButton.Ghost
            text: qsTrId("Delete")
            font: VdFont.poppins(13)
            onClicked: if (row.page) row.page.requestDelete(row.server.id)
        }
    }
}
