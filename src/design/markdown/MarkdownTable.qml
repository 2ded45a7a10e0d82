import QtQuick
import Vantor.Design

// A markdown table: header band, dividers between rows, column separators,
// rounded border. Columns share the width equally.
Item {
    id: root

    property var header: []
    property var rows: []

    readonly property int columnCount: Math.max(1, header.length)
    readonly property real columnWidth: width / columnCount

    implicitHeight: grid.implicitHeight

    Column {
        id: grid
        width: parent.width

        Row {
            id: headerRow
            Repeater {
                model: root.header
                Rectangle {
                    required property var modelData
                    required property int index
                    width: root.columnWidth
                    height: headerRow.cellHeight
                    implicitHeight: headerText.height + 12
                    color: Theme.vdSurfaceSecondary
                    MarkdownText {
                        id: headerText
                        x: 8
                        y: 6
                        width: parent.width - 16
                        preparsed: parent.modelData
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        maximumLines: 8
                    }
                    Rectangle {
                        visible: parent.index < root.header.length - 1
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
            model: root.rows
            Column {
                id: bodyRow
                required property var modelData
                required property int index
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
                        model: bodyRow.modelData
                        Item {
                            required property var modelData
                            required property int index
                            width: root.columnWidth
                            height: cells.cellHeight
                            implicitHeight: cellText.height + 10
                            MarkdownText {
                                id: cellText
                                x: 8
                                y: 5
                                width: parent.width - 16
                                preparsed: parent.modelData
                                font.pixelSize: 13
                                maximumLines: 10
                            }
                            Rectangle {
                                visible: parent.index < bodyRow.modelData.length - 1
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
                    visible: bodyRow.index < root.rows.length - 1
                    width: parent.width
                    height: visible ? 0.5 : 0
                    color: Theme.vdBorderColor
                    opacity: 0.5
                }
            }
        }
    }

    // Frame drawn over the content; the rounded corners are approximated by
    // the frame, as the content is not clipped to a rounded shape.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: 6
        border.width: 0.5
        border.color: Theme.vdBorderColor
    }
}
