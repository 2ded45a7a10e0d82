import QtQuick
import QtQuick.Controls
import Vantor.Design

// "Setup guide" of a channel section: the question-mark symbol and the text
// in the accent colour, opening the topic's guide.
Row {
    id: link

    property var page: null
    property string topic: ""
    property string tooltip: ""

    spacing: 4
    VantorIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: "questionmark.circle"
        size: 13
        color: Theme.vdAccent
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: qsTrId("Setup guide")
        color: Theme.vdAccent
        font: VdFont.poppins(13)
    }
    HoverHandler { id: linkHover }
    TapHandler {
        onTapped: if (link.page) link.page.openChannelSetupGuide(link.topic)
    }
    ToolTip.visible: linkHover.hovered
    ToolTip.text: link.tooltip
    PointerCursor {}
}
