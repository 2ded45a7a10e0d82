import QtQuick
import QtQuick.Window

// The label beside the pointer highlight: the action and the application,
// on a translucent dark fill.
Window {
    id: panel
    width: 190
    height: 30
    color: "transparent"
    visible: false

    property string text: ""

    Rectangle {
        id: material
        objectName: "statusView"
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(0.12, 0.12, 0.14, 0.78)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.18)

        Accessible.role: Accessible.StaticText
        Accessible.name: panel.text

        Text {
            id: label
            objectName: "statusLabel"
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            text: panel.text
            color: "white"
            font.pixelSize: 12
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
