import QtQuick
import Vantor.Island

// The island window's root: the island hangs from the window's top edge,
// centred, with the margins the controller leaves around it transparent.
Window {
    id: root

    property IslandController controller: null
    property IslandStateStore store: null

    title: "Vantor Island"
    color: "transparent"

    IslandView {
        objectName: "islandView"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        controller: root.controller
        store: root.store
    }
}
