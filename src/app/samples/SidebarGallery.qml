import QtQuick
import Vantor.Design
import Vantor.Chat
import Vantor.App

// The sidebar's rows in every style and state, the three kinds of group
// headers and the load-more button, from sample values. Shown by the design
// gallery's "Sidebar" tab (--gallery-sidebar); --sample-dark starts it in the
// dark appearance.
Rectangle {
    id: root
    color: Theme.vdSurface
    implicitWidth: 1400
    implicitHeight: 900

    Component.onCompleted: {
        if (Qt.application.arguments.indexOf("--sample-dark") >= 0)
            Theme.setAppearanceOverride(1)
    }

    readonly property real columnWidth: 300

    component Heading: Text {
        font: VdFont.vdLabel
        color: Theme.vdTextPrimary
        topPadding: 10
        bottomPadding: 2
    }
    component Caption: Text {
        font.pixelSize: 10
        color: Theme.vdTextSecondary
        textFormat: Text.PlainText
    }

    function sample(id, title, extra) {
        const row = { "id": id, "title": title, "isPinned": false, "isFavorite": false,
                      "hasUnreadResult": false, "hasPartialResult": false, "kind": "", "projectID": "" }
        for (const key in extra)
            row[key] = extra[key]
        return row
    }
    readonly property avatarAgent writer: AgentAvatars.sampleAgent("writer", "Writer", undefined)

    Row {
        x: 24
        y: 16
        spacing: 40

        Column {
            width: root.columnWidth
            spacing: 2
            Heading { text: "Session rows" }
            Caption { text: "recent" }
            SessionListRow { width: parent.width; row: root.sample("a", "Quarterly report draft", {}); agentIcon: root.writer }
            Caption { text: "selected" }
            SessionListRow { width: parent.width; row: root.sample("b", "Refactor the billing module", {}); isSelected: true; agentIcon: root.writer }
            Caption { text: "hovered, with session actions" }
            SessionListRow { width: parent.width; row: root.sample("c", "Trip itinerary", {}); previewHovered: true; showsDelete: true }
            Caption { text: "awaiting approval" }
            SessionListRow { width: parent.width; row: root.sample("d", "Clean up the downloads folder", {}); style: SessionListRow.InProgress; isAwaitingApproval: true }
            Caption { text: "running" }
            SessionListRow { width: parent.width; row: root.sample("e", "Research competitors", {}); style: SessionListRow.InProgress; agentIcon: root.writer }
            Caption { text: "pinned and favourite" }
            SessionListRow { width: parent.width; row: root.sample("f", "Weekly planning", { "isPinned": true, "isFavorite": true }) }
            Caption { text: "draft" }
            SessionListRow { width: parent.width; row: root.sample("g", "New task", {}); style: SessionListRow.Draft }
            Caption { text: "scheduled" }
            SessionListRow { width: parent.width; row: root.sample("h", "Morning news digest", { "kind": "schedule" }) }
            Caption { text: "project chip" }
            SessionListRow { width: parent.width; row: root.sample("i", "Landing page copy", { "projectID": "p1" }); projectName: "Website relaunch" }
            Caption { text: "partial result (warning dot), unread result (success dot)" }
            SessionListRow { width: parent.width; row: root.sample("j", "Summarise the contract", { "hasPartialResult": true, "hasUnreadResult": true }) }
            SessionListRow { width: parent.width; row: root.sample("k", "Translate the FAQ", { "hasUnreadResult": true }) }
            Caption { text: "editing" }
            SessionListRow { width: parent.width; row: root.sample("l", "Rename me", {}); isEditing: true }
            Caption { text: "quick-switch numbers revealed" }
            SessionListRow { width: parent.width; row: root.sample("m", "Budget spreadsheet", { "isFavorite": true }); quickSwitchSlots: ({ "m": 3 }); quickSwitchRevealed: true }
            SessionListRow { width: parent.width; row: root.sample("n", "<b>Markup</b> stays plain text", {}); quickSwitchSlots: ({ "m": 3 }); quickSwitchRevealed: true }
        }

        Column {
            width: root.columnWidth
            spacing: 2
            Heading { text: "Folder headers" }
            SessionProjectHeaderRow { width: parent.width; group: ({ "id": "/home/ada/work", "title": "work", "fullPath": "/home/ada/work", "sessionCount": 12, "isPinned": false }) }
            SessionProjectHeaderRow { width: parent.width; group: ({ "id": "/home/ada/site", "title": "site", "fullPath": "/home/ada/site", "sessionCount": 4, "isPinned": true }); previewHovered: true; awaitingCount: 2 }
            SessionProjectHeaderRow { width: parent.width; group: ({ "id": "__vantor_unlinked_project__", "title": "No folder", "sessionCount": 3 }); runningCount: 1 }
            Heading { text: "Project headers" }
            ProjectEntityHeaderRow { width: parent.width; group: ({ "id": "p1", "title": "Website relaunch", "colorName": "blue", "sessionCount": 5 }); awaitingCount: 1; runningCount: 3 }
            ProjectEntityHeaderRow { width: parent.width; group: ({ "id": "p2", "title": "Garden", "colorName": "green", "sessionCount": 2 }); previewHovered: true }
            ProjectEntityHeaderRow { width: parent.width; group: ({ "id": "p3", "title": "Custom colour name", "colorName": "teal", "sessionCount": 1 }) }
            ProjectEntityHeaderRow { width: parent.width; group: ({ "id": "__vantor_unfiled_project__", "title": "No project", "sessionCount": 7 }) }
            Heading { text: "Date headers" }
            SessionGroupHeaderRow { width: parent.width; icon: "clock"; title: "Today"; runningCount: 4 }
            SessionGroupHeaderRow { width: parent.width; icon: "clock"; title: "Yesterday"; isCollapsed: true; previewHovered: true }
            Heading { text: "Load more" }
            SidebarSessionLoadMoreButton { width: parent.width; label: "Load earlier sessions"; systemImage: "arrow.down" }
            SidebarSessionLoadMoreButton { width: parent.width; label: "Loading…"; isLoading: true }
            SidebarSessionLoadMoreButton { width: parent.width; label: "Show more"; contentAlignment: Qt.AlignHCenter }
        }

        Column {
            width: root.columnWidth
            spacing: 2
            Heading { text: "Search" }
            Caption { text: "field and organize-and-filter button" }
            Row {
                spacing: 5
                SidebarSearchField { width: root.columnWidth - 48; height: 30 }
                SessionListControlsDropdown {}
            }
            Caption { text: "results: plain, selected (matches in the accent colour)" }
            SearchResultRow {
                width: parent.width
                title: "Meeting notes"
                metaLine: "site \u00B7 Writer"
                snippetMarkup: "Notes &amp; &lt;b&gt;tags&lt;/b&gt; about the <b><font color=\"" + Theme.vdAccent + "\">Report</font></b> draft"
            }
            SearchResultRow {
                width: parent.width
                title: "Quarterly report"
                metaLine: "Default"
                isSelected: true
                snippetMarkup: "Write the <b><font color=\"" + Theme.vdAccent + "\">report</font></b> for Q3, then the <b><font color=\"" + Theme.vdAccent + "\">report</font></b> summary for the board and the team"
            }
            Caption { text: "error placeholder" }
            SidebarErrorPlaceholder { width: parent.width; height: 90; message: "Could not load sessions" }
        }
    }
}
