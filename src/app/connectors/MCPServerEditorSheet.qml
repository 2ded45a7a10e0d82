import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design

// The add and edit form of one server, kept minimal until the full editor
// comes: name, local command and arguments or a remote address, and Save
// (only with a name) and Cancel. It edits a copy; closing by any means
// other than Save cancels.
Popup {
    id: sheet

    property var page: null
    readonly property var server: page ? page.editingServer : ({})
    property bool saving: false

    objectName: "sheet_mcpServerEditor"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 440
    modal: true
    padding: 20
    visible: page !== null && page.isEditorOpen
    closePolicy: Popup.CloseOnEscape
    background: Rectangle {
        radius: 14
        color: Theme.vdSurface
        border.color: Theme.faded(Theme.vdBorderColor, 0.45)
    }
    onAboutToShow: {
        saving = false
        nameField.text = server.name || ""
        commandField.text = server.command || ""
        argsField.text = server.args || ""
        urlField.text = server.url || ""
        remoteSwitch.checked = server.isHTTP === true
        nameField.forceActiveFocus()
    }
    onClosed: if (!saving && page && page.isEditorOpen) page.cancelEditor()

    function save() {
        if (nameField.text.length === 0 || !page)
            return
        saving = true
        page.saveEditor({
            name: nameField.text,
            command: commandField.text,
            args: argsField.text,
            url: urlField.text,
            isHTTP: remoteSwitch.checked
        })
    }

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            text: sheet.page && sheet.page.isAddingNew ? qsTrId("Add MCP Server") : qsTrId("Edit MCP Server")
            color: Theme.vdTextPrimary
            font: VdFont.poppinsMedium(17)
        }
        Text { text: qsTrId("Name"); color: Theme.vdTextSecondary; font: VdFont.poppins(12) }
        VdTextField {
            id: nameField
            objectName: "mcpEditorName"
            Layout.fillWidth: true
            variant: VdFieldChrome.Subtle
            placeholderText: "github"
            Keys.onReturnPressed: sheet.save()
        }
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: qsTrId("Remote server (HTTP)")
                color: Theme.vdTextSecondary
                font: VdFont.poppins(12)
            }
            VdSwitch { id: remoteSwitch; objectName: "mcpEditorRemote" }
        }
        Text {
            visible: !remoteSwitch.checked
            text: qsTrId("Command")
            color: Theme.vdTextSecondary
            font: VdFont.poppins(12)
        }
        VdTextField {
            id: commandField
            objectName: "mcpEditorCommand"
            visible: !remoteSwitch.checked
            Layout.fillWidth: true
            variant: VdFieldChrome.Subtle
            placeholderText: "npx"
        }
        Text {
            visible: !remoteSwitch.checked
            text: qsTrId("Arguments")
            color: Theme.vdTextSecondary
            font: VdFont.poppins(12)
        }
        VdTextField {
            id: argsField
            objectName: "mcpEditorArgs"
            visible: !remoteSwitch.checked
            Layout.fillWidth: true
            variant: VdFieldChrome.Subtle
            placeholderText: "-y @modelcontextprotocol/server-github"
        }
        Text {
            visible: remoteSwitch.checked
            text: qsTrId("URL")
            color: Theme.vdTextSecondary
            font: VdFont.poppins(12)
        }
        VdTextField {
            id: urlField
            objectName: "mcpEditorURL"
            visible: remoteSwitch.checked
            Layout.fillWidth: true
            variant: VdFieldChrome.Subtle
            placeholderText: "https://example.com/mcp"
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "mcpEditorCancel"
                text: qsTrId("Cancel")
                variant: VdButton.Secondary
                onClicked: sheet.close()
            }
            VdButton {
                objectName: "mcpEditorSave"
                text: qsTrId("Save")
                variant: VdButton.Primary
                enabled: nameField.text.length > 0
                onClicked: sheet.save()
            }
        }
    }
}
