import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The store, org or site address a provider needs before it connects. The
// sheet holds nothing of its own: the field, its errors and the connecting
// state are the shared model's, read through the page. Cancel stops this
// provider's connect and closes; any other way out only resets the form.
VdSheet {
    id: sheet
    // What a screen reader calls the sheet: its title.
    accessibleName: sheet.provider ? qsTrId("Connect %1").arg(sheet.provider.name) : ""

    property MCPServersPageState page: null
    property IntegrationsViewModel viewModel: null
    readonly property mcpAddressProviderState provider: page ? page.addressProvider
                                                             : emptyProvider
    // What a sheet without its page shows: nothing.
    property mcpAddressProviderState emptyProvider
    readonly property bool isShown: provider.isShown
    readonly property bool canSubmit: provider.canSubmit
    readonly property bool isConnecting: provider.isConnecting

    function submit() {
        if (page)
            page.submitAddress()
    }
    function cancel() {
        if (page)
            page.cancelAddressSheet()
    }

    objectName: "sheet_integrationAddress"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 460
    modal: true
    padding: 20
    visible: isShown
    // Escape is Cancel, handled below; nothing else closes the sheet.
    closePolicy: Popup.NoAutoClose
    background: Rectangle {
        radius: 14
        color: Theme.vdSurface
        border.color: Theme.faded(Theme.vdBorderColor, 0.45)
    }
    onClosed: if (page && isShown) page.closeAddressSheet()
    onOpened: field.forceActiveFocus()

    contentItem: ColumnLayout {
        spacing: 18
        Keys.onEscapePressed: sheet.cancel()

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "integrationAddressTitle"
                Layout.fillWidth: true
                text: qsTrId("Connect %1").arg(sheet.provider.name)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.vdTextPrimary
                font: VdFont.poppinsMedium(17)
            }
            Text {
                Layout.fillWidth: true
                text: qsTrId("Paste your %1 address, then authorize Vantor in the browser page that opens.")
                      .arg(sheet.provider.name)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.vdTextSecondary
                font: VdFont.poppins(13)
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    text: sheet.provider.fieldLabel
                    textFormat: Text.PlainText
                    color: Theme.vdTextSecondary
                    font: VdFont.poppins(13)
                }
                VdTextField {
                    id: field
                    objectName: "integrationAddressField"
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    placeholderText: sheet.provider.placeholder
                    font.family: "monospace"
                    font.pixelSize: 13
                    text: sheet.viewModel ? sheet.viewModel.connectParamValue : ""
                    onTextEdited: if (sheet.viewModel) sheet.viewModel.connectParamValue = text
                    // The field's own submit goes to the model, which
                    // ignores it while a connect is under way.
                    Keys.onReturnPressed: sheet.submit()
                    Keys.onEnterPressed: sheet.submit()
                    Keys.onEscapePressed: sheet.cancel()
                }
                Text {
                    objectName: "integrationAddressHint"
                    readonly property bool isError: sheet.provider.fieldError !== ""
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: isError ? sheet.provider.fieldError : sheet.provider.hint
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: isError ? Theme.vdDestructive : Theme.vdTextSecondary
                    font: VdFont.poppins(12)
                }
            }

            ColumnLayout {
                objectName: "integrationAddressFormError"
                Layout.fillWidth: true
                spacing: 4
                visible: sheet.provider.formError !== ""
                VantorIconLabel {
                    Layout.fillWidth: true
                    vantorIcon: "exclamationmark.triangle.fill"
                    text: sheet.provider.formError
                    color: Theme.vdDestructive
                    font: VdFont.poppins(13)
                }
                ColumnLayout {
                    id: details
                    property bool expanded: false
                    Layout.fillWidth: true
                    spacing: 4
                    visible: sheet.provider.formErrorDetail !== ""
                    // Each new refusal starts with its details folded.
                    Connections {
                        target: sheet
                        function onProviderChanged() {
                            if (sheet.provider.formErrorDetail === "")
                                details.expanded = false
                        }
                    }
                    Text {
                        objectName: "integrationAddressDetails"
                        text: (details.expanded ? "▾ " : "▸ ") + qsTrId("Details")
                        textFormat: Text.PlainText
                        color: Theme.vdTextSecondary
                        font: VdFont.poppins(12)
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: details.expanded = !details.expanded
                        }
                    }
                    ScrollView {
                        objectName: "integrationAddressDetailArea"
                        visible: details.expanded
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.min(detailText.implicitHeight, 120)
                        Layout.maximumHeight: 120
                        clip: true
                        contentWidth: availableWidth
                        TextEdit {
                            id: detailText
                            width: parent ? parent.width : 0
                            text: sheet.provider.formErrorDetail
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            color: Theme.vdTextSecondary
                            font.family: "monospace"
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "integrationAddressCancel"
                text: qsTrId("Cancel")
                variant: VdButton.Ghost
                onClicked: sheet.cancel()
            }
            VdButton {
                id: continueButton
                objectName: "integrationAddressContinue"
                text: sheet.isConnecting ? qsTrId("Connecting…") : qsTrId("Continue")
                variant: VdButton.Primary
                enabled: sheet.canSubmit
                onClicked: sheet.submit()
                // The spinner stands 6 points before the label.
                leftPadding: sheet.isConnecting ? 16 + 14 + 6 : 16
                BusyIndicator {
                    objectName: "integrationAddressSpinner"
                    visible: sheet.isConnecting
                    running: visible
                    x: 16
                    width: 14
                    height: 14
                    padding: 0
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
