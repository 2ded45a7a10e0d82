import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.App
import Vantor.Design

// Linking a WeChat account by QR login: the agent that answers, the code
// and its scan state, or why there is none, and the connected view. The
// whole flow is the shared model's; the sheet starts a new code only when
// the user picks another agent, never when the model empties the choice.
VdSheet {
    id: sheet
    // What a screen reader calls the sheet: its title.
    accessibleName: qsTrId("Connect to WeChat")

    property IntegrationsPageState page: null
    property IntegrationsViewModel viewModel: null
    property bool isShown: false
    readonly property IntegrationsViewModel vm: viewModel
    property string qrText: ""
    readonly property bool connected: vm !== null && vm.weChatConnected
    readonly property bool expired: vm !== null && vm.weChatConnectExpired
    // The page's functions answer from the model's form; a binding over them
    // reads page.formsRevision, which changes whenever their answer may.
    readonly property string errorText: page && page.formsRevision >= 0
            ? page.weChatConnectError() : ""
    // Which block the panel shows: expired, then the code, then the error.
    readonly property string panel: expired ? "expired"
                                  : (qrText !== "" && qrView.hasImage) ? "code"
                                  : errorText !== "" ? "error" : "generating"

    function dismiss() {
        if (vm)
            vm.dismissWeChatConnect()
    }
    function newCode() {
        if (page)
            page.connectWeChat()
    }

    objectName: "sheet_wechatConnect"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 380
    // Within a low window, 12 from its top and bottom; what does not fit
    // scrolls above the buttons.
    height: Math.min(implicitHeight, heightInWindow)
    modal: true
    padding: 24
    visible: isShown
    closePolicy: Popup.NoAutoClose
    background: Rectangle {
        radius: 14
        color: Theme.vdSurface
        border.color: Theme.faded(Theme.vdBorderColor, 0.45)
    }
    onClosed: if (page) page.closeSheet("wechatConnect")

    Connections {
        target: sheet.vm
        function onWeChatQRChanged() { sheet.qrText = sheet.page ? sheet.page.weChatQRImageText() : "" }
    }
    onAboutToShow: qrText = page ? page.weChatQRImageText() : ""

    Shortcut {
        enabled: sheet.opened && !sheet.connected
        sequences: [StandardKey.Cancel]
        onActivated: sheet.dismiss()
    }
    Shortcut {
        enabled: sheet.opened && sheet.connected
        sequences: ["Return", "Enter"]
        onActivated: sheet.dismiss()
    }

    contentItem: ColumnLayout {
        spacing: 18

        SheetScrollBody {
            objectName: sheet.objectName + "Scroll"

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    text: qsTrId("Connect to WeChat")
                    textFormat: Text.PlainText
                    color: Theme.vdTextPrimary
                    font: VdFont.poppinsMedium(17)
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Scan with WeChat on your phone; once linked, DMs wake your agent.")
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
                    objectName: "weChatAgentPicker"
                    // The agent chosen, read under the label above it.
                    picksValue: true
                    Accessible.name: qsTrId("Agent")
                    Layout.fillWidth: true
                    minWidth: 220
                    readonly property bool agentsLoaded: sheet.page !== null && sheet.page.hasAgents
                    enabled: agentsLoaded && sheet.vm !== null && !sheet.vm.isConnectingWeChat
                             && !sheet.connected
                    // The first loaded agent of the chosen name, else the name
                    // ("Default" for the empty one), which is also what the lone
                    // entry says while no agent is loaded.
                    text: {
                        const chosen = sheet.vm ? sheet.vm.weChatAgentName : ""
                        return sheet.page && sheet.page.formsRevision >= 0
                                ? sheet.page.agentLabel(chosen) : chosen
                    }
                    Repeater {
                        model: sheet.page ? sheet.page.weChatAgentOptions : null
                        delegate: VdDropdownItem {
                            id: agentOption
                            required property string value
                            required property string label
                            width: 240
                            text: label
                            isSelected: sheet.vm !== null && value === sheet.vm.weChatAgentName
                            onSelect: {
                                picker.isPresented = false
                                // Only the user's choice asks for a new code.
                                if (sheet.vm && agentOption.value !== sheet.vm.weChatAgentName) {
                                    sheet.vm.weChatAgentName = agentOption.value
                                    sheet.newCode()
                                }
                            }
                        }
                    }
                }
            }

            // The code panel, within a dashed rounded frame.
            Item {
                Layout.fillWidth: true
                visible: !sheet.connected
                implicitHeight: panelColumn.implicitHeight + 44
                Canvas {
                    id: frame
                    anchors.fill: parent
                    readonly property color stroke: Theme.faded(Theme.vdTextSecondary, 0.4)
                    onStrokeChanged: requestPaint()
                    onWidthChanged: requestPaint()
                    onHeightChanged: requestPaint()
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.strokeStyle = stroke
                        ctx.lineWidth = 1
                        ctx.setLineDash([5, 4])
                        const r = 12
                        const w = width - 1, h = height - 1
                        ctx.beginPath()
                        ctx.roundedRect(0.5, 0.5, w, h, r, r)
                        ctx.stroke()
                    }
                }
                ColumnLayout {
                    id: panelColumn
                    x: 16
                    y: 22
                    width: parent.width - 32
                    spacing: 14

                    ColumnLayout {
                        objectName: "weChatExpired"
                        visible: sheet.panel === "expired"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 220
                        spacing: 12
                        Item { Layout.fillHeight: true }
                        VantorIcon {
                            Layout.alignment: Qt.AlignHCenter
                            name: "clock.badge.exclamationmark"
                            size: 30
                            color: Theme.vdWarning
                        }
                        Text {
                            Layout.alignment: Qt.AlignHCenter
                            text: qsTrId("QR code expired")
                            textFormat: Text.PlainText
                            color: Theme.vdTextPrimary
                            font: VdFont.poppins(15)
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: qsTrId("The code is only valid for a few minutes. Generate a new one to try again.")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.vdTextSecondary
                            font: VdFont.poppins(12)
                        }
                        VdButton {
                            objectName: "weChatGenerate"
                            Layout.alignment: Qt.AlignHCenter
                            variant: VdButton.Primary
                            text: qsTrId("Generate new QR code")
                            onClicked: sheet.newCode()
                        }
                        Item { Layout.fillHeight: true }
                    }

                    ColumnLayout {
                        visible: sheet.panel === "code"
                        Layout.fillWidth: true
                        spacing: 14
                        Rectangle {
                            Layout.alignment: Qt.AlignHCenter
                            implicitWidth: 224
                            implicitHeight: 224
                            radius: 8
                            color: "white"
                            WeChatQRView {
                                id: qrView
                                objectName: "weChatQRImage"
                                x: 12
                                y: 12
                                width: 200
                                height: 200
                                text: sheet.qrText
                                Accessible.role: Accessible.Graphic
                                Accessible.name: qsTrId("QR code to link WeChat")
                            }
                        }
                        RowLayout {
                            Layout.alignment: Qt.AlignHCenter
                            spacing: 6
                            BusyIndicator {
                                visible: sheet.vm !== null && sheet.vm.weChatScanned
                                running: visible
                                implicitWidth: 14
                                implicitHeight: 14
                                padding: 0
                            }
                            Text {
                                objectName: "weChatScanState"
                                text: sheet.vm !== null && sheet.vm.weChatScanned
                                      ? qsTrId("Scanned — confirm on your phone…")
                                      : qsTrId("Waiting for scan…")
                                textFormat: Text.PlainText
                                color: Theme.vdTextSecondary
                                font: VdFont.poppins(13)
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: qsTrId("Open WeChat, tap “+” → “Scan”, and scan the QR code above.")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.vdTextSecondary
                            font: VdFont.poppins(12)
                        }
                    }

                    ColumnLayout {
                        visible: sheet.panel === "error"
                        Layout.fillWidth: true
                        spacing: 10
                        Text {
                            objectName: "weChatError"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: sheet.errorText
                            textFormat: Text.PlainText
                            // Read out as it shows.
                            Accessible.role: Accessible.AlertMessage
                            Accessible.name: text
                            wrapMode: Text.Wrap
                            color: Theme.vdDestructive
                            font: VdFont.poppins(13)
                        }
                        VdButton {
                            objectName: "weChatTryAgain"
                            Layout.alignment: Qt.AlignHCenter
                            variant: VdButton.Ghost
                            text: qsTrId("Try again")
                            onClicked: sheet.newCode()
                        }
                    }

                    ColumnLayout {
                        visible: sheet.panel === "generating"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 220
                        spacing: 10
                        Item { Layout.fillHeight: true }
                        BusyIndicator {
                            Layout.alignment: Qt.AlignHCenter
                            running: parent.visible
                            implicitWidth: 20
                            implicitHeight: 20
                            padding: 0
                        }
                        Text {
                            objectName: "weChatGenerating"
                            Layout.alignment: Qt.AlignHCenter
                            text: qsTrId("Generating QR code…")
                            textFormat: Text.PlainText
                            color: Theme.vdTextSecondary
                            font: VdFont.poppins(13)
                        }
                        Item { Layout.fillHeight: true }
                    }
                }
            }

            ColumnLayout {
                objectName: "weChatConnectedView"
                visible: sheet.connected
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                spacing: 14
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 8
                    width: 64
                    height: 64
                    radius: 32
                    color: Theme.faded(Theme.vdSuccess, 0.15)
                    VantorIcon {
                        anchors.centerIn: parent
                        name: "checkmark"
                        size: 26
                        color: Theme.vdSuccess
                    }
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("Connected & listening")
                    textFormat: Text.PlainText
                    color: Theme.vdTextPrimary
                    font: VdFont.poppinsMedium(17)
                }
                Text {
                    objectName: "weChatConnectedSentence"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: {
                        const label = sheet.page && sheet.page.formsRevision >= 0
                                ? sheet.page.weChatConnectedAgentLabel() : ""
                        return qsTrId("Direct messages from WeChat will be handled by “%1”.").arg(label)
                    }
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.vdTextSecondary
                    font: VdFont.poppins(13)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: sheet.connected ? "weChatDone" : "weChatCancel"
                variant: VdButton.Secondary
                text: sheet.connected ? qsTrId("Done") : qsTrId("Cancel")
                onClicked: sheet.dismiss()
            }
        }
    }
}
