import QtQuick
import Vantor.Chat

// The avatar of one agent (unset: the grey face): its picture when its
// avatar reference is an image address, else its generated face.
// `rawAvatarOverride` (a string or undefined) stands in for the agent's own
// reference when present, or always when `usesRawAvatarOverride` is set.
Item {
    id: root

    property avatarAgent agent
    property real size: 24
    property real cornerRadius: -1
    property var rawAvatarOverride: undefined
    property bool usesRawAvatarOverride: false
    property bool showsGeneratedBackground: true

    readonly property agentAvatarLook look: AgentAvatars.look(agent, rawAvatarOverride, usesRawAvatarOverride)

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    AgentRemoteOrBotAvatar {
        anchors.fill: parent
        explicitURL: root.look.url
        iconColor: root.look.iconColor
        containerColor: root.look.containerColor
        monogram: root.look.monogram
        size: root.size
        cornerRadius: root.cornerRadius
        showsGeneratedBackground: root.showsGeneratedBackground
    }
}
