import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The selected installed skill: a spinner while its record loads, the
// failure under a warning sign, else its badge, name and source, the actions
// its category allows, its description, its secrets' state and, once loaded,
// its prompt. Name, description and secrets always come from the summary.
Item {
    id: pane

    // The summary as the split view publishes it.
    property installedSkillDetail skill
    property bool hasDetail: false
    property string prompt: ""
    property bool isLoading: false
    property string error: ""

    signal edit()
    signal uninstall()
    signal configureSecrets()
    signal viewMarketplaceDetails()

    objectName: "skillDetailPane"
    readonly property string state_: isLoading ? "loading" : error !== "" ? "error" : "loaded"

    ActivitySpinner {
        objectName: "skillDetailSpinner"
        anchors.centerIn: parent
        visible: pane.state_ === "loading"
        size: 28
    }

    Column {
        objectName: "skillDetailError"
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 8
        visible: pane.state_ === "error"
        VantorIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "exclamationmark.triangle"
            size: 24
            color: Theme.vdWarning
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: pane.error
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.vdTextSecondary
        }
    }

    SkillPaneScrollView {
        id: scroll
        objectName: "skillDetailScroll"
        anchors.fill: parent
        visible: pane.state_ === "loaded"
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 18

            // Header.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 28
                Layout.bottomMargin: 4
                spacing: 12
                SkillBadge {
                    Layout.alignment: Qt.AlignHCenter
                    diameter: 110
                    tint: pane.skill.name !== "" ? pane.skill.tint : Theme.vdAccent
                    iconName: "bookOpenText"
                    iconSize: 44
                    strokeWidth: 2.4
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        objectName: "skillDetailName"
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
                        text: pane.skill.sourceKey
                        font: VdFont.poppins(13)
                    }
                }
            }

            // Actions: centred on one line where they fit, else wrapped onto
            // more lines, so that none is pushed past the pane's edges.
            Flow {
                id: actions
                objectName: "skillDetailActions"
                readonly property real naturalWidth: {
                    let width = 0
                    let shown = 0
                    for (let i = 0; i < children.length; ++i) {
                        if (children[i].visible) {
                            width += children[i].implicitWidth
                            ++shown
                        }
                    }
                    return width + Math.max(0, shown - 1) * spacing
                }
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.max(1, Math.min(naturalWidth, scroll.availableWidth - 48))
                Layout.maximumWidth: scroll.availableWidth - 48
                spacing: 10
                VdButton {
                    objectName: "skillEditButton"
                    visible: pane.skill.showsEdit
                    variant: VdButton.Primary
                    iconName: "pencil"
                    text: qsTrId("Skills.Installed.Edit")
                    onClicked: pane.edit()
                }
                VdButton {
                    objectName: "skillViewDetailsButton"
                    visible: pane.skill.showsViewDetails
                    variant: VdButton.Primary
                    iconName: "info.circle"
                    text: qsTrId("Skills.Installed.ViewDetails")
                    onClicked: pane.viewMarketplaceDetails()
                }
                VdButton {
                    objectName: "skillSecretsButton"
                    visible: pane.skill.showsConfigureSecrets
                    variant: VdButton.Tinted
                    iconName: "key"
                    text: qsTrId("Skills.Secrets.ConfigureMenu")
                    onClicked: pane.configureSecrets()
                }
                VdButton {
                    objectName: "skillUninstallButton"
                    visible: pane.skill.showsUninstall
                    variant: VdButton.Destructive
                    iconName: "trash"
                    text: qsTrId("Skills.Detail.Uninstall")
                    onClicked: pane.uninstall()
                }
            }

            // Body.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                Layout.bottomMargin: 24
                spacing: 14

                SkillPaneSection {
                    Layout.fillWidth: true
                    title: qsTrId("Skills.Detail.Description")
                    Text {
                        objectName: "skillDetailDescription"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: pane.skill.description === "" ? qsTrId("Skills.Detail.NoDescription")
                                                                     : pane.skill.description
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: Theme.vdTextPrimary
                    }
                }
                SkillPaneSection {
                    id: secretsSection
                    objectName: "skillDetailSecrets"
                    Layout.fillWidth: true
                    visible: pane.skill.secretsStatus === "required" || pane.skill.secretsStatus === "configured"
                    title: qsTrId("Skills.Detail.Secrets")
                    readonly property bool missing: pane.skill.secretsStatus === "required"
                    Row {
                        spacing: 8
                        VantorIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: secretsSection.missing ? "key.fill" : "key"
                            size: 12
                            color: secretsSection.missing ? Theme.vdWarning : Theme.vdTextSecondary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: secretsSection.missing ? qsTrId("Skills.Detail.Secrets.Missing")
                                                                      : qsTrId("Skills.Detail.Secrets.Configured")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: secretsSection.missing ? Theme.vdWarning : Theme.vdTextPrimary
                        }
                    }
                }
                SkillPaneSection {
                    objectName: "skillDetailPrompt"
                    Layout.fillWidth: true
                    visible: pane.hasDetail && pane.prompt !== ""
                    title: qsTrId("Skills.Detail.Prompt")
                    cardPadding: 0
                    ScrollView {
                        id: promptScroll
                        width: parent.width
                        height: Math.min(promptText.implicitHeight, 240)
                        contentWidth: availableWidth
                        clip: true
                        Text {
                            id: promptText
                            objectName: "skillDetailPromptText"
                            width: promptScroll.availableWidth
                            padding: 12
                            wrapMode: Text.Wrap
                            text: pane.prompt
                            textFormat: Text.PlainText
                            font.family: "monospace"
                            font.pixelSize: 12
                            color: Theme.vdTextPrimary
                        }
                    }
                }
            }
        }
    }
}
