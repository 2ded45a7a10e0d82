import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.App

// The agents list: one row per entry of the page's list, the default agent
// first while nothing is searched. A row press asks the page to select it;
// the page decides (it may ask about unsaved changes first).
Item {
    id: column
    objectName: "agentListColumn"

    // The page model (AgentSplitModel).
    property var page: null

    ListView {
        id: list
        objectName: "agentList"
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        clip: true
        spacing: 2
        boundsBehavior: Flickable.StopAtBounds
        model: column.page ? column.page.listEntries : []
        ScrollBar.vertical: ScrollBar {}

        delegate: Rectangle {
            id: row
            required property var modelData
            required property int index
            readonly property bool selected: column.page !== null
                                             && column.page.selectedID === modelData.id
            objectName: "agentRow_" + (modelData.id === "" ? "default" : modelData.id)
            x: 12
            width: list.width - 24
            height: 40
            radius: 8
            color: selected ? Theme.vdSidebarSelection
                            : (hover.hovered ? Theme.vdHoverBackground : "transparent")

            HoverHandler { id: hover }
            TapHandler {
                onTapped: column.page.requestSelection(row.modelData.id)
            }

            Text {
                objectName: "agentRowName"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.displayName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: VdFont.poppins(13)
                color: Theme.vdTextPrimary
            }
        }
    }
}
