import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// One lane of the operational overview: header with icon, title and count,
// its visible rows (or its empty text) and, when it holds more than a
// collapsed lane shows, the More / Collapse toggle.
Rectangle {
    id: lane

    // DashboardLaneListModel's roles: the lane is its delegate.
    required property string laneID
    required property string title
    required property string icon
    required property string iconColor
    required property string emptyText
    required property int count
    required property bool expanded
    required property bool showsToggle
    required property string toggleText
    required property string toggleIcon
    // The shown entries.
    required property DashboardLaneEntryListModel entries
    signal select(dashboardActivityItem item)
    signal toggle

    objectName: "overviewLane_" + laneID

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
                name: lane.icon
                size: 12
                // A token the theme lacks (none yet) draws in the accent.
                color: Theme[lane.iconColor] ?? Theme.vdAccent
            }
            Text {
                text: lane.title
                font: VdFont.poppinsMedium(13)
                color: Theme.vdTextPrimary
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "laneCount_" + lane.laneID
                text: String(lane.count)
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
            objectName: "laneEmpty_" + lane.laneID
            visible: lane.count === 0
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 13
            Layout.bottomMargin: 13
            wrapMode: Text.Wrap
            text: lane.emptyText
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
        }
        Repeater {
            model: lane.entries
            delegate: ColumnLayout {
                id: rowBlock
                // DashboardLaneEntryListModel's roles.
                required property string itemID
                required property dashboardActivityItem item
                required property string text
                required property string meta
                required property bool openable
                required property bool showsSeparator
                Layout.fillWidth: true
                spacing: 0
                Item {
                    objectName: "laneRow_" + rowBlock.itemID
                    readonly property bool openable: rowBlock.openable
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
                                name: rowBlock.item.icon
                                size: 11
                                color: Theme[rowBlock.item.color]
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                text: rowBlock.text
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
                                text: rowBlock.meta
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: VdFont.poppins(12)
                                color: Theme.vdTextSecondary
                            }
                        }
                        VantorIcon {
                            objectName: "laneRowChevron"
                            visible: rowBlock.openable
                            Layout.leftMargin: 4
                            name: "chevron.right"
                            size: 9
                            color: Theme.faded(Theme.vdTextSecondary, 0.6)
                        }
                    }
                    HoverHandler {
                        enabled: rowBlock.openable
                        cursorShape: Qt.PointingHandCursor
                    }
                    VdClickable {
                        anchors.fill: parent
                        visible: rowBlock.openable
                        accessibleName: rowBlock.text
                        accessibleDescription: rowBlock.meta
                        onClicked: lane.select(rowBlock.item)
                    }
                }
                Rectangle {
                    visible: rowBlock.showsSeparator
                    Layout.fillWidth: true
                    Layout.leftMargin: 34
                    Layout.preferredHeight: 1
                    color: Theme.faded(Theme.vdBorderColor, 0.35)
                }
            }
        }
        Rectangle {
            visible: lane.showsToggle
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.faded(Theme.vdBorderColor, 0.55)
        }
        Item {
            objectName: "laneToggle_" + lane.laneID
            visible: lane.showsToggle
            Layout.fillWidth: true
            implicitHeight: toggleRow.implicitHeight + 18
            RowLayout {
                id: toggleRow
                anchors.centerIn: parent
                spacing: 5
                Text {
                    objectName: "laneToggleText"
                    text: lane.toggleText
                    font: VdFont.poppinsMedium(12)
                    color: Theme.vdAccent
                }
                VantorIcon {
                    name: lane.toggleIcon
                    size: 9
                    color: Theme.vdAccent
                }
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            VdClickable {
                anchors.fill: parent
                accessibleName: lane.toggleText
                onClicked: lane.toggle()
            }
        }
    }
}
