import QtQuick
import QtQuick.Layouts
import Vantor.Design

// The sheet in which the chat screen shares its session. For now it names
// the session (its agent and id) and closes; the host shows it modally and
// takes it away on `dismissed()`. Closing sends nothing to the engine.
Rectangle {
    id: sheet

    property string sessionID: ""
    // Empty for the default agent.
    property string agentName: ""

    signal dismissed()

    implicitWidth: 520
    implicitHeight: layout.implicitHeight
    color: Theme.vdSurface
    focus: true

    Keys.onEscapePressed: sheet.dismissed()

    ColumnLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        // Header: the share symbol and the session's agent.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 20
            Layout.bottomMargin: 12
            spacing: 10
            VantorIcon {
                name: "square.and.arrow.up"
                size: 16
                color: Theme.vdAccent
            }
            Text {
                objectName: "sessionShareTitle"
                Layout.fillWidth: true
                text: sheet.agentName !== "" ? sheet.agentName : qsTrId("Default")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: VdFont.poppinsMedium(17)
                color: Theme.vdTextPrimary
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.vdBorderColor
        }
        // Content: the session's id, in the field the link will take.
        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(120, idField.implicitHeight + 32)
            Rectangle {
                id: idField
                x: 24
                y: 16
                width: parent.width - 48
                implicitHeight: idText.implicitHeight + 16
                radius: 6
                color: Theme.faded(Theme.vdTextPrimary, 0.05)
                TextEdit {
                    id: idText
                    objectName: "sessionShareSessionID"
                    x: 10
                    y: 8
                    width: parent.width - 20
                    text: sheet.sessionID
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    font.family: "monospace"
                    font.pixelSize: 13
                    color: Theme.vdTextPrimary
                    selectionColor: Theme.faded(Theme.vdAccent, 0.3)
                    selectedTextColor: Theme.vdTextPrimary
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.vdBorderColor
        }
        // Footer: Close at the right edge.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 8
            Item {
                Layout.fillWidth: true
            }
            VdButton {
                objectName: "sessionShareClose"
                variant: VdButton.Ghost
                text: qsTrId("Session.Share.Action.Close")
                onClicked: sheet.dismissed()
            }
        }
    }
}
