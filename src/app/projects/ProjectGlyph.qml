import QtQuick
import Vantor.Design

// The project tile: a rounded square (corner radius 0.28 of its side) filled
// with a diagonal gradient of the project colour, from 30 % at the top
// leading corner to 14 % at the bottom trailing one, the project's glyph in
// that colour at half the side, and a 1 pt rim of the colour at 25 %.
Item {
    id: glyph

    property color color: Theme.vdTextSecondary
    property real size: 36
    // The icon set's glyph name (ProjectIcon's glyph).
    property string icon: "folderKanban"
    readonly property real cornerRadius: 0.28 * size
    readonly property real iconSize: 0.5 * size
    readonly property real strokeWidth: Math.min(2.4, Math.max(1.0, iconSize / 24 * 1.8))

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
            const c = glyph.color
            ctx.reset()
            function roundedPath(inset) {
                const x = inset, y = inset, w = s - 2 * inset, h = s - 2 * inset
                const rr = Math.max(0, glyph.cornerRadius - inset)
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
            gradient.addColorStop(0, Qt.rgba(c.r, c.g, c.b, 0.30 * c.a))
            gradient.addColorStop(1, Qt.rgba(c.r, c.g, c.b, 0.14 * c.a))
            roundedPath(0)
            ctx.fillStyle = gradient
            ctx.fill()
            // The rim, inside the tile's edge.
            roundedPath(0.5)
            ctx.lineWidth = 1
            ctx.lineCap = "butt"
            ctx.lineJoin = "miter"
            ctx.miterLimit = 10
            ctx.strokeStyle = Qt.rgba(c.r, c.g, c.b, 0.25 * c.a)
            ctx.stroke()
        }
        Connections {
            target: glyph
            function onColorChanged() { tile.requestPaint() }
            function onSizeChanged() { tile.requestPaint() }
        }
    }

    VantorIcon {
        objectName: "projectGlyphIcon"
        anchors.centerIn: parent
        name: glyph.icon
        size: glyph.iconSize
        strokeWidth: glyph.strokeWidth
        color: glyph.color
    }
}
