import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// Registering a self-built Teams bot: its App ID and App Password and an
// optional display name. Everything lives in the shared model; Cancel and
// Escape empty the form, success closes the sheet, a failure keeps it open
// with the password emptied.
VdSheet {
    id: sheet

    property IntegrationsPageState page: null
    property IntegrationsViewModel viewModel: null
    property bool isShown: false
    readonly property IntegrationsViewModel vm: viewModel
    // The page's functions answer from the model's form; a binding over them
    // reads page.formsRevision, which changes whenever their answer may.
    readonly property bool canRegister: vm !== null && page !== null && page.formsRevision >= 0
                                        && page.canRegisterTeams()

    // The cloud registers the bot whatever the sheet does: while it is at
    // it the sheet stays (Cancel and Escape wait), and its answer closes
    // the sheet or shows why not.
    readonly property bool busy: vm !== null && vm.isRegisteringTeams
    function cancel() {
        if (vm && !busy)
            vm.dismissTeamsRegistration()
    }
    function register() {
        if (canRegister)
            page.registerTeamsBot()
    }
    function errorOf(field) {
        if (!page || page.formsRevision < 0)
            return ""
        return page.teamsError(field)
    }

    objectName: "sheet_teamsRegistration"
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
    accessibleName: qsTrId("Add self-built Teams bot")
    onOpened: appIdField.field.forceActiveFocus()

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
                    text: qsTrId("Add self-built Teams bot")
                    textFormat: Text.PlainText
                    color: Theme.vdTextPrimary
                    font: VdFont.poppinsMedium(17)
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Register your own Bot Framework app so its credentials handle inbound and outbound Teams messages.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.vdTextSecondary
                    font: VdFont.poppins(13)
                }
                ExternalLinkLabel {
                    objectName: "teamsPortalLink"
                    Layout.topMargin: 2
                    text: qsTrId("Open Teams Developer Portal to create a bot")
                    url: sheet.page ? sheet.page.teamsPortalURL() : ""
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 12
                RegistrationFormField {
                    id: appIdField
                    objectName: "teamsAppIdField"
                    Layout.fillWidth: true
                    label: qsTrId("App ID")
                    placeholder: "app_id"
                    value: sheet.vm ? sheet.vm.teamsAppId : ""
                    errorText: sheet.errorOf("appId")
                    onEdited: text => sheet.vm.teamsAppId = text
                }
                RegistrationFormField {
                    objectName: "teamsAppPasswordField"
                    Layout.fillWidth: true
                    label: qsTrId("App Password")
                    placeholder: qsTrId("client secret")
                    masked: true
                    value: sheet.vm ? sheet.vm.teamsAppPassword : ""
                    errorText: sheet.errorOf("appPassword")
                    onEdited: text => sheet.vm.teamsAppPassword = text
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
                        objectName: "teamsDisplayNameField"
                        Layout.fillWidth: true
                        variant: VdFieldChrome.Subtle
                        placeholderText: qsTrId("Optional")
                        // Named by its label above it; the placeholder says it
                        // may stay empty.
                        Accessible.name: qsTrId("Display Name")
                        Accessible.description: placeholderText
                        text: sheet.vm ? sheet.vm.teamsDisplayName : ""
                        onTextEdited: sheet.vm.teamsDisplayName = text
                    }
                }
                VantorIconLabel {
                    objectName: "teamsFormError"
                    wraps: true
                    readonly property string message: sheet.errorOf("form")
                    visible: message !== ""
                    Layout.fillWidth: true
                    vantorIcon: "exclamationmark.triangle.fill"
                    text: message
                    // Read out as it shows.
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: message
                    color: Theme.vdDestructive
                    font: VdFont.poppins(13)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "teamsCancel"
                text: qsTrId("Cancel")
                variant: VdButton.Ghost
                enabled: !sheet.busy
                onClicked: sheet.cancel()
            }
            VdButton {
                objectName: "teamsRegister"
                readonly property bool busy: sheet.vm !== null && sheet.vm.isRegisteringTeams
                text: busy ? qsTrId("Registering…") : qsTrId("Register bot")
                variant: VdButton.Primary
                enabled: sheet.canRegister
                leftPadding: busy ? 16 + 14 + 6 : 16
                onClicked: sheet.register()
                BusyIndicator {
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
    onClosed: if (sheet.page) sheet.page.closeSheet("teamsRegistration")
}
