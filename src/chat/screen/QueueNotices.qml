import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// The two notices directly above the composer while input waits for the
// running turn: channel messages queued for the session, then the user's
// own queued drafts, one QueuedDraftRow each. Each notice shows only while
// its list is not empty. `viewModel` is the chat session model; `feed`
// follows its queues and holds the rows' actions and the pop-queue flag
// (feed.syncComposerKeyState(owns, focused)).
Item {
    id: root
    objectName: "QueueNotices"

    property DaemonChatViewModel viewModel: null
    readonly property alias feed: queueFeed
    // What the notices list; the feed's unless given (the gallery's samples).
    property QueueExternalMessageModel externalMessages: queueFeed.externalMessages
    property QueuedDraftListModel queuedDrafts: queueFeed.queuedDrafts
    property queueNoticeTexts texts: queueFeed.texts
    readonly property bool hasNotices: externalRows.count > 0 || draftRows.count > 0

    implicitWidth: 640
    implicitHeight: hasNotices ? notices.implicitHeight + 4 : 0
    visible: hasNotices

    QueueNoticeFeed {
        id: queueFeed
        viewModel: root.viewModel
    }

    component Dot: Rectangle {
        width: 6
        height: 6
        radius: 3
        color: Theme.vdAccent
    }
    component Caption: Text {
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.vdTextSecondary
    }

    Column {
        id: notices
        x: 16
        width: Math.max(0, root.width - 32)
        spacing: 6

        Column {
            objectName: "externalQueueNotice"
            visible: externalRows.count > 0
            width: parent.width
            spacing: 6

            Row {
                spacing: 6
                Dot {
                    anchors.verticalCenter: parent.verticalCenter
                }
                Caption {
                    text: root.texts.externalTitle
                    font.weight: Font.DemiBold
                }
                Caption {
                    text: root.texts.externalSubtitle
                    color: Theme.faded(Theme.vdTextSecondary, 0.7)
                }
            }
            Repeater {
                id: externalRows
                model: root.externalMessages
                delegate: RowLayout {
                    id: externalRow
                    // QueueExternalMessageModel's roles.
                    required property string label
                    required property string text
                    objectName: "externalQueuedRow"
                    x: 8
                    width: parent.width - 8
                    spacing: 6
                    Caption {
                        Layout.alignment: Qt.AlignTop
                        text: "↳"
                    }
                    Caption {
                        Layout.alignment: Qt.AlignTop
                        text: externalRow.label
                        font.weight: Font.DemiBold
                    }
                    Caption {
                        Layout.alignment: Qt.AlignTop
                        Layout.fillWidth: true
                        text: externalRow.text
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                    }
                }
            }
        }

        Column {
            objectName: "queuedDraftsNotice"
            visible: draftRows.count > 0
            width: parent.width
            spacing: 6

            Row {
                spacing: 6
                Dot {
                    anchors.verticalCenter: parent.verticalCenter
                }
                Caption {
                    objectName: "queuedDraftsTitle"
                    text: root.texts.draftTitle
                    font.weight: Font.DemiBold
                }
                Caption {
                    text: root.texts.sendNowHint
                    color: Theme.faded(Theme.vdTextSecondary, 0.7)
                }
                Caption {
                    text: "·"
                    color: Theme.faded(Theme.vdTextSecondary, 0.4)
                }
                Caption {
                    text: root.texts.editHint
                    color: Theme.faded(Theme.vdTextSecondary, 0.7)
                }
            }
            Repeater {
                id: draftRows
                model: root.queuedDrafts
                delegate: QueuedDraftRow {
                    id: draftRow
                    // QueuedDraftListModel's roles.
                    required property string draftID
                    required displayText
                    width: parent.width
                    editHelp: root.texts.editHelp
                    retractHelp: root.texts.retractHelp
                    onEdit: queueFeed.editDraft(draftRow.draftID)
                    onRetract: queueFeed.retractDraft(draftRow.draftID)
                }
            }
        }
    }
}
