import QtQuick
import Vantor.Island

// The island window's root: the island hangs from the window's top edge,
// centred, with the margins the controller leaves around it transparent.
Window {
    id: root

    property IslandController controller: null
    property IslandStateStore store: null

    // What a screen reader and the task switcher call the window.
    title: qsTrId("Island.WindowTitle")
    color: "transparent"

    // The application's Quit, as the main window's menu binds it: the
    // shortcut works while the island has the keyboard too. Qt.quit() is
    // the application's own quit (the engine hands it to the application
    // object), the one the menu's command runs.
    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: Qt.quit()
    }

    IslandView {
        objectName: "islandView"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        controller: root.controller
        store: root.store
    }
}
