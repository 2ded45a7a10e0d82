import QtQuick
import QtQuick.Layouts
import Vantor.Design

// The sidebar's error: the triangle and the model's message, shown as it is,
// with the way to try again.
Item {
    id: placeholder

    property string message

    signal tryAgain()

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 6

        VantorIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "exclamationmark.triangle"
            size: 18
            color: Theme.vdDestructive
        }
        Text {
            objectName: "sidebarErrorText"
            Layout.fillWidth: true
            text: placeholder.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 13
            color: Theme.vdTextSecondary
        }
        VdButton {
            objectName: "sidebarTryAgain"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 4
            variant: VdButton.Secondary
            text: qsTrId("Try Again")
            onClicked: placeholder.tryAgain()
        }
    }
}
