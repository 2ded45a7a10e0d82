import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design

// A sheet whose real content is not built yet: its title, a line of text
// and the buttons that finish it.
Popup {
    id: sheet

    property string title: ""
    property string message: ""
    property string skipTitle: ""

    signal completed
    signal skipped

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
    padding: 24
    background: Rectangle {
        radius: 12
        color: Theme.vdSurface
        border.color: Theme.faded(Theme.vdTextSecondary, 0.2)
    }

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            text: sheet.title
            font.pixelSize: 17
            font.weight: Font.Medium
            color: Theme.vdTextPrimary
        }
        Text {
            Layout.maximumWidth: 360
            text: sheet.message
            wrapMode: Text.WordWrap
            font.pixelSize: 13
            color: Theme.vdTextSecondary
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            VdButton {
                objectName: "sheetSkipButton"
                visible: sheet.skipTitle !== ""
                variant: VdButton.Tinted
                text: sheet.skipTitle
                onClicked: sheet.skipped()
            }
            VdButton {
                objectName: "sheetDoneButton"
                variant: VdButton.Primary
                text: qsTrId("App.Sheet.Continue")
                onClicked: sheet.completed()
            }
        }
    }
}
