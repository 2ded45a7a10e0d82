import QtQuick
import Vantor.Design

// What lies behind a sheet or an alert while it is up: the window dimmed,
// in the dark appearance as much as in the light one, so that what cannot
// be used meanwhile looks it.
Rectangle {
    objectName: "sheetDimmer"
    color: Qt.rgba(0, 0, 0, Theme.dark ? 0.55 : 0.3)
}
