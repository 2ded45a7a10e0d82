import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Vantor.Design

// One of the page's eight confirmations: open while its target is set; the
// one destructive button confirms, every other way of closing cancels.
Dialog {
    id: dialog

    property var page: null
    // The page state's confirmation name ("deleteWeCom", ...).
    property string kind: ""
    property bool isOpen: false
    property string message: ""
    property string buttonText: ""

    objectName: "confirm_" + kind
    palette.window: Theme.vdSurface
    palette.windowText: Theme.vdTextPrimary
    palette.text: Theme.vdTextPrimary
    palette.button: Theme.vdSurfaceSecondary
    palette.buttonText: Theme.vdTextPrimary
    palette.base: Theme.vdSurface
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.max(320, Math.min(messageText.implicitWidth, 420) + leftPadding + rightPadding)
    modal: true
    visible: isOpen

    Label {
        id: messageText
        objectName: "confirmMessage_" + dialog.kind
        width: Math.min(implicitWidth, 420)
        wrapMode: Text.Wrap
        text: dialog.message
    }
    footer: DialogButtonBox {
        Button {
            objectName: "confirmCancel_" + dialog.kind
            text: qsTrId("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "confirmButton_" + dialog.kind
            text: dialog.buttonText
            DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
            palette.buttonText: Theme.vdDestructive
            // Runs before the dialog closes: the page copies the target
            // first, then empties it.
            onClicked: if (dialog.page) dialog.page.confirm(dialog.kind)
        }
    }
    onRejected: if (dialog.page) dialog.page.dismissConfirmation(dialog.kind)
    onClosed: if (dialog.page && dialog.isOpen) dialog.page.dismissConfirmation(dialog.kind)
}
