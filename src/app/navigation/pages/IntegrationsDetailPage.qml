import QtQuick
import Vantor.App

// The connectors, browser and MCP sections' page (one pane each), loaded by
// its file when one of them shows.
IntegrationsView {
    required property Item column
    required property int section
    readonly property var panes: ({ 10: "connectors", 11: "browser", 12: "mcp" })
    title: column.titleOf(section)
    viewModel: column.shell.integrationsVM
    isDaemonConnected: column.shell.isDaemonConnected
    pane: panes[section]
    toast: column.shell.toastManager
    // Leaving the connectors pane stops its polls; the browser and MCP panes
    // leave them alone.
    Component.onDestruction: if (section === 10 && column.shell) column.shell.connectorsPaneLeft()
}
