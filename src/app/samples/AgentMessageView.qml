import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// One sample chat message: the author as an agent badge, the time of day,
// the text, and the agent action row (tool glyphs, then a confirm group or
// a label coloured by the action's type). The buttons do nothing.
Item {
    id: root

    // { author: { name }, content, timestamp, agentAction: { type, label, toolIcons } }
    property var message: ({})
    readonly property var action: message && message.agentAction ? message.agentAction : null
    readonly property var toolIcons: action && action.toolIcons ? action.toolIcons : []

    function labelColor(type) {
        switch (type) {
        case "progress":
            return Theme.vdTextSecondary;
        case "approval":
        case "question":
            return Theme.vdAgentBadge;
        default:
            return Theme.vdTextPrimary;
        }
    }

    implicitWidth: Math.min(bubble.implicitWidth, 480) + 46
    implicitHeight: bubble.implicitHeight

    Rectangle {
        id: bubble
        x: 46
        width: root.width - 46
        implicitWidth: body.implicitWidth + 24
        implicitHeight: body.implicitHeight + 24
        height: implicitHeight
        radius: 8
        color: Theme.faded(Theme.vdAgentBadge, 0.05)

        ColumnLayout {
            id: body
            x: 12
            y: 12
            width: bubble.width - 24
            spacing: 6

            RowLayout {
                spacing: 8
                Badge {
                    objectName: "messageAuthor"
                    text: root.message && root.message.author ? root.message.author.name : ""
                    color: Theme.vdAgentBadge
                }
                Text {
                    objectName: "messageTime"
                    text: root.message && root.message.timestamp
                          ? SampleText.timeOfDay(root.message.timestamp) : ""
                    font: VdFont.poppins(12)
                    color: Theme.vdTextSecondary
                }
            }
            Text {
                objectName: "messageContent"
                Layout.fillWidth: true
                text: root.message ? root.message.content || "" : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: VdFont.poppins(15)
                color: Theme.vdTextPrimary
            }
            RowLayout {
                objectName: "messageActionRow"
                visible: root.action !== null
                Layout.fillWidth: true
                spacing: 8
                Row {
                    objectName: "messageToolIcons"
                    visible: root.toolIcons.length > 0
                    spacing: 2
                    Repeater {
                        model: root.toolIcons
                        delegate: VantorIcon {
                            objectName: "messageToolIcon"
                            name: "app.fill"
                            size: 12
                            color: Theme.vdAccent
                        }
                    }
                }
                RowLayout {
                    objectName: "messageConfirmGroup"
                    visible: root.action !== null && root.action.type === "confirmCancel"
                    Layout.fillWidth: true
                    spacing: 4
                    VdButton {
                        text: qsTrId("Collapse")
                        font: VdFont.poppins(13)
                    }
                    Text {
                        text: qsTrId("·")
                        color: Theme.vdTextSecondary
                    }
                    VdButton {
                        text: qsTrId("Cancel")
                        font: VdFont.poppins(13)
                        foregroundOverride: Theme.vdDestructive
                    }
                    Item { Layout.fillWidth: true }
                    VdButton {
                        variant: VdButton.Primary
                        text: qsTrId("Confirm")
                    }
                    VdButton {
                        variant: VdButton.Ghost
                        text: qsTrId("Auto-run")
                    }
                }
                Text {
                    objectName: "messageActionLabel"
                    visible: root.action !== null && root.action.type !== "confirmCancel"
                    Layout.fillWidth: true
                    text: root.action ? root.action.label || "" : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VdFont.poppins(13)
                    color: root.labelColor(root.action ? root.action.type : "")
                }
            }
        }
    }
}
