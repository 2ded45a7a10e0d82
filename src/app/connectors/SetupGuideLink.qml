import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.App

// "Setup guide" of a channel section: the question-mark symbol and the text
// in the accent colour, opening the topic's guide. Tab reaches it; Space and
// Return open it.
VdClickable {
    id: link

    property IntegrationsPageState page: null
    property string topic: ""
    property string tooltip: ""

    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight
    accessibleRole: Accessible.Link
    accessibleName: guideLabel.text
    accessibleDescription: tooltip
    focusRadius: 4
    onClicked: if (link.page) link.page.openChannelSetupGuide(link.topic)

    Row {
        id: content
        spacing: 4
        VantorIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "questionmark.circle"
            size: 13
            color: Theme.vdAccent
        }
        Text {
            id: guideLabel
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("Setup guide")
            color: Theme.vdAccent
            font: VdFont.poppins(13)
        }
    }
    HoverHandler { id: linkHover }
    ToolTip.visible: linkHover.hovered
    ToolTip.text: link.tooltip
    PointerCursor {}
}
