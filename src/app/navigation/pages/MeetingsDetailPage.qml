import QtQuick
import Vantor.App

// The Meetings section's page. Loaded by its file when the section shows, so
// that its parts are compiled only then; the detail column hands itself in.
MeetingsView {
    required property Item column
    title: column.titleOf(2)
    controller: column.shell.meetingController
    onOpenSettings: column.shell.meetingsOpenSettings()
}
