import QtQuick
import Vantor.Design

// One turn of an example: a user's text in a trailing bubble, or the
// assistant's tool runs and markdown; other roles, and a user turn without
// text, take no space.
Item {
    id: turnView
    objectName: "agentExampleTurn"

    // {"role", "text", "markdown", "toolRuns"}.
    property var turn: null
    property real userBubbleMaxWidth: 480

    readonly property bool isUser: turn !== null && turn.role === "user" && turn.text !== ""
    readonly property bool isAssistant: turn !== null && turn.role === "assistant"

    implicitHeight: isUser ? bubble.height : isAssistant ? assistant.implicitHeight : 0
    visible: implicitHeight > 0

    Rectangle {
        id: bubble
        objectName: "agentExampleUserBubble"
        visible: turnView.isUser
        anchors.right: parent.right
        width: Math.min(userText.implicitWidth + 24, turnView.userBubbleMaxWidth,
                        Math.max(0, turnView.width - 40))
        height: userText.height + 16
        radius: 14
        color: Theme.faded(Theme.vdAccent, 0.14)
        TextEdit {
            id: userText
            x: 12
            y: 8
            width: bubble.width - 24
            text: turnView.isUser ? turnView.turn.text : ""
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font.pixelSize: 15
            color: Theme.vdTextPrimary
        }
    }

    Column {
        id: assistant
        visible: turnView.isAssistant
        width: Math.max(0, turnView.width - 40)
        spacing: 8
        Column {
            spacing: 4
            visible: turnView.isAssistant && turnView.turn.toolRuns.length > 0
            Repeater {
                model: turnView.isAssistant ? turnView.turn.toolRuns : []
                AgentToolRunChip {
                    required property var modelData
                    tool: modelData.tool
                    summary: modelData.summary
                    maximumWidth: assistant.width
                }
            }
        }
        ExampleMarkdownView {
            visible: turnView.isAssistant && turnView.turn.markdown !== ""
            width: assistant.width
            markdown: turnView.isAssistant ? turnView.turn.markdown : ""
        }
    }
}
