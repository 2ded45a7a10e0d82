import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design

// The address a provider needs before it connects, kept minimal until its
// own sheet comes: one field bound to the model's value, its field and form
// errors, Cancel and Continue. Closing by any means resets the form.
Popup {
    id: sheet

    property var page: null
    property var viewModel: null
    readonly property var provider: page ? page.addressProvider : ({})
    readonly property bool isShown: provider.id !== undefined

    objectName: "sheet_integrationAddress"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 420
    modal: true
    padding: 20
    visible: isShown
    closePolicy: Popup.CloseOnEscape
    background: Rectangle {
        radius: 14
        color: Theme.vdSurface
        border.color: Theme.faded(Theme.vdBorderColor, 0.45)
    }
    onClosed: if (page && isShown) page.closeAddressSheet()

    contentItem: ColumnLayout {
        spacing: 10
        Text {
            text: qsTrId("Connect %1").arg(sheet.provider.name || "")
            color: Theme.vdTextPrimary
            font: VdFont.poppinsMedium(17)
        }
        Text {
            Layout.fillWidth: true
            visible: text.length > 0
            text: sheet.provider.hint || ""
            wrapMode: Text.Wrap
            color: Theme.vdTextSecondary
            font: VdFont.poppins(12)
        }
        VdTextField {
            id: field
            objectName: "integrationAddressField"
            Layout.fillWidth: true
            variant: VdFieldChrome.Subtle
            placeholderText: sheet.provider.placeholder || ""
            text: sheet.viewModel ? sheet.viewModel.connectParamValue : ""
            onTextEdited: if (sheet.viewModel) sheet.viewModel.connectParamValue = text
            Keys.onReturnPressed: if (sheet.page) sheet.page.submitAddress()
        }
        Text {
            Layout.fillWidth: true
            objectName: "integrationAddressError"
            visible: text.length > 0
            text: sheet.provider.fieldError || sheet.provider.formError || ""
            wrapMode: Text.Wrap
            color: Theme.vdDestructive
            font: VdFont.poppins(12)
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "integrationAddressCancel"
                text: qsTrId("Cancel")
                variant: VdButton.Secondary
                onClicked: sheet.close()
            }
            VdButton {
                objectName: "integrationAddressContinue"
                text: qsTrId("Continue")
                variant: VdButton.Primary
                enabled: field.text.trim().length > 0
                onClicked: if (sheet.page) sheet.page.submitAddress()
            }
        }
    }
}
