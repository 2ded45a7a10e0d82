import QtQuick

// A soft drop shadow behind a rounded shape, made of layered rounded
// rectangles whose edges spread out by `blur`, each faint enough that together
// they reach `strength` where they all overlap (Qt 6.4 has no blur effect
// without Qt5Compat). Give it the shape's geometry and put it behind the shape:
// `SoftShadow { anchors.fill: panel; z: -1; radius: 12 }`.
Item {
    id: root

    // The corner radius of the shape it shadows.
    property real radius: 0
    // How far the shadow fades out beyond the shape's edges.
    property real blur: 20
    property real offsetX: 0
    property real offsetY: 10
    // Opacity of `color` where every layer overlaps.
    property real strength: 0.2
    property color color: "black"
    property int layers: 8

    // Each layer's opacity: n layers of alpha a overlap to 1 - (1 - a)^n.
    readonly property real layerAlpha: layers > 0 ? 1 - Math.pow(1 - strength, 1 / layers) : 0

    Repeater {
        model: root.layers
        Rectangle {
            required property int index
            // The innermost layer hugs the shape; each next one spreads further.
            readonly property real spread: root.blur * (index + 1) / root.layers
            x: root.offsetX - spread
            y: root.offsetY - spread
            width: root.width + 2 * spread
            height: root.height + 2 * spread
            radius: root.radius + spread
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.layerAlpha)
            antialiasing: true
        }
    }
}
