import QtQuick
import Vantor.Design

// Draws a short markdown text split into blocks (see MarkdownBlockSource):
// one view per block, 8 points apart.
Column {
    id: root

    property string markdown: ""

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

    MarkdownBlockSource {
        id: blockSource
        markdown: root.markdown
    }

    Repeater {
        model: blockSource.blocks

        // The block's fields, read by the view loaded for its kind; styled
        // texts are values made by the markdown code and drawn through
        // MarkdownText.
        Loader {
            id: blockLoader
            required property string kind
            required property var text
            required property int level
            required property string language
            required property string code
            required property var items
            required property list<string> itemNumbers
            required property markdownTableCells table
            width: root.width
            sourceComponent: {
                switch (kind) {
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

            Component {
                id: paragraphView
                MarkdownText {
                    preparsed: blockLoader.text
                }
            }

            Component {
                id: headingView
                Item {
                    id: heading
                    readonly property int level: blockLoader.level
                    implicitHeight: headingText.height + headingText.y
                    MarkdownText {
                        id: headingText
                        y: heading.level < 3 ? 4 : 2
                        width: parent.width
                        preparsed: blockLoader.text
                        font.family: Qt.application.font.family
                        font.pixelSize: root.headingSize(heading.level)
                        font.weight: Font.DemiBold
                    }
                }
            }

            Component {
                id: codeView
                Rectangle {
                    id: codeBlock
                    readonly property string language: blockLoader.language
                    readonly property string code: blockLoader.code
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
                                    text: codeBlock.language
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
                                    code: codeBlock.code
                                }
                            }
                        }
                        Text {
                            width: parent.width
                            leftPadding: 10
                            rightPadding: 10
                            topPadding: 4
                            bottomPadding: 4
                            text: codeBlock.code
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
                        preparsed: blockLoader.text
                        font.italic: true
                        color: Theme.vdTextSecondary
                        maximumLines: 20
                    }
                }
            }

            Component {
                id: bulletView
                Column {
                    id: bulletList
                    readonly property var items: blockLoader.items
                    spacing: 4
                    Repeater {
                        model: bulletList.items.length
                        Row {
                            required property int index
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
                                preparsed: bulletList.items[parent.index]
                                maximumLines: 15
                            }
                        }
                    }
                }
            }

            Component {
                id: orderedView
                Column {
                    id: orderedList
                    readonly property var items: blockLoader.items
                    readonly property list<string> numbers: blockLoader.itemNumbers
                    spacing: 4
                    Repeater {
                        model: orderedList.numbers.length
                        Row {
                            required property int index
                            width: parent.width
                            spacing: 6
                            Text {
                                id: marker
                                // The number as written in the source; never renumbered.
                                text: orderedList.numbers[parent.index] + "."
                                width: Math.max(20, implicitWidth)
                                horizontalAlignment: Text.AlignRight
                                font: VdFont.poppins(15)
                                color: Theme.vdTextSecondary
                            }
                            MarkdownText {
                                width: parent.width - marker.width - parent.spacing
                                preparsed: orderedList.items[parent.index]
                                maximumLines: 15
                            }
                        }
                    }
                }
            }

            Component {
                id: tableView
                MarkdownTable {
                    table: blockLoader.table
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
    }
}
