import QtQuick
import Vantor.Design
import Vantor.App

// The row at the top of the main sidebar: the wide new-task button, then the
// round voice-call and meeting buttons, which follow the shared call and
// meeting states and call their controllers.
Item {
    id: row

    signal newTask()
    readonly property alias newTaskButton: newTaskButton

    // The shared states; the design gallery sets them to show each look.
    // ZopCallState values (see SidebarSupport).
    property int callPhase: SidebarSupport.callPhase
    property bool voiceEnabled: SidebarSupport.voiceEnabled
    readonly property bool callRunning: callPhase === 1 || callPhase === 2
    // MeetingController::Phase values (see SidebarSupport).
    property int meetingPhase: SidebarSupport.meetingPhase
    property bool captureAvailable: SidebarSupport.meetingCaptureAvailable
    // Passed to the call mark.
    property bool micOff: SidebarSupport.micOff
    readonly property bool recording: meetingPhase === 2
    readonly property bool finishing: meetingPhase === 3 || meetingPhase === 4

    implicitHeight: 32
    implicitWidth: 240

    // While a call is not idle its status stands at the row's start, so the
    // rows under it stay where they are.
    SidebarCallStatusIndicator {
        id: callIndicator
        objectName: "sidebarCallIndicator"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        visible: row.callPhase !== 0
        width: visible ? implicitWidth : 0
    }

    NewTaskButton {
        id: newTaskButton
        objectName: "newTaskButton"
        anchors.left: callIndicator.right
        anchors.leftMargin: callIndicator.visible ? 6 : 0
        anchors.right: voiceButton.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        onClicked: row.newTask()
    }

    SidebarQuickActionButton {
        id: voiceButton
        objectName: "voiceCallButton"
        anchors.right: meetingButton.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        label: row.callRunning ? qsTrId("Dashboard.VoicePill.End")
             : row.callPhase === 3 ? qsTrId("Dashboard.VoicePill.Ending")
             : MicrophoneConsent.refusal !== "" ? MicrophoneConsent.refusal
             : SidebarSupport.callTitle
        isEnabled: (row.callPhase === 0 && row.voiceEnabled) || row.callRunning
        isDimmed: row.callPhase === 0 && !row.voiceEnabled
        destructiveHoverIcon: row.callRunning ? "phone.down.fill" : ""
        onClicked: SidebarSupport.voiceAction()

        VantorIcon {
            objectName: "voiceIdleIcon"
            anchors.centerIn: parent
            visible: row.callPhase === 0
            name: "phone.fill"
            size: 16
            strokeWidth: 1.75
            color: row.voiceEnabled ? Theme.zopCallTint(false, Theme.dark).accent
                                    : Theme.vdTextSecondary
        }
        Loader {
            objectName: "voiceCallMark"
            anchors.centerIn: parent
            active: row.callPhase !== 0
            visible: active
            sourceComponent: SidebarCallActivityMark { micOff: row.micOff }
        }
    }

    SidebarQuickActionButton {
        id: meetingButton
        objectName: "meetingButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        label: !row.captureAvailable ? qsTrId("meeting.menubar.unavailable.capture")
             : row.recording ? qsTrId("meeting.menubar.stop")
             : row.finishing ? qsTrId("meeting.menubar.finalizing")
             : qsTrId("meeting.menubar.start")
        // A running recording can always be stopped; sealing and finalizing
        // cannot be interrupted.
        isEnabled: row.recording || (row.captureAvailable && !row.finishing)
        isDimmed: !row.captureAvailable
        destructiveHoverIcon: row.recording ? "stop.fill" : ""
        onClicked: SidebarSupport.meetingAction()

        VantorIcon {
            objectName: "meetingIdleIcon"
            anchors.centerIn: parent
            visible: !row.recording && !row.finishing
            name: "mic.fill"
            size: 16
            strokeWidth: 1.75
            color: row.captureAvailable ? Theme.vdBrandAccent : Theme.vdTextSecondary
        }
        Loader {
            objectName: "meetingRecordingMark"
            anchors.centerIn: parent
            active: row.recording
            visible: active
            sourceComponent: SidebarMeetingRecordingActivityMark { tint: Theme.vdDestructive }
        }
        Rectangle {
            objectName: "meetingFinishingSpinner"
            anchors.centerIn: parent
            visible: row.finishing
            width: 28
            height: 28
            radius: 14
            color: Theme.faded(Theme.vdBrandAccent, 0.08)
            ActivitySpinner {
                anchors.centerIn: parent
                size: 14
                color: Theme.vdBrandAccent
                running: parent.visible
            }
        }
    }
}
