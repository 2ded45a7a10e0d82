import QtQuick
import QtQuick.Controls

// The buttons of a VdAlertDialog, in a row at its trailing edge: VdButtons,
// each with its role in the dialog (DialogButtonBox.buttonRole).
DialogButtonBox {
    alignment: Qt.AlignRight
    spacing: 8
    padding: 20
    topPadding: 16
    background: null
    // A row of buttons, not the tabs of pages a button box says it is.
    readonly property int accessibleRole: Accessible.Pane
}
