pragma ComponentBehavior: Bound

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
        model: root.viewModel ? root.viewModel.agentRows : null
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        delegate: Item {
            id: cell
            required property string agentID
            required property string name
            required property string role
            required property string avatarURL
            required property bool isEnabled
            required property var connectedApps
            required property string monogram
            width: grid.cellWidth
            height: grid.cellHeight
            AgentCard {
                objectName: "agentCard_" + cell.agentID
                width: root.cellWidth
                agentID: cell.agentID
                name: cell.name
                role: cell.role
                avatarURL: cell.avatarURL
                isEnabled: cell.isEnabled
                connectedApps: cell.connectedApps
                monogram: cell.monogram
                onImplicitHeightChanged: grid.tallest = Math.max(grid.tallest, implicitHeight)
                height: grid.tallest
                Component.onCompleted: grid.tallest = Math.max(grid.tallest, implicitHeight)
            }
        }
    }
}
