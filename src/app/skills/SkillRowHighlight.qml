import QtQuick
import Vantor.Design

// The highlight behind a row of the skills lists: stronger when selected than
// while hovered; selection wins.
Rectangle {
    property bool isSelected: false
    property bool isHovering: false

    radius: 8
    color: isSelected ? Theme.faded(Theme.vdTextPrimary, 0.12)
                      : isHovering ? Theme.faded(Theme.vdTextPrimary, 0.06) : "transparent"
}
