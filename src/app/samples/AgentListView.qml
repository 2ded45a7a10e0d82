import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The sample agent gallery: the title "Agents" and the cards in three equal
// columns, 16 apart, built as they scroll into view.
Item {
    id: root

    property AgentListViewModel viewModel: null
    readonly property var agents: viewModel ? viewModel.agents : []
    readonly property int columns: 3
    readonly property real gap: 16
    // The grid reaches one gap past the content's right edge, so that three
    // cells of card plus gap fill it exactly.
    readonly property real cellWidth: Math.max(10, grid.width / columns - gap)

    Text {
        id: title
        objectName: "agentListTitle"
        x: 24
        y: 16
        text: qsTrId("Agents")
        font: VdFont.poppinsMedium(17)
        color: Theme.vdTextPrimary
    }

    GridView {
        id: grid
        objectName: "agentGrid"
        anchors.top: title.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        anchors.rightMargin: 24 - root.gap
        anchors.topMargin: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: root.cellWidth + root.gap
        cellHeight: tallest + root.gap
        // One row height for all: the tallest card the sample data makes.
        property real tallest: 100
        model: root.agents
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        delegate: Item {
            required property var modelData
            width: grid.cellWidth
            height: grid.cellHeight
            AgentCard {
                objectName: "agentCard_" + parent.modelData.id
                width: root.cellWidth
                agent: parent.modelData
                onImplicitHeightChanged: grid.tallest = Math.max(grid.tallest, implicitHeight)
                height: grid.tallest
                Component.onCompleted: grid.tallest = Math.max(grid.tallest, implicitHeight)
            }
        }
    }
}
