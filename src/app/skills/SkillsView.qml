import QtQuick
import Vantor.App

// The Skills page (placeholder until it exists).
PlaceholderPage {
    objectName: "skillsPage"
    property var daemonManager: null
    property int initialTab: 0
}
