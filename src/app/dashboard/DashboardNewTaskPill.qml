import QtQuick
import Vantor.Design

// "New Task": opens a new, empty task in the main window.
Rectangle {
    id: pill
    objectName: "dashboardNewTaskPill"

    readonly property bool hovering: hover.hovered
    signal tapped

    implicitWidth: label.implicitWidth + 12 + 13
    implicitHeight: Math.max(24, label.implicitHeight) + 12
    radius: height / 2
    // Under the pointer the capsule's fill fades, not its label: the whole
    // pill at 0.9 took the label below 4.5:1 in the dark appearance.
    color: hovering ? Theme.faded(Theme.vdPrimaryActionBackground, 0.9)
                    : Theme.vdPrimaryActionBackground
    Behavior on color {
        enabled: !VdMotion.reduceMotion
        ColorAnimation { duration: 140; easing.type: Easing.OutQuad }
    }

    Row {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        x: 12
        spacing: 8
        VantorIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "plus"
            size: 11
            color: Theme.vdPrimaryActionForeground
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("New Task")
            font: VdFont.poppins(13)
            color: Theme.vdPrimaryActionForeground
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    VdClickable {
        anchors.fill: parent
        accessibleName: qsTrId("New Task")
        focusRadius: pill.radius
        onClicked: pill.tapped()
    }
}
