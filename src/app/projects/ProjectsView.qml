import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat
import Vantor.App

// The Projects page: the header row with the title and, once the catalogue
// is ready, Edit (while a project is selected and no editor is open), New
// and the search field at its trailing end; below it nothing (projects not
// supported), a spinner, the empty state, the failure view or the list
// beside the detail card (3 : 4). Over it the create sheet and the delete
// and unsaved-changes alerts. The arrow keys step the selection. The state
// and decisions are ProjectsPageState's.
Rectangle {
    id: root

    // The page's title, already translated.
    property string title: ""
    property DaemonChatViewModel daemonViewModel: null
    property ToastManager toast: null
    readonly property ProjectsPageState page: pageState

    objectName: "projectsPage"
    color: Theme.faded(Theme.vdSurfaceSecondary, 0.25)
    focus: true

    ProjectsPageState {
        id: pageState
        daemonViewModel: root.daemonViewModel
        toast: root.toast
    }
    Component.onCompleted: Qt.callLater(function() { if (pageState) pageState.start() })
    Component.onDestruction: pageState.stop()

    // The arrows are handled in every case, even with nothing to move to.
    // On a row, the keyboard goes with the selection to the row selected.
    Keys.onUpPressed: (event) => { root.moveFromKeys(-1); event.accepted = true }
    Keys.onDownPressed: (event) => { root.moveFromKeys(1); event.accepted = true }
    function moveFromKeys(offset) {
        let onRow = false
        for (let at = Window.activeFocusItem; at && !onRow; at = at.parent)
            onRow = at === projectList
        pageState.moveSelection(offset)
        if (onRow && pageState.selectedProjectID !== "")
            root.focusProjectRow(pageState.selectedProjectID)
    }

    // Where the keyboard goes once the list has changed under it, rather
    // than nowhere: the row of a project whose edit was saved; the row that
    // took the place of one deleted (the one after it, or before it when it
    // was the last), which is selected, or the "+" when none is left.
    property string savedProjectID: ""
    property string deletedID: ""
    property string followingID: ""
    function listedIDs() {
        const rows = pageState.rows
        const ids = []
        for (let index = 0; index < rows.rowCount(); ++index)
            ids.push(rows.data(rows.index(index, 0), ProjectListModel.ProjectIdRole))
        return ids
    }
    function focusProjectRow(id) {
        const at = listedIDs().indexOf(id)
        if (at < 0)
            return false
        projectList.positionViewAtIndex(at, ListView.Contain)
        const row = projectList.itemAtIndex(at)
        if (row)
            row.forceActiveFocus(Qt.TabFocusReason)
        return row !== null
    }
    // The inline editor saved: when the keyboard was in it (or, its Save
    // dimmed while saving, nowhere), it goes to the project's row once the
    // editor has gone.
    function inlineSaved(id) {
        const now = Window.activeFocusItem
        let inCard = now === null || now === root || now === Window.contentItem
        for (let at = now; at && !inCard; at = at.parent)
            inCard = at === card
        root.savedProjectID = inCard ? id : ""
        pageState.inlineEditorSaved(id)
        if (root.savedProjectID !== "")
            Qt.callLater(root.keyboardToSaved)
    }
    function keyboardToSaved() {
        const id = root.savedProjectID
        root.savedProjectID = ""
        if (id !== "" && !pageState.showsInlineEditor)
            root.focusProjectRow(id)
    }
    function confirmDeleteFromHere() {
        const gone = pageState.deleteTargetID
        const ids = listedIDs()
        const at = ids.indexOf(gone)
        root.deletedID = at >= 0 ? gone : ""
        root.followingID = at < 0 ? "" : (at + 1 < ids.length ? ids[at + 1] : (at > 0 ? ids[at - 1] : ""))
        pageState.confirmDelete()
    }
    function keyboardAfterDelete(deleted) {
        const gone = root.deletedID
        const following = root.followingID
        root.deletedID = ""
        root.followingID = ""
        // Not deleted: the keyboard stays with the project, still listed.
        if (!deleted) {
            root.focusProjectRow(gone)
            return
        }
        if (following !== "" && root.listedIDs().includes(following)) {
            pageState.requestSelection(following)
            root.focusProjectRow(following)
            return
        }
        if (root.listedIDs().length === 0 && newButton.visible)
            newButton.forceActiveFocus(Qt.TabFocusReason)
    }
    // A project made in the sheet that the empty state's button opened:
    // that button goes with the first project, so the keyboard stays in the
    // page rather than going to the window's first control. Opened from the
    // keys, it goes to the new project's row and its ring; from a click, to
    // the page, as a click on a row puts it (the arrows move from the new
    // project, which is selected). Opened from the "+", it goes back to the
    // "+" as any sheet gives the keyboard back. Tried as the sheet closes,
    // and again as the rows come.
    property string createdID: ""
    property bool createdFromTheKeys: false
    function focusCreatedLater() {
        if (root.createdID !== "")
            createdLater.restart()
    }
    // The next turn of the event loop, once what closed the sheet is done.
    Timer {
        id: createdLater
        interval: 0
        onTriggered: root.focusCreated()
    }
    function focusCreated() {
        if (root.createdID === "")
            return
        if (!root.createdFromTheKeys) {
            root.createdID = ""
            root.forceActiveFocus()
            return
        }
        const at = listedIDs().indexOf(root.createdID)
        if (at < 0)
            return
        // The list may only now have been shown, its rows not yet made.
        projectList.forceLayout()
        projectList.positionViewAtIndex(at, ListView.Contain)
        const row = projectList.itemAtIndex(at)
        if (!row || !row.visible)
            return
        root.createdID = ""
        row.forceActiveFocus(Qt.TabFocusReason)
    }
    Connections {
        target: pageState
        function onRowsChanged() { root.focusCreatedLater() }
        function onDeleteEnded(deleted) {
            if (root.deletedID !== "")
                Qt.callLater(root.keyboardAfterDelete, deleted)
        }
    }

    readonly property color tint: pageState.hasSelectedProject ? pageState.selectedProject.color
                                                               : Theme.vdTextSecondary

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: pageState.contentState !== 0

        // ---- Header row and toolbar.
        RowLayout {
            objectName: "projectsToolbar"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            Layout.leftMargin: 20
            Layout.rightMargin: 16
            spacing: 8

            Text {
                objectName: "projectsTitle"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: VdFont.vdHeadline
                color: Theme.vdTextPrimary
            }
            VdButton {
                objectName: "projectsEditButton"
                visible: pageState.isCatalogReady && pageState.showsEditButton
                variant: VdButton.Ghost
                text: qsTrId("Edit")
                onClicked: pageState.beginEditing("")
            }
            VdButton {
                id: newButton
                objectName: "projectsNewButton"
                visible: pageState.isCatalogReady
                variant: VdButton.Icon
                iconName: "plus"
                iconSize: 16
                implicitWidth: 28
                implicitHeight: 28
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: qsTrId("Projects.New")
                onClicked: pageState.isAddingNew = true
            }
            NativeSearchField {
                objectName: "projectsSearchField"
                visible: pageState.isCatalogReady
                Layout.preferredWidth: 180
                searchText: pageState.searchText
                placeholder: qsTrId("Projects.Move.SearchPlaceholder")
                onSearchTextEdited: (text) => pageState.searchText = text
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            // ---- Loading.
            ActivitySpinner {
                objectName: "projectsSpinner"
                anchors.centerIn: parent
                visible: pageState.contentState === 2
                size: 18
            }

            // ---- Empty.
            ColumnLayout {
                objectName: "projectsEmptyState"
                anchors.centerIn: parent
                visible: pageState.contentState === 3
                spacing: 14
                EmptyStateView {
                    Layout.alignment: Qt.AlignHCenter
                    maximumTextWidth: Math.min(root.width - 48, 420)
                    icon: "folder.badge.plus"
                    title: qsTrId("Projects.Empty.Title")
                    subtitle: qsTrId("Projects.Empty.Subtitle")
                    fillsAvailableSpace: false
                }
                VdButton {
                    id: emptyNewButton
                    objectName: "projectsEmptyNewButton"
                    Layout.alignment: Qt.AlignHCenter
                    variant: VdButton.Primary
                    iconName: "plus"
                    text: qsTrId("Projects.New")
                    onClicked: pageState.isAddingNew = true
                }
            }

            // ---- Failure.
            ColumnLayout {
                objectName: "projectsFailure"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                visible: pageState.contentState === 4
                spacing: 12
                VantorIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "exclamationmark.triangle"
                    size: 28
                    color: Theme.vdDestructive
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("Projects.LoadFailed")
                    textFormat: Text.PlainText
                    font: VdFont.poppins(15)
                    color: Theme.vdTextPrimary
                }
                Text {
                    objectName: "projectsFailureMessage"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: pageState.failureMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                }
                VdButton {
                    objectName: "projectsRetry"
                    Layout.alignment: Qt.AlignHCenter
                    variant: VdButton.Secondary
                    text: qsTrId("Retry")
                    onClicked: pageState.retry()
                }
            }

            // ---- The list beside the detail.
            RowLayout {
                id: split
                objectName: "projectsSplit"
                anchors.fill: parent
                visible: pageState.contentState === 1
                spacing: 0

                Item {
                    objectName: "projectsListColumn"
                    Layout.preferredWidth: split.width * 3 / 7
                    Layout.maximumWidth: split.width * 3 / 7
                    Layout.fillHeight: true

                    Text {
                        objectName: "projectsNoMatches"
                        visible: projectList.count === 0
                        x: 12
                        y: 8 + 16
                        width: parent.width - 24
                        wrapMode: Text.Wrap
                        text: qsTrId("Projects.Move.NoMatches")
                        textFormat: Text.PlainText
                        font: VdFont.poppins(13)
                        color: Theme.vdTextSecondary
                    }
                    ListView {
                        id: projectList
                        objectName: "projectsList"
                        anchors.fill: parent
                        topMargin: 8
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: pageState.rows
                        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                        onCountChanged: root.focusCreatedLater()
                        delegate: ProjectListRow {
                            id: projectRow
                            width: projectList.width
                            onTapped: {
                                // Space or Return on the row keeps the
                                // keyboard on it; a click puts it on the page
                                // (the arrows move from the row selected).
                                if (!projectRow.activeFocus)
                                    root.forceActiveFocus()
                                pageState.requestSelection(projectRow.projectId)
                            }
                            onEdit: pageState.beginEditing(projectRow.projectId)
                            onDeleteRequested: pageState.requestDelete(projectRow.projectId)
                        }
                    }
                }

                // ---- The detail card.
                Item {
                    // The rest of the width: the layout places the list on
                    // whole pixels, and a fraction more here would reach
                    // past the page's edge.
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
                        objectName: "projectDetailCard"
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        anchors.topMargin: 12
                        anchors.bottomMargin: 12
                        radius: 14
                        color: Theme.faded(Theme.vdSurface, 0.85)
                        clip: true
                        // The tint of the selected project, stronger in the dark.
                        Canvas {
                            id: gradientCanvas
                            anchors.fill: parent
                            readonly property color tint: root.tint
                            readonly property bool dark: Theme.dark
                            onTintChanged: requestPaint()
                            onDarkChanged: requestPaint()
                            onWidthChanged: requestPaint()
                            onHeightChanged: requestPaint()
                            onPaint: {
                                const ctx = getContext("2d")
                                ctx.reset()
                                const c = tint
                                const stops = dark ? [0.26, 0.15, 0.07] : [0.16, 0.09, 0.04]
                                const g = ctx.createLinearGradient(0, 0, width, height)
                                g.addColorStop(0, Qt.rgba(c.r, c.g, c.b, stops[0]))
                                g.addColorStop(0.5, Qt.rgba(c.r, c.g, c.b, stops[1]))
                                g.addColorStop(1, Qt.rgba(c.r, c.g, c.b, stops[2]))
                                ctx.fillStyle = g
                                ctx.fillRect(0, 0, width, height)
                            }
                        }

                        // No project selected.
                        ColumnLayout {
                            objectName: "projectsSelectPrompt"
                            anchors.centerIn: parent
                            visible: !pageState.hasSelectedProject
                            spacing: 12
                            ProjectGlyph {
                                Layout.alignment: Qt.AlignHCenter
                                size: 54
                                color: Theme.faded(Theme.vdTextSecondary, 0.8)
                                icon: "folderKanban"
                            }
                            Text {
                                Layout.maximumWidth: card.width - 48
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: qsTrId("Projects.Detail.SelectPrompt")
                                textFormat: Text.PlainText
                                font: VdFont.poppins(15)
                                color: Theme.vdTextSecondary
                            }
                        }

                        // The inline editor, fresh for every project.
                        Loader {
                            id: inlineLoader
                            anchors.fill: parent
                            active: pageState.showsInlineEditor
                            sourceComponent: ProjectEditorView {
                                id: inlineEditor
                                presentation: 1
                                projectID: pageState.editingProjectID
                                hasDeleteAction: true
                                toast: root.toast
                                onSavingChanged: pageState.inlineEditorSavingChanged(
                                                     inlineEditor.editor.projectID, inlineEditor.saving)
                                onSaved: {
                                    //% "Saved “%1”"
                                    root.announceSaved(qsTrId("Projects.SavedNotice")
                                                       .arg(inlineEditor.editor.name.trim()))
                                    root.inlineSaved(inlineEditor.editor.projectID)
                                }
                                onCancelled: pageState.inlineEditorCancelled(inlineEditor.editor.projectID)
                                onDirtyChange: (dirty) => pageState.inlineEditorDirtyChanged(inlineEditor.editor.projectID, dirty)
                                onDeleteRequested: pageState.inlineEditorDeleteRequested(inlineEditor.editor.projectID)
                            }
                        }

                        ProjectDetailPaneView {
                            anchors.fill: parent
                            visible: pageState.hasSelectedProject && !pageState.showsInlineEditor
                            projectID: pageState.selectedProjectID
                            daemonViewModel: root.daemonViewModel
                            toast: root.toast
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

    // A project saved is told to a screen reader: the sheet or the form
    // goes, and nothing else says so.
    VdAnnouncer {
        id: savedAnnouncer
        objectName: "projectSavedAnnouncer"
    }
    function announceSaved(words) {
        savedAnnouncer.announce(words)
    }

    // ---- The create sheet.
    VdSheet {
        id: newSheet
        objectName: "projectNewSheet"
        accessibleName: qsTrId("Projects.Editor.CreateTitle")
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 0
        // Within a low window, 12 from its top and bottom: the fields scroll
        // between the header and the footer, which stay in view.
        height: Math.min(implicitHeight, heightInWindow)
        visible: pageState.isAddingNew
        // Escape cancels it as Cancel does; a click outside does not. While
        // the project is being made neither leaves it: the engine's answer
        // closes it or shows why not.
        closePolicy: creating ? Popup.NoAutoClose : Popup.CloseOnEscape
        // The form's save is under way.
        property bool creating: false
        // Its form is made as it opens, and goes only once it has closed and
        // given the keyboard back: the control that had it (Save, as a
        // project is made) is still itself, named, as it lets it go.
        property bool formMade: false
        onAboutToShow: {
            creating = false
            formMade = true
        }
        background: Rectangle {
            radius: 12
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
        }
        contentItem: Loader {
            // What the sheet loads has the keyboard the sheet takes.
            focus: true
            active: newSheet.formMade
            sourceComponent: ProjectEditorView {
                width: 560
                presentation: 0
                projectID: ""
                toast: root.toast
                focus: true
                onSaved: (project) => {
                    const opener = newSheet.focusReturn.focusBefore
                    if (opener === null || opener === emptyNewButton) {
                        root.createdFromTheKeys = newSheet.focusReturn.keyedBefore
                        root.createdID = project.id
                    }
                    //% "Created “%1”"
                    savedAnnouncer.announce(qsTrId("Projects.CreatedNotice").arg(project.name))
                    pageState.sheetSaved(project.id)
                }
                onCancelled: pageState.sheetCancelled()
                onSavingChanged: newSheet.creating = saving
            }
        }
        onClosed: {
            pageState.sheetCancelled()
            root.focusCreatedLater()
            Qt.callLater(function () {
                if (!newSheet.visible)
                    newSheet.formMade = false
            })
        }
    }

    VdConfirmAlert {
        objectName: "projectDeleteAlert"
        visible: pageState.hasDeleteTarget
        heading: qsTrId("Projects.Delete.Title")
        message: pageState.deleteMessage
        confirmText: qsTrId("Projects.Delete.Confirm")
        onConfirmed: root.confirmDeleteFromHere()
        onCancelled: pageState.cancelDelete()
        onClosed: if (!pageState.isDeleting) pageState.cancelDelete()
    }
    VdConfirmAlert {
        objectName: "projectUnsavedAlert"
        visible: pageState.showUnsavedAlert
        heading: qsTrId("Unsaved Changes")
        message: qsTrId("You have unsaved changes. Discard them?")
        confirmText: qsTrId("Discard")
        onConfirmed: pageState.discardChanges()
        onCancelled: pageState.keepEditing()
        onClosed: if (pageState.showUnsavedAlert) pageState.keepEditing()
    }
}
