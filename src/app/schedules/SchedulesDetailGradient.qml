import QtQuick
import Vantor.Design

// The colour wash behind the schedule detail card and its sessions box:
// three stops from the top-leading to the bottom-trailing corner.
Rectangle {
    id: wash
    color: "transparent"
    readonly property bool dark: Theme.dark
    readonly property var stops: dark
            ? [Qt.rgba(0.10, 0.11, 0.17, 0.78), Qt.rgba(0.14, 0.16, 0.24, 0.64), Qt.rgba(0.19, 0.21, 0.32, 0.48)]
            : [Qt.rgba(0.98, 0.98, 1.00, 0.90), Qt.rgba(0.93, 0.95, 0.99, 0.78), Qt.rgba(0.87, 0.90, 0.97, 0.58)]
    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const g = ctx.createLinearGradient(0, 0, width, height)
            g.addColorStop(0, wash.stops[0])
            g.addColorStop(0.5, wash.stops[1])
            g.addColorStop(1, wash.stops[2])
            ctx.fillStyle = g
            ctx.fillRect(0, 0, width, height)
        }
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        Connections {
            target: wash
            function onDarkChanged() { canvas.requestPaint() }
        }
    }
}
