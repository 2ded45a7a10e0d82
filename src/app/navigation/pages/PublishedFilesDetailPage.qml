import QtQuick
import Vantor.App

// The published files page, loaded by its file when the section shows.
PublishedFilesView {
    required property Item column
    title: column.titleOf(6)
    toast: column.shell.toastManager
    sessionTitleLookup: function(sessionID) { return column.shell.sessionTitleFor(sessionID) }
}
