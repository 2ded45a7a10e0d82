import QtQuick
import Vantor.Design
import Vantor.App

// The small white speech bubble beside the pane's avatar, with two dots
// trailing down towards it. Its size follows the avatar, its widest the
// pane; it fades and scales in from its bottom-leading corner and takes no
// clicks. Place its (x, y) at the avatar frame's top-trailing corner: it
// shifts itself by its trailing guide and 30 % of its height.
Item {
    id: bubble
    objectName: "agentThoughtBubble"

    // "profile", "starterPrompts", "chat", or "" for none.
    property string hint: ""
    property real avatarSize: 110
    property real panelWidth: 480

    readonly property real base: AgentPresentation.bubbleBaseSize(avatarSize)
    readonly property real maxWidth: AgentPresentation.bubbleMaxWidth(avatarSize, panelWidth)
    readonly property real trailingGuide: AgentPresentation.bubbleTrailingGuide(avatarSize)
    readonly property string message: AgentPresentation.bubbleMessage(hint)
    // The last message shown, kept while the bubble fades out.
    property string shownMessage: ""
    onMessageChanged: if (message !== "") shownMessage = message
    Component.onCompleted: shownMessage = message

    enabled: false
    width: stack.width
    height: stack.height
    transform: Translate { x: -bubble.trailingGuide; y: -0.3 * bubble.height }
    transformOrigin: Item.BottomLeft
    opacity: hint !== "" ? 1 : 0
    scale: hint !== "" ? 1 : 0.85
    visible: opacity > 0
    Behavior on opacity { SpringAnimation { spring: 5; damping: 0.45; epsilon: 0.01 } }
    Behavior on scale { SpringAnimation { spring: 5; damping: 0.45; epsilon: 0.005 } }

    Column {
        id: stack
        spacing: Math.max(5, bubble.base * 0.32)

        Item {
            id: cloud
            width: Math.min(messageText.implicitWidth + bubble.base * 2.8, bubble.maxWidth)
            height: messageText.height + bubble.base * 2
            SoftShadow {
                anchors.fill: parent
                radius: 20
                blur: 2
                offsetY: 1
                strength: 0.10
                layers: 3
            }
            SoftShadow {
                anchors.fill: parent
                radius: 20
                blur: 18
                offsetY: 8
                strength: 0.20
            }
            Rectangle {
                anchors.fill: parent
                radius: 20
                color: "white"
            }
            Text {
                id: messageText
                objectName: "agentThoughtBubbleText"
                x: bubble.base * 1.4
                y: bubble.base
                width: cloud.width - bubble.base * 2.8
                text: bubble.shownMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: bubble.base
                font.weight: Font.Medium
                color: Qt.rgba(0, 0, 0, 0.84)
            }
        }
        Repeater {
            model: [{ size: 0.7, indent: 0.45 }, { size: 0.4, indent: 0.1 }]
            Item {
                required property var modelData
                x: bubble.base * modelData.indent
                width: bubble.base * modelData.size
                height: width
                SoftShadow {
                    anchors.fill: parent
                    radius: width / 2
                    blur: 1
                    offsetY: 0.5
                    strength: 0.08
                    layers: 2
                }
                SoftShadow {
                    anchors.fill: parent
                    radius: width / 2
                    blur: 5
                    offsetY: 2
                    strength: 0.18
                    layers: 4
                }
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "white"
                }
            }
        }
    }
}
