import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Shapes
import Vantor.Design
import Vantor.App

// The skill editor sheet: in create mode a chooser of starting points (the
// built-in templates, "Start from scratch" and, when the page offers it, a
// ZIP archive), then the form of three fields; in edit mode the form only.
// All state and rules are the editor's (SkillEditor); this view draws them
// and hands the person's actions back to it.
Rectangle {
    id: sheet

    property SkillEditor editor

    implicitWidth: 520
    implicitHeight: (editor && editor.showsForm ? form.implicitHeight : chooser.implicitHeight) + 40
    width: 520
    height: implicitHeight
    color: Theme.vdSurface

    readonly property font bodyFont: VdFont.poppins(13)
    readonly property font titleFont: VdFont.poppinsMedium(17)
    // The room the scrolling areas keep round their content for a focus ring
    // (two pixels off the control, two wide) or a field's glow.
    readonly property real ringRoom: 6

    // Out of the chooser the keyboard goes on in the form's first field: it
    // was on the card just chosen, which is gone.
    Connections {
        target: sheet.editor
        function onAdvancedToFormChanged() {
            if (sheet.editor && sheet.editor.showsForm && !sheet.editor.isEditMode)
                Qt.callLater(() => nameField.forceActiveFocus(Qt.TabFocusReason))
        }
    }

    // ---- The chooser.
    // Its starting points scroll in a window too low for them; Cancel
    // stays in view below them.
    Item {
        id: chooser
        objectName: "skillEditorChooser"
        visible: sheet.editor && !sheet.editor.showsForm
        x: 20
        y: 20
        width: sheet.width - 40
        height: sheet.height - 40
        implicitHeight: chooserBody.implicitHeight + 16 + chooserFooter.implicitHeight

        Flickable {
            id: chooserScroll
            objectName: "skillEditorChooserScroll"
            // Into the sheet's right margin, so that its scroll bar lies beside
            // the fields, not over them, and a little into the others, so that
            // the focus ring of a card at the edge is not cut off.
            x: -sheet.ringRoom
            y: -sheet.ringRoom
            width: parent.width + sheet.ringRoom + 16
            height: parent.height - chooserFooter.height - 16 + 2 * sheet.ringRoom
            contentWidth: width
            contentHeight: chooserBody.implicitHeight + 2 * sheet.ringRoom
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: chooserScroll.contentHeight > chooserScroll.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }
            Column {
                id: chooserBody
                x: sheet.ringRoom
                y: sheet.ringRoom
                width: chooserScroll.width - 16 - sheet.ringRoom
                spacing: 16


                Column {
                    width: parent.width
                    spacing: 4
                    Text {
                        text: qsTrId("New Skill")
                        font: sheet.titleFont
                        color: Theme.vdTextPrimary
                    }
                    Text {
                        width: parent.width
                        text: qsTrId("Pick a starting point — you can customize everything later.")
                        font: sheet.bodyFont
                        color: Theme.vdTextSecondary
                        wrapMode: Text.Wrap
                    }
                }

                Grid {
                    id: grid
                    width: parent.width
                    columns: 2
                    columnSpacing: 8
                    rowSpacing: 8
                    readonly property real cellWidth: (width - columnSpacing) / 2
                    Repeater {
                        model: sheet.editor ? sheet.editor.templates : null
                        // A template card: its symbol and name, and two lines of
                        // its summary, on a quiet rounded fill.
                        delegate: Rectangle {
                            id: card
                            // TemplateListModel's roles.
                            required property string templateID
                            required property string title
                            required property string summary
                            required property string iconName
                            objectName: "skillTemplate-" + templateID
                            width: grid.cellWidth
                            height: Math.max(72, cardColumn.implicitHeight + 24)
                            radius: 8
                            color: Theme.vdSurfaceSecondary
                            Column {
                                id: cardColumn
                                x: 12
                                y: 12
                                width: parent.width - 24
                                spacing: 6
                                Row {
                                    spacing: 8
                                    VantorIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: card.iconName
                                        size: 14
                                        color: Theme.vdAccent
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: cardColumn.width - 22
                                        id: cardTitle
                                        text: card.title
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        // One line; the card's tip holds it whole.
                                        readonly property bool showsWholeTextOnHover: true
                                        font: VdFont.poppins(15)
                                        color: Theme.vdTextPrimary
                                    }
                                }
                                Text {
                                    id: cardSummary
                                    width: parent.width
                                    text: card.summary
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    // Two lines; the card's tip holds it whole.
                                    readonly property bool showsWholeTextOnHover: true
                                    font: VdFont.poppins(13)
                                    color: Theme.vdTextSecondary
                                }
                            }
                            HoverHandler {
                                id: cardHover
                                cursorShape: Qt.PointingHandCursor
                            }
                            // A name or summary cut short shows whole on hover
                            // (and is read whole from the card's name and
                            // description).
                            ToolTip.visible: cardHover.hovered && (cardTitle.truncated || cardSummary.truncated)
                            ToolTip.text: card.title + "\n" + card.summary
                            ToolTip.delay: 500
                            // Tab reaches it, Space and Return choose it.
                            VdClickable {
                                anchors.fill: parent
                                accessibleName: card.title
                                accessibleDescription: card.summary
                                focusRadius: card.radius
                                onClicked: {
                                    // The keyboard off the card before the chooser goes.
                                    sheet.forceActiveFocus()
                                    sheet.editor.selectTemplate(card.templateID)
                                }
                            }
                        }
                    }
                    // "Start from scratch": the accent label alone.
                    Item {
                        objectName: "skillStartFromScratch"
                        width: grid.cellWidth
                        height: Math.max(72, scratchRow.implicitHeight + 24)
                        Row {
                            id: scratchRow
                            anchors.centerIn: parent
                            spacing: 6
                            VantorIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "plus"
                                size: 12
                                color: Theme.vdAccent
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTrId("Start from scratch")
                                textFormat: Text.PlainText
                                font: VdFont.poppins(15)
                                color: Theme.vdAccent
                            }
                        }
                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                        VdClickable {
                            anchors.fill: parent
                            accessibleName: qsTrId("Start from scratch")
                            focusRadius: 8
                            onClicked: {
                                // The keyboard off the card before the chooser goes.
                                sheet.forceActiveFocus()
                                sheet.editor.selectScratch()
                            }
                        }
                    }
                }

                // The archive: a click anywhere opens the picker; a dropped local
                // ZIP goes at once (the editor checks it and closes on the next turn).
                Item {
                    id: zipZone
                    objectName: "skillZipDropZone"
                    visible: sheet.editor && sheet.editor.offersUpload
                    width: parent.width
                    height: zoneColumn.implicitHeight + 40
                    readonly property bool hovering: dropArea.containsDrag
                    readonly property color tone: hovering ? Theme.vdAccent : Theme.vdTextSecondary
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: zipZone.hovering ? Theme.faded(Theme.vdAccent, 0.07) : Theme.faded(Theme.vdSurfaceSecondary, 0.4)
                    }
                    // The dashed edge, drawn inside the fill's outline.
                    Shape {
                        id: dashes
                        anchors.fill: parent
                        antialiasing: true
                        readonly property real inset: 0.75
                        readonly property real r: 8
                        readonly property real w: width - inset
                        readonly property real h: height - inset
                        ShapePath {
                            strokeWidth: 1.5
                            strokeColor: zipZone.hovering ? Theme.vdAccent : Theme.faded(Theme.vdTextSecondary, 0.25)
                            fillColor: "transparent"
                            strokeStyle: ShapePath.DashLine
                            // In stroke widths: 5 on, 4 off.
                            dashPattern: [5 / 1.5, 4 / 1.5]
                            capStyle: ShapePath.FlatCap
                            joinStyle: ShapePath.MiterJoin
                            miterLimit: 10
                            startX: dashes.inset + dashes.r
                            startY: dashes.inset
                            PathLine { x: dashes.w - dashes.r; y: dashes.inset }
                            PathArc { x: dashes.w; y: dashes.inset + dashes.r; radiusX: dashes.r; radiusY: dashes.r }
                            PathLine { x: dashes.w; y: dashes.h - dashes.r }
                            PathArc { x: dashes.w - dashes.r; y: dashes.h; radiusX: dashes.r; radiusY: dashes.r }
                            PathLine { x: dashes.inset + dashes.r; y: dashes.h }
                            PathArc { x: dashes.inset; y: dashes.h - dashes.r; radiusX: dashes.r; radiusY: dashes.r }
                            PathLine { x: dashes.inset; y: dashes.inset + dashes.r }
                            PathArc { x: dashes.inset + dashes.r; y: dashes.inset; radiusX: dashes.r; radiusY: dashes.r }
                        }
                    }
                    Column {
                        id: zoneColumn
                        anchors.centerIn: parent
                        spacing: 6
                        VantorIcon {
                            objectName: "skillZipDropIcon"
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: zipZone.hovering ? "arrow.down.doc.fill" : "arrow.up.doc"
                            size: 22
                            color: zipZone.tone
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: qsTrId("Drag & drop a ZIP file, or click to browse")
                            textFormat: Text.PlainText
                            font: VdFont.poppins(13)
                            color: zipZone.tone
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: qsTrId("ZIP only · max 50 MB")
                            textFormat: Text.PlainText
                            font: VdFont.poppins(12)
                            color: Theme.faded(Theme.vdTextSecondary, 0.6)
                        }
                    }
                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }
                    VdClickable {
                        anchors.fill: parent
                        accessibleName: qsTrId("Drag & drop a ZIP file, or click to browse")
                        accessibleDescription: qsTrId("ZIP only · max 50 MB")
                        focusRadius: 8
                        onClicked: sheet.editor.openFilePicker()
                    }
                    DropArea {
                        id: dropArea
                        objectName: "skillZipDropArea"
                        anchors.fill: parent
                        keys: ["text/uri-list"]
                        onDropped: (drop) => {
                            drop.accepted = sheet.editor.handleZipDrop(drop.urls)
                        }
                    }
                }
            }
        }

        Row {
            id: chooserFooter
            anchors.bottom: parent.bottom
            layoutDirection: Qt.RightToLeft
            width: parent.width
            VdButton {
                objectName: "skillChooserCancel"
                variant: VdButton.Ghost
                text: qsTrId("Cancel")
                onClicked: sheet.editor.cancel()
            }
        }
    }

    // ---- The form.
    // Its fields scroll in a window too low for them; the buttons stay in
    // view below them.
    Item {
        id: form
        objectName: "skillEditorForm"
        visible: sheet.editor && sheet.editor.showsForm
        x: 20
        y: 20
        width: sheet.width - 40
        height: sheet.height - 40
        implicitHeight: formBody.implicitHeight + 16 + formFooter.implicitHeight

        Flickable {
            id: formScroll
            objectName: "skillEditorFormScroll"
            // Into the sheet's right margin, so that its scroll bar lies beside
            // the fields, not over them, and a little into the others, so that
            // the back chevron's ring and a field's glow are not cut off.
            x: -sheet.ringRoom
            y: -sheet.ringRoom
            width: parent.width + sheet.ringRoom + 16
            height: parent.height - formFooter.height - 16 + 2 * sheet.ringRoom
            contentWidth: width
            contentHeight: formBody.implicitHeight + 2 * sheet.ringRoom
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: formScroll.contentHeight > formScroll.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }
            Column {
                id: formBody
                x: sheet.ringRoom
                y: sheet.ringRoom
                width: formScroll.width - 16 - sheet.ringRoom
                spacing: 16

                Row {
                    spacing: 8
                    VdClickable {
                        objectName: "skillEditorBack"
                        visible: sheet.editor && !sheet.editor.isEditMode
                        width: 16
                        height: 20
                        accessibleName: qsTrId("Skills.Editor.Back")
                        focusRadius: 4
                        onClicked: sheet.editor.backToChooser()
                        // A 12-point chevron, 3 below the top: the line
                        // icon draws its chevron in the middle half of its
                        // square, so the square is twice that.
                        Item {
                            y: 3
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 12
                            height: 12
                            VantorIcon {
                                anchors.centerIn: parent
                                name: "chevron.left"
                                size: 24
                                color: Theme.vdTextSecondary
                            }
                        }
                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                    }
                    Text {
                        objectName: "skillEditorTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: sheet.editor ? sheet.editor.title : ""
                        font: sheet.titleFont
                        color: Theme.vdTextPrimary
                    }
                }

                Column {
                    width: parent.width
                    spacing: 4
                    Text {
                        text: qsTrId("Skills.Editor.Name")
                        font: sheet.bodyFont
                        color: Theme.vdTextSecondary
                    }
                    VdTextField {
                        id: nameField
                        objectName: "skillNameField"
                        // Named by its caption above it, as it is read on screen.
                        Accessible.name: qsTrId("Skills.Editor.Name")
                        width: parent.width
                        variant: VdFieldChrome.Subtle
                        enabled: sheet.editor && !sheet.editor.isEditMode
                        placeholderText: qsTrId("e.g. my-workflow")
                        text: sheet.editor ? sheet.editor.name : ""
                        onTextEdited: {
                            const at = cursorPosition
                            sheet.editor.name = text
                            text = Qt.binding(() => sheet.editor ? sheet.editor.name : "")
                            cursorPosition = Math.min(at, text.length)
                        }
                    }
                    Text {
                        objectName: "skillNameError"
                        visible: text !== ""
                        width: parent.width
                        text: sheet.editor ? sheet.editor.nameError : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: VdFont.poppins(12)
                        color: Theme.vdDestructive
                    }
                }

                Column {
                    width: parent.width
                    spacing: 4
                    Text {
                        text: qsTrId("Skills.Editor.Description")
                        font: sheet.bodyFont
                        color: Theme.vdTextSecondary
                    }
                    VdTextField {
                        objectName: "skillDescriptionField"
                        // Named by its caption above it, as it is read on screen.
                        Accessible.name: qsTrId("Skills.Editor.Description")
                        width: parent.width
                        variant: VdFieldChrome.Subtle
                        placeholderText: qsTrId("One-line summary of what this skill does")
                        text: sheet.editor ? sheet.editor.skillDescription : ""
                        onTextEdited: sheet.editor.skillDescription = text
                        // A filled-in line starts at its beginning, not scrolled to its end.
                        onTextChanged: if (!activeFocus) cursorPosition = 0
                    }
                }

                Column {
                    width: parent.width
                    spacing: 4
                    Text {
                        text: qsTrId("Skills.Editor.Prompt")
                        font: sheet.bodyFont
                        color: Theme.vdTextSecondary
                    }
                    // The field's box is the scroll view's own background,
                    // outside the area it clips, so that its outline and
                    // glow show whole; the text scrolls inside it.
                    ScrollView {
                        width: parent.width
                        height: 200
                        padding: 1
                        background: VdFieldChrome {
                            objectName: "skillPromptBox"
                            variant: VdFieldChrome.Subtle
                            focused: promptField.activeFocus
                        }
                        VdTextArea {
                            id: promptField
                            objectName: "skillPromptField"
                            background: null
                            // Named by its caption above it, as it is read on screen.
                            Accessible.name: qsTrId("Skills.Editor.Prompt")
                            variant: VdFieldChrome.Subtle
                            font: VdFont.poppins(15)
                            text: sheet.editor ? sheet.editor.prompt : ""
                            onTextChanged: if (sheet.editor && text !== sheet.editor.prompt)
                                               sheet.editor.prompt = text
                        }
                    }
                }

                Rectangle {
                    objectName: "skillSaveError"
                    visible: sheet.editor && sheet.editor.saveError !== ""
                    width: parent.width
                    height: errorText.implicitHeight + 20
                    radius: 6
                    color: Theme.faded(Theme.vdDestructive, 0.08)
                    VantorIcon {
                        x: 10
                        y: 12
                        name: "exclamationmark.triangle.fill"
                        size: 12
                        color: Theme.vdDestructive
                    }
                    TextEdit {
                        id: errorText
                        x: 30
                        y: 10
                        width: parent.width - 40
                        readOnly: true
                        selectByMouse: true
                        text: sheet.editor ? sheet.editor.saveError : ""
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        font: sheet.bodyFont
                        color: Theme.vdDestructive
                    }
                }
            }
        }

        // At the trailing edge, Cancel then the primary button, in the order
        // Tab takes them.
        Row {
            id: formFooter
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            spacing: 8
            VdButton {
                objectName: "skillFormCancel"
                variant: VdButton.Ghost
                text: qsTrId("Cancel")
                onClicked: sheet.editor.cancel()
            }
            VdButton {
                objectName: "skillEditorPrimary"
                variant: VdButton.Primary
                text: sheet.editor && sheet.editor.isEditMode ? qsTrId("Save") : qsTrId("Create")
                enabled: sheet.editor && sheet.editor.canSave
                onClicked: sheet.editor.save()
            }
        }
    }

    // Return is the form's default action, from any field that leaves it
    // alone (the prompt keeps it for its line breaks).
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: form.visible && sheet.editor !== null && sheet.editor.canSave
                 && !switchAlert.visible && !conflictAlert.visible
        onActivated: sheet.editor.save()
    }

    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: sheet.editor && !switchAlert.visible && !conflictAlert.visible
        onActivated: sheet.editor.cancel()
    }

    // ---- The two alerts, over the sheet.
    component Alert: VdSheet {
        id: alert
        property string title
        accessibleName: title
        property string message
        default property alias buttons: buttonRow.data
        parent: sheet
        modal: true
        anchors.centerIn: parent
        width: Math.min(sheet.width - 40, 400)
        padding: 20
        closePolicy: Popup.CloseOnEscape
        // Takes the keyboard while open, so that Escape reaches it.
        focus: true
        background: Rectangle {
            radius: 10
            color: Theme.vdSurfaceSecondary
            border.width: 1
            border.color: Theme.faded(Theme.vdBorderColor, 0.7)
        }
        contentItem: Column {
            spacing: 10
            Text {
                width: parent.width
                text: alert.title
                font: VdFont.poppinsMedium(15)
                color: Theme.vdTextPrimary
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: alert.message
                font: sheet.bodyFont
                color: Theme.vdTextSecondary
                wrapMode: Text.Wrap
            }
            Row {
                id: buttonRow
                layoutDirection: Qt.RightToLeft
                width: parent.width
                spacing: 8
            }
        }
    }

    Alert {
        id: switchAlert
        objectName: "skillSwitchAlert"
        visible: sheet.editor && sheet.editor.hasPendingSwitch
        title: qsTrId("Skills.New.SwitchTemplate.Title")
        message: qsTrId("Skills.New.SwitchTemplate.Message")
        onClosed: if (sheet.editor) sheet.editor.cancelPendingSwitch()
        VdButton {
            objectName: "skillSwitchConfirm"
            variant: VdButton.Destructive
            text: qsTrId("Skills.New.SwitchTemplate.Confirm")
            onClicked: sheet.editor.confirmPendingSwitch()
        }
        VdButton {
            variant: VdButton.Ghost
            text: qsTrId("Cancel")
            onClicked: sheet.editor.cancelPendingSwitch()
        }
    }

    Alert {
        id: conflictAlert
        objectName: "skillConflictAlert"
        visible: sheet.editor && sheet.editor.isShowingConflictAlert
        title: qsTrId("Skills.Upload.Conflict.Title")
        message: sheet.editor ? sheet.editor.conflictMessage : ""
        onClosed: if (sheet.editor && sheet.editor.isShowingConflictAlert) sheet.editor.conflictCancel()
        VdButton {
            variant: VdButton.Destructive
            text: qsTrId("Skills.Upload.Conflict.Overwrite")
            onClicked: sheet.editor.conflictOverwrite()
        }
        VdButton {
            variant: VdButton.Secondary
            text: qsTrId("Skills.Upload.Conflict.Compare")
            onClicked: sheet.editor.conflictCompare()
        }
        VdButton {
            variant: VdButton.Ghost
            text: qsTrId("Skills.Upload.Conflict.Cancel")
            onClicked: sheet.editor.conflictCancel()
        }
    }

    // The archive picker: the Qt Quick dialog, non-native, ZIP files only.
    Loader {
        active: sheet.editor && sheet.editor.isShowingFilePicker
        sourceComponent: FileDialog {
            objectName: "skillZipFileDialog"
            fileMode: FileDialog.OpenFile
            nameFilters: ["ZIP (*.zip)"]
            options: FileDialog.DontUseNativeDialog
            Component.onCompleted: open()
            onAccepted: sheet.editor.filePickerFinished([selectedFile])
            onRejected: sheet.editor.filePickerFinished([])
        }
    }
}
