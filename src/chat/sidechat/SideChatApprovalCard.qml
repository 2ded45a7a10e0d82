import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design

// A tool call of the side chat's running turn that waits for the user: who
// wants to run what, its arguments, and Allow or Deny.
Rectangle {
    id: card
    objectName: "SideChatApprovalCard"

    property string tool: ""
    property string args: ""

    signal resolve(string decision)

    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: Theme.vdSurfaceSecondary
    border.width: 1
    border.color: Theme.faded(Theme.vdBorderColor, 0.8)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            spacing: 6
            Layout.fillWidth: true
            VantorIcon {
                name: "lock.shield"
                size: 12
                color: Theme.vdWarning
            }
            Text {
                objectName: "sideChatApprovalTitle"
                Layout.fillWidth: true
                text: qsTrId("Conversation.SideChat.ApprovalTitle").replace("%1", card.tool)
                font: VdFont.poppinsMedium(12.5)
                color: Theme.vdTextPrimary
                elide: Text.ElideRight
            }
        }
        Text {
            objectName: "sideChatApprovalArgs"
            visible: card.args !== ""
            Layout.fillWidth: true
            text: card.args
            font.family: "monospace"
            font.pixelSize: 11
            color: Theme.vdTextSecondary
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        RowLayout {
            spacing: 8
            SideChatButton {
                id: allow
                objectName: "sideChatAllow"
                implicitHeight: 26
                implicitWidth: allowText.implicitWidth + 24
                text: qsTrId("Allow")
                background: Rectangle {
                    radius: height / 2
                    color: Theme.vdPrimaryActionBackground
                }
                contentItem: Text {
                    id: allowText
                    text: allow.text
                    font: VdFont.poppinsMedium(12)
                    color: Theme.vdPrimaryActionForeground
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                PointerCursor {}
                onClicked: card.resolve("allow")
            }
            SideChatButton {
                id: deny
                objectName: "sideChatDeny"
                implicitHeight: 26
                implicitWidth: denyText.implicitWidth + 24
                text: qsTrId("Deny")
                background: Rectangle {
                    radius: height / 2
                    color: Theme.vdSurfaceSecondary
                    border.width: 1
                    border.color: Theme.vdBorderColor
                }
                contentItem: Text {
                    id: denyText
                    text: deny.text
                    font: VdFont.poppinsMedium(12)
                    color: Theme.vdTextPrimary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                PointerCursor {}
                onClicked: card.resolve("deny")
            }
        }
    }
}
