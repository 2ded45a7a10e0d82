import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The named agent's advanced settings: the disclosure row and, while it is
// open, the override sections in their order with a divider between each
// two: model, reply language, tools, tool approval, commands, watched paths
// and heartbeat.
ColumnLayout {
    id: area

    property AgentEditorViewModel viewModel: null
    // The editor screen, which owns the large tier's tip.
    property Item editor: null
    property bool expanded: false
    signal toggle()
    // Browse… of a watched path's row.
    signal browseWatchPath(string entryId)

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.vdBorderColor
    }

    objectName: "agentEditorAdvancedArea"
    spacing: 0

    AdvancedDisclosureRow {
        objectName: "advancedDisclosureRow"
        Layout.fillWidth: true
        title: qsTrId("Advanced Settings")
        subtitle: qsTrId("Override tools and permissions")
        isExpanded: area.expanded
        onToggle: area.toggle()
    }

    ColumnLayout {
        id: groups
        objectName: "advancedGroups"
        visible: area.expanded
        opacity: area.expanded ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: VdMotion.reduceMotion ? 0 : 200
                easing.type: Easing.InOutQuad
            }
        }
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.topMargin: 14
        spacing: 20

        AgentEditorModelSection {
            Layout.fillWidth: true
            viewModel: area.viewModel
            editor: area.editor
        }
        Divider {}
        AgentEditorLanguageSection {
            Layout.fillWidth: true
            viewModel: area.viewModel
        }
        Divider {}
        AgentEditorToolsSection {
            Layout.fillWidth: true
            viewModel: area.viewModel
        }
        Divider {}
        AgentEditorApprovalSection {
            Layout.fillWidth: true
            viewModel: area.viewModel
        }
        Divider {}
        AgentEditorCommandsSection {
            Layout.fillWidth: true
            viewModel: area.viewModel
        }
        Divider {}
        AgentEditorWatchPathsSection {
            Layout.fillWidth: true
            viewModel: area.viewModel
            onBrowseRequested: entryId => area.browseWatchPath(entryId)
        }
        Divider {}
        AgentEditorHeartbeatSection {
            Layout.fillWidth: true
            viewModel: area.viewModel
        }
    }
}
