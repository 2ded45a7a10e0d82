import QtQuick
import Vantor.App

// The Memory section's page, loaded by its file when the section shows.
MemoryAtlasView {
    required property Item column
    title: column.titleOf(4)
    daemonManager: column.shell.daemonManager
}
