import QtQuick
import Vantor.Design

// One pulsing rounded block for any single element still loading; the host
// sets its size.
Rectangle {
    id: root
    property real phase: 0
    property real cornerRadius: 6

    radius: cornerRadius
    color: Theme.faded(Theme.vdTextSecondary, 0.08 + 0.08 * phase)

    // The pulse runs whatever the reduce-motion wish: it carries no movement.
    SequentialAnimation on phase {
        loops: Animation.Infinite
        running: root.visible
        NumberAnimation { from: 0; to: 1; duration: 1200; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 1; to: 0; duration: 1200; easing.type: Easing.InOutQuad }
    }
}
