import QtQuick
import Vantor.Design

// A label whose icon is a line icon: the icon, then the title. `text` is
// shown as given; set `localized` to look it up as a translation id.
Row {
    id: root
    property string text: ""
    property bool localized: false
    property string vantorIcon: ""
    property real size: VantorIconMetrics.control
    property color color: Theme.vdTextPrimary
    property font font: VdFont.vdCaption

    spacing: 6

    VantorIcon {
        name: root.vantorIcon
        size: root.size
        color: root.color
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        text: root.localized && root.text !== "" ? qsTrId(root.text) : root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.color
        anchors.verticalCenter: parent.verticalCenter
    }
}
