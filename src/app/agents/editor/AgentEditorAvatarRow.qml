import QtQuick
import QtQuick.Templates as T
import Vantor.Design
import Vantor.Chat
import Vantor.App

// The named agent's avatar, centred, as a button without a button look: a
// picked image that decodes, else the agent's remote picture, else its
// generated face; a pencil badge at the lower right. A click asks for the
// avatar picker.
Item {
    id: row

    property AgentEditorViewModel viewModel: null
    signal pickerRequested()

    readonly property alias look: look

    objectName: "agentEditorAvatarRow"
    implicitHeight: 64 + 16

    AgentEditorAvatarLook {
        id: look
        viewModel: row.viewModel
    }

    T.AbstractButton {
        id: button
        objectName: "agentEditorAvatarButton"
        anchors.centerIn: parent
        width: 64
        height: 64
        hoverEnabled: true
        onClicked: row.pickerRequested()
        // A picture without a label: a screen reader reads what it opens.
        Accessible.name: qsTrId("Choose Avatar")
        Accessible.onPressAction: clicked()
        // Return and Enter open the picker as Space does; the focus ring
        // shows that it has the keyboard.
        Keys.onReturnPressed: (event) => button.pressFromKeyboard(event)
        Keys.onEnterPressed: (event) => button.pressFromKeyboard(event)
        function pressFromKeyboard(event) {
            event.accepted = true
            if (!event.isAutoRepeat)
                clicked()
        }
        VdFocusRing {
            shown: button.visualFocus
            targetRadius: 32
        }
        background: Item {}
        contentItem: Item {
            VdRoundedImage {
                objectName: "avatarPicked"
                anchors.fill: parent
                visible: look.kind === "picked"
                source: look.pickedImageSource
                cornerRadius: -1
            }
            // The remote picture, with the generated face standing in while
            // it loads and when it fails; the generated face alone when there
            // is no picture.
            AgentRemoteOrBotAvatar {
                objectName: look.kind === "remote" ? "avatarRemote" : "avatarGenerated"
                anchors.fill: parent
                visible: look.kind !== "picked"
                size: 64
                explicitURL: look.kind === "remote" ? look.remoteURL : ""
                iconColor: look.iconColor
                containerColor: look.containerColor
                monogram: look.monogram
                showsGeneratedBackground: true
            }
            Rectangle {
                objectName: "avatarBadge"
                width: 20
                height: 20
                radius: 10
                x: 64 - width + 4
                y: 64 - height + 4
                color: Theme.vdAccent
                border.width: 1.5
                border.color: Theme.vdSurface
                VantorIcon {
                    anchors.centerIn: parent
                    name: "pencil"
                    size: 11
                    color: "white"
                }
            }
        }
        PointerCursor {}
    }
}
