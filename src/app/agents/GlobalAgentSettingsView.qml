import QtQuick
import Vantor.App

// The settings for all agents (placeholder until they exist).
PlaceholderPage {
    objectName: "globalAgentSettingsPage"
    // Two-way: unsaved changes on this page.
    property bool isDirty: false
    // A new value makes the page read its settings again.
    property string reloadTrigger: ""
    property var daemonManager: null
    signal back()
}
