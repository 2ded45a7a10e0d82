import QtQuick
import Vantor.App

// The memory atlas (placeholder until it exists).
PlaceholderPage {
    objectName: "memoryAtlasPage"
    property var daemonManager: null
}
