import QtQuick
import QtQuick.Layouts
import Vantor.Design

// Asks before a shared link is revoked. Neither button has a shortcut: a
// revocation is never one key press away.
Rectangle {
    id: confirm

    signal cancelled()
    signal confirmed()

    implicitWidth: 460
    implicitHeight: layout.implicitHeight + 48
    color: Theme.vdSurface
    radius: 12
    border.color: Theme.vdBorderColor

    ColumnLayout {
        id: layout
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16
        Text {
            objectName: "retractConfirmTitle"
            Layout.fillWidth: true
            text: qsTrId("Session.Share.Retract.Confirm.Title")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.vdHeadline
            color: Theme.vdTextPrimary
        }
        Text {
            objectName: "retractConfirmBody"
            Layout.fillWidth: true
            text: qsTrId("Session.Share.Retract.Confirm.Body")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: VdFont.vdBody
            color: Theme.vdTextSecondary
        }
        RowLayout {
            Layout.fillWidth: true
            Item {
                Layout.fillWidth: true
            }
            VdButton {
                objectName: "retractConfirmCancel"
                variant: VdButton.Ghost
                text: qsTrId("Session.Share.Action.Cancel")
                onClicked: confirm.cancelled()
            }
            VdButton {
                objectName: "retractConfirmRevoke"
                variant: VdButton.Destructive
                text: qsTrId("Session.Share.Action.Revoke")
                onClicked: confirm.confirmed()
            }
        }
    }
}
