import QtQuick
import Vantor.App

// The Schedules section's page, loaded by its file when the section shows.
SchedulesView {
    // The detail column that loaded the page (null only in a test that
    // loads the file alone).
    property Item column: null
    readonly property NavigationShell pageShell: column ? column.shell : null
    title: column ? column.titleOf(8) : ""
    daemonManager: pageShell ? pageShell.daemonManager : null
    cloudKey: pageShell ? pageShell.cloudBaseURL : ""
    toast: pageShell ? pageShell.toastManager : null
}
