import QtQuick
import Vantor.Design

// The round badge of a skill: a circle washed with the tint under a glyph in
// the full tint.
Item {
    id: badge

    property real diameter: 36
    property color tint: Theme.vdAccent
    property string iconName: "bookOpenText"
    property real iconSize: 18
    // Negative: the icon's optical width for its size.
    property real strokeWidth: -1
    property bool filledGlyph: false

    implicitWidth: diameter
    implicitHeight: diameter

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.faded(badge.tint, 0.22)
    }
    VantorIcon {
        anchors.centerIn: parent
        name: badge.iconName
        size: badge.iconSize
        color: badge.tint
        filled: badge.filledGlyph
        Component.onCompleted: if (badge.strokeWidth >= 0) strokeWidth = badge.strokeWidth
    }
}
