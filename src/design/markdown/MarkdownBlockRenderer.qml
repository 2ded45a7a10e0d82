import QtQuick
import Vantor.Design

// Draws a message split into blocks (see Markdown.parseBlocks and
// blocksForView): one view per block, 8 points apart. Parses nothing itself.
Column {
    id: root

    // Maps with a "kind" and the block's fields; styled texts are values
    // made by the markdown code and drawn through MarkdownText.
    property var blocks: []

    spacing: 8

    function headingSize(level) {
        switch (level) {
        case 1: return 20
        case 2: return 18
        case 3: return 16
        case 4: return 15
        case 5: return 14
        default: return 13
        }
    }

    Repeater {
        model: root.blocks

        Loader {
            required property var modelData
            readonly property var block: modelData
            width: root.width
            sourceComponent: {
                switch (modelData.kind) {
                case "paragraph": return paragraphView
                case "heading": return headingView
                case "codeBlock": return codeView
                case "blockquote": return quoteView
                case "bulletList": return bulletView
                case "orderedList": return orderedView
                case "table": return tableView
                case "horizontalRule": return ruleView
                default: return null
                }
            }
        }
    }

    Component {
        id: paragraphView
        MarkdownText {
            preparsed: parent.block.text
        }
    }

    Component {
        id: headingView
        Item {
            readonly property int level: parent.block.level
            implicitHeight: headingText.height + headingText.y
            MarkdownText {
                id: headingText
                y: parent.level < 3 ? 4 : 2
                width: parent.width
                preparsed: parent.parent.block.text
                font.family: Qt.application.font.family
                font.pixelSize: root.headingSize(parent.level)
                font.weight: Font.DemiBold
            }
        }
    }

    Component {
        id: codeView
        Rectangle {
            readonly property var block: parent.block
            implicitHeight: codeColumn.implicitHeight
            color: Theme.vdSurfaceSecondary
            radius: 6
            clip: true

            Column {
                id: codeColumn
                width: parent.width

                Item {
                    width: parent.width
                    height: header.implicitHeight + 6 + 2
                    Item {
                        id: header
                        x: 10
                        y: 6
                        width: parent.width - 20
                        implicitHeight: Math.max(languageLabel.implicitHeight, copyButton.implicitHeight)
                        Text {
                            id: languageLabel
                            anchors.verticalCenter: parent.verticalCenter
                            visible: text !== ""
                            text: block.language
                            textFormat: Text.PlainText
                            font.family: "monospace"
                            font.pixelSize: 10
                            font.weight: Font.Medium
                            color: Theme.vdTextSecondary
                        }
                        CodeBlockCopyButton {
                            id: copyButton
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            code: block.code
                        }
                    }
                }
                Text {
                    width: parent.width
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 4
                    bottomPadding: 4
                    text: block.code
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: "monospace"
                    font.pixelSize: 12
                    color: Theme.vdTextPrimary
                }
            }
        }
    }

    Component {
        id: quoteView
        Item {
            implicitHeight: quoteText.height + 4
            Rectangle {
                y: 2
                width: 3
                height: quoteText.height
                radius: 1.5
                color: Theme.vdTextSecondary
                opacity: 0.4
            }
            MarkdownText {
                id: quoteText
                x: 3 + 8
                y: 2
                width: parent.width - x
                preparsed: parent.parent.block.text
                font.italic: true
                color: Theme.vdTextSecondary
                maximumLines: 20
            }
        }
    }

    Component {
        id: bulletView
        Column {
            spacing: 4
            Repeater {
                model: parent.parent.block.items
                Row {
                    required property var modelData
                    width: parent.width
                    spacing: 6
                    Text {
                        id: bullet
                        text: qsTrId("\u2022")
                        font: VdFont.poppins(15)
                        color: Theme.vdTextSecondary
                    }
                    MarkdownText {
                        width: parent.width - bullet.width - parent.spacing
                        preparsed: parent.modelData
                        maximumLines: 15
                    }
                }
            }
        }
    }

    Component {
        id: orderedView
        Column {
            spacing: 4
            Repeater {
                model: parent.parent.block.items
                Row {
                    required property var modelData
                    width: parent.width
                    spacing: 6
                    Text {
                        id: marker
                        // The number as written in the source; never renumbered.
                        text: parent.modelData.index + "."
                        width: Math.max(20, implicitWidth)
                        horizontalAlignment: Text.AlignRight
                        font: VdFont.poppins(15)
                        color: Theme.vdTextSecondary
                    }
                    MarkdownText {
                        width: parent.width - marker.width - parent.spacing
                        preparsed: parent.modelData.text
                        maximumLines: 15
                    }
                }
            }
        }
    }

    Component {
        id: tableView
        MarkdownTable {
            header: parent.block.header
            rows: parent.block.rows
        }
    }

    Component {
        id: ruleView
        Item {
            implicitHeight: 0.5 + 8
            Rectangle {
                y: 4
                width: parent.width
                height: 0.5
                color: Theme.vdBorderColor
                opacity: 0.5
            }
        }
    }
}
