import QtQuick

// The pause sign on a dark round badge; used by MicPausedIcon only.
Item {
    id: badge

    property real side: 11

    width: side
    height: side
    transform: Translate { x: badge.side * 0.25; y: badge.side * 0.2 }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0.17, 0.17, 0.18, 1)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.22)
    }
    Row {
        anchors.centerIn: parent
        spacing: badge.side * 0.13
        Repeater {
            model: 2
            Rectangle {
                width: badge.side * 0.13
                height: badge.side * 0.42
                radius: width / 2
                color: Qt.rgba(1, 1, 1, 0.65)
            }
        }
    }
}
