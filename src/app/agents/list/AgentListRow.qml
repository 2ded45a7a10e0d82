import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.Chat
import Vantor.App

// One agent of the list: its avatar, name, kind and counts, a Chat button
// while the pointer is over it, and a context menu with Chat, Edit and,
// where allowed, the removal. The whole rounded row takes clicks.
VdClickable {
    id: row

    // The agent as its avatar takes it, and what the row shows of it.
    property avatarAgent avatarAgent
    property string displayName
    property string kindLabel
    // Empty where the menu offers no removal.
    property string removalLabel
    property int skills: 0
    property int commands: 0
    property bool hasMemory: false
    property bool isSelected: false
    readonly property bool isHovering: hover.hovered

    signal chat()
    signal edit()
    signal remove()

    implicitHeight: content.implicitHeight + 18

    Rectangle {
        id: fill
        objectName: "agentRowFill"
        anchors.fill: parent
        radius: 8
        color: row.isSelected ? Theme.faded(Theme.vdTextPrimary, 0.12)
             : row.isHovering ? Theme.faded(Theme.vdTextPrimary, 0.06)
             : "transparent"
    }
    // The secondary texts as they read on the row's fill (a selected row's
    // too).
    readonly property color secondaryText: Theme.readableText(Theme.vdTextSecondary, fill.color)

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    accessibleRole: Accessible.ListItem
    accessibleName: displayName
    accessibleDescription: kindLabel
    selected: isSelected
    focusRadius: 8
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => menu.popup(row, eventPoint.position.x, eventPoint.position.y)
    }
    Keys.onMenuPressed: menu.openFor(row)

    Row {
        id: content
        x: 8
        y: 9
        width: row.width - 16
        spacing: 10

        AgentAvatarView {
            id: avatar
            anchors.verticalCenter: parent.verticalCenter
            agent: row.avatarAgent
            size: 42
        }

        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - avatar.width - content.spacing
                   - (chatButton.visible ? chatButton.width + content.spacing : 0)
            spacing: 4

            Text {
                objectName: "agentRowName"
                width: parent.width
                text: row.displayName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 15
                color: Theme.vdTextPrimary
            }
            Text {
                objectName: "agentRowKind"
                width: parent.width
                text: row.kindLabel
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 12
                color: row.secondaryText
            }
            Row {
                objectName: "agentRowCounts"
                spacing: 8
                Row {
                    spacing: 3
                    VantorIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "sparkles"
                        size: 10
                        color: Theme.vdTextSecondary
                    }
                    Text {
                        objectName: "agentRowSkills"
                        text: Number(row.skills).toLocaleString(Qt.locale(), "f", 0)
                        font.pixelSize: 10
                        font.weight: Font.Medium
                        color: row.secondaryText
                    }
                }
                Row {
                    spacing: 3
                    VantorIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "terminal"
                        size: 10
                        color: Theme.vdTextSecondary
                    }
                    Text {
                        objectName: "agentRowCommands"
                        text: Number(row.commands).toLocaleString(Qt.locale(), "f", 0)
                        font.pixelSize: 10
                        font.weight: Font.Medium
                        color: row.secondaryText
                    }
                }
                VantorIcon {
                    objectName: "agentRowMemory"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.hasMemory
                    name: "brain"
                    size: 10
                    color: Theme.vdTextSecondary
                    HoverHandler { id: memoryHover }
                    ToolTip.visible: memoryHover.hovered
                    ToolTip.delay: 500
                    ToolTip.text: qsTrId("Customize.MemoryEnabled")
                }
            }
        }

        AbstractButton {
            id: chatButton
            objectName: "agentRowChat"
            anchors.verticalCenter: parent.verticalCenter
            // Shown under the pointer, and kept while it has the keyboard: a
            // control must not go from under a key about to press it.
            visible: row.isHovering || activeFocus
            text: qsTrId("Chat")
            // Read among the rows, the button says whose chat it opens.
            //% "Chat with %1"
            Accessible.name: qsTrId("AgentRow.ChatWith").arg(row.displayName)
            leftPadding: 10
            rightPadding: 10
            topPadding: 4
            bottomPadding: 4
            contentItem: Row {
                spacing: 4
                VantorIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "text.bubble.fill"
                    size: 10
                    color: Theme.vdTextPrimary
                }
                Text {
                    text: chatButton.text
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Theme.vdTextPrimary
                }
            }
            background: Rectangle {
                radius: height / 2
                color: Theme.faded(Theme.vdTextPrimary, 0.08)
            }
            PointerCursor {}
            VdFocusRing { shown: chatButton.visualFocus; targetRadius: chatButton.height / 2 }
            // Return and Enter press it as Space does.
            Keys.onReturnPressed: (event) => chatButton.pressFromKeyboard(event)
            Keys.onEnterPressed: (event) => chatButton.pressFromKeyboard(event)
            function pressFromKeyboard(event) {
                event.accepted = true
                if (!event.isAutoRepeat)
                    clicked()
            }
            onClicked: row.chat()
        }
    }

    VdMenu {
        id: menu
        objectName: "agentRowMenu"
        title: row.displayName
        VdMenuItem {
            objectName: "agentRowMenuChat"
            text: qsTrId("Chat")
            iconName: "text.bubble.fill"
            onTriggered: row.chat()
        }
        VdMenuItem {
            objectName: "agentRowMenuEdit"
            text: qsTrId("Edit")
            iconName: "pencil"
            onTriggered: row.edit()
        }
        VdMenuSeparator {
            visible: row.removalLabel !== ""
            height: visible ? implicitHeight : 0
        }
        VdMenuItem {
            objectName: "agentRowMenuRemove"
            visible: row.removalLabel !== ""
            text: row.removalLabel
            iconName: "trash"
            destructive: true
            onTriggered: row.remove()
        }
    }
}
