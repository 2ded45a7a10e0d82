import QtQuick
import Vantor.Design

// A one-line secondary label led by a tiny dot. `text` is a translation id;
// an id without an entry shows as it is.
Item {
    id: root
    property string text: ""
    property font font: VdFont.vdCaption

    implicitWidth: 2 + 4 + label.implicitWidth
    implicitHeight: label.implicitHeight

    Rectangle {
        width: 2
        height: 2
        radius: 1
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.vdTextSecondary
    }
    Text {
        id: label
        x: 6
        width: Math.max(0, root.width - 6)
        anchors.verticalCenter: parent.verticalCenter
        text: root.text === "" ? "" : qsTrId(root.text)
        textFormat: Text.PlainText
        font: root.font
        color: Theme.vdTextSecondary
        maximumLineCount: 1
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
    }
}
