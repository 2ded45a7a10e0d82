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
    // Given a width (a layout's), a longer text wraps within it, the icon
    // beside its first line, instead of running past the label's end.
    property bool wraps: false

    spacing: 6

    VantorIcon {
        name: root.vantorIcon
        size: root.size
        color: root.color
        anchors.verticalCenter: root.wraps ? undefined : parent.verticalCenter
        y: root.wraps ? Math.max(0, (label.contentHeight / Math.max(1, label.lineCount) - root.size) / 2) : 0
    }
    Text {
        id: label
        width: root.wraps ? Math.max(0, root.width - root.size - root.spacing) : implicitWidth
        text: root.localized && root.text !== "" ? qsTrId(root.text) : root.text
        textFormat: Text.PlainText
        wrapMode: root.wraps ? Text.Wrap : Text.NoWrap
        font: root.font
        color: root.color
        anchors.verticalCenter: root.wraps ? undefined : parent.verticalCenter
    }
}
