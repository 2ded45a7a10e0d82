import QtQuick
import Vantor.Design

// The grip on a right-hand pane's left edge. The owner keeps the width:
// dragOrigin() gives the width at the press, clamp(width) bounds a proposed
// width, updateWidth(width) shows it while the pointer moves, commit() ends
// the drag (the owner writes its setting then, once).
PaneResizeArea {
    id: root

    implicitWidth: 12

    Rectangle {
        anchors.centerIn: parent
        width: 4
        height: 44
        radius: 2
        color: Theme.vdTextSecondary
        opacity: root.isDragging ? 0.9 : (root.isHovered ? 0.7 : 0.45)
        Behavior on opacity {
            NumberAnimation {
                duration: 120
                easing.type: Easing.InOutQuad
            }
        }
    }
}
