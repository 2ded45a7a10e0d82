import QtQuick
import QtQuick.Layouts
import Vantor.Design

// One agent of the sample gallery: avatar, name, role, enabled dot and the
// connected apps as badges. No actions.
Rectangle {
    id: card

    // { id, name, role, avatarURL, isEnabled, connectedApps, monogram }
    property var agent: ({})
    readonly property var apps: agent && agent.connectedApps ? agent.connectedApps : []
    readonly property var pair: AgentAvatarPalette.pairForSeed(agent ? agent.id : "")

    implicitHeight: Math.max(100, content.implicitHeight + 32)
    radius: 10
    color: Theme.vdSurfaceSecondary
    clip: true

    PointerCursor { }

    ColumnLayout {
        id: content
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item {
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                AgentBotAvatar {
                    objectName: "agentCardBot"
                    anchors.fill: parent
                    visible: photo.status !== VdRoundedImage.Ready
                    size: 32
                    iconColor: card.pair.bottom
                    containerColor: card.pair.containerTint
                    monogram: (card.agent && card.agent.monogram) || ""
                    showsContainer: true
                }
                VdRoundedImage {
                    id: photo
                    anchors.fill: parent
                    visible: status === VdRoundedImage.Ready
                    source: card.agent && card.agent.avatarURL ? card.agent.avatarURL : ""
                    cornerRadius: 16
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "agentCardName"
                    Layout.fillWidth: true
                    text: (card.agent && card.agent.name) || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VdFont.poppinsMedium(14)
                    color: Theme.vdTextPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: (card.agent && card.agent.role) || ""
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                }
            }
            StatusDot {
                objectName: "agentCardStatus"
                isOnline: card.agent ? card.agent.isEnabled === true : false
            }
        }

        Flow {
            objectName: "agentCardApps"
            visible: card.apps.length > 0
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: card.apps
                delegate: Badge {
                    required property string modelData
                    text: modelData
                    color: Theme.vdAccent
                }
            }
        }
    }
}
