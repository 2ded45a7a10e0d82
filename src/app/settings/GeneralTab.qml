import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The General tab: Appearance, App & Interaction (for now its voice
// trigger row), the intelligence and system settings, and Account.
ColumnLayout {
    id: tab
    objectName: "generalTab"

    property var updater: null
    property var daemonManager: null
    property var toast: null
    property var restartState: null
    readonly property alias model: tabState
    readonly property alias systemSettings: system
    readonly property alias intelligenceSection: system.intelligenceSection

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
            RowLabel { text: qsTrId("Theme") }
            VdSegmentedControl {
                objectName: "appThemeControl"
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
                text: {
                    const options = tabState.colorThemeOptions
                    for (let i = 0; i < options.length; ++i)
                        if (options[i].value === tabState.colorTheme)
                            return options[i].title
                    return ""
                }
                Repeater {
                    model: tabState.colorThemeOptions
                    delegate: VdDropdownItem {
                        required property var modelData
                        objectName: "colorTheme_" + modelData.value
                        width: Math.max(colorPicker.width, implicitWidth)
                        text: modelData.title
                        isSelected: tabState.colorTheme === modelData.value
                        onSelect: {
                            const value = modelData.value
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
                text: {
                    const options = tabState.languageOptions
                    for (let i = 0; i < options.length; ++i)
                        if (options[i].value === tabState.appLanguage)
                            return options[i].title
                    return ""
                }
                Repeater {
                    model: tabState.languageOptions
                    delegate: VdDropdownItem {
                        required property var modelData
                        objectName: "language_" + (modelData.value === "" ? "system" : modelData.value)
                        width: Math.max(languagePicker.width, implicitWidth)
                        text: modelData.title
                        isSelected: tabState.appLanguage === modelData.value
                        onSelect: {
                            const value = modelData.value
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
        TriggerConfigView {
            Layout.fillWidth: true
            title: qsTrId("Voice")
            mode: tabState.triggerMode
            onModeChosen: (mode) => tabState.setTriggerMode(mode)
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

    // Account: its rows come with the account settings.
    ColumnLayout {
        objectName: "accountSection"
        Layout.fillWidth: true
        spacing: 12
        SectionTitle { text: qsTrId("Account") }
    }

    Dialog {
        id: restartAlert
        objectName: "languageRestartAlert"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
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
        onClosed: tabState.dismissRestartAlert()
    }
}
