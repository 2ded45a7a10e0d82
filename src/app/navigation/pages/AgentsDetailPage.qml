import QtQuick
import Vantor.App

// The Agents section's page, loaded by its file when the section shows.
AgentsDetail {
    required property Item column
    objectName: "agentsDetail"
    shell: column.shell
}
