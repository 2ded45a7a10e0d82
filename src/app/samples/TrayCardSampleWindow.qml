import QtQuick
import QtQuick.Window
import Vantor.Design
import Vantor.App

// The tray item's card as its panel shows it: under the tray icon of a
// desktop's top bar, over a plain desktop backdrop. Opened by
// --tray-card-sample over the stand-in engine.
Window {
    id: window
    objectName: "trayCardSample"
    title: "Vantor Dadeziz — Tray card sample"
    width: 420
    height: panelTop + card.implicitHeight + 48
    visible: true
    color: Theme.dark ? "#1d2330" : "#c9d3e0"

    // Given by the host, as the tray item gives them to its panel.
    property MenuBarStatus status: null
    property MenuBarCard card: null

    // The top bar's height and the panel's gap under the icon.
    readonly property int barHeight: 28
    readonly property int panelTop: barHeight + 4

    // A desktop's top bar with the tray icon the card drops from.
    Rectangle {
        id: bar
        width: parent.width
        height: window.barHeight
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.55 : 0.35)
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            x: card.x + card.width / 2 - width / 2
            width: 14
            height: 14
            radius: 7
            color: window.status !== null && window.status.isConnected ? "white" : "transparent"
            border.width: 2
            border.color: "white"
        }
    }

    MenuBarView {
        id: card
        x: window.width - width - 6
        y: window.panelTop
        height: implicitHeight
        status: window.status
        card: window.card
    }
}
