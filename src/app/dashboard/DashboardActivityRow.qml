import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// One entry of the activity feed: icon, text, agent line and time of day,
// on a rounded fill while the pointer is over it. The whole row is a
// plain button.
Item {
    id: row

    // The activity item (its icon and colour), as select reports it.
    property dashboardActivityItem activity
    property string text
    // Empty without an agent line.
    property string agentDisplay
    property string time
    readonly property bool isHovered: hover.hovered
    signal select(dashboardActivityItem item)

    implicitHeight: content.implicitHeight + 18
    implicitWidth: content.implicitWidth + 26

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: row.isHovered ? Theme.faded(Theme.vdSurfaceSecondary, 0.55) : "transparent"
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 13
        anchors.rightMargin: 13
        anchors.topMargin: 9
        anchors.bottomMargin: 9
        spacing: 10

        Item {
            Layout.preferredWidth: 26
            Layout.preferredHeight: 26
            VantorIcon {
                anchors.centerIn: parent
                name: row.activity.icon
                size: 14
                color: Theme[row.activity.color]
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                objectName: "activityRowText"
                Layout.fillWidth: true
                text: row.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: VdFont.poppins(12)
                color: Theme.vdTextPrimary
            }
            Text {
                objectName: "activityRowAgent"
                visible: row.agentDisplay !== ""
                Layout.fillWidth: true
                text: visible ? row.agentDisplay : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: VdFont.poppins(10)
                color: Theme.vdTextSecondary
            }
        }
        Text {
            objectName: "activityRowTime"
            text: row.time
            textFormat: Text.PlainText
            font: VdFont.poppins(11)
            color: Theme.vdTextSecondary
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    VdClickable {
        anchors.fill: parent
        accessibleName: row.text
        accessibleDescription: row.time
        onClicked: row.select(row.activity)
    }
}
