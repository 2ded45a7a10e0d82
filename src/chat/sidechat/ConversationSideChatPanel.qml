import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// The side chat: an empty state or a header over its web transcript, the
// approval card, the last error and a composer carrying the selected
// passages. The chat screen owns the state, the chat model and the
// transcript model; the rules live in ConversationSideChatPanelModel.
FocusScope {
    id: panel
    objectName: "ConversationSideChatPanelView"

    property ConversationSideChatState sideChatState: null
    property DaemonChatViewModel chatModel: null
    property MessageWebViewModel webViewModel: null
    // Given only when the side chat replaced an open task inspector.
    property bool offersBack: false

    signal back()
    signal close()

    readonly property ConversationSideChatPanelModel model: panelModel

    ConversationSideChatPanelModel {
        id: panelModel
        state: panel.sideChatState
        chatModel: panel.chatModel
        webViewModel: panel.webViewModel
    }
    Component.onCompleted: panelModel.appear()

    function exit() {
        if (offersBack)
            panel.back()
        else
            panel.close()
    }
    Keys.onEscapePressed: panel.exit()

    component RoundButton: SideChatButton {
        id: button
        property string symbol: ""
        property real symbolSize: 12
        implicitWidth: 28
        implicitHeight: 28
        background: Rectangle {
            radius: 14
            color: Theme.vdSurfaceSecondary
        }
        contentItem: Item {
            VantorIcon {
                anchors.centerIn: parent
                name: button.symbol
                size: button.symbolSize
                color: Theme.vdTextSecondary
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.vdSurface
    }
    Rectangle {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        z: 3
        color: Theme.faded(Theme.vdBorderColor, 0.55)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // 1. The empty state, or the header over the transcript.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Item {
                id: emptyState
                objectName: "sideChatEmptyState"
                anchors.fill: parent
                visible: !panel.sideChatState || !panel.sideChatState.hasWebMessages

                ColumnLayout {
                    anchors.centerIn: parent
                    width: Math.max(0, parent.width - 64)
                    spacing: 15
                    Image {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 58
                        Layout.preferredHeight: 58
                        fillMode: Image.PreserveAspectFit
                        sourceSize: Qt.size(116, 116)
                        source: "qrc:/Vantor/Design/bundle/AppLogo.svg"
                    }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTrId("Conversation.SideChat")
                        font: VdFont.poppinsMedium(24)
                        color: Theme.vdTextPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTrId("Conversation.SideChat.Temporary")
                        font: VdFont.poppins(14)
                        color: Theme.vdTextSecondary
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
                RoundButton {
                    objectName: "sideChatEmptyBack"
                    visible: panel.offersBack
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.margins: 14
                    symbol: "chevron.left"
                    tip: qsTrId("Conversation.SideChat.Back")
                    PointerCursor {}
                    onClicked: panel.back()
                }
                RoundButton {
                    objectName: "sideChatEmptyClose"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 14
                    symbol: "xmark"
                    symbolSize: 11
                    tip: qsTrId("Close")
                    onClicked: panel.close()
                }
            }

            ColumnLayout {
                objectName: "sideChatConversation"
                anchors.fill: parent
                visible: !emptyState.visible
                spacing: 0

                RowLayout {
                    objectName: "sideChatHeader"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    Layout.leftMargin: 14
                    Layout.rightMargin: 14
                    spacing: 9
                    RoundButton {
                        objectName: "sideChatBack"
                        visible: panel.offersBack
                        symbol: "chevron.left"
                        tip: qsTrId("Conversation.SideChat.Back")
                        PointerCursor {}
                        onClicked: panel.back()
                    }
                    Image {
                        Layout.preferredWidth: 23
                        Layout.preferredHeight: 23
                        fillMode: Image.PreserveAspectFit
                        sourceSize: Qt.size(46, 46)
                        source: "qrc:/Vantor/Design/bundle/AppLogo.svg"
                    }
                    Text {
                        text: qsTrId("Conversation.SideChat")
                        font: VdFont.poppinsMedium(14)
                        color: Theme.vdTextPrimary
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    RoundButton {
                        objectName: "sideChatClose"
                        symbol: "xmark"
                        symbolSize: 11
                        tip: qsTrId("Close")
                        onClicked: panel.close()
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    color: Theme.faded(Theme.vdBorderColor, 0.55)
                }
                WebViewLoader {
                    objectName: "sideChatTranscript"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    file: Qt.resolvedUrl("../transcript/MessageWebView.qml")
                    onLoaded: item.webViewModel = Qt.binding(() => panel.webViewModel)
                }
            }
        }

        // 2. The approval card.
        SideChatApprovalCard {
            id: approvalCard
            readonly property ConversationSideChatState request: panel.sideChatState
            visible: request !== null && request.hasPendingApproval
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 8
            tool: request ? request.pendingApprovalTool : ""
            args: request ? request.pendingApprovalArgs : ""
            onResolve: (decision) => panelModel.answerApproval(request.pendingApprovalRequestID,
                                                               request.pendingApprovalTool,
                                                               request.pendingApprovalArgs, decision)
        }

        // 3. The last error.
        Text {
            objectName: "sideChatError"
            visible: panel.sideChatState !== null && panel.sideChatState.hasError
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.topMargin: 8
            text: panel.sideChatState ? panel.sideChatState.errorText : ""
            font: VdFont.poppins(12)
            color: Theme.vdDestructive
            wrapMode: Text.Wrap
        }

        // 4. The composer card.
        Rectangle {
            id: composerCard
            objectName: "sideChatComposer"
            Layout.fillWidth: true
            Layout.margins: 12
            implicitHeight: composerColumn.implicitHeight + 24
            radius: 18
            color: Theme.vdComposerSurface
            border.width: 1
            border.color: Theme.vdComposerBorder

            SoftShadow {
                anchors.fill: parent
                z: -1
                radius: 18
                blur: 7
                offsetY: 3
                strength: 0.12
                layers: 4
            }

            ColumnLayout {
                id: composerColumn
                anchors.fill: parent
                anchors.margins: 12
                spacing: 8

                ConversationAnchorChip {
                    objectName: "sideChatAnchorChip"
                    visible: panel.sideChatState !== null && panel.sideChatState.anchorCount > 0
                    title: panelModel.selectionCountTitle
                    replyAnchors: panel.sideChatState ? panel.sideChatState.anchorRows : null
                    showsReplies: false
                    showsExcerpt: false
                    canUpdateReply: false
                    canJumpToAnchor: false
                    canDeleteAnchor: true
                    onDeleteAnchor: (anchorId) => panel.sideChatState.removeAnchor(anchorId)
                    onClear: panel.sideChatState.clearAnchors()
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10

                    ScrollView {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBottom
                        Layout.preferredHeight: Math.min(field.implicitHeight, 5 * 21 + 8)
                        TextArea {
                            id: field
                            objectName: "sideChatField"
                            text: panelModel.draft
                            onTextChanged: if (text !== panelModel.draft) panelModel.draft = text
                            placeholderText: qsTrId("Conversation.SideChat.Placeholder")
                            placeholderTextColor: Theme.faded(Theme.vdTextSecondary, 0.7)
                            font: VdFont.poppins(14)
                            color: Theme.vdTextPrimary
                            wrapMode: TextEdit.Wrap
                            padding: 4
                            background: null
                            Accessible.name: placeholderText
                            // Return and Enter ask; Shift with them breaks the
                            // line. Tab goes on to the next control, as out of
                            // any one-line question field, instead of typing a
                            // tab into the question; Shift+Tab goes back.
                            Keys.onPressed: (event) => {
                                if (event.key === Qt.Key_Tab && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))) {
                                    event.accepted = true
                                    const next = field.nextItemInFocusChain(!(event.modifiers & Qt.ShiftModifier))
                                    if (next)
                                        next.forceActiveFocus(Qt.TabFocusReason)
                                    return
                                }
                                if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                                    return
                                if (event.modifiers & Qt.ShiftModifier)
                                    return
                                event.accepted = true
                                panelModel.sendDraft()
                            }
                        }
                    }

                    SideChatButton {
                        id: sendButton
                        objectName: panel.sideChatState && panel.sideChatState.isSending ? "sideChatStop"
                                                                         : "sideChatSend"
                        readonly property bool stops: panel.sideChatState !== null && panel.sideChatState.isSending
                        Layout.alignment: Qt.AlignBottom
                        implicitWidth: 34
                        implicitHeight: 34
                        enabled: stops || panelModel.canSend
                        opacity: enabled ? 1 : 0.42
                        background: Rectangle {
                            radius: 17
                            color: Theme.vdTextPrimary
                        }
                        contentItem: Item {
                            VantorIcon {
                                anchors.centerIn: parent
                                name: sendButton.stops ? "stop.fill" : "arrow.up"
                                size: sendButton.stops ? 12 : 14
                                color: Theme.vdSurface
                            }
                        }
                        Accessible.name: stops ? qsTrId("Conversation.SideChat.Stop") : qsTrId("Send")
                        tip: stops ? qsTrId("Conversation.SideChat.Stop") : ""
                        onClicked: stops ? panel.sideChatState.stopStreaming() : panelModel.sendDraft()
                    }
                }
            }
        }
    }
}
