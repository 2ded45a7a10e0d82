import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// One passage in the chip's popover: an accent bar, the passage (a button
// that jumps to it when the owner offers that), the reply note or its
// editor, and the edit and remove buttons. While not editing, the draft
// follows the owner's reply; while editing, the user's draft is kept.
Item {
    id: row
    objectName: "ConversationAnchorDetailRow"

    property string anchorId: ""
    property string selectedText: ""
    property string reply: ""
    property bool hasReply: false
    property bool showsReply: false
    property bool canUpdateReply: false
    property bool canDelete: false
    property bool canJump: false

    signal updateReply(string anchorId, string text)
    signal deleteAnchor(string anchorId)
    signal jumpToAnchor(string anchorId)

    // The reply rules (the cap, the trimmed confirmation).
    ConversationAnchorChipState {
        id: rules
    }

    property bool isEditing: false
    property string draftReply: reply
    readonly property bool canConfirm: rules.confirmedReply(draftReply) !== ""

    onReplyChanged: {
        if (!isEditing)
            draftReply = reply
    }
    // The note holds at most 2,000 characters, however it got there.
    onDraftReplyChanged: {
        const capped = rules.cappedReply(draftReply)
        if (capped !== draftReply) {
            draftReply = capped
            return
        }
        if (editor.text !== draftReply)
            editor.text = draftReply
    }

    function editOrConfirm() {
        if (!isEditing) {
            draftReply = reply
            editor.text = draftReply
            isEditing = true
            return
        }
        const confirmed = rules.confirmedReply(draftReply)
        if (confirmed === "")
            return
        if (canUpdateReply)
            row.updateReply(anchorId, confirmed)
        isEditing = false
    }

    implicitHeight: content.implicitHeight + 24

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 3
            radius: 1.5
            color: Theme.faded(Theme.vdBrandAccent, 0.85)
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 5

            Text {
                id: passage
                objectName: "anchorRowPassage"
                Layout.fillWidth: true
                text: row.selectedText
                font: VdFont.poppins(12.5)
                color: Theme.vdTextSecondary
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft

                HoverHandler {
                    id: passageHover
                    enabled: row.canJump
                    cursorShape: Qt.PointingHandCursor
                }
                VdClickable {
                    anchors.fill: parent
                    actionable: row.canJump
                    accessibleName: row.selectedText
                    onClicked: row.jumpToAnchor(row.anchorId)
                }
                ToolTip.visible: row.canJump && passageHover.hovered
                ToolTip.delay: 400
                ToolTip.text: qsTrId("Conversation.Reply.JumpToSource")
            }

            TextArea {
                id: editor
                objectName: "anchorRowReplyEditor"
                visible: row.showsReply && row.isEditing
                Layout.fillWidth: true
                Layout.maximumHeight: 5 * 20 + topPadding + bottomPadding
                Component.onCompleted: text = row.draftReply
                onTextChanged: if (text !== row.draftReply) row.draftReply = text
                font: VdFont.poppins(13.5)
                color: Theme.vdTextPrimary
                wrapMode: TextEdit.Wrap
                leftPadding: 9
                rightPadding: 9
                topPadding: 7
                bottomPadding: 7
                background: Rectangle {
                    radius: 8
                    color: Theme.vdSurfaceSecondary
                    border.width: 1
                    border.color: Theme.faded(Theme.vdBorderColor, 0.8)
                }
            }

            Text {
                objectName: "anchorRowReply"
                visible: row.showsReply && !row.isEditing && row.hasReply && row.reply !== ""
                Layout.fillWidth: true
                text: row.reply
                font: VdFont.poppins(13.5)
                color: Theme.vdTextPrimary
                wrapMode: Text.Wrap
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 2

            SideChatButton {
                objectName: "anchorRowEdit"
                visible: row.showsReply && row.canUpdateReply
                enabled: !row.isEditing || row.canConfirm
                implicitWidth: 24
                implicitHeight: 24
                opacity: enabled ? 1 : 0.42
                background: Rectangle {
                    radius: 12
                    color: Theme.vdSurfaceSecondary
                }
                contentItem: Item {
                    VantorIcon {
                        anchors.centerIn: parent
                        name: row.isEditing ? "checkmark" : "pencil"
                        size: 11
                        color: Theme.vdTextPrimary
                    }
                }
                tip: qsTrId("Edit")
                onClicked: row.editOrConfirm()
            }
            SideChatButton {
                objectName: "anchorRowDelete"
                visible: row.canDelete
                implicitWidth: 24
                implicitHeight: 24
                contentItem: Item {
                    VantorIcon {
                        anchors.centerIn: parent
                        name: "xmark"
                        size: 11
                        color: Theme.vdTextPrimary
                    }
                }
                tip: qsTrId("Delete")
                onClicked: row.deleteAnchor(row.anchorId)
            }
        }
    }
}
