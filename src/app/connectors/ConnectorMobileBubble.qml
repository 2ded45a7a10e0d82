import QtQuick
import QtQuick.Layouts
import Vantor.Design

// One message on the phone mock-up: the person's at the right edge in the
// channel's colour, the agent's at the left edge. The phone shows no names.
RowLayout {
    id: bubbleRow

    property var message: ({})
    property color brandColor: "transparent"
    readonly property bool isVantor: message.isVantor === true

    spacing: 0

    Item {
        visible: !bubbleRow.isVantor
        Layout.fillWidth: true
        Layout.minimumWidth: 32
    }
    Rectangle {
        objectName: "mobileBubble"
        Layout.maximumWidth: bubbleRow.width - 32
        implicitWidth: bubbleText.implicitWidth + 26
        implicitHeight: bubbleText.implicitHeight + 20
        radius: 14
        color: bubbleRow.isVantor ? Theme.faded(Theme.vdSurfaceSecondary, 0.92)
                                  : bubbleRow.brandColor
        Text {
            id: bubbleText
            objectName: "mobileBubbleText"
            x: 13
            y: 10
            width: Math.min(implicitWidth, parent.width - 26)
            text: bubbleRow.message.body !== undefined ? bubbleRow.message.body : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: Font.Medium
            color: bubbleRow.isVantor ? Theme.vdTextPrimary : "white"
        }
    }
    Item {
        visible: bubbleRow.isVantor
        Layout.fillWidth: true
        Layout.minimumWidth: 32
    }
}
