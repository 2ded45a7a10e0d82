import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The Voice pane: the Behavior section (on/off, voice, language, agent,
// fast effort, interruptions), the How to use help for the current trigger,
// the audio devices, the voice-only instructions, the microphone processing
// and, while keyboard shortcuts lack their trust, a warning that leads to the
// Permissions pane.
Flickable {
    id: tab
    objectName: "voiceTab"

    property DaemonManager daemonManager: null
    property ToastManager toast: null
    readonly property alias model: voiceState

    clip: true
    contentWidth: width
    contentHeight: form.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds

    VoiceTabModel {
        id: voiceState
        daemonManager: tab.daemonManager
        toast: tab.toast
        onFailed: (message) => { if (tab.toast) tab.toast.showError(message) }
    }
    Component.onCompleted: {
        voiceState.refreshSystemState()
        voiceState.load()
    }

    ColumnLayout {
        id: form
        x: 24
        y: 24
        width: tab.width - 48
        spacing: 12

        Text {
            text: qsTrId("Behavior")
            font: VdFont.poppinsMedium(13)
            color: Theme.vdTextSecondary
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Vantor Voice")
                    font: VdFont.poppins(13)
                    color: Theme.vdTextPrimary
                }
                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: qsTrId("Listen and respond hands-free while Vantor completes real work.")
                    font: VdFont.poppins(12)
                    color: Theme.vdTextSecondary
                }
                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: qsTrId("Voice.TokenUsage.Note")
                    font: VdFont.poppins(12)
                    color: Theme.vdTextSecondary
                }
            }
            VdSwitch {
                objectName: "voiceEnabledSwitch"
                Layout.alignment: Qt.AlignTop
                checked: voiceState.voiceEnabled
                enabled: !voiceState.isLoadingVoiceEnabled && !voiceState.isSavingVoiceEnabled
                Accessible.name: qsTrId("Vantor Voice")
                onToggled: voiceState.voiceEnabled = checked
            }
        }

        // Voice
        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            VoiceRowTitle { text: qsTrId("Voice") }
            VdDropdown {
                id: voicePicker
                objectName: "voicePicker"
                picksValue: true
                Accessible.name: qsTrId("Voice")
                text: voiceState.selectedVoiceTitle
                Repeater {
                    model: voiceState.voiceOptions
                    delegate: VdDropdownItem {
                        id: voiceItem
                        // OptionListModel's roles.
                        required property string title
                        required property string value
                        objectName: "voice_" + value
                        width: Math.max(voicePicker.width, implicitWidth)
                        text: title
                        isSelected: voiceState.selectedVoice === value
                        onSelect: {
                            const value = voiceItem.value
                            Qt.callLater(function () { voiceState.setVoice(value) })
                        }
                    }
                }
            }
        }

        // Language
        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            VoiceRowTitle { text: qsTrId("Language") }
            VdDropdown {
                id: languagePicker
                objectName: "voiceLanguagePicker"
                picksValue: true
                Accessible.name: qsTrId("Language")
                readonly property var options: [
                    { title: qsTrId("Auto-detect"), value: "" },
                    { title: qsTrId("English"), value: "en" },
                    { title: qsTrId("日本語"), value: "ja" },
                    { title: qsTrId("中文"), value: "zh" }
                ]
                text: optionTitle(options, voiceState.language)
                Repeater {
                    model: languagePicker.options
                    delegate: VdDropdownItem {
                        required property var modelData
                        width: Math.max(languagePicker.width, implicitWidth)
                        text: modelData.title
                        isSelected: voiceState.language === modelData.value
                        onSelect: {
                            const value = modelData.value
                            Qt.callLater(function () { voiceState.setLanguage(value) })
                        }
                    }
                }
            }
        }

        // Agent
        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    text: qsTrId("Agent")
                    font: VdFont.poppins(13)
                    color: Theme.vdTextPrimary
                }
                VoiceInfoTipButton {
                    objectName: "agentInfoTip"
                    title: qsTrId("Agent")
                    tipText: qsTrId("Voice.Agent.Info")
                }
                Item { Layout.fillWidth: true }
            }
            VdDropdown {
                id: agentPicker
                objectName: "voiceAgentPicker"
                picksValue: true
                Accessible.name: qsTrId("Agent")
                text: voiceState.agentTitle
                Repeater {
                    model: voiceState.agentOptions
                    delegate: VdDropdownItem {
                        id: agentItem
                        // OptionListModel's roles.
                        required property string title
                        required property string value
                        width: Math.max(agentPicker.width, implicitWidth)
                        text: title
                        isSelected: voiceState.agent === value
                        onSelect: {
                            const value = agentItem.value
                            Qt.callLater(function () { voiceState.setAgent(value) })
                        }
                    }
                }
            }
        }

        // Fast effort
        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Voice.FastEffort.Label")
                    font: VdFont.poppins(13)
                    color: Theme.vdTextPrimary
                }
                Text {
                    objectName: "fastEffortFooter"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: qsTrId(voiceState.fastEffortFooterKey)
                    font: VdFont.poppins(12)
                    color: Theme.vdTextSecondary
                }
            }
            VdSwitch {
                objectName: "fastEffortSwitch"
                Layout.alignment: Qt.AlignTop
                checked: voiceState.fastEffort
                enabled: voiceState.fastEffortAvailable
                Accessible.name: qsTrId("Voice.FastEffort.Label")
                onToggled: voiceState.setFastEffort(checked)
            }
        }

        // Interruptions
        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    id: bargeInLabel
                    text: qsTrId("Voice.BargeIn.Label")
                    font: VdFont.poppins(13)
                    color: Theme.vdTextPrimary
                }
                VoiceInfoTipButton {
                    objectName: "bargeInTip"
                    iconName: "exclamationmark.circle"
                    title: qsTrId("Voice.BargeIn.Label")
                    tipText: qsTrId("Voice.BargeIn.Info")
                }
                Item { Layout.fillWidth: true }
            }
            VdSegmentedControl {
                objectName: "bargeInControl"
                // Read by the label beside it.
                Accessible.name: bargeInLabel.text
                options: FixedOptionListModel {
                    values: ["false", "true"]
                    titles: [qsTrId("Voice.BargeIn.FinishThenListen"), qsTrId("Voice.BargeIn.Interruptible")]
                }
                selection: voiceState.bargeIn ? "true" : "false"
                onActivated: (value) => voiceState.setBargeIn(value === "true")
                PointerCursor {}
            }
        }

        // How to use
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            Text {
                text: qsTrId("Voice.Usage.Header")
                font: VdFont.poppinsMedium(13)
                color: Theme.vdTextSecondary
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "usageTrigger"
                visible: voiceState.triggerLabel !== ""
                text: qsTrId("Voice.Usage.Trigger").replace("%@", voiceState.triggerLabel)
                font: VdFont.poppins(12)
                color: Theme.vdTextSecondary
            }
        }
        UsageRow {
            objectName: "usageInterrupt"
            visible: voiceState.triggerLabel !== ""
            label: qsTrId("Voice.Usage.Interrupt")
            effect: qsTrId("Voice.Usage.Interrupt.Effect")
        }
        UsageRow {
            objectName: "usageMic"
            label: qsTrId("Voice.Usage.Mic")
            tipText: qsTrId("Voice.Usage.Mic.Info")
            effect: voiceState.triggerLabel !== "" ? qsTrId("Voice.Usage.Mic.Effect")
                                                    : qsTrId("Voice.Usage.Mic.Effect.Click")
        }
        UsageRow {
            objectName: "usageEnd"
            label: qsTrId("Voice.Usage.End")
            effect: qsTrId("Voice.Usage.End.Effect")
        }

        // Audio Devices
        SectionHeader {
            Layout.topMargin: 12
            text: qsTrId("Voice.Devices.Header")
        }
        DevicePicker {
            objectName: "micPicker"
            title: qsTrId("Voice.Devices.Mic")
            options: voiceState.micOptions
            selectionTitle: voiceState.micTitle
            onChosen: (value) => voiceState.setMicDevice(value)
        }
        DevicePicker {
            objectName: "speakerPicker"
            title: qsTrId("Voice.Devices.Speaker")
            options: voiceState.speakerOptions
            selectionTitle: voiceState.speakerTitle
            onChosen: (value) => voiceState.setSpeakerDevice(value)
        }
        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: qsTrId("Voice.Devices.Footer")
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
        }

        // Instructions
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            spacing: 6
            SectionHeader { text: qsTrId("Voice.Persona.Header") }
            VoiceInfoTipButton {
                objectName: "personaTip"
                iconName: "exclamationmark.circle"
                title: qsTrId("Voice.Persona.Header")
                tipText: voiceState.personaTipText
            }
            Item { Layout.fillWidth: true }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            VoiceRowTitle { text: qsTrId("Voice.Persona.UseGlobal") }
            VdSwitch {
                objectName: "useGlobalPersonaSwitch"
                checked: voiceState.usesGlobalPersona
                Accessible.name: qsTrId("Voice.Persona.UseGlobal")
                onToggled: voiceState.setUsesGlobalPersona(checked)
                PointerCursor {}
            }
        }
        VdTextArea {
            id: personaEditor
            objectName: "personaEditor"
            visible: !voiceState.usesGlobalPersona
            Layout.fillWidth: true
            variant: VdFieldChrome.Subtle
            font: VdFont.vdBody
            implicitHeight: Math.max(90, contentHeight + topPadding + bottomPadding)
            // The placeholder stands only in an empty editor without focus.
            placeholderText: activeFocus ? "" : qsTrId("Voice.Persona.Placeholder")
            text: voiceState.customPersonaDraft
            onTextChanged: if (voiceState.customPersonaDraft !== text)
                               voiceState.customPersonaDraft = text
        }
        RowLayout {
            visible: !voiceState.usesGlobalPersona
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "savePersonaButton"
                variant: VdButton.Tinted
                text: qsTrId("Voice.Persona.Save")
                enabled: voiceState.canSavePersona
                onClicked: {
                    voiceState.savePersona()
                    personaEditor.focus = false
                    tab.forceActiveFocus()
                }
                PointerCursor {}
            }
        }

        // Advanced
        SectionHeader {
            Layout.topMargin: 12
            text: qsTrId("Voice.Advanced.Header")
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    text: qsTrId("Voice.AudioProcessing.Label")
                    font: VdFont.poppins(13)
                    color: Theme.vdTextPrimary
                }
                VoiceInfoTipButton {
                    objectName: "audioProcessingTip"
                    iconName: "exclamationmark.circle"
                    title: qsTrId("Voice.AudioProcessing.Label")
                    tipText: voiceState.audioProcessingTipText
                }
                Item { Layout.fillWidth: true }
            }
            VdDropdown {
                id: processingPicker
                objectName: "audioProcessingPicker"
                picksValue: true
                Accessible.name: qsTrId("Voice.AudioProcessing.Label")
                readonly property var options: [
                    { title: qsTrId("Voice.AudioProcessing.Auto"), value: "auto" },
                    { title: qsTrId("Voice.AudioProcessing.MacVoice"), value: "mac_voice" },
                    { title: qsTrId("Voice.AudioProcessing.CleanDevice"), value: "clean_device" }
                ]
                text: optionTitle(options, voiceState.selectedAudioProcessing)
                Repeater {
                    model: processingPicker.options
                    delegate: VdDropdownItem {
                        required property var modelData
                        width: Math.max(processingPicker.width, implicitWidth)
                        text: modelData.title
                        isSelected: voiceState.selectedAudioProcessing === modelData.value
                        onSelect: {
                            const value = modelData.value
                            Qt.callLater(function () { voiceState.setAudioProcessing(value) })
                        }
                    }
                }
            }
        }

        // Keyboard shortcuts without their trust
        RowLayout {
            objectName: "accessibilityWarning"
            visible: !voiceState.accessibilityTrusted
            Layout.fillWidth: true
            Layout.topMargin: 12
            spacing: 8
            VantorIcon {
                Layout.alignment: Qt.AlignVCenter
                name: "exclamationmark.triangle.fill"
                size: 14
                color: Theme.vdWarning
            }
            Text {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                wrapMode: Text.Wrap
                text: qsTrId("Voice.AXWarn.Row")
                font: VdFont.poppins(13)
                color: Theme.vdTextPrimary
            }
            VdButton {
                objectName: "openPermissionsButton"
                Layout.leftMargin: 8
                variant: VdButton.Tinted
                text: qsTrId("Voice.AXWarn.OpenPermissions")
                onClicked: voiceState.openPermissionsSettings()
                PointerCursor {}
            }
        }
    }

    function optionTitle(options, value) {
        for (let i = 0; i < options.length; ++i)
            if (options[i].value === value)
                return options[i].title
        return ""
    }

    component SectionHeader: Text {
        font: VdFont.poppinsMedium(13)
        color: Theme.vdTextSecondary
    }

    // A device picker: Automatic, the listed devices, and the disconnected
    // option while the stored device is not listed.
    component DevicePicker: RowLayout {
        id: devicePicker
        property string title: ""
        // The choices with the stored device marked, and that device's title.
        property OptionListModel options: null
        property string selectionTitle: ""
        signal chosen(string value)
        Layout.fillWidth: true
        spacing: 24
        VoiceRowTitle { text: devicePicker.title }
        VdDropdown {
            id: deviceDropdown
            picksValue: true
            Accessible.name: devicePicker.title
            text: devicePicker.selectionTitle
            Repeater {
                model: devicePicker.options
                delegate: VdDropdownItem {
                    id: deviceItem
                    // OptionListModel's roles.
                    required property string title
                    required property string value
                    required isSelected
                    width: Math.max(deviceDropdown.width, implicitWidth)
                    text: title
                    onSelect: {
                        const value = deviceItem.value
                        Qt.callLater(function () { devicePicker.chosen(value) })
                    }
                }
            }
        }
    }

    component VoiceRowTitle: Text {
        Layout.fillWidth: true
        font: VdFont.poppins(13)
        color: Theme.vdTextPrimary
    }

    component UsageRow: RowLayout {
        id: usageRow
        property string label: ""
        property string effect: ""
        property string tipText: ""
        Layout.fillWidth: true
        spacing: 24
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                text: label
                font: VdFont.poppins(13)
                color: Theme.vdTextPrimary
            }
            VoiceInfoTipButton {
                visible: tipText !== ""
                title: label
                tipText: usageRow.tipText
            }
            Item { Layout.fillWidth: true }
        }
        Text {
            text: effect
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
        }
    }
}
