import QtQuick
import QtQuick.Layouts
import Vantor.Design

// One lane of the operational overview: header with icon, title and count,
// its visible rows (or its empty text) and, when it holds more than a
// collapsed lane shows, the More / Collapse toggle.
Rectangle {
    id: lane

    // A lane of DashboardOverviewModel.lanes.
    property var laneData: ({ id: "", title: "", color: "vdAccent", emptyText: "", count: 0,
                              expanded: false, showsToggle: false, toggleText: "", rows: [],
                              toggleIcon: "", icon: "" })
    signal select(var item)
    signal toggle

    color: Theme.vdSurface
    radius: 10
    clip: true
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            spacing: 7
            VantorIcon {
                name: lane.laneData.icon
                size: 12
                color: Theme[lane.laneData.color]
            }
            Text {
                text: lane.laneData.title
                font: VdFont.poppinsMedium(13)
                color: Theme.vdTextPrimary
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "laneCount_" + lane.laneData.id
                text: String(lane.laneData.count)
                font.family: VdFont.poppins(12).family
                font.pixelSize: 12
                color: Theme.vdTextSecondary
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.faded(Theme.vdBorderColor, 0.55)
        }
        Text {
            objectName: "laneEmpty_" + lane.laneData.id
            visible: lane.laneData.count === 0
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 13
            Layout.bottomMargin: 13
            wrapMode: Text.Wrap
            text: lane.laneData.emptyText
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
        }
        Repeater {
            model: lane.laneData.rows
            delegate: ColumnLayout {
                id: rowBlock
                required property var modelData
                Layout.fillWidth: true
                spacing: 0
                Item {
                    objectName: "laneRow_" + rowBlock.modelData.item.id
                    readonly property bool openable: rowBlock.modelData.openable
                    Layout.fillWidth: true
                    implicitHeight: rowContent.implicitHeight + 18
                    RowLayout {
                        id: rowContent
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        anchors.topMargin: 9
                        anchors.bottomMargin: 9
                        spacing: 8
                        Item {
                            Layout.preferredWidth: 16
                            Layout.preferredHeight: 16
                            VantorIcon {
                                anchors.centerIn: parent
                                name: rowBlock.modelData.item.icon
                                size: 11
                                color: Theme[rowBlock.modelData.item.color]
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                text: rowBlock.modelData.text
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font: VdFont.poppins(13)
                                color: Theme.vdTextPrimary
                            }
                            Text {
                                objectName: "laneRowMeta"
                                Layout.fillWidth: true
                                text: rowBlock.modelData.meta
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: VdFont.poppins(12)
                                color: Theme.vdTextSecondary
                            }
                        }
                        VantorIcon {
                            objectName: "laneRowChevron"
                            visible: rowBlock.modelData.openable
                            Layout.leftMargin: 4
                            name: "chevron.right"
                            size: 9
                            color: Theme.faded(Theme.vdTextSecondary, 0.6)
                        }
                    }
                    HoverHandler {
                        enabled: rowBlock.modelData.openable
                        cursorShape: Qt.PointingHandCursor
                    }
                    VdClickable {
                        anchors.fill: parent
                        visible: rowBlock.modelData.openable
                        accessibleName: rowBlock.modelData.text
                        accessibleDescription: rowBlock.modelData.meta
                        onClicked: lane.select(rowBlock.modelData.item)
                    }
                }
                Rectangle {
                    visible: rowBlock.modelData.showsSeparator
                    Layout.fillWidth: true
                    Layout.leftMargin: 34
                    Layout.preferredHeight: 1
                    color: Theme.faded(Theme.vdBorderColor, 0.35)
                }
            }
        }
        Rectangle {
            visible: lane.laneData.showsToggle
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.faded(Theme.vdBorderColor, 0.55)
        }
        Item {
            objectName: "laneToggle_" + lane.laneData.id
            visible: lane.laneData.showsToggle
            Layout.fillWidth: true
            implicitHeight: toggleRow.implicitHeight + 18
            RowLayout {
                id: toggleRow
                anchors.centerIn: parent
                spacing: 5
                Text {
                    objectName: "laneToggleText"
                    text: lane.laneData.toggleText
                    font: VdFont.poppinsMedium(12)
                    color: Theme.vdAccent
                }
                VantorIcon {
                    name: lane.laneData.toggleIcon
                    size: 9
                    color: Theme.vdAccent
                }
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            VdClickable {
                anchors.fill: parent
                accessibleName: lane.laneData.toggleText
                onClicked: lane.toggle()
            }
        }
    }
}
