import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// Registering a Feishu or Lark bot app, then the permission it needs; or,
// for an app registered earlier, its configuration for review. The sheet
// holds nothing: the fields are the shared model's and the page derives the
// mode, the links and the review's agent. Leaving the screen resets the
// form once the model has closed it.
VdSheet {
    id: sheet

    property IntegrationsPageState page: null
    property IntegrationsViewModel viewModel: null
    readonly property IntegrationsViewModel vm: viewModel
    readonly property string channel: page ? page.feishuAppRegistrationChannel : ""
    readonly property bool isShown: channel !== ""
    readonly property bool isLark: channel === "lark"
    // The page's functions answer from the model's form; a binding over them
    // reads page.formsRevision, which changes whenever their answer may.
    readonly property string mode: page && page.formsRevision >= 0
            ? page.feishuSheetMode() : "credentials"
    readonly property bool canRegister: page && page.formsRevision >= 0
            ? page.canRegisterFeishuApp() : false

    // The cloud registers the app whatever the sheet does: while it is at
    // it the sheet stays (Cancel and Escape wait), and its answer turns it
    // to the permission step or shows why not.
    readonly property bool busy: vm !== null && vm.isRegisteringFeishuApp
    function dismiss() {
        if (vm && !busy)
            vm.closeFeishuAppRegistration()
    }
    function register() {
        if (canRegister)
            page.registerFeishuApp()
    }

    objectName: "sheet_feishuAppRegistration"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 480
    // Within a low window, 12 from its top and bottom.
    height: Math.min(implicitHeight, heightInWindow)
    modal: true
    padding: 20
    visible: isShown
    closePolicy: Popup.NoAutoClose
    background: Rectangle {
        radius: 14
        color: Theme.vdSurface
        border.color: Theme.faded(Theme.vdBorderColor, 0.45)
    }
    // The keyboard in the first field, as in the other registration
    // sheets, not on the console link above it, where Space would open the
    // browser. A review has no field: the sheet's own first control.
    onOpened: if (mode === "credentials") Qt.callLater(() => appIdField.field.forceActiveFocus())
    accessibleName: mode === "review"
                    ? (isLark ? qsTrId("View Lark Bot") : qsTrId("View Feishu Bot"))
                    : (isLark ? qsTrId("Add Lark Bot") : qsTrId("Add Feishu Bot"))
    onClosed: {
        if (page)
            page.closeSheet("feishuAppRegistration")
        // Only once the model has closed the sheet does the form empty.
        if (vm)
            vm.resetFeishuAppForm()
    }

    // Escape: Cancel in the credentials step, Done after it and in review.
    // Return: Register, or Done in the permission step.
    Shortcut {
        enabled: sheet.opened
        sequences: [StandardKey.Cancel]
        onActivated: sheet.dismiss()
    }
    Shortcut {
        enabled: sheet.opened && (sheet.mode === "permission"
                                  || (sheet.mode === "credentials" && sheet.canRegister))
        sequences: ["Return", "Enter"]
        onActivated: sheet.mode === "permission" ? sheet.dismiss() : sheet.register()
    }

    component PermissionBlock: ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Text {
            text: qsTrId("Enable user basic info")
            textFormat: Text.PlainText
            color: Theme.vdTextPrimary
            font: VdFont.poppins(13)
        }
        Text {
            Layout.fillWidth: true
            text: qsTrId("Grant the user basic info permission so usernames display correctly in conversation titles.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.vdTextSecondary
            font: VdFont.poppins(12)
        }
        ExternalLinkLabel {
            objectName: "feishuPermissionsLink"
            text: qsTrId("Open permissions page")
            url: sheet.page && sheet.page.formsRevision >= 0
                    ? sheet.page.feishuPermissionsURL() : ""
        }
    }
    component DetailRow: ColumnLayout {
        property string label: ""
        property string value: ""
        Layout.fillWidth: true
        spacing: 4
        Text {
            text: parent.label
            textFormat: Text.PlainText
            color: Theme.vdTextSecondary
            font: VdFont.poppins(13)
        }
        TextEdit {
            objectName: parent.objectName + "Value"
            Layout.fillWidth: true
            text: parent.value
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: Theme.vdTextPrimary
            font: VdFont.poppins(13)
        }
    }

    contentItem: ColumnLayout {
        spacing: 18

        // What the sheet says and asks, scrolled within a low window above
        // the buttons, which stay in view.
        SheetScrollBody {
            id: bodyScroll
            objectName: "feishuSheetScroll"

            ColumnLayout {
                id: bodyColumn
                Layout.fillWidth: true
                spacing: 18

                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Text {
                            objectName: "feishuTitle"
                            text: sheet.mode === "review"
                                  ? (sheet.isLark ? qsTrId("View Lark Bot") : qsTrId("View Feishu Bot"))
                                  : (sheet.isLark ? qsTrId("Add Lark Bot") : qsTrId("Add Feishu Bot"))
                            textFormat: Text.PlainText
                            color: Theme.vdTextPrimary
                            font: VdFont.poppinsMedium(17)
                        }
                        Text {
                            Layout.fillWidth: true
                            text: sheet.mode === "review"
                                  ? qsTrId("Review the configuration you used when registering this bot.")
                                  : sheet.isLark
                                    ? qsTrId("Create a Lark bot app and choose which agent answers incoming messages.")
                                    : qsTrId("Create a Feishu bot app and choose which agent answers incoming messages.")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.vdTextSecondary
                            font: VdFont.poppins(13)
                        }
                        ExternalLinkLabel {
                            objectName: "feishuConsoleLink"
                            Layout.topMargin: 2
                            visible: sheet.mode === "credentials" && url.toString().startsWith("https://")
                            text: sheet.isLark ? qsTrId("Open developer portal to create a Lark bot app")
                                               : qsTrId("Open developer portal to create a Feishu bot app")
                            url: sheet.page && sheet.page.formsRevision >= 0
                                    ? sheet.page.feishuDeveloperConsoleURL() : ""
                        }
                    }
                    Rectangle {
                        objectName: "feishuRegisteredBadge"
                        Layout.alignment: Qt.AlignTop
                        visible: sheet.page && sheet.page.formsRevision >= 0
                                ? sheet.page.feishuShowsBadge() : false
                        implicitWidth: badgeRow.implicitWidth + 16
                        implicitHeight: badgeRow.implicitHeight + 6
                        radius: height / 2
                        color: Theme.faded(Theme.vdSuccess, 0.12)
                        Row {
                            id: badgeRow
                            anchors.centerIn: parent
                            spacing: 4
                            VantorIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "checkmark.circle.fill"
                                size: 11
                                color: Theme.vdSuccess
                            }
                            Text {
                                text: qsTrId("Registered")
                                textFormat: Text.PlainText
                                color: Theme.vdSuccess
                                font: VdFont.poppins(12)
                            }
                        }
                    }
                }

                // ---- Credentials.
                ColumnLayout {
                    visible: sheet.mode === "credentials"
                    Layout.fillWidth: true
                    spacing: 12
                    RegistrationFormField {
                        id: appIdField
                        objectName: "feishuAppIdField"
                        Layout.fillWidth: true
                        label: qsTrId("App ID")
                        placeholder: "cli_xxxxxxxxxxxx"
                        value: sheet.vm ? sheet.vm.feishuAppId : ""
                        errorText: sheet.page && sheet.page.formsRevision >= 0
                                ? sheet.page.feishuError("appId") : ""
                        onEdited: text => sheet.vm.feishuAppId = text
                    }
                    RegistrationFormField {
                        objectName: "feishuAppSecretField"
                        Layout.fillWidth: true
                        label: qsTrId("App Secret")
                        placeholder: qsTrId("app_secret")
                        masked: true
                        value: sheet.vm ? sheet.vm.feishuAppSecret : ""
                        errorText: sheet.page && sheet.page.formsRevision >= 0
                                ? sheet.page.feishuError("appSecret") : ""
                        onEdited: text => sheet.vm.feishuAppSecret = text
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            text: qsTrId("Agent")
                            textFormat: Text.PlainText
                            color: Theme.vdTextSecondary
                            font: VdFont.poppins(13)
                        }
                        VdDropdown {
                            id: picker
                            objectName: "feishuAgentPicker"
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
                                return sheet.vm ? sheet.page.listedAgentLabel(sheet.vm.feishuAppAgentName) : ""
                            }
                            Repeater {
                                model: sheet.page ? sheet.page.agentOptions : null
                                delegate: VdDropdownItem {
                                    id: agentOption
                                    required property string value
                                    required property string label
                                    width: 240
                                    text: label
                                    isSelected: sheet.vm !== null && value === sheet.vm.feishuAppAgentName
                                    onSelect: {
                                        picker.isPresented = false
                                        sheet.vm.feishuAppAgentName = agentOption.value
                                    }
                                }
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
                                objectName: "feishuDisplayNameField"
                                Layout.fillWidth: true
                                variant: VdFieldChrome.Subtle
                                placeholderText: qsTrId("Optional")
                                // Named by its label above it; the placeholder says it
                                // may stay empty.
                                Accessible.name: qsTrId("Display Name")
                                Accessible.description: placeholderText
                                text: sheet.vm ? sheet.vm.feishuAppDisplayName : ""
                                onTextEdited: sheet.vm.feishuAppDisplayName = text
                            }
                        }
                    }
                    VantorIconLabel {
                        objectName: "feishuFormError"
                        wraps: true
                        readonly property string message: sheet.page && sheet.page.formsRevision >= 0
                                ? sheet.page.feishuError("form") : ""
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

                // ---- Permission.
                ColumnLayout {
                    objectName: "feishuPermissionStep"
                    visible: sheet.mode === "permission"
                    Layout.fillWidth: true
                    spacing: 14
                    PermissionBlock {}
                }

                // ---- Review.
                ColumnLayout {
                    objectName: "feishuReview"
                    visible: sheet.mode === "review"
                    Layout.fillWidth: true
                    spacing: 14
                    DetailRow {
                        objectName: "feishuReviewAppId"
                        label: qsTrId("App ID")
                        value: sheet.vm ? sheet.vm.feishuAppId : ""
                    }
                    DetailRow {
                        objectName: "feishuReviewAgent"
                        label: qsTrId("Agent")
                        value: sheet.page && sheet.page.formsRevision >= 0
                                ? sheet.page.feishuReviewAgentLabel() : ""
                    }
                    DetailRow {
                        objectName: "feishuReviewDisplayName"
                        readonly property string trimmed: sheet.vm ? sheet.vm.feishuAppDisplayName.trim() : ""
                        visible: trimmed !== ""
                        label: qsTrId("Display Name")
                        value: trimmed
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: Theme.faded(Theme.vdBorderColor, 0.6)
                    }
                    PermissionBlock {}
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "feishuCancel"
                visible: sheet.mode === "credentials"
                text: qsTrId("Cancel")
                variant: VdButton.Ghost
                enabled: !sheet.busy
                onClicked: sheet.dismiss()
            }
            VdButton {
                objectName: "feishuRegister"
                visible: sheet.mode === "credentials"
                readonly property bool busy: sheet.vm !== null && sheet.vm.isRegisteringFeishuApp
                text: busy ? qsTrId("Registering…") : qsTrId("Register Bot")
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
            VdButton {
                objectName: "feishuDone"
                visible: sheet.mode !== "credentials"
                text: qsTrId("Done")
                variant: VdButton.Primary
                onClicked: sheet.dismiss()
            }
        }
    }
}
