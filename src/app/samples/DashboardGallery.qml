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

    DashboardGallerySample {
        id: sample
    }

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
            items: sample.items
            agentDisplayNames: sample.agentDisplayNames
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
                items: sample.items
                agents: sample.agents
                agentDisplayNames: sample.agentDisplayNames
                closable: true
            }
        }
    }
}
