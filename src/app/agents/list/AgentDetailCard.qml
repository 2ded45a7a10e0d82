import QtQuick
import QtQuick.Shapes
import Vantor.Design

// The detail column's card: its content on a soft diagonal wash from
// yellow through peach to pink, from the top-leading to the bottom-trailing
// corner, over a translucent ground; rounded corners of radius 14, a faint
// outline and a light shadow below.
Item {
    id: card

    default property alias content: body.data
    readonly property real radius: 14
    readonly property real washStrength: Theme.dark ? 0.3 : 1
    // Each stop thinned the least that keeps the card's secondary texts and
    // links reading on it.
    function wash(tint) {
        return Theme.readableWash(tint, Theme.faded(Theme.vdSurface, 0.82),
                                  [Theme.vdTextSecondary, Theme.vdAccent])
    }

    SoftShadow {
        anchors.fill: parent
        radius: card.radius
        blur: 8
        offsetY: 2
        strength: 0.12
    }

    // The translucent ground.
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: Theme.faded(Theme.vdSurface, 0.82)
    }

    // The wash, drawn as a rounded rectangle so the corners stay round.
    Shape {
        objectName: "agentDetailCardWash"
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: card.width
                y2: card.height
                // In the dark appearance the wash stays a tint of the dark
                // ground: at full strength it turned the card's far corner
                // light pink under light text.
                GradientStop { position: 0.0; color: card.wash(Qt.rgba(0.98, 0.90, 0.72, 0.25 * card.washStrength)) }
                GradientStop { position: 0.5; color: card.wash(Qt.rgba(1.0, 0.78, 0.62, 0.50 * card.washStrength)) }
                GradientStop { position: 1.0; color: card.wash(Qt.rgba(1.0, 0.70, 0.78, 0.72 * card.washStrength)) }
            }
            startX: card.radius
            startY: 0
            PathLine { x: card.width - card.radius; y: 0 }
            PathArc { x: card.width; y: card.radius; radiusX: card.radius; radiusY: card.radius }
            PathLine { x: card.width; y: card.height - card.radius }
            PathArc { x: card.width - card.radius; y: card.height; radiusX: card.radius; radiusY: card.radius }
            PathLine { x: card.radius; y: card.height }
            PathArc { x: 0; y: card.height - card.radius; radiusX: card.radius; radiusY: card.radius }
            PathLine { x: 0; y: card.radius }
            PathArc { x: card.radius; y: 0; radiusX: card.radius; radiusY: card.radius }
        }
    }

    Item {
        id: body
        anchors.fill: parent
        clip: true
    }

    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: "transparent"
        border.width: 1
        border.color: Theme.faded(Theme.vdBorderColor, 0.45)
    }
}
