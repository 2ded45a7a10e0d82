import QtQuick

// The composer's chip that lists the passages the next message replies to.
// It carries its inputs and announces its actions; the chip itself (its
// list, the reply editors and excerpts) is drawn by a later change.
// `replyAnchors` are objects of id, messageId, selectedText, startOffset,
// endOffset and reply (Item already has a property named `anchors`).
Item {
    id: root
    objectName: "ConversationAnchorChip"

    property string title: ""
    property var replyAnchors: []
    property bool showsReplies: false
    property bool showsExcerpt: false

    signal updateReply(string anchorId, string text)
    signal deleteAnchor(string anchorId)
    signal jumpToAnchor(string anchorId)
    signal clear()
}
