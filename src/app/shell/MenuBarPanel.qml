import QtQuick
import QtQuick.Window
import Vantor.Design
import Vantor.App

// The tray item's panel: the engine's state as asked when the panel opened.
Window {
    id: panel
    property MenuBarStatus status: null

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 280
    height: content.implicitHeight + 24
    color: Theme.vdSurface

    Column {
        id: content
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 6

        Text {
            width: parent.width
            text: panel.status && panel.status.isConnected ? qsTrId("MenuBar.EngineConnected")
                                                           : qsTrId("MenuBar.EngineNotConnected")
            color: Theme.vdTextPrimary
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: panel.status !== null && panel.status.version !== ""
            text: panel.status ? qsTrId("MenuBar.Version").arg(panel.status.version) : ""
            color: Theme.vdTextSecondary
            font.pixelSize: 12
            elide: Text.ElideRight
        }
        Rectangle {
            width: parent.width
            height: 0.5
            color: Theme.vdBorderColor
        }
        Column {
            id: entries
            width: parent.width
            // The rows close the panel after their action.
            function vdDismiss() {
                panel.close()
            }
            VdDropdownItem {
                objectName: "openMainWindow"
                width: parent.width
                text: qsTrId("MenuBar.OpenApp")
                onSelect: ShellCommands.openMainWindow()
            }
            VdDropdownItem {
                objectName: "quit"
                width: parent.width
                text: qsTrId("MenuBar.Quit")
                onSelect: ShellCommands.quit()
            }
        }
    }
}
