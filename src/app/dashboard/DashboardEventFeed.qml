import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The home dashboard's full activity list: a title row with an optional
// close button, the type, agent and channel menus, and the entries the
// filters let through, today's first, then yesterday's, then the rest.
// The page owns the items and the filters; a menu choice is written back
// through the three filter properties, a row's click goes to select.
Item {
    id: feed
    objectName: "dashboardEventFeed"

    // The page's running tasks and recent activity.
    property alias items: feedModel.items
    // A raw event type; "" for every type.
    property string typeFilter: ""
    // An agent name; null for every agent.
    property var agentFilter: null
    // A raw channel bucket.
    property string channelFilter: "all"
    property alias agents: feedModel.agents
    property alias agentDisplayNames: feedModel.agentDisplayNames
    // Shows the close button.
    property bool closable: false

    signal select(dashboardActivityItem item)
    signal close

    readonly property alias model: feedModel

    // The keyboard on the feed's first control, as the panel opens.
    function takeKeyboard() {
        if (closeControl.visible)
            closeControl.forceActiveFocus(Qt.OtherFocusReason)
        else
            feed.forceActiveFocus(Qt.OtherFocusReason)
    }

    DashboardFeedModel {
        id: feedModel
        typeFilter: feed.typeFilter
        agentFilter: feed.agentFilter
        channelFilter: feed.channelFilter
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 10
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                Text {
                    text: qsTrId("Dashboard.Feed.Title")
                    font: VdFont.poppinsMedium(14)
                    color: Theme.vdTextPrimary
                }
                Item { Layout.fillWidth: true }
                Item {
                    objectName: "feedCloseButton"
                    visible: feed.closable
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 22
                    VantorIcon {
                        anchors.centerIn: parent
                        name: "xmark"
                        size: 11
                        color: Theme.vdTextSecondary
                    }
                    HoverHandler {
                        id: closeHover
                        cursorShape: Qt.PointingHandCursor
                    }
                    VdClickable {
                        id: closeControl
                        objectName: "feedCloseControl"
                        anchors.fill: parent
                        accessibleName: qsTrId("Close")
                        onClicked: feed.close()
                    }
                    ToolTip.visible: closeHover.hovered
                    ToolTip.text: qsTrId("Close")
                }
            }

            RowLayout {
                objectName: "feedFilterRow"
                visible: feedModel.hasItems
                Layout.fillWidth: true
                spacing: 6
                Item { Layout.fillWidth: true }
                VdDropdown {
                    id: typeMenu
                    objectName: "feedTypeMenu"
                    text: feedModel.typeMenuTitle
                    iconName: "chevron.down"
                    Repeater {
                        model: typeMenu.hasOpened ? feedModel.typeOptions : null
                        delegate: VdDropdownItem {
                            id: typeOption
                            // DashboardMenuOptionListModel's roles.
                            required property string label
                            required property var value
                            required property int index
                            objectName: "feedTypeOption_" + index
                            width: 200
                            text: typeOption.label
                            onSelect: feed.typeFilter = typeOption.value
                        }
                    }
                }
                VdDropdown {
                    id: agentMenu
                    objectName: "feedAgentMenu"
                    text: feedModel.agentMenuTitle
                    iconName: "chevron.down"
                    Repeater {
                        model: agentMenu.hasOpened ? feedModel.agentOptions : null
                        delegate: VdDropdownItem {
                            id: agentOption
                            // DashboardMenuOptionListModel's roles.
                            required property string label
                            required property var value
                            required property int index
                            objectName: "feedAgentOption_" + index
                            width: 200
                            text: agentOption.label
                            onSelect: feed.agentFilter = agentOption.value
                        }
                    }
                }
                VdDropdown {
                    id: channelMenu
                    objectName: "feedChannelMenu"
                    text: feedModel.channelMenuTitle
                    iconName: "chevron.down"
                    Repeater {
                        model: channelMenu.hasOpened ? feedModel.channelOptions : null
                        delegate: VdDropdownItem {
                            id: channelOption
                            // DashboardMenuOptionListModel's roles.
                            required property string label
                            required property var value
                            required property int index
                            objectName: "feedChannelOption_" + index
                            width: 200
                            text: channelOption.label
                            onSelect: feed.channelFilter = channelOption.value
                        }
                    }
                }
            }
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: sections.implicitHeight + 16
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: sections
                width: scroller.width
                spacing: 0

                Repeater {
                    model: feedModel.rows
                    delegate: ColumnLayout {
                        id: entry
                        // DashboardFeedRowListModel's roles.
                        required property string itemID
                        required property dashboardActivityItem item
                        required property string text
                        required property string agentDisplay
                        required property string time
                        required property string day
                        required property bool startsDay
                        Layout.fillWidth: true
                        spacing: 0
                        Text {
                            objectName: "feedSectionHeading"
                            visible: entry.startsDay && entry.day !== ""
                            Layout.topMargin: 12
                            Layout.bottomMargin: 5
                            text: visible ? entry.day.toUpperCase() : ""
                            font.family: VdFont.poppins(10).family
                            font.pixelSize: 10
                            font.weight: Font.DemiBold
                            font.letterSpacing: 0.7
                            color: Theme.vdTextSecondary
                        }
                        DashboardActivityRow {
                            objectName: "feedRow_" + entry.itemID
                            Layout.fillWidth: true
                            activity: entry.item
                            text: entry.text
                            agentDisplay: entry.agentDisplay
                            time: entry.time
                            onSelect: item => feed.select(item)
                        }
                    }
                }

                ColumnLayout {
                    objectName: "feedEmptyState"
                    visible: feedModel.showsEmptyState
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.topMargin: 32
                    Layout.bottomMargin: 32
                    spacing: 6
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: qsTrId("Dashboard.Feed.EmptyTitle")
                        font: VdFont.poppins(12)
                        color: Theme.vdTextSecondary
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: qsTrId("Dashboard.Feed.EmptyDescription")
                        font: VdFont.poppins(12)
                        color: Theme.faded(Theme.vdTextSecondary, 0.72)
                    }
                }
            }
        }
    }
}
