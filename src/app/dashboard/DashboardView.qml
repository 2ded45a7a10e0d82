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
    // Where the panel's card begins as it slides in: the column is cut
    // there. Closing, the column is whole at once, so that what had the
    // keyboard before shows to take it back.
    readonly property real panelCoverEdge: pageState.showActivityPanel
                                           ? panelHost.x + slide.x + panelCard.x : width
    property bool columnAnimates: false
    // What had the keyboard when the panel opened, given it back as the
    // panel closes from the keyboard.
    property Item panelOpener: null
    onPanelShownChanged: {
        animateColumn()
        if (panelShown) {
            panelOpener = Window.activeFocusItem
            // Once the panel shows and its controls can take the keyboard.
            Qt.callLater(feed.takeKeyboard)
        }
    }
    function closePanel() {
        const givesBack = panelHost.activeFocus && panelOpener !== null
        pageState.setActivityPanelVisible(false)
        if (givesBack)
            panelOpener.forceActiveFocus(Qt.OtherFocusReason)
    }
    Keys.onEscapePressed: event => {
        event.accepted = pageState.showActivityPanel
        if (event.accepted)
            page.closePanel()
    }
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

        // What the panel covers is cut away: neither drawn under it, nor
        // reached by Tab, which passes by controls that do not show, nor
        // hovered (a tool tip goes as the panel comes over its control).
        Item {
            id: uncovered
            objectName: "dashboardUncoveredColumn"
            width: Math.max(0, Math.min(scroller.width, page.panelCoverEdge))
            height: scroller.contentHeight
            clip: pageState.showActivityPanel

            // A column of positioned items, not a layout: the hero, the
            // overview and the cards each measure their height from the
            // width given, and a layout around them, asked again for every
            // text that wraps anew, gives up on a page that changes much at
            // once (a session back, the first task starting).
            Column {
                id: column
                x: 40
                y: 24
                width: Math.max(0, scroller.width - 80)
                spacing: 24
                // Every part the same width, centred.
                readonly property real partWidth: Math.min(pageState.contentWidth, width)

                DashboardControlCenterHero {
                    id: hero
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: column.partWidth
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
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: column.partWidth
                    visible: model.hasContent
                    items: pageState.activityItems
                    agentDisplayNames: pageState.agentDisplayNames
                    collapsedItemLimit: 4
                    onSelect: item => pageState.openActivityItem(item)
                    onShowAll: pageState.setActivityPanelVisible(true)
                }

                // The cards, a little further down.
                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: column.partWidth
                    height: cardRow.implicitHeight + 24
                    visible: pageState.showsCardRow
                    ColumnLayout {
                        id: cardRow
                        objectName: "dashboardCardRow"
                        y: 24
                        width: parent.width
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
        }
    }

    // The page's toolbar button, at the top-right corner whatever the panel
    // does: the panel starts below it.
    VdButton {
        id: settingsButton
        objectName: "dashboardSettingsButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 10
        anchors.rightMargin: 10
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
    // narrow and beside it otherwise; never wider than the page. It takes
    // the keyboard as it opens and Escape closes it.
    FocusScope {
        id: panelHost
        objectName: "dashboardActivityPanel"
        z: 3
        width: Math.min(pageState.panelWidth, page.width)
        anchors.top: settingsButton.bottom
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        // Slides in from the right edge and out again; only showing and
        // hiding it move it, not a change of its width.
        property real hiddenPart: pageState.showActivityPanel ? 0 : 1
        Behavior on hiddenPart {
            enabled: !VdMotion.reduceMotion
            NumberAnimation { duration: page.motionDuration; easing.type: Easing.InOutQuad }
        }
        visible: pageState.showActivityPanel || hiddenPart < 1
        transform: Translate {
            id: slide
            x: panelHost.hiddenPart * (panelHost.width + 24)
        }

        Rectangle {
            id: panelCard
            objectName: "dashboardActivityCard"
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
                onClose: page.closePanel()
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
