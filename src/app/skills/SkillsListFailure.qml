import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// A list column whose load failed with nothing to show: a symbol, the
// message and a small ghost Retry button, centred.
Item {
    id: panel

    property string iconName: ""
    property color iconColor: Theme.vdTextSecondary
    property string text: ""

    signal retry()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, implicitWidth)
        spacing: 10
        VantorIcon {
            Layout.alignment: Qt.AlignHCenter
            name: panel.iconName
            size: 28
            color: panel.iconColor
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: panel.width - 32
            text: panel.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
        }
        VdButton {
            objectName: panel.objectName + "Retry"
            Layout.alignment: Qt.AlignHCenter
            variant: VdButton.Ghost
            font.pixelSize: 12
            text: qsTrId("Skills.Store.Empty.Retry")
            onClicked: panel.retry()
        }
    }
}
