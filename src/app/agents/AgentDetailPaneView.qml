import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.App

// The read-only detail of the selected agent. Loading wins over an error,
// an error over a snapshot; with none of them the pane stays blank. Once
// loaded it shows the agent's name.
Item {
    id: pane
    objectName: "agentDetailPane"

    // The list item of the agent shown.
    property var agent: null
    property var snapshot: null
    property bool isLoading: false
    property var error: null

    signal chat()
    signal startChatWithPrompt(string prompt)

    // "loading", "error", "blank" or "loaded".
    readonly property string face: isLoading ? "loading"
                                              : (error !== null && error !== undefined) ? "error"
                                              : (snapshot === null || snapshot === undefined) ? "blank"
                                              : "loaded"

    readonly property AgentDetailPaneState paneState: AgentDetailPaneState {
        snapshotID: pane.snapshot ? pane.snapshot.id : null
    }

    BusyIndicator {
        objectName: "agentDetailLoading"
        anchors.centerIn: parent
        visible: pane.face === "loading"
        running: visible
    }

    Column {
        objectName: "agentDetailError"
        visible: pane.face === "error"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 8
        VantorIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "exclamationmark.triangle"
            size: 24
            color: Theme.vdWarning
        }
        Text {
            objectName: "agentDetailErrorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            // Shown as it came, never looked up as a translation id.
            text: pane.error !== null && pane.error !== undefined ? pane.error : ""
            textFormat: Text.PlainText
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
        }
    }

    Text {
        objectName: "agentDetailName"
        visible: pane.face === "loaded"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 24
        text: pane.snapshot ? pane.snapshot.displayName : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: VdFont.poppinsMedium(20)
        color: Theme.vdTextPrimary
    }
}
