import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The LINE pairing and Teams binding sheets: the agent picker, then the code
// with its QR image (LINE), copy button and countdown, or the progress or
// error line; closing by any means runs the page's closing action.
VdSheet {
    id: sheet
    // What a screen reader calls the sheet: its title.
    accessibleName: sheet.isLine ? qsTrId("Connect to LINE") : qsTrId("Connect to Microsoft Teams")

    property IntegrationsPageState page: null
    property IntegrationsViewModel viewModel: null
    // "line" or "teams".
    property string channel: "line"
    property bool isShown: false
    readonly property bool isLine: channel === "line"
    readonly property alias state: linkState

    CodeLinkSheetState {
        id: linkState
        viewModel: sheet.viewModel
        channel: sheet.channel
    }

    objectName: "sheet_" + channel + "Connect"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: isLine ? 380 : 400
    // Within a low window, 12 from its top and bottom; what does not fit
    // scrolls above the buttons.
    height: Math.min(implicitHeight, heightInWindow)
    modal: true
    padding: 24
    visible: isShown
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Takes the keyboard while open, so that Escape reaches it.
    focus: true
    background: Rectangle {
        radius: 14
        color: Theme.vdSurface
        border.color: Theme.faded(Theme.vdBorderColor, 0.45)
    }
    contentItem: ColumnLayout {
        spacing: 18
        SheetScrollBody {
            objectName: sheet.objectName + "Scroll"

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    Layout.preferredWidth: sheet.availableWidth
                    text: sheet.isLine ? qsTrId("Connect to LINE") : qsTrId("Connect to Microsoft Teams")
                    textFormat: Text.PlainText
                    color: Theme.vdTextPrimary
                    font: VdFont.poppinsMedium(17)
                }
                Text {
                    Layout.fillWidth: true
                    Layout.preferredWidth: sheet.availableWidth
                    text: sheet.isLine
                          ? qsTrId("Add the Vantor Official Account on LINE, then send the code below to link this account.")
                          : qsTrId("In a Teams chat or channel where Vantor is installed, send the command below to link that conversation.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.vdTextSecondary
                    font: VdFont.poppins(13)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    text: qsTrId("Agent")
                    textFormat: Text.PlainText
                    color: Theme.vdTextSecondary
                    font: VdFont.poppins(13)
                }
                VdDropdown {
                    id: picker
                    objectName: "codeLinkAgentPicker_" + sheet.channel
                    // The agent chosen, read under the label above it.
                    picksValue: true
                    Accessible.name: qsTrId("Agent")
                    Layout.fillWidth: true
                    Layout.preferredWidth: sheet.availableWidth
                    minWidth: 200
                    enabled: !linkState.isRequesting && linkState.hasAgents
                    text: linkState.agentLabel
                    Repeater {
                        model: linkState.agentOptions
                        delegate: VdDropdownItem {
                            id: agentOption
                            required property string value
                            required property string label
                            required property bool current
                            width: 220
                            text: label
                            isSelected: current
                            onSelect: {
                                picker.isPresented = false
                                linkState.chooseAgent(agentOption.value)
                            }
                        }
                    }
                }
            }
            // The status block.
            ColumnLayout {
                objectName: "codeLinkCodeBlock_" + sheet.channel
                visible: linkState.hasCode
                Layout.fillWidth: true
                Layout.preferredWidth: sheet.availableWidth
                spacing: 14
                ColumnLayout {
                    visible: sheet.isLine && linkState.qrSource !== ""
                    Layout.fillWidth: true
                    Layout.preferredWidth: sheet.availableWidth
                    spacing: 6
                    Image {
                        objectName: "codeLinkQR"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 168
                        Layout.preferredHeight: 168
                        source: linkState.qrSource
                        smooth: false
                        mipmap: false
                        fillMode: Image.Stretch
                        Accessible.role: Accessible.Graphic
                        Accessible.name: qsTrId("QR code to add Vantor on LINE")
                    }
                    Text {
                        visible: linkState.basicId !== ""
                        Layout.alignment: Qt.AlignHCenter
                        text: linkState.basicId
                        textFormat: Text.PlainText
                        color: Theme.vdTextSecondary
                        font.family: "monospace"
                        font.pixelSize: 12
                    }
                }
                ColumnLayout {
                    visible: linkState.expired
                    Layout.fillWidth: true
                    Layout.preferredWidth: sheet.availableWidth
                    spacing: 10
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTrId("Code expired")
                        textFormat: Text.PlainText
                        color: Theme.vdTextSecondary
                        font: VdFont.poppins(13)
                    }
                    VdButton {
                        objectName: "codeLinkRegenerate_" + sheet.channel
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTrId("Generate new code")
                        variant: VdButton.Secondary
                        onClicked: linkState.requestCode()
                    }
                }
                ColumnLayout {
                    visible: !linkState.expired
                    Layout.fillWidth: true
                    Layout.preferredWidth: sheet.availableWidth
                    spacing: 8
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: sheet.isLine ? qsTrId("Send this code in the chat:")
                                           : qsTrId("Send this command in the Teams conversation:")
                        textFormat: Text.PlainText
                        color: Theme.vdTextSecondary
                        font: VdFont.poppins(13)
                    }
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: codeRow.implicitWidth + 28
                        implicitHeight: codeRow.implicitHeight + 16
                        radius: 8
                        color: Theme.faded(Theme.vdTextSecondary, 0.08)
                        RowLayout {
                            id: codeRow
                            anchors.centerIn: parent
                            spacing: 8
                            TextEdit {
                                objectName: "codeLinkCode_" + sheet.channel
                                text: linkState.codeText
                                readOnly: true
                                selectByMouse: !sheet.isLine
                                color: Theme.vdTextPrimary
                                font.family: "monospace"
                                font.pixelSize: 17
                                font.weight: Font.Medium
                            }
                            VdButton {
                                objectName: "codeLinkCopy_" + sheet.channel
                                variant: VdButton.Icon
                                iconName: linkState.didCopyCode ? "checkmark" : "doc.on.doc"
                                iconSize: 12
                                ToolTip.visible: hovered
                                ToolTip.text: linkState.didCopyCode
                                              ? qsTrId("Copied")
                                              : (sheet.isLine ? qsTrId("Copy code") : qsTrId("Copy command"))
                                Accessible.name: ToolTip.text
                                onClicked: linkState.copyCode()
                            }
                        }
                    }
                    Text {
                        objectName: "codeLinkExpires_" + sheet.channel
                        Layout.alignment: Qt.AlignHCenter
                        text: linkState.expiresText
                        textFormat: Text.PlainText
                        color: Theme.vdTextSecondary
                        font: VdFont.poppins(12)
                    }
                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 2
                        spacing: 6
                        BusyIndicator {
                            implicitWidth: 14
                            implicitHeight: 14
                            running: sheet.visible
                        }
                        Text {
                            text: sheet.isLine ? qsTrId("Waiting for you to link…")
                                               : qsTrId("Waiting for you to bind in Teams…")
                            textFormat: Text.PlainText
                            color: Theme.vdTextSecondary
                            font: VdFont.poppins(12)
                        }
                    }
                }
            }
            RowLayout {
                visible: !linkState.hasCode && linkState.isRequesting
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                BusyIndicator {
                    implicitWidth: 14
                    implicitHeight: 14
                    running: parent.visible
                }
                Text {
                    text: qsTrId("Generating code…")
                    textFormat: Text.PlainText
                    color: Theme.vdTextSecondary
                    font: VdFont.poppins(13)
                }
            }
            Text {
                objectName: "codeLinkError_" + sheet.channel
                visible: !linkState.hasCode && !linkState.isRequesting && linkState.errorText !== ""
                Layout.fillWidth: true
                text: linkState.errorText
                textFormat: Text.PlainText
                // Read out as it shows.
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
                wrapMode: Text.Wrap
                color: Theme.vdDestructive
                font: VdFont.poppins(13)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "sheetClose_" + sheet.channel + "Connect"
                text: qsTrId("Cancel")
                variant: VdButton.Secondary
                onClicked: sheet.close()
            }
        }
    }
    onClosed: if (sheet.page) sheet.page.closeSheet(sheet.channel + "Connect")
}
