import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The working area of the Skills page: the section picker and the list of
// the chosen section on the left (three sevenths), the card of its selection
// on the right (four sevenths). The state and every decision are the split
// state's (SkillsSplitState); this view draws them and reports presses.
Item {
    id: view

    property SkillsSplitState split: null
    // What the detail panes show while there is no split state.
    property installedSkillDetail noSelectedSkill
    property storeSkillDetail noStoreDetail
    property officialSkillDetail noOfficialSkill

    // Gives the keyboard to the tab of a section (0 installed, 1 public
    // store, 2 official).
    function focusSectionTab(index) {
        for (let i = 0; i < sectionPicker.children.length; ++i) {
            const tab = sectionPicker.children[i]
            for (let k = 0; k < tab.children.length; ++k) {
                if (tab.children[k].objectName === "skillsTabKeys" + index) {
                    tab.children[k].forceActiveFocus(Qt.TabFocusReason)
                    return
                }
            }
        }
    }
    // The skill whose switch had the keyboard when it was flipped: the rows
    // change in place, so its delegate keeps the focus; should the row be
    // drawn afresh all the same, the new one takes the focus back.
    // Forgotten as soon as the person does anything else with the list.
    property string switchFocusOf: ""
    // The same for a row chosen from the keyboard, so the arrow keys go on
    // from it.
    property string rowFocusOf: ""
    // The skill installed from the detail card while the keyboard is in it
    // (on Install, by the keys or by the click): Install goes away, and the
    // keyboard goes from the card to the skill's row, the installed item,
    // rather than to whatever the window finds beside the button (another
    // row).
    property string installFocusOf: ""
    Connections {
        target: view.split
        function onSearchTextChanged() { view.switchFocusOf = ""; view.rowFocusOf = ""; view.installFocusOf = "" }
        function onSelectedSectionChanged() { view.switchFocusOf = ""; view.rowFocusOf = ""; view.installFocusOf = "" }
    }
    // Whether the keyboard is inside `item`, or on nothing.
    function keyboardWithin(item) {
        const window = view.Window.window
        const now = window ? window.activeFocusItem : null
        if (!now || now === window.contentItem)
            return true
        for (let at = now; at; at = at.parent) {
            if (at === item)
                return true
        }
        return false
    }
    function installFromCard(card, name) {
        view.installFocusOf = view.keyboardWithin(card) ? name : ""
    }
    // The installed row takes the keyboard, if it is still in the card.
    function followInstall(row, name, card) {
        if (view.installFocusOf !== name)
            return
        view.installFocusOf = ""
        if (view.keyboardWithin(card))
            row.focusRow()
    }
    // Whether the keyboard went down with the rows of `list` as they were
    // drawn afresh (it is nowhere else, or still inside the list), so that a
    // new row may take it back without taking it from anything else.
    function focusLeftWith(list) {
        const window = view.Window.window
        const item = window ? window.activeFocusItem : null
        if (!item || item === window.contentItem)
            return true
        for (let p = item; p; p = p.parent) {
            if (p === list)
                return true
        }
        return false
    }
    readonly property int section: split ? split.selectedSection : 0

    // The names of the installed rows, in their order on screen.
    function installedNames() {
        const names = []
        for (let i = 0; i < installedRepeater.count; ++i) {
            const slot = installedRepeater.itemAt(i)
            if (slot)
                names.push(slot.name)
        }
        return names
    }
    // Gives the keyboard to the official row of `name`.
    function focusOfficialRow(name) {
        for (let i = 0; i < officialRepeater.count; ++i) {
            const slot = officialRepeater.itemAt(i)
            if (slot && slot.name === name) {
                slot.row.focusRow()
                return
            }
        }
    }
    // Gives the keyboard to the marketplace row of `slug`, when it is made.
    function focusStoreRow(slug) {
        for (let i = 0; i < storeRepeater.count; ++i) {
            const slot = storeRepeater.itemAtIndex(i)
            if (slot && slot.slug === slug) {
                slot.row.focusRow()
                return
            }
        }
    }
    // Gives the keyboard to the installed row of `name`, scrolled into
    // sight; false when the installed list shows no such row.
    function focusInstalledRow(name) {
        if (view.section !== 0 || !installedScroll.visible)
            return false
        for (let i = 0; i < installedRepeater.count; ++i) {
            const slot = installedRepeater.itemAt(i)
            if (!slot || slot.name !== name)
                continue
            const flick = installedScroll.contentItem
            const top = slot.mapToItem(flick.contentItem, 0, 0).y
            if (top < flick.contentY)
                flick.contentY = top
            else if (top + slot.height > flick.contentY + flick.height)
                flick.contentY = Math.min(top + slot.height - flick.height, flick.contentHeight - flick.height)
            slot.row.focusRow()
            return true
        }
        return false
    }

    // The marketplace pane's registry link; the page opens it.
    signal openLink(string url)

    objectName: "skillsSplitView"
    // A sheet of the page is open over the view. The controls of the sheets
    // drawn by hand only watch the pointer, so a press on one of them also
    // reaches what lies under it; the view then takes none (the sheet has
    // the keyboard meanwhile, and gives it back here when it closes).
    property bool coveredBySheet: false
    enabled: !coveredBySheet

    readonly property var storePaneGradient: [Qt.rgba(1.0, 0.95, 0.78, 0.25), Qt.rgba(1.0, 0.82, 0.50, 0.50),
                                              Qt.rgba(1.0, 0.65, 0.25, 0.72)]
    readonly property var officialPaneGradient: [Qt.rgba(0.80, 0.88, 1.00, 0.25), Qt.rgba(0.55, 0.72, 0.98, 0.50),
                                                 Qt.rgba(0.30, 0.52, 0.90, 0.72)]
    readonly property var installedGradients: ({
        "amber": [Qt.rgba(1.0, 0.95, 0.78, 0.25), Qt.rgba(1.0, 0.82, 0.50, 0.50), Qt.rgba(1.0, 0.65, 0.25, 0.72)],
        "green": [Qt.rgba(0.85, 0.96, 0.85, 0.25), Qt.rgba(0.62, 0.90, 0.78, 0.50), Qt.rgba(0.35, 0.78, 0.62, 0.72)],
        "lavender": [Qt.rgba(0.94, 0.90, 0.97, 0.25), Qt.rgba(0.82, 0.72, 0.92, 0.50), Qt.rgba(0.62, 0.50, 0.80, 0.72)]
    })
    readonly property color storeAccent: Qt.rgba(1.0, 0.78, 0.40, 1)
    readonly property color officialAccent: Qt.rgba(0.30, 0.52, 0.90, 1)
    readonly property color systemOrange: Theme.dark ? "#ff9f0a" : "#ff9500"

    Rectangle {
        anchors.fill: parent
        color: Theme.faded(Theme.vdSurfaceSecondary, 0.25)
    }

    Row {
        anchors.fill: parent

        // ---- The list column.
        ColumnLayout {
            id: listColumn
            width: Math.floor(view.width * 3 / 7)
            height: parent.height
            spacing: 0

            // The tabs wrap onto a second line in a narrow column.
            Flow {
                id: sectionPicker
                objectName: "skillsSectionPicker"
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 10
                Layout.bottomMargin: 6
                spacing: 6
                Repeater {
                    model: ["Skills.Tab.Installed", "Skills.Tab.PublicStore", "Skills.Tab.Official"]
                    delegate: Rectangle {
                        id: tab
                        required property string modelData
                        required property int index
                        readonly property bool chosen: view.section === index
                        objectName: "skillsTab" + index
                        width: tabLabel.implicitWidth + 24
                        height: tabLabel.implicitHeight + 8
                        radius: height / 2
                        color: chosen ? Theme.faded(Theme.vdAccent, 0.18)
                                      : Theme.faded(Theme.vdSurfaceSecondary, tabHover.hovered ? 0.9 : 0.5)
                        Text {
                            id: tabLabel
                            anchors.centerIn: parent
                            text: qsTrId(tab.modelData)
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            // As it reads on the tab's fill.
                            color: Theme.readableText(tab.chosen ? Theme.vdAccent
                                                                 : Theme.vdTextSecondary,
                                                      tab.color)
                        }
                        HoverHandler {
                            id: tabHover
                            cursorShape: Qt.PointingHandCursor
                        }
                        VdClickable {
                            objectName: "skillsTabKeys" + tab.index
                            anchors.fill: parent
                            accessibleRole: Accessible.PageTab
                            accessibleName: tabLabel.text
                            selected: tab.chosen
                            focusRadius: tab.radius
                            onClicked: if (view.split) view.split.selectSection(tab.index)
                        }
                    }
                }
            }

            // Section 0: the installed list, blank while the first load runs;
            // why, with Retry, when it could not be read.
            SkillsListFailure {
                objectName: "installedListFailed"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: view.section === 0 && view.split !== null && view.split.showsLoadFailure
                iconName: "exclamationmark.triangle"
                iconColor: view.systemOrange
                text: view.split ? view.split.loadFailureText : ""
                onRetry: view.split.retryInstalled()
            }
            ScrollView {
                id: installedScroll
                objectName: "installedList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: view.section === 0 && view.split !== null && !view.split.showsInitialLoading
                         && !view.split.showsLoadFailure
                contentWidth: availableWidth
                ScrollBar.vertical.policy: ScrollBar.AsNeeded

                Column {
                    width: installedScroll.availableWidth
                    topPadding: 6
                    bottomPadding: 6
                    Repeater {
                        id: installedRepeater
                        model: view.split ? view.split.installedRows : null
                        delegate: Column {
                            id: installedDelegate
                            readonly property InstalledSkillListRow row: installedRow
                            required property string name
                            required property string description
                            required property color tint
                            required property string secretsStatus
                            required property bool skillEnabled
                            required property var menu
                            required property bool isSelected
                            required property bool isUninstalling
                            required property int index
                            x: 8
                            width: installedScroll.availableWidth - 16
                            // The line between this row and the one above.
                            Rectangle {
                                visible: installedDelegate.index > 0
                                x: 14
                                width: parent.width - 28
                                height: 1
                                color: Theme.faded(Theme.vdBorderColor, 0.6)
                            }
                            InstalledSkillListRow {
                                id: installedRow
                                width: parent.width
                                name: installedDelegate.name
                                description: installedDelegate.description
                                tint: installedDelegate.tint
                                secretsStatus: installedDelegate.secretsStatus
                                skillEnabled: installedDelegate.skillEnabled
                                menuEntries: installedDelegate.menu
                                isSelected: installedDelegate.isSelected
                                isUninstalling: installedDelegate.isUninstalling
                                onClicked: {
                                    view.switchFocusOf = ""
                                    view.rowFocusOf = rowHasFocus ? installedDelegate.name : ""
                                    view.split.selectInstalled(installedDelegate.name)
                                }
                                onEdit: {
                                    view.switchFocusOf = ""
                                    view.rowFocusOf = ""
                                    view.split.editSkill(installedDelegate.name)
                                }
                                onUninstall: {
                                    view.switchFocusOf = ""
                                    view.rowFocusOf = ""
                                    view.split.startUninstall(installedDelegate.name)
                                }
                                onConfigureSecrets: {
                                    view.switchFocusOf = ""
                                    view.rowFocusOf = ""
                                    view.split.configureSecrets(installedDelegate.name)
                                }
                                onEnabledToggled: (enabled) => {
                                    view.switchFocusOf = switchHasFocus ? installedDelegate.name : ""
                                    view.rowFocusOf = ""
                                    view.split.setSkillEnabled(installedDelegate.name, enabled)
                                }
                                Component.onCompleted: {
                                    if (!view.focusLeftWith(installedScroll))
                                        return
                                    if (view.switchFocusOf === installedDelegate.name)
                                        focusSwitch()
                                    else if (view.rowFocusOf === installedDelegate.name)
                                        focusRow()
                                }
                            }
                        }
                    }
                    Text {
                        objectName: "skillsNoMatches"
                        visible: view.split !== null && view.split.showsNoMatches
                        leftPadding: 20
                        rightPadding: 20
                        topPadding: 16
                        bottomPadding: 16
                        text: qsTrId("Skills.NoMatches")
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: Theme.vdTextSecondary
                    }
                }
            }
            // Section 1: the marketplace list, one state at a time
            // (SkillsPresentation::ListState), the pager below its rows.
            Item {
                objectName: "storeList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: view.section === 1
                readonly property int state: view.split ? view.split.storeListState : 0

                ActivitySpinner {
                    objectName: "storeListSpinner"
                    anchors.centerIn: parent
                    size: 20
                    visible: parent.state === 0
                }
                SkillsListFailure {
                    objectName: "storeListFailed"
                    anchors.fill: parent
                    visible: parent.state === 1
                    iconName: "wifi.exclamationmark"
                    iconColor: Theme.faded(Theme.vdTextSecondary, 0.5)
                    text: qsTrId("Skills.Store.Empty.RegistryDown.Title")
                    onRetry: view.split.retryStore()
                }
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0
                    visible: parent.state === 2
                    // A list view: only the rows on screen are made, so a
                    // page of 100 listings shows within a frame.
                    ScrollView {
                        id: storeScroll
                        objectName: "storeListScroll"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        ScrollBar.vertical.policy: ScrollBar.AsNeeded
                        ListView {
                            id: storeRepeater
                            objectName: "storeListView"
                            clip: true
                            topMargin: 6
                            bottomMargin: 6
                            boundsBehavior: Flickable.StopAtBounds
                            // The rows change in place: a changed flag or page
                            // keeps the list's delegates and its scroll.
                            model: view.split ? view.split.storeRows : null
                            delegate: Column {
                                id: storeSlot
                                // StoreSkillListModel's roles.
                                required property int index
                                required property string slug
                                required property string name
                                required property string description
                                required property bool installed
                                required property bool installing
                                required property bool isSelected
                                readonly property Item row: storeRow
                                x: 8
                                width: storeRepeater.width - 16
                                StoreSkillListRow {
                                    id: storeRow
                                    width: parent.width
                                    slug: storeSlot.slug
                                    name: storeSlot.name
                                    description: storeSlot.description
                                    installed: storeSlot.installed
                                    isInstalling: storeSlot.installing
                                    isSelected: storeSlot.isSelected
                                    accentColor: view.storeAccent
                                    onTapped: view.split.selectStoreEntry(storeSlot.slug)
                                    onInstalledChanged: if (installed)
                                                            view.followInstall(storeRow, storeSlot.slug, storeCard)
                                    Component.onCompleted: if (installed)
                                                               view.followInstall(storeRow, storeSlot.slug, storeCard)
                                }
                                Rectangle {
                                    visible: storeSlot.index < storeSlot.ListView.view.count - 1
                                    x: 14
                                    width: parent.width - 28
                                    height: 1
                                    color: Theme.faded(Theme.vdBorderColor, 0.6)
                                }
                            }
                        }
                    }
                    Rectangle {
                        objectName: "storePager"
                        Layout.fillWidth: true
                        visible: view.split !== null && view.split.pagerShown
                        implicitHeight: pagerRow.implicitHeight + 16
                        color: Theme.vdSurface
                        Row {
                            id: pagerRow
                            anchors.centerIn: parent
                            spacing: 14
                            SkillsPagerButton {
                                objectName: "storePagerPrevious"
                                anchors.verticalCenter: parent.verticalCenter
                                iconName: "chevron.left"
                                accessibleName: qsTrId("Previous page")
                                enabled: view.split !== null && view.split.pagerPreviousEnabled
                                onClicked: view.split.previousStorePage()
                            }
                            Text {
                                objectName: "storePagerText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: view.split ? view.split.pagerText : ""
                                textFormat: Text.PlainText
                                font: VdFont.poppins(13)
                                color: Theme.vdTextSecondary
                            }
                            SkillsPagerButton {
                                objectName: "storePagerNext"
                                anchors.verticalCenter: parent.verticalCenter
                                iconName: "chevron.right"
                                accessibleName: qsTrId("Next page")
                                enabled: view.split !== null && view.split.pagerNextEnabled
                                onClicked: view.split.nextStorePage()
                            }
                        }
                    }
                }
                Text {
                    objectName: "storeListNoMatches"
                    anchors.centerIn: parent
                    visible: parent.state === 3
                    text: qsTrId("Skills.NoMatches")
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                }
            }

            // Section 2: the official list, filtered by the search text.
            Item {
                objectName: "officialList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: view.section === 2
                readonly property int state: view.split ? view.split.officialListState : 0

                ActivitySpinner {
                    objectName: "officialListSpinner"
                    anchors.centerIn: parent
                    size: 20
                    visible: parent.state === 0
                }
                SkillsListFailure {
                    objectName: "officialListFailed"
                    anchors.fill: parent
                    visible: parent.state === 1
                    iconName: "exclamationmark.triangle"
                    iconColor: view.systemOrange
                    text: qsTrId("Skills.Official.LoadFailed")
                    onRetry: view.split.retryOfficial()
                }
                ScrollView {
                    id: officialScroll
                    objectName: "officialListScroll"
                    anchors.fill: parent
                    visible: parent.state === 2
                    contentWidth: availableWidth
                    ScrollBar.vertical.policy: ScrollBar.AsNeeded
                    Column {
                        width: officialScroll.availableWidth
                        topPadding: 6
                        bottomPadding: 6
                        Repeater {
                            id: officialRepeater
                            model: view.split ? view.split.officialRows : null
                            delegate: Column {
                                id: officialDelegate
                                readonly property alias row: officialRow
                                required property string name
                                required property string description
                                required property bool installed
                                required property bool isSelected
                                required property int index
                                x: 8
                                width: officialScroll.availableWidth - 16
                                // The line between this row and the one above.
                                Rectangle {
                                    visible: officialDelegate.index > 0
                                    x: 14
                                    width: parent.width - 28
                                    height: 1
                                    color: Theme.faded(Theme.vdBorderColor, 0.6)
                                }
                                OfficialSkillListRow {
                                    id: officialRow
                                    width: parent.width
                                    name: officialDelegate.name
                                    description: officialDelegate.description
                                    installed: officialDelegate.installed
                                    isSelected: officialDelegate.isSelected
                                    accentColor: view.officialAccent
                                    onTapped: {
                                        view.rowFocusOf = rowHasFocus ? officialDelegate.name : ""
                                        view.split.selectOfficial(officialDelegate.name)
                                    }
                                    Component.onCompleted: {
                                        if (view.rowFocusOf === officialDelegate.name
                                                && view.focusLeftWith(officialScroll))
                                            focusRow()
                                        else if (installed)
                                            view.followInstall(officialRow, officialDelegate.name, officialCard)
                                    }
                                    onInstalledChanged: if (installed)
                                                            view.followInstall(officialRow, officialDelegate.name, officialCard)
                                }
                            }
                        }
                    }
                }
                Text {
                    objectName: "officialListMessage"
                    anchors.centerIn: parent
                    visible: parent.state === 3 || parent.state === 4
                    text: parent.state === 4 ? qsTrId("Skills.Official.Empty.Title") : qsTrId("Skills.NoMatches")
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                }
            }
        }

        // ---- The detail column.
        Item {
            width: view.width - listColumn.width
            height: parent.height

            SkillsCard {
                objectName: "installedCard"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.topMargin: 12
                anchors.bottomMargin: 12
                visible: view.section === 0
                stops: view.installedGradients[view.split ? view.split.installedGradient : "green"]

                SkillDetailPaneView {
                    anchors.fill: parent
                    visible: view.split !== null && view.split.hasSelectedSkill
                    skill: view.split ? view.split.selectedSkill : view.noSelectedSkill
                    hasDetail: view.split ? view.split.hasDetail : false
                    prompt: view.split ? view.split.detailPrompt : ""
                    isLoading: view.split ? view.split.detailIsLoading : false
                    error: view.split ? view.split.detailError : ""
                    onEdit: view.split.editSkill(view.split.selectedSkill.name)
                    onUninstall: view.split.startUninstall(view.split.selectedSkill.name)
                    onConfigureSecrets: view.split.configureSecrets(view.split.selectedSkill.name)
                    onViewMarketplaceDetails: view.split.viewMarketplaceDetails()
                }
                ActivitySpinner {
                    objectName: "installedInitialSpinner"
                    anchors.centerIn: parent
                    size: 28
                    visible: view.split !== null && !view.split.hasSelectedSkill && view.split.showsInitialLoading
                }
                ScrollView {
                    id: emptyScroll
                    anchors.fill: parent
                    visible: view.split !== null && view.split.showsEmptyState
                    contentWidth: availableWidth
                    SkillsInstalledEmptyState {
                        width: emptyScroll.availableWidth
                        minimumHeight: emptyScroll.height
                        examples: view.split ? view.split.skillExamples : []
                        onBrowseMarketplace: (fromKeyboard) => {
                            // The link goes with the empty state: the keyboard
                            // goes on to the marketplace's tab first.
                            if (fromKeyboard)
                                view.focusSectionTab(1)
                            view.split.browseMarketplace()
                        }
                        onCreateInChat: view.split.createInChat()
                        onCreateManually: view.split.createManually()
                    }
                }
                SkillsPlaceholder {
                    anchors.fill: parent
                    iconName: "book.and.wrench"
                    visible: view.split !== null && !view.split.hasSelectedSkill && !view.split.showsInitialLoading
                             && !view.split.showsEmptyState
                }
            }

            SkillsCard {
                id: storeCard
                objectName: "storeCard"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.topMargin: 12
                anchors.bottomMargin: 12
                visible: view.section === 1
                stops: view.storePaneGradient

                StoreDetailPaneView {
                    anchors.fill: parent
                    visible: view.split !== null && view.split.hasStoreSelection
                    detail: view.split ? view.split.storeDetail : view.noStoreDetail
                    facts: view.split ? view.split.storeDetailFacts : null
                    hasDetail: view.split ? view.split.hasStoreDetail : false
                    isLoading: view.split ? view.split.storeDetailIsLoading : false
                    loadFailed: view.split ? view.split.storeDetailLoadFailed : false
                    isInstalling: view.split ? view.split.storeIsInstalling : false
                    accentColor: view.storeAccent
                    onInstall: {
                        const slug = view.split.storeDetail.slug
                        view.installFromCard(storeCard, slug)
                        // As for an official skill: Install goes as the install
                        // starts, and the keyboard would go on to the link
                        // after it and only then to the row.
                        if (view.installFocusOf === slug)
                            view.focusStoreRow(slug)
                        view.split.installStoreEntry()
                    }
                    onUninstall: view.split.uninstallStoreEntry()
                    onCancelInstall: view.split.cancelStoreInstall()
                    onRetry: view.split.retryStoreDetail()
                    onOpenLink: (url) => view.openLink(url)
                }
                SkillsPlaceholder {
                    anchors.fill: parent
                    iconName: "bag.fill"
                    visible: view.split === null || !view.split.hasStoreSelection
                }
            }

            SkillsCard {
                id: officialCard
                objectName: "officialCard"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.topMargin: 12
                anchors.bottomMargin: 12
                visible: view.section === 2
                stops: view.officialPaneGradient

                OfficialDetailPaneView {
                    anchors.fill: parent
                    visible: view.split !== null && view.split.hasOfficialSelection
                    skill: view.split ? view.split.officialSkill : view.noOfficialSkill
                    isInstalling: view.split ? view.split.officialIsInstalling : false
                    accentColor: view.officialAccent
                    onInstall: {
                        const name = view.split.officialSkill.name
                        view.installFromCard(officialCard, name)
                        // Install goes away as the install starts, and nothing
                        // else in the card takes the keyboard: it goes to the
                        // skill's row at once, where the check mark comes,
                        // rather than wherever the window puts it.
                        if (view.installFocusOf === name)
                            view.focusOfficialRow(name)
                        view.split.installOfficialSkill()
                    }
                }
                SkillsPlaceholder {
                    anchors.fill: parent
                    iconName: "seal.fill"
                    visible: view.split === null || !view.split.hasOfficialSelection
                }
            }
        }
    }
}
