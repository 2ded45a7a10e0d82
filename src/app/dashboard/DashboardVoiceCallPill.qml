import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App
import Vantor.Chat

// The voice-call pill of the home page, also placed under the welcome line
// of a new task: "Talk to <agent>" while idle, "Connecting…", the live state
// of a call with its microphone and hang-up controls, "Ending…". Draws
// nothing while voice calls are switched off. The voice controller moves the
// phases; the pill only asks it to.
Item {
    id: pill
    objectName: "dashboardVoiceCallPill"

    // The shared voice state; the gallery and tests may hand in their own.
    property DashboardVoiceCallPillModel model: DashboardVoiceCallPillModel {
        reduceMotion: VdMotion.reduceMotion
    }
    readonly property bool hovering: hover.hovered
    readonly property int phase: model.phase
    readonly property bool onCall: phase === 2
    readonly property var tint: Theme.zopCallTint(model.micOff, Theme.dark)
    readonly property bool reduceMotion: model.reduceMotion

    // No size while switched off, whether or not it is on screen: a holder
    // that hides it while it has no height can tell from its size.
    visible: model.enabled
    // The pill over its hint, as wide as the wider of them: a hint longer
    // than the pill (another language's, the refusal's) stays under it
    // rather than running out past its sides over what is beside it. During
    // a call the capsule takes that width, its status whole in it.
    implicitWidth: !model.enabled ? 0 : Math.max(capsule.implicitWidth,
                                                 hint.visible ? hint.implicitWidth : 0)
    implicitHeight: model.enabled ? column.implicitHeight : 0

    Behavior on opacity { enabled: !pill.reduceMotion; NumberAnimation { duration: 140; easing.type: Easing.OutQuad } }

    Column {
        id: column
        width: pill.width
        spacing: 3

        Rectangle {
            id: capsule
            objectName: "voicePillCapsule"
            anchors.horizontalCenter: parent.horizontalCenter
            width: pill.onCall ? parent.width : implicitWidth
            implicitWidth: row.implicitWidth + row.leftPadding + row.rightPadding
            implicitHeight: Math.max(24, row.implicitHeight) + row.verticalPadding * 2
            radius: height / 2
            color: {
                switch (pill.phase) {
                case 0: return Theme.faded(Theme.vdPrimaryActionBackground, pill.hovering ? 0.9 : 1)
                case 2: return pill.tint.fill
                default: return Theme.vdSurface
                }
            }
            border.width: pill.phase === 0 ? 0 : 1
            border.color: pill.onCall ? pill.tint.stroke : Theme.vdBorderColor

            // The glow follows the voice level during a call.
            Rectangle {
                objectName: "voicePillGlow"
                z: -1
                anchors.fill: parent
                anchors.margins: -4
                radius: height / 2
                visible: pill.model.glowOpacity > 0
                color: Theme.faded(Theme.zopCallTint(false, Theme.dark).accent,
                                   pill.model.glowOpacity * 2)
            }

            RowLayout {
                id: row
                readonly property real leftPadding: pill.model.showsLeadingGlyph ? 12 : 13
                readonly property real rightPadding: pill.onCall ? 6 : 13
                readonly property real verticalPadding: pill.phase === 0 ? 6 : 4
                anchors.fill: parent
                anchors.leftMargin: leftPadding
                anchors.rightMargin: rightPadding
                spacing: 8

                VantorIcon {
                    objectName: "voicePillPhone"
                    visible: pill.phase === 0
                    name: "phone.fill"
                    size: 11
                    color: Theme.vdPrimaryActionForeground
                }
                // On a plate of the label's colour: the generated avatar's
                // tint is the pill's own in the dark appearance.
                Rectangle {
                    visible: pill.phase === 0
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                    radius: 5
                    color: Theme.vdPrimaryActionForeground
                    AgentAvatarView {
                        objectName: "voicePillAvatar"
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        agent: pill.model.agent
                        size: 16
                        cornerRadius: 4
                        showsGeneratedBackground: true
                    }
                }
                // The island's own marks, loaded by address: a window that
                // never shows the island need not import its module.
                Loader {
                    objectName: "voicePillSprite"
                    active: pill.phase !== 0 && pill.model.voice >= 0
                    visible: active
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    source: "qrc:/Vantor/Island/views/IslandVoiceSprite.qml"
                    onLoaded: {
                        item.state = Qt.binding(() => Math.max(0, pill.model.voice))
                        item.level = Qt.binding(() => pill.model.level)
                        item.micOff = Qt.binding(() => pill.model.micOff)
                        item.side = 24
                        item.animated = true
                        item.reduceMotion = Qt.binding(() => pill.reduceMotion)
                    }
                }
                Text {
                    objectName: "voicePillStatus"
                    text: pill.model.statusText
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: pill.phase === 0 ? Theme.vdPrimaryActionForeground
                         : pill.onCall ? Theme.vdTextPrimary : Theme.vdTextSecondary
                    elide: Text.ElideRight
                    Layout.fillWidth: pill.onCall
                    Layout.minimumWidth: pill.onCall ? 0 : implicitWidth
                }
                Item {
                    visible: pill.onCall
                    Layout.minimumWidth: 6
                    Layout.preferredWidth: 6
                }
                Rectangle {
                    objectName: "voicePillMic"
                    visible: pill.onCall && pill.model.micControl === 1
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 26
                    radius: 13
                    color: Theme.faded(Theme.vdTextPrimary, 0.06)
                    VantorIcon {
                        anchors.centerIn: parent
                        name: pill.model.micOff ? "mic.slash.fill" : "mic.fill"
                        size: 10
                        color: pill.model.micOff ? pill.tint.accent : Theme.vdTextSecondary
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    VdClickable {
                        anchors.fill: parent
                        accessibleName: pill.model.micOff ? qsTrId("zop.micoff.restore")
                                                          : qsTrId("zop.micoff.turnoff")
                        focusRadius: parent.radius
                        onClicked: pill.model.toggleMic()
                    }
                }
                Loader {
                    objectName: "voicePillMicPaused"
                    active: pill.onCall && pill.model.micControl === 2
                    visible: active
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 26
                    source: "qrc:/Vantor/Island/views/MicPausedIcon.qml"
                    onLoaded: {
                        item.side = 26
                        item.tint = Qt.binding(() => Theme.vdTextPrimary)
                    }
                }
                Rectangle {
                    objectName: "voicePillHangUp"
                    visible: pill.onCall
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 26
                    radius: 13
                    color: pill.tint.endCall
                    opacity: pill.hovering || hangUp.activeFocus ? 1 : 0
                    Behavior on opacity {
                        enabled: !pill.reduceMotion
                        NumberAnimation { duration: 120; easing.type: Easing.OutQuad }
                    }
                    VantorIcon {
                        anchors.centerIn: parent
                        name: "phone.down.fill"
                        size: 11
                        color: "white"
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    // Drawn only under the pointer, yet always there for the
                    // keyboard.
                    VdClickable {
                        id: hangUp
                        anchors.fill: parent
                        accessibleName: qsTrId("Dashboard.VoicePill.End")
                        focusRadius: parent.radius
                        tapEnabled: parent.opacity > 0
                        onClicked: pill.model.endCall()
                    }
                }
            }

            HoverHandler {
                id: hover
                cursorShape: Qt.PointingHandCursor
            }
            // Clicks start or cancel a call only while idle or starting; the
            // controls inside take their own clicks during a call.
            TapHandler {
                objectName: "voicePillTap"
                enabled: pill.model.tapActive
                onTapped: pill.model.handleTap()
            }
            VdClickable {
                objectName: "voicePillButton"
                anchors.fill: parent
                z: -1
                tapEnabled: false
                actionable: pill.model.tapActive
                accessibleName: pill.model.statusText
                focusRadius: height / 2
                onClicked: pill.model.handleTap()
            }
        }

        // While idle with the microphone refused or missing: why a call
        // cannot start and where to change that.
        Text {
            id: hint
            objectName: "voicePillHint"
            visible: text !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            text: pill.phase === 0 && MicrophoneConsent.refusal !== "" ? MicrophoneConsent.refusal
                                                                      : pill.model.hint
            textFormat: Text.PlainText
            font.pixelSize: 9
            color: Theme.vdTextSecondary
        }
    }
}
