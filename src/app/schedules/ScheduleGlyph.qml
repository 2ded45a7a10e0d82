import QtQuick
import Vantor.Design

// The square badge of a schedule: a rounded tile with a diagonal gradient,
// the calendar-with-clock line glyph and a thin rim, and, when isEnabled is
// given, a running or paused dot overhanging the bottom-right corner. The
// dot lies outside the glyph's layout box and does not enlarge it.
Item {
    id: glyph

    property real size: 36
    // true running, false paused, null or undefined: no dot.
    property var isEnabled: null
    readonly property bool hasDot: isEnabled === true || isEnabled === false
    readonly property real iconSize: 0.52 * size
    readonly property real strokeWidth: Math.min(2.4, Math.max(1.0, Math.max(iconSize, 0) / 24 * 1.8))
    readonly property bool dark: Theme.dark

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Canvas {
        id: tile
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            const s = glyph.size
            ctx.reset()
            const r = 0.28 * s
            function roundedPath(inset) {
                const x = inset, y = inset, w = s - 2 * inset, h = s - 2 * inset
                const rr = Math.max(0, r - inset)
                ctx.beginPath()
                ctx.moveTo(x + rr, y)
                ctx.lineTo(x + w - rr, y)
                ctx.arcTo(x + w, y, x + w, y + rr, rr)
                ctx.lineTo(x + w, y + h - rr)
                ctx.arcTo(x + w, y + h, x + w - rr, y + h, rr)
                ctx.lineTo(x + rr, y + h)
                ctx.arcTo(x, y + h, x, y + h - rr, rr)
                ctx.lineTo(x, y + rr)
                ctx.arcTo(x, y, x + rr, y, rr)
                ctx.closePath()
            }
            const gradient = ctx.createLinearGradient(0, 0, s, s)
            if (glyph.dark) {
                gradient.addColorStop(0, Qt.rgba(0.17, 0.19, 0.27, 1))
                gradient.addColorStop(1, Qt.rgba(0.12, 0.14, 0.21, 1))
            } else {
                gradient.addColorStop(0, Qt.rgba(0.94, 0.95, 0.99, 1))
                gradient.addColorStop(1, Qt.rgba(0.86, 0.89, 0.96, 1))
            }
            roundedPath(0)
            ctx.fillStyle = gradient
            ctx.fill()
            // The rim, inside the tile's edge.
            roundedPath(0.5)
            ctx.lineWidth = 1
            ctx.strokeStyle = Qt.rgba(1, 1, 1, 0.22)
            ctx.stroke()
        }
        Connections {
            target: glyph
            function onDarkChanged() { tile.requestPaint() }
            function onSizeChanged() { tile.requestPaint() }
        }
    }

    VantorIcon {
        objectName: "scheduleGlyphIcon"
        anchors.centerIn: parent
        name: "calendar.badge.clock"
        size: glyph.iconSize
        strokeWidth: glyph.strokeWidth
        color: glyph.dark ? Qt.rgba(0.68, 0.74, 0.90, 1) : Qt.rgba(0.32, 0.39, 0.57, 1)
    }

    Rectangle {
        id: dot
        objectName: "scheduleGlyphDot"
        visible: glyph.hasDot
        readonly property real diameter: 0.38 * glyph.size
        width: diameter
        height: diameter
        radius: diameter / 2
        x: glyph.size - diameter + 0.05 * glyph.size
        y: glyph.size - diameter + 0.05 * glyph.size
        color: glyph.isEnabled === true ? "#34C759" : Theme.vdTextSecondary
        border.width: 2
        border.color: Theme.vdSurface

        // "play.fill" or "pause.fill", white.
        Canvas {
            id: mark
            readonly property real side: 0.18 * glyph.size
            anchors.centerIn: parent
            width: side
            height: side
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.fillStyle = "white"
                const w = width, h = height
                if (glyph.isEnabled === true) {
                    ctx.beginPath()
                    ctx.moveTo(w * 0.2, 0)
                    ctx.lineTo(w, h / 2)
                    ctx.lineTo(w * 0.2, h)
                    ctx.closePath()
                    ctx.fill()
                } else {
                    ctx.fillRect(w * 0.12, 0, w * 0.28, h)
                    ctx.fillRect(w * 0.6, 0, w * 0.28, h)
                }
            }
            Connections {
                target: glyph
                function onIsEnabledChanged() { mark.requestPaint() }
            }
            onSideChanged: requestPaint()
        }
    }
}
