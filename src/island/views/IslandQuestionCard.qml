pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Vantor.Island

// A question under its row: answered here when it is one single choice
// among two to four options without previews, else sent to the chat with
// its reason. Either way it can be skipped.
ColumnLayout {
    id: card

    property string sessionID
    property string requestID
    property string questionID
    property bool isInline: false
    property string deferText
    property string prompt
    property bool allowOther: false
    // The answers.
    property IslandQuestionChoiceModel options: null
    property bool inFlight: false
    property string error
    property IslandController controller: null

    spacing: 8

    Text {
        objectName: "deferReason"
        visible: !card.isInline
        Layout.fillWidth: true
        text: card.deferText
        textFormat: Text.PlainText
        color: Qt.rgba(0.96, 0.64, 0.36, 1)
        font.pixelSize: 12
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    RowLayout {
        visible: !card.isInline
        spacing: 8
        IslandActionButton {
            objectName: "openInChatButton"
            accessibleName: openText.text
            implicitWidth: openText.implicitWidth + 24
            implicitHeight: openText.implicitHeight + 10
            onActivated: card.controller?.openSession(card.sessionID)
            Rectangle {
                anchors.fill: parent
                radius: 6
                color: Qt.rgba(1, 1, 1, 0.10)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.18)
            }
            Text {
                id: openText
                anchors.centerIn: parent
                text: qsTrId("island.question.openInChat")
                color: Qt.rgba(1, 1, 1, 0.92)
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
        IslandActionButton {
            objectName: "deferredSkipButton"
            busy: card.inFlight
            accessibleName: skipText.text
            implicitWidth: skipText.implicitWidth
            implicitHeight: skipText.implicitHeight
            onActivated: card.controller?.skipQuestion(card.requestID)
            Text {
                id: skipText
                text: qsTrId("island.question.skip")
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: 12
            }
        }
    }

    Text {
        visible: card.isInline && text !== ""
        Layout.fillWidth: true
        text: card.prompt
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.95)
        font.pixelSize: 13
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        maximumLineCount: 3
    }
    // A positioner for the remade options (see the focused question's).
    Column {
        visible: card.isInline
        Layout.fillWidth: true
        spacing: card.spacing
        Repeater {
            model: card.isInline ? card.options : null
            IslandQuestionOption {
                width: parent.width
                requestID: card.requestID
                questionID: card.questionID
                inFlight: card.inFlight
                controller: card.controller
            }
        }
    }
    IslandQuestionFooter {
        visible: card.isInline
        Layout.fillWidth: true
        sessionID: card.sessionID
        requestID: card.requestID
        inFlight: card.inFlight
        allowOther: card.allowOther
        controller: card.controller
    }
    Text {
        objectName: "questionError"
        visible: text !== ""
        Layout.fillWidth: true
        text: card.error
        textFormat: Text.PlainText
        color: Qt.rgba(1, 0.23, 0.19, 0.85)
        font.pixelSize: 11
        wrapMode: Text.Wrap
        maximumLineCount: 2
    }
}
