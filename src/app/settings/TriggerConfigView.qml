import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The voice trigger row: a picker of the trigger modes and, for the custom
// shortcut only, the shortcut recorder. Picking only reports the mode; the
// caller stores and applies it.
RowLayout {
    id: row
    objectName: "triggerConfigView"

    property string title: ""
    // A HotkeyTriggerMode raw value.
    property string mode: "doubleTapLeft"
    property string shortcutName: TriggerConfig.customShortcutName

    signal modeChosen(string mode)

    spacing: 24

    Text {
        Layout.fillWidth: true
        text: row.title
        textFormat: Text.PlainText
        font: VdFont.poppins(13)
        color: Theme.vdTextPrimary
    }
    RowLayout {
        spacing: 8
        VdDropdown {
            id: picker
            objectName: "triggerModePicker"
            picksValue: true
            Accessible.name: row.title
            text: TriggerConfig.modeTitle(row.mode)
            Repeater {
                model: TriggerConfig.modes
                delegate: VdDropdownItem {
                    id: modeItem
                    // OptionListModel's roles.
                    required property string title
                    required property string value
                    objectName: "triggerMode_" + value
                    width: Math.max(picker.width, implicitWidth)
                    text: title
                    isSelected: row.mode === value
                    onSelect: {
                        const value = modeItem.value
                        Qt.callLater(function () { row.modeChosen(value) })
                    }
                }
            }
        }
        ShortcutRecorder {
            objectName: "triggerShortcutRecorder"
            visible: row.mode === "custom"
            shortcutName: row.shortcutName
            purpose: qsTrId("Voice call shortcut:")
        }
    }
}
