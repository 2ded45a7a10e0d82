import QtQuick
import Vantor.App

// The main window's navigation shell. The window loads this file in slices
// right after its own load, while the starting screen shows and the engine
// starts: the window comes up without waiting for its largest part.
NavigationShellView {
    // The main window (Main.qml); null only in a test that loads the file
    // alone.
    property var mainWindow: null

    objectName: "navigationShell"
    visible: mainWindow !== null && mainWindow.showsShell && shell !== null
    shell: mainWindow !== null && mainWindow.host ? mainWindow.host.shell : null
    host: mainWindow !== null ? mainWindow.host : null
    updater: mainWindow !== null ? mainWindow.updater : null
    windowActive: mainWindow !== null && mainWindow.active
}
