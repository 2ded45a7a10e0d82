import QtQuick
import Vantor.Design

// An agent's category on a capsule: its label, or its code when the label
// has no text.
Rectangle {
    id: chip
    objectName: "agentCategoryChip"
    property string label: ""
    property string code: ""

    implicitWidth: chipText.implicitWidth + 16
    implicitHeight: chipText.implicitHeight + 6
    radius: height / 2
    color: Theme.vdSurfaceSecondary
    Text {
        id: chipText
        anchors.centerIn: parent
        text: chip.label !== "" ? chip.label : chip.code
        textFormat: Text.PlainText
        maximumLineCount: 1
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: Theme.vdTextSecondary
    }
}
