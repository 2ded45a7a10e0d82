import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design

// The consent asked before the memory engine is downloaded for the first
// time. It only reports the answer; the presenter closes it. Escape is
// Cancel, Return is "Enable & Download".
VdSheet {
    id: sheet
    // What a screen reader calls the sheet: its title.
    accessibleName: qsTrId("Enable Episodic Memory")
    objectName: "episodicMemoryFirstRunSheet"

    // The storage line, naming the real data folder (the presenter's).
    property string storageNote: ""

    signal cancelled()
    signal confirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    width: 460
    padding: 24
    background: Rectangle {
        color: Theme.vdSurface
        radius: 12
        border.width: 1
        border.color: Theme.faded(Theme.vdBorderColor, 0.6)
    }

    onOpened: column.forceActiveFocus()

    contentItem: ColumnLayout {
        id: column
        spacing: 16
        focus: true
        // The platform's cancel and default actions, while the sheet is up.
        Keys.onEscapePressed: (event) => { event.accepted = true; sheet.cancelled() }
        Keys.onReturnPressed: (event) => { event.accepted = true; sheet.confirmed() }
        Keys.onEnterPressed: (event) => { event.accepted = true; sheet.confirmed() }

        Text {
            Layout.fillWidth: true
            text: qsTrId("Enable Episodic Memory")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppinsMedium(15)
            color: Theme.vdTextPrimary
        }
        Text {
            Layout.fillWidth: true
            text: qsTrId("Vantor will:")
            textFormat: Text.PlainText
            font: VdFont.poppins(13)
            color: Theme.vdTextPrimary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: [
                    qsTrId("Download a ~440 MB memory engine"),
                    qsTrId("Analyze and remember important facts from your conversation while you sleep"),
                    qsTrId("Train your private memory model in the cloud, serve it back on your Mac"),
                    qsTrId("Training the model doesn't use any of your tokens")
                ]
                delegate: RowLayout {
                    required property string modelData
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        Layout.alignment: Qt.AlignTop
                        text: qsTrId("•")
                        font: VdFont.poppins(13)
                        color: Theme.vdTextSecondary
                    }
                    Text {
                        objectName: "firstRunBenefit"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        text: modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: VdFont.poppins(13)
                        color: Theme.vdTextPrimary
                    }
                }
            }
        }
        Text {
            objectName: "firstRunStorageNote"
            Layout.fillWidth: true
            text: sheet.storageNote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppins(11)
            color: Theme.vdTextSecondary
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "firstRunCancel"
                variant: VdButton.Secondary
                text: qsTrId("Cancel")
                onClicked: sheet.cancelled()
            }
            VdButton {
                objectName: "firstRunConfirm"
                variant: VdButton.Primary
                text: qsTrId("Enable & Download")
                onClicked: sheet.confirmed()
            }
        }
    }
}
