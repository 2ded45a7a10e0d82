import QtQuick
import Vantor.Design

// A small dark round badge with a crossed-out microphone, laid over the
// voice heart while the microphone is off. `ringColor` sets it apart from
// what lies behind it (none by default).
Item {
    id: badge

    property real side: 9
    property color ringColor: "transparent"

    width: side
    height: side

    Accessible.role: Accessible.Graphic
    Accessible.name: qsTrId("zop.micoff.badge")

    Rectangle {
        visible: badge.ringColor.a > 0
        anchors.centerIn: parent
        width: badge.side + 2
        height: badge.side + 2
        radius: width / 2
        color: badge.ringColor
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0.17, 0.17, 0.18, 1)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.28)
    }
    VantorIcon {
        anchors.centerIn: parent
        name: "mic.slash.fill"
        size: badge.side * 0.55
        strokeWidth: Math.max(1, badge.side * 0.09)
        color: Qt.rgba(1, 1, 1, 0.9)
    }
}
