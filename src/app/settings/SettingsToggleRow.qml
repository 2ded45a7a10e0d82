import QtQuick
import QtQuick.Layouts
import Vantor.Design

// One on/off row of the settings: a title, an optional detail line below
// it, and the switch at its natural size aligned with the first line.
RowLayout {
    id: row

    property string title: ""
    // No second line when empty.
    property string detail: ""
    property bool checked: false

    signal toggled(bool on)

    spacing: 24

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppins(13)
            color: Theme.vdTextPrimary
        }
        Text {
            Layout.fillWidth: true
            visible: row.detail !== ""
            text: row.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
        }
    }
    VdSwitch {
        objectName: "settingsToggleSwitch"
        Layout.alignment: Qt.AlignTop
        checked: row.checked
        Accessible.name: row.title
        Accessible.description: row.detail
        onToggled: row.toggled(checked)
    }
}
