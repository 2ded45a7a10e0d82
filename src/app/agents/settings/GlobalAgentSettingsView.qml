import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The settings for all agents: a header with Back, the title and Save over
// either the load's spinner or the form (introduction, instructions, tool
// approval and the "Advanced Settings" disclosure). The page's state and its
// engine calls live in its GlobalAgentSettingsModel; the host binds isDirty
// both ways, hands a new reloadTrigger to read the engine's values afresh,
// and leaves the page on back().
Item {
    id: root

    // Two-way: unsaved changes on this page.
    property bool isDirty: false
    // A new value makes the page read its settings again.
    property string reloadTrigger: ""
    property DaemonManager daemonManager: null
    // Where results and problems are shown; none: nothing is shown.
    property ToastManager toast: null
    readonly property alias pageModel: settingsModel

    property bool showUnsavedAlert: false
    property bool showAdvanced: false
    // A popover of the form is open: Escape closes it rather than leaving.
    property bool popoverOpen: false

    signal back()

    objectName: "globalAgentSettingsPage"
    implicitWidth: 720
    implicitHeight: 760

    GlobalAgentSettingsModel {
        id: settingsModel
        daemonManager: root.daemonManager
        toast: root.toast
        reloadTrigger: root.reloadTrigger
        onIsDirtyChanged: if (root.isDirty !== isDirty) root.isDirty = isDirty
    }
    onIsDirtyChanged: if (settingsModel.isDirty !== isDirty) settingsModel.isDirty = isDirty
    Component.onCompleted: settingsModel.start()

    // A save under way cannot be called back once the engine has it: the
    // page is not left until it ends (its outcome is told here), so that no
    // Discard is offered that the engine would not keep.
    readonly property bool isSaving: settingsModel.isSaving
    // Back, from the button or Escape: asks first when the form has changes.
    function goBack() {
        if (isSaving)
            return
        if (settingsModel.hasUnsavedChanges)
            showUnsavedAlert = true
        else
            root.back()
    }
    function save() {
        if (settingsModel.canSave)
            settingsModel.startSave()
    }

    Shortcut {
        sequence: "Escape"
        enabled: root.visible && !root.showUnsavedAlert && !root.popoverOpen
        onActivated: root.goBack()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.vdSurface
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "globalSettingsHeader"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            spacing: 8
            z: 1

            VdButton {
                objectName: "globalSettingsBack"
                variant: VdButton.Ghost
                iconName: "chevron.left"
                spacing: 4
                text: qsTrId("Back")
                font: VdFont.poppins(13)
                enabled: !root.isSaving
                onClicked: root.goBack()
            }
            Item {
                Layout.fillWidth: true
            }
            Text {
                objectName: "globalSettingsTitle"
                text: qsTrId("Global Defaults")
                textFormat: Text.PlainText
                font: VdFont.poppinsMedium(17)
                color: Theme.vdTextPrimary
            }
            Item {
                Layout.fillWidth: true
            }
            VdButton {
                objectName: "globalSettingsSave"
                variant: VdButton.Primary
                text: settingsModel.isSaving ? qsTrId("Saving…") : qsTrId("Save & Apply")
                font: VdFont.poppins(13)
                enabled: settingsModel.canSave
                onClicked: root.save()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.vdBorderColor
        }

        Loader {
            objectName: "globalSettingsBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: settingsModel.isLoading ? loadingBody : formBody
        }
    }

    Component {
        id: loadingBody
        Item {
            BusyIndicator {
                objectName: "globalSettingsProgress"
                anchors.centerIn: parent
                running: true
            }
        }
    }

    Component {
        id: formBody
        AgentEditorScrollForm {
            objectName: "globalSettingsForm"

            // Introduction.
            AgentEditorSection {
                sectionKey: "intro"
                Layout.fillWidth: true
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    spacing: 10
                    VantorIcon {
                        name: "globe"
                        size: 16
                        color: Theme.vdAccent
                    }
                    ColumnLayout {
                        spacing: 2
                        Text {
                            text: qsTrId("These settings apply to all agents")
                            textFormat: Text.PlainText
                            font: VdFont.poppins(13)
                            color: Theme.vdTextPrimary
                        }
                        Text {
                            text: qsTrId("Instructions, approval mode, and access control.")
                            textFormat: Text.PlainText
                            font: VdFont.poppins(12)
                            color: Theme.vdTextSecondary
                        }
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                AgentEditorSection {
                    sectionKey: "instructions"
                    Layout.fillWidth: true
                    title: qsTrId("Global Instructions")
                    VdTextArea {
                        objectName: "globalInstructions"
                        Layout.fillWidth: true
                        // Named by the section's title above it.
                        Accessible.name: qsTrId("Global Instructions")
                        variant: VdFieldChrome.Subtle
                        font.family: "monospace"
                        font.pixelSize: 15
                        implicitHeight: Math.max(100, contentHeight + topPadding + bottomPadding)
                        text: settingsModel.instructions
                        onTextChanged: if (settingsModel.instructions !== text) settingsModel.instructions = text
                    }
                }
                // The footer sizes itself from its own width, and takes a new
                // height only after the column's pass: a markdown text lays
                // itself out again within that pass, which the column misses.
                Item {
                    id: footerBox
                    property real laidOutHeight: 0
                    function takeHeight() {
                        laidOutHeight = instructionsFooter.contentHeight
                    }
                    Layout.fillWidth: true
                    implicitHeight: laidOutHeight
                    Text {
                        id: instructionsFooter
                        objectName: "globalInstructionsFooter"
                        x: 4
                        width: parent.width - 4
                        text: qsTrId("Applies to every agent, including specialist agents like `explorer` and `reviewer`. Use for org-wide policy you want enforced everywhere (tone, security rules, code style). Agent-specific persona goes in each named agent's own editor.")
                        textFormat: Text.MarkdownText
                        wrapMode: Text.Wrap
                        font: VdFont.poppins(12)
                        color: Theme.vdTextSecondary
                        onContentHeightChanged: Qt.callLater(footerBox.takeHeight)
                        Component.onCompleted: footerBox.takeHeight()
                    }
                }
            }

            AgentEditorSection {
                sectionKey: "approval"
                Layout.fillWidth: true
                title: qsTrId("Tool Approval")
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    VdSwitch {
                        objectName: "globalAutoApprove"
                        text: qsTrId("Auto-approve tool calls")
                        font: VdFont.poppins(13)
                        checked: settingsModel.autoApprove
                        onToggled: settingsModel.autoApprove = checked
                        PointerCursor {}
                    }
                    AgentEditorHint {
                        text: qsTrId("When enabled, agents run tools without asking. Blocked commands and permission rules still apply.")
                    }
                }
            }

            AgentEditorSection {
                sectionKey: "advanced"
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    AdvancedDisclosureRow {
                        objectName: "globalAdvancedRow"
                        Layout.fillWidth: true
                        title: qsTrId("Advanced Settings")
                        subtitle: qsTrId("Default model and access control")
                        isExpanded: root.showAdvanced
                        onToggle: root.showAdvanced = !root.showAdvanced
                    }
                    Item {
                        id: advancedArea
                        objectName: "globalAdvancedArea"
                        Layout.fillWidth: true
                        clip: true
                        visible: implicitHeight > 0
                        implicitHeight: root.showAdvanced ? advancedColumn.implicitHeight + 14 : 0
                        Behavior on implicitHeight {
                            NumberAnimation {
                                duration: VdMotion.reduceMotion ? 0 : 200
                                easing.type: Easing.InOutQuad
                            }
                        }
                        ColumnLayout {
                            id: advancedColumn
                            x: 20
                            y: 14
                            width: advancedArea.width - 20
                            spacing: 20
                            visible: root.showAdvanced || advancedArea.implicitHeight > 0
                            GlobalAgentSettingsDefaultModelBlock {
                                id: modelBlock
                                Layout.fillWidth: true
                                pageModel: settingsModel
                            }
                            Rectangle {
                                Layout.fillWidth: true
                                implicitHeight: 1
                                color: Theme.vdBorderColor
                            }
                            ColumnLayout {
                                id: languageBlock
                                objectName: "globalLanguageBlock"
                                Layout.fillWidth: true
                                spacing: 10
                                readonly property var languages: ["简体中文", "繁體中文", "English", "日本語",
                                                                  "한국어", "Español", "Français", "Deutsch",
                                                                  "Português"]
                                readonly property string stored: settingsModel.responseLanguage
                                readonly property bool isOther: stored !== "" && languages.indexOf(stored) < 0
                                readonly property var options: {
                                    const list = [{ title: qsTrId("Follow user's language"), value: "" }]
                                    for (const name of languages)
                                        list.push({ title: name, value: name })
                                    // A stored language the list lacks shows as itself, chosen.
                                    if (isOther)
                                        list.push({ title: stored, value: stored })
                                    return list
                                }
                                AgentEditorAdvancedTitle {
                                    text: qsTrId("Default Reply Language")
                                }
                                AgentEditorMenuPicker {
                                    objectName: "globalLanguagePicker"
                                    Layout.preferredWidth: 300
                                    label: qsTrId("Reply language")
                                    options: languageBlock.options
                                    currentIndex: languageBlock.stored === "" ? 0
                                                : languageBlock.isOther ? languageBlock.options.length - 1
                                                : languageBlock.languages.indexOf(languageBlock.stored) + 1
                                    onChosen: index => settingsModel.responseLanguage = languageBlock.options[index].value
                                }
                                AgentEditorHint {
                                    objectName: "globalLanguageHint"
                                    visible: languageBlock.stored === ""
                                    text: qsTrId("Agents reply in whatever language each user writes in")
                                }
                            }
                            Rectangle {
                                Layout.fillWidth: true
                                implicitHeight: 1
                                color: Theme.vdBorderColor
                            }
                            GlobalAgentSettingsAccessBlock {
                                id: accessBlock
                                Layout.fillWidth: true
                                pageModel: settingsModel
                            }
                            Binding {
                                target: root
                                property: "popoverOpen"
                                value: modelBlock.showDeveloperRouting
                                       || accessBlock.infoOpen.indexOf(true) >= 0
                            }
                        }
                    }
                }
            }
        }
    }

    VdAlertDialog {
        id: unsavedAlert
        objectName: "globalUnsavedAlert"
        width: Math.max(320, unsavedText.implicitWidth + leftPadding + rightPadding)
        visible: root.showUnsavedAlert
        title: qsTrId("Unsaved Changes")
        Label {
            id: unsavedText
            text: qsTrId("You have unsaved changes. Discard them?")
        }
        footer: VdAlertButtons {
            VdButton {
                objectName: "globalUnsavedDiscard"
                variant: VdButton.DestructiveFilled
                text: qsTrId("Discard")
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                onClicked: {
                    root.showUnsavedAlert = false
                    root.back()
                }
            }
            VdButton {
                objectName: "globalUnsavedCancel"
                variant: VdButton.Ghost
                text: qsTrId("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: root.showUnsavedAlert = false
            }
        }
        // Any other way the alert closes counts as Cancel.
        onClosed: root.showUnsavedAlert = false
    }
}
