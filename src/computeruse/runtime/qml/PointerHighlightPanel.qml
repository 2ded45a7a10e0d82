import QtQuick
import QtQuick.Window
import Vantor.ComputerUse

// The pointer highlight's 64 x 64 panel: the trail beneath the arrow. The
// highlighter places it, feeds the trail while gliding, and asks for the
// pulse once the marker has landed.
Window {
    id: panel
    width: 64
    height: 64
    color: "transparent"
    visible: false

    Item {
        id: view
        objectName: "highlightView"
        anchors.fill: parent

        property point trailFrom: Qt.point(0, 0)
        property point trailTo: Qt.point(0, 0)
        property real trailOpacity: 0

        // Before every highlight: no running animation, the arrow whole and
        // opaque in its highlight colours, no trail.
        function resetAppearance() {
            pulseAnimation.stop()
            trailFade.stop()
            cursor.scale = 1
            cursor.opacity = 1
            cursor.fillColor = cursor.cursorFillColor
            cursor.strokeColor = cursor.cursorDeepColor
            cursor.shadowColor = cursor.accentShadowColor
            view.trailOpacity = 0
        }

        // Grows from a little smaller while fading out; with reduce motion
        // it only fades. The arrow stays invisible afterwards.
        function pulse(kind, reduceMotion) {
            const quick = kind === "move"
            pulseAnimation.stop()
            trailFade.stop()
            scaleStep.duration = reduceMotion ? 0 : (quick ? 320 : 380)
            scaleStep.from = reduceMotion ? cursor.scale : (quick ? 0.9 : 0.82)
            scaleStep.to = reduceMotion ? cursor.scale : 1.05
            fadeStep.duration = quick ? 320 : 380
            trailFade.duration = fadeStep.duration
            trailFade.from = view.trailOpacity
            pulseAnimation.start()
            trailFade.start()
        }

        // The hold is over: the pulse ends where it would have ended, even
        // when the window's animations ran behind.
        function settle() {
            if (pulseAnimation.running)
                pulseAnimation.complete()
            if (trailFade.running)
                trailFade.complete()
        }

        ComputerUseTrailStreak {
            id: trail
            anchors.fill: parent
            from: view.trailFrom
            to: view.trailTo
            opacity: view.trailOpacity
        }

        ComputerUseCursorMarker {
            id: cursor
            objectName: "cursorMarker"
            anchors.fill: parent
        }

        ParallelAnimation {
            id: pulseAnimation
            NumberAnimation {
                id: scaleStep
                target: cursor
                property: "scale"
                easing.type: Easing.OutQuad
            }
            NumberAnimation {
                id: fadeStep
                target: cursor
                property: "opacity"
                from: 1
                to: 0
                easing.type: Easing.OutQuad
            }
        }

        NumberAnimation {
            id: trailFade
            target: view
            property: "trailOpacity"
            to: 0
            easing.type: Easing.OutQuad
        }
    }
}
