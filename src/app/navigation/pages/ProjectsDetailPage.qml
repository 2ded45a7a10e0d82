import QtQuick
import Vantor.App

// The Projects section's page, loaded by its file when the section shows.
ProjectsView {
    // The detail column that loaded the page (null only in a test that
    // loads the file alone).
    property Item column: null
    readonly property NavigationShell pageShell: column ? column.shell : null
    title: column ? column.titleOf(9) : ""
    daemonViewModel: pageShell ? pageShell.chatModel : null
    toast: pageShell ? pageShell.toastManager : null
}
