import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design

// A registration sheet's labelled input: the label, a monospaced subtle
// field and, when set, its error text as the cloud or the form gave it.
ColumnLayout {
    id: group

    property string label: ""
    property string placeholder: ""
    property string value: ""
    property string errorText: ""
    property bool masked: false
    readonly property alias field: input
    signal edited(string text)

    spacing: 4
    Text {
        text: group.label
        textFormat: Text.PlainText
        color: Theme.vdTextSecondary
        font: VdFont.poppins(13)
    }
    VdTextField {
        id: input
        Layout.fillWidth: true
        variant: VdFieldChrome.Subtle
        placeholderText: group.placeholder
        // Named by its label above it (a placeholder is an example, not a
        // name); its error, while there is one, else the placeholder, is its
        // description, so that what is wrong is read again when the keyboard
        // comes back to it.
        accessibleName: group.label !== "" ? group.label : group.placeholder
        Accessible.description: group.errorText !== "" ? group.errorText : group.placeholder
        text: group.value
        echoMode: group.masked ? TextInput.Password : TextInput.Normal
        font.family: "monospace"
        font.pixelSize: 13
        onTextEdited: group.edited(text)
    }
    Text {
        objectName: group.objectName + "Error"
        visible: group.errorText !== ""
        Layout.fillWidth: true
        text: group.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.vdDestructive
        font: VdFont.poppins(12)
        // Read out as it shows, the keyboard staying in the field.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
