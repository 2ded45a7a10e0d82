import QtQuick

// A one-line label on a small rounded backing.
Rectangle {
    property alias text: label.text
    property color textColor: Qt.rgba(1, 1, 1, 0.6)

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 5
    radius: 6
    color: Qt.rgba(1, 1, 1, 0.08)
    Text {
        id: label
        anchors.centerIn: parent
        color: parent.textColor
        font.pixelSize: 11
        font.weight: Font.DemiBold
        textFormat: Text.PlainText
    }
}
