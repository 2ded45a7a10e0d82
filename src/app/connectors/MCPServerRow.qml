import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design

// One MCP server as a plain row until its card comes: name, what it runs,
// its status, the applying or failed mark, the switch, Edit and Delete.
Rectangle {
    id: row

    required property var modelData
    property var page: null
    readonly property color statusColor: {
        switch (modelData.status) {
        case "connected": return Theme.vdSuccess
        case "error": return Theme.vdDestructive
        case "enabled": return Theme.vdInfo
        }
        return Theme.faded(Theme.vdTextSecondary, 0.6)
    }

    objectName: "mcpServer_" + modelData.name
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
                text: row.modelData.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.vdTextPrimary
                font: VdFont.poppins(15)
            }
            Text {
                Layout.fillWidth: true
                visible: text.length > 0
                text: row.modelData.summary
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                color: Theme.vdTextSecondary
                font: VdFont.poppins(12)
            }
        }
        Text {
            objectName: "mcpServerMark_" + row.modelData.name
            visible: row.modelData.isApplying || row.modelData.isApplyFailed
            text: row.modelData.isApplying ? qsTrId("Applying…") : qsTrId("Failed to apply")
            color: row.modelData.isApplying ? Theme.vdWarning : Theme.vdDestructive
            font: VdFont.poppins(12)
        }
        BusyIndicator {
            visible: row.modelData.isApplying
            running: visible
            implicitWidth: 16
            implicitHeight: 16
        }
        Text {
            visible: row.modelData.status.length > 0 && !row.modelData.isApplying
            text: row.modelData.status
            textFormat: Text.PlainText
            color: row.statusColor
            font: VdFont.poppins(12)
        }
        VdSwitch {
            objectName: "mcpServerSwitch_" + row.modelData.name
            checked: !row.modelData.disabled
            onToggled: if (row.page) row.page.toggleServer(row.modelData.id, checked)
        }
        VdButton {
            objectName: "mcpServerEdit_" + row.modelData.name
            variant: VdButton.Ghost
            text: qsTrId("Edit")
            font: VdFont.poppins(13)
            onClicked: if (row.page) row.page.editServer(row.modelData.id)
        }
        VdButton {
            objectName: "mcpServerDelete_" + row.modelData.name
            variant: VdButton.Ghost
            text: qsTrId("Delete")
            font: VdFont.poppins(13)
            onClicked: if (row.page) row.page.requestDelete(row.modelData.id)
        }
    }
}
