import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design

// A sheet over the editor whose content comes with a later part of the
// editor (the avatar picker, the skill picker): for now it only closes.
// Closing it in any way runs `dismissed`.
Popup {
    id: sheet

    signal dismissed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        radius: 12
        color: Theme.vdSurface
        border.color: Theme.vdBorderColor
    }
    contentItem: ColumnLayout {
        spacing: 14
        Item {
            implicitWidth: 320
            implicitHeight: 80
        }
        VdButton {
            objectName: sheet.objectName + "Close"
            Layout.alignment: Qt.AlignRight
            variant: VdButton.Secondary
            text: qsTrId("Close")
            onClicked: sheet.close()
        }
    }
    onClosed: sheet.dismissed()
}
