import QtQuick

// The outline of the conversation's turns beside the transcript. For now it
// takes its inputs and draws nothing; the messages pane already hands it the
// conversation and the load of earlier history.
Item {
    id: root
    objectName: "MessageOutlineView"

    // The conversation shown, oldest first (a list of messages).
    property var messages
    // More history exists before `messages`.
    property bool hasEarlierMessages: false
    // A load of earlier history is running.
    property bool isLoadingEarlier: false

    // Loads the previous window of history; the handler is optional.
    signal loadEarlier()

    implicitWidth: 0
    implicitHeight: 0
}
