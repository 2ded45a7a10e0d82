import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.App

// The search results in place of the session list: the "Search Results"
// header, one row per hit or "No results found". The rows' model carries the
// search task, so the task lives exactly as long as this list.
ListView {
    id: list

    property DaemonSidebar view: null
    readonly property SidebarSearchResults results: resultsModel

    // Tab, Shift+Tab and the arrow keys go through the hits in the order
    // they show, on to those scrolled out of sight, which scroll into view
    // as they take the keyboard; Return opens the one that has it.
    readonly property VdTabOrderByPlace tabOrder: VdTabOrderByPlace {
        view: list
    }

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    model: SidebarSearchResults {
        id: resultsModel
        sidebar: list.view
        accentColor: Theme.vdAccent
    }

    Rectangle {
        parent: list
        z: -1
        anchors.fill: parent
        color: Theme.vdSidebarBg
    }

    header: Text {
        objectName: "searchResultsHeader"
        width: list.width
        leftPadding: 18
        topPadding: 8
        bottomPadding: 4
        text: qsTrId("Search Results")
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Medium
        color: Theme.vdTextSecondary
    }

    delegate: SearchResultRow {
        required property int index
        required property var model
        readonly property string identity: model.identity
        objectName: "searchResultRow"
        title: model.title
        metaLine: model.metaLine
        snippetMarkup: model.snippetMarkup
        isSelected: model.isSelected
        width: list.width
        onChosen: resultsModel.choose(index)
    }

    footer: Item {
        width: list.width
        height: resultsModel.count === 0 ? emptyText.implicitHeight + 4 : 0
        visible: resultsModel.count === 0
        Text {
            id: emptyText
            objectName: "searchResultsEmpty"
            x: 6
            y: 2
            width: parent.width - 12
            topPadding: 20
            bottomPadding: 20
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("No results found")
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.vdTextSecondary
        }
    }
}
