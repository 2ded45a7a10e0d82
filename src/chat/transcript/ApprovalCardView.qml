import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// A card that asks the user to decide on one pending tool-approval request:
// who wants to run what, what will run, and three decisions. The decision
// goes to `approvalAction`; `resolvedCheck` tells when the request needs no
// answer any more, and the card then shows "Response sent". Both are handed
// down by the view that hosts the card. The rules live in ApprovalCardModel.
Rectangle {
    id: card

    // The request ("requestID", "tool", "args", "flags") and who asks.
    property var info: ({})
    property string agentName: ""
    property ApprovalAction approvalAction: null
    property ApprovalResolvedCheck resolvedCheck: null
    readonly property ApprovalCardModel model: cardModel

    // A decision taken from the keyboard: the buttons that had it go away,
    // and the host hands it on.
    signal keyboardReturned()
    function decide(decision) {
        let hadKeyboard = false
        for (let at = card.Window.activeFocusItem; at && !hadKeyboard; at = at.parent)
            hadKeyboard = at === buttons
        cardModel.decide(decision)
        if (hadKeyboard)
            card.keyboardReturned()
    }

    readonly property font monoFont: Qt.font({ "family": "monospace", "pixelSize": 11 })

    ApprovalCardModel {
        id: cardModel
        info: card.info
        agentName: card.agentName
        approvalAction: card.approvalAction
        resolvedCheck: card.resolvedCheck
    }

    // A card that asks is read out as it comes (who wants to run what),
    // the keyboard left where it is.
    VdAnnouncer {
        id: announcer
        objectName: "approvalAnnouncer"
        // Answered, what it told is settled: its notice no longer shows.
        visible: !cardModel.showsConfirmation
    }
    Component.onCompleted: {
        if (!cardModel.showsConfirmation)
            announcer.announce([cardModel.header, cardModel.toolName, cardModel.displayLabel]
                               .filter(part => part !== "").join(" "))
    }

    implicitWidth: 560
    implicitHeight: content.implicitHeight + 24
    radius: 8
    color: Theme.faded(Theme.vdSurfaceSecondary, 0.5)

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        // 1. Who wants to run what.
        RowLayout {
            spacing: 6
            Layout.fillWidth: true
            VantorIcon {
                name: "shield.lefthalf.filled"
                size: 13
                color: Theme.vdAgentBadge
            }
            Text {
                objectName: "approvalHeader"
                Layout.fillWidth: true
                text: cardModel.header
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
                wrapMode: Text.Wrap
            }
        }

        // 2. The computer-use permission's explanation.
        Text {
            objectName: "approvalDetail"
            Layout.fillWidth: true
            visible: cardModel.detail !== ""
            text: cardModel.detail
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
            wrapMode: Text.Wrap
        }

        // 3. The tool, what it is for, and what will run.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6

            Text {
                objectName: "approvalToolName"
                text: cardModel.toolName
                font.family: "monospace"
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Theme.vdTextSecondary
            }
            TextEdit {
                objectName: "approvalLabel"
                Layout.fillWidth: true
                text: cardModel.displayLabel
                font.pixelSize: 14
                color: Theme.vdTextPrimary
                wrapMode: TextEdit.Wrap
                readOnly: true
                selectByMouse: true
                selectionColor: Theme.faded(Theme.vdAccent, 0.3)
                selectedTextColor: Theme.vdTextPrimary
            }

            // The disclosure with the raw command or the details. A plain
            // column: the box follows the text's height as the card narrows.
            Column {
                objectName: "approvalDisclosure"
                Layout.fillWidth: true
                visible: cardModel.showsDisclosure
                spacing: 6

                AbstractButton {
                    id: disclosureToggle
                    objectName: "approvalDisclosureToggle"
                    hoverEnabled: true
                    padding: 0
                    onClicked: cardModel.isCommandExpanded = !cardModel.isCommandExpanded
                    contentItem: Row {
                        spacing: 4
                        VantorIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: cardModel.isCommandExpanded ? "chevron.down" : "chevron.right"
                            size: 11
                            color: Theme.vdTextSecondary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: cardModel.disclosureLabel
                            font: VdFont.poppins(13)
                            color: disclosureToggle.hovered ? Theme.vdTextPrimary : Theme.vdTextSecondary
                        }
                    }
                    background: null
                    PointerCursor {}
                }

                Rectangle {
                    width: parent.width
                    height: commandText.contentHeight + 16
                    visible: cardModel.isCommandExpanded
                    radius: 6
                    color: Theme.vdSurfaceSecondary

                    TextEdit {
                        id: commandText
                        objectName: "approvalCommand"
                        x: 8
                        y: 8
                        width: parent.width - 16
                        text: cardModel.command
                        font: card.monoFont
                        color: Theme.vdTextSecondary
                        wrapMode: TextEdit.WrapAnywhere
                        readOnly: true
                        selectByMouse: true
                        selectionColor: Theme.faded(Theme.vdAccent, 0.3)
                        selectedTextColor: Theme.vdTextPrimary
                    }
                }
            }
        }

        // 4. "Response sent", or the three decisions at the trailing edge.
        RowLayout {
            objectName: "approvalResponseSent"
            visible: cardModel.showsConfirmation
            spacing: 6
            VantorIcon {
                name: "checkmark.circle.fill"
                size: 13
                color: Theme.vdSuccess
            }
            Text {
                text: qsTrId("Response sent")
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
        }

        RowLayout {
            id: buttons
            objectName: "approvalButtons"
            Layout.fillWidth: true
            visible: !cardModel.showsConfirmation
            spacing: 10

            Item {
                Layout.fillWidth: true
            }
            VdApprovalButton {
                objectName: "approvalDeny"
                variant: VdApprovalButton.Deny
                text: cardModel.denyLabel
                onClicked: card.decide("deny")
            }
            VdApprovalButton {
                objectName: "approvalAllowOnce"
                variant: VdApprovalButton.AllowOnce
                text: cardModel.allowOnceLabel
                onClicked: card.decide("allow")
            }
            // A disabled button takes no hover, so its tooltip hangs on
            // the item around it.
            Item {
                objectName: "approvalAlwaysAllowHolder"
                readonly property string toolTipText: cardModel.alwaysAllowDisabled
                                                      ? cardModel.alwaysAllowDisabledHelp : ""
                implicitWidth: alwaysAllow.implicitWidth
                implicitHeight: alwaysAllow.implicitHeight
                HoverHandler {
                    id: alwaysAllowHover
                }
                ToolTip.visible: toolTipText !== "" && alwaysAllowHover.hovered
                ToolTip.delay: 400
                ToolTip.text: toolTipText

                VdApprovalButton {
                    id: alwaysAllow
                    objectName: "approvalAlwaysAllow"
                    anchors.fill: parent
                    variant: VdApprovalButton.AlwaysAllow
                    text: cardModel.alwaysAllowLabel
                    enabled: !cardModel.alwaysAllowDisabled
                    onClicked: card.decide("always_allow")
                }
            }
        }
    }
}
