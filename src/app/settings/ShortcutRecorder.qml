import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// Records, shows and clears the global shortcut stored under `shortcutName`:
// click, then press the combination; Escape gives up. A combination it
// cannot take is told under it (and to a screen reader), and it goes on
// recording.
ColumnLayout {
    id: recorder

    property string shortcutName: ""
    // What the shortcut does, as the label beside the recorder says it
    // ("Quick panel hotkey:"): a screen reader reads it with the keys.
    property string purpose: ""
    property bool recording: false
    // Why the last combination pressed was not taken; empty for none.
    property string refusal: ""
    // Re-read whenever the chooser says a recording changed (a read of the
    // revision that the binding uses, so that compiled bindings keep it).
    property int revision: 0
    readonly property string shortcutText: recorder.revision >= 0
                                           ? TriggerConfig.shortcutText(recorder.shortcutName) : ""
    // Why the recorded combination does nothing (another application holds
    // it): told under the recorder while it lasts, and once as it comes.
    property int problemRevision: 0
    readonly property string keysProblem: recorder.revision >= 0 && recorder.problemRevision >= 0
                                          ? TriggerConfig.grabProblem(recorder.shortcutName) : ""
    // What the line under the recorder says: the last press refused while
    // recording, else what is wrong with the recorded combination.
    readonly property string told: recorder.refusal !== "" ? recorder.refusal
                                                          : (recorder.recording ? ""
                                                                                : recorder.keysProblem)

    spacing: 4
    onRecordingChanged: if (!recording) refusal = ""
    onKeysProblemChanged: if (keysProblem !== "") refusalAnnouncer.announce(keysProblem)

    Connections {
        target: TriggerConfig
        function onShortcutChanged(name) {
            if (name === recorder.shortcutName)
                recorder.revision++
        }
        function onGrabProblemChanged(name) {
            if (name === recorder.shortcutName)
                recorder.problemRevision++
        }
    }

    RowLayout {
        spacing: 4

        VdButton {
            id: field
            objectName: "shortcutRecorderField"
            variant: VdButton.Secondary
            focusPolicy: Qt.StrongFocus
            // While recording, Return is a key like the others: recorded
            // with a modifier, told without one.
            returnPresses: !recorder.recording
            text: recorder.recording ? qsTrId("Type Shortcut")
                                     : (recorder.shortcutText !== "" ? recorder.shortcutText
                                                                     : qsTrId("Record Shortcut"))
            //% "%1 %2"
            Accessible.name: recorder.purpose === "" ? text
                                                     : qsTrId("shortcutRecorder.accessibleName")
                                                       .arg(recorder.purpose).arg(text)
            Accessible.description: recorder.told
            onClicked: { recorder.recording = true; field.forceActiveFocus() }
            onActiveFocusChanged: if (!activeFocus) recorder.recording = false
            Keys.onPressed: (event) => {
                if (!recorder.recording)
                    return
                // Tab on its own goes on to the next control: recording
                // never holds the keyboard.
                const chord = Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier
                if ((event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab)
                        && !(event.modifiers & chord))
                    return
                event.accepted = true
                if (event.key === Qt.Key_Escape) {
                    recorder.recording = false
                    return
                }
                if (TriggerConfig.recordShortcut(recorder.shortcutName, event.key, event.modifiers)) {
                    recorder.recording = false
                    return
                }
                const why = TriggerConfig.refusalOf(event.key, event.modifiers)
                if (why === "")
                    return
                recorder.refusal = why
                if (!event.isAutoRepeat)
                    refusalAnnouncer.announce(why)
            }
        }
        VdButton {
            objectName: "shortcutRecorderClear"
            visible: recorder.shortcutText !== "" && !recorder.recording
            variant: VdButton.Icon
            iconName: "xmark"
            Accessible.name: qsTrId("Clear Shortcut")
            onClicked: TriggerConfig.clearShortcut(recorder.shortcutName)
        }
    }

    Text {
        objectName: "shortcutRecorderRefusal"
        visible: recorder.told !== ""
        Layout.preferredWidth: Math.max(field.implicitWidth, 240)
        text: recorder.told
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: VdFont.poppins(12)
        color: Theme.vdTextSecondary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    VdAnnouncer {
        id: refusalAnnouncer
        alert: true
    }
}
