import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The General tab: Appearance, App & Interaction (the quick panel's
// shortcut, the voice trigger and the island), the intelligence and system
// settings, and Account.
ColumnLayout {
    id: tab
    objectName: "generalTab"

    property UpdaterViewModel updater: null
    property DaemonManager daemonManager: null
    property ToastManager toast: null
    property MemoryRestartState restartState: null
    readonly property alias model: tabState
    readonly property alias systemSettings: system
    readonly property alias intelligenceSection: system.intelligenceSection

    // Sign Out confirmed in the account section's alert.
    signal signOut()

    // A language chosen in the picker asks for a restart: once the alert
    // closes, the keyboard goes back to the picker, with its ring when the
    // choice was made from the keys.
    property bool restartFromPicker: false
    property bool restartPickedByKeys: false

    spacing: 24

    GeneralTabModel {
        id: tabState
        daemonManager: tab.daemonManager
        toast: tab.toast
    }

    component SectionTitle: Text {
        textFormat: Text.PlainText
        font: VdFont.poppinsMedium(13)
        color: Theme.vdTextSecondary
    }
    component RowLabel: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        font: VdFont.poppins(13)
        color: Theme.vdTextPrimary
    }

    // Appearance
    ColumnLayout {
        objectName: "appearanceSection"
        Layout.fillWidth: true
        spacing: 12
        SectionTitle { text: qsTrId("Appearance") }
        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            RowLabel {
                id: themeLabel
                text: qsTrId("Theme")
            }
            VdSegmentedControl {
                objectName: "appThemeControl"
                // Read by the label beside it.
                Accessible.name: themeLabel.text
                options: tabState.appThemeOptions
                selection: tabState.appTheme
                onActivated: (value) => tabState.appTheme = value
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            RowLabel { text: qsTrId("Color Style") }
            VdDropdown {
                id: colorPicker
                objectName: "colorThemePicker"
                picksValue: true
                Accessible.name: qsTrId("Color Style")
                text: tabState.colorThemeTitle
                Repeater {
                    model: tabState.colorThemeOptions
                    delegate: VdDropdownItem {
                        id: colorItem
                        // OptionListModel's roles.
                        required property string title
                        required property string value
                        objectName: "colorTheme_" + value
                        width: Math.max(colorPicker.width, implicitWidth)
                        text: title
                        isSelected: tabState.colorTheme === value
                        onSelect: {
                            const value = colorItem.value
                            Qt.callLater(function () { tabState.chooseColorTheme(value) })
                        }
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            RowLabel { text: qsTrId("Language") }
            VdDropdown {
                id: languagePicker
                objectName: "languagePicker"
                picksValue: true
                Accessible.name: qsTrId("Language")
                text: tabState.appLanguageTitle
                Repeater {
                    model: tabState.languageOptions
                    delegate: VdDropdownItem {
                        id: languageItem
                        // OptionListModel's roles.
                        required property string title
                        required property string value
                        objectName: "language_" + (value === "" ? "system" : value)
                        width: Math.max(languagePicker.width, implicitWidth)
                        text: title
                        isSelected: tabState.appLanguage === value
                        onSelect: {
                            const value = languageItem.value
                            if (value !== tabState.appLanguage) {
                                tab.restartFromPicker = true
                                tab.restartPickedByKeys = languageItem.visualFocus
                            }
                            Qt.callLater(function () { tabState.appLanguage = value })
                        }
                    }
                }
            }
        }
    }

    // App & Interaction: its two tasks start with the section.
    ColumnLayout {
        objectName: "appInteractionSection"
        Layout.fillWidth: true
        spacing: 12
        Component.onCompleted: tabState.start()
        SectionTitle { text: qsTrId("App & Interaction") }
        RowLayout {
            objectName: "quickPanelHotkeyRow"
            Layout.fillWidth: true
            spacing: 24
            RowLabel { id: quickPanelHotkeyLabel; text: qsTrId("Quick panel hotkey:") }
            ShortcutRecorder {
                objectName: "quickPanelHotkeyRecorder"
                shortcutName: "toggleQuickPanel"
                purpose: quickPanelHotkeyLabel.text
            }
        }
        TriggerConfigView {
            Layout.fillWidth: true
            title: qsTrId("Voice")
            mode: tabState.triggerMode
            onModeChosen: (mode) => tabState.setTriggerMode(mode)
        }

        // The island's rows set the island's store, and follow changes made
        // elsewhere (the island panel itself).
        readonly property var island: tabState.islandStore
        readonly property bool islandOn: island !== null && island.islandEnabled
        SettingsToggleRow {
            objectName: "islandShowRow"
            Layout.fillWidth: true
            visible: parent.island !== null
            title: qsTrId("settings.island.show")
            checked: parent.islandOn
            onToggled: (on) => { parent.island.islandEnabled = on }
        }
        RowLayout {
            id: displayRow
            objectName: "islandDisplayRow"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            visible: parent.islandOn && tabState.islandDisplayCount >= 2
            spacing: 24
            readonly property var island: parent.island
            RowLabel { text: qsTrId("settings.island.display") }
            VdDropdown {
                id: displayPicker
                objectName: "islandDisplayPicker"
                picksValue: true
                Accessible.name: qsTrId("settings.island.display")
                text: tabState.islandDisplayTitle
                Repeater {
                    model: tabState.islandDisplays
                    delegate: VdDropdownItem {
                        id: displayItem
                        // IslandDisplayListModel's roles.
                        required property int displayID
                        required property string title
                        objectName: "islandDisplay_" + displayID
                        width: Math.max(displayPicker.width, implicitWidth)
                        text: title
                        isSelected: displayRow.island !== null
                                    && displayRow.island.islandDisplayID === displayID
                        onSelect: {
                            const value = displayItem.displayID
                            const island = displayRow.island
                            Qt.callLater(function () { if (island) island.islandDisplayID = value })
                        }
                    }
                }
            }
        }
        SettingsToggleRow {
            objectName: "islandSoundsRow"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            visible: parent.islandOn
            title: qsTrId("settings.island.sounds")
            checked: parent.island !== null && !parent.island.soundMuted
            onToggled: (on) => { parent.island.soundMuted = !on }
        }
        SettingsToggleRow {
            objectName: "islandHideNotificationsRow"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            visible: parent.islandOn
            title: qsTrId("settings.island.hideCompletionNotifications")
            checked: parent.island !== null && parent.island.hideCompletionNotifications
            onToggled: (on) => { parent.island.hideCompletionNotifications = on }
        }
    }

    GeneralSystemSettingsView {
        id: system
        Layout.fillWidth: true
        updater: tab.updater
        daemonManager: tab.daemonManager
        toast: tab.toast
        restartState: tab.restartState
    }

    // Account: who is signed in, the display-name editor and signing out.
    ColumnLayout {
        objectName: "accountSection"
        Layout.fillWidth: true
        spacing: 12
        SectionTitle { text: qsTrId("Account") }
        RowLayout {
            objectName: "accountRow"
            Layout.fillWidth: true
            spacing: 12
            Avatar {
                objectName: "accountAvatar"
                Layout.alignment: Qt.AlignVCenter
                name: tabState.displayName !== "" ? tabState.displayName : "U"
                size: 36
                color: Theme.vdAccent
                imageUrl: tabState.accountPictureUrl
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignVCenter
                spacing: 4
                RowLayout {
                    id: nameRow
                    visible: !tabState.isEditingName
                    spacing: 6
                    // The editor closed (saved, unchanged, cancelled) while
                    // the keyboard was in it: the keyboard comes back to the
                    // pencil that opened it, not to the page's first control.
                    property bool keyboardBack: false
                    property int keyboardBackReason: Qt.OtherFocusReason
                    onVisibleChanged: {
                        if (visible && keyboardBack)
                            editNameButton.forceActiveFocus(keyboardBackReason)
                        keyboardBack = false
                    }
                    Text {
                        objectName: "accountDisplayName"
                        visible: tabState.displayName !== ""
                        text: tabState.displayName
                        textFormat: Text.PlainText
                        font: VdFont.poppinsMedium(13)
                        color: Theme.vdTextPrimary
                    }
                    VantorIcon {
                        objectName: "accountEditName"
                        name: "pencil"
                        size: 11
                        color: Theme.vdTextSecondary
                        HoverHandler { id: pencilHover }
                        VdClickable {
                            id: editNameButton
                            anchors.fill: parent
                            anchors.margins: -3
                            accessibleName: qsTrId("Edit display name")
                            onClicked: tabState.beginNameEdit()
                        }
                        PointerCursor {}
                        ToolTip.visible: pencilHover.hovered
                        ToolTip.text: qsTrId("Edit display name")
                    }
                }
                RowLayout {
                    id: nameEditor
                    visible: tabState.isEditingName
                    spacing: 6
                    // Called before the model closes the editor; `byKeys`
                    // says the keys closed it (its ring shows on the pencil).
                    function leaving(byKeys) {
                        nameRow.keyboardBack = nameField.activeFocus || saveNameButton.activeFocus
                                || cancelNameButton.activeFocus
                        nameRow.keyboardBackReason = byKeys ? Qt.TabFocusReason : Qt.OtherFocusReason
                    }
                    VdTextField {
                        id: nameField
                        objectName: "accountNameField"
                        // No label shows beside it: it goes by what the
                        // pencil that opened it does.
                        Accessible.name: qsTrId("Edit display name")
                        variant: VdFieldChrome.Subtle
                        Layout.preferredWidth: 200
                        text: tabState.nameDraft
                        // Read-only rather than disabled while saving: a
                        // disabled field would lose the keyboard to the
                        // page's first control, and a failed save leaves the
                        // person in the field to correct the name.
                        readOnly: tabState.isSavingName
                        onTextChanged: if (text !== tabState.nameDraft) tabState.nameDraft = text
                        onAccepted: { nameEditor.leaving(true); tabState.saveDisplayName() }
                        Keys.onEscapePressed: { nameEditor.leaving(true); tabState.cancelNameEdit() }
                        onVisibleChanged: if (visible) forceActiveFocus()
                    }
                    VdButton {
                        id: saveNameButton
                        objectName: "accountSaveName"
                        variant: VdButton.Primary
                        enabled: tabState.canSaveName
                        text: tabState.isSavingName ? "" : qsTrId("Save")
                        font: VdFont.poppins(13)
                        onClicked: { nameEditor.leaving(visualFocus); tabState.saveDisplayName() }
                        PointerCursor {}
                        BusyIndicator {
                            anchors.centerIn: parent
                            width: 16
                            height: 16
                            visible: tabState.isSavingName
                            running: visible
                        }
                    }
                    VdButton {
                        id: cancelNameButton
                        objectName: "accountCancelName"
                        variant: VdButton.Secondary
                        enabled: !tabState.isSavingName
                        text: qsTrId("Cancel")
                        font: VdFont.poppins(13)
                        onClicked: { nameEditor.leaving(visualFocus); tabState.cancelNameEdit() }
                        PointerCursor {}
                    }
                }
                Text {
                    objectName: "accountNameError"
                    visible: tabState.isEditingName && tabState.nameErrorMessage !== ""
                    Layout.maximumWidth: 360
                    text: tabState.nameErrorMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VdFont.poppins(12)
                    color: Theme.vdDestructive
                }
                Text {
                    objectName: "accountEmail"
                    visible: tabState.userEmail !== ""
                    text: tabState.userEmail
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                }
            }
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "accountSignOut"
                variant: VdButton.Destructive
                text: qsTrId("Sign Out")
                font: VdFont.poppins(13)
                onClicked: tabState.showSignOutAlert = true
                PointerCursor {}
            }
        }
    }

    VdConfirmAlert {
        objectName: "signOutAlert"
        visible: tabState.showSignOutAlert
        heading: qsTrId("Sign out of Vantor Dadeziz?")
        message: qsTrId("You will need to sign in again to use the app.")
        confirmText: qsTrId("Sign Out")
        onConfirmed: {
            tabState.showSignOutAlert = false
            tab.signOut()
        }
        onCancelled: tabState.showSignOutAlert = false
        onClosed: tabState.showSignOutAlert = false
    }

    VdAlertDialog {
        id: restartAlert
        objectName: "languageRestartAlert"
        visible: tabState.showRestartAlert
        title: qsTrId("Restart Required")
        width: 360
        padding: 20
        background: Rectangle {
            color: Theme.vdSurface
            radius: 12
            border.width: 1
            border.color: Theme.faded(Theme.vdBorderColor, 0.6)
        }
        header: Text {
            leftPadding: 20
            rightPadding: 20
            topPadding: 20
            text: restartAlert.title
            font: VdFont.poppinsMedium(14)
            color: Theme.vdTextPrimary
        }
        contentItem: Text {
            text: qsTrId("The app needs to restart for the language change to take effect.")
            wrapMode: Text.Wrap
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
        }
        footer: RowLayout {
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "languageRestartOk"
                Layout.margins: 16
                variant: VdButton.Primary
                text: qsTrId("OK")
                onClicked: tabState.dismissRestartAlert()
            }
        }
        onClosed: {
            tabState.dismissRestartAlert()
            if (tab.restartFromPicker)
                languagePicker.focusTrigger(tab.restartPickedByKeys ? Qt.TabFocusReason
                                                                     : Qt.OtherFocusReason)
            tab.restartFromPicker = false
        }
    }
}
