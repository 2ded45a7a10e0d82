import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The Intelligence section (episodic memory with its helper rows, the
// next-prompt suggestion, the import card) and the System section
// (keep-awake, engine status, updates, version, source link).
ColumnLayout {
    id: block
    objectName: "generalSystemSettings"

    property UpdaterViewModel updater: null
    property DaemonManager daemonManager: null
    property ToastManager toast: null
    property MemoryRestartState restartState: null
    readonly property alias model: settings
    readonly property alias intelligenceSection: intelligence

    spacing: 24

    GeneralSystemSettings {
        id: settings
        daemonManager: block.daemonManager
        updater: block.updater
        toast: block.toast
        restartState: block.restartState
    }
    Component.onCompleted: settings.start()

    component SectionTitle: Text {
        textFormat: Text.PlainText
        font: VdFont.poppinsMedium(13)
        color: Theme.vdTextSecondary
    }
    component SmallText: Text {
        textFormat: Text.PlainText
        font: VdFont.poppins(12)
        color: Theme.vdTextSecondary
    }
    component Spinner: BusyIndicator {
        implicitWidth: 16
        implicitHeight: 16
        padding: 0
        palette.dark: Theme.vdTextSecondary
        running: visible
    }
    component LinkButton: VdButton {
        variant: VdButton.Ghost
        font: VdFont.poppins(12)
    }

    ColumnLayout {
        id: intelligence
        objectName: "intelligenceSection"
        Layout.fillWidth: true
        spacing: 12
        SectionTitle { text: qsTrId("Intelligence") }

        SettingsToggleRow {
            objectName: "episodicMemoryUnavailableRow"
            Layout.fillWidth: true
            visible: !settings.episodicMemoryAvailable
            enabled: false
            title: qsTrId("Episodic Memory")
            detail: settings.episodicMemoryUnavailableDetail
            checked: false
        }
        ColumnLayout {
            Layout.fillWidth: true
            visible: settings.episodicMemoryAvailable
            spacing: 8
            SettingsToggleRow {
                objectName: "episodicMemoryRow"
                Layout.fillWidth: true
                title: qsTrId("Episodic Memory")
                detail: qsTrId("Every conversation is an episode Vantor learns from. It remembers the people, projects, and decisions that matter to you — and brings that context forward to give you sharper, more personal responses.")
                checked: settings.episodicMemoryEnabled
                enabled: !settings.memorySwitchDisabled
                onToggled: (on) => settings.toggleEpisodicMemory(on)
            }
            // Installation progress
            RowLayout {
                objectName: "memoryInstallProgressRow"
                Layout.fillWidth: true
                visible: settings.installRow === "progress"
                spacing: 8
                ProgressBar {
                    objectName: "memoryInstallProgressBar"
                    Layout.preferredWidth: 120
                    from: 0
                    to: 1
                    value: Math.max(0, settings.installFraction)
                    indeterminate: settings.installFraction < 0
                }
                SmallText {
                    objectName: "memoryInstallProgressLabel"
                    text: settings.installProgressText
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                }
                LinkButton {
                    objectName: "memoryInstallCancel"
                    text: qsTrId("Cancel")
                    onClicked: settings.cancelInstall()
                }
            }
            // Installation failure
            RowLayout {
                objectName: "memoryInstallFailureRow"
                Layout.fillWidth: true
                visible: settings.installRow === "failed"
                spacing: 6
                VantorIcon {
                    name: "exclamationmark.triangle.fill"
                    size: 11
                    color: Theme.systemOrange
                }
                SmallText {
                    objectName: "memoryInstallFailureText"
                    Layout.fillWidth: true
                    text: settings.installFailureMessage
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                LinkButton {
                    objectName: "memoryInstallRetry"
                    text: qsTrId("Retry")
                    onClicked: settings.startRetryMemoryInstall()
                }
                LinkButton {
                    objectName: "memoryInstallDismiss"
                    text: qsTrId("Dismiss")
                    onClicked: settings.dismissInstallFailure()
                }
            }
            // Reinstall
            ColumnLayout {
                objectName: "memoryReinstallRow"
                Layout.fillWidth: true
                visible: settings.showReinstallRow
                spacing: 6
                RowLayout {
                    spacing: 6
                    VantorIcon {
                        name: "exclamationmark.triangle.fill"
                        size: 11
                        color: Theme.systemOrange
                    }
                    Text {
                        text: qsTrId("Memory engine needs reinstall")
                        font: VdFont.poppins(13)
                        color: Theme.vdTextPrimary
                    }
                }
                SmallText {
                    Layout.fillWidth: true
                    text: settings.memoryRepairNoticeText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Spinner { visible: settings.isRepairingMemoryEngine }
                    Item { Layout.fillWidth: true }
                    VdButton {
                        objectName: "memoryReinstall"
                        variant: VdButton.Primary
                        font: VdFont.poppins(12)
                        text: qsTrId("Reinstall")
                        enabled: !settings.reinstallDisabled
                        onClicked: settings.repairMemoryEngine()
                    }
                }
            }
            // Restart to apply
            RowLayout {
                objectName: "memoryRestartRow"
                Layout.fillWidth: true
                visible: settings.memoryRestartPending
                spacing: 6
                VantorIcon {
                    name: "arrow.clockwise.circle"
                    size: 11
                    color: Theme.vdTextSecondary
                }
                SmallText { text: qsTrId("Restart engine to apply") }
                Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
                Spinner { visible: settings.isRestartingMemoryEngine }
                LinkButton {
                    objectName: "memoryRestartEngine"
                    text: qsTrId("Restart Engine")
                    enabled: !settings.isRestartingMemoryEngine
                    onClicked: settings.startRestartMemoryEngine()
                }
            }
        }

        SettingsToggleRow {
            objectName: "promptSuggestionRow"
            Layout.fillWidth: true
            title: qsTrId("Next-Prompt Suggestion")
            detail: qsTrId("Predicts what you might want to ask next after each reply. Press → or Tab to accept the suggestion.")
            checked: settings.promptSuggestionEnabled
            enabled: !settings.isSavingPromptSuggestion
            onToggled: (on) => settings.togglePromptSuggestion(on)
        }
        Text {
            objectName: "promptSuggestionRelaunchNote"
            Layout.fillWidth: true
            visible: settings.promptSuggestionRequiresRestart
            text: qsTrId("Quit and relaunch Vantor Dadeziz to apply this change.")
            wrapMode: Text.Wrap
            font: VdFont.poppins(12)
            color: Theme.vdWarning
        }

        RowLayout {
            objectName: "claudeImportCard"
            Layout.fillWidth: true
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("ClaudeMigrate.Settings.Title")
                    wrapMode: Text.Wrap
                    font: VdFont.poppins(13)
                    color: Theme.vdTextPrimary
                }
                SmallText {
                    Layout.fillWidth: true
                    text: qsTrId("ClaudeMigrate.Settings.Detail")
                    wrapMode: Text.Wrap
                }
            }
            VdButton {
                objectName: "claudeImportAction"
                variant: VdButton.Tinted
                font: VdFont.poppins(13)
                text: qsTrId("ClaudeMigrate.Settings.Action")
                // What it imports, as the row says beside it.
                Accessible.description: qsTrId("ClaudeMigrate.Settings.Title")
                onClicked: settings.openImportSheet()
            }
        }
    }

    ColumnLayout {
        objectName: "systemSection"
        Layout.fillWidth: true
        spacing: 12
        SectionTitle { text: qsTrId("System") }

        SettingsToggleRow {
            objectName: "preventSleepRow"
            Layout.fillWidth: true
            title: qsTrId("Prevent computer from sleeping while Vantor is running")
            detail: qsTrId("Keeps the system awake so long-running tasks aren't interrupted. Does not keep the display on; lid-close and manual Sleep still apply.")
            checked: settings.preventComputerSleep
            onToggled: (on) => settings.preventComputerSleep = on
        }
        RowLayout {
            objectName: "engineStatusRow"
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                objectName: "engineStatusDot"
                visible: settings.engineStatusKind === "connected"
                         || settings.engineStatusKind === "failed"
                         || settings.engineStatusKind === "notInstalled"
                implicitWidth: 8
                implicitHeight: 8
                radius: 4
                color: settings.engineStatusKind === "connected" ? Theme.vdSuccess
                                                                 : Theme.vdDestructive
            }
            Spinner {
                visible: settings.engineStatusKind === "connecting"
                         || settings.engineStatusKind === "starting"
                scale: 0.8
            }
            Text {
                objectName: "engineStatusText"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                text: settings.engineStatusText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
            TextEdit {
                objectName: "engineVersionText"
                visible: text !== ""
                text: settings.engineVersionText
                readOnly: true
                selectByMouse: true
                font: VdFont.poppins(12)
                color: Theme.vdTextSecondary
            }
            VdButton {
                objectName: "restartEngine"
                variant: VdButton.Secondary
                text: qsTrId("Restart Engine")
                onClicked: settings.startRestartEngine()
            }
        }
        SettingsToggleRow {
            objectName: "automaticDownloadsRow"
            Layout.fillWidth: true
            title: qsTrId("Download updates automatically")
            checked: block.updater ? block.updater.automaticDownloadsEnabled : false
            enabled: block.updater !== null
            onToggled: (on) => { if (block.updater) block.updater.automaticDownloadsEnabled = on }
        }
        RowLayout {
            objectName: "updateRow"
            Layout.fillWidth: true
            TextEdit {
                objectName: "appVersionText"
                text: settings.appVersionText
                readOnly: true
                selectByMouse: true
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
            Item { Layout.fillWidth: true }
            Text {
                visible: block.updater !== null && block.updater.updateReady
                         && block.updater.pendingUpdateVersion !== ""
                text: block.updater ? block.updater.pendingUpdateVersion : ""
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
            VdButton {
                objectName: "restartToUpdate"
                visible: block.updater !== null && block.updater.updateReady
                variant: VdButton.Secondary
                text: qsTrId("Restart to update")
                onClicked: settings.installUpdate()
            }
            VdButton {
                objectName: "checkForUpdates"
                visible: !(block.updater !== null && block.updater.updateReady)
                enabled: block.updater !== null && block.updater.canCheckForUpdates
                variant: VdButton.Secondary
                text: qsTrId("Check for Updates Now")
                onClicked: settings.checkForUpdates()
            }
        }
        Text {
            objectName: "engineSourceLink"
            visible: settings.sourceUrl !== ""
            text: qsTrId("Vantor engine is open source")
            textFormat: Text.PlainText
            font: VdFont.poppins(12)
            color: Theme.vdAccent
            HoverHandler { id: linkHover; cursorShape: Qt.PointingHandCursor }
            VdClickable {
                anchors.fill: parent
                accessibleRole: Accessible.Link
                accessibleName: parent.text
                onClicked: settings.openSourceLink()
            }
        }
    }

    EpisodicMemoryFirstRunSheet {
        id: firstRunSheet
        visible: settings.showFirstRunSheet
        storageNote: settings.firstRunStorageNote
        onCancelled: settings.answerFirstRun(false)
        onConfirmed: settings.answerFirstRun(true)
        // Closed any other way (the window went, the pane closed): a refusal.
        onClosed: settings.firstRunSheetDismissed()
    }

    Loader {
        id: importSheet
        active: settings.showClaudeImportSheet
        sourceComponent: ClaudeImportFlowView {
            visible: true
            onCloseRequested: (finished) => Qt.callLater(settings.importFinished, finished)
        }
    }
}
