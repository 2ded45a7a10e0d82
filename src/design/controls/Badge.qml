import QtQuick
import Vantor.Design

// A compact label: the text in `color` on a 15 % wash of the same colour.
Item {
    id: root
    property string text: ""
    property color color: Theme.vdAccent

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    Rectangle {
        anchors.fill: parent
        radius: 4
        color: Theme.faded(root.color, 0.15)
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font: VdFont.vdCaption
        color: root.color
    }
}
