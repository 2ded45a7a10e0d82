import QtQuick
import QtQuick.Layouts
import Vantor.Design

// A form's general error line: the warning mark and the text, which wraps
// (the engine's own messages can be long).
RowLayout {
    id: line

    property string text: ""
    // Whether the screen has an error to show; the line shows while it has
    // and its text says something. An alert with no words (its text not yet
    // given) is never shown: a screen reader would read an empty alert.
    property bool shown: false
    // Lines centred (the browser sign-in screens).
    property bool centred: false

    visible: shown && text !== ""
    spacing: 6
    // A screen reader reads it as it shows.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    VantorIcon {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 2
        name: "exclamationmark.triangle"
        size: 13
        color: Theme.vdDestructive
    }
    Text {
        Layout.fillWidth: true
        text: line.text
        textFormat: Text.PlainText
        horizontalAlignment: line.centred ? Text.AlignHCenter : Text.AlignLeft
        wrapMode: Text.Wrap
        font.family: VdFont.vdBody.family
        font.pixelSize: 13
        color: Theme.vdDestructive
    }
}
