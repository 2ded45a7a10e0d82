import QtQuick
import QtQuick.Shapes

// A disc painted with a conic gradient, a bright pink-red head leading a
// peach tail that fades out, turning clockwise once every 1.2 s. The
// button covers its centre, so a 2-point band of it shows.
Shape {
    id: ring
    objectName: "ScrollToBottomLoadingRing"
    width: 40
    height: 40
    layer.enabled: true
    layer.samples: 4
    // The ring's two colours: warm peach and vivid pink-red.
    readonly property color colorA: Qt.rgba(249 / 255, 171 / 255, 143 / 255, 1)
    readonly property color colorB: Qt.rgba(244 / 255, 7 / 255, 82 / 255, 1)

    function tint(c, alpha) {
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    // The conic gradient runs counter-clockwise; its stops are mirrored so
    // that the head leads a clockwise turn.
    ShapePath {
        strokeWidth: -1
        fillGradient: ConicalGradient {
            centerX: 20
            centerY: 20
            angle: 0
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.042; color: ring.colorA }
            GradientStop { position: 0.083; color: ring.colorB }
            GradientStop { position: 0.25; color: ring.tint(ring.colorB, 0.8) }
            GradientStop { position: 0.5; color: ring.tint(ring.colorB, 0.5) }
            GradientStop { position: 0.667; color: ring.tint(ring.colorA, 0.3) }
            GradientStop { position: 0.75; color: ring.tint(ring.colorA, 0.1) }
            GradientStop { position: 0.833; color: "transparent" }
            GradientStop { position: 1; color: "transparent" }
        }
        PathAngleArc {
            centerX: 20
            centerY: 20
            radiusX: 20
            radiusY: 20
            startAngle: 0
            sweepAngle: 360
        }
    }

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 1200
        loops: Animation.Infinite
        running: ring.visible
    }
}
