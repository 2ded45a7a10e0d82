import QtQuick
import Vantor.Design

// Two pulsing chat turns, the user's first, fading out towards the bottom,
// drawn on the surface colour.
Item {
    id: root
    readonly property real shimmerPhase: pulse.phase
    // The shapes are drawn in the full colour (the bubble at half) under one
    // opacity, the base one: a step of the pulse changes that one value. Each
    // shape still shows at its own opacity, over the ones beneath it.
    readonly property color fill: Theme.vdTextSecondary
    readonly property var turns: [{
            "isUser": true,
            "widths": [0.8, 0.6]
        }, {
            "isUser": false,
            "widths": [1.0, 0.85, 0.7, 0.9, 0.5]
        }]

    implicitWidth: 480
    implicitHeight: 320

    ShimmerPulse {
        id: pulse
        objectName: "shimmerPulse"
        running: root.visible
    }

    Item {
        id: content
        objectName: "skeletonShapes"
        anchors.fill: parent
        opacity: 0.06 + 0.06 * root.shimmerPhase

        Column {
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 20

            // The user's turn: spacer, bubble, avatar.
            Row {
                id: userTurn
                anchors.right: parent.right
                spacing: 12
                Item {
                    width: bubbleLines.width + 28
                    height: bubbleLines.height + 28
                    Canvas {
                        id: bubble
                        anchors.fill: parent
                        property color fill: Theme.faded(Theme.vdTextSecondary, 0.5)
                        onFillChanged: requestPaint()
                        onPaint: {
                            const ctx = getContext("2d")
                            ctx.reset()
                            const w = width, h = height
                            const tl = 16, tr = 4, br = 16, bl = 16
                            ctx.beginPath()
                            ctx.moveTo(tl, 0)
                            ctx.lineTo(w - tr, 0)
                            ctx.arcTo(w, 0, w, tr, tr)
                            ctx.lineTo(w, h - br)
                            ctx.arcTo(w, h, w - br, h, br)
                            ctx.lineTo(bl, h)
                            ctx.arcTo(0, h, 0, h - bl, bl)
                            ctx.lineTo(0, tl)
                            ctx.arcTo(0, 0, tl, 0, tl)
                            ctx.closePath()
                            ctx.fillStyle = fill
                            ctx.fill()
                        }
                    }
                    Column {
                        id: bubbleLines
                        x: 14
                        y: 14
                        spacing: 8
                        Repeater {
                            model: root.turns[0].widths
                            delegate: Item {
                                required property real modelData
                                width: 160
                                height: 16
                                Rectangle {
                                    anchors.right: parent.right
                                    width: parent.modelData * 200
                                    height: 16
                                    radius: 4
                                    color: root.fill
                                }
                            }
                        }
                    }
                }
                Rectangle {
                    width: 28
                    height: 28
                    radius: 14
                    color: root.fill
                }
            }

            // The assistant's turn: avatar, name bar and lines, spacer.
            Row {
                spacing: 12
                width: parent.width
                Rectangle {
                    width: 28
                    height: 28
                    radius: 14
                    color: root.fill
                }
                Column {
                    id: replyLines
                    width: parent.width - 28 - 12 - 80 - 12
                    spacing: 8
                    Rectangle {
                        width: 80
                        height: 16
                        radius: 4
                        color: root.fill
                    }
                    Repeater {
                        model: root.turns[1].widths
                        delegate: Item {
                            required property real modelData
                            width: replyLines.width
                            height: 16
                            Rectangle {
                                width: parent.width * parent.modelData
                                height: 16
                                radius: 4
                                color: root.fill
                            }
                        }
                    }
                }
            }
        }
    }

    // The fade: shown whole down to 35 % of the height, then fading out to
    // nothing at the bottom. On the surface colour that is the surface colour
    // laid over it, from clear to opaque, with no offscreen pass.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.faded(Theme.vdSurface, 0) }
            GradientStop { position: 0.35; color: Theme.faded(Theme.vdSurface, 0) }
            GradientStop { position: 1.0; color: Theme.vdSurface }
        }
    }
}
