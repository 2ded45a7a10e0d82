import QtQuick
import Vantor.Design
import Vantor.Chat

// The native message list over the sample provider (--message-list-sample).
// A send that fails puts its text back into the composer.
MessageListView {
    id: sample

    property string channelID: ""
    property RetryMessageAction retryAction: null
    property EditMessageAction editAction: null

    width: 1100
    height: 700
    channelName: channelID === "markdown" ? "release-plan" : channelID
    MessageActions.retryMessageAction: retryAction
    MessageActions.editMessageAction: editAction
    sendHandler: (message) => viewModel.startSend(message.text, channelID)

    Connections {
        target: sample.viewModel
        function onSendFinished(sent, text) {
            if (!sent && sample.composer.text === "")
                sample.composer.text = text
        }
    }
}
