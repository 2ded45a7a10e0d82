import QtQuick

// A page with one centred line of text: the stand-in content of a window
// whose real pages have not been built yet.
Rectangle {
    id: root
    property string title: ""
    property string detail: ""
    color: "#f7f7f8"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.title
            font.pixelSize: 22
            color: "#1c1c1e"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.detail
            font.pixelSize: 14
            color: "#6b6b70"
        }
    }
}
