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

    // The faces' colours are deep tones made for a light surface; on a dark
    // one the same hues, brightened, keep the glyph and its pale container
    // in sight.
    function forAppearance(c) {
        return Theme.dark && c.hslLightness < 0.5 ? Qt.lighter(c, 1.6) : c
    }

    Component {
        id: botFace
        AgentBotAvatar {
            size: root.size
            cornerRadius: root.cornerRadius
            iconColor: root.forAppearance(root.iconColor)
            containerColor: Theme.dark ? Qt.rgba(root.forAppearance(root.containerColor).r,
                                                 root.forAppearance(root.containerColor).g,
                                                 root.forAppearance(root.containerColor).b,
                                                 Math.min(1, root.containerColor.a * 2))
                                       : root.containerColor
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
