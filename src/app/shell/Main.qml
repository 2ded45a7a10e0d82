import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Vantor.Design
import Vantor.App

// The application's one main window. Closing it hides it: the application
// keeps running in the tray, and the window comes back through the
// main-window coordinator, which finds it by its windowIdentifier.
ApplicationWindow {
    id: window
    objectName: "main"
    readonly property string windowIdentifier: "run.morvane.quillmar.main-window"
    title: "Vantor Dadeziz"
    width: 1100
    height: 700
    visible: true
    palette.highlight: Theme.vdAccent

    menuBar: MenuBar {
        Menu {
            title: qsTrId("Shell.Menu.File")
            Action {
                text: qsTrId("New Task")
                shortcut: "Ctrl+N"
                onTriggered: ShellCommands.newTask()
            }
            Action {
                text: qsTrId("Command Palette")
                shortcut: "Ctrl+K"
                onTriggered: ShellCommands.commandPalette()
            }
            MenuSeparator {}
            Action {
                text: qsTrId("Settings…")
                shortcut: "Ctrl+,"
                onTriggered: ShellCommands.openSettings()
            }
            Action {
                text: qsTrId("Check for Updates…")
                enabled: ShellCommands.canCheckForUpdates
                onTriggered: ShellCommands.checkForUpdates()
            }
            MenuSeparator {}
            Action {
                text: qsTrId("Shell.Menu.Quit")
                shortcut: "Ctrl+Q"
                onTriggered: ShellCommands.quit()
            }
        }
        Menu {
            title: qsTrId("Shell.Menu.Window")
            Action {
                text: qsTrId("Tasks")
                shortcut: "Ctrl+Shift+T"
                onTriggered: ShellCommands.openTasks()
            }
        }
    }

    // Until the root view replaces it: what the engine supervisor reports,
    // with Retry when the engine cannot run.
    PlainPage {
        objectName: "engineStatusPage"
        anchors.fill: parent
        busy: EngineStatus.busy
        warning: EngineStatus.failed
        title: EngineStatus.title
        detail: EngineStatus.detail
        notesTitle: EngineStatus.notesTitle
        notes: EngineStatus.notes
        details: EngineStatus.details
        detailsTitle: qsTrId("App.EngineStatus.Details")
        actionTitle: EngineStatus.canRetry ? qsTrId("Retry") : ""
        onAction: EngineStatus.retry()
    }
}
