import QtQuick
import QtQuick.Layouts
import Vantor.Design

// A hint line under a control of the editor's sections: 12 points, in the
// secondary text colour, wrapping within the section.
Text {
    Layout.fillWidth: true
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.family: VdFont.vdBody.family
    font.pixelSize: 12
    color: Theme.vdTextSecondary
}
