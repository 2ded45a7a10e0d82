import QtQuick
import Vantor.App

// The connectors, browser and MCP servers pages (placeholder until they
// exist): one type, three pages.
PlaceholderPage {
    property var viewModel: null
    property bool isDaemonConnected: false
    // "connectors", "browser" or "mcp".
    property string pane: "connectors"
    objectName: "integrationsPage_" + pane
}
