import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The welcome panel of a page without installed skills: what skills are, a
// link to the marketplace, three example ideas and the two ways to create
// one. At least as tall as `minimumHeight`, so it sits centred when it fits.
ColumnLayout {
    id: panel

    property real minimumHeight: 0
    property var examples: []

    // `fromKeyboard`: the link had the keyboard, which is to go on.
    signal browseMarketplace(bool fromKeyboard)
    signal createInChat()
    signal createManually()

    objectName: "skillsEmptyState"
    spacing: 12

    Item {
        Layout.fillHeight: true
        Layout.minimumHeight: Math.max(24, (panel.minimumHeight - content.implicitHeight) / 2)
    }
    ColumnLayout {
        id: content
        Layout.fillWidth: true
        spacing: 12

        VantorIcon {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 6
            name: "book.and.wrench"
            size: 48
            color: Theme.faded(Theme.vdTextSecondary, 0.4)
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("Skills.Installed.Empty.Title")
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Theme.vdTextSecondary
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 4
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTrId("Skills.Installed.Empty.Subtitle")
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.vdTextSecondary
            }
            // The link: Tab reaches it, Space and Return follow it.
            VdClickable {
                objectName: "skillsBrowseMarketplace"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: browseRow.implicitWidth
                implicitHeight: browseRow.implicitHeight
                accessibleRole: Accessible.Link
                accessibleName: browseLabel.text
                focusRadius: 4
                onClicked: panel.browseMarketplace(activeFocus)
                Row {
                    id: browseRow
                    spacing: 2
                    Text {
                        id: browseLabel
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTrId("Skills.Installed.Empty.BrowseLink")
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.underline: browseHover.hovered
                        color: Theme.vdAccent
                    }
                    VantorIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "arrow.right"
                        size: 10
                        color: Theme.vdAccent
                    }
                }
                HoverHandler {
                    id: browseHover
                    cursorShape: Qt.PointingHandCursor
                }
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 420
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 8
            spacing: 6
            Text {
                text: qsTrId("Skills.Installed.Empty.ForExample")
                textFormat: Text.PlainText
                font.pixelSize: 13
                // The card's secondary text: its wash is thinned for that
                // to read, not for a dimmer shade.
                color: Theme.vdTextSecondary
            }
            Repeater {
                model: panel.examples
                delegate: Text {
                    required property string modelData
                    Layout.fillWidth: true
                    text: qsTrId("• \"%1\"").replace("%1", modelData)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Theme.vdTextSecondary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                }
            }
        }
        Row {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            spacing: 12
            VdButton {
                objectName: "skillsCreateInChat"
                variant: VdButton.Primary
                iconName: "text.bubble"
                text: qsTrId("Create in chat")
                onClicked: panel.createInChat()
            }
            VdButton {
                objectName: "skillsCreateManually"
                variant: VdButton.Ghost
                iconName: "plus"
                text: qsTrId("Create manually")
                onClicked: panel.createManually()
            }
        }
    }
    Item {
        Layout.fillHeight: true
        Layout.minimumHeight: Math.max(24, (panel.minimumHeight - content.implicitHeight) / 2)
    }
}
