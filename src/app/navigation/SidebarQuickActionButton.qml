import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// A round 32-point button of the sidebar's action row around any content.
// With a destructive hover icon it is "armed" when the pointer enters, and
// then shows that icon in red instead of its content. Changing the icon
// disarms it: a click that turns a start button into a stop button under the
// resting pointer shows the stop face only once the pointer has left and
// entered again.
VdClickable {
    id: button

    // Accessible name and tooltip; never drawn.
    property string label: ""
    property bool isEnabled: true
    // The whole button at 42 % opacity.
    property bool isDimmed: false
    // An icon name, or empty for no destructive hover.
    property string destructiveHoverIcon: ""
    default property alias content: contentHolder.data

    property bool isHovered: false
    property bool destructiveHoverArmed: false
    readonly property bool reduceMotion: VdMotion.reduceMotion
    readonly property bool isHoverActive: isEnabled && isHovered
    readonly property bool showsDestructiveHover: isHoverActive && destructiveHoverArmed
                                                  && destructiveHoverIcon !== ""
    readonly property color backgroundFill: showsDestructiveHover
            ? Theme.faded(Theme.vdDestructive, Theme.dark ? 0.16 : 0.10)
            : Theme.dark ? Theme.vdSurfaceSecondary : Theme.vdSurface

    onDestructiveHoverIconChanged: destructiveHoverArmed = false

    implicitWidth: 32
    implicitHeight: 32

    Item {
        id: face
        objectName: "quickActionFace"
        anchors.fill: parent
        opacity: button.isDimmed ? 0.42 : 1

        SoftShadow {
            anchors.fill: disc
            z: -1
            radius: 16
            blur: button.isHoverActive ? 7 : 4
            offsetY: button.isHoverActive ? 3 : 1.5
            strength: button.isHoverActive ? 0.18 : 0.10
            layers: 4
            Behavior on blur { enabled: !button.reduceMotion; NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
            Behavior on offsetY { enabled: !button.reduceMotion; NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
            Behavior on strength { enabled: !button.reduceMotion; NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        }
        Rectangle {
            id: disc
            objectName: "quickActionDisc"
            anchors.fill: parent
            radius: width / 2
            color: button.backgroundFill
            border.width: 1
            border.color: button.showsDestructiveHover ? Theme.faded(Theme.vdDestructive, 0.34)
                                                       : "transparent"
            Behavior on color { enabled: !button.reduceMotion; ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
        }
        Item {
            id: contentHolder
            objectName: "quickActionContent"
            // The content's items centre themselves in it.
            anchors.fill: parent
            opacity: button.showsDestructiveHover ? 0 : 1
            Behavior on opacity { enabled: !button.reduceMotion; NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        }
        VantorIcon {
            objectName: "quickActionDestructiveIcon"
            visible: button.destructiveHoverIcon !== ""
            anchors.centerIn: parent
            name: button.destructiveHoverIcon
            size: 12
            strokeWidth: 2.25
            color: Theme.vdDestructive
            opacity: button.showsDestructiveHover ? 1 : 0
            Behavior on opacity { enabled: !button.reduceMotion; NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        }
    }

    // The circle is the hit shape.
    containmentMask: QtObject {
        function contains(point: point): bool {
            const dx = point.x - button.width / 2
            const dy = point.y - button.height / 2
            return dx * dx + dy * dy <= (button.width / 2) * (button.width / 2)
        }
    }
    HoverHandler {
        id: hover
        cursorShape: button.isEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onHoveredChanged: {
            button.isHovered = hovered
            button.destructiveHoverArmed = hovered && button.destructiveHoverIcon !== ""
        }
    }
    actionable: isEnabled
    accessibleName: label
    focusRadius: height / 2
    // The label may hold an agent's name: shown as plain text.
    ToolTip {
        id: tip
        objectName: "quickActionToolTip"
        visible: hover.hovered && button.label !== ""
        delay: 600
        text: button.label
        contentItem: Text {
            text: tip.text
            textFormat: Text.PlainText
            font: tip.font
            color: tip.palette.toolTipText
        }
    }
}
