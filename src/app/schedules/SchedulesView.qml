import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The Schedules page: the toolbar (Edit while browsing a selection, the
// create menu, the search field), then a spinner, the empty state or the
// list beside the detail card (3 : 4). Over it the new-schedule sheet and
// the delete and unsaved-changes alerts. The arrow keys step the selection.
// The state and decisions are SchedulesPageState's.
Rectangle {
    id: root

    // The page's title, already translated.
    property string title: ""
    property DaemonManager daemonManager: null
    // The cloud client's base address, empty without one.
    property string cloudKey: ""
    property ToastManager toast: null
    readonly property SchedulesPageState page: pageState

    objectName: "schedulesPage"
    color: Theme.faded(Theme.vdSurfaceSecondary, 0.25)
    focus: true

    SchedulesPageState {
        id: pageState
        daemonManager: root.daemonManager
        cloudKey: root.cloudKey
        toast: root.toast
    }
    // Every value has arrived on the next turn.
    Component.onCompleted: Qt.callLater(function() { if (pageState) pageState.start() })
    Component.onDestruction: pageState.stop()

    // A schedule made in the new-schedule sheet is the one selected once
    // the engine took it: the keyboard goes to its row, the item made, and
    // not back to what opened the sheet (the empty state's "Create
    // manually" goes with the first schedule). Its ring shows when the keys
    // opened the sheet. Tried as the sheet closes, and once more when the
    // selection comes later.
    property bool createdTakesKeyboard: false
    property int createdFocusReason: Qt.OtherFocusReason
    // The ids listed when Create was pressed: the one made is the new one.
    property var idsBeforeCreate: []
    function listedIDs() {
        const ids = []
        const rows = pageState.rows
        for (let index = 0; index < rows.rowCount(); ++index)
            ids.push(String(rows.data(rows.index(index, 0), ScheduleListModel.ScheduleIdRole)))
        return ids
    }
    function focusCreatedScheduleLater() {
        if (createdTakesKeyboard)
            Qt.callLater(root.focusCreatedSchedule)
    }
    function focusCreatedSchedule() {
        if (!createdTakesKeyboard)
            return
        const ids = listedIDs()
        let index = ids.findIndex(id => !idsBeforeCreate.includes(id))
        // Not listed (the search or the filter leaves it out): the
        // selected one, once there is one.
        if (index < 0) {
            for (let at = 0; at < ids.length && index < 0; ++at) {
                if (pageState.rows.data(pageState.rows.index(at, 0), ScheduleListModel.IsSelectedRole) === true)
                    index = at
            }
        }
        if (index < 0)
            return
        createdTakesKeyboard = false
        scheduleList.positionViewAtIndex(index, ListView.Contain)
        const row = scheduleList.itemAtIndex(index)
        if (row)
            row.forceActiveFocus(createdFocusReason)
    }
    // While the keyboard is on a row, the row the arrows (or a click)
    // selected takes it: the ring stays on what is selected.
    function keyboardToSelected() {
        if (createdTakesKeyboard)
            return
        let inList = false
        for (let at = Window.activeFocusItem; at && !inList; at = at.parent)
            inList = at === scheduleList
        if (!inList)
            return
        const rows = pageState.rows
        for (let index = 0; index < rows.rowCount(); ++index) {
            if (rows.data(rows.index(index, 0), ScheduleListModel.IsSelectedRole) === true) {
                scheduleList.positionViewAtIndex(index, ListView.Contain)
                const row = scheduleList.itemAtIndex(index)
                if (row && !row.activeFocus)
                    row.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }
    Connections {
        target: pageState
        function onSelectionChanged() {
            root.focusCreatedScheduleLater()
            Qt.callLater(root.keyboardToSelected)
        }
        // The inline editor saved (or was left): it goes with the keyboard
        // it had, which then lands on the schedule's row, not in the sidebar.
        function onEditingChanged() {
            if (pageState.editingScheduleID === "" && root.editorHadKeyboard)
                Qt.callLater(root.keyboardToSelectedRow)
            root.editorHadKeyboard = false
        }
    }
    // Whether the keyboard was in the inline editor when it last moved.
    property bool editorHadKeyboard: false
    readonly property Item keyboardItem: Window.activeFocusItem
    onKeyboardItemChanged: {
        if (pageState.editingScheduleID === "")
            return
        let inCard = false
        for (let at = keyboardItem; at && !inCard; at = at.parent)
            inCard = at === card
        // Moved by the person to somewhere else in the window: forgotten.
        // The editor is dimmed while it saves, which puts the keyboard out
        // of it: that is not the person's doing.
        if (inCard || (keyboardItem !== null && !pageState.viewModel.isSaving))
            editorHadKeyboard = inCard
    }
    function keyboardToSelectedRow() {
        const rows = pageState.rows
        for (let index = 0; index < rows.rowCount(); ++index) {
            if (rows.data(rows.index(index, 0), ScheduleListModel.IsSelectedRole) === true) {
                scheduleList.positionViewAtIndex(index, ListView.Contain)
                const row = scheduleList.itemAtIndex(index)
                if (row)
                    row.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    // A schedule deleted from the keys: the keyboard goes to the row after
    // it (before it, when it was the last; to the create button, when none
    // is left), which is selected, once the list has let it go.
    property string deletedID: ""
    property string followingID: ""
    function confirmDeleteFromHere() {
        const gone = pageState.deleteTarget
        const ids = listedIDs()
        const at = ids.indexOf(gone)
        deletedID = at >= 0 ? gone : ""
        followingID = at < 0 ? "" : (at + 1 < ids.length ? ids[at + 1] : (at > 0 ? ids[at - 1] : ""))
        pageState.confirmDelete()
    }
    function focusFollowing() {
        if (deletedID === "" || listedIDs().includes(deletedID))
            return
        deletedID = ""
        const ids = listedIDs()
        const at = ids.indexOf(followingID)
        followingID = ""
        if (at < 0) {
            createButton.forceActiveFocus(Qt.TabFocusReason)
            return
        }
        pageState.requestSelection(ids[at])
        scheduleList.positionViewAtIndex(at, ListView.Contain)
        const row = scheduleList.itemAtIndex(at)
        if (row)
            row.forceActiveFocus(Qt.TabFocusReason)
    }

    // The arrows are handled in every case, even with nothing to move to.
    Keys.onUpPressed: (event) => { pageState.moveSelection(-1); event.accepted = true }
    Keys.onDownPressed: (event) => { pageState.moveSelection(1); event.accepted = true }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // ---- Toolbar.
        RowLayout {
            objectName: "schedulesToolbar"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            Layout.leftMargin: 20
            Layout.rightMargin: 16
            spacing: 8

            Text {
                objectName: "schedulesTitle"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: VdFont.vdHeadline
                color: Theme.vdTextPrimary
            }
            VdButton {
                objectName: "schedulesEditButton"
                visible: pageState.showsEditButton
                variant: VdButton.Ghost
                text: qsTrId("Edit")
                onClicked: pageState.beginEditing("")
            }
            VdButton {
                id: createButton
                objectName: "schedulesCreateMenuButton"
                variant: VdButton.Icon
                iconName: "plus"
                iconSize: 16
                implicitWidth: 28
                implicitHeight: 28
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: qsTrId("Create schedule")
                // Under the button, its first row taking the keyboard.
                onClicked: {
                    createMenu.popup(createButton, 0, createButton.height + 4)
                    createMenu.highlightFirst()
                }
                ScheduleRowMenu {
                    id: createMenu
                    objectName: "schedulesCreateMenu"
                    entries: [{ "action": "chat", "title": qsTrId("Create in chat"), "iconName": "text.bubble" },
                              { "action": "manual", "title": qsTrId("Create manually"), "iconName": "plus" }]
                    onChosen: (action) => {
                        if (action === "chat")
                            pageState.createInChat()
                        else
                            pageState.createManually()
                    }
                }
            }
            NativeSearchField {
                objectName: "schedulesSearchField"
                Layout.preferredWidth: 180
                searchText: pageState.searchText
                placeholder: qsTrId("Schedules.Search")
                onSearchTextEdited: (text) => pageState.searchText = text
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            // ---- Loading.
            ActivitySpinner {
                objectName: "schedulesSpinner"
                anchors.centerIn: parent
                visible: pageState.contentState === 0
                size: 18
            }

            // ---- Empty.
            SchedulesEmptyState {
                anchors.fill: parent
                visible: pageState.contentState === 2
                page: pageState
            }

            // ---- The list could not be read: why, and Try Again.
            ColumnLayout {
                objectName: "schedulesLoadFailed"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                visible: pageState.contentState === 3
                spacing: 10
                VantorIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "exclamationmark.triangle"
                    size: 28
                    color: Theme.vdDestructive
                }
                Text {
                    objectName: "schedulesLoadFailure"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: pageState.viewModel.loadFailure
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                }
                VdButton {
                    objectName: "schedulesRetry"
                    Layout.alignment: Qt.AlignHCenter
                    variant: VdButton.Secondary
                    text: qsTrId("Try Again")
                    enabled: !pageState.viewModel.isLoading
                    onClicked: pageState.retryLoad()
                }
            }

            // ---- The list beside the detail.
            RowLayout {
                id: split
                objectName: "schedulesSplit"
                anchors.fill: parent
                visible: pageState.contentState === 1
                spacing: 0

                ColumnLayout {
                    objectName: "schedulesListColumn"
                    Layout.preferredWidth: split.width * 3 / 7
                    Layout.maximumWidth: split.width * 3 / 7
                    Layout.fillHeight: true
                    spacing: 0

                    Row {
                        Layout.leftMargin: 12
                        Layout.rightMargin: 12
                        Layout.topMargin: 10
                        Layout.bottomMargin: 6
                        spacing: 6
                        Repeater {
                            model: [qsTrId("Schedules.All"), qsTrId("Schedules.Active"), qsTrId("Schedules.Paused")]
                            delegate: Rectangle {
                                id: chip
                                required property string modelData
                                required property int index
                                readonly property bool selected: pageState.filter === index
                                objectName: "scheduleFilterChip" + index
                                implicitWidth: chipLabel.implicitWidth + 24
                                implicitHeight: chipLabel.implicitHeight + 8
                                radius: height / 2
                                color: selected ? Theme.faded(Theme.vdAccent, 0.18)
                                                : Theme.faded(Theme.vdSurfaceSecondary, 0.5)
                                Text {
                                    id: chipLabel
                                    anchors.centerIn: parent
                                    text: chip.modelData
                                    textFormat: Text.PlainText
                                    font: VdFont.poppins(13)
                                    // As it reads on the chip's fill.
                                    color: Theme.readableText(chip.selected ? Theme.vdAccent
                                                                            : Theme.vdTextSecondary,
                                                              chip.color)
                                }
                                HoverHandler { cursorShape: Qt.PointingHandCursor }
                                VdClickable {
                                    anchors.fill: parent
                                    accessibleRole: Accessible.RadioButton
                                    accessibleName: chip.modelData
                                    checkable: true
                                    checked: chip.selected
                                    focusRadius: parent.radius
                                    onClicked: pageState.filter = chip.index
                                }
                            }
                        }
                    }

                    Text {
                        objectName: "schedulesNoMatches"
                        visible: scheduleList.count === 0
                        Layout.leftMargin: 12
                        Layout.rightMargin: 12
                        Layout.topMargin: 16
                        Layout.bottomMargin: 16
                        text: qsTrId("Schedules.NoMatches")
                        textFormat: Text.PlainText
                        font: VdFont.poppins(13)
                        color: Theme.vdTextSecondary
                    }

                    ListView {
                        id: scheduleList
                        objectName: "schedulesList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        // Room for the keyboard's ring round the rows,
                        // inside the clip: above the first, below the last
                        // and on either side of each.
                        topMargin: 4
                        bottomMargin: 4
                        leftMargin: 4
                        rightMargin: 4
                        boundsBehavior: Flickable.StopAtBounds
                        model: pageState.rows
                        onCountChanged: if (root.deletedID !== "") Qt.callLater(root.focusFollowing)
                        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                        delegate: ScheduleListRow {
                            id: scheduleRow
                            width: scheduleList.width - scheduleList.leftMargin - scheduleList.rightMargin
                            // The arrows move the selection, as on the page.
                            arrowStep: (step) => pageState.moveSelection(step)
                            // A click takes the keyboard to the page, where
                            // the arrows go on from the row clicked (a row
                            // pressed from the keys keeps it), unless it asks
                            // first about the editor's unsaved changes: the
                            // alert's Cancel gives the keyboard back to the
                            // editor's field that had it.
                            onTapped: {
                                const keyed = scheduleRow.activeFocus
                                pageState.requestSelection(scheduleRow.scheduleId)
                                if (!keyed && !pageState.showUnsavedAlert)
                                    root.forceActiveFocus()
                            }
                            onEdit: pageState.beginEditing(scheduleRow.scheduleId)
                            onToggle: pageState.toggle(scheduleRow.scheduleId)
                            onDeleteRequested: pageState.deleteTarget = scheduleRow.scheduleId
                        }
                    }
                }

                // ---- The detail card.
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    SoftShadow {
                        anchors.fill: card
                        radius: 14
                        blur: 8
                        offsetY: 2
                        strength: 0.12
                    }
                    Rectangle {
                        id: card
                        objectName: "scheduleDetailCard"
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        anchors.topMargin: 12
                        anchors.bottomMargin: 12
                        radius: 14
                        color: Theme.faded(Theme.vdSurface, 0.85)
                        clip: true
                        SchedulesDetailGradient {
                            anchors.fill: parent
                        }
                        ScheduleDetailPane {
                            anchors.fill: parent
                            page: pageState
                        }
                    }
                    Rectangle {
                        anchors.fill: card
                        radius: 14
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.faded(Theme.vdBorderColor, 0.45)
                    }
                }
            }
        }
    }

    // ---- The new-schedule sheet: it stays up until the engine took the
    // schedule, with Create disabled while the model saves.
    VdSheet {
        id: newSheet
        objectName: "scheduleNewSheet"
        accessibleName: qsTrId("New Schedule")
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        // Kept inside the window: a lower window makes the sheet scroll,
        // also once it grows by a refusal's reason.
        margins: 16
        height: Math.min(implicitHeight, heightInWindow)
        padding: 0
        visible: pageState.isAddingNew
        closePolicy: Popup.CloseOnEscape
        // Takes the keyboard while open, so that Escape reaches it.
        focus: true
        background: Rectangle {
            radius: 12
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
        }
        contentItem: Loader {
            // What the sheet loads has the keyboard the sheet takes.
            focus: true
            active: newSheet.visible
            sourceComponent: ScheduleEditor {
                objectName: "scheduleNewEditor"
                // Within a low window, 12 from its top and bottom, as every
                // sheet: the form scrolls inside.
                height: Math.min(implicitHeight, Window.height - 24)
                presentation: ScheduleEditor.Sheet
                agents: pageState.viewModel.agents
                supportsBroadcastGate: pageState.viewModel.supportsBroadcastGate
                enabled: !pageState.viewModel.isSaving
                saveError: pageState.createError
                onSave: (agent, cron, prompt, stateful, broadcast) => {
                    newSheet.saveAsked = true
                    root.idsBeforeCreate = root.listedIDs()
                    pageState.saveNew(agent, cron, prompt, stateful, broadcast)
                }
                onCancel: {
                    newSheet.saveAsked = false
                    pageState.isAddingNew = false
                }
            }
        }
        // Closed by the engine taking the schedule, not by Cancel or
        // Escape (which leave the model adding).
        property bool saveAsked: false
        onAboutToShow: saveAsked = false
        onClosed: {
            const made = saveAsked && !pageState.isAddingNew
            saveAsked = false
            pageState.isAddingNew = false
            if (made) {
                root.createdFocusReason = focusReturn.keyedBefore ? Qt.TabFocusReason : Qt.OtherFocusReason
                root.createdTakesKeyboard = true
                root.focusCreatedScheduleLater()
            }
        }
    }

    VdConfirmAlert {
        objectName: "scheduleDeleteAlert"
        visible: pageState.deleteTarget !== ""
        heading: qsTrId("Delete Schedule?")
        message: qsTrId("Schedules.DeleteKeepsSessions")
        confirmText: qsTrId("Delete")
        onConfirmed: root.confirmDeleteFromHere()
        onCancelled: pageState.cancelDelete()
        onClosed: {
            pageState.cancelDelete()
            // Its own return of the keyboard, to the deleted row or its
            // Delete, is overtaken by the row that follows.
            if (root.deletedID !== "")
                Qt.callLater(root.focusFollowing)
        }
    }
    VdConfirmAlert {
        objectName: "scheduleUnsavedAlert"
        visible: pageState.showUnsavedAlert
        heading: qsTrId("Unsaved Changes")
        message: qsTrId("You have unsaved changes. Discard them?")
        confirmText: qsTrId("Discard")
        onConfirmed: pageState.discardAndSwitch()
        onCancelled: pageState.cancelSwitch()
        onClosed: if (pageState.showUnsavedAlert) pageState.cancelSwitch()
    }
}
