import QtQuick
import Vantor.Design
import Vantor.Island
import Vantor.App

// The live voice sprite of the running call in a tinted disc: blue while the
// microphone is on, amber with the mic-off badge while it is off. Reads the
// shared voice state itself.
Item {
    id: mark

    // The shared states; the design gallery sets them to show each look.
    property int voice: SidebarSupport.zopVoice
    property bool micOff: SidebarSupport.micOff
    // Without a voice state the sprite stands still in its thinking pose.
    readonly property int shownVoice: voice >= 0 ? voice : 1
    readonly property var tint: Theme.zopCallTint(micOff, Theme.dark)

    implicitWidth: 28
    implicitHeight: 28

    Rectangle {
        objectName: "callMarkDisc"
        anchors.centerIn: parent
        width: 28
        height: 28
        radius: 14
        color: mark.tint.fill
        border.width: 1
        border.color: mark.tint.stroke
    }
    IslandVoiceSprite {
        objectName: "callMarkSprite"
        anchors.centerIn: parent
        state: mark.shownVoice
        level: SidebarSupport.zopVoiceLevel
        micOff: mark.micOff
        side: 24
        animated: mark.voice >= 0
        reduceMotion: VdMotion.reduceMotion
    }
    MicOffBadge {
        objectName: "callMarkMicOff"
        visible: mark.micOff
        side: 9
        ringColor: Theme.vdSurface
        x: 28 - width + 2
        y: 28 - height + 1
    }
}
