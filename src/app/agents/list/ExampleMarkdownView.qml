import QtQuick
import Vantor.Design

// An example turn's markdown, parsed again each time it is built.
MarkdownBlockRenderer {
    objectName: "exampleMarkdownView"
    property string markdown: ""
    blocks: Markdown.parseBlocks(markdown)
}
