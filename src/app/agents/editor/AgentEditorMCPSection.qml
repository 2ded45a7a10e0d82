import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The body of the editor's "MCP Servers" section. A named agent inherits the
// global servers or, with the switch off, gets a switch per offered server;
// the default agent has no inherit switch and turns servers off one by one.
// Hiding the servers keeps the chosen set.
ColumnLayout {
    id: section

    property AgentEditorViewModel viewModel: null
    // What the bindings read: the view model, or an empty form while there
    // is none.
    readonly property QtObject form: viewModel ? viewModel : blankForm
    QtObject {
        id: blankForm
        property bool isDefaultAgent: false
        property var allMCPServerNames: []
        property bool mcpInherit: true
        property var enabledMCPServers: []
        property var mcpDefaultAgentDisabled: []
    }

    readonly property bool isDefault: form.isDefaultAgent
    readonly property var servers: form.allMCPServerNames
    readonly property bool showsServers: isDefault || !form.mcpInherit

    objectName: "agentEditorMCPBody"
    spacing: 8

    VdSwitch {
        objectName: "mcpInherit"
        visible: !section.isDefault
        Layout.fillWidth: true
        text: qsTrId("Inherit global servers")
        font: VdFont.poppins(13)
        checked: section.form.mcpInherit
        onToggled: section.form.mcpInherit = checked
        PointerCursor {}
    }
    AgentEditorHint {
        objectName: "mcpHint"
        visible: !section.isDefault && section.showsServers && section.servers.length > 0
        text: qsTrId("Choose the MCP servers this agent can use.")
    }
    Repeater {
        model: section.showsServers ? section.servers : []
        VdSwitch {
            required property string modelData
            objectName: "mcpServer_" + modelData
            Layout.fillWidth: true
            text: modelData
            font: VdFont.poppins(15)
            checked: {
                section.form.enabledMCPServers
                section.form.mcpDefaultAgentDisabled
                section.isDefault
                return section.form.isMCPServerEnabled(modelData)
            }
            onToggled: section.form.setMCPServerEnabled(modelData, checked)
            PointerCursor {}
        }
    }
    Text {
        objectName: "noMCPServers"
        visible: section.showsServers && section.servers.length === 0
        Layout.fillWidth: true
        text: qsTrId("No MCP servers enabled — add them in Integrations › MCP")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: VdFont.vdBody.family
        font.pixelSize: 13
        color: Theme.vdTextSecondary
    }
}
