import QtQuick
import Vantor.App

// The published files page, loaded by its file when the section shows.
PublishedFilesView {
    // The detail column that loaded the page (null only in a test that
    // loads the file alone).
    property Item column: null
    readonly property NavigationShell pageShell: column ? column.shell : null
    title: column ? column.titleOf(6) : ""
    toast: pageShell ? pageShell.toastManager : null
    sessionTitleLookup: function(sessionID) {
        return pageShell ? pageShell.sessionTitleFor(sessionID) : ""
    }
}
