import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat
import Vantor.App

// The home page: the welcome hero, the overview of running, waiting and
// finished work and the suggestion cards in a centred column, with the
// activity feed in a side panel that slides in from the right. The page's
// state and operations live in DashboardPageState.
Rectangle {
    id: page
    objectName: "dashboardPage"

    // The page's title, already translated.
    property string title: ""
    property DaemonManager daemonManager: null
    property DaemonChatViewModel daemonViewModel: null
    property DashboardViewModel dashboardVM: null
    property IntegrationsViewModel integrationsVM: null
    property BillingCoordinator billingCoordinator: null
    // Two-way: the tab the skills page opens on next.
    property int skillsInitialTab: 0
    readonly property alias pageModel: pageState
    // A section to jump to, by its raw value ("Agents").
    signal navigate(string section)

    color: Theme.vdSurface

    readonly property int motionDuration: VdMotion.reduceMotion ? 0 : 220
    readonly property bool panelShown: pageState.showActivityPanel
    readonly property bool compact: pageState.compact
    property bool columnAnimates: false
    onPanelShownChanged: animateColumn()
    onCompactChanged: animateColumn()
    function animateColumn() {
        columnAnimates = true
        columnSettle.restart()
    }
    Timer {
        id: columnSettle
        interval: page.motionDuration + 40
        onTriggered: page.columnAnimates = false
    }

    DashboardPageState {
        id: pageState
        daemonManager: page.daemonManager
        daemonViewModel: page.daemonViewModel
        dashboardVM: page.dashboardVM
        integrationsVM: page.integrationsVM
        billingCoordinator: page.billingCoordinator
        pageWidth: page.width
        onNavigate: section => page.navigate(section)
        onSkillsInitialTabChanged: page.skillsInitialTab = skillsInitialTab
    }
    onSkillsInitialTabChanged: pageState.skillsInitialTab = skillsInitialTab
    Component.onCompleted: {
        pageState.skillsInitialTab = skillsInitialTab
        pageState.appear()
    }
    Component.onDestruction: pageState.disappear()

    Flickable {
        id: scroller
        objectName: "dashboardScroll"
        anchors.top: parent.top
        anchors.left: parent.left
        width: pageState.mainColumnWidth
        height: parent.height
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        // Only showing or hiding the panel animates the column, never a
        // resize of the window.
        Behavior on width {
            enabled: page.columnAnimates && !VdMotion.reduceMotion
            NumberAnimation { duration: page.motionDuration; easing.type: Easing.InOutQuad }
        }

        ColumnLayout {
            id: column
            x: 40
            y: 24
            width: Math.max(0, scroller.width - 80)
            spacing: 24

            DashboardControlCenterHero {
                id: hero
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: pageState.contentWidth
                Layout.maximumWidth: pageState.contentWidth
                greeting: pageState.greeting
                awaiting: pageState.awaitingCount
                scheduled: pageState.scheduleCount
                agentCount: pageState.agentCount
                usage: pageState.usage
                onNewTask: pageState.openNewTask()
                onTapAgents: pageState.showAgents()
                onTapActivity: pageState.setActivityPanelVisible(true)
                onTapSchedules: pageState.showSchedules()
                onTapBilling: pageState.showBilling()
            }

            DashboardOperationalOverview {
                id: overview
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: pageState.contentWidth
                Layout.maximumWidth: pageState.contentWidth
                visible: model.hasContent
                items: pageState.activityItems
                agentDisplayNames: pageState.agentDisplayNames
                collapsedItemLimit: 4
                onSelect: item => pageState.openActivityItem(item)
                onShowAll: pageState.setActivityPanelVisible(true)
            }

            ColumnLayout {
                id: cardRow
                objectName: "dashboardCardRow"
                visible: pageState.showsCardRow
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: pageState.contentWidth
                Layout.maximumWidth: pageState.contentWidth
                Layout.topMargin: 24
                spacing: 12

                Flow {
                    id: grid
                    objectName: "dashboardCardGrid"
                    Layout.fillWidth: true
                    spacing: 12
                    readonly property int columns: Math.max(1, Math.floor((width + spacing) / (220 + spacing)))
                    // Whole points: a fraction over would wrap the last card of a row.
                    readonly property real cellWidth: Math.floor((width - spacing * (columns - 1)) / columns)
                    Repeater {
                        model: pageState.shownCards
                        delegate: DashboardSuggestionCardView {
                            id: cardView
                            width: grid.cellWidth
                            onTapped: pageState.performCard(cardView.cardID)
                            onDismissed: pageState.dismissCard(cardView.cardID)
                        }
                    }
                }

                VdButton {
                    objectName: "dashboardSetupToggle"
                    visible: pageState.hasMoreSetupCards
                    variant: VdButton.Ghost
                    text: pageState.showsAllSetupSuggestions ? qsTrId("Dashboard.Setup.HideAll")
                                                             : qsTrId("Dashboard.Setup.ShowAll")
                    iconName: pageState.showsAllSetupSuggestions ? "chevron.up" : "chevron.down"
                    font: VdFont.poppins(13)
                    onClicked: pageState.toggleSetupSuggestions()
                }
            }
        }
    }

    // The settings button at the top-right corner, left of the panel while
    // it is open.
    VdButton {
        objectName: "dashboardSettingsButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 10
        anchors.rightMargin: pageState.showActivityPanel ? pageState.panelWidth + 8 : 10
        z: 4
        variant: VdButton.Ghost
        iconName: "gearshape"
        iconSize: 15
        Accessible.name: qsTrId("Settings")
        ToolTip.visible: hovered
        ToolTip.delay: 500
        ToolTip.text: qsTrId("Settings")
        onClicked: pageState.openSettings()
    }

    // The activity panel, over the column's right part when the page is
    // narrow and beside it otherwise.
    Item {
        id: panelHost
        objectName: "dashboardActivityPanel"
        z: 3
        width: pageState.panelWidth
        height: parent.height
        anchors.right: parent.right
        // Slides in from the right edge and out again.
        readonly property real hiddenOffset: width + 24
        visible: pageState.showActivityPanel || slide.x < hiddenOffset
        transform: Translate {
            id: slide
            x: pageState.showActivityPanel ? 0 : panelHost.hiddenOffset
            Behavior on x {
                enabled: !VdMotion.reduceMotion
                NumberAnimation { duration: page.motionDuration; easing.type: Easing.InOutQuad }
            }
        }

        Rectangle {
            id: panelCard
            anchors.fill: parent
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            anchors.rightMargin: 8
            anchors.leftMargin: 12
            radius: 10
            color: Theme.vdSurface
            border.width: 1
            border.color: Theme.faded(Theme.vdBorderColor, 0.6)
            clip: true

            DashboardEventFeed {
                id: feed
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.topMargin: 16
                items: pageState.activityItems
                agents: pageState.agentNames
                agentDisplayNames: pageState.agentDisplayNames
                closable: true
                onTypeFilterChanged: pageState.feedTypeFilter = typeFilter
                onAgentFilterChanged: pageState.feedAgentFilter = agentFilter
                onChannelFilterChanged: pageState.feedChannelFilter = channelFilter
                onSelect: item => pageState.openActivityItem(item)
                onClose: pageState.setActivityPanelVisible(false)
            }
            // The filters live in the page; a choice in a menu writes them
            // back, and the page's changes come in again.
            Binding { target: feed; property: "typeFilter"; value: pageState.feedTypeFilter }
            Binding { target: feed; property: "agentFilter"; value: pageState.feedAgentFilter }
            Binding { target: feed; property: "channelFilter"; value: pageState.feedChannelFilter }
        }
        SoftShadow {
            anchors.fill: panelCard
            z: -1
            radius: 10
            blur: 8
            offsetY: 2
            strength: 0.12
        }

        PaneResizeHandle {
            objectName: "dashboardPanelResizeHandle"
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            x: 6
            width: 12
            dragOrigin: () => pageState.dragOrigin()
            clamp: width => pageState.clampPanelWidth(width)
            updateWidth: width => pageState.updatePanelWidth(width)
            commit: () => pageState.commitPanelWidth()
        }
    }

    // The two sheets are loaded by their files the first time they are to
    // show: most visits never open them.
    Loader {
        id: claudeImport
        readonly property bool wanted: pageState.showClaudeImportSheet
        onWantedChanged: page.syncSheets()
    }
    Loader {
        id: memorySheet
        readonly property bool wanted: pageState.showEpisodicMemorySheet
        onWantedChanged: page.syncSheets()
    }
    Connections {
        target: claudeImport.item
        function onCloseRequested(finished) { pageState.closeClaudeImport(finished) }
    }
    Connections {
        target: memorySheet.item
        function onCancelled() { pageState.cancelEpisodicMemory() }
        function onConfirmed() { pageState.confirmEpisodicMemory() }
    }
    function syncSheet(loader, file) {
        if (loader.wanted && loader.status === Loader.Null)
            loader.setSource(Qt.resolvedUrl(file))
        const sheet = loader.item
        if (!sheet)
            return
        if (loader.wanted && !sheet.opened)
            sheet.open()
        else if (!loader.wanted && sheet.opened)
            sheet.close()
    }
    function syncSheets() {
        syncSheet(claudeImport, "../onboarding/ClaudeImportFlowView.qml")
        syncSheet(memorySheet, "../settings/EpisodicMemoryFirstRunSheet.qml")
    }
    Connections {
        target: pageState
        function onSheetsChanged() { page.syncSheets() }
    }
}
