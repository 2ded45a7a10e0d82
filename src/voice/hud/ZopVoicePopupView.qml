import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.Island

// The heads-up panel's content: the voice heart, the end-call button and the
// microphone control in a row, and a one-line hint under them. The buttons
// show while the pointer is over the panel; the microphone button also while
// the microphone is off.
Item {
    id: view

    // ZopVoicePopupState, ZopUIState and ZopController.
    property QtObject popupState: null
    property QtObject uiState: null
    property QtObject controller: null

    property bool hovering: false
    readonly property int voice: popupState ? popupState.voice : 0
    readonly property real level: popupState ? popupState.level : 0
    readonly property bool micOff: popupState ? popupState.micOff : false
    readonly property bool taskPending: popupState ? popupState.taskPending : false
    readonly property string triggerLabel: uiState ? uiState.triggerLabel : ""
    readonly property bool bargeIn: uiState ? uiState.bargeIn : true
    readonly property string hintText: {
        // Read so that the hint follows each of them.
        void micOff
        void taskPending
        return popupState ? popupState.hint(triggerLabel) : ""
    }
    readonly property bool showsMicButton: micOff || taskPending
    readonly property bool showsPausedIcon: !showsMicButton && voice === 2 && !bargeIn

    implicitWidth: column.implicitWidth + 16
    implicitHeight: column.implicitHeight + 12

    HoverHandler {
        onHoveredChanged: view.hovering = hovered
    }

    Column {
        id: column
        x: 8
        y: 6
        spacing: 2

        Row {
            id: row
            spacing: 6

            IslandVoiceSprite {
                objectName: "voicePopupSprite"
                anchors.verticalCenter: parent.verticalCenter
                state: view.voice
                level: view.level
                micOff: view.micOff
                side: 100
                animated: true
            }

            HudCircleButton {
                objectName: "voicePopupEndCall"
                anchors.verticalCenter: parent.verticalCenter
                icon: "stop.fill"
                shown: view.hovering
                toolTip: qsTrId("zop.hud.end_call")
                Accessible.name: qsTrId("zop.hud.end_call")
                onClicked: if (view.controller) view.controller.requestEndCall()
            }

            HudCircleButton {
                objectName: "voicePopupMic"
                visible: view.showsMicButton
                anchors.verticalCenter: parent.verticalCenter
                icon: view.micOff ? "mic.slash.fill" : "mic.fill"
                shown: view.micOff || view.hovering
                Accessible.name: view.micOff ? qsTrId("zop.micoff.restore") : qsTrId("zop.micoff.turnoff")
                onClicked: if (view.controller) view.controller.setMicOff(!view.micOff)
            }

            MicPausedIcon {
                objectName: "voicePopupMicPaused"
                visible: view.showsPausedIcon
                anchors.verticalCenter: parent.verticalCenter
                side: 26
                tint: "white"
            }
        }

        Item {
            objectName: "voicePopupHint"
            visible: view.hintText.length > 0
            width: hint.implicitWidth + 12
            height: hint.implicitHeight

            // A soft dark halo keeps the white text readable over any window.
            Repeater {
                model: [[-1, 0], [1, 0], [0, -1], [0, 1], [-1.5, -1.5], [1.5, 1.5], [-1.5, 1.5], [1.5, -1.5]]
                Text {
                    required property var modelData
                    x: 12 + modelData[0]
                    y: modelData[1]
                    text: hint.text
                    font: hint.font
                    color: Qt.rgba(0, 0, 0, 0.22)
                }
            }
            Text {
                id: hint
                objectName: "voicePopupHintText"
                x: 12
                text: view.hintText
                font: VdFont.poppins(10.5)
                color: Qt.rgba(1, 1, 1, view.micOff ? 0.85 : 0.65)
            }
        }
    }

    // The end-call and microphone buttons: a 20-point circle with a symbol,
    // which keeps its place while hidden.
    component HudCircleButton: Item {
        id: button
        property string icon
        property bool shown: true
        property string toolTip: ""
        signal clicked

        width: 20
        height: 20
        opacity: shown ? 1 : 0
        Behavior on opacity {
            enabled: !VdMotion.reduceMotion
            NumberAnimation { duration: 180; easing.type: Easing.OutQuad }
        }
        Accessible.role: Accessible.Button
        Accessible.onPressAction: button.clicked()

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(1, 1, 1, 0.10)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.16)
        }
        VantorIcon {
            anchors.centerIn: parent
            name: button.icon
            size: 8
            strokeWidth: 1.6
            color: Qt.rgba(1, 1, 1, 0.9)
        }
        // The hit area is the circle.
        TapHandler {
            enabled: button.opacity > 0 || button.shown
            onTapped: (point) => {
                const dx = point.position.x - button.width / 2
                const dy = point.position.y - button.height / 2
                if (dx * dx + dy * dy <= button.width * button.width / 4)
                    button.clicked()
            }
        }
        HoverHandler { id: buttonHover }
        ToolTip.visible: button.toolTip.length > 0 && buttonHover.hovered
        ToolTip.text: button.toolTip
    }
}
