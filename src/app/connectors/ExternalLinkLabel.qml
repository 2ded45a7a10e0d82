import QtQuick
import Vantor.Design

// A registration sheet's link to an outside console: the underlined text
// and the outward arrow in the link blue, the pointing hand over it. It
// opens only https addresses, through the desktop's handling of links.
// Tab reaches it; Space and Return open it.
VdClickable {
    id: link

    property string text: ""
    property url url: ""

    visible: url.toString().startsWith("https://")
    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight
    accessibleRole: Accessible.Link
    accessibleName: text
    focusRadius: 4
    onClicked: if (link.visible) WebLinks.open(String(link.url))
    // The link blue moved the least that reads on the sheet's surface, in
    // either appearance (as drawn, it falls short of 4.5:1 on both).
    readonly property color linkColor: Theme.readableText(Theme.linkBlue, "transparent")

    Row {
        id: content
        spacing: 4
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: link.text
            textFormat: Text.PlainText
            font.family: VdFont.poppins(13).family
            font.pixelSize: 13
            font.underline: true
            color: link.linkColor
        }
        VantorIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow.up.right.square"
            size: 10
            color: link.linkColor
        }
    }
    PointerCursor {}
}
