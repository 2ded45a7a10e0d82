import QtQuick
import QtQuick.Window
import Vantor.Design
import Vantor.App

// The window-shot pill's window: transparent around the capsule, never
// taking the keyboard, so a click leaves the bar focused. The controller
// sets the application and places it.
Window {
    id: pillWindow

    property string appName: ""
    property string iconSource: ""
    readonly property real fittingWidth: pill.implicitWidth
    readonly property real fittingHeight: pill.implicitHeight

    signal tapped()

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus
    color: "transparent"
    width: Math.max(60, pill.implicitWidth)
    height: Math.max(30, pill.implicitHeight)
    title: "Vantor Dadeziz"

    WindowShotPillView {
        id: pill
        objectName: "windowShotPill"
        anchors.centerIn: parent
        appName: pillWindow.appName
        iconSource: pillWindow.iconSource
        onTap: pillWindow.tapped()
    }
}
