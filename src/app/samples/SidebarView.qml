import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.App

// The sample channel sidebar: one "Channels" section with a row per channel;
// the chosen row follows the view model's selection both ways.
ListView {
    id: list

    property SidebarViewModel viewModel: null

    clip: true
    spacing: 2
    boundsBehavior: Flickable.StopAtBounds
    model: viewModel ? viewModel.channelRows : null
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    header: Text {
        objectName: "channelsSectionHeader"
        width: list.width
        leftPadding: 10
        topPadding: 8
        bottomPadding: 6
        text: qsTrId("Channels")
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: Theme.vdTextSecondary
    }

    delegate: Rectangle {
        id: cell
        required property string channelID
        required property string name
        required property bool isPrivate
        required property int unreadCount
        readonly property bool selected: list.viewModel !== null
                                         && list.viewModel.selectedChannelID === channelID
        objectName: "channelRow_" + channelID
        width: list.width
        implicitHeight: channelRow.implicitHeight + 12
        radius: 6
        color: selected ? Theme.vdSidebarSelection : cellHover.hovered ? Theme.vdHoverFill : "transparent"
        Accessible.role: Accessible.ListItem
        Accessible.name: name
        Accessible.selected: selected

        ChannelRow {
            id: channelRow
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            name: cell.name
            isPrivate: cell.isPrivate
            unreadCount: cell.unreadCount
        }
        HoverHandler { id: cellHover }
        TapHandler {
            onTapped: if (list.viewModel) list.viewModel.select(cell.channelID)
        }
    }
}
