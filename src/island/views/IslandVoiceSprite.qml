import QtQuick
import Vantor.Design
import Vantor.Island

// The voice heart of a call in a square of `side`: aura, heart and, while
// `animated` and motion is not reduced, the rings or sparks of the voice
// state, redrawn every display frame. Otherwise one still frame is drawn.
Item {
    id: sprite

    // 0 listening, 1 thinking, 2 speaking.
    property int state: 0
    property real level: 0
    property bool micOff: false
    property real side: 24
    property bool animated: false
    property bool reduceMotion: VdMotion.reduceMotion

    readonly property bool moving: animated && !reduceMotion
    readonly property alias paintCount: canvas.paintCount

    implicitWidth: side
    implicitHeight: side
    width: side
    height: side

    IslandVoiceSpriteCanvas {
        id: canvas
        objectName: "voiceSpriteCanvas"
        anchors.fill: parent
        voiceState: sprite.state
        level: sprite.level
        micOff: sprite.micOff
        moving: sprite.moving
    }

    FrameAnimation {
        running: sprite.moving && sprite.visible
        onTriggered: canvas.time = canvas.referenceTimeNow()
    }
}
