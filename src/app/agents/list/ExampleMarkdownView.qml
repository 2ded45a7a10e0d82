import QtQuick
import Vantor.Design

// An example turn's markdown, parsed again each time it is set.
MarkdownBlockRenderer {
    objectName: "exampleMarkdownView"
}
