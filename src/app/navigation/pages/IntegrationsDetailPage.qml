import QtQuick
import Vantor.App

// The connectors, browser and MCP sections' page (one pane each), loaded by
// its file when one of them shows.
IntegrationsView {
    // The detail column that loaded the page (null only in a test that
    // loads the file alone), and the section it shows.
    property Item column: null
    property int section: 10
    readonly property NavigationShell pageShell: column ? column.shell : null
    readonly property var panes: ({ 10: "connectors", 11: "browser", 12: "mcp" })
    title: column ? column.titleOf(section) : ""
    viewModel: pageShell ? pageShell.integrationsVM : null
    isDaemonConnected: pageShell ? pageShell.isDaemonConnected : false
    pane: panes[section]
    toast: pageShell ? pageShell.toastManager : null
    // Leaving the connectors pane stops its polls; the browser and MCP panes
    // leave them alone.
    Component.onDestruction: if (section === 10 && pageShell) pageShell.connectorsPaneLeft()
}
