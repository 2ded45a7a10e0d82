import QtQuick
import QtQuick.Shapes
import Vantor.Design

// A card of the skills page's detail column: its content over a diagonal
// three-stop gradient on a translucent surface, in a rounded outline with a
// soft shadow.
Item {
    id: card

    // Three colours, top-leading to bottom-trailing.
    property var stops: []
    default property alias content: body.data

    readonly property real radius: 14
    // In the dark appearance the wash is thinner, so secondary text on the
    // card keeps its contrast.
    readonly property real washStrength: Theme.dark ? 0.5 : 1.0
    // The surface the wash lies on, as drawn.
    readonly property real surfaceAlpha: Theme.dark ? 0.92 : 0.82
    // What is written on the card, in the colours it is written in (its
    // secondary texts, links, a destructive action's label): each stop of
    // the wash is thinned, the least, until all of them read on it.
    readonly property var textColors: [Theme.vdTextSecondary, Theme.vdAccent,
        Theme.readableText(Theme.vdDestructive, Theme.faded(Theme.vdDestructive, 0.14))]
    function stop(index) {
        if (stops.length <= index)
            return "transparent"
        return Theme.readableWash(Theme.faded(stops[index], washStrength),
                                  Theme.faded(Theme.vdSurface, surfaceAlpha), textColors)
    }

    SoftShadow {
        anchors.fill: parent
        z: -1
        radius: card.radius
        blur: 8
        offsetY: 2
        strength: 0.12
    }
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: Theme.faded(Theme.vdSurface, card.surfaceAlpha)
    }
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: card.width
                y2: card.height
                GradientStop { position: 0.0; color: card.stop(0) }
                GradientStop { position: 0.5; color: card.stop(1) }
                GradientStop { position: 1.0; color: card.stop(2) }
            }
            PathSvg {
                readonly property real w: card.width
                readonly property real h: card.height
                readonly property real r: Math.min(card.radius, w / 2, h / 2)
                path: "M " + r + " 0 L " + (w - r) + " 0 A " + r + " " + r + " 0 0 1 " + w + " " + r
                      + " L " + w + " " + (h - r) + " A " + r + " " + r + " 0 0 1 " + (w - r) + " " + h
                      + " L " + r + " " + h + " A " + r + " " + r + " 0 0 1 0 " + (h - r)
                      + " L 0 " + r + " A " + r + " " + r + " 0 0 1 " + r + " 0 Z"
            }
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
