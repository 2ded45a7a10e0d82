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
    // 0 means no limit; longer text is cut at the end of that many lines,
    // with an ellipsis.
    property int maximumLines: 0

    readonly property bool hasPreparsed: preparsed !== undefined && preparsed !== null

    text: maximumLines > 0 && width > 0
          ? Markdown.limitedMarkup(hasPreparsed ? preparsed : null, content, font, width,
                                   maximumLines)
          : hasPreparsed ? Markdown.markup(preparsed) : Markdown.inlineMarkup(content)
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    font: VdFont.poppins(15)
    color: Theme.vdTextPrimary
    linkColor: Theme.vdAccent
    onLinkActivated: link => Markdown.openLink(link)

    HoverHandler {
        cursorShape: root.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
