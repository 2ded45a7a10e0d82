import QtQuick
import Vantor.App

// The Skills section's page, loaded by its file when the section shows.
SkillsView {
    required property Item column
    title: column.titleOf(7)
    daemonManager: column.shell.daemonManager
    toast: column.shell.toastManager
    // The tab chosen for this visit only.
    Component.onCompleted: {
        initialTab = column.shell.skillsInitialTab
        column.shell.skillsPageShown()
    }
}
