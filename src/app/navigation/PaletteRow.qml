import QtQuick
import QtQuick.Templates as T
import Vantor.Design
import Vantor.Chat

// One palette row: icon or agent face, title and subtitle, and a badge. A
// list item to assistive technology: the role is the control's own, as this
// Qt reads none given here.
T.ItemDelegate {
    id: row

    // What the row shows of its item: its kind ("taskSearch", "command",
    // "agent", "session"), texts, icon (an icon table name) and, for an
    // agent, the agent as its avatar takes it.
    property string kind
    property string title
    property string subtitle
    property string badgeLabel
    property string iconName
    property avatarAgent agent
    property bool isSelected: false
    // The radius of the bottom corners of the selection, for a row that
    // stands on the panel's rounded bottom edge.
    property real bottomRadius: 0
    readonly property bool accented: kind !== "session"

    implicitHeight: Math.max(20, texts.implicitHeight) + 16
    hoverEnabled: true
    // The search field keeps the keyboard; its arrow keys move the selection.
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.selectable: true
    Accessible.selected: isSelected

    // Rounded at the bottom only: a taller rounded rectangle whose top
    // corners are clipped away.
    background: Item {
        clip: row.bottomRadius > 0
        Rectangle {
            width: parent.width
            y: -row.bottomRadius
            height: parent.height + row.bottomRadius
            radius: row.bottomRadius
            color: row.isSelected ? Theme.vdSidebarSelection : "transparent"
        }
    }

    contentItem: Item {
        Item {
            id: icon
            width: 20
            height: 20
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            VantorIcon {
                anchors.centerIn: parent
                visible: row.kind !== "agent"
                name: row.iconName
                size: row.kind === "session" ? 14 : 15
                color: row.accented ? Theme.vdAccent : Theme.vdTextSecondary
            }
            AgentAvatarView {
                anchors.fill: parent
                visible: row.kind === "agent"
                agent: row.agent
                size: 20
                cornerRadius: 5
            }
        }
        Column {
            id: texts
            anchors.left: icon.right
            anchors.leftMargin: 10
            anchors.right: badge.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 15
                color: Theme.vdTextPrimary
            }
            Text {
                width: parent.width
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 12
                color: Theme.vdTextSecondary
            }
        }
        Rectangle {
            id: badge
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: badgeText.implicitWidth + 12
            height: badgeText.implicitHeight + 4
            radius: 4
            color: row.accented ? Theme.faded(Theme.vdAccent, 0.1) : Theme.vdSurfaceSecondary
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: row.badgeLabel
                font.pixelSize: 12
                color: row.accented ? Theme.vdAccent : Theme.vdTextSecondary
            }
        }
    }
}
