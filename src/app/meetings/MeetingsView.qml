import QtQuick
import Vantor.App

// The Meetings page (placeholder until the meetings page exists).
PlaceholderPage {
    objectName: "meetingsPage"
    property var controller: null
    property var jobStore: null
    signal openSettings()
}
