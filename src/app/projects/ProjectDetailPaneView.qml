import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat
import Vantor.App

// One project's page: the header (tile, name, description), the entry box
// that starts a new task inside the project, the instructions and memory,
// and the project's chats with their rows. Over it the move sheet and the
// rename and delete dialogs. The state and decisions are ProjectDetailPane's;
// it loads the sessions whenever the page comes on screen or shows another
// project.
Item {
    id: view

    property string projectID: ""
    property DaemonChatViewModel daemonViewModel: null
    property ToastManager toast: null
    readonly property ProjectDetailPane pane: pane

    objectName: "projectDetailPane"

    ProjectDetailPane {
        id: pane
        projectID: view.projectID
        daemonViewModel: view.daemonViewModel
        toast: view.toast
    }
    onVisibleChanged: visible ? pane.appear() : pane.disappear()
    Component.onCompleted: if (visible) pane.appear()

    readonly property projectDetailState project: pane.project
    readonly property bool hasProject: project.id !== ""

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // ---- Header.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 18
            Layout.bottomMargin: 14
            spacing: 14
            ProjectGlyph {
                objectName: "projectDetailGlyph"
                size: 54
                color: view.hasProject ? view.project.color : Theme.vdTextSecondary
                icon: view.project.glyph !== "" ? view.project.glyph : "folderKanban"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "projectDetailName"
                    Layout.fillWidth: true
                    text: view.project.name
                    textFormat: Text.PlainText
                    font.pixelSize: 17
                    color: Theme.vdTextPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    // One line; the whole name shows on hover.
                    readonly property bool showsWholeTextOnHover: true
                    HoverHandler { id: nameHover }
                    ToolTip.visible: nameHover.hovered && truncated
                    ToolTip.text: text
                    ToolTip.delay: 500
                }
                Text {
                    objectName: "projectDetailDescription"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: view.project.description
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                    // Two lines at most above the entry; the whole
                    // description shows on hover.
                    readonly property bool showsWholeTextOnHover: true
                    HoverHandler { id: descriptionHover }
                    ToolTip.visible: descriptionHover.hovered && truncated
                    ToolTip.text: text
                    ToolTip.delay: 500
                }
            }
        }

        // ---- The entry box.
        Rectangle {
            objectName: "projectTaskEntry"
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.bottomMargin: 12
            implicitHeight: entry.implicitHeight + 24
            radius: 12
            color: Theme.vdComposerSurface
            border.width: 1
            border.color: Theme.vdComposerBorder
            ColumnLayout {
                id: entry
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8
                Item {
                    Layout.fillWidth: true
                    implicitHeight: Math.max(52, Math.min(140, editor.implicitHeight))
                    Text {
                        objectName: "projectTaskPlaceholder"
                        x: 5
                        y: 8
                        width: parent.width - 5
                        visible: pane.taskText === ""
                        text: qsTrId("Projects.Detail.TaskPlaceholder")
                        textFormat: Text.PlainText
                        font: VdFont.poppins(15)
                        // The dimmer shade as it reads in the box.
                        color: Theme.readableText(Theme.faded(Theme.vdTextSecondary, 0.7),
                                                  Theme.vdComposerSurface)
                        wrapMode: Text.Wrap
                    }
                    ScrollView {
                        anchors.fill: parent
                        clip: true
                        TextArea {
                            id: editor
                            objectName: "projectTaskEditor"
                            text: pane.taskText
                            onTextChanged: if (text !== pane.taskText) pane.taskText = text
                            font: VdFont.poppins(15)
                            color: Theme.vdTextPrimary
                            wrapMode: TextEdit.Wrap
                            background: null
                            selectionColor: Theme.faded(Theme.vdAccent, 0.35)
                            Accessible.name: qsTrId("Projects.Detail.TaskPlaceholder")
                            // Tab and Shift+Tab go on to the next or previous
                            // control, as in the chat's composer: no tab
                            // character is typed, the keyboard is never kept.
                            Keys.onTabPressed: (event) => moveFocus(event, true)
                            Keys.onBacktabPressed: (event) => moveFocus(event, false)
                            function moveFocus(event, forward) {
                                const next = nextItemInFocusChain(forward)
                                if (!next || next === editor)
                                    return
                                event.accepted = true
                                next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                            }
                            // Return and Enter start the task; with Shift
                            // (or a blank entry) they break the line.
                            Keys.onReturnPressed: (event) => { event.accepted = pane.handleTaskKeyPress(event.modifiers) }
                            Keys.onEnterPressed: (event) => { event.accepted = pane.handleTaskKeyPress(event.modifiers) }
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    ProjectFolderControl {
                        objectName: "projectFolderControl"
                        folderName: pane.pickedFolderName
                        onChooseRequested: folderChooser.open()
                    }
                    Item { Layout.fillWidth: true }
                    Rectangle {
                        objectName: "projectTaskSend"
                        implicitWidth: 30
                        implicitHeight: 30
                        radius: 8
                        color: Theme.vdPrimaryActionBackground
                        opacity: pane.canSubmitTask ? 1 : 0.4
                        enabled: pane.canSubmitTask
                        VantorIcon {
                            anchors.centerIn: parent
                            name: "arrow.up"
                            size: 13
                            strokeWidth: 2
                            color: Theme.vdPrimaryActionForeground
                        }
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        // Tab reaches it (while there is something to send);
                        // Space and Return send.
                        VdClickable {
                            anchors.fill: parent
                            accessibleName: qsTrId("Send")
                            focusRadius: 8
                            onClicked: pane.submitTask()
                        }
                    }
                }
            }
        }

        // ---- Instructions and memory.
        ProjectTextBubble {
            objectName: "projectInstructionsBubble"
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.bottomMargin: 12
            visible: view.project.hasInstructions
            pane: pane
            titleKey: "Projects.Editor.Instructions"
            text: view.project.instructions
            previewLimit: 400
        }
        ProjectTextBubble {
            objectName: "projectMemoryBubble"
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.bottomMargin: 12
            visible: view.project.hasMemory
            pane: pane
            titleKey: "Projects.Editor.Memory"
            text: view.project.memory
            previewLimit: 400
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.faded(Theme.vdBorderColor, 0.6)
        }

        // ---- The chats header.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 12
            Layout.bottomMargin: 6
            spacing: 8
            Text {
                text: qsTrId("Projects.Detail.ChatsHeader")
                textFormat: Text.PlainText
                font: VdFont.poppins(15)
                color: Theme.vdTextPrimary
            }
            Text {
                objectName: "projectChatsCount"
                text: String(pane.chatsCount)
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "projectChatsRefresh"
                variant: VdButton.Icon
                iconName: "arrow.clockwise"
                enabled: !pane.listModel.isLoading
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: qsTrId("Refresh sessions")
                onClicked: pane.refresh()
            }
        }

        // ---- The rows, or what stands for them.
        ScrollView {
            id: rowsScroller
            objectName: "projectSessionList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: pane.chatsState === 0
            contentWidth: availableWidth
            clip: true
            ScrollBar.vertical.policy: ScrollBar.AsNeeded
            Column {
                width: rowsScroller.availableWidth
                spacing: 2
                leftPadding: 10
                rightPadding: 10
                bottomPadding: 12
                Repeater {
                    model: pane.sessionRows
                    delegate: ProjectSessionRowView {
                        id: sessionRow
                        // ProjectSessionRowModel's roles; title, pinned and
                        // timeText are the row's own properties.
                        required property string sessionID
                        required title
                        required pinned
                        required timeText
                        objectName: "projectSessionRow-" + sessionID
                        width: rowsScroller.availableWidth - 20
                        onOpen: pane.openSession(sessionRow.sessionID)
                        onTogglePin: pane.togglePin(sessionRow.sessionID)
                        onRename: pane.beginRename(sessionRow.sessionID)
                        onMove: pane.beginMove(sessionRow.sessionID)
                        onDeleteRequested: pane.beginDelete(sessionRow.sessionID)
                    }
                }
                Item {
                    width: rowsScroller.availableWidth - 20
                    height: showMore.implicitHeight + 4
                    visible: pane.listModel.hasMore
                    VdButton {
                        id: showMore
                        objectName: "projectChatsShowMore"
                        y: 4
                        anchors.horizontalCenter: parent.horizontalCenter
                        variant: VdButton.Ghost
                        text: qsTrId("Projects.Detail.ShowMore")
                        onClicked: pane.showMore()
                    }
                }
            }
        }
        Item {
            objectName: "projectChatsPlaceholder"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: pane.chatsState !== 0
            BusyIndicator {
                objectName: "projectChatsProgress"
                anchors.centerIn: parent
                visible: pane.chatsState === 1
                running: visible
                implicitWidth: 24
                implicitHeight: 24
            }
            ColumnLayout {
                objectName: "projectChatsError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                visible: pane.chatsState === 2
                spacing: 10
                VantorIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "exclamationmark.triangle"
                    size: 18
                    color: Theme.vdDestructive
                }
                Text {
                    objectName: "projectChatsErrorText"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: pane.listModel.loadError
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                }
                VdButton {
                    objectName: "projectChatsRetry"
                    Layout.alignment: Qt.AlignHCenter
                    variant: VdButton.Ghost
                    text: qsTrId("Retry")
                    onClicked: pane.refresh()
                }
            }
            Text {
                objectName: "projectChatsEmpty"
                anchors.centerIn: parent
                visible: pane.chatsState === 3
                text: qsTrId("Projects.Detail.NoChats")
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
        }
    }

    // ---- The folder panel: only an accepted local folder is kept.
    // The desktop's own chooser where it has one, else the application's,
    // which opens with the keyboard in its name field.
    FileChooser {
        id: folderChooser
        objectName: "projectFolderChooser"
        title: qsTrId("Choose a project folder for this session")
        selectFolder: true
        multiple: false
        window: view.Window.window
        toast: view.toast
        requiredModules: ["Qt.labs.folderlistmodel"]
        onChosen: (urls) => { if (urls.length > 0) pane.chooseFolder(urls[0]) }
        onFallbackRequested: folderDialogLoader.show()
    }
    // Loaded by its file the first time it is needed, as the chat's.
    Loader {
        id: folderDialogLoader
        function show() {
            if (status === Loader.Null)
                setSource(Qt.resolvedUrl("../../Chat/composer/BuiltInFileChooser.qml"),
                          { objectName: "projectFolderDialog", chooser: folderChooser })
            item.show()
        }
    }

    // ---- The move sheet.
    MoveToProjectSheetView {
        sheet: pane.moveSheet
    }

    // ---- Rename.
    VdSheet {
        id: renameDialog
        objectName: "projectRenameDialog"
        accessibleName: qsTrId("Projects.Session.RenameTitle")
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 20
        width: 360
        visible: pane.hasRenameTarget
        closePolicy: Popup.CloseOnEscape
        // Takes the keyboard while open, so that Escape reaches it.
        focus: true
        onOpened: { renameField.forceActiveFocus(); renameField.selectAll() }
        onClosed: pane.cancelRename()
        background: Rectangle {
            radius: 12
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
        }
        contentItem: ColumnLayout {
            spacing: 10
            Text {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: qsTrId("Projects.Session.RenameTitle")
                textFormat: Text.PlainText
                font: VdFont.poppinsMedium(15)
                color: Theme.vdTextPrimary
            }
            VdTextField {
                id: renameField
                objectName: "projectRenameField"
                Layout.fillWidth: true
                variant: VdFieldChrome.Subtle
                placeholderText: qsTrId("Projects.Session.RenamePlaceholder")
                text: pane.renameText
                onTextEdited: pane.renameText = text
                onAccepted: pane.confirmRename()
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 6
                spacing: 8
                VdButton {
                    objectName: "projectRenameCancel"
                    variant: VdButton.Ghost
                    text: qsTrId("Cancel")
                    onClicked: pane.cancelRename()
                }
                VdButton {
                    objectName: "projectRenameConfirm"
                    variant: VdButton.Primary
                    text: qsTrId("Projects.Session.RenameConfirm")
                    onClicked: pane.confirmRename()
                }
            }
        }
    }

    // ---- Delete.
    VdSheet {
        id: deleteAlert
        objectName: "projectSessionDeleteAlert"
        accessibleName: qsTrId("Delete Task")
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 20
        width: 360
        visible: pane.hasDeleteTarget
        closePolicy: Popup.CloseOnEscape
        // Takes the keyboard while open, so that Escape reaches it.
        focus: true
        onClosed: pane.cancelDelete()
        background: Rectangle {
            radius: 12
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
        }
        contentItem: ColumnLayout {
            spacing: 10
            Text {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: qsTrId("Delete Task")
                textFormat: Text.PlainText
                font: VdFont.poppinsMedium(15)
                color: Theme.vdTextPrimary
            }
            Text {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: qsTrId("This task and its activity history will be permanently deleted.")
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.vdTextSecondary
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 6
                spacing: 8
                VdButton {
                    objectName: "projectSessionDeleteConfirm"
                    variant: VdButton.DestructiveFilled
                    text: qsTrId("Delete")
                    onClicked: pane.confirmDelete()
                }
                VdButton {
                    objectName: "projectSessionDeleteCancel"
                    variant: VdButton.Ghost
                    text: qsTrId("Cancel")
                    onClicked: pane.cancelDelete()
                }
            }
        }
    }
}
