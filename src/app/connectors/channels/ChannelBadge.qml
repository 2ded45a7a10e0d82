import QtQuick
import QtQuick.Layouts
import Vantor.Design

// The family of a channel install's health badges: a dot and a short text
// on a capsule tinted with the same colour; `toneName` is one of the design
// tokens' names.
Rectangle {
    id: badgeView

    property string text: ""
    property string toneName: ""
    readonly property color tone: {
        switch (toneName) {
        case "success": return Theme.vdSuccess
        case "warning": return Theme.vdWarning
        case "destructive": return Theme.vdDestructive
        default: return Theme.vdTextSecondary
        }
    }

    implicitWidth: badgeRow.implicitWidth + 14
    implicitHeight: badgeRow.implicitHeight + 6
    radius: height / 2
    color: Theme.faded(tone, 0.12)

    Row {
        id: badgeRow
        anchors.centerIn: parent
        spacing: 4
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: badgeView.tone
        }
        Text {
            objectName: "badgeText"
            anchors.verticalCenter: parent.verticalCenter
            text: badgeView.text
            textFormat: Text.PlainText
            color: badgeView.tone
            font: VdFont.poppins(12)
        }
    }
}
