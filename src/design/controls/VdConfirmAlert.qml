import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design

// A modal confirmation over the window: a heading, a message, Cancel and one
// destructive confirming button. Escape closes it.
Dialog {
    id: alert

    property string heading: ""
    property string message: ""
    property string confirmText: ""
    signal confirmed()
    signal cancelled()

    // What a screen reader calls the alert: its heading, as a dialog's
    // title (the heading is drawn below, not in a header of the dialog's).
    title: heading
    header: null

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 20
    width: 360
    // Takes the keyboard while open, so that Escape reaches it.
    focus: true
    closePolicy: Popup.CloseOnEscape
    VdFocusReturn { id: focusReturn; popup: alert }
    // The keyboard goes to Cancel, with its ring: a screen reader reads an
    // answer at once, and the destructive one is never a key away.
    onOpened: focusReturn.focusFirstControl(item => item.variant === VdButton.DestructiveFilled)
    background: VdAlertCard {}
    // Dims what lies behind, in the dark appearance too: what is behind the
    // question cannot be used meanwhile.
    Overlay.modal: VdBackdrop {
        objectName: "alertDimmer"
    }
    contentItem: ColumnLayout {
        spacing: 10
        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: alert.heading
            textFormat: Text.PlainText
            font: VdFont.poppinsMedium(15)
            color: Theme.vdTextPrimary
        }
        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: alert.message
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.vdTextSecondary
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 6
            spacing: 8
            VdButton {
                objectName: alert.objectName + "Cancel"
                variant: VdButton.Ghost
                text: qsTrId("Cancel")
                onClicked: alert.cancelled()
            }
            VdButton {
                objectName: alert.objectName + "Confirm"
                variant: VdButton.DestructiveFilled
                text: alert.confirmText
                onClicked: alert.confirmed()
            }
        }
    }
}
