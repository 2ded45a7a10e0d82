import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.App

// What the navigation shell shows until its own views exist: the account
// button in a bar at the window's foot, the command palette over everything,
// the "Unsaved Changes" alert and the question before a link starts a
// meeting recording.
Item {
    id: root

    // The NavigationShell; nothing is shown without one.
    property NavigationShell shell: null
    // The account button's bar at the foot; off where a sidebar carries it.
    property bool showsFooter: true
    readonly property real footerHeight: shell && showsFooter ? footer.height : 0

    Rectangle {
        id: footer
        objectName: "shellFooter"
        visible: root.shell !== null && root.showsFooter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 48
        color: Theme.vdSidebarBg
        Rectangle {
            anchors.top: parent.top
            width: parent.width
            height: 1
            color: Theme.vdBorderColor
        }
        // Made only where the bar shows: the shell's sidebar has a button
        // of its own.
        Loader {
            active: root.showsFooter
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: AccountMenuButton {
                objectName: "accountMenuButton"
                shell: root.shell
            }
        }
    }

    // Made the first time it opens, and kept: it fades out as it was.
    KeptLoader {
        anchors.fill: parent
        wanted: root.shell !== null && root.shell.palette !== null
        sourceComponent: CommandPalette {
            objectName: "commandPalette"
            palette: root.shell ? root.shell.palette : null
        }
    }

    // The two questions are made the first time they show, and kept.
    KeptLoader {
        id: unsavedAlert
        wanted: root.shell !== null && root.shell.showNavigationUnsavedAlert
        sourceComponent: VdAlertDialog {
            objectName: "unsavedChangesAlert"
            parent: root
            // A width of its own: a width following the implicit one goes round
            // through the button box, whose buttons share the dialog's width.
            width: Math.max(320, unsavedText.implicitWidth + leftPadding + rightPadding)
            visible: unsavedAlert.wanted
            title: qsTrId("Unsaved Changes")
            Label {
                id: unsavedText
                text: qsTrId("You have unsaved changes. Discard them?")
            }
            footer: VdAlertButtons {
                VdButton {
                    variant: VdButton.DestructiveFilled
                    text: qsTrId("Discard")
                    DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                    onClicked: root.shell.discardChangesAndNavigate()
                }
                VdButton {
                    variant: VdButton.Ghost
                    text: qsTrId("Cancel")
                    DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                    onClicked: root.shell.cancelPendingNavigation()
                }
            }
            onClosed: if (root.shell && root.shell.showNavigationUnsavedAlert) root.shell.showNavigationUnsavedAlert = false
        }
    }

    KeptLoader {
        id: meetingQuestion
        wanted: root.shell !== null && root.shell.showMeetingStartConfirmation
        sourceComponent: VdAlertDialog {
            objectName: "meetingStartQuestion"
            parent: root
            width: Math.max(320, meetingText.implicitWidth + leftPadding + rightPadding)
            visible: meetingQuestion.wanted
            title: qsTrId("Shell.MeetingLink.Title")
            Label {
                id: meetingText
                text: qsTrId("Shell.MeetingLink.Message")
            }
            footer: VdAlertButtons {
                VdButton {
                    variant: VdButton.Primary
                    text: qsTrId("Start")
                    DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                    onClicked: root.shell.confirmMeetingStart()
                }
                VdButton {
                    variant: VdButton.Ghost
                    text: qsTrId("Cancel")
                    DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                    onClicked: root.shell.cancelMeetingStart()
                }
            }
            onClosed: if (root.shell) root.shell.cancelMeetingStart()
        }
    }
}
