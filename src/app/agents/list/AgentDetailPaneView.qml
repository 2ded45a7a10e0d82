import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.Chat
import Vantor.App

// The read-only detail of the selected agent. Loading wins over an error,
// an error over a snapshot; with none of them the pane stays blank. Once
// loaded: the large avatar with its thought bubble, the name and kind
// badge, the round chat, examples and configuration buttons, and below
// them the profile and starter prompts, the examples or the configuration.
// Long texts open in the full-text sheet. The pane offers no removal.
Item {
    id: pane
    objectName: "agentDetailPane"

    // The list item of the agent shown.
    property selectedAgentState agent
    property var snapshot: null
    property bool isLoading: false
    property var error: null
    // Where copies are confirmed; may be absent.
    property ToastManager toast: null

    signal chat()
    signal startChatWithPrompt(string prompt)

    // "loading", "error", "blank" or "loaded".
    readonly property string face: isLoading ? "loading"
                                              : (error !== null && error !== undefined) ? "error"
                                              : (snapshot === null || snapshot === undefined) ? "blank"
                                              : "loaded"
    readonly property bool hasSnapshot: snapshot !== null && snapshot !== undefined
    readonly property string mode: paneState.modeName
    readonly property real sectionMaxWidth: AgentPresentation.mainSectionMaxWidth(paneState.panelWidth)

    readonly property AgentDetailPaneState paneState: AgentDetailPaneState {
        snapshotID: pane.hasSnapshot ? pane.snapshot.id : null
    }

    function copyText(text) {
        AgentPresentation.copyToClipboard(text, pane.toast)
    }

    BusyIndicator {
        objectName: "agentDetailLoading"
        anchors.centerIn: parent
        visible: pane.face === "loading"
        running: visible
    }

    Column {
        objectName: "agentDetailError"
        visible: pane.face === "error"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 8
        VantorIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "exclamationmark.triangle"
            size: 24
            color: Theme.vdWarning
        }
        Text {
            objectName: "agentDetailErrorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            // Shown as it came, never looked up as a translation id.
            text: pane.error !== null && pane.error !== undefined ? pane.error : ""
            textFormat: Text.PlainText
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
        }
    }

    // The detail, read as a region named by the agent.
    VdScrollRegion {
        id: scroll
        objectName: "agentDetailScroll"
        visible: pane.face === "loaded"
        anchors.fill: parent
        contentHeight: content.height
        Accessible.name: pane.hasSnapshot ? pane.snapshot.displayName : pane.agent.displayName
        onWidthChanged: if (width > 0) pane.paneState.panelWidth = width
        Component.onCompleted: if (width > 0) pane.paneState.panelWidth = width

        Column {
            id: content
            width: scroll.width
            spacing: 18

            // Header.
            Column {
                id: header
                width: parent.width
                topPadding: pane.mode === "main" ? 28 : 12
                bottomPadding: pane.mode === "main" ? 4 : 0
                spacing: pane.mode === "main" ? 12 : 6

                Item {
                    id: avatarFrame
                    objectName: "agentDetailAvatarFrame"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 128
                    height: 128
                    z: 2
                    AgentAvatarView {
                        objectName: "agentDetailAvatar"
                        anchors.centerIn: parent
                        agent: pane.agent.avatarAgent
                        size: 110
                        usesRawAvatarOverride: pane.hasSnapshot
                        rawAvatarOverride: {
                            const own = pane.hasSnapshot ? pane.snapshot.avatar
                                                         : pane.agent.avatar
                            return own !== null && own !== undefined && own !== "" ? own : undefined
                        }
                    }
                    // The frame's hit shape is its circle.
                    HoverHandler {
                        id: avatarHover
                        onPointChanged: {
                            const dx = point.position.x - avatarFrame.width / 2
                            const dy = point.position.y - avatarFrame.height / 2
                            pane.paneState.updateHoveredHintNamed(
                                "chat", hovered && dx * dx + dy * dy <= 64 * 64)
                        }
                        onHoveredChanged: if (!hovered)
                                              pane.paneState.updateHoveredHintNamed("chat", false)
                    }
                    AgentThoughtBubble {
                        x: avatarFrame.width
                        y: 0
                        hint: pane.paneState.hoveredHintName
                        avatarSize: 110
                        panelWidth: pane.paneState.panelWidth
                    }
                }

                Column {
                    width: parent.width
                    spacing: 4
                    Text {
                        objectName: "agentDetailName"
                        width: parent.width - 48
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: pane.hasSnapshot ? pane.snapshot.displayName
                                               : pane.agent.displayName
                        textFormat: Text.PlainText
                        font.pixelSize: pane.mode === "main" ? 22 : 17
                        font.weight: Font.DemiBold
                        color: Theme.vdTextPrimary
                    }
                    SubtitleTag {
                        objectName: "agentDetailBadge"
                        readonly property string badge: pane.agent.badge
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: badge !== ""
                        text: badge
                        font: VdFont.poppins(13)
                    }
                }
            }

            // The button row.
            Row {
                objectName: "agentDetailButtons"
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 2
                spacing: 22
                AgentDetailIconButton {
                    objectName: "agentDetailChat"
                    systemImage: "text.bubble.fill"
                    label: qsTrId("Chat")
                    onClicked: pane.chat()
                }
                AgentDetailIconButton {
                    objectName: "agentDetailExamples"
                    visible: pane.hasSnapshot && pane.snapshot.examples.length > 0
                    systemImage: "doc.text.fill"
                    label: qsTrId("Agent.Section.Examples")
                    isActive: pane.mode === "examples"
                    onClicked: pane.paneState.toggleExamples()
                }
                AgentDetailIconButton {
                    objectName: "agentDetailConfiguration"
                    visible: pane.hasSnapshot && pane.snapshot.hasConfigurationContent
                    systemImage: "slider.horizontal.3"
                    label: qsTrId("Agent.Section.Configuration")
                    isActive: pane.mode === "configuration"
                    onClicked: pane.paneState.toggleConfiguration()
                }
            }

            // The mode's content.
            Item {
                id: modeSlot
                width: parent.width
                height: modeLoader.item ? modeLoader.item.implicitHeight + 24 : 0
                Loader {
                    id: modeLoader
                    x: 32
                    width: modeSlot.width - 64
                    active: pane.hasSnapshot
                    sourceComponent: pane.mode === "examples" ? examplesMode
                                   : pane.mode === "configuration" ? configurationMode
                                   : mainMode
                }
                // Each change of mode fades the new content in.
                NumberAnimation {
                    id: modeFade
                    target: modeLoader
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: VdMotion.reduceMotion ? 0 : 280
                    easing.type: Easing.InOutQuad
                }
                Connections {
                    target: pane.paneState
                    function onModeChanged() { modeFade.restart() }
                }
            }
        }
    }

    // ---- Shared styles.
    component Box: Rectangle {
        default property alias boxContent: boxBody.data
        property real boxPadding: 12
        implicitHeight: boxBody.childrenRect.height + 2 * boxPadding
        radius: 8
        color: Theme.faded(Theme.vdSurfaceSecondary, 0.55)
        Item {
            id: boxBody
            x: parent.boxPadding
            y: parent.boxPadding
            width: parent.width - 2 * parent.boxPadding
            height: childrenRect.height
        }
    }
    component SectionTitle: Text {
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: Theme.vdTextSecondary
    }

    Component {
        id: mainMode
        Column {
            objectName: "agentDetailMain"
            readonly property real sectionWidth: Math.min(width, pane.sectionMaxWidth)
            readonly property bool hasCategory: pane.snapshot.categoryCode !== null
                                                && pane.snapshot.categoryCode !== undefined
            readonly property string description: pane.snapshot.profileDescription || ""
            spacing: 14

            Column {
                id: profileSection
                objectName: "agentDetailProfile"
                visible: parent.hasCategory || parent.description !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.sectionWidth
                spacing: 6
                HoverHandler {
                    onHoveredChanged: pane.paneState.updateHoveredHintNamed("profile", hovered)
                }
                SectionTitle { text: qsTrId("Agent.Section.Profile") }
                Box {
                    width: parent.width
                    Column {
                        width: parent.width
                        spacing: 10
                        AgentCategoryChip {
                            visible: profileSection.parent.hasCategory
                            label: pane.snapshot.categoryLabel || ""
                            code: pane.snapshot.categoryCode || ""
                        }
                        TextEdit {
                            objectName: "agentDetailDescription"
                            visible: text !== ""
                            width: parent.width
                            text: profileSection.parent.description
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            font.pixelSize: 15
                            color: Theme.vdTextPrimary
                        }
                    }
                }
            }

            Column {
                objectName: "agentDetailStarterPrompts"
                visible: pane.snapshot.guidePrompts.length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.sectionWidth
                spacing: 6
                HoverHandler {
                    onHoveredChanged: pane.paneState.updateHoveredHintNamed("starterPrompts", hovered)
                }
                SectionTitle { text: qsTrId("Agent.Section.StarterPrompts") }
                Box {
                    width: parent.width
                    boxPadding: 8
                    Column {
                        width: parent.width
                        spacing: 4
                        Repeater {
                            model: pane.snapshot.guidePrompts
                            AgentStarterPromptCard {
                                required property var modelData
                                width: parent.width
                                title: modelData.title
                                prompt: modelData.prompt
                                onSelect: prompt => pane.startChatWithPrompt(prompt)
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: examplesMode
        Box {
            objectName: "agentDetailExamplesBox"
            boxPadding: 14
            Column {
                width: parent.width
                spacing: 22
                Repeater {
                    model: pane.snapshot.examples
                    AgentExampleView {
                        required property var modelData
                        width: parent.width
                        example: modelData
                    }
                }
            }
        }
    }

    Component {
        id: configurationMode
        Column {
            objectName: "agentDetailConfigurationBox"
            spacing: 14

            AgentLongTextPreviewCard {
                objectName: "agentDetailPromptCard"
                visible: !pane.snapshot.isDefaultAgent
                width: parent.width
                title: qsTrId("System Prompt")
                text: pane.snapshot.prompt
                onViewFull: pane.paneState.showFullText(title, text)
                onCopy: pane.copyText(text)
            }
            AgentLongTextPreviewCard {
                objectName: "agentDetailMemoryCard"
                width: parent.width
                title: qsTrId("Memory")
                text: pane.snapshot.memory
                onViewFull: pane.paneState.showFullText(title, text)
                onCopy: pane.copyText(text)
            }
            Column {
                objectName: "agentDetailSkills"
                visible: !pane.snapshot.isDefaultAgent
                width: parent.width
                spacing: 6
                SectionTitle { text: qsTrId("Skills") }
                Box {
                    width: parent.width
                    AgentSkillsFlow {
                        visible: pane.snapshot.attachedSkillNames.length > 0
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: pane.snapshot.attachedSkillNames
                            Rectangle {
                                id: skillChip
                                required property string modelData
                                objectName: "agentSkillChip"
                                // The flow gives each chip its implicit
                                // size: a name longer than the box is cut
                                // at its edge and shows whole on hover.
                                implicitWidth: Math.min(skillText.implicitWidth + 16,
                                                        parent ? parent.width : Infinity)
                                implicitHeight: skillText.implicitHeight + 8
                                radius: height / 2
                                color: Theme.faded(Theme.vdSurface, 0.8)
                                Text {
                                    id: skillText
                                    readonly property bool showsWholeTextOnHover: true
                                    anchors.centerIn: parent
                                    width: Math.min(implicitWidth, skillChip.width - 16)
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    text: skillChip.modelData
                                    textFormat: Text.PlainText
                                    font.pixelSize: 12
                                    color: Theme.vdTextPrimary
                                    HoverHandler { id: skillHover }
                                    ToolTip.visible: skillHover.hovered && skillText.truncated
                                    ToolTip.text: skillChip.modelData
                                }
                            }
                        }
                    }
                    Text {
                        visible: pane.snapshot.attachedSkillNames.length === 0
                        text: qsTrId("No skills attached")
                        font.pixelSize: 13
                        color: Theme.vdTextSecondary
                    }
                }
            }
            Column {
                objectName: "agentDetailConfiguration"
                visible: !pane.snapshot.isDefaultAgent
                width: parent.width
                spacing: 6
                SectionTitle { text: qsTrId("Configuration") }
                Box {
                    width: parent.width
                    boxPadding: 0
                    Column {
                        width: parent.width
                        Repeater {
                            model: [
                                { label: qsTrId("Model"),
                                  value: AgentPresentation.modelTierText(pane.snapshot.modelTier) },
                                { label: qsTrId("Reply language"),
                                  value: AgentPresentation.replyLanguageText(pane.snapshot.responseLanguage) },
                                { label: qsTrId("Tool Approval"),
                                  value: AgentPresentation.approvalText(pane.snapshot.approvalMode) },
                                { label: qsTrId("Commands"),
                                  value: AgentPresentation.commandsText(pane.snapshot.commandNames) }
                            ]
                            Item {
                                required property var modelData
                                required property int index
                                objectName: "agentConfigRow_" + index
                                width: parent.width
                                height: Math.max(rowLabel.implicitHeight, rowValue.implicitHeight) + 20
                                Text {
                                    id: rowLabel
                                    x: 12
                                    y: 10
                                    text: parent.modelData.label
                                    textFormat: Text.PlainText
                                    font.pixelSize: 13
                                    color: Theme.vdTextSecondary
                                }
                                Text {
                                    id: rowValue
                                    objectName: "agentConfigValue"
                                    anchors.right: parent.right
                                    anchors.rightMargin: 12
                                    anchors.baseline: rowLabel.baseline
                                    width: Math.min(implicitWidth, parent.width - 24 - rowLabel.implicitWidth - 12)
                                    horizontalAlignment: Text.AlignRight
                                    text: parent.modelData.value
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    font.pixelSize: 13
                                    color: Theme.vdTextPrimary
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // The full-text sheet: one per payload, closed by Done or any dismissal.
    Loader {
        id: sheetLoader
        active: pane.paneState.fullTextPayload !== null && pane.paneState.fullTextPayload !== undefined
        sourceComponent: AgentFullTextSheet {
            payload: pane.paneState.fullTextPayload
            onCopy: pane.copyText(payload ? payload.text : "")
            onClosed: pane.paneState.dismissFullText()
        }
        onLoaded: item.open()
    }
}
