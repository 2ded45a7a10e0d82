import QtQuick
import Vantor.App

// The Projects page (placeholder until it exists).
PlaceholderPage {
    objectName: "projectsPage"
    property var daemonViewModel: null
    property var toast: null
}
