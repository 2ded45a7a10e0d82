import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The card that sorts what the agents are doing into three lanes side by
// side (attention, active, results), as many columns as fit between 220
// and 360 points wide. Each lane expands on its own; an entry that can be
// opened reports select, the view-all button showAll.
Rectangle {
    id: overview
    objectName: "dashboardOperationalOverview"

    // The page's running tasks and recent activity.
    property alias items: overviewModel.items
    property alias agentDisplayNames: overviewModel.agentDisplayNames
    property int collapsedItemLimit: 4
    readonly property alias model: overviewModel

    signal select(dashboardActivityItem item)
    signal showAll

    color: Theme.faded(Theme.vdSurfaceSecondary, 0.45)
    radius: 14
    border.width: 1
    border.color: Theme.faded(Theme.vdBorderColor, 0.55)
    implicitHeight: card.implicitHeight + 28

    DashboardOverviewModel {
        id: overviewModel
        collapsedItemLimit: overview.collapsedItemLimit
    }

    ColumnLayout {
        id: card
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: qsTrId("Dashboard.Operations.Title")
                font: VdFont.poppinsMedium(14)
                color: Theme.vdTextPrimary
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "overviewViewAll"
                text: qsTrId("Dashboard.Operations.ViewAll")
                font: VdFont.poppins(13)
                color: Theme.vdAccent
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                VdClickable {
                    anchors.fill: parent
                    accessibleRole: Accessible.Link
                    accessibleName: parent.text
                    onClicked: overview.showAll()
                }
            }
        }

        Flow {
            id: grid
            Layout.fillWidth: true
            spacing: 12
            // As many columns as fit at 220 or more, none wider than 360.
            // Measured on the card, not on the flow, whose width follows its lanes.
            readonly property real available: card.width
            readonly property int columns: Math.max(1, Math.floor((available + spacing) / (220 + spacing)))
            readonly property real columnWidth: Math.min(360, (available - spacing * (columns - 1)) / columns)
            Repeater {
                model: overviewModel.lanes
                delegate: DashboardOverviewLane {
                    id: laneView
                    width: grid.columnWidth
                    onSelect: item => overview.select(item)
                    onToggle: overviewModel.toggleLane(laneView.laneID)
                }
            }
        }
    }
}
