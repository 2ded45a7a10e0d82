import QtQuick
import QtQuick.Layouts
import Vantor.Design

// The sidebar's error: the triangle and the model's message, shown as it is.
Item {
    id: placeholder

    property string message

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
    }
}
