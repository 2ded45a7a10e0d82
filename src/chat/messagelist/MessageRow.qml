import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// One message of the native list. The user's own message stands on the right
// as a bubble beside the avatar (an inline editor while edited); any other
// stands on the left under the author's avatar and name with its markdown
// body. The rules and state live in MessageRowState.
Item {
    id: row

    // A MessageRowContent (the table's "rowContent" role).
    property var rowContent
    property ApprovalAction approvalAction: null
    property ApprovalResolvedCheck approvalResolvedCheck: null
    property QuestionAction questionAction: null
    property QuestionResolvedCheck questionResolvedCheck: null
    // An approval or question answered, or the message's editor closed, from
    // the keyboard let go of it.
    signal keyboardReturned()

    // The editor and its buttons hide when it closes, and the keyboard they
    // held would go nowhere: what is typed next belongs in the composer. It
    // is handed on before the edit is sent, which may take this row away.
    function closeEditor(send: bool) {
        if (send && !editCanBeSent)
            return;
        if (editor.activeFocus || editCancel.activeFocus || editSend.activeFocus)
            row.keyboardReturned();
        if (send)
            rowState.submitEdit();
        else
            rowState.endEditing();
    }
    readonly property MessageRowState state: rowState
    // What the row's buttons (Copy, Edit, Retry) act on, for a screen
    // reader that finds them beside every message: who wrote it, when, and
    // how it begins.
    readonly property string actionsDescription: {
        let words = rowState.readableText.replace(/\s+/g, " ").trim()
        if (words.length > 60)
            words = words.slice(0, 59).trim() + "\u2026"
        const parts = { "1": rowState.isLocal ? qsTrId("You") : rowState.authorName,
                        "2": rowState.formattedTime, "3": words }
        return qsTrId("Transcript.A11y.MessageActions").replace(/%([123])/g, (all, n) => parts[n])
    }
    // What the row's state sends (MessageRowState::submitEdit) and no more.
    readonly property bool editCanBeSent: !rowState.isEditTextBlank && !rowState.isStreaming

    implicitHeight: frame.implicitHeight + 16

    MessageRowState {
        id: rowState
        content: row.rowContent
        host: row
    }

    FontMetrics {
        id: metrics
        font: VdFont.poppins(15)
    }

    // The context menu belongs to the whole row.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: (mouse) => {
            rowState.refreshActions()
            menu.popup()
        }
    }
    // The menu key on the row's controls opens it at the row.
    Keys.onMenuPressed: {
        rowState.refreshActions()
        menu.openFor(row)
    }
    VdMenu {
        id: menu
        objectName: "messageRowMenu"
        MenuItem {
            text: qsTrId("Copy Message")
            onTriggered: rowState.copyToClipboard()
        }
        MenuItem {
            text: qsTrId("Edit")
            visible: rowState.offersEdit
            height: visible ? implicitHeight : 0
            onTriggered: rowState.beginEditing()
        }
        MenuItem {
            text: qsTrId("Retry")
            visible: rowState.offersRetry
            height: visible ? implicitHeight : 0
            onTriggered: rowState.retry()
        }
    }

    RowLayout {
        id: frame
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 16
        anchors.rightMargin: 36
        anchors.topMargin: 8
        spacing: 12

        // ---- The user's own message.
        Item {
            visible: rowState.isLocal
            Layout.fillWidth: true
            Layout.minimumWidth: 0
        }
        ColumnLayout {
            visible: rowState.isLocal
            Layout.alignment: Qt.AlignTop | Qt.AlignRight
            spacing: 4

            // The text's width on one line, which the bubble follows up to
            // its widest.
            Text {
                id: naturalText
                visible: false
                text: rowState.bubbleMarkup
                textFormat: Text.RichText
                font: VdFont.poppins(15)
            }
            Rectangle {
                id: bubble
                objectName: "userBubble"
                readonly property real maximumWidth: Math.max(160, frame.width * 0.72)
                readonly property real contentWidth: Math.min(
                        maximumWidth - 32,
                        Math.max(rowState.isEditing ? 480 : 0,
                                 rowState.showsBubbleText ? naturalText.implicitWidth + 2 : 0,
                                 rowState.attachments.count > 0 ? Math.min(300, strip.implicitWidth) : 0,
                                 rowState.needsExpansion ? expandButton.implicitWidth : 0))
                Layout.alignment: Qt.AlignRight
                Layout.preferredWidth: contentWidth + 32
                Layout.preferredHeight: bubbleContent.implicitHeight + 24
                color: Theme.vdUserBubble
                radius: 16
                // The top-right corner is tighter.
                Rectangle {
                    anchors.top: parent.top
                    anchors.right: parent.right
                    width: 16
                    height: 16
                    color: parent.color
                    radius: 4
                }

                ColumnLayout {
                    id: bubbleContent
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    anchors.topMargin: 12
                    anchors.bottomMargin: 12
                    spacing: rowState.isEditing ? 8 : 6

                    AttachmentStripView {
                        id: strip
                        visible: !rowState.isEditing && rowState.attachments.count > 0
                        attachments: rowState.attachments
                        Layout.alignment: Qt.AlignRight
                        Layout.maximumWidth: 300
                    }
                    // A Text item ignores its line limit for rich text: the
                    // collapsed bubble shows the height of its first 10 lines.
                    Item {
                        objectName: "bubbleTextFrame"
                        visible: !rowState.isEditing && rowState.showsBubbleText
                        clip: true
                        Layout.preferredWidth: bubble.contentWidth
                        Layout.preferredHeight: rowState.isExpanded
                                ? bubbleText.implicitHeight
                                : Math.min(bubbleText.implicitHeight,
                                           rowState.richTextLinesHeight(bubbleText.text, bubbleText.font,
                                                                        bubbleText.width,
                                                                        rowState.bubbleLineLimit))
                        Text {
                            id: bubbleText
                            objectName: "bubbleText"
                            width: parent.width
                            text: rowState.bubbleMarkup
                            textFormat: Text.RichText
                            font: VdFont.poppins(15)
                            color: Theme.vdTextPrimary
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: rowState.readableText
                            onLinkActivated: (link) => Markdown.openLink(link)
                        }
                    }
                    VdButton {
                        id: expandButton
                        objectName: "expandButton"
                        visible: !rowState.isEditing && rowState.needsExpansion
                        variant: VdButton.Tinted
                        text: rowState.isExpanded ? qsTrId("Show less") : qsTrId("Show more…")
                        font: VdFont.poppins(13)
                        foregroundOverride: Theme.vdAccent
                        onClicked: rowState.toggleExpanded()
                    }

                    // The inline editor grows with its text up to 10 lines.
                    ScrollView {
                        visible: rowState.isEditing
                        Layout.preferredWidth: bubble.contentWidth
                        // The text wraps at the bubble's width; its own
                        // width does not widen what it is laid out in.
                        contentWidth: availableWidth
                        // Up to 10 lines, then the editor scrolls.
                        Layout.preferredHeight: Math.min(Math.max(editor.implicitHeight,
                                                                  metrics.lineSpacing + 8),
                                                         metrics.lineSpacing * 10 + 8)
                        TextArea {
                            id: editor
                            objectName: "messageEditor"
                            text: rowState.editText
                            onTextChanged: rowState.editText = text
                            Accessible.name: qsTrId("Edit")
                            // Opened, the editor has the keyboard with the
                            // caret after the text.
                            readonly property bool opened: rowState.isEditing
                            onOpenedChanged: {
                                if (!opened)
                                    return;
                                forceActiveFocus();
                                cursorPosition = length;
                            }
                            Keys.onEscapePressed: row.closeEditor(false)
                            Keys.onReturnPressed: event => {
                                if (event.modifiers & Qt.ShiftModifier)
                                    event.accepted = false;
                                else
                                    row.closeEditor(true);
                            }
                            Keys.onEnterPressed: event => {
                                if (event.modifiers & Qt.ShiftModifier)
                                    event.accepted = false;
                                else
                                    row.closeEditor(true);
                            }
                            font: VdFont.poppins(15)
                            color: Theme.vdTextPrimary
                            wrapMode: TextEdit.Wrap
                            background: null
                            padding: 4
                            leftPadding: 5
                            rightPadding: 5
                        }
                    }
                    RowLayout {
                        visible: rowState.isEditing
                        Layout.fillWidth: true
                        Item { Layout.fillWidth: true }
                        VdButton {
                            id: editCancel
                            objectName: "editCancel"
                            variant: VdButton.Ghost
                            text: qsTrId("Cancel")
                            onClicked: row.closeEditor(false)
                        }
                        VdButton {
                            id: editSend
                            objectName: "editSend"
                            variant: VdButton.Primary
                            text: qsTrId("Send")
                            enabled: row.editCanBeSent
                            onClicked: row.closeEditor(true)
                        }
                    }
                }
            }
            CitationsDisclosureGroup {
                visible: !rowState.isEditing && rowState.citations.count > 0
                citations: rowState.citations
                Layout.alignment: Qt.AlignRight
            }
            RowLayout {
                objectName: "userActionBar"
                visible: !rowState.isEditing
                Layout.alignment: Qt.AlignRight
                spacing: 6
                MessageRowIconButton {
                    objectName: "editButton"
                    Accessible.description: row.actionsDescription
                    visible: rowState.offersEdit
                    iconName: "pencil.and.outline"
                    toolTipText: qsTrId("Edit")
                    onClicked: rowState.beginEditing()
                }
                MessageRowIconButton {
                    objectName: "retryButton"
                    Accessible.description: row.actionsDescription
                    visible: rowState.offersRetry
                    iconName: "arrow.counterclockwise"
                    toolTipText: qsTrId("Retry")
                    onClicked: rowState.retry()
                }
                MessageRowIconButton {
                    objectName: "copyButton"
                    Accessible.description: row.actionsDescription
                    iconName: rowState.copied ? "checkmark" : "doc.on.doc"
                    iconColor: rowState.copied ? Theme.vdSuccess : Theme.vdTextSecondary
                    // Says it copied, as the page's Copy does.
                    text: rowState.copied ? qsTrId("Copied") : ""
                    toolTipText: qsTrId("Copy message")
                    onClicked: rowState.copyMessage()
                }
                Text {
                    Layout.preferredHeight: 22
                    verticalAlignment: Text.AlignVCenter
                    text: rowState.formattedTime
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font: VdFont.poppins(12)
                    color: Theme.vdTextSecondary
                }
            }
        }
        Avatar {
            visible: rowState.isLocal
            Layout.alignment: Qt.AlignTop
            name: rowState.authorName
            size: 28
            cornerRadius: 14
            color: Theme.vdAccent
            imageUrl: rowState.avatarUrl
        }

        // ---- Everyone else's message.
        Avatar {
            visible: !rowState.isLocal
            Layout.alignment: Qt.AlignTop
            name: rowState.authorName
            size: 42
            cornerRadius: 21
            color: Theme.vdAgentBadge
            imageUrl: rowState.avatarUrl
        }
        ColumnLayout {
            id: agentColumn
            visible: !rowState.isLocal
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 8

            Text {
                text: rowState.authorName
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font.pixelSize: 18
                font.weight: Font.Medium
                color: Theme.vdTextPrimary
            }
            ToolStepsCard {
                objectName: "toolStepsCard"
                visible: rowState.hasToolSteps
                rowState: row.state
                Layout.fillWidth: true
            }
            ColumnLayout {
                // A run of tool calls alone has no body.
                visible: rowState.hasText || !rowState.hasToolSteps
                Layout.fillWidth: true
                spacing: 4
                MarkdownBlocksView {
                    objectName: "markdownBlocks"
                    visible: rowState.hasRenderedContent
                    // Drawn as one picture: its text reaches a screen reader this way.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: readableText
                    blocks: rowState.shownBlocks
                    Layout.fillWidth: true
                    Layout.preferredHeight: visible ? implicitHeight : 0
                }
                // As the bubble: at most 120 lines until expanded.
                Item {
                    objectName: "agentTextFrame"
                    visible: !rowState.hasRenderedContent
                    clip: true
                    Layout.fillWidth: true
                    Layout.preferredHeight: rowState.isExpanded
                            ? agentText.implicitHeight
                            : Math.min(agentText.implicitHeight,
                                       rowState.richTextLinesHeight(agentText.text, agentText.font,
                                                                    agentText.width,
                                                                    rowState.agentLineLimit))
                    Text {
                        id: agentText
                        objectName: "agentText"
                        width: parent.width
                        text: rowState.agentMarkup
                        textFormat: Text.RichText
                        font: VdFont.poppins(15)
                        color: Theme.vdTextPrimary
                        wrapMode: Text.Wrap
                        onLinkActivated: (link) => Markdown.openLink(link)
                    }
                }
                VdButton {
                    objectName: "agentExpandButton"
                    visible: rowState.needsExpansion
                    variant: VdButton.Tinted
                    text: rowState.isExpanded ? qsTrId("Show less") : qsTrId("Show more…")
                    font: VdFont.poppins(13)
                    foregroundOverride: Theme.vdAccent
                    onClicked: rowState.toggleExpanded()
                }
            }
            AttachmentStripView {
                visible: rowState.attachments.count > 0
                attachments: rowState.attachments
                Layout.fillWidth: true
            }
            CitationsDisclosureGroup {
                visible: rowState.citations.count > 0
                citations: rowState.citations
                Layout.topMargin: 4
                Layout.fillWidth: true
            }
            // The agent action.
            ApprovalCardView {
                objectName: "rowApprovalCard"
                visible: rowState.actionType === "approval" && rowState.approvalInfo.requestID !== undefined
                info: rowState.approvalInfo
                agentName: rowState.authorName
                approvalAction: row.approvalAction
                resolvedCheck: row.approvalResolvedCheck
                onKeyboardReturned: row.keyboardReturned()
                Layout.fillWidth: true
                Layout.maximumWidth: 560
            }
            QuestionCardView {
                objectName: "rowQuestionCard"
                visible: rowState.actionType === "question" && rowState.questionInfo.requestID !== undefined
                info: rowState.questionInfo
                questionAction: row.questionAction
                resolvedCheck: row.questionResolvedCheck
                onKeyboardReturned: row.keyboardReturned()
                Layout.fillWidth: true
                Layout.maximumWidth: 560
            }
            RowLayout {
                visible: rowState.actionType !== "" && rowState.actionType !== "approval"
                         && rowState.actionType !== "question"
                Layout.fillWidth: true
                spacing: 8
                Row {
                    visible: rowState.actionToolIconCount > 0
                    spacing: 2
                    Repeater {
                        model: rowState.actionToolIconCount
                        VantorIcon {
                            name: "app.fill"
                            size: 12
                            color: Theme.vdAccent
                        }
                    }
                }
                // Confirm and Auto-run of a confirm-or-cancel action; the
                // row acts on neither.
                Item {
                    visible: rowState.offersConfirm
                    Layout.fillWidth: true
                }
                VdButton {
                    objectName: "actionConfirm"
                    visible: rowState.offersConfirm
                    variant: VdButton.Primary
                    text: qsTrId("Confirm")
                    Accessible.name: text
                }
                VdButton {
                    objectName: "actionAutoRun"
                    visible: rowState.offersConfirm
                    variant: VdButton.Ghost
                    text: qsTrId("Auto-run")
                    Accessible.name: text
                }
                Text {
                    visible: rowState.actionType === "progress" || rowState.actionType === "taskChecklist"
                             || rowState.actionType === "toolExecution"
                    text: rowState.actionLabel
                    font: VdFont.poppins(13)
                    color: rowState.actionType === "taskChecklist" ? Theme.vdSuccess
                         : rowState.actionType === "toolExecution" ? Theme.vdAccent
                         : Theme.vdTextSecondary
                }
            }
            RowLayout {
                objectName: "agentActionBar"
                spacing: 6
                MessageRowIconButton {
                    objectName: "agentCopyButton"
                    Accessible.description: row.actionsDescription
                    visible: rowState.hasText || !rowState.hasToolSteps
                    iconName: rowState.copied ? "checkmark" : "doc.on.doc"
                    iconColor: rowState.copied ? Theme.vdSuccess : Theme.vdTextSecondary
                    // Says it copied, as the page's Copy does.
                    text: rowState.copied ? qsTrId("Copied") : ""
                    toolTipText: qsTrId("Copy message")
                    onClicked: rowState.copyMessage()
                }
                Text {
                    Layout.preferredHeight: 22
                    verticalAlignment: Text.AlignVCenter
                    text: rowState.formattedTime
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font: VdFont.poppins(12)
                    color: Theme.vdTextSecondary
                }
            }
        }
        Item {
            visible: !rowState.isLocal
            Layout.minimumWidth: 0
        }
    }
}
