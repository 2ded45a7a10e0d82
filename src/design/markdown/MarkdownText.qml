import QtQuick
import Vantor.Design

// One run of inline-styled markdown, no block layout. Shows `preparsed` (a
// styled text made by the markdown code) when given, otherwise styles
// `content`. The markup comes from our own styled runs with every input
// character escaped, so no HTML of the input reaches the view.
Text {
    id: root

    property string content: ""
    property var preparsed: undefined
    // 0 means no limit; longer text is cut after that many lines.
    property int maximumLines: 0

    readonly property bool hasPreparsed: preparsed !== undefined && preparsed !== null

    text: hasPreparsed ? Markdown.markup(preparsed) : Markdown.inlineMarkup(content)
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    font: VdFont.poppins(15)
    color: Theme.vdTextPrimary
    linkColor: Theme.vdAccent
    height: maximumLines > 0 ? Math.min(implicitHeight, maximumLines * metrics.lineSpacing)
                             : implicitHeight
    clip: maximumLines > 0

    onLinkActivated: link => Markdown.openLink(link)

    FontMetrics {
        id: metrics
        font: root.font
    }

    HoverHandler {
        cursorShape: root.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
