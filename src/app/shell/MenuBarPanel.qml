import QtQuick
import QtQuick.Window
import Vantor.Design
import Vantor.App

// The tray item's panel: a frameless window just below the tray icon that
// holds the card, sized to the card's height.
Window {
    id: panel
    objectName: "menuBarPanel"

    property MenuBarStatus status: null
    property MenuBarCard card: null

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 280
    height: view.implicitHeight
    color: "transparent"

    MenuBarView {
        id: view
        anchors.fill: parent
        status: panel.status
        card: panel.card
    }
}
