import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// A developer's page with one composer, reached with --composer-sample: a
// "running agent" switch, a few state switches, and what the last send and
// interrupt send carried. It stands in for the chat screen as the writer of
// the shared composer key state.
//
// Arguments: --sample-dark starts in the dark appearance; --sample-running
// starts with an empty composer, the agent running and the drag highlight
// on; otherwise an image, a PDF and a folder are pending. --open-agent-picker
// opens the agent picker of the composer's bottom row.
Rectangle {
    id: page

    readonly property var commandLine: Qt.application.arguments
    readonly property bool startRunning: commandLine.indexOf("--sample-running") >= 0
    property var lastSend: null
    property var lastInterruptSend: null
    property int stops: 0
    property int poppedDrafts: 0
    property string droppedFolder: ""
    property var selectedAgent: null
    property var selectedProjectID: undefined
    property string folderPath: "/home/ada/Projects/website-relaunch"
    property int folderOrigin: ComposerPickerSupport.AdHoc

    color: Theme.vdSurface
    implicitWidth: 1100
    implicitHeight: 700

    function describe(message) {
        if (!message)
            return "Nothing yet"
        let lines = ["text: \"" + message.text + "\""]
        for (const a of message.attachments)
            lines.push("attachment: " + a.kind + " " + a.filename + " (" + a.mimeType + ", " + a.byteSize + " B)"
                       + (a.filePath ? " at " + a.filePath : ""))
        if (message.contentBlocks === null)
            lines.push("content blocks: none")
        else
            lines.push("content blocks: " + message.contentBlocks.map(b => b.type).join(", "))
        return lines.join("\n")
    }

    function addSampleAttachments() {
        composer.attachments.addImage(ComposerSampleFixtures.samplePicture(), "Sunset.png", "image/png")
        composer.attachments.addFile(ComposerSampleFixtures.samplePdf())
        composer.attachments.addFile(ComposerSampleFixtures.sampleFolder())
    }

    ToastManager {
        id: toasts
    }

    Component.onCompleted: {
        if (commandLine.indexOf("--sample-dark") >= 0)
            Theme.setAppearanceOverride(1)
        if (startRunning) {
            composer.model.isDragTargeted = true
        } else {
            addSampleAttachments()
        }
        if (commandLine.indexOf("--open-agent-picker") >= 0)
            openPickerTimer.start()
    }
    Component.onDestruction: {
        ComposerKeyState.canAcceptGhost = false
        ComposerKeyState.canPopQueue = false
    }

    // The chat screen's rule: accept-ready as reported; pop while focused
    // with queued drafts; both cleared when the composer loses the focus.
    Binding {
        target: ComposerKeyState
        property: "canPopQueue"
        value: composer.focused && queuedSwitch.checked
    }
    Connections {
        target: composer
        function onFocusedChanged() {
            if (!composer.focused)
                ComposerKeyState.canAcceptGhost = false
        }
    }
    Connections {
        target: ComposerNotifications
        function onPopQueue() {
            page.poppedDrafts += 1
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        VdHeadlineText {
            text: "Composer sample"
        }
        Text {
            text: "One composer as the chat screen will host it. Return sends, Shift+Return breaks the line, "
                  + "Ctrl+Return sends at once, Ctrl+V takes files and pictures, Tab or Right accepts a ghost "
                  + "suggestion, Up pops a queued draft."
            wrapMode: Text.Wrap
            font: VdFont.vdCaption
            color: Theme.vdTextSecondary
            Layout.fillWidth: true
        }

        Flow {
            spacing: 24
            Layout.fillWidth: true
            VdSwitch {
                id: runningSwitch
                objectName: "runningAgentSwitch"
                text: "Running agent"
                checked: page.startRunning
            }
            VdSwitch {
                id: stoppingSwitch
                text: "Stopping"
                enabled: runningSwitch.checked
            }
            VdSwitch {
                id: ghostSwitch
                text: "Ghost suggestion"
            }
            VdSwitch {
                id: queuedSwitch
                text: "Queued draft"
            }
            VdSwitch {
                id: disabledSwitch
                text: "Disabled"
            }
            VdSwitch {
                text: "Drag highlight"
                checked: page.startRunning
                onToggled: composer.model.isDragTargeted = checked
            }
            VdSwitch {
                text: "Dark appearance"
                checked: Theme.dark
                onToggled: Theme.setAppearanceOverride(checked ? 1 : 0)
            }
            VdButton {
                text: "Add sample attachments"
                variant: VdButton.Secondary
                onClicked: page.addSampleAttachments()
            }
        }

        RowLayout {
            spacing: 16
            Layout.fillWidth: true
            Layout.fillHeight: true

            Repeater {
                model: [
                    { "title": "Last onSend", "key": "send" },
                    { "title": "Last onInterruptSend", "key": "interrupt" },
                    { "title": "Other callbacks", "key": "other" }
                ]
                delegate: Rectangle {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    radius: Theme.cornerRadius
                    color: Theme.vdSurfaceSecondary
                    border.width: 0.5
                    border.color: Theme.vdBorderColor
                    Column {
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 6
                        VdLabelText {
                            text: modelData.title
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.WrapAnywhere
                            font.family: "monospace"
                            font.pixelSize: 11
                            color: Theme.vdTextPrimary
                            text: modelData.key === "send" ? page.describe(page.lastSend)
                                : modelData.key === "interrupt" ? page.describe(page.lastInterruptSend)
                                : "onStop: " + page.stops + "\nonFolderDropped: "
                                  + (page.droppedFolder || "none") + "\npopped drafts: " + page.poppedDrafts
                                  + "\ncanAcceptGhost: " + ComposerKeyState.canAcceptGhost
                                  + "\ncanPopQueue: " + ComposerKeyState.canPopQueue
                        }
                    }
                }
            }
        }

        ComposerView {
            id: composer
            objectName: "sampleComposer"
            Layout.fillWidth: true
            Layout.maximumWidth: 820
            Layout.alignment: Qt.AlignHCenter
            toast: toasts
            placeholderPool: ["Ask anything", "Summarise a document", "Plan the week ahead"]
            ghostSuggestion: ghostSwitch.checked ? "Draft a reply to the last e-mail" : ""
            isDisabled: disabledSwitch.checked
            showsStopButton: runningSwitch.checked
            isStopDisabled: stoppingSwitch.checked
            sendHandler: (message) => page.lastSend = message
            interruptSendHandler: (message) => page.lastInterruptSend = message
            stopHandler: () => page.stops += 1
            folderDroppedHandler: (url) => page.droppedFolder = url.toString()
            acceptGhostHandler: () => { composer.text = composer.ghostSuggestion; ghostSwitch.checked = false }
            dismissGhostHandler: () => ghostSwitch.checked = false
            acceptReadyChangedHandler: (ready) => ComposerKeyState.canAcceptGhost = ready
            // The chat screen's bottom row: the working folder and the
            // project on the leading side, the agent on the trailing side.
            bottomLeadingAccessory: Component {
                Row {
                    spacing: 6
                    ComposerWorkFolderControl {
                        path: page.folderPath
                        origin: page.folderOrigin
                        canSetDefault: true
                        anchors.verticalCenter: parent.verticalCenter
                        onPick: {
                            page.folderPath = "/home/ada/Documents"
                            page.folderOrigin = ComposerPickerSupport.AgentDefault
                        }
                        onRevert: page.folderOrigin = ComposerPickerSupport.Standard
                        onSetAsDefault: page.folderOrigin = ComposerPickerSupport.AgentDefault
                    }
                    ComposerProjectPickerControl {
                        projects: ComposerControlsSample.projectRows
                        selectedProjectID: page.selectedProjectID
                        anchors.verticalCenter: parent.verticalCenter
                        onSelect: (id) => page.selectedProjectID = id
                    }
                }
            }
            bottomTrailingAccessory: Component {
                ComposerAgentPickerControl {
                    id: samplePicker
                    objectName: "sampleAgentPicker"
                    agents: ComposerControlsSample.agentRows
                    selectedAgent: page.selectedAgent
                    onSelect: (agent) => page.selectedAgent = agent
                    Component.onCompleted: page.agentPicker = samplePicker
                }
            }
        }
    }

    // After the first layout, so that the list opens where the trigger is.
    Timer {
        id: openPickerTimer
        interval: 300
        onTriggered: page.agentPicker.isPresented = true
    }
    property Item agentPicker: null

    ToastOverlay {
        anchors.fill: parent
        manager: toasts
    }
}
