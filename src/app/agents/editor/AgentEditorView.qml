import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat
import Vantor.App

// The screen on which one agent, or the default agent, is edited: a header
// with Back, the title and Save over the agent's form. The screen never calls
// the engine: the host loads the view model before it shows the screen, and
// the save reports back through the view model's saveSuccess, error and
// warningMessage, which the screen shows as toasts and then clears.
//
// The host gives the view model, the agent being edited and reacts to back, deleteConfirmed and
// saved. When the edited agent changes, the screen's own state (alerts,
// sheets, the advanced area) starts again.
Item {
    id: root

    // The AgentEditorViewModel.
    property AgentEditorViewModel viewModel: null
    property agentEditTarget editingAgent
    // Where save results, errors and warnings are shown; may be absent.
    property ToastManager toast: null
    // Opens a folder chooser: any object with open() and the signal
    // chosen(urls), and optionally title and acceptLabel. Tests script one;
    // the default is the desktop's chooser.
    property QtObject folderChooser: desktopFolderChooser
    // Opens the avatar picker's image chooser (open() and chosen(urls));
    // null: the picker's own file dialog.
    property QtObject imagePicker: null

    // The host leaves the editor.
    signal back()
    // The user confirmed "Delete Agent"; the host deletes it.
    signal deleteConfirmed()
    // After every successful save.
    signal saved()

    property bool showDeleteAlert: false
    property bool showUnsavedAlert: false
    property bool showAdvanced: false
    property bool showSkillPicker: false
    property bool showAvatarPicker: false
    property bool showLargeTierTip: false
    // The watched path whose Browse… opened the folder chooser; empty while
    // the chooser serves the default working folder.
    property string browsingWatchEntry: ""

    readonly property string editingAgentIdentity: editingAgent.identity
    readonly property bool isDefaultAgent: viewModel !== null && viewModel.isDefaultAgent
    readonly property string title: viewModel ? viewModel.effectiveDisplayName : ""
    // Off while saving, while the agent is still being read (an empty form
    // saved then would clear what the engine holds), and while any of the
    // form's four messages is set.
    readonly property bool saveEnabled: viewModel !== null && !viewModel.isSaving
                                        && !viewModel.isLoading && !viewModel.hasValidationMessage
    // A save under way cannot be called back once the engine has it: the
    // editor is not left until it ends (it closes on success, and stays
    // with the reason and what was typed when it is refused), so that no
    // Discard is offered that the engine would not keep.
    readonly property bool canLeave: viewModel === null || !viewModel.isSaving

    objectName: "agentEditorView"
    implicitWidth: 640
    implicitHeight: 720

    function resetViewState() {
        showDeleteAlert = false
        showUnsavedAlert = false
        showAdvanced = false
        showSkillPicker = false
        showAvatarPicker = false
        largeTierHoverWork.stop()
        showLargeTierTip = false
        browsingWatchEntry = ""
    }
    onEditingAgentIdentityChanged: resetViewState()

    // The large tier's tip shows once the pointer has rested on the info
    // symbol for a tenth of a second; leaving it hides the tip at once.
    Timer {
        id: largeTierHoverWork
        interval: 100
        repeat: false
        onTriggered: root.showLargeTierTip = true
    }
    function largeTierHover(entered) {
        largeTierHoverWork.stop()
        if (entered)
            largeTierHoverWork.start()
        else
            showLargeTierTip = false
    }
    // A tier other than "large" has no tip.
    Connections {
        target: root.viewModel
        function onModelTierChanged() {
            if (root.viewModel.modelTier !== "large") {
                largeTierHoverWork.stop()
                root.showLargeTierTip = false
            }
        }
    }

    // Back, from the button or Escape: asks first when the form has changes.
    function goBack() {
        if (!canLeave)
            return
        if (viewModel && viewModel.hasUnsavedChanges)
            showUnsavedAlert = true
        else
            root.back()
    }
    // An agent just made in the New Agent sheet: the editor opened on it
    // has the keyboard on Back until the agent has been read, and Back
    // takes one Return that comes meanwhile for the tail of the Return that
    // made the agent (pressed twice at once), not for a wish to leave it.
    property bool justMade: false
    function keyboardForNewAgent() {
        justMade = !formShowsEditedAgent()
        return backButton
    }
    // The form shows the agent being edited (not, a moment longer, the one
    // before it, nor nothing while it is read).
    function formShowsEditedAgent() {
        return viewModel !== null && !viewModel.isLoading && !editingAgent.isDefault
                && viewModel.agentName === editingAgent.name
    }
    Connections {
        target: root.viewModel
        function onIsLoadingChanged() {
            if (root.justMade && root.formShowsEditedAgent())
                root.justMade = false
        }
    }
    // Save pressed from the keys is dimmed while it saves: the keyboard goes
    // aside for that time (to the agent's row, where it stays once the editor
    // closes), not to Back, which goes with the editor; a failed save gives
    // it back to Save.
    signal keyboardAsideForSave()
    property bool keyboardAwayForSave: false
    function save() {
        if (!saveEnabled)
            return
        if (saveButton.activeFocus) {
            keyboardAwayForSave = true
            keyboardAsideForSave()
        }
        viewModel.startSave()
    }
    function keyboardBackAfterFailedSave() {
        if (visible && saveButton.enabled)
            saveButton.forceActiveFocus(Qt.TabFocusReason)
    }
    function openFolderChooser(title, acceptLabel) {
        if (!folderChooser)
            return
        if ("title" in folderChooser)
            folderChooser.title = title
        if ("acceptLabel" in folderChooser)
            folderChooser.acceptLabel = acceptLabel
        folderChooser.open()
    }
    function chooseDefaultFolder() {
        browsingWatchEntry = ""
        openFolderChooser("", "")
    }
    // Browse… of a watched path: the chosen folder becomes that row's path.
    function chooseWatchFolder(entryId) {
        browsingWatchEntry = entryId
        openFolderChooser(qsTrId("Choose a directory to watch for file changes"), qsTrId("Select"))
    }

    Shortcut {
        sequence: "Escape"
        enabled: root.visible && !root.showUnsavedAlert && !root.showDeleteAlert
                 && !root.showAvatarPicker && !root.showSkillPicker
        onActivated: root.goBack()
    }

    // The outcome of a save, offered once per change and then cleared, so
    // the next one is announced again.
    Connections {
        target: root.viewModel
        function onSaveSuccessChanged() {
            const model = root.viewModel
            if (!model.saveSuccess)
                return
            if (root.toast)
                root.toast.show(qsTrId("Agent saved"))
            root.keyboardAwayForSave = false
            root.saved()
            Qt.callLater(function () { model.clearSaveSuccess() })
        }
        function onErrorChanged() {
            const model = root.viewModel
            const message = model.error
            if (typeof message !== "string")
                return
            // By the class of the failure behind the text, which the model keeps.
            if (root.toast)
                model.showErrorOn(root.toast)
            if (root.keyboardAwayForSave) {
                root.keyboardAwayForSave = false
                Qt.callLater(root.keyboardBackAfterFailedSave)
            }
            Qt.callLater(function () { model.clearError() })
        }
        function onWarningMessageChanged() {
            const model = root.viewModel
            const message = model.warningMessage
            if (typeof message !== "string")
                return
            if (root.toast)
                root.toast.show(message)
            Qt.callLater(function () { model.clearWarningMessage() })
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header: Back, the title (with the tag for the default agent), Save.
        // The title sits in the middle over the row of the two buttons and
        // elides where it would reach either of them: a long name never runs
        // under Save or off the card.
        Item {
            objectName: "agentEditorHeader"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            implicitHeight: Math.max(header.implicitHeight, titleRow.implicitHeight)

            RowLayout {
                id: header
                anchors.fill: parent
                spacing: 8

                VdButton {
                    id: backButton
                    objectName: "agentEditorBack"
                    variant: VdButton.Ghost
                    iconName: "chevron.left"
                    spacing: 4
                    text: qsTrId("Back")
                    enabled: root.canLeave
                    onClicked: root.goBack()
                    // One Return while a new agent is read (justMade).
                    property bool returnTaken: false
                    function pressFromKeyboard(event) {
                        event.accepted = true
                        if (event.isAutoRepeat)
                            return
                        if (root.justMade && !returnTaken) {
                            returnTaken = true
                            return
                        }
                        activate()
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                VdButton {
                    id: saveButton
                    objectName: "agentEditorSave"
                    variant: VdButton.Primary
                    text: root.viewModel && root.viewModel.isSaving ? qsTrId("Saving…") : qsTrId("Save")
                    enabled: root.saveEnabled
                    onClicked: root.save()
                }
            }
            Row {
                id: titleRow
                // Centred: as wide on each side as the nearer button allows,
                // and never more than half the screen.
                readonly property real room: Math.max(0, Math.min(
                        root.width / 2,
                        parent.width - 2 * (Math.max(backButton.width, saveButton.width) + 2 * header.spacing)))
                anchors.centerIn: parent
                spacing: 6
                // The title comes first: the tag takes what room is left
                // beside it, shortened, and gives way when that is too little
                // to read.
                Text {
                    id: editorTitle
                    objectName: "agentEditorTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(1, Math.min(implicitWidth, titleRow.room))
                    text: root.title
                    textFormat: Text.PlainText
                    font.family: VdFont.vdBody.family
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Theme.vdTextPrimary
                    elide: Text.ElideRight
                }
                SubtitleTag {
                    id: defaultTag
                    objectName: "agentEditorDefaultTag"
                    anchors.verticalCenter: parent.verticalCenter
                    readonly property real room: titleRow.room - editorTitle.width - titleRow.spacing
                    visible: root.isDefaultAgent && room >= Math.min(implicitWidth, 40)
                    width: Math.min(implicitWidth, Math.max(0, room))
                    text: "General Agent"
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.vdBorderColor
        }

        // Body: progress while loading, else one of the two forms.
        Loader {
            id: body
            objectName: "agentEditorBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: root.viewModel === null || root.viewModel.isLoading ? loadingBody
                           : root.isDefaultAgent ? defaultForm : namedForm
        }
    }

    Component {
        id: loadingBody
        Item {
            BusyIndicator {
                objectName: "agentEditorProgress"
                anchors.centerIn: parent
                running: true
            }
        }
    }

    Component {
        id: defaultForm
        AgentEditorScrollForm {
            objectName: "agentEditorDefaultForm"
            AgentEditorSection {
                sectionKey: "memory"
                Layout.fillWidth: true
                title: qsTrId("Memory")
                footer: qsTrId("Named agents like `explorer` and `reviewer` have their own memory files edited in the Agents page.")
                footerIsMarkdown: true
                AgentEditorMemoryEditor {
                    Layout.fillWidth: true
                    viewModel: root.viewModel
                    minimumHeight: 120
                }
            }
            AgentEditorSection {
                sectionKey: "skills"
                Layout.fillWidth: true
                visible: root.viewModel.supportsDefaultAgentSkillDenylist
                title: qsTrId("Skills")
                AgentEditorSkillsSection {
                    Layout.fillWidth: true
                    viewModel: root.viewModel
                    onPickerRequested: root.showSkillPicker = true
                }
            }
            AgentEditorSection {
                sectionKey: "mcpServers"
                Layout.fillWidth: true
                visible: root.viewModel.supportsPerAgentMCPScope
                title: qsTrId("MCP Servers")
                AgentEditorMCPSection {
                    Layout.fillWidth: true
                    viewModel: root.viewModel
                }
            }
        }
    }

    Component {
        id: namedForm
        AgentEditorScrollForm {
            objectName: "agentEditorNamedForm"
            AgentEditorSection {
                sectionKey: "avatar"
                Layout.fillWidth: true
                AgentEditorAvatarRow {
                    Layout.fillWidth: true
                    viewModel: root.viewModel
                    onPickerRequested: root.showAvatarPicker = true
                }
            }
            AgentEditorSection {
                sectionKey: "name"
                Layout.fillWidth: true
                title: qsTrId("Name")
                VdTextField {
                    objectName: "agentEditorNameField"
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    placeholderText: qsTrId("Agent name")
                    text: root.viewModel.displayName
                    onTextChanged: if (root.viewModel.displayName !== text) root.viewModel.displayName = text
                }
                Text {
                    objectName: "agentEditorNameError"
                    readonly property var message: root.viewModel.displayNameError
                    visible: typeof message === "string"
                    Layout.fillWidth: true
                    text: visible ? message : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: VdFont.vdBody.family
                    font.pixelSize: 11
                    color: Theme.vdDestructive
                }
            }
            AgentEditorSection {
                sectionKey: "folder"
                Layout.fillWidth: true
                visible: root.viewModel.supportsAgentDefaultCWD
                title: qsTrId("Settings.DefaultWorkingFolder.Header")
                footer: qsTrId("Settings.DefaultWorkingFolder.Footer")
                AgentEditorFolderRow {
                    Layout.fillWidth: true
                    viewModel: root.viewModel
                    label: qsTrId("Settings.DefaultWorkingFolder.Header")
                    onChooseRequested: root.chooseDefaultFolder()
                }
            }
            AgentEditorSection {
                sectionKey: "prompt"
                Layout.fillWidth: true
                title: qsTrId("System Prompt")
                VdTextArea {
                    objectName: "agentEditorPrompt"
                    Layout.fillWidth: true
                    // Named by the section's title above it.
                    Accessible.name: qsTrId("System Prompt")
                    variant: VdFieldChrome.Subtle
                    implicitHeight: Math.max(100, contentHeight + topPadding + bottomPadding)
                    text: root.viewModel.prompt
                    onTextChanged: if (root.viewModel.prompt !== text) root.viewModel.prompt = text
                }
            }
            AgentEditorSection {
                sectionKey: "memory"
                Layout.fillWidth: true
                title: qsTrId("Memory")
                AgentEditorMemoryEditor {
                    Layout.fillWidth: true
                    viewModel: root.viewModel
                    minimumHeight: 60
                }
            }
            AgentEditorSection {
                sectionKey: "skills"
                Layout.fillWidth: true
                title: qsTrId("Skills")
                AgentEditorSkillsSection {
                    Layout.fillWidth: true
                    viewModel: root.viewModel
                    onPickerRequested: root.showSkillPicker = true
                }
            }
            AgentEditorSection {
                sectionKey: "mcpServers"
                Layout.fillWidth: true
                visible: root.viewModel.supportsPerAgentMCPScope
                title: qsTrId("MCP Servers")
                AgentEditorMCPSection {
                    Layout.fillWidth: true
                    viewModel: root.viewModel
                }
            }
            AgentEditorSection {
                sectionKey: "advanced"
                Layout.fillWidth: true
                AgentEditorAdvancedArea {
                    Layout.fillWidth: true
                    viewModel: root.viewModel
                    editor: root
                    expanded: root.showAdvanced
                    onToggle: root.showAdvanced = !root.showAdvanced
                    onBrowseWatchPath: entryId => root.chooseWatchFolder(entryId)
                }
            }
            AgentEditorSection {
                sectionKey: "delete"
                Layout.fillWidth: true
                VdButton {
                    objectName: "agentEditorDelete"
                    Layout.alignment: Qt.AlignLeft
                    variant: VdButton.Destructive
                    text: qsTrId("Delete Agent")
                    onClicked: root.showDeleteAlert = true
                }
            }
        }
    }

    VdAlertDialog {
        id: unsavedAlert
        objectName: "agentEditorUnsavedAlert"
        width: Math.max(320, unsavedText.implicitWidth + leftPadding + rightPadding)
        visible: root.showUnsavedAlert
        title: qsTrId("Unsaved Changes")
        Label {
            id: unsavedText
            text: qsTrId("You have unsaved changes. Discard them?")
        }
        footer: VdAlertButtons {
            VdButton {
                objectName: "agentEditorDiscard"
                variant: VdButton.DestructiveFilled
                text: qsTrId("Discard")
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                onClicked: {
                    root.showUnsavedAlert = false
                    root.back()
                }
            }
            VdButton {
                objectName: "agentEditorUnsavedCancel"
                variant: VdButton.Ghost
                text: qsTrId("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: root.showUnsavedAlert = false
            }
        }
        // Any other way the alert closes counts as Cancel.
        onClosed: root.showUnsavedAlert = false
    }

    VdAlertDialog {
        id: deleteAlert
        objectName: "agentEditorDeleteAlert"
        width: Math.max(320, Math.min(deleteText.implicitWidth, 420) + leftPadding + rightPadding)
        visible: root.showDeleteAlert
        title: qsTrId("Delete Agent")
        Label {
            id: deleteText
            objectName: "agentEditorDeleteMessage"
            width: Math.min(implicitWidth, 420)
            wrapMode: Text.Wrap
            text: qsTrId("Delete \"%1\" and all its sessions? This cannot be undone.").arg(root.title)
        }
        footer: VdAlertButtons {
            VdButton {
                objectName: "agentEditorDeleteCancel"
                variant: VdButton.Ghost
                text: qsTrId("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: root.showDeleteAlert = false
            }
            VdButton {
                objectName: "agentEditorDeleteConfirm"
                variant: VdButton.DestructiveFilled
                text: qsTrId("Delete")
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                onClicked: {
                    root.showDeleteAlert = false
                    root.deleteConfirmed()
                }
            }
        }
        onClosed: root.showDeleteAlert = false
    }

    AvatarPickerView {
        id: avatarPicker
        objectName: "avatarPickerSheet"
        viewModel: root.viewModel
        toast: root.toast
        visible: root.showAvatarPicker
        onDismissed: root.showAvatarPicker = false
    }
    Binding {
        target: avatarPicker
        property: "imagePicker"
        value: root.imagePicker
        when: root.imagePicker !== null
    }
    AgentSkillPickerSheet {
        objectName: "skillPickerSheet"
        viewModel: root.viewModel
        visible: root.showSkillPicker
        onDismissed: root.showSkillPicker = false
    }

    // The desktop's folder chooser: folders only, one at a time, with the
    // chooser's own title and buttons; where the desktop has none, the
    // application's own, which opens with the keyboard in its name field.
    FileChooser {
        id: desktopFolderChooser
        objectName: "agentEditorFolderChooser"
        selectFolder: true
        multiple: false
        window: root.Window.window
        toast: root.toast
        requiredModules: ["Qt.labs.folderlistmodel"]
        onFallbackRequested: folderDialogLoader.show()
    }
    // Loaded by its file the first time it is needed, as the chat's.
    Loader {
        id: folderDialogLoader
        function show() {
            if (status === Loader.Null)
                setSource(Qt.resolvedUrl("../../../Chat/composer/BuiltInFileChooser.qml"),
                          { objectName: "agentEditorFolderDialog", chooser: desktopFolderChooser })
            item.show()
        }
    }
    Connections {
        target: root.folderChooser
        ignoreUnknownSignals: true
        function onChosen(urls) {
            if (!root.viewModel)
                return
            const entry = root.browsingWatchEntry
            root.browsingWatchEntry = ""
            if (entry !== "")
                root.viewModel.chooseWatchPath(entry, urls)
            else
                root.viewModel.chooseCwd(urls)
        }
    }
}
