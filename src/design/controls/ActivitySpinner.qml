import QtQuick
import Vantor.Design

// The small indeterminate activity spinner (the sidebar's rows and headers,
// the pages' loading states, a running tool call): a turning open ring.
Item {
    id: spinner

    property real size: 16
    property color color: Theme.vdTextSecondary
    property bool running: true

    implicitWidth: size
    implicitHeight: size

    VantorIcon {
        id: ring
        anchors.centerIn: parent
        name: "loaderCircle"
        size: spinner.size
        strokeWidth: 2.25
        color: spinner.color
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: spinner.running && spinner.visible
        }
    }
}
