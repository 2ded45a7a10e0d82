import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design

// One meeting job on the Meetings page: its state icon, creation time,
// state, error and coverage lines, the progress mark, the reveal button and
// the state's buttons; the context menu holds the reveal item.
RowLayout {
    id: row
    objectName: "meetingJobRow"

    // What a row of MeetingJobListModel shows.
    property string icon
    property string createdText
    property string stateText
    // Shown while not empty.
    property string errorText
    property string coverageNote
    property bool showsProgress: false
    property bool showsReveal: false
    // The buttons: their titles, and as values the names triggered reports.
    property OptionListModel actions: null
    property color iconColor: Theme.vdAccent

    signal triggered(string action)
    signal reveal()

    spacing: 10

    Item {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 2
        Layout.preferredWidth: 18
        Layout.preferredHeight: 18
        VantorIcon {
            objectName: "meetingJobIcon"
            anchors.centerIn: parent
            name: row.icon
            size: 14
            strokeWidth: 2.2
            color: row.iconColor
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 2
        Layout.bottomMargin: 2
        spacing: 3
        Text {
            objectName: "meetingJobCreated"
            Layout.fillWidth: true
            text: row.createdText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: VdFont.poppins(13)
            color: Theme.vdTextPrimary
        }
        Text {
            objectName: "meetingJobState"
            Layout.fillWidth: true
            text: row.stateText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
        }
        Text {
            objectName: "meetingJobError"
            Layout.fillWidth: true
            visible: text !== ""
            text: row.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: VdFont.poppins(12)
            color: Theme.vdDestructive
        }
        Text {
            objectName: "meetingJobCoverage"
            Layout.fillWidth: true
            visible: text !== ""
            text: row.coverageNote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: VdFont.poppins(12)
            color: Theme.vdWarning
        }
    }
    Item { Layout.minimumWidth: 8; implicitWidth: 8 }
    BusyIndicator {
        objectName: "meetingJobProgress"
        Layout.alignment: Qt.AlignTop
        // Level with the buttons' labels.
        Layout.topMargin: 7
        Layout.preferredWidth: 16
        Layout.preferredHeight: 16
        padding: 0
        visible: row.showsProgress
        running: visible
    }
    VdButton {
        objectName: "meetingJobRevealButton"
        Layout.alignment: Qt.AlignTop
        variant: VdButton.Ghost
        visible: row.showsReveal
        text: qsTrId("Settings.Meetings.Jobs.ShowInFinder")
        onClicked: row.reveal()
        PointerCursor {}
    }
    Repeater {
        model: row.actions
        delegate: VdButton {
            required property string title
            required property string value
            objectName: "meetingJobAction_" + value
            Layout.alignment: Qt.AlignTop
            variant: VdButton.Ghost
            text: title
            onClicked: row.triggered(value)
            PointerCursor {}
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => {
            if (row.showsReveal)
                menu.popup(row, eventPoint.position.x, eventPoint.position.y)
        }
    }
    // The menu key on the row's buttons opens it too.
    Keys.onMenuPressed: if (row.showsReveal) menu.openFor(row)
    VdMenu {
        id: menu
        objectName: "meetingJobMenu"
        VdMenuItem {
            objectName: "meetingJobMenuReveal"
            text: qsTrId("Settings.Meetings.Jobs.ShowInFinder")
            onTriggered: row.reveal()
        }
    }
}
