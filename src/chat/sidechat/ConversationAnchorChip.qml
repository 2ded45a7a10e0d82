pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// A capsule that stands for the passages selected in a transcript: the
// first passage in quotes (excerpt form) or a title, and a clear button.
// Pointing at it or clicking it opens a popover with a row per passage
// (jump to it, edit its reply note, remove it). The chip changes nothing
// itself: every action goes to its owner, which changes the list.
// `replyAnchors` is the owner's list of the passages (Item already has a
// property named `anchors`); its rows are keyed by id, so that a row keeps
// its editing state while other passages come and go. An action the owner does not offer is switched off by its `can` flag and its
// control is hidden.
Item {
    id: root
    objectName: "ConversationAnchorChip"

    property string title: ""
    property ReplyAnchorListModel replyAnchors: null
    property bool showsReplies: false
    property bool showsExcerpt: false
    property bool canUpdateReply: true
    property bool canDeleteAnchor: true
    property bool canJumpToAnchor: true

    signal updateReply(string anchorId, string text)
    signal deleteAnchor(string anchorId)
    signal jumpToAnchor(string anchorId)
    signal clear()

    readonly property ConversationAnchorChipState popoverState: chipState
    readonly property int anchorCount: replyAnchors ? replyAnchors.count : 0
    readonly property bool excerptForm: showsExcerpt && anchorCount > 0

    implicitWidth: capsule.implicitWidth
    implicitHeight: 32


    ConversationAnchorChipState {
        id: chipState
    }

    Rectangle {
        id: capsule
        objectName: "anchorChipCapsule"
        anchors.fill: parent
        implicitWidth: row.implicitWidth + 10 + 6
        radius: height / 2
        color: Theme.vdSurfaceSecondary
        border.width: 1
        border.color: Theme.faded(Theme.vdBorderColor, 0.75)

        HoverHandler {
            id: chipHover
            onHoveredChanged: hovered ? chipState.chipEntered() : chipState.chipExited()
        }
        VdClickable {
            anchors.fill: parent
            accessibleName: root.title
            onClicked: chipState.toggle()
        }

        RowLayout {
            id: row
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 7

            Rectangle {
                visible: root.excerptForm
                implicitWidth: 6
                implicitHeight: 6
                radius: 3
                color: Theme.vdBrandAccent
            }
            Text {
                objectName: "anchorChipExcerpt"
                visible: root.excerptForm
                Layout.maximumWidth: 180
                text: root.excerptForm
                      ? chipState.quotedExcerpt(root.replyAnchors.firstSelectedText)
                      : ""
                font: VdFont.poppins(12)
                color: Theme.vdTextSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "anchorChipCount"
                visible: root.excerptForm && root.anchorCount > 1
                text: "+" + (root.anchorCount - 1)
                font: VdFont.poppinsMedium(12)
                color: Theme.vdTextSecondary
            }
            VantorIcon {
                visible: !root.excerptForm
                name: "text.bubble"
                size: 12
                color: Theme.vdTextPrimary
            }
            Text {
                objectName: "anchorChipTitle"
                visible: !root.excerptForm
                text: root.title
                font: VdFont.poppinsMedium(12)
                color: Theme.vdTextPrimary
            }
            SideChatButton {
                objectName: "anchorChipClear"
                implicitWidth: 18
                implicitHeight: 18
                Accessible.name: qsTrId("Clear")
                contentItem: Item {
                    VantorIcon {
                        anchors.centerIn: parent
                        name: "xmark"
                        size: 9
                        color: Theme.vdTextPrimary
                    }
                }
                onClicked: root.clear()
            }
        }
    }

    Popup {
        id: popover
        objectName: "anchorChipPopover"
        // Under the chip, or over it when the window has no room below.
        y: {
            const below = root.height + 6
            const window = root.Window.window
            if (!window)
                return below
            const bottom = root.mapToItem(null, 0, below).y + popover.implicitHeight
            return bottom > window.height - 8 ? -popover.implicitHeight - 6 : below
        }
        margins: 8
        width: 360
        padding: 0
        visible: chipState.showsDetails
        closePolicy: Popup.CloseOnPressOutsideParent | Popup.CloseOnEscape
        onClosed: chipState.showsDetails = false
        background: Rectangle {
            color: Theme.vdSurface
            radius: 10
            border.width: 1
            border.color: Theme.faded(Theme.vdBorderColor, 0.75)
        }
        contentItem: ScrollView {
            id: scroller
            implicitHeight: Math.min(480, rows.implicitHeight)
            clip: true
            ScrollBar.vertical.policy: rows.implicitHeight > 480 ? ScrollBar.AlwaysOn
                                                                   : ScrollBar.AsNeeded
            HoverHandler {
                onHoveredChanged: hovered ? chipState.popoverEntered() : chipState.popoverExited()
            }
            Column {
                id: rows
                width: scroller.availableWidth
                Repeater {
                    objectName: "anchorChipRows"
                    model: root.replyAnchors
                    delegate: Column {
                        id: rowItem
                        // ReplyAnchorListModel's roles.
                        required property string anchorId
                        required property string selectedText
                        required property string reply
                        required property bool hasReply
                        required property int index
                        width: rows.width
                        ConversationAnchorDetailRow {
                            width: parent.width
                            anchorId: rowItem.anchorId
                            selectedText: rowItem.selectedText
                            reply: rowItem.reply
                            hasReply: rowItem.hasReply
                            showsReply: root.showsReplies
                            canUpdateReply: root.canUpdateReply
                            canDelete: root.canDeleteAnchor
                            canJump: root.canJumpToAnchor
                            onUpdateReply: (anchorId, text) => root.updateReply(anchorId, text)
                            onDeleteAnchor: (anchorId) => root.deleteAnchor(anchorId)
                            onJumpToAnchor: (anchorId) => root.jumpToAnchor(anchorId)
                        }
                        Rectangle {
                            objectName: "anchorChipDivider"
                            visible: rowItem.index < root.anchorCount - 1
                            width: parent.width
                            height: 1
                            color: Theme.faded(Theme.vdBorderColor, 0.6)
                        }
                    }
                }
            }
        }
    }
}
