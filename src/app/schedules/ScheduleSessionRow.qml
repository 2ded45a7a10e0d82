import QtQuick
import Vantor.Design

// One run of a schedule in the detail's related sessions: the session's
// title and when it last ran. The whole row opens that chat.
VdClickable {
    id: row

    property string title: ""
    // Already formatted: "Last run: …".
    property string lastRunText: ""
    readonly property bool isHovering: hover.hovered

    signal open()

    implicitHeight: column.implicitHeight + 18
    implicitWidth: 300

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: row.isHovering ? Theme.vdHoverBackground : "transparent"
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    accessibleRole: Accessible.ListItem
    accessibleName: title
    accessibleDescription: lastRunText
    focusRadius: 8
    onClicked: row.open()
    Column {
        id: column
        x: 10
        y: 9
        width: row.width - 20
        spacing: 3
        Text {
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            font: VdFont.poppins(15)
            color: Theme.vdTextPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "scheduleSessionRunLine"
            width: parent.width
            text: row.lastRunText
            textFormat: Text.PlainText
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
