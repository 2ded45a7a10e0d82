import QtQuick
import Vantor.App

// The Projects section's page, loaded by its file when the section shows.
ProjectsView {
    required property Item column
    title: column.titleOf(9)
    daemonViewModel: column.shell.chatModel
    toast: column.shell.toastManager
}
