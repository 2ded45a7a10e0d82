import QtQuick
import Vantor.App

// The Schedules page (placeholder until it exists).
PlaceholderPage {
    objectName: "schedulesPage"
    property var daemonManager: null
    property var morvaneClient: null
}
