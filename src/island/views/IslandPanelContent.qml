pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Island

// The expanded panel's content: the header with the summary and the
// island's buttons, the voice-call region, the session list (or its empty
// line) and the new-task control. While a request waits for the user
// (focus mode) it holds only that request's row. It reports its height
// through `measured`.
Item {
    id: content

    property IslandController controller: null
    property IslandStateStore store: null
    property int spritePulseTrigger: 0
    signal measured(real height)

    readonly property bool focusMode: controller?.focusMode ?? false
    readonly property bool inCall: controller?.voiceCallActive ?? false
    readonly property bool micOff: store?.zopMicOff ?? false

    width: 480
    height: column.implicitHeight + 28
    onHeightChanged: measured(height)
    Component.onCompleted: measured(height)

    component HeaderButton: IslandActionButton {
        id: headerButton
        property string icon: ""
        property real iconSize: 14
        property color iconColor: Qt.rgba(1, 1, 1, 0.8)
        implicitWidth: 28
        implicitHeight: 26
        VantorIcon {
            anchors.centerIn: parent
            name: headerButton.icon
            size: headerButton.iconSize
            color: headerButton.iconColor
        }
    }

    ColumnLayout {
        id: column
        x: 14; y: 14
        width: 480 - 28
        spacing: 16

        // ---- Header
        RowLayout {
            objectName: "islandHeader"
            visible: !content.focusMode
            Layout.fillWidth: true
            Layout.leftMargin: 2
            Layout.rightMargin: 2
            spacing: 8

            Item {
                implicitWidth: 30 * 0.7
                implicitHeight: 30 * 0.7
                IslandSpriteView {
                    anchors.centerIn: parent
                    scale: 0.7
                    spriteState: content.controller?.spriteState ?? "done"
                    variant: content.controller?.spriteVariant ?? 0
                    isIdle: content.controller?.spriteIdle ?? true
                    pulseTrigger: content.spritePulseTrigger
                }
            }
            Rectangle {
                implicitWidth: summary.implicitWidth + 18
                implicitHeight: summary.implicitHeight + 8
                radius: 7
                color: Qt.rgba(1, 1, 1, 0.08)
                Layout.maximumWidth: 220
                Text {
                    id: summary
                    objectName: "summaryPill"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 18)
                    text: content.controller?.summaryText ?? ""
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.78)
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
            }
            Rectangle {
                objectName: "voiceBadge"
                visible: (content.store?.zopVoice ?? -1) >= 0
                readonly property var tint: Theme.zopCallTint(content.micOff, Theme.dark)
                implicitWidth: 24 + 14
                implicitHeight: 24 + 6
                radius: 7
                color: tint.fill
                border.width: 1
                border.color: tint.stroke
                IslandVoiceSprite {
                    anchors.centerIn: parent
                    state: Math.max(0, content.store?.zopVoice ?? 0)
                    level: content.store?.zopVoiceLevel ?? 0
                    micOff: content.micOff
                    side: 24
                    animated: parent.visible
                }
                MicOffBadge {
                    visible: content.micOff
                    side: 10
                    ringColor: "black"
                    x: parent.width - width + 3
                    y: parent.height - height + 2
                }
            }
            IslandActionButton {
                objectName: "startMeetingButton"
                visible: content.controller?.showsStartMeeting ?? false
                accessibleName: qsTrId("meeting.menubar.start")
                implicitWidth: 28
                implicitHeight: 26
                onActivated: content.controller?.startMeeting()
                Rectangle {
                    anchors.fill: parent
                    radius: 7
                    color: Theme.faded(Theme.vdBrandAccent, 0.16)
                    border.width: 1
                    border.color: Theme.faded(Theme.vdBrandAccent, 0.34)
                    VantorIcon {
                        anchors.centerIn: parent
                        name: "mic.badge.plus"
                        size: 14
                        color: Theme.faded(Theme.vdBrandAccent, 0.95)
                    }
                }
            }
            Item { Layout.fillWidth: true }
            HeaderButton {
                objectName: "homeButton"
                icon: "house.fill"
                accessibleName: qsTrId("Home.Title")
                onActivated: content.controller?.openHome()
            }
            HeaderButton {
                objectName: "muteButton"
                readonly property bool muted: content.store?.soundMuted ?? false
                icon: muted ? "speaker.slash.fill" : "speaker.wave.2.fill"
                accessibleName: muted ? qsTrId("island.unmute") : qsTrId("island.mute")
                onActivated: content.controller?.toggleMute()
            }
            HeaderButton {
                objectName: "settingsButton"
                icon: "gearshape.fill"
                accessibleName: qsTrId("island.settings")
                onActivated: content.controller?.openSettings()
            }
            HeaderButton {
                objectName: "pinButton"
                readonly property bool pinned: content.store?.panelPinned ?? false
                icon: pinned ? "pin.fill" : "pin"
                iconSize: 13
                iconColor: pinned ? Qt.rgba(0.95, 0.65, 0.40, 1) : Qt.rgba(1, 1, 1, 0.8)
                accessibleName: pinned ? qsTrId("island.unpin") : qsTrId("island.pin")
                onActivated: content.controller?.togglePin()
            }
        }

        // ---- Voice-call region
        IslandVoiceRegion {
            visible: !content.focusMode && (content.controller?.voiceEnabled ?? false)
                     && (content.controller?.voiceRegion ?? 0) !== 0
            Layout.fillWidth: true
            controller: content.controller
            store: content.store
        }

        // ---- Session list
        ListView {
            id: list
            objectName: "sessionList"
            visible: count > 0
            Layout.fillWidth: true
            Layout.preferredHeight: content.controller?.listHeight ?? 44
            clip: true
            spacing: 14
            boundsBehavior: Flickable.StopAtBounds
            model: content.controller?.rowModel ?? null
            // Room below the last row. A margin, not a footer: this file's
            // bound components would refuse to make a list's footer.
            bottomMargin: 6
            readonly property real rowsHeight: contentHeight + bottomMargin
            ScrollBar.vertical: ScrollBar {
                id: scrollBar
                policy: list.rowsHeight > list.height + 0.5 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
            onRowsHeightChanged: if (content.controller) content.controller.rowsContentHeight = rowsHeight
            delegate: IslandSessionRow {
                width: ListView.view.width - (scrollBar.policy === ScrollBar.AlwaysOn ? 10 : 0)
                controller: content.controller
            }
        }
        Text {
            objectName: "emptyText"
            visible: list.count === 0 && !content.inCall
            Layout.fillWidth: true
            Layout.topMargin: 20
            Layout.bottomMargin: 20
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("island.empty")
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 12
        }

        // ---- New task
        IslandActionButton {
            objectName: "newTaskButton"
            visible: !content.focusMode
            Layout.alignment: Qt.AlignHCenter
            accessibleName: qsTrId("island.startNewTask")
            implicitWidth: newTaskRow.implicitWidth + 24
            implicitHeight: newTaskRow.implicitHeight + 14
            onActivated: content.controller?.startNewTask()
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.08)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.14)
            }
            Row {
                id: newTaskRow
                anchors.centerIn: parent
                spacing: 7
                VantorIcon { anchors.verticalCenter: parent.verticalCenter; name: "plus.bubble"; size: 13; color: Qt.rgba(1, 1, 1, 0.86) }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("island.startNewTask")
                    color: Qt.rgba(1, 1, 1, 0.86)
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
