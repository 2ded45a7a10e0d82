pragma ComponentBehavior: Bound

import QtQuick
import Vantor.Design

// A markdown table: header band, dividers between rows, column separators,
// rounded border. Columns take the width of their content; when the table
// is too narrow for that, the widest columns share what is left and wrap.
Item {
    id: root

    // The header and body cells as styled texts.
    property markdownTableCells table

    readonly property font headerFont: Qt.font({
        family: VdFont.poppins(13).family,
        pixelSize: VdFont.poppins(13).pixelSize,
        weight: Font.DemiBold
    })
    readonly property font bodyFont: VdFont.poppins(13)
    readonly property var columnWidths: width > 0
        ? Markdown.tableColumnWidths(table, headerFont, bodyFont, 16, width) : []
    readonly property int radius: 6

    function columnWidth(column) {
        return column < columnWidths.length ? columnWidths[column] : 0
    }

    implicitHeight: grid.implicitHeight

    // The header band's colour is the only fill in the grid, so rounding its
    // top corners is all the clipping the rounded frame needs.
    Rectangle {
        width: parent.width
        height: headerRow.height
        radius: root.radius
        color: Theme.vdSurfaceSecondary
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: Math.min(parent.height, root.radius)
            visible: root.table.rowCount > 0
            color: parent.color
        }
    }

    Column {
        id: grid
        width: parent.width

        Row {
            id: headerRow
            Repeater {
                model: root.table.columnCount
                Item {
                    required property int index
                    width: root.columnWidth(index)
                    height: headerRow.cellHeight
                    implicitHeight: headerText.height + 12
                    MarkdownText {
                        id: headerText
                        x: 8
                        y: 6
                        width: parent.width - 16
                        preparsed: root.table.headerCell(parent.index)
                        font: root.headerFont
                        maximumLines: 8
                    }
                    Rectangle {
                        visible: parent.index < root.table.columnCount - 1
                        anchors.right: parent.right
                        width: 0.5
                        height: parent.height
                        color: Theme.vdBorderColor
                        opacity: 0.5
                    }
                }
            }
            readonly property real cellHeight: {
                let h = 0
                for (let i = 0; i < children.length; ++i)
                    h = Math.max(h, children[i].implicitHeight || 0)
                return h
            }
        }

        Rectangle {
            width: parent.width
            height: 0.5
            color: Theme.vdBorderColor
            opacity: 0.5
        }

        Repeater {
            model: root.table.rowCount
            Column {
                id: bodyRow
                required property int index
                readonly property int cellCount: root.table.cellCount(index)
                width: grid.width

                Row {
                    id: cells
                    readonly property real cellHeight: {
                        let h = 0
                        for (let i = 0; i < children.length; ++i)
                            h = Math.max(h, children[i].implicitHeight || 0)
                        return h
                    }
                    Repeater {
                        model: bodyRow.cellCount
                        Item {
                            required property int index
                            width: root.columnWidth(index)
                            height: cells.cellHeight
                            implicitHeight: cellText.height + 10
                            MarkdownText {
                                id: cellText
                                x: 8
                                y: 5
                                width: parent.width - 16
                                preparsed: root.table.cell(bodyRow.index, parent.index)
                                font: root.bodyFont
                                maximumLines: 10
                            }
                            Rectangle {
                                visible: parent.index < bodyRow.cellCount - 1
                                anchors.right: parent.right
                                width: 0.5
                                height: parent.height
                                color: Theme.vdBorderColor
                                opacity: 0.5
                            }
                        }
                    }
                }
                Rectangle {
                    visible: bodyRow.index < root.table.rowCount - 1
                    width: parent.width
                    height: visible ? 0.5 : 0
                    color: Theme.vdBorderColor
                    opacity: 0.5
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: root.radius
        border.width: 0.5
        border.color: Theme.vdBorderColor
    }
}
