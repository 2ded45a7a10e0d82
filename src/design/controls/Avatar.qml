import QtQuick
import Vantor.Design

// A person's or agent's round (or rounded-square) avatar: the image at
// `imageUrl` once it loads, otherwise the name's initial on a tinted shape.
Item {
    id: root

    property string name: ""
    property real size: 36
    // Negative: a circle; otherwise a rounded square with this radius.
    property real cornerRadius: -1
    property color color: Theme.vdAccent
    property url imageUrl: ""

    readonly property bool showsImage: image.status === VdRoundedImage.Ready
    readonly property string initial: AgentAvatarPalette.initial(name)

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    // The fallback face, also while the image loads or after it failed.
    Rectangle {
        anchors.fill: parent
        visible: !root.showsImage
        radius: root.cornerRadius < 0 ? width / 2 : root.cornerRadius
        color: Theme.faded(root.color, 0.2)
        antialiasing: true
        Text {
            anchors.centerIn: parent
            text: root.initial
            textFormat: Text.PlainText
            font.pixelSize: Math.max(1, root.size * 0.4)
            font.weight: Font.Medium
            // The tone as it reads on its own tint.
            color: Theme.readableText(root.color, parent.color)
        }
    }

    VdRoundedImage {
        id: image
        anchors.fill: parent
        source: root.imageUrl
        cornerRadius: root.cornerRadius
        visible: root.showsImage
    }
}
