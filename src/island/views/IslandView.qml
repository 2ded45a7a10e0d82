import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.Island

// The island's black, screen-top shape: a small pill while collapsed (or
// two wings beside a notch) that grows into the 480-wide panel. It only
// reads the controller and the store; every tap goes out through the
// controller's actions.
Item {
    id: view

    property IslandController controller: null
    property IslandStateStore store: null

    readonly property bool mounted: controller?.panelMounted ?? false
    readonly property bool expanded: controller?.panelVisible ?? false
    readonly property bool notch: controller?.hasNotch ?? false
    readonly property real notchWidth: controller?.notchWidth ?? 0
    readonly property real bandHeight: controller?.bandHeight ?? 0
    readonly property real topInset: notch ? bandHeight + 6 : 0
    readonly property bool inVoiceCall: (store?.zopVoice ?? -1) >= 0
    readonly property bool micOff: store?.zopMicOff ?? false
    readonly property string bloomText: store?.zopBloomText ?? ""
    readonly property bool showsBloom: notch && bloomText !== "" && !expanded
    // The last measured panel height; 220 before the first measurement.
    property real measuredPanelHeight: -1
    property int spritePulseTrigger: 0

    readonly property real islandWidth: expanded ? 480 : (notch ? notchWidth + 80 : 320)
    readonly property real panelHeight: expanded
                                        ? (measuredPanelHeight < 0 ? 220 : measuredPanelHeight) + topInset
                                        : (notch ? bandHeight + (bloomText !== "" ? 40 : 0) : 30)

    width: islandWidth
    height: panelHeight
    onExpandedChanged: spritePulseTrigger += 1

    readonly property var easing: [0.175, 0.885, 0.32, 1.1, 1, 1]
    Behavior on width { NumberAnimation { duration: 500; easing.type: Easing.BezierSpline; easing.bezierCurve: view.easing } }
    Behavior on height { NumberAnimation { duration: 500; easing.type: Easing.BezierSpline; easing.bezierCurve: view.easing } }

    // In a call the sprite is the call's voice, with a badge while the
    // microphone is off; otherwise the leading session's mascot.
    component Sprite: Item {
        implicitWidth: 30
        implicitHeight: 30
        IslandSpriteView {
            anchors.centerIn: parent
            visible: !view.inVoiceCall
            spriteState: view.controller?.spriteState ?? "done"
            variant: view.controller?.spriteVariant ?? 0
            isIdle: view.controller?.spriteIdle ?? true
            pulseTrigger: view.spritePulseTrigger
        }
        IslandVoiceSprite {
            objectName: "voiceSprite"
            anchors.centerIn: parent
            visible: view.inVoiceCall
            state: Math.max(0, view.store?.zopVoice ?? 0)
            level: view.store?.zopVoiceLevel ?? 0
            micOff: view.micOff
            side: 30
            animated: visible
            MicOffBadge {
                objectName: "micOffBadge"
                visible: view.micOff
                side: 11
                ringColor: "black"
                x: parent.width - width + 3
                y: parent.height - height + 2
            }
        }
    }

    // Three shadows under the shape, innermost first: a close dark one, a
    // wide soft one and a faint light rim.
    Repeater {
        model: [
            {"color": "black", "strength": 0.55, "blur": 4, "y": 2},
            {"color": "black", "strength": 0.28, "blur": 12, "y": 8},
            {"color": "white", "strength": 0.05, "blur": 10, "y": 0}
        ]
        SoftShadow {
            required property var modelData
            anchors.fill: parent
            radius: shape.radius
            layers: 4
            color: modelData.color
            strength: modelData.strength
            blur: modelData.blur
            offsetY: modelData.y
        }
    }

    // The shape: square top corners, rounded bottom ones.
    Rectangle {
        id: shape
        anchors.fill: parent
        color: "black"
        radius: view.expanded ? 16 : 10
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, view.expanded || !view.notch ? 0.1 : 0)
        clip: true
        // Squares off the top corners.
        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: parent.radius
            color: "black"
            Rectangle { anchors { left: parent.left; top: parent.top; bottom: parent.bottom } width: 1; color: shape.border.color }
            Rectangle { anchors { right: parent.right; top: parent.top; bottom: parent.bottom } width: 1; color: shape.border.color }
        }

        MouseArea {
            anchors.fill: parent
            enabled: !view.mounted
            onClicked: view.controller?.expandFromPill()
        }

        // Collapsed: the floating pill.
        RowLayout {
            visible: !view.notch
            opacity: view.expanded ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
            x: 14
            width: 320 - 28
            height: 30
            spacing: 8
            Sprite {
                scale: 0.75
            }
            Text {
                objectName: "pillStatus"
                Layout.fillWidth: true
                text: view.controller?.pillStatusText ?? ""
                color: Qt.rgba(1, 1, 1, 0.85)
                // The application's font: this desktop's generic monospace
                // face reads as a terminal's.
                font: VdFont.poppinsMedium(12)
                elide: Text.ElideRight
            }
            Text {
                visible: (view.controller?.activeSessionCount ?? 0) >= 1
                text: view.controller?.activeSessionCount ?? 0
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }

        // Collapsed under a notch: a wing each side of the camera.
        Row {
            visible: view.notch
            opacity: view.expanded ? 0 : 1
            height: view.bandHeight
            Item {
                width: 40; height: parent.height
                Sprite {
                    anchors.centerIn: parent
                    scale: 0.7
                }
            }
            Item { width: view.notchWidth; height: parent.height }
            Text {
                width: 40; height: parent.height
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: (view.controller?.activeSessionCount ?? 0) >= 1 ? view.controller.activeSessionCount : ""
                color: Qt.rgba(1, 1, 1, 0.85)
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }

        // Under a notch in a call: the line that switches the microphone.
        Item {
            objectName: "bloomLine"
            y: view.bandHeight
            width: view.width
            height: 40
            visible: opacity > 0
            opacity: view.showsBloom ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
            Accessible.role: Accessible.Button
            Accessible.name: view.bloomText
            Row {
                anchors.centerIn: parent
                spacing: 10
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.bloomText
                    color: Qt.rgba(1, 1, 1, 0.9)
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, view.width - 60)
                }
                VantorIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: view.micOff ? "mic.slash.fill" : "mic.fill"
                    size: 12
                    color: Qt.rgba(1, 1, 1, 0.85)
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: view.showsBloom
                onClicked: view.controller?.toggleMicOff()
            }
        }

        // Expanded: the header, the voice region, the rows and the new-task control.
        Loader {
            active: view.mounted
            y: view.topInset
            width: 480
            opacity: view.expanded ? 1 : 0
            enabled: view.expanded
            Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
            sourceComponent: IslandPanelContent {
                spritePulseTrigger: view.spritePulseTrigger
                controller: view.controller
                store: view.store
                onMeasured: height => {
                    view.measuredPanelHeight = height
                    view.controller?.setExpandedHeight(height)
                }
            }
        }
    }

    // The curtain ears that join the island to the screen's top edge.
    Repeater {
        model: 2
        Canvas {
            width: 10; height: 10
            x: index === 0 ? -9.5 : view.width - 0.5
            y: 0
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.fillStyle = "black"
                ctx.beginPath()
                if (index === 0) {
                    ctx.moveTo(0, 0); ctx.lineTo(10, 0); ctx.lineTo(10, 10)
                    ctx.arc(0, 10, 10, 0, -Math.PI / 2, true)
                } else {
                    ctx.moveTo(10, 0); ctx.lineTo(0, 0); ctx.lineTo(0, 10)
                    ctx.arc(10, 10, 10, Math.PI, -Math.PI / 2, false)
                }
                ctx.closePath()
                ctx.fill()
            }
        }
    }
}
