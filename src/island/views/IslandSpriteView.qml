import QtQuick
import Vantor.Design

// The island's 30 × 30 mascot: it sways while working, waves while waiting,
// and stands still with a check, an exclamation mark or crossed-out eyes
// when a task is done, partly done or failed. With nothing going on it is
// the brand heart, which beats once for every new `pulseTrigger`. Pictures
// are drawn only while working (15 a second) or waiting (8 a second).
Item {
    id: sprite

    // "working", "waiting", "done", "partial" or "error".
    property string spriteState: "done"
    property int variant: 0
    property bool isIdle: false
    property int pulseTrigger: 0
    // The heartbeat's strength, 0 at rest to 1 at its peak.
    property real idlePulse: 0
    // Seconds of the picture being drawn.
    property real t: 0

    readonly property bool moving: !isIdle && visible
                                   && (spriteState === "working" || spriteState === "waiting")
    // Pictures drawn since the sprite was made (read by tests).
    property int pictures: 0

    implicitWidth: 30
    implicitHeight: 30
    width: 30
    height: 30
    clip: true

    function stateColor(state, variant) {
        switch (state) {
        case "working":
            return variant >= -1 && variant <= 1 ? Qt.rgba(1.0, 0.23, 0.58, 1)
                                                 : Qt.rgba(0.84, 0.30, 0.95, 1)
        case "waiting":
        case "partial":
            return Qt.rgba(0.96, 0.64, 0.36, 1)
        case "done":
            return Qt.rgba(0.34, 0.79, 0.54, 1)
        default:
            return Qt.rgba(0.88, 0.38, 0.35, 1)
        }
    }

    Timer {
        interval: sprite.spriteState === "working" ? Math.round(1000 / 15) : 125
        repeat: true
        running: sprite.moving
        triggeredOnStart: true
        onTriggered: {
            sprite.t = Date.now() / 1000
            sprite.pictures += 1
            if (sprite.spriteState !== "working")
                mascot.requestPaint()
        }
    }
    onSpriteStateChanged: {
        if (!moving)
            t = 0
        mascot.requestPaint()
    }

    // The idle heart.
    CoreHeartMark {
        anchors.fill: parent
        visible: sprite.isIdle
        scale: 0.955 + 0.083 * sprite.idlePulse
        opacity: 0.9 + 0.08 * sprite.idlePulse
        glowRadius: 2 * sprite.idlePulse + 1
        glowOpacity: 0.2 * sprite.idlePulse
    }

    // The working image.
    Image {
        id: working
        readonly property real sway: (Math.sin(2 * sprite.t) + 1) / 2 - 0.5
        readonly property real bob: (Math.sin(5 * sprite.t) + 1) / 2
        anchors.fill: parent
        visible: !sprite.isIdle && sprite.spriteState === "working"
        source: "images/IslandMascotWorking.svg"
        sourceSize: Qt.size(60, 60)
        fillMode: Image.PreserveAspectFit
        smooth: true
        scale: 0.985 + 0.025 * bob
        rotation: 2.2 * sway
        transform: Translate { x: 0.7 * working.sway; y: -0.9 * working.bob }
    }

    // The drawn mascot.
    Canvas {
        id: mascot
        anchors.fill: parent
        visible: !sprite.isIdle && sprite.spriteState !== "working"
        renderStrategy: Canvas.Immediate
        onVisibleChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            const w = width, h = height, t = sprite.t
            const p = (Math.sin(2.8 * t) + 1) / 2
            const b = (Math.sin(6.5 * t) + 1) / 2
            const s = sprite.spriteState
            const shift = {
                waiting: [0, -0.35 * p, 3.8 + p, 0.4], done: [0, -0.15 * p, 1.2, 1.0],
                partial: [0, 0, 2.4, 0.4], error: [(b - 0.5) * 0.6, 0, -0.4, -0.2]
            }[s] || [0, 0, 0, 0]
            const R = shift[2], L = shift[3]
            const colour = sprite.stateColor(s, sprite.variant)
            ctx.reset()
            ctx.save()
            ctx.translate(shift[0], shift[1])
            ctx.strokeStyle = "black"
            ctx.fillStyle = "black"
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            // Legs.
            ctx.lineWidth = 0.095 * w
            ctx.beginPath()
            ctx.moveTo(0.43 * w, 0.72 * h); ctx.lineTo(0.43 * w, 0.84 * h)
            ctx.quadraticCurveTo(0.42 * w, 0.89 * h, 0.28 * w, 0.88 * h); ctx.lineTo(0.23 * w, 0.88 * h)
            ctx.moveTo(0.57 * w, 0.72 * h); ctx.lineTo(0.57 * w, 0.84 * h)
            ctx.quadraticCurveTo(0.58 * w, 0.89 * h, 0.72 * w, 0.88 * h); ctx.lineTo(0.77 * w, 0.88 * h)
            ctx.stroke()
            // Arms and hands.
            ctx.lineWidth = 0.09 * w
            ctx.beginPath()
            ctx.moveTo(0.25 * w, 0.43 * h)
            ctx.quadraticCurveTo(0.14 * w, 0.5 * h - 0.4 * L, 0.13 * w, 0.66 * h - L)
            ctx.moveTo(0.75 * w, 0.43 * h)
            ctx.quadraticCurveTo(0.88 * w, 0.42 * h - R, 0.88 * w, 0.23 * h - 0.05 * R)
            ctx.stroke()
            ctx.beginPath()
            ctx.ellipse(0.07 * w, 0.61 * h - L, 0.12 * w, 0.12 * w)
            ctx.ellipse(0.82 * w, 0.17 * h - 0.05 * R, 0.12 * w, 0.12 * w)
            ctx.fill()
            // Body.
            ctx.beginPath()
            ctx.roundedRect(0.23 * w, 0.13 * h, 0.54 * w, 0.62 * h, 0.16 * w, 0.16 * w)
            ctx.fillStyle = colour
            ctx.fill()
            ctx.lineWidth = 0.09 * w
            ctx.lineCap = "butt"
            ctx.stroke()
            // Eyes.
            const y = 0.41 * h, e = 0.13 * w
            ctx.lineWidth = 0.055 * w
            ctx.lineCap = "round"
            ctx.lineJoin = "miter"
            ctx.beginPath()
            if (s === "error") {
                for (const x of [0.42 * w, 0.59 * w]) {
                    ctx.moveTo(x - 0.45 * e, y - 0.35 * e); ctx.lineTo(x + 0.45 * e, y + 0.35 * e)
                    ctx.moveTo(x + 0.45 * e, y - 0.35 * e); ctx.lineTo(x - 0.45 * e, y + 0.35 * e)
                }
            } else {
                for (const x0 of [0.35 * w, 0.54 * w]) {
                    ctx.moveTo(x0, y); ctx.quadraticCurveTo(x0 + e / 2, y - 0.08 * h, x0 + e, y)
                }
            }
            ctx.stroke()
            // Badge.
            if (s === "waiting") {
                ctx.globalAlpha = 0.35 + 0.35 * p
                ctx.strokeStyle = colour
                ctx.lineWidth = 0.035 * w
                ctx.beginPath()
                ctx.arc(0.82 * w, 0.06 * h, (0.11 + 0.04 * p) * w, 0, 2 * Math.PI)
                ctx.stroke()
            } else if (s === "done") {
                ctx.globalAlpha = 0.9
                ctx.strokeStyle = colour
                ctx.lineWidth = 0.055 * w
                ctx.lineJoin = "round"
                ctx.beginPath()
                ctx.moveTo(0.77 * w, 0.2 * h); ctx.lineTo(0.84 * w, 0.27 * h); ctx.lineTo(0.96 * w, 0.12 * h)
                ctx.stroke()
            } else {
                ctx.strokeStyle = colour
                ctx.fillStyle = colour
                ctx.lineWidth = 0.05 * w
                ctx.beginPath()
                ctx.moveTo(0.88 * w, 0.12 * h); ctx.lineTo(0.88 * w, 0.25 * h)
                ctx.stroke()
                ctx.beginPath()
                ctx.ellipse(0.855 * w, 0.3 * h, 0.05 * w, 0.05 * w)
                ctx.fill()
            }
            ctx.restore()
        }
    }

    // One heartbeat per new trigger while idle.
    SequentialAnimation {
        id: heartbeat
        NumberAnimation { target: sprite; property: "idlePulse"; to: 1; duration: 140; easing.type: Easing.OutQuad }
        PauseAnimation { duration: 10 }
        NumberAnimation { target: sprite; property: "idlePulse"; to: 0.2; duration: 190; easing.type: Easing.OutQuad }
        NumberAnimation { target: sprite; property: "idlePulse"; to: 0.68; duration: 130; easing.type: Easing.OutQuad }
        NumberAnimation { target: sprite; property: "idlePulse"; to: 0; duration: 480; easing.type: Easing.OutQuad }
    }
    onPulseTriggerChanged: {
        heartbeat.stop()
        if (isIdle && pulseTrigger > 0)
            heartbeat.start()
    }
}
