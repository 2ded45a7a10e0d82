import QtQuick
import Vantor.Design

// One message on the phone mock-up: the person's at the right edge in the
// channel's colour, the agent's at the left edge, each leaving at least 32
// free on the other side. The phone shows no names. A delegate of the
// messages' model.
Item {
    id: bubbleRow

    required property string body
    required property bool isVantor
    property color brandColor: "transparent"

    implicitHeight: bubble.height

    Rectangle {
        id: bubble
        objectName: "mobileBubble"
        width: Math.min(bubbleText.implicitWidth + 26, Math.max(0, bubbleRow.width - 32))
        height: bubbleText.height + 20
        x: bubbleRow.isVantor ? 0 : bubbleRow.width - width
        radius: 14
        color: bubbleRow.isVantor ? Theme.faded(Theme.vdSurfaceSecondary, 0.92)
                                  : bubbleRow.brandColor
        Text {
            id: bubbleText
            objectName: "mobileBubbleText"
            x: 13
            y: 10
            width: Math.max(0, bubble.width - 26)
            text: bubbleRow.body
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: Font.Medium
            color: bubbleRow.isVantor ? Theme.vdTextPrimary : "white"
        }
    }
}
