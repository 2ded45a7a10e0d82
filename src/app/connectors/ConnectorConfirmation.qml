import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Vantor.Design

// One of the page's eight confirmations: open while its target is set; the
// one destructive button confirms, every other way of closing cancels.
VdAlertDialog {
    id: dialog

    property var page: null
    // The page state's confirmation name ("deleteWeCom", ...).
    property string kind: ""
    property bool isOpen: false
    property string message: ""
    property string buttonText: ""

    objectName: "confirm_" + kind
    width: Math.max(320, Math.min(messageText.implicitWidth, 420) + leftPadding + rightPadding)
    visible: isOpen

    Label {
        id: messageText
        objectName: "confirmMessage_" + dialog.kind
        width: Math.min(implicitWidth, 420)
        wrapMode: Text.Wrap
        text: dialog.message
    }
    footer: VdAlertButtons {
        VdButton {
            objectName: "confirmCancel_" + dialog.kind
            variant: VdButton.Ghost
            text: qsTrId("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        VdButton {
            objectName: "confirmButton_" + dialog.kind
            variant: VdButton.DestructiveFilled
            text: dialog.buttonText
            DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
            // Runs before the dialog closes: the page copies the target
            // first, then empties it.
            onClicked: if (dialog.page) dialog.page.confirm(dialog.kind)
        }
    }
    onRejected: if (dialog.page) dialog.page.dismissConfirmation(dialog.kind)
    onClosed: if (dialog.page && dialog.isOpen) dialog.page.dismissConfirmation(dialog.kind)
}
