import QtQuick
import Vantor.Design

// The wide "New Task" button of the sidebar's action row; its shortcut hint
// shows only under the pointer. Its hover eases even with reduced motion.
VdClickable {
    id: button

    readonly property bool isHovered: hover.hovered

    // From the title's own width, not the row's: the row narrows with the
    // button, and a size taken from it would feed back into the layout.
    implicitWidth: 20 + 22 + content.spacing + title.implicitWidth
    implicitHeight: Math.max(32, content.implicitHeight + 12)

    SoftShadow {
        anchors.fill: capsule
        z: -1
        radius: capsule.radius
        blur: button.isHovered ? 7 : 4
        offsetY: button.isHovered ? 3 : 1.5
        strength: button.isHovered ? 0.18 : 0.10
        layers: 4
        Behavior on blur { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        Behavior on offsetY { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        Behavior on strength { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }
    Rectangle {
        id: capsule
        objectName: "newTaskCapsule"
        anchors.fill: parent
        radius: height / 2
        color: Theme.dark ? Theme.vdSurfaceSecondary : Theme.vdSurface
    }
    Row {
        id: content
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Item {
            width: 22
            height: 22
            VantorIcon {
                anchors.centerIn: parent
                name: "plus"
                size: 13
                strokeWidth: 2.25
                color: Theme.vdAccent
            }
        }
        Text {
            id: title
            objectName: "newTaskTitle"
            anchors.verticalCenter: parent.verticalCenter
            // Never below nothing, however narrow the sidebar makes the button.
            width: Math.max(0, Math.min(implicitWidth, button.width - 20 - 22 - 8 - 8 - 4
                                                       - hint.implicitWidth))
            text: qsTrId("New Task")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Theme.vdTextPrimary
        }
    }
    Text {
        id: hint
        objectName: "newTaskHint"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: "Ctrl+N"
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: Theme.vdTextSecondary
        opacity: button.isHovered ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    accessibleName: qsTrId("New Task")
    focusRadius: height / 2
}
