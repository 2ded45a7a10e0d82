import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The page frame of every settings pane: a card of bounded width with the
// pane's icon, title and subtitle above the pane's content.
Item {
    id: frame

    property string pane: "general"
    property Component content: null
    readonly property alias contentItem: body.item

    SoftShadow {
        anchors.fill: card
        radius: card.radius
        color: "black"
        strength: 0.08
        blur: 10
        offsetY: 3
    }

    Rectangle {
        id: card
        objectName: "settingsCard"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        width: SettingsPanes.cardWidth(frame.width)
        height: Math.max(0, frame.height - 24)
        radius: 14
        color: Theme.vdSurface
        clip: true

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 18
                Layout.bottomMargin: 18
                spacing: 12

                Rectangle {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    radius: 10
                    color: Theme.faded(Theme.vdAccent, 0.12)
                    VantorIcon {
                        anchors.centerIn: parent
                        name: SettingsPanes.icon(frame.pane)
                        size: 17
                        color: Theme.vdAccent
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "settingsPaneTitle"
                        Layout.fillWidth: true
                        text: SettingsPanes.title(frame.pane)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: VdFont.poppinsMedium(17)
                        color: Theme.vdTextPrimary
                    }
                    Text {
                        objectName: "settingsPaneSubtitle"
                        Layout.fillWidth: true
                        text: SettingsPanes.subtitle(frame.pane)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: VdFont.poppins(13)
                        color: Theme.vdTextSecondary
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: Theme.faded(Theme.vdBorderColor, 0.45)
            }
            Loader {
                id: body
                objectName: "settingsPaneContent"
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: frame.content
            }
        }
    }
    // The inner outline, drawn over the clipped content.
    Rectangle {
        anchors.fill: card
        radius: card.radius
        color: "transparent"
        border.width: 1
        border.color: Theme.faded(Theme.vdBorderColor, 0.55)
    }
}
