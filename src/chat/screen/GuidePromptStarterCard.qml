import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.Chat

// One of the agent's guide prompts offered in the empty conversation: its
// title in the user's language, the whole prompt as the tooltip. A click
// calls the host's action; the card changes nothing itself.
VdClickable {
    id: root
    objectName: "GuidePromptStarterCard"

    // Both already resolved for the current language.
    property string title: ""
    property string prompt: ""
    readonly property bool isHovered: hover.hovered
    signal tapped()

    implicitHeight: row.implicitHeight + 20
    implicitWidth: 280

    accessibleName: title
    accessibleDescription: prompt
    focusRadius: 10
    onClicked: root.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.vdSurfaceSecondary
        border.width: 1
        border.color: root.isHovered ? Theme.faded(Theme.vdAccent, 0.4) : "transparent"
    }

    Row {
        id: row
        x: 14
        y: 10
        width: root.width - 28
        spacing: 10

        Item {
            width: 16
            height: titleText.implicitHeight > 0 ? Math.min(titleText.implicitHeight, 18) : 16
            VantorIcon {
                anchors.centerIn: parent
                name: "text.bubble"
                size: 13
                color: Theme.faded(Theme.vdTextSecondary, 0.7)
            }
        }
        Text {
            id: titleText
            objectName: "starterCardTitle"
            width: row.width - 26
            text: root.title
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.vdTextSecondary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    ToolTip.visible: root.isHovered && root.prompt !== ""
    ToolTip.delay: 600
    ToolTip.text: root.prompt
}
