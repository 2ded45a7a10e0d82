import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// The frame and row of the quota and credit banners: a bold line over an
// optional caption, a button to the Plans & Billing page and a dismiss
// cross, on a tinted rounded background.
Rectangle {
    id: root

    property string heading: ""
    property string caption: ""
    property string actionTitle: ""
    signal actionTriggered()
    signal dismissed()

    implicitHeight: row.implicitHeight + 24
    radius: 8

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "bannerHeading"
                Layout.fillWidth: true
                text: root.heading
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                font.weight: Font.Bold
                color: Theme.vdTextPrimary
            }
            Text {
                objectName: "bannerCaption"
                Layout.fillWidth: true
                visible: root.caption !== ""
                text: root.caption
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: Theme.vdTextSecondary
            }
        }
        VdButton {
            objectName: "bannerAction"
            variant: VdButton.Primary
            text: root.actionTitle
            font.pixelSize: 12
            topPadding: 4
            leftPadding: 10
            onClicked: root.actionTriggered()
        }
        VdButton {
            objectName: "bannerDismiss"
            variant: VdButton.Icon
            iconName: "xmark"
            iconSize: 11
            Accessible.name: qsTrId("Chat.Banner.Dismiss")
            onClicked: root.dismissed()
        }
    }
}
