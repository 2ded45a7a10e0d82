import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import Vantor.Design
import Vantor.App

// The Artifacts page: what agents published, one page at a time. The top
// row holds the title and the search field; below it the description with
// the type filter, the content (error, loading, empty, filtered-empty or
// the list of files) and the paging bar; and while a file is previewed the
// resizable preview panel slides in over the list's trailing side. The
// state and decisions are PublishedFilesPageState's.
Rectangle {
    id: root

    // The page's title, already translated.
    property string title: ""
    property ToastManager toast: null
    // sessionID -> the loaded session's title, or undefined.
    property var sessionTitleLookup: function(sessionID) { return undefined }
    readonly property PublishedFilesPageState page: pageState
    readonly property PublishedFilesViewModel model: pageState.viewModel

    objectName: "publishedFilesPage"
    color: Theme.vdSurface

    PublishedFilesPageState {
        id: pageState
        toast: root.toast
        sessionTitleLookup: root.sessionTitleLookup
        pageWidth: root.width
    }
    Component.onCompleted: pageState.appear()
    // Previews of whole files, beside the main window; the window exists
    // only while it shows a file.
    Loader {
        active: pageState.quickLook.visible
        sourceComponent: PublishedFileQuickLookWindow {
            controller: pageState.quickLook
            transientParent: null
        }
    }
    Component.onDestruction: pageState.tearDown()

    // A list squeezed beside the panel drops the paging buttons' words.
    readonly property bool narrowList: listColumn.width < 440
    readonly property string previewId: pageState.hasPreview ? pageState.preview.id : ""
    // The panel shows another file, or came on screen.
    onPreviewIdChanged: {
        if (previewId !== "")
            pageState.loadPreview()
        keyboardToSelected()
    }

    // While the keyboard is on a row, the row selected (by the arrow keys
    // or a click) takes it: the ring stays on what is previewed. With the
    // keyboard elsewhere (the search field) it stays there.
    function keyboardToSelected() {
        let inList = false
        for (let at = root.Window.activeFocusItem; at && !inList; at = at.parent)
            inList = at === fileList
        const index = pageState.rowIndexOf(previewId)
        if (!inList || index < 0)
            return
        fileList.positionViewAtIndex(index, ListView.Contain)
        const slot = fileList.itemAtIndex(index)
        if (slot && !slot.row.activeFocus)
            slot.row.forceActiveFocus(Qt.TabFocusReason)
    }

    function holdsInList(item) {
        for (let at = item; at; at = at.parent) {
            if (at === fileList)
                return true
        }
        return false
    }

    // Tab and Shift+Tab go on from a row to the row below or above it, as
    // the list shows them, also to a row the list had not made (scrolled
    // out of sight), which then scrolls into view; Shift+Tab comes into a
    // row at its last button, as Tab leaves it. Past either end the
    // keyboard leaves the list for what lies before or after it.
    function tabBeside(index, from, forward) {
        const reason = forward ? Qt.TabFocusReason : Qt.BacktabFocusReason
        const at = index + (forward ? 1 : -1)
        if (at >= 0 && at < fileList.count) {
            fileList.positionViewAtIndex(at, ListView.Contain)
            const slot = fileList.itemAtIndex(at)
            if (!slot)
                return false
            slot.row.forceActiveFocus(reason)
            if (!forward)
                slot.row.lastTabStop().forceActiveFocus(reason)
            // Lays out at once the rows that scrolling to it brought.
            fileList.forceLayout()
            return true
        }
        for (let next = from.nextItemInFocusChain(forward); next && next !== from;
             next = next.nextItemInFocusChain(forward)) {
            if (!root.holdsInList(next)) {
                next.forceActiveFocus(reason)
                return true
            }
        }
        return false
    }
    // The rows the list has made keep the order they show, so that Tab into
    // the list from before or after it lands on the first or last one seen.
    readonly property VdTabOrderByPlace tabOrder: VdTabOrderByPlace {
        container: fileList.contentItem
    }

    // ---- The window's toolbar: the title and the search field.
    RowLayout {
        id: toolbar
        objectName: "publishedToolbar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 24
        anchors.rightMargin: 16
        height: 52
        spacing: 8
        Text {
            objectName: "publishedFilesTitle"
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: VdFont.vdHeadline
            color: Theme.vdTextPrimary
        }
        NativeSearchField {
            objectName: "publishedSearchField"
            Layout.preferredWidth: 220
            searchText: root.model.searchQuery
            placeholder: qsTrId("PublishedFiles.Search.Placeholder")
            onSearchTextEdited: text => pageState.setSearchText(text)
        }
    }

    // ---- The list column.
    ColumnLayout {
        id: listColumn
        objectName: "publishedListColumn"
        anchors.fill: parent
        anchors.topMargin: toolbar.height
        anchors.rightMargin: pageState.hasPreview ? pageState.panelWidth : 0
        spacing: 0

        RowLayout {
            objectName: "publishedHeader"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 16
            Layout.bottomMargin: 10
            spacing: 12
            Text {
                Layout.fillWidth: true
                Layout.preferredWidth: 0
                text: qsTrId("PublishedFiles.Header.Description")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
            MenuTrigger {
                objectName: "publishedFilterMenu"
                text: pageState.filterTitle
                menu: filterMenu
            }
            PublishedChoiceMenu {
                id: filterMenu
                options: pageState.filterItems
                onChosen: value => pageState.chooseFilter(value)
            }
        }

        Item {
            id: contentArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property int state: pageState.contentState

            // ---- Error.
            ColumnLayout {
                objectName: "publishedErrorState"
                anchors.centerIn: parent
                width: parent.width
                visible: contentArea.state === PublishedFilesPageState.ErrorState
                spacing: 12
                VantorIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "exclamationmark.triangle"
                    size: 36
                    color: Theme.faded(Theme.vdWarning, 0.6)
                }
                Text {
                    objectName: "publishedErrorMessage"
                    Layout.fillWidth: true
                    Layout.leftMargin: 48
                    Layout.rightMargin: 48
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: pageState.errorMessage
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                }
                VdButton {
                    objectName: "publishedRetry"
                    Layout.alignment: Qt.AlignHCenter
                    variant: VdButton.Ghost
                    text: qsTrId("PublishedFiles.Error.Retry")
                    onClicked: pageState.retry()
                }
            }

            // ---- Loading.
            BusyIndicator {
                objectName: "publishedLoading"
                anchors.centerIn: parent
                width: 28
                height: 28
                visible: contentArea.state === PublishedFilesPageState.LoadingState
                running: visible
            }

            // ---- Empty.
            ColumnLayout {
                objectName: "publishedEmptyState"
                anchors.centerIn: parent
                width: parent.width
                visible: contentArea.state === PublishedFilesPageState.EmptyState
                spacing: 12
                VantorIcon {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.bottomMargin: 6
                    name: "tray"
                    size: 48
                    color: Theme.faded(Theme.vdTextSecondary, 0.4)
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("PublishedFiles.Empty.Title")
                    textFormat: Text.PlainText
                    font: VdFont.poppinsMedium(15)
                    color: Theme.vdTextSecondary
                }
                Text {
                    Layout.fillWidth: true
                    Layout.leftMargin: 48
                    Layout.rightMargin: 48
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTrId("PublishedFiles.Empty.Subtitle")
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: Theme.faded(Theme.vdTextSecondary, 0.85)
                }
            }

            // ---- Nothing matches.
            ColumnLayout {
                objectName: "publishedFilteredEmptyState"
                anchors.centerIn: parent
                visible: contentArea.state === PublishedFilesPageState.FilteredEmptyState
                spacing: 8
                VantorIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "line.3.horizontal.decrease.circle"
                    size: 36
                    color: Theme.faded(Theme.vdTextSecondary, 0.4)
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("PublishedFiles.Empty.Filtered.Title")
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                }
            }

            // ---- The files.
            ListView {
                id: fileList
                objectName: "publishedFileList"
                anchors.fill: parent
                visible: contentArea.state === PublishedFilesPageState.ListState
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: pageState.rows
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: Column {
                    id: fileEntry
                    readonly property alias row: fileRow
                    // PublishedFileListModel's roles.
                    required property string fileID
                    required property string displayTitle
                    required property string typeLabel
                    required property string sizeText
                    required property string ageText
                    required property string agentName
                    required property bool hasAgent
                    required property bool hasSession
                    required property string tile
                    required property string tileSymbol
                    required property string tileColor
                    required property url thumbnailUrl
                    required property bool isSelected
                    required property string note
                    required property bool showsDownload
                    required property int index
                    width: fileList.width
                    PublishedFileRow {
                        id: fileRow
                        width: parent.width
                        fileID: fileEntry.fileID
                        displayTitle: fileEntry.displayTitle
                        typeLabel: fileEntry.typeLabel
                        sizeText: fileEntry.sizeText
                        ageText: fileEntry.ageText
                        agentName: fileEntry.agentName
                        hasAgent: fileEntry.hasAgent
                        hasSession: fileEntry.hasSession
                        tile: fileEntry.tile
                        tileSymbol: fileEntry.tileSymbol
                        tileColor: fileEntry.tileColor
                        thumbnailUrl: fileEntry.thumbnailUrl
                        isSelected: fileEntry.isSelected
                        note: fileEntry.note
                        showsDownload: fileEntry.showsDownload
                        logoUrl: pageState.logoUrl
                        onTapped: pageState.select(fileEntry.fileID)
                        arrowStep: step => pageState.selectBeside(fileEntry.fileID, step)
                        tabStep: (forward, from) => root.tabBeside(fileEntry.index, from, forward)
                        onOpenTask: pageState.openTask(fileEntry.fileID)
                        onDeleteRequested: pageState.requestDelete(fileEntry.fileID)
                        onCopyLink: pageState.copyLink(fileEntry.fileID)
                        onOpenFile: pageState.openInBrowser(fileEntry.fileID)
                        onQuickLook: pageState.startQuickLook(fileEntry.fileID)
                        onRevealInFinder: pageState.revealInFinder(fileEntry.fileID)
                        onDownload: pageState.download(fileEntry.fileID)
                    }
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Theme.faded(Theme.vdBorderColor, 0.6)
                    }
                }
            }
        }

        // ---- Paging.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            visible: pageState.showsPagination
            color: Theme.vdBorderColor
        }
        // Where the page's place, its size and the buttons do not fit on one
        // line beside the panel, the buttons go under them.
        GridLayout {
            id: pagination
            objectName: "publishedPagination"
            readonly property bool oneLine: pageText.implicitWidth + pageSizeTrigger.implicitWidth
                                            + pageButtons.implicitWidth + 3 * columnSpacing
                                            + Layout.leftMargin + Layout.rightMargin
                                            <= listColumn.width
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            visible: pageState.showsPagination
            columns: oneLine ? 4 : 2
            columnSpacing: 12
            rowSpacing: 4
            Text {
                id: pageText
                objectName: "publishedPageText"
                text: pageState.pageText
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
            MenuTrigger {
                id: pageSizeTrigger
                objectName: "publishedPageSizeMenu"
                text: pageState.pageSizeText
                menu: pageSizeMenu
            }
            PublishedChoiceMenu {
                id: pageSizeMenu
                options: pageState.pageSizeItems
                onChosen: value => pageState.choosePageSize(Number(value))
            }
            Item {
                Layout.fillWidth: true
                visible: pagination.oneLine
            }
            RowLayout {
                id: pageButtons
                Layout.columnSpan: pagination.oneLine ? 1 : 2
                Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                spacing: pagination.columnSpacing
                VdButton {
                    id: previousButton
                    objectName: "publishedPrevious"
                    variant: VdButton.Ghost
                    enabled: pageState.previousEnabled
                    iconName: "chevron.left"
                    spacing: 2
                    text: root.narrowList ? "" : qsTrId("PublishedFiles.Pagination.Previous")
                    ToolTip.visible: root.narrowList && hovered
                    ToolTip.delay: 500
                    ToolTip.text: qsTrId("PublishedFiles.Pagination.Previous")
                    onClicked: pageState.previousPage()
                }
                VdButton {
                    id: nextButton
                    objectName: "publishedNext"
                    variant: VdButton.Ghost
                    enabled: pageState.nextEnabled
                    spacing: 2
                    text: qsTrId("PublishedFiles.Pagination.Next")
                    ToolTip.visible: root.narrowList && hovered
                    ToolTip.delay: 500
                    ToolTip.text: text
                    onClicked: pageState.nextPage()
                    // The chevron after the text.
                    contentItem: Row {
                        spacing: 2
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !root.narrowList
                            text: nextButton.text
                            font: VdFont.poppins(13)
                            color: nextButton.foreground
                        }
                        VantorIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.right"
                            size: nextButton.iconSize
                            color: nextButton.foreground
                        }
                    }
                }
            }
        }
    }

    // ---- The preview panel, over the list's trailing side.
    Item {
        id: panelContainer
        objectName: "publishedPreviewContainer"
        width: pageState.panelWidth
        y: toolbar.height
        height: parent.height - toolbar.height
        x: pageState.hasPreview ? root.width - width : root.width
        visible: pageState.hasPreview || slide.running
        Behavior on x {
            NumberAnimation {
                id: slide
                duration: VdMotion.reduceMotion || resizeHandle.isDragging ? 0 : 220
                easing.type: Easing.InOutQuad
            }
        }

        SoftShadow {
            anchors.fill: panelCard
            radius: 10
            blur: 8
            offsetY: 2
            strength: 0.12
        }
        Rectangle {
            id: panelCard
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 8
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            radius: 10
            color: Theme.vdSurface
            clip: true
            PublishedFilePreviewPanel {
                anchors.fill: parent
                anchors.margins: 1
                radius: 9
                file: pageState.preview
                model: pageState.previewModel
                onCloseRequested: pageState.closePreview()
                onOpenTask: pageState.openTask(root.previewId)
                onOpenInBrowser: pageState.openInBrowser(root.previewId)
                onDownload: pageState.download(root.previewId)
                onQuickLook: pageState.startQuickLook(root.previewId)
                onRevealInFinder: pageState.revealInFinder(root.previewId)
            }
        }
        Rectangle {
            anchors.fill: panelCard
            radius: 10
            color: "transparent"
            border.width: 1
            border.color: Theme.faded(Theme.vdBorderColor, 0.6)
        }
        PaneResizeHandle {
            id: resizeHandle
            objectName: "publishedPreviewResizeHandle"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 12
            dragOrigin: () => pageState.dragOrigin()
            clamp: (w) => pageState.clampPanelWidth(w)
            updateWidth: (w) => pageState.updatePanelWidth(w)
            commit: () => pageState.commitPreviewPanelWidth()
        }
    }

    // ---- The delete confirmation.
    PublishedFileDeleteSheet {
        objectName: "publishedDeleteSheet"
        visible: pageState.hasPendingDelete
        filename: pageState.pendingDeleteFilename
        onCancelRequested: pageState.cancelDelete()
        onConfirmRequested: pageState.confirmDelete()
        onClosed: if (pageState.hasPendingDelete) pageState.cancelDelete()
    }

    // A borderless menu button: the current choice and a chevron. Tab
    // reaches it and Space or Return opens its menu; it reads as a button
    // that opens a menu, named by the choice it shows.
    component MenuTrigger: VdClickable {
        id: trigger
        property string text: ""
        property PublishedChoiceMenu menu: null
        implicitWidth: triggerRow.implicitWidth
        implicitHeight: Math.max(triggerRow.implicitHeight, 22)
        accessibleRole: Accessible.ButtonMenu
        accessibleName: text
        focusRadius: 4
        // The trigger holds the keyboard only when a key opened the menu.
        onClicked: if (trigger.menu) trigger.menu.openBelow(trigger, trigger.activeFocus)
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
        Row {
            id: triggerRow
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: trigger.text
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
            VantorIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.down"
                size: 9
                color: Theme.vdTextSecondary
            }
        }
    }
}
