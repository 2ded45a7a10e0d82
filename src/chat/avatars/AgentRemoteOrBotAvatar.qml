import QtQuick
import Vantor.Design
import Vantor.Chat

// The remote picture when there is an address, else the generated bot face;
// the face also stands in while the picture loads and when it fails.
Item {
    id: root

    property url explicitURL: ""
    property color iconColor: "#333333"
    property color containerColor: "#f1f1f1"
    property string monogram: ""
    property real size: 24
    property real cornerRadius: -1
    property bool showsGeneratedBackground: true

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    Component {
        id: botFace
        AgentBotAvatar {
            size: root.size
            cornerRadius: root.cornerRadius
            iconColor: root.iconColor
            containerColor: root.containerColor
            monogram: root.monogram
            showsContainer: root.showsGeneratedBackground
        }
    }

    Loader {
        anchors.fill: parent
        active: root.explicitURL.toString() === ""
        sourceComponent: botFace
    }
    AgentCachedAvatarImage {
        anchors.fill: parent
        visible: root.explicitURL.toString() !== ""
        url: root.explicitURL
        size: root.size
        cornerRadius: root.cornerRadius
        priority: AgentAvatars.High
        placeholder: botFace
        failure: botFace
    }
}
