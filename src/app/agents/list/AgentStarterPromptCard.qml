import QtQuick
import QtQuick.Controls
import Vantor.Design

// A starter prompt: its title beside a bubble symbol, the prompt itself as
// the tooltip. Interactive (highlight, pointer, click) only when it reports
// choices; choosing it sends the prompt, not the title.
Item {
    id: card
    objectName: "agentStarterPromptCard"

    property string title: ""
    property string prompt: ""
    property bool interactive: true
    readonly property bool isHovered: interactive && hover.hovered

    signal select(string prompt)

    implicitHeight: content.implicitHeight + 20

    // What the card lies on: the detail's box.
    property color ground: Theme.faded(Theme.vdSurfaceSecondary, 0.55)
    readonly property color highlight: Theme.faded(Theme.vdTextPrimary, 0.06)

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: card.isHovered ? card.highlight : "transparent"
    }
    HoverHandler {
        id: hover
        cursorShape: card.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    // Tab reaches it while it offers the choice; Space and Return choose it.
    // A screen reader reads the title and, as its description, the prompt.
    VdClickable {
        anchors.fill: parent
        accessibleName: card.title
        accessibleDescription: card.prompt
        actionable: card.interactive
        focusRadius: 8
        onClicked: card.select(card.prompt)
    }
    ToolTip.visible: hover.hovered && card.prompt !== ""
    ToolTip.delay: 600
    ToolTip.text: card.prompt

    Row {
        id: content
        x: 12
        y: 10
        width: card.width - 24
        spacing: 10
        Item {
            width: 16
            height: titleText.implicitHeight
            VantorIcon {
                anchors.centerIn: parent
                name: "text.bubble"
                size: 13
                color: Theme.faded(Theme.vdTextSecondary, 0.7)
            }
        }
        Text {
            id: titleText
            width: content.width - 26
            text: card.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 13
            // On the highlight the secondary text moves the least that
            // still reads (it fell to 4.2:1 on the light card).
            color: card.isHovered ? Theme.readableText(Theme.vdTextSecondary, card.highlight,
                                                       card.ground)
                                  : Theme.vdTextSecondary
        }
    }
}
