import QtQuick
import QtQuick.Controls
import Vantor.Design

// A name from a channel record (a bot, an account, a workspace, a chat, an
// id) on one line, cut with "…" where the row is narrower than it. The whole
// name shows on hover while it is cut, and is what a screen reader reads.
Text {
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    readonly property bool showsWholeTextOnHover: true
    HoverHandler { id: nameHover }
    ToolTip.visible: nameHover.hovered && truncated
    ToolTip.text: text
    ToolTip.delay: 500
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
