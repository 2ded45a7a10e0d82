import QtQuick
import Vantor.Design

// A pulsing microphone: two rings grow out of a filled disc and fade, half a
// period apart. The phases come from the wall clock, so two marks pulse in
// step whenever they appeared.
Item {
    id: mark

    property color tint: Theme.vdDestructive
    readonly property bool reduceMotion: VdMotion.reduceMotion

    // One ring period.
    readonly property real period: 1.45
    // Seconds since 1 January 2001 00:00 UTC, advanced every display frame.
    property real clock: Date.now() / 1000 - 978307200
    readonly property real phaseA: reduceMotion ? 0.45 : fraction(clock / period)
    readonly property real phaseB: reduceMotion ? 0.95 : fraction(phaseA + 0.5)

    function fraction(x) {
        return x - Math.floor(x)
    }

    implicitWidth: 28
    implicitHeight: 28

    FrameAnimation {
        objectName: "meetingPulse"
        running: !mark.reduceMotion && mark.visible
        onTriggered: mark.clock = Date.now() / 1000 - 978307200
    }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Theme.faded(mark.tint, 0.08)
        border.width: 1
        border.color: Theme.faded(mark.tint, 0.30)
    }
    component Ring: Rectangle {
        property real phase: 0
        anchors.centerIn: parent
        width: 26
        height: 26
        radius: 13
        color: "transparent"
        border.width: 1
        border.color: mark.tint
        opacity: (1 - phase) * 0.48
        scale: 0.58 + 0.42 * phase
    }
    Ring { objectName: "meetingRingA"; phase: mark.phaseA }
    Ring { objectName: "meetingRingB"; phase: mark.phaseB }
    Rectangle {
        anchors.centerIn: parent
        width: 17
        height: 17
        radius: 8.5
        color: Theme.faded(mark.tint, 0.16)
    }
    VantorIcon {
        anchors.centerIn: parent
        name: "mic.fill"
        size: 9
        strokeWidth: 2
        color: mark.tint
    }
}
