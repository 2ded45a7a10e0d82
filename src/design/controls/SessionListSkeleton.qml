import QtQuick
import Vantor.Design

// Six pulsing bars standing for the rows of a session list.
Item {
    id: root
    property real shimmerPhase: 0
    readonly property var fractions: [0.85, 0.65, 0.9, 0.55, 0.8, 0.7]
    readonly property color barColor: Theme.faded(Theme.vdTextSecondary, 0.06 + 0.06 * shimmerPhase)

    implicitWidth: 240
    implicitHeight: column.implicitHeight + 12

    SequentialAnimation on shimmerPhase {
        loops: Animation.Infinite
        running: root.visible
        NumberAnimation { from: 0; to: 1; duration: 1200; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 1; to: 0; duration: 1200; easing.type: Easing.InOutQuad }
    }

    Column {
        id: column
        y: 12
        width: root.width
        spacing: 8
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
                    color: root.barColor
                }
            }
        }
    }
}
