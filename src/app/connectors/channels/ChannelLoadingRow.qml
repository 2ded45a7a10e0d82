import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design

// A small progress indicator with its text, while a list loads.
RowLayout {
    id: loadingRow

    property string text: ""

    spacing: 6
    BusyIndicator { implicitWidth: 16; implicitHeight: 16; running: loadingRow.visible }
    Text {
        text: loadingRow.text
        color: Theme.vdTextSecondary
        font: VdFont.poppins(13)
    }
}
