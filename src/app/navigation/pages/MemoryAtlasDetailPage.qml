import QtQuick
import Vantor.App

// The Memory section's page, loaded by its file when the section shows.
MemoryAtlasView {
    // The detail column that loaded the page (null only in a test that
    // loads the file alone).
    property Item column: null
    readonly property NavigationShell pageShell: column ? column.shell : null
    title: column ? column.titleOf(4) : ""
    daemonManager: pageShell ? pageShell.daemonManager : null
}
