import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// "Setup guide" of a channel section: the question-mark symbol and the text
// in the accent colour, opening the topic's guide. Tab reaches it; Space and
// Return open it.
VdClickable {
    id: link
    objectName: "setupGuide_" + topic

    property IntegrationsPageState page: null
    property string topic: ""
    property string tooltip: ""

    // As wide as its words; in a row held narrower (a narrow card, a longer
    // language) the words wrap under their symbol instead of pushing the
    // row's buttons out of the card. Whole pixels: the row gives its items
    // whole widths, and a fraction less than the words need would break
    // them onto two lines with room to spare.
    implicitWidth: Math.ceil(icon.width + content.spacing + guideLabel.implicitWidth)
    implicitHeight: content.implicitHeight
    Layout.fillWidth: true
    Layout.maximumWidth: implicitWidth
    Layout.minimumWidth: icon.width + content.spacing + 40
    accessibleRole: Accessible.Link
    accessibleName: guideLabel.text
    accessibleDescription: tooltip
    focusRadius: 4
    onClicked: if (link.page) link.page.openChannelSetupGuide(link.topic)

    Row {
        id: content
        spacing: 4
        VantorIcon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            name: "questionmark.circle"
            size: 13
            color: Theme.vdAccent
        }
        Text {
            id: guideLabel
            objectName: "setupGuideLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: link.width - icon.width - content.spacing
            text: qsTrId("Setup guide")
            wrapMode: Text.Wrap
            color: Theme.vdAccent
            font: VdFont.poppins(13)
        }
    }
    HoverHandler { id: linkHover }
    ToolTip.visible: linkHover.hovered
    ToolTip.text: link.tooltip
    PointerCursor {}
}
