import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Vantor.Design
import Vantor.Chat

// The round button that brings the transcript back to its newest message.
// While a turn is processed a coloured ring turns around it, clockwise once
// every 1.2 s; while idle it casts a soft shadow. Hover grows it to 104 %.
VdClickable {
    id: root
    objectName: "ScrollToBottomButton"

    property bool isProcessing: false
    readonly property bool isHovered: hover.hovered
    readonly property alias ring: ringLoader
    signal activated()

    implicitWidth: 40
    implicitHeight: 40

    accessibleName: qsTrId("Scroll to bottom")
    ToolTip.visible: root.isHovered
    ToolTip.delay: 600
    ToolTip.text: qsTrId("Scroll to bottom")
    focusRadius: height / 2
    onClicked: root.activated()

    Item {
        id: label
        anchors.fill: parent
        scale: root.isHovered ? 1.04 : 1
        Behavior on scale {
            NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
        }

        // The shadow: black at 25 % (30 % hovered), blurred 4 (5) points,
        // 2 points down; none while the ring shows.
        Shape {
            id: shadow
            objectName: "scrollButtonShadow"
            readonly property real blur: root.isHovered ? 5 : 4
            readonly property real alpha: root.isHovered ? 0.3 : 0.25
            readonly property real outer: 17.5 + blur * 2
            x: 20 - outer
            y: 22 - outer
            width: outer * 2
            height: outer * 2
            opacity: root.isProcessing ? 0 : 1
            layer.enabled: true
            layer.samples: 4
            Behavior on opacity {
                NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
            }
            ShapePath {
                strokeWidth: -1
                fillGradient: RadialGradient {
                    centerX: shadow.outer
                    centerY: shadow.outer
                    centerRadius: shadow.outer
                    focalX: shadow.outer
                    focalY: shadow.outer
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, shadow.alpha) }
                    GradientStop { position: (17.5 - shadow.blur) / shadow.outer; color: Qt.rgba(0, 0, 0, shadow.alpha) }
                    GradientStop { position: 1; color: "transparent" }
                }
                PathAngleArc {
                    centerX: shadow.outer
                    centerY: shadow.outer
                    radiusX: shadow.outer
                    radiusY: shadow.outer
                    startAngle: 0
                    sweepAngle: 360
                }
            }
        }

        // The ring, only while processing; it starts from 0° each time.
        Loader {
            id: ringLoader
            objectName: "scrollButtonRing"
            anchors.fill: parent
            active: root.isProcessing || opacity > 0
            opacity: root.isProcessing ? 1 : 0
            Behavior on opacity {
                NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
            }
            sourceComponent: ScrollToBottomLoadingRing {}
        }
        Rectangle {
            anchors.centerIn: parent
            visible: ringLoader.active
            width: 36
            height: 36
            radius: 18
            color: Theme.vdSurface
        }

        Rectangle {
            anchors.centerIn: parent
            width: 35
            height: 35
            radius: 17.5
            color: Theme.vdSurface
            // A dark surface swallows the shadow: a hairline keeps the
            // button apart from the text under it.
            border.width: Theme.dark ? 1 : 0
            border.color: Theme.faded(Theme.vdTextPrimary, 0.2)
            VantorIcon {
                anchors.centerIn: parent
                name: "arrow.down"
                size: 15
                strokeWidth: 2.25
                color: Theme.vdTextPrimary
            }
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
