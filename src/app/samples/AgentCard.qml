import QtQuick
import QtQuick.Layouts
import Vantor.Design

// One agent of the sample gallery: avatar, name, role, enabled dot and the
// connected apps as badges. No actions.
Rectangle {
    id: card

    property string agentID
    property string name
    property string role
    // Empty without a picture.
    property string avatarURL
    property bool isEnabled: false
    property var connectedApps: []
    // The name's first user-perceived character.
    property string monogram
    readonly property var pair: AgentAvatarPalette.pairForSeed(agentID)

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
                    monogram: card.monogram
                    showsContainer: true
                }
                VdRoundedImage {
                    id: photo
                    anchors.fill: parent
                    visible: status === VdRoundedImage.Ready
                    source: card.avatarURL
                    cornerRadius: 16
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "agentCardName"
                    Layout.fillWidth: true
                    text: card.name
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VdFont.poppinsMedium(14)
                    color: Theme.vdTextPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: card.role
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                }
            }
            StatusDot {
                objectName: "agentCardStatus"
                isOnline: card.isEnabled
            }
        }

        Flow {
            objectName: "agentCardApps"
            visible: card.connectedApps && card.connectedApps.length > 0
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: card.connectedApps
                delegate: Badge {
                    required property string modelData
                    text: modelData
                    color: Theme.vdAccent
                }
            }
        }
    }
}
