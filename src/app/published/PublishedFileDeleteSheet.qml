import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design

// The confirmation before a published file is deleted: the file's name in
// the title, what deleting means, Cancel and Delete. It keeps no state and
// does not close itself: its owner closes it when the pending deletion goes.
VdSheet {
    id: sheet
    // What a screen reader calls the sheet: its title.
    accessibleName: qsTrId("PublishedFiles.Delete.TitleFormat").arg(sheet.filename)

    property string filename: ""
    signal cancelRequested()
    signal confirmRequested()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: 460
    padding: 24
    closePolicy: Popup.CloseOnEscape
    // Takes the keyboard while open, so that Escape reaches it.
    focus: true
    background: Rectangle {
        radius: 12
        color: Theme.vdSurface
        border.color: Theme.vdBorderColor
    }
    contentItem: ColumnLayout {
        spacing: 16
        Text {
            objectName: "publishedDeleteTitle"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: qsTrId("PublishedFiles.Delete.TitleFormat").arg(sheet.filename)
            textFormat: Text.PlainText
            font: VdFont.poppinsMedium(15)
            color: Theme.vdTextPrimary
        }
        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            text: qsTrId("PublishedFiles.Delete.Body")
            textFormat: Text.PlainText
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "publishedDeleteCancel"
                variant: VdButton.Ghost
                text: qsTrId("PublishedFiles.Delete.Cancel")
                onClicked: sheet.cancelRequested()
            }
            VdButton {
                objectName: "publishedDeleteConfirm"
                variant: VdButton.Destructive
                text: qsTrId("PublishedFiles.Delete.Confirm")
                onClicked: sheet.confirmRequested()
            }
        }
    }
}
