import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// Records, shows and clears the global shortcut stored under `shortcutName`:
// click, then press the combination; Escape gives up.
RowLayout {
    id: recorder

    property string shortcutName: ""
    // What the shortcut does, as the label beside the recorder says it
    // ("Quick panel hotkey:"): a screen reader reads it with the keys.
    property string purpose: ""
    property bool recording: false
    // Re-read whenever the chooser says a recording changed (a read of the
    // revision that the binding uses, so that compiled bindings keep it).
    property int revision: 0
    readonly property string shortcutText: recorder.revision >= 0
                                           ? TriggerConfig.shortcutText(recorder.shortcutName) : ""

    spacing: 4

    Connections {
        target: TriggerConfig
        function onShortcutChanged(name) {
            if (name === recorder.shortcutName)
                recorder.revision++
        }
    }

    VdButton {
        id: field
        objectName: "shortcutRecorderField"
        variant: VdButton.Secondary
        focusPolicy: Qt.StrongFocus
        text: recorder.recording ? qsTrId("Type Shortcut")
                                 : (recorder.shortcutText !== "" ? recorder.shortcutText
                                                                 : qsTrId("Record Shortcut"))
        //% "%1 %2"
        Accessible.name: recorder.purpose === "" ? text
                                                 : qsTrId("shortcutRecorder.accessibleName")
                                                   .arg(recorder.purpose).arg(text)
        onClicked: { recorder.recording = true; field.forceActiveFocus() }
        onActiveFocusChanged: if (!activeFocus) recorder.recording = false
        Keys.onPressed: (event) => {
            if (!recorder.recording)
                return
            event.accepted = true
            if (event.key === Qt.Key_Escape) {
                recorder.recording = false
                return
            }
            if (TriggerConfig.recordShortcut(recorder.shortcutName, event.key, event.modifiers))
                recorder.recording = false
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
