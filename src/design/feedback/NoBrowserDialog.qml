import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design

// Shown when no web browser could be opened for an address: says so and
// offers the address, selectable, with a button that copies it. Escape and
// Close dismiss it.
VdAlertDialog {
    id: dialog
    objectName: "noBrowserDialog"
    width: 440
    visible: WebLinks.failedAddress !== ""
    title: qsTrId("Browser.Unavailable.Title")
    ColumnLayout {
        width: dialog.availableWidth
        spacing: 10
        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: qsTrId("Browser.Unavailable.Message")
        }
        TextField {
            id: address
            objectName: "noBrowserAddress"
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            text: WebLinks.failedAddress
            Accessible.name: qsTrId("Browser.Unavailable.Address")
            color: Theme.vdTextPrimary
            font.pixelSize: 12
            background: Rectangle {
                radius: 6
                color: Theme.vdSurfaceSecondary
                border.width: 1
                border.color: Theme.vdBorderColor
            }
        }
    }
    footer: VdAlertButtons {
        VdButton {
            objectName: "noBrowserClose"
            variant: VdButton.Ghost
            text: qsTrId("Close")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            onClicked: WebLinks.dismiss()
        }
        VdButton {
            id: copy
            objectName: "noBrowserCopy"
            property bool copied: false
            variant: VdButton.Primary
            text: copied ? qsTrId("Copied") : qsTrId("Browser.Unavailable.Copy")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            onClicked: {
                WebLinks.copyFailedAddress()
                copied = true
            }
        }
    }
    onOpened: {
        copy.copied = false
        address.selectAll()
    }
    onClosed: WebLinks.dismiss()
}
