import QtQuick

// A small round badge that marks the microphone as off: a red disc with a
// white slash, ringed in the surface colour behind it.
Rectangle {
    id: badge

    property real side: 9
    property color ringColor: "white"

    width: side
    height: side
    radius: side / 2
    color: "#e5484d"
    border.width: Math.max(1, side / 9)
    border.color: ringColor

    Accessible.role: Accessible.Graphic
    Accessible.name: qsTrId("zop.micoff.badge")

    Rectangle {
        anchors.centerIn: parent
        width: badge.side * 0.62
        height: Math.max(1, badge.side / 7)
        radius: height / 2
        rotation: -45
        color: "white"
    }
}
