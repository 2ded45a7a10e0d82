import QtQuick
import Vantor.Chat

// A real agent's avatar at a given size and corner radius; the avatar
// view's other settings keep their defaults.
AgentAvatarView {
    property real iconSize: 20
    size: iconSize
    width: iconSize
    height: iconSize
}
