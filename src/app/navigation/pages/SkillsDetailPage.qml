import QtQuick
import Vantor.App

// The Skills section's page, loaded by its file when the section shows.
SkillsView {
    // The detail column that loaded the page (null only in a test that
    // loads the file alone).
    property Item column: null
    readonly property NavigationShell pageShell: column ? column.shell : null
    title: column ? column.titleOf(7) : ""
    daemonManager: pageShell ? pageShell.daemonManager : null
    toast: pageShell ? pageShell.toastManager : null
    // The tab chosen for this visit only.
    Component.onCompleted: {
        if (!pageShell)
            return
        initialTab = pageShell.skillsInitialTab
        pageShell.skillsPageShown()
    }
}
