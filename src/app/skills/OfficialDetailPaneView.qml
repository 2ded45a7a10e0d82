import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The selected official skill: its seal badge, name and the install control
// (installing, installed, or the install button), then its description.
Item {
    id: pane

    // The skill: name, description, installed.
    property officialSkillDetail skill
    property bool isInstalling: false
    property color accentColor: Qt.rgba(0.30, 0.52, 0.90, 1)

    signal install()

    objectName: "officialDetailPane"

    SkillPaneScrollView {
        id: scroll
        objectName: "officialDetailScroll"
        anchors.fill: parent

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 18

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 28
                spacing: 12
                SkillBadge {
                    Layout.alignment: Qt.AlignHCenter
                    diameter: 110
                    tint: pane.accentColor
                    iconName: "seal.fill"
                    iconSize: 44
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        objectName: "officialDetailName"
                        Layout.fillWidth: true
                        Layout.leftMargin: 24
                        Layout.rightMargin: 24
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: pane.skill.name
                        textFormat: Text.PlainText
                        font.pixelSize: 22
                        font.weight: Font.DemiBold
                        color: Theme.vdTextPrimary
                    }
                    SubtitleTag {
                        Layout.alignment: Qt.AlignHCenter
                        text: "Skills.Tab.Official"
                        font: VdFont.poppins(13)
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                implicitHeight: Math.max(installButton.implicitHeight, installing.implicitHeight)
                Row {
                    id: installing
                    objectName: "officialInstallingRow"
                    anchors.centerIn: parent
                    visible: pane.isInstalling
                    spacing: 6
                    ActivitySpinner {
                        anchors.verticalCenter: parent.verticalCenter
                        size: 14
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTrId("Skills.Store.Action.Installing")
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: Theme.vdTextSecondary
                    }
                }
                Text {
                    objectName: "officialInstalled"
                    anchors.centerIn: parent
                    visible: !pane.isInstalling && pane.skill.installed
                    text: qsTrId("Skills.Store.Action.Installed")
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Theme.vdTextSecondary
                }
                VdButton {
                    id: installButton
                    objectName: "officialInstall"
                    anchors.centerIn: parent
                    visible: !pane.isInstalling && !pane.skill.installed
                    variant: VdButton.Primary
                    text: qsTrId("Skills.Store.Action.Install")
                    onClicked: pane.install()
                }
            }

            SkillPaneSection {
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                Layout.bottomMargin: 24
                title: qsTrId("Skills.Detail.Description")
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: pane.skill.description === "" ? qsTrId("Skills.Detail.NoDescription")
                                                                 : pane.skill.description
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Theme.vdTextPrimary
                }
            }
        }
    }
}
