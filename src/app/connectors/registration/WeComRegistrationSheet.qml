import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// Registering a WeCom smart bot: its id and secret, the agent that answers
// and an optional display name. Everything lives in the shared model.
// Cancel and Escape empty the form and close; success closes the sheet; a
// failure keeps it open with the secret emptied. A click outside does not
// close it.
VdSheet {
    id: sheet

    property IntegrationsPageState page: null
    property IntegrationsViewModel viewModel: null
    property bool isShown: false
    readonly property IntegrationsViewModel vm: viewModel
    readonly property var consoleURL: page ? page.weComConsoleURL() : ""
    // The page's functions answer from the model's form; a binding over them
    // reads page.formsRevision, which changes whenever their answer may.
    readonly property bool canRegister: vm !== null && page !== null && page.formsRevision >= 0
                                        && page.canRegisterWeCom()

    // The cloud registers the bot whatever the sheet does: while it is at
    // it the sheet stays (Cancel and Escape wait), and its answer closes
    // the sheet or shows why not.
    readonly property bool busy: vm !== null && vm.isRegisteringWeCom
    function cancel() {
        if (vm && !busy)
            vm.dismissWeComRegistration()
    }
    function register() {
        if (canRegister)
            page.registerWeComBot()
    }

    objectName: "sheet_wecomRegistration"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 460
    // Within a low window, 12 from its top and bottom; what does not fit
    // scrolls above the buttons.
    height: Math.min(implicitHeight, heightInWindow)
    modal: true
    padding: 20
    visible: isShown
    // Escape is Cancel; the sheet has no other way out.
    closePolicy: Popup.NoAutoClose
    background: Rectangle {
        radius: 14
        color: Theme.vdSurface
        border.color: Theme.faded(Theme.vdBorderColor, 0.45)
    }
    accessibleName: qsTrId("Add WeCom Bot")
    onOpened: botIdField.field.forceActiveFocus()

    Shortcut {
        enabled: sheet.opened
        sequences: [StandardKey.Cancel]
        onActivated: sheet.cancel()
    }
    Shortcut {
        enabled: sheet.opened && sheet.canRegister
        sequences: ["Return", "Enter"]
        onActivated: sheet.register()
    }
    contentItem: ColumnLayout {
        spacing: 18
        SheetScrollBody {
            objectName: sheet.objectName + "Scroll"

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    text: qsTrId("Add WeCom Bot")
                    textFormat: Text.PlainText
                    color: Theme.vdTextPrimary
                    font: VdFont.poppinsMedium(17)
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Register a smart bot and choose which agent answers incoming messages.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.vdTextSecondary
                    font: VdFont.poppins(13)
                }
                // A link a person reaches with Tab and a screen reader reads as
                // one, as the other sheets' console links are.
                ExternalLinkLabel {
                    objectName: "weComConsoleLink"
                    Layout.topMargin: 2
                    text: qsTrId("Open WeCom admin console to create a smart bot app")
                    url: sheet.consoleURL.toString()
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 12
                RegistrationFormField {
                    id: botIdField
                    objectName: "weComBotIdField"
                    Layout.fillWidth: true
                    label: qsTrId("Bot ID")
                    placeholder: "bot_id"
                    value: sheet.vm ? sheet.vm.weComBotId : ""
                    errorText: sheet.page && sheet.page.formsRevision >= 0
                            ? sheet.page.weComError("botId") : ""
                    onEdited: text => sheet.vm.weComBotId = text
                }
                RegistrationFormField {
                    objectName: "weComBotSecretField"
                    Layout.fillWidth: true
                    label: qsTrId("Bot Secret")
                    placeholder: qsTrId("bot_secret")
                    masked: true
                    value: sheet.vm ? sheet.vm.weComBotSecret : ""
                    errorText: sheet.page && sheet.page.formsRevision >= 0
                            ? sheet.page.weComError("botSecret") : ""
                    onEdited: text => sheet.vm.weComBotSecret = text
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
                        objectName: "weComAgentPicker"
                        // The agent chosen, read under the label above it.
                        picksValue: true
                        Accessible.name: qsTrId("Agent")
                        Layout.fillWidth: true
                        minWidth: 220
                        readonly property bool hasAgents: sheet.page !== null && sheet.page.hasAgents
                        enabled: hasAgents
                        text: {
                            if (!hasAgents)
                                return qsTrId("No agents available")
                            return sheet.vm ? sheet.page.agentLabel(sheet.vm.weComAgentName) : ""
                        }
                        Repeater {
                            model: sheet.page ? sheet.page.agentOptions : null
                            delegate: VdDropdownItem {
                                id: agentOption
                                required property string value
                                required property string label
                                width: 240
                                text: label
                                isSelected: sheet.vm !== null && value === sheet.vm.weComAgentName
                                onSelect: {
                                    picker.isPresented = false
                                    sheet.page.chooseWeComAgent(agentOption.value)
                                }
                            }
                        }
                    }
                    Text {
                        objectName: "weComAgentNameError"
                        text: sheet.page && sheet.page.formsRevision >= 0
                                ? sheet.page.weComError("agentName") : ""
                        visible: text !== ""
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        // Read out as it shows.
                        Accessible.role: Accessible.AlertMessage
                        Accessible.name: text
                        color: Theme.vdDestructive
                        font: VdFont.poppins(12)
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        text: qsTrId("Display Name")
                        textFormat: Text.PlainText
                        color: Theme.vdTextSecondary
                        font: VdFont.poppins(13)
                    }
                    VdTextField {
                        objectName: "weComDisplayNameField"
                        Layout.fillWidth: true
                        variant: VdFieldChrome.Subtle
                        placeholderText: qsTrId("Optional")
                        // Named by its label above it; the placeholder says it
                        // may stay empty.
                        Accessible.name: qsTrId("Display Name")
                        Accessible.description: placeholderText
                        text: sheet.vm ? sheet.vm.weComDisplayName : ""
                        onTextEdited: sheet.vm.weComDisplayName = text
                    }
                }
                Text {
                    objectName: "weComFormError"
                    readonly property string message: sheet.page && sheet.page.formsRevision >= 0
                            ? sheet.page.weComError("form") : ""
                    visible: message !== ""
                    Layout.fillWidth: true
                    text: "⚠ " + message
                    // Read out as it shows, without the mark.
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.vdDestructive
                    font: VdFont.poppins(13)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "weComCancel"
                text: qsTrId("Cancel")
                variant: VdButton.Ghost
                enabled: !sheet.busy
                onClicked: sheet.cancel()
            }
            VdButton {
                objectName: "weComRegister"
                readonly property bool busy: sheet.vm !== null && sheet.vm.isRegisteringWeCom
                text: busy ? qsTrId("Registering…") : qsTrId("Register Bot")
                variant: VdButton.Primary
                enabled: sheet.canRegister
                leftPadding: busy ? 16 + 14 + 6 : 16
                onClicked: sheet.register()
                BusyIndicator {
                    objectName: "weComRegisterSpinner"
                    visible: parent.busy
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
    onClosed: if (sheet.page) sheet.page.closeSheet("wecomRegistration")
}
