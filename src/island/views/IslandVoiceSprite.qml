import QtQuick

// The voice activity of a call as five rounded bars in a square of `side`:
// listening bars follow the voice level, thinking bars ripple low and even,
// speaking bars bounce high. They move only while `animated` is true and
// `reduceMotion` is false; otherwise one still frame is drawn.
Item {
    id: sprite

    // 0 listening, 1 thinking, 2 speaking.
    property int state: 1
    property real level: 0
    property bool micOff: false
    property real side: 24
    property bool animated: false
    property bool reduceMotion: false
    property color color: micOff ? "#c47a14" : "#127cf2"

    readonly property bool moving: animated && !reduceMotion
    // Seconds on the wall clock, advanced every display frame while moving.
    property real time: 0

    implicitWidth: side
    implicitHeight: side

    function barHeight(index) {
        const base = side * 0.18
        const room = side * 0.62
        const phase = time * (state === 2 ? 7 : 3.2) + index * 0.9
        const wave = moving ? (Math.sin(phase) + 1) / 2 : [0.35, 0.7, 1, 0.7, 0.35][index]
        if (state === 0)
            return base + room * Math.min(1, level) * (0.4 + 0.6 * wave)
        if (state === 2)
            return base + room * (0.35 + 0.65 * wave)
        return base + room * 0.25 * wave
    }

    FrameAnimation {
        running: sprite.moving && sprite.visible
        onTriggered: sprite.time = Date.now() / 1000
    }

    Row {
        anchors.centerIn: parent
        spacing: sprite.side * 0.06
        Repeater {
            model: 5
            Rectangle {
                required property int index
                width: sprite.side * 0.11
                height: sprite.barHeight(index)
                radius: width / 2
                anchors.verticalCenter: parent.verticalCenter
                color: sprite.color
                opacity: sprite.micOff ? 0.55 : 1
            }
        }
    }
}
