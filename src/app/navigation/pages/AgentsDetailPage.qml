import QtQuick
import Vantor.App

// The Agents section's page, loaded by its file when the section shows.
AgentsDetail {
    // The detail column that loaded the page (null only in a test that
    // loads the file alone).
    property Item column: null
    objectName: "agentsDetail"
    shell: column ? column.shell : null
}
