import QtQuick
import Vantor.Design

// One pulsing rounded block for any single element still loading; the host
// sets its size.
Rectangle {
    id: root
    readonly property real phase: pulse.phase
    property real cornerRadius: 6

    radius: cornerRadius
    color: Theme.faded(Theme.vdTextSecondary, 0.08 + 0.08 * phase)

    // The pulse runs whatever the reduce-motion wish: it carries no movement.
    ShimmerPulse {
        id: pulse
        objectName: "shimmerPulse"
        running: root.visible
    }
}
