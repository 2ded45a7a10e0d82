import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The recording in progress: a header with its state and Stop, the last
// audio-route change, a microphone warning, and the microphone privacy note,
// divided from one another. Shown on the Meetings page and above the chat.
ColumnLayout {
    id: view
    objectName: "meetingRecordingStatus"

    property MeetingController controller: null
    // The parts' own side padding; a card that pads its content sets 0.
    property int sidePadding: 16
    readonly property alias status: status
    readonly property bool degraded: status.routeKind === "degraded"
    readonly property string routeIcon: {
        switch (status.routeKind) {
        case "degraded": return "exclamationmark.triangle.fill"
        case "continued": return "checkmark.circle.fill"
        default: return "arrow.triangle.2.circlepath"
        }
    }

    spacing: 0

    MeetingRecordingStatusModel {
        id: status
        controller: view.controller
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.faded(Theme.vdBorderColor, 0.6)
    }
    component SoundSettingsButton: VdButton {
        visible: SettingsLinks.available
        variant: VdButton.Ghost
        text: qsTrId("meeting.recording.open_sound_settings")
        font: VdFont.poppins(12)
        onClicked: SettingsLinks.openSoundSettings()
    }

    RowLayout {
        objectName: "meetingStatusHeader"
        Layout.fillWidth: true
        Layout.leftMargin: view.sidePadding
        Layout.rightMargin: view.sidePadding
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        spacing: 8
        VantorIcon {
            name: "record.circle"
            size: 16
            color: Theme.vdDestructive
        }
        Text {
            objectName: "meetingStatusTitle"
            Layout.fillWidth: true
            text: status.finalizing ? qsTrId("meeting.island.line.finalizing")
                                    : qsTrId("meeting.island.line.recording")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: VdFont.poppins(15)
            color: Theme.vdTextPrimary
        }
        Text {
            objectName: "meetingStatusElapsed"
            // The recording's running time, as the island shows it.
            visible: status.startedAtMs > 0
            text: elapsedTick.elapsed
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Timer {
                id: elapsedTick
                property string elapsed: status.elapsedText()
                interval: 1000
                repeat: true
                running: status.startedAtMs > 0
                triggeredOnStart: true
                onTriggered: elapsed = status.elapsedText()
            }
        }
        VdButton {
            objectName: "meetingStatusStop"
            variant: VdButton.Secondary
            enabled: status.canStop
            text: qsTrId("meeting.transcript.stop")
            onClicked: status.stop()
        }
    }

    Divider { visible: status.routeKind !== "" }
    Rectangle {
        objectName: "meetingRouteRow"
        visible: status.routeKind !== ""
        Layout.fillWidth: true
        implicitHeight: routeRow.implicitHeight + 14
        color: view.degraded ? Theme.faded(Theme.vdWarning, 0.08) : "transparent"
        RowLayout {
            id: routeRow
            x: view.sidePadding
            width: parent.width - 2 * view.sidePadding
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            VantorIcon {
                objectName: "meetingRouteIcon"
                Layout.alignment: Qt.AlignVCenter
                name: view.routeIcon
                size: 13
                color: view.degraded ? Theme.vdWarning : Theme.vdAccent
            }
            Text {
                objectName: "meetingRouteText"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                text: status.routeText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: VdFont.poppins(12)
                color: view.degraded ? Theme.vdWarning : Theme.vdTextSecondary
            }
            SoundSettingsButton {
                objectName: "meetingRouteSoundSettings"
                visible: view.degraded && SettingsLinks.available
                Layout.leftMargin: 8
            }
        }
    }

    Divider { visible: status.warningKind !== "" }
    Rectangle {
        objectName: "meetingWarningRow"
        visible: status.warningKind !== ""
        Layout.fillWidth: true
        implicitHeight: warningRow.implicitHeight + 14
        color: Theme.faded(Theme.vdWarning, 0.08)
        RowLayout {
            id: warningRow
            x: view.sidePadding
            width: parent.width - 2 * view.sidePadding
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            VantorIcon {
                Layout.alignment: Qt.AlignVCenter
                name: "mic.slash.fill"
                size: 13
                color: Theme.vdWarning
            }
            Text {
                objectName: "meetingWarningText"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                text: status.warningText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: VdFont.poppins(12)
                color: Theme.vdWarning
            }
            SoundSettingsButton {
                objectName: "meetingWarningSoundSettings"
                Layout.leftMargin: 8
            }
        }
    }

    Divider {}
    RowLayout {
        objectName: "meetingPrivacyNote"
        Layout.fillWidth: true
        Layout.leftMargin: view.sidePadding
        Layout.rightMargin: view.sidePadding
        Layout.topMargin: 7
        Layout.bottomMargin: 7
        spacing: 6
        VantorIcon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            name: "info.circle"
            size: 12
            color: Theme.vdTextSecondary
        }
        Text {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            text: qsTrId("meeting.recording.microphone_privacy")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
        }
    }
}
