import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design

// The first-run explanation of episodic memory, with Cancel and Confirm.
// Stands in for the general settings' own sheet until it exists.
VdSheet {
    id: sheet
    objectName: "episodicMemorySheet"

    signal cancelled
    signal confirmed

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    padding: 24
    width: 440
    background: Rectangle {
        color: Theme.vdSurface
        radius: 12
        border.width: 1
        border.color: Theme.faded(Theme.vdBorderColor, 0.6)
    }

    Shortcut {
        sequence: "Escape"
        enabled: sheet.opened
        onActivated: sheet.cancelled()
    }

    contentItem: ColumnLayout {
        spacing: 14
        Text {
            Layout.fillWidth: true
            text: qsTrId("Dashboard.MemorySheet.Title")
            font: VdFont.poppinsMedium(16)
            color: Theme.vdTextPrimary
        }
        Text {
            Layout.fillWidth: true
            text: qsTrId("Dashboard.MemorySheet.Body")
            wrapMode: Text.Wrap
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            VdButton {
                objectName: "episodicMemoryCancel"
                text: qsTrId("Cancel")
                variant: VdButton.Secondary
                onClicked: sheet.cancelled()
            }
            VdButton {
                objectName: "episodicMemoryConfirm"
                text: qsTrId("Confirm")
                variant: VdButton.Primary
                onClicked: sheet.confirmed()
            }
        }
    }
}
