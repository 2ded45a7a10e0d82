import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.Island

// Under the header: the live call (its voice, a hint, the microphone switch
// and hang-up) on a blue tint, amber while the microphone is off; with no
// call, the button that starts one.
Item {
    id: region

    property IslandController controller: null
    property IslandStateStore store: null
    // 0 empty, 1 live call, 2 start call.
    readonly property int content: controller?.voiceRegion ?? 0
    readonly property bool micOff: store?.zopMicOff ?? false
    readonly property var tint: Theme.zopCallTint(micOff, Theme.dark)

    implicitHeight: content === 1 ? callRow.implicitHeight + 16
                                  : content === 2 ? startRow.implicitHeight + 16 : 0

    Rectangle {
        objectName: "liveCallRow"
        visible: region.content === 1
        anchors.fill: parent
        radius: 9
        color: region.tint.fill
        border.width: 1
        border.color: region.tint.stroke
        RowLayout {
            id: callRow
            x: 11
            width: parent.width - 22
            anchors.verticalCenter: parent.verticalCenter
            spacing: 9
            IslandVoiceSprite {
                state: Math.max(0, region.store?.zopVoice ?? 0)
                level: region.store?.zopVoiceLevel ?? 0
                micOff: region.micOff
                side: 20
                animated: region.content === 1
            }
            Text {
                objectName: "callStatus"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                text: region.controller?.voiceStatusText ?? ""
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.85)
                font.pixelSize: 12
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item { Layout.minimumWidth: 6; implicitWidth: 6 }
            IslandActionButton {
                objectName: "micButton"
                visible: (region.controller?.micSlot ?? 0) === 1
                accessibleName: region.micOff ? qsTrId("zop.micoff.restore") : qsTrId("zop.micoff.turnoff")
                implicitWidth: 26
                implicitHeight: 24
                onActivated: region.controller?.toggleMicOff()
                Rectangle {
                    anchors.centerIn: parent
                    width: 24; height: 24; radius: 12
                    color: Qt.rgba(1, 1, 1, 0.1)
                }
                VantorIcon {
                    anchors.centerIn: parent
                    name: region.micOff ? "mic.slash.fill" : "mic.fill"
                    size: 12
                    color: region.micOff ? region.tint.accent : Qt.rgba(1, 1, 1, 0.85)
                }
            }
            MicPausedIcon {
                visible: (region.controller?.micSlot ?? 0) === 2
                side: 20
                tint: "white"
            }
            IslandActionButton {
                objectName: "hangUpButton"
                accessibleName: qsTrId("zop.micoff.row.end")
                implicitWidth: 26
                implicitHeight: 24
                onActivated: region.controller?.endCall()
                Rectangle {
                    anchors.centerIn: parent
                    width: 24; height: 24; radius: 12
                    color: Theme.zopCallTint(false, Theme.dark).endCall
                }
                VantorIcon {
                    anchors.centerIn: parent
                    name: "phone.down.fill"
                    size: 11
                    color: "white"
                }
            }
        }
    }

    IslandActionButton {
        objectName: "startCallButton"
        visible: region.content === 2
        width: parent.width
        implicitHeight: startRow.implicitHeight + 16
        accessibleName: startTitle.text
        onActivated: region.controller?.startCall()
        Rectangle {
            anchors.fill: parent
            radius: 9
            color: Qt.rgba(1, 1, 1, 0.05)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.13)
        }
        RowLayout {
            id: startRow
            x: 11
            width: parent.width - 22
            anchors.verticalCenter: parent.verticalCenter
            spacing: 9
            Rectangle {
                width: 18; height: 18; radius: 9
                color: "white"
                VantorIcon {
                    anchors.centerIn: parent
                    name: "phone.fill"
                    size: 9
                    color: Qt.rgba(0, 0, 0, 0.85)
                }
            }
            Text {
                id: startTitle
                objectName: "startCallTitle"
                Layout.fillWidth: true
                text: region.controller?.startCallTitle ?? ""
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.85)
                font.pixelSize: 12
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
        }
    }
}
