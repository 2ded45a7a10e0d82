import QtQuick
import Vantor.Design

// Two pulsing chat turns, the user's first, fading out towards the bottom.
Item {
    id: root
    // The shapes keep one colour and the pulse, between 6 % and 12 %, is the
    // opacity of what shows them (the same colours: `faded` multiplies the
    // opacity). The bands below are then drawn once, and the pulse runs on
    // the render thread: the window's own thread is not held up by every
    // frame of it while a conversation loads.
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

    // Drawn once, shown through the bands below: opaque down to 35 % of the
    // height, then fading to transparent at the bottom.
    Item {
        id: content
        anchors.fill: parent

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

    // The fade: the content drawn through a vertical opacity ramp, in bands.
    Item {
        id: bands
        anchors.fill: parent
        clip: true
        opacity: 0.06

        // Up and back down over 2.4 s.
        OpacityAnimator {
            target: bands
            from: 0.06
            to: 0.12
            duration: 2400
            easing.type: Easing.SineCurve
            loops: Animation.Infinite
            running: root.visible
        }

        Repeater {
            model: 24
            delegate: ShaderEffectSource {
                required property int index
                readonly property real bandTop: root.height * (0.35 + 0.65 * index / 24)
                readonly property real bandHeight: root.height * 0.65 / 24
                x: 0
                y: index === 0 ? 0 : bandTop
                width: root.width
                height: index === 0 ? bandTop + bandHeight : bandHeight
                sourceItem: content
                hideSource: true
                sourceRect: Qt.rect(0, y, width, height)
                opacity: 1 - index / 24
            }
        }
    }
}
