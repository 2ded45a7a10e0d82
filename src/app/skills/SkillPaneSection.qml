import QtQuick
import QtQuick.Layouts
import Vantor.Design

// A titled section of a skill pane: the title above a rounded card on a thin
// translucent wash. The content is laid out in the card's inner width.
ColumnLayout {
    id: section

    property string title: ""
    property real cardPadding: 12
    default property alias content: inner.data

    spacing: 6

    Text {
        text: section.title
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: Theme.vdTextSecondary
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: inner.height + 2 * section.cardPadding
        radius: 8
        color: Theme.faded(Theme.vdSurface, 0.55)
        border.width: 0.5
        border.color: Theme.faded(Theme.vdBorderColor, 0.6)

        Item {
            id: inner
            x: section.cardPadding
            y: section.cardPadding
            width: parent.width - 2 * section.cardPadding
            height: childrenRect.height
        }
    }
}
