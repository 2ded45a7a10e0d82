import QtQuick
import Vantor.App

// The Schedules section's page, loaded by its file when the section shows.
SchedulesView {
    required property Item column
    title: column.titleOf(8)
    daemonManager: column.shell.daemonManager
    cloudKey: column.shell.cloudBaseURL
    toast: column.shell.toastManager
}
