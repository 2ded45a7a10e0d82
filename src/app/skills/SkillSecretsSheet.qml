import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The secrets sheet's content: the title, what it is for, one masked field
// per declared secret (a "Configured" badge and an update placeholder for
// those already stored) and Cancel / Save. The state is the form's; typed
// values stay in the masked fields and the form, never in clear.
Item {
    id: sheet

    property SkillSecretsForm form: null

    objectName: "skillSecretsSheet"
    implicitWidth: 480
    implicitHeight: column.implicitHeight + 40

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: sheet.width - 40
        height: sheet.height - 40
        spacing: 16

        Text {
            Layout.fillWidth: true
            text: qsTrId("Skills.Secrets.Title")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppinsMedium(17)
            color: Theme.vdTextPrimary
        }
        Text {
            objectName: "skillSecretsDescription"
            Layout.fillWidth: true
            text: qsTrId("Skills.Secrets.Description").arg(sheet.form ? sheet.form.skillName : "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
        }
        // The fields scroll between the description and the buttons when
        // there are more than the window's height holds; a field the
        // keyboard lands on comes into view. The area reaches past the
        // fields, into the sheet's margin, by the width of their focus glow,
        // which it would cut off.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: fields.implicitHeight
            Flickable {
                id: fieldsScroll
                objectName: "skillSecretsFields"
                readonly property real glow: 4
                x: -glow
                y: -glow
                width: parent.width + 2 * glow
                height: parent.height + 2 * glow
                contentWidth: width
                contentHeight: fields.implicitHeight + 2 * glow
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {
                    policy: ScrollBar.AsNeeded
                }
                ColumnLayout {
                    id: fields
                    x: fieldsScroll.glow
                    y: fieldsScroll.glow
                    width: fieldsScroll.width - 2 * fieldsScroll.glow
                    spacing: 12
                    Repeater {
                        model: sheet.form ? sheet.form.fields : null
                        delegate: ColumnLayout {
                            id: group
                            // SkillSecretFieldListModel's roles.
                            required property string key
                            required property string label
                            required property bool configured
                            Layout.fillWidth: true
                            spacing: 4
                            RowLayout {
                                spacing: 6
                                Text {
                                    text: group.label
                                    textFormat: Text.PlainText
                                    font: VdFont.poppins(13)
                                    color: Theme.vdTextSecondary
                                }
                                Text {
                                    objectName: "skillSecretConfigured-" + group.key
                                    visible: group.configured
                                    text: qsTrId("Skills.Secrets.Configured")
                                    textFormat: Text.PlainText
                                    font.pixelSize: 9
                                    font.weight: Font.Medium
                                    color: Theme.vdSuccess
                                }
                            }
                            VdTextField {
                                objectName: "skillSecretField-" + group.key
                                Layout.fillWidth: true
                                variant: VdFieldChrome.Subtle
                                echoMode: TextInput.Password
                                // Read out by the label above it, as it is seen.
                                accessibleName: group.label
                                placeholderText: group.configured
                                                 ? qsTrId("Skills.Secrets.Placeholder.Update")
                                                 : qsTrId("Skills.Secrets.Placeholder.Enter")
                                onTextEdited: sheet.form.setValue(group.key, text)
                                // Return is the sheet's default key: Save, when enabled.
                                Keys.onReturnPressed: (event) => {
                                    if (sheet.form && sheet.form.canSave)
                                        sheet.form.save()
                                }
                            }
                        }
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item {
                Layout.fillWidth: true
            }
            VdButton {
                objectName: "skillSecretsCancel"
                variant: VdButton.Ghost
                text: qsTrId("Skills.Secrets.Cancel")
                // The secrets being stored are waited for, not left.
                enabled: sheet.form !== null && !sheet.form.isSaving
                onClicked: sheet.form.cancel()
            }
            VdButton {
                objectName: "skillSecretsSave"
                variant: VdButton.Primary
                text: qsTrId("Skills.Secrets.Save")
                enabled: sheet.form !== null && sheet.form.canSave
                onClicked: sheet.form.save()
            }
        }
    }
}
