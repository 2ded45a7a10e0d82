import QtQuick
import Vantor.App

// The Meetings section's page. Loaded by its file when the section shows, so
// that its parts are compiled only then; the detail column hands itself in.
MeetingsView {
    // The detail column that loaded the page (null only in a test that
    // loads the file alone).
    property Item column: null
    readonly property NavigationShell pageShell: column ? column.shell : null
    title: column ? column.titleOf(2) : ""
    controller: pageShell ? pageShell.meetingController : null
    toast: pageShell ? pageShell.toastManager : null
    onOpenSettings: if (pageShell) pageShell.meetingsOpenSettings()
}
