import QtQuick

// A filled 6 pt circle centred in a 14 x 14 frame.
Item {
    id: dot

    property color color: "transparent"

    implicitWidth: 14
    implicitHeight: 14

    Rectangle {
        anchors.centerIn: parent
        width: 6
        height: 6
        radius: 3
        color: dot.color
    }
}
