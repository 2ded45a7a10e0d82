import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The activity feed and the operational overview over sample entries, until
// the dashboard page shows them. Shown by the design gallery's "Dashboard"
// tab (--gallery-dashboard); --gallery-feed-type=<type> starts the feed
// filtered by that event type, --gallery-expand-lane=<lane> starts that
// lane expanded, --sample-dark the dark appearance. Nothing is sent
// anywhere.
Rectangle {
    id: root
    color: Theme.vdSurfaceSecondary
    implicitWidth: 1400
    implicitHeight: 900

    function argument(prefix) {
        const args = Qt.application.arguments
        for (let i = 0; i < args.length; ++i)
            if (args[i].startsWith(prefix))
                return args[i].substring(prefix.length)
        return ""
    }

    function minutesAgo(minutes) {
        return new Date(Date.now() - minutes * 60000)
    }

    function entry(id, type, icon, color, text, minutes, scope, agent, bucket, sessionID) {
        return {
            id: id, icon: icon, color: color, text: text, timestamp: minutesAgo(minutes),
            scope: scope, agent: agent, sessionID: sessionID, type: type, bucket: bucket,
            approvalRequestID: type === "awaitingApproval" ? "req-" + id : null
        }
    }

    readonly property var agentNames: ({ "agent-4f9c2a": "Research Assistant", "writer": "Writer" })
    readonly property var sampleItems: [
        entry("r1", "inProgress", "arrow.triangle.2.circlepath", "vdInfo", "Summarise this week's support tickets", 3, "named", "writer", "scheduled", "s-r1"),
        entry("r2", "inProgress", "arrow.triangle.2.circlepath", "vdInfo", "Compare the three hosting offers", 9, "default", "", "direct", "s-r2"),
        entry("a1", "awaitingApproval", "exclamationmark.circle", "vdWarning", "Run shell command needs approval", 1, "named", "writer", "direct", "s-a1"),
        entry("a2", "failed", "xmark.circle", "vdDestructive", "agent-4f9c2a: The model provider rejected the request", 14, "named", "agent-4f9c2a", "slack", "s-a2"),
        entry("a3", "awaitingApproval", "exclamationmark.circle", "vdWarning", "Send e-mail needs approval", 22, "named", "writer", "wecom", "s-a3"),
        entry("a4", "failed", "heart.fill", "vdWarning", "Writer: The nightly digest has no sources", 48, "named", "writer", "direct", null),
        entry("a5", "failed", "xmark.circle", "vdDestructive", "Scheduled run by Writer failed: timeout", 95, "named", "writer", "scheduled", "s-a5"),
        entry("a6", "awaitingApproval", "exclamationmark.circle", "vdWarning", "Write file needs approval", 130, "unknown", "", "other", null),
        entry("a7", "failed", "xmark.circle", "vdDestructive", "The engine stopped the run", 1500, "default", "", "direct", "s-a7"),
        entry("c1", "completed", "checkmark.circle", "vdSuccess", "Writer: Drafted the release notes for 2.4 with the three fixes", 5, "named", "writer", "slack", "s-c1"),
        entry("c2", "partial", "exclamationmark.circle", "vdWarning", "agent-4f9c2a: Found 14 of 20 sources · Partial", 40, "named", "agent-4f9c2a", "direct", "s-c2"),
        entry("c3", "completed", "checkmark.circle", "vdSuccess", "Daily market brief finished", 1450, "named", "writer", "scheduled", "s-c3"),
        entry("i1", "inbound", "arrow.down.circle", "vdAccent", "Slack / Sam: can you check the deploy?", 7, "named", "writer", "slack", "s-i1"),
        entry("i2", "inbound", "bell.fill", "vdAccent", "Build done - All green", 3000, "unknown", "", "direct", null)
    ]

    Component.onCompleted: {
        if (Qt.application.arguments.indexOf("--sample-dark") >= 0)
            Theme.setAppearanceOverride(1)
        feed.typeFilter = argument("--gallery-feed-type=")
        const lane = argument("--gallery-expand-lane=")
        if (lane.length > 0)
            overview.model.toggleLane(lane)
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 24

        DashboardOperationalOverview {
            id: overview
            objectName: "galleryOverview"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            items: root.sampleItems
            agentDisplayNames: root.agentNames
        }

        Rectangle {
            Layout.preferredWidth: 400
            Layout.fillHeight: true
            radius: 12
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
            DashboardEventFeed {
                id: feed
                objectName: "galleryFeed"
                anchors.fill: parent
                anchors.margins: 16
                items: root.sampleItems
                agents: ["writer", "agent-4f9c2a", "default"]
                agentDisplayNames: root.agentNames
                closable: true
            }
        }
    }
}
