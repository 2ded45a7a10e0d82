import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design

// A connect or registration sheet until its own form exists: it names its
// channel and closes; closing by any means runs the page's closing action.
Popup {
    id: sheet

    property var page: null
    // The page state's sheet name ("wechatConnect", ...).
    property string kind: ""
    property string title: ""
    property bool isShown: false

    objectName: "sheet_" + kind
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 380
    modal: true
    padding: 20
    visible: isShown
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        radius: 14
        color: Theme.vdSurface
        border.color: Theme.faded(Theme.vdBorderColor, 0.45)
    }
    contentItem: ColumnLayout {
        spacing: 16
        Text {
            Layout.fillWidth: true
            text: sheet.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.vdTextPrimary
            font: VdFont.poppinsMedium(17)
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "sheetClose_" + sheet.kind
                text: qsTrId("Close")
                variant: VdButton.Secondary
                onClicked: sheet.close()
            }
        }
    }
    onClosed: if (sheet.page) sheet.page.closeSheet(sheet.kind)
}
