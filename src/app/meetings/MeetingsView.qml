import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The Meetings page: starts a recording by hand, shows the live recording
// while one runs, and lists every meeting job from the release of the audio
// devices to done or failed, with its reveal, cancel, remove and retry
// buttons. The notes themselves arrive as tasks in the chat.
Rectangle {
    id: page
    objectName: "meetingsPage"

    // The page's title, already translated.
    property string title: ""
    // The application's meeting controller and job store; none takes the
    // shared ones.
    property MeetingController controller: null
    property MeetingTranscriptionJobStore jobStore: null
    // Where a Show in File Manager that showed nothing says why.
    property ToastManager toast: null
    readonly property alias model: pageModel

    signal openSettings()

    color: Theme.vdSurface

    MeetingsPageModel {
        id: pageModel
        controller: page.controller
        jobStore: page.jobStore
        onRevealFailed: (message) => { if (page.toast) page.toast.show(message) }
    }
    // Capture availability is asked again whenever the page comes on screen.
    onVisibleChanged: if (visible) pageModel.refresh()
    Component.onCompleted: pageModel.refresh()

    function toneColor(tone) {
        switch (tone) {
        case "destructive": return Theme.vdDestructive
        case "secondary": return Theme.vdTextSecondary
        case "success": return Theme.vdSuccess
        }
        return Theme.vdAccent
    }

    // ---- The toolbar: the title and, in the primary-action place, the
    // meeting settings.
    RowLayout {
        id: toolbar
        objectName: "meetingsToolbar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 24
        anchors.rightMargin: 16
        height: 52
        spacing: 8
        Text {
            objectName: "meetingsTitle"
            Layout.fillWidth: true
            text: page.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: VdFont.vdHeadline
            color: Theme.vdTextPrimary
        }
        VdButton {
            objectName: "meetingSettingsButton"
            variant: VdButton.Ghost
            iconName: "gearshape"
            text: qsTrId("Meeting settings")
            onClicked: page.openSettings()
            PointerCursor {}
        }
    }

    component Card: Rectangle {
        Layout.fillWidth: true
        radius: 14
        color: Theme.vdSurfaceSecondary
        border.width: 1
        border.color: Theme.faded(Theme.vdBorderColor, 0.7)
    }

    Flickable {
        id: scroller
        objectName: "meetingsScroll"
        anchors.fill: parent
        anchors.topMargin: toolbar.height
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn; visible: scroller.contentHeight > scroller.height }

        ColumnLayout {
            id: column
            width: Math.min(840, Math.max(0, scroller.width - 80))
            x: (scroller.width - width) / 2
            y: 24
            spacing: 18

            // ---- The header card: ready (or failed) to record, or the
            // recording as it runs.
            Card {
                objectName: "meetingsHeaderCard"
                implicitHeight: headerContent.implicitHeight + 36
                ColumnLayout {
                    id: headerContent
                    x: 18
                    y: 18
                    width: parent.width - 36
                    spacing: 14

                    MeetingRecordingStatusView {
                        objectName: "meetingsRecordingStatus"
                        Layout.fillWidth: true
                        sidePadding: 0
                        visible: pageModel.headerForm === "status"
                        controller: pageModel.controller
                    }
                    RowLayout {
                        objectName: "meetingsReadyRow"
                        Layout.fillWidth: true
                        visible: pageModel.headerForm !== "status"
                        spacing: 14
                        readonly property bool failed: pageModel.headerForm === "failure"

                        Item {
                            Layout.preferredWidth: 34
                            Layout.preferredHeight: 34
                            VantorIcon {
                                objectName: "meetingsReadyIcon"
                                anchors.centerIn: parent
                                name: parent.parent.failed ? "exclamationmark.triangle" : "mic.badge.plus"
                                size: 24
                                color: parent.parent.failed ? Theme.vdDestructive : Theme.vdAccent
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Text {
                                objectName: "meetingsReadyTitle"
                                Layout.fillWidth: true
                                text: pageModel.readyTitle
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: VdFont.vdHeadline
                                color: Theme.vdTextPrimary
                            }
                            Text {
                                objectName: "meetingsReadySubtitle"
                                Layout.fillWidth: true
                                text: pageModel.readySubtitle
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: VdFont.poppins(13)
                                color: parent.parent.failed ? Theme.vdDestructive : Theme.vdTextSecondary
                            }
                        }
                        Item { Layout.minimumWidth: 16; Layout.fillWidth: false; implicitWidth: 16 }
                        VdButton {
                            objectName: "meetingsStartButton"
                            variant: VdButton.Primary
                            text: qsTrId("meeting.menubar.start")
                            enabled: pageModel.captureAvailable
                            onClicked: pageModel.start()
                            PointerCursor {}
                        }
                    }
                }
            }

            // ---- The job card, only with jobs.
            Card {
                objectName: "meetingsJobCard"
                visible: pageModel.jobCount > 0
                implicitHeight: jobContent.implicitHeight + 36
                ColumnLayout {
                    id: jobContent
                    x: 18
                    y: 18
                    width: parent.width - 36
                    spacing: 12

                    Text {
                        Layout.fillWidth: true
                        text: qsTrId("Settings.Meetings.Jobs.Header")
                        textFormat: Text.PlainText
                        font: VdFont.vdHeadline
                        color: Theme.vdTextPrimary
                    }
                    Repeater {
                        model: pageModel.jobs
                        delegate: ColumnLayout {
                            id: jobEntry
                            // MeetingJobListModel's roles.
                            required property string jobID
                            required property string createdText
                            required property string stateText
                            required property string errorText
                            required property string coverageNote
                            required property string icon
                            required property string tone
                            required property bool showsProgress
                            required property bool showsReveal
                            required property OptionListModel actions
                            required property int index
                            Layout.fillWidth: true
                            spacing: 12
                            Rectangle {
                                Layout.fillWidth: true
                                implicitHeight: 1
                                visible: jobEntry.index > 0
                                color: Theme.vdBorderColor
                            }
                            MeetingJobRow {
                                Layout.fillWidth: true
                                icon: jobEntry.icon
                                createdText: jobEntry.createdText
                                stateText: jobEntry.stateText
                                errorText: jobEntry.errorText
                                coverageNote: jobEntry.coverageNote
                                showsProgress: jobEntry.showsProgress
                                showsReveal: jobEntry.showsReveal
                                actions: jobEntry.actions
                                iconColor: page.toneColor(jobEntry.tone)
                                onTriggered: (action) => pageModel.trigger(jobEntry.jobID, action)
                                onReveal: pageModel.showInFileManager(jobEntry.jobID)
                            }
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTrId("Settings.Meetings.Jobs.Footer")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: VdFont.poppins(12)
                        color: Theme.vdTextSecondary
                    }
                }
            }

            // ---- The hint card.
            Rectangle {
                objectName: "meetingsHintCard"
                Layout.fillWidth: true
                radius: 12
                color: Theme.faded(Theme.vdSurfaceSecondary, 0.65)
                implicitHeight: hintRow.implicitHeight + 32
                RowLayout {
                    id: hintRow
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12
                    Item {
                        Layout.preferredWidth: 26
                        Layout.preferredHeight: 26
                        VantorIcon {
                            anchors.centerIn: parent
                            name: "checklist"
                            size: 18
                            color: Theme.vdAccent
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTrId("Finished meeting notes appear in Tasks.")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: VdFont.poppins(13)
                        color: Theme.vdTextSecondary
                    }
                }
            }
        }
    }

    // ---- Cancelling a job and removing a failed one ask here first.
    VdAlertDialog {
        id: cancelDialog
        objectName: "meetingCancelDialog"
        // Its header is drawn here; the title names it for a screen reader.
        title: qsTrId("Settings.Meetings.Jobs.Cancel.Title")
        width: 420
        visible: pageModel.cancellationCandidate !== ""
        padding: 20
        onClosed: pageModel.dismissCancellation()
        header: Text {
            objectName: "meetingCancelTitle"
            topPadding: 20
            leftPadding: 20
            rightPadding: 20
            wrapMode: Text.Wrap
            text: qsTrId("Settings.Meetings.Jobs.Cancel.Title")
            textFormat: Text.PlainText
            font: VdFont.vdHeadline
            color: Theme.vdTextPrimary
        }
        contentItem: Text {
            wrapMode: Text.Wrap
            text: qsTrId("Settings.Meetings.Jobs.Cancel.Message")
            textFormat: Text.PlainText
            font: VdFont.poppins(13)
            color: Theme.vdTextPrimary
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            Item { implicitWidth: 0; implicitHeight: 52 }
            VdButton {
                objectName: "meetingCancelDismissButton"
                text: qsTrId("Cancel")
                variant: VdButton.Ghost
                onClicked: pageModel.dismissCancellation()
            }
            VdButton {
                objectName: "meetingCancelConfirmButton"
                text: qsTrId("Settings.Meetings.Jobs.Cancel.Action")
                variant: VdButton.Destructive
                onClicked: pageModel.confirmCancellation()
            }
        }
    }
}
