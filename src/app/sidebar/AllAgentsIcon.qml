import QtQuick
import Vantor.Design

// The generic bot face that stands for "all agents": no container, no
// monogram, the secondary text colour.
AgentBotAvatar {
    size: 20
    cornerRadius: 5
    width: 20
    height: 20
    iconColor: Theme.vdTextSecondary
    containerColor: Qt.rgba(0.945, 0.945, 0.945, 1)
    monogram: ""
    showsContainer: false
}
