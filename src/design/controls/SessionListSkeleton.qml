import QtQuick
import Vantor.Design

// Six pulsing bars standing for the rows of a session list.
Item {
    id: root
    readonly property real shimmerPhase: pulse.phase
    readonly property var fractions: [0.85, 0.65, 0.9, 0.55, 0.8, 0.7]

    implicitWidth: 240
    implicitHeight: column.implicitHeight + 12

    ShimmerPulse {
        id: pulse
        objectName: "shimmerPulse"
        running: root.visible
    }

    // The bars in the full colour under one opacity: a step of the pulse
    // changes that one value, not each bar's colour. The bars do not overlap,
    // so each shows at the base opacity.
    Column {
        id: column
        objectName: "skeletonBars"
        y: 12
        width: root.width
        spacing: 8
        opacity: 0.06 + 0.06 * root.shimmerPhase
        Repeater {
            model: 6
            delegate: Item {
                required property int index
                width: column.width
                height: 14 + 8
                Rectangle {
                    x: 14
                    y: 4
                    width: (parent.width - 28) * root.fractions[parent.index % 6]
                    height: 14
                    radius: 6
                    color: Theme.vdTextSecondary
                }
            }
        }
    }
}
