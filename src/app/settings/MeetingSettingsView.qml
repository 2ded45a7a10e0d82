import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The Meeting settings pane: the custom vocabulary sent with each
// transcription, the switch for automatic detection of meeting
// applications and the privacy note. Without meeting capture a warning
// heads the form and the switch is off limits.
Flickable {
    id: pane
    objectName: "meetingSettingsView"

    // The settings view's state, which keeps the unsaved draft.
    property SettingsViewState viewState: null
    readonly property alias model: settings

    clip: true
    contentWidth: width
    contentHeight: form.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { }

    MeetingSettingsModel {
        id: settings
        viewState: pane.viewState
    }
    Component.onCompleted: settings.appear()
    onVisibleChanged: if (visible) settings.refresh()

    component SectionHeader: Text {
        Layout.fillWidth: true
        Layout.topMargin: 8
        textFormat: Text.PlainText
        font: VdFont.poppinsMedium(13)
        color: Theme.vdTextSecondary
    }

    // An icon beside a sentence, centred on it, the sentence wrapping in the
    // room the icon leaves. Placed by hand, not by a row layout: the layout
    // kept the icon where it had centred it while the sentence was wrapped at
    // the pane's first, narrower width, a line below the sentence.
    component IconNote: Item {
        property alias icon: noteIcon.name
        property alias iconColor: noteIcon.color
        property alias text: noteText.text
        property alias font: noteText.font

        Layout.fillWidth: true
        implicitWidth: noteText.x + noteText.implicitWidth
        implicitHeight: Math.max(noteIcon.height, noteText.implicitHeight)
        VantorIcon {
            id: noteIcon
            anchors.verticalCenter: parent.verticalCenter
            size: 14
        }
        Text {
            id: noteText
            x: noteIcon.width + 8
            width: parent.width - x
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.vdTextSecondary
        }
    }

    ColumnLayout {
        id: form
        x: 24
        y: 24
        width: pane.width - 48
        spacing: 12

        // ---- Capture unavailable.
        IconNote {
            objectName: "meetingCaptureWarning"
            visible: !settings.captureAvailable
            icon: "exclamationmark.triangle"
            iconColor: Theme.vdWarning
            text: qsTrId("meeting.start.blocked.capture_unmet")
            font: VdFont.poppins(13)
        }

        // ---- The vocabulary.
        SectionHeader { text: qsTrId("Settings.Meetings.Vocabulary.Header") }
        // A column, not a layout: a layout inside the form that is made
        // while the form first takes its width (a pane opened from another)
        // can miss that its wrapped lines grew, and then no longer places
        // the status and the message that show later, which stay drawn over
        // the count. A column places what shows whenever it shows.
        Column {
            id: vocabulary
            Layout.fillWidth: true
            // Its lines take the width the form gives it, not the other way.
            Layout.preferredWidth: 0
            Layout.topMargin: 2
            Layout.bottomMargin: 2
            spacing: 10
            Text {
                width: vocabulary.width
                text: qsTrId("Settings.Meetings.Vocabulary.Intro")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: VdFont.poppins(13)
                color: Theme.vdTextPrimary
            }
            ScrollView {
                id: editorScroll
                width: vocabulary.width
                height: Math.min(132, Math.max(76, editor.implicitHeight))
                // The editor wraps at the view's width: wider, its field's
                // right edge would be cut off.
                contentWidth: availableWidth
                // The field's box is the view's own background, outside the
                // area it clips, so that its outline and glow show whole (as
                // the editor's own, held by the view at the view's size, lost
                // its right and bottom sides); the text scrolls inside it.
                padding: 1
                background: VdFieldChrome {
                    objectName: "meetingVocabularyBox"
                    variant: VdFieldChrome.Subtle
                    focused: editor.activeFocus
                }
                VdTextArea {
                    id: editor
                    objectName: "meetingVocabularyEditor"
                    background: null
                    variant: VdFieldChrome.Subtle
                    font: VdFont.poppins(13)
                    // Only while the editor is empty and not focused.
                    placeholderText: activeFocus ? "" : qsTrId("Settings.Meetings.Vocabulary.Placeholder")
                    // The dimmer shade, as it reads in the box.
                    placeholderTextColor: Theme.readableText(Theme.faded(Theme.vdTextSecondary, 0.72),
                                                             Theme.vdSurface)
                    text: settings.text
                    textFormat: TextEdit.PlainText
                    Accessible.name: qsTrId("Settings.Meetings.Vocabulary.Header")
                    onTextChanged: if (text !== settings.text) settings.setText(text)
                }
            }
            Text {
                width: vocabulary.width
                text: qsTrId("Settings.Meetings.Vocabulary.SeparatorGuide")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: VdFont.poppins(12)
                color: Theme.vdTextSecondary
            }
            RowLayout {
                objectName: "meetingVocabularyMessage"
                width: vocabulary.width
                visible: settings.message !== ""
                spacing: 6
                VantorIcon {
                    name: "exclamationmark.triangle.fill"
                    size: 12
                    color: Theme.vdDestructive
                }
                Text {
                    objectName: "meetingVocabularyMessageText"
                    Layout.fillWidth: true
                    text: settings.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VdFont.poppins(12)
                    color: Theme.vdDestructive
                }
            }
            RowLayout {
                width: vocabulary.width
                spacing: 8
                Text {
                    objectName: "meetingVocabularyCount"
                    text: settings.countText
                    textFormat: Text.PlainText
                    font: VdFont.poppins(12)
                    color: Theme.vdTextSecondary
                }
                Text {
                    objectName: "meetingVocabularyUnsaved"
                    visible: settings.status === "unsaved"
                    text: qsTrId("Settings.Meetings.Vocabulary.Unsaved")
                    textFormat: Text.PlainText
                    font: VdFont.poppins(12)
                    color: Theme.vdWarning
                }
                RowLayout {
                    objectName: "meetingVocabularySaved"
                    visible: settings.status === "saved"
                    spacing: 4
                    VantorIcon {
                        name: "checkmark.circle.fill"
                        size: 12
                        color: Theme.vdSuccess
                    }
                    Text {
                        text: qsTrId("Settings.Meetings.Vocabulary.Saved")
                        textFormat: Text.PlainText
                        font: VdFont.poppins(12)
                        color: Theme.vdSuccess
                    }
                }
                Item { Layout.fillWidth: true }
                VdButton {
                    objectName: "meetingVocabularySave"
                    variant: VdButton.Tinted
                    text: qsTrId("Save")
                    enabled: settings.canSave
                    onClicked: settings.save()
                }
            }
        }
        Text {
            Layout.fillWidth: true
            text: qsTrId("Settings.Meetings.Vocabulary.Usage")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
        }

        // ---- Automatic detection.
        SectionHeader { text: qsTrId("Settings.Meetings.AutoDetect.Header") }
        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Settings.Meetings.AutoDetect.Label")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VdFont.poppins(13)
                    color: Theme.vdTextPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Settings.Meetings.AutoDetect.Detail")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VdFont.poppins(12)
                    color: Theme.vdTextSecondary
                }
            }
            VdSwitch {
                objectName: "meetingAutoDetectSwitch"
                Layout.alignment: Qt.AlignTop
                checked: settings.autoDetectEnabled
                enabled: settings.captureAvailable
                Accessible.name: qsTrId("Settings.Meetings.AutoDetect.Label")
                onToggled: settings.autoDetectEnabled = checked
            }
        }

        // ---- Privacy.
        SectionHeader { text: qsTrId("Settings.Meetings.Privacy.Header") }
        IconNote {
            objectName: "meetingPrivacyNote"
            icon: "lock.shield"
            iconColor: Theme.vdSuccess
            text: qsTrId("Settings.Meetings.Privacy.Note")
            font: VdFont.poppins(12)
        }
    }
}
