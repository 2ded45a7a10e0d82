import QtQuick
import Vantor.Design

// The chrome of a text field or editor: a rounded fill, a border and, while
// focused, an accent border with a soft accent glow; changes fade in 0.18 s.
Item {
    id: root

    enum Variant {
        Borderless,
        Subtle
    }

    property int variant: VdFieldChrome.Borderless
    property bool focused: false

    readonly property real padding: variant === VdFieldChrome.Subtle ? 8 : 10
    readonly property real radius: variant === VdFieldChrome.Subtle ? 6 : 8
    readonly property color fill: variant === VdFieldChrome.Subtle || focused ? Theme.vdSurface : Theme.vdSurfaceSecondary
    readonly property color borderColor: focused ? Theme.vdAccent : (variant === VdFieldChrome.Subtle ? Theme.vdBorderColor : "transparent")
    readonly property real glowOpacity: focused ? 1 : 0
    readonly property int fadeDuration: VdMotion.reduceMotion ? 0 : VdMotion.controlDuration

    // A field that takes the keyboard is brought into view in the scrolling
    // areas around it, as a control with the focus ring is; its own border
    // and glow show the focus, so the ring itself stays hidden.
    VdFocusRing {
        shown: root.focused
        visible: false
    }

    // The glow: accent at 12 %, radius 3, no offset, as widening rings.
    Repeater {
        model: 3
        Rectangle {
            required property int index
            readonly property real grow: index + 1
            x: -grow
            y: -grow
            width: root.width + 2 * grow
            height: root.height + 2 * grow
            radius: root.radius + grow
            color: "transparent"
            border.width: 1
            border.color: Theme.faded(Theme.vdAccent, 0.12 * (3 - index) / 3)
            opacity: root.glowOpacity
            Behavior on opacity {
                NumberAnimation {
                    duration: root.fadeDuration
                    easing.type: VdMotion.hoverEasing
                }
            }
        }
    }

    Rectangle {
        id: fillRect
        anchors.fill: parent
        radius: root.radius
        color: root.fill
        Behavior on color {
            ColorAnimation {
                duration: root.fadeDuration
                easing.type: VdMotion.hoverEasing
            }
        }
    }

    // The 1-point line is centred on the outline: half of it lies outside the fill.
    Rectangle {
        x: -0.5
        y: -0.5
        width: root.width + 1
        height: root.height + 1
        radius: root.radius + 0.5
        color: "transparent"
        border.width: 1
        border.color: root.borderColor
        Behavior on border.color {
            ColorAnimation {
                duration: root.fadeDuration
                easing.type: VdMotion.hoverEasing
            }
        }
    }
}
