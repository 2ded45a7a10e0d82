import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The project form, as a sheet for a new project or inline for the selected
// one: name, description, the seven theme swatches and the custom colour,
// the icon grid, instructions and (when editing) memory, then the save error
// and the footer with Delete (inline only), Cancel and Save. The form and
// its rules are ProjectEditor's; this view only draws and forwards.
Item {
    id: view

    // 0 sheet, 1 inline.
    property int presentation: 0
    // The project to edit; empty creates one.
    property string projectID: ""
    property bool hasDeleteAction: false
    // Where a save the engine refuses after this form has gone says so.
    property ToastManager toast: null
    readonly property ProjectEditor editor: editorState
    readonly property bool isSheet: presentation === 0
    // A save is under way: the form cannot be left until it ends.
    readonly property bool saving: editorState.isSaving

    signal saved(var project)
    signal cancelled()
    signal deleteRequested()
    signal dirtyChange(bool dirty)
    signal dismissRequested()

    objectName: isSheet ? "projectSheetEditor" : "projectInlineEditor"
    implicitWidth: isSheet ? 560 : 480
    implicitHeight: stack.implicitHeight + 2 * stack.anchors.margins

    ProjectEditor {
        id: editorState
        presentation: view.presentation
        hasDeleteAction: view.hasDeleteAction
        toast: view.toast
        onSaved: (project) => view.saved(project)
        onCancelled: view.cancelled()
        onDeleteRequested: view.deleteRequested()
        onDirtyChange: (dirty) => view.dirtyChange(dirty)
        onDismissRequested: view.dismissRequested()
    }
    Component.onCompleted: editorState.openProject(view.projectID)

    // Save pressed from the keys is dimmed while it saves, and a dimmed
    // control keeps no keyboard: it waits on the name, which stays editable,
    // rather than nowhere (a screen reader would read nothing, or a control
    // on its way out); a refusal gives it back to Save.
    property bool keyboardAwayForSave: false
    Connections {
        target: editorState
        function onIsSavingChanged() {
            if (editorState.isSaving) {
                if (saveButton.activeFocus) {
                    view.keyboardAwayForSave = true
                    nameField.forceActiveFocus(Qt.TabFocusReason)
                }
            } else if (view.keyboardAwayForSave) {
                view.keyboardAwayForSave = false
                // Once Save is lit again.
                Qt.callLater(view.keyboardBackToSave)
            }
        }
    }
    function keyboardBackToSave() {
        if (nameField.activeFocus && saveButton.enabled)
            saveButton.forceActiveFocus(Qt.TabFocusReason)
    }

    // The sheet hands the keyboard to the form as it opens: what the person
    // types first is the new project's name.
    onActiveFocusChanged: if (activeFocus && isSheet) nameField.forceActiveFocus(Qt.OtherFocusReason)
    Component.onDestruction: editorState.closeColorPanel()

    // What a screen reader calls each theme colour and icon.
    readonly property var colorNames: ({
        red: qsTrId("Red"), orange: qsTrId("Orange"), yellow: qsTrId("Yellow"),
        green: qsTrId("Green"), blue: qsTrId("Blue"), purple: qsTrId("Purple"),
        gray: qsTrId("Gray")
    })
    readonly property var iconNames: ({
        folder: qsTrId("Folder"), briefcase: qsTrId("Briefcase"), house: qsTrId("House"),
        heart: qsTrId("Heart"), star: qsTrId("Star"), book: qsTrId("Book"),
        graduationCap: qsTrId("Graduation Cap"), code: qsTrId("Code"),
        palette: qsTrId("Palette"), camera: qsTrId("Camera"), music: qsTrId("Music"),
        plane: qsTrId("Plane"), coffee: qsTrId("Coffee"), utensils: qsTrId("Utensils"),
        dumbbell: qsTrId("Dumbbell"), leaf: qsTrId("Leaf"), wallet: qsTrId("Wallet"),
        gift: qsTrId("Gift"), lightbulb: qsTrId("Light Bulb"), rocket: qsTrId("Rocket"),
        gamepad: qsTrId("Game Controller"), globe: qsTrId("Globe"), chart: qsTrId("Chart"),
        users: qsTrId("People"), flask: qsTrId("Flask"), penTool: qsTrId("Pen"),
        shoppingCart: qsTrId("Shopping Cart"), trees: qsTrId("Trees"),
        notebook: qsTrId("Notebook"), target: qsTrId("Target")
    })

    // The colours and the icons are each one group of choices and one Tab
    // stop, the chosen cell. The arrow keys move among the cells as they lie
    // (no wrapping at an edge), Home and End to the first and the last, and
    // choose the cell they move to, as in any group of choices; the custom
    // colour, a button that opens the colour panel, is only moved to.
    property int swatchStop: 0
    property int iconStop: 0
    // The cell the key goes to from `from` among `cells` (their clickables,
    // in order), or -1: Left and Right the one before and after, Up and Down
    // the nearest across in the row above or below.
    function cellFor(cells, from, key) {
        const here = cells[from]
        const at = here.mapToItem(view, here.width / 2, here.height / 2)
        switch (key) {
        case Qt.Key_Left: return from - 1
        case Qt.Key_Right: return from + 1 < cells.length ? from + 1 : -1
        case Qt.Key_Home: return 0
        case Qt.Key_End: return cells.length - 1
        case Qt.Key_Up:
        case Qt.Key_Down: {
            const up = key === Qt.Key_Up
            let best = -1
            let bestRow = 0
            let bestAcross = 0
            for (let i = 0; i < cells.length; ++i) {
                const p = cells[i].mapToItem(view, cells[i].width / 2, cells[i].height / 2)
                const rowGap = up ? at.y - p.y : p.y - at.y
                if (rowGap < here.height / 2)
                    continue
                const across = Math.abs(p.x - at.x)
                if (best < 0 || rowGap < bestRow - 1 || (Math.abs(rowGap - bestRow) <= 1 && across < bestAcross)) {
                    best = i
                    bestRow = rowGap
                    bestAcross = across
                }
            }
            return best
        }
        }
        return -2
    }
    function moveInGrid(cells, from, event, choosable) {
        if (event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier)
            return
        const target = cellFor(cells, from, event.key)
        if (target === -2)
            return
        // Handled at an edge too: nothing else moves.
        event.accepted = true
        if (target < 0 || target >= cells.length)
            return
        if (choosable(target))
            cells[target].activate()
        cells[target].forceActiveFocus(Qt.TabFocusReason)
    }
    function isSwatch(index) {
        return index < swatchRepeater.count
    }
    function isIcon(index) {
        return true
    }
    function swatchCells() {
        const cells = []
        for (let i = 0; i < swatchRepeater.count; ++i)
            cells.push(swatchRepeater.itemAt(i).cell)
        cells.push(customCell)
        return cells
    }
    function iconCells() {
        const cells = []
        for (let i = 0; i < iconRepeater.count; ++i)
            cells.push(iconRepeater.itemAt(i).cell)
        return cells
    }

    Keys.onReturnPressed: (event) => { if (editorState.canSave) editorState.save(); event.accepted = true }
    Keys.onEnterPressed: (event) => { if (editorState.canSave) editorState.save(); event.accepted = true }

    component Label: Text {
        textFormat: Text.PlainText
        font: VdFont.poppinsMedium(12)
        color: Theme.vdTextPrimary
    }
    component Caption: Text {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font: VdFont.poppins(13)
        color: Theme.vdTextSecondary
    }
    // A swatch circle with the two rings of a chosen colour: a band of the
    // surface colour inside a rim of the colour itself.
    component Rings: Item {
        property color ringColor: "transparent"
        anchors.fill: parent
        Rectangle {
            anchors.fill: parent
            anchors.margins: 1
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: Theme.vdSurface
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 1.5
            border.color: parent.ringColor
        }
    }

    ColumnLayout {
        id: stack
        anchors.fill: parent
        anchors.margins: view.isSheet ? 20 : 18
        spacing: 0

        // ---- Header.
        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            Text {
                objectName: "projectEditorTitle"
                Layout.fillWidth: true
                text: editorState.isEditMode ? qsTrId("Projects.Editor.EditTitle")
                                             : qsTrId("Projects.Editor.CreateTitle")
                textFormat: Text.PlainText
                font: VdFont.poppinsMedium(17)
                color: Theme.vdTextPrimary
                elide: Text.ElideRight
            }
            VdButton {
                objectName: "projectEditorClose"
                visible: editorState.showsCloseButton
                variant: VdButton.Icon
                iconName: "xmark"
                iconSize: 12
                implicitWidth: 22
                implicitHeight: 22
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTrId("Close")
                // A save under way is waited for, not left.
                enabled: !editorState.isSaving
                onClicked: editorState.close()
            }
        }

        // ---- The fields.
        Flickable {
            id: scroller
            objectName: "projectEditorScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // A sheet grows with its fields up to 460, and less in a low
            // window (the sheet is then given less height); inline the
            // fields scroll between the header and the footer.
            Layout.preferredHeight: view.isSheet ? Math.min(460, fields.implicitHeight + 2) : -1
            contentWidth: width
            contentHeight: fields.implicitHeight + 2
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            // Shown whenever the fields do not fit, so that a person sees
            // there is more.
            ScrollBar.vertical: ScrollBar {
                policy: scroller.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
            // The field the keyboard moved to comes into view, and stays in
            // view as the area grows or shrinks around it (the reason a save
            // was refused shown under it).
            readonly property VdFocusInView focusInView: VdFocusInView {
                flickable: scroller
            }
            onHeightChanged: focusInView.reveal()
            onContentHeightChanged: focusInView.reveal()

            ColumnLayout {
                id: fields
                x: 1
                y: 1
                width: scroller.width - 2
                spacing: 14

                Label { text: qsTrId("Projects.Editor.Name") }
                VdTextField {
                    id: nameField
                    objectName: "projectEditorName"
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    font: VdFont.poppins(15)
                    placeholderText: qsTrId("Projects.Editor.NamePlaceholder")
                    // Named by its label above it, its placeholder a hint.
                    accessibleName: qsTrId("Projects.Editor.Name")
                    Accessible.description: placeholderText
                    text: editorState.name
                    onTextChanged: if (editorState.name !== text) editorState.name = text
                    focus: true
                }

                Label { text: qsTrId("Projects.Editor.Description") }
                VdTextArea {
                    objectName: "projectEditorDescription"
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    font: VdFont.poppins(15)
                    placeholderText: qsTrId("Projects.Editor.DescriptionPlaceholder")
                    Accessible.name: qsTrId("Projects.Editor.Description")
                    Accessible.description: placeholderText
                    implicitHeight: Math.min(180, Math.max(60, contentHeight + topPadding + bottomPadding))
                    text: editorState.description
                    onTextChanged: if (editorState.description !== text) editorState.description = text
                }

                Label { text: qsTrId("Projects.Editor.ThemeColor") }
                Row {
                    objectName: "projectEditorSwatches"
                    Layout.bottomMargin: 2
                    spacing: 10
                    Repeater {
                        id: swatchRepeater
                        model: editorState.swatches
                        delegate: Item {
                            id: swatch
                            // ProjectChoiceListModel's roles for a colour.
                            required property string name
                            required property color color
                            required property bool selected
                            required property int index
                            readonly property alias cell: swatchCell
                            objectName: "projectSwatch-" + name
                            onSelectedChanged: if (selected) view.swatchStop = index
                            Component.onCompleted: if (selected) view.swatchStop = index
                            width: 22
                            height: 22
                            Rectangle {
                                anchors.fill: parent
                                radius: width / 2
                                color: swatch.color
                            }
                            Rings {
                                visible: swatch.selected
                                ringColor: swatch.color
                            }
                            // One choice of a group: Tab reaches it, Space and
                            // Return choose it, and a screen reader reads its
                            // colour and whether it is the chosen one.
                            VdClickable {
                                id: swatchCell
                                anchors.fill: parent
                                accessibleRole: Accessible.RadioButton
                                accessibleName: view.colorNames[swatch.name] || swatch.name
                                checkable: true
                                checked: swatch.selected
                                focusRadius: width / 2
                                tabStop: view.swatchStop === swatch.index
                                Keys.onPressed: (event) => view.moveInGrid(view.swatchCells(), swatch.index, event,
                                                                           view.isSwatch)
                                onClicked: editorState.selectSwatch(swatch.name)
                                PointerCursor {}
                            }
                        }
                    }
                    Item {
                        id: customButton
                        objectName: "projectCustomColor"
                        width: 22
                        height: 22
                        Rectangle {
                            anchors.fill: parent
                            visible: editorState.customColorSelected
                            radius: width / 2
                            color: editorState.currentColor
                        }
                        Rings {
                            visible: editorState.customColorSelected
                            ringColor: editorState.currentColor
                        }
                        Canvas {
                            anchors.fill: parent
                            visible: !editorState.customColorSelected
                            onPaint: {
                                const ctx = getContext("2d")
                                ctx.reset()
                                const g = ctx.createConicalGradient(width / 2, height / 2, 0)
                                const stops = ["#FF3B30", "#FFCC00", "#34C759", "#32ADE6", "#007AFF", "#AF52DE", "#FF3B30"]
                                for (let i = 0; i < stops.length; ++i)
                                    g.addColorStop(i / (stops.length - 1), stops[i])
                                ctx.beginPath()
                                ctx.arc(width / 2, height / 2, width / 2, 0, 2 * Math.PI)
                                ctx.fillStyle = g
                                ctx.fill()
                            }
                        }
                        HoverHandler { id: customHover; cursorShape: Qt.PointingHandCursor }
                        ToolTip.visible: customHover.hovered
                        ToolTip.delay: 500
                        ToolTip.text: qsTrId("Projects.Editor.CustomColor")
                        // The colours' last cell: it opens the colour panel.
                        readonly property int index: swatchRepeater.count
                        readonly property bool selected: editorState.customColorSelected
                        onSelectedChanged: if (selected) view.swatchStop = index
                        Component.onCompleted: if (selected) view.swatchStop = index
                        VdClickable {
                            id: customCell
                            anchors.fill: parent
                            accessibleName: qsTrId("Projects.Editor.CustomColor")
                            tabStop: view.swatchStop === customButton.index
                            Keys.onPressed: (event) => view.moveInGrid(view.swatchCells(), customButton.index, event,
                                                                       view.isSwatch)
                            onClicked: editorState.openColorPanel()
                        }
                    }
                }

                Label { text: qsTrId("Projects.Editor.Icon") }
                Flow {
                    objectName: "projectEditorIcons"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 2
                    spacing: 8
                    Repeater {
                        id: iconRepeater
                        model: editorState.icons
                        delegate: Rectangle {
                            id: tile
                            // ProjectChoiceListModel's roles for an icon.
                            required property string name
                            required property string glyph
                            required property bool selected
                            required property int index
                            readonly property color tint: editorState.currentColor
                            readonly property alias cell: tileCell
                            objectName: "projectIconTile-" + name
                            onSelectedChanged: if (selected) view.iconStop = index
                            Component.onCompleted: if (selected) view.iconStop = index
                            width: 36
                            height: 36
                            radius: 9
                            color: selected ? "transparent" : Theme.faded(Theme.vdSurfaceSecondary, 0.5)
                            gradient: selected ? selectedFill : null
                            border.width: selected ? 1.5 : 1
                            border.color: selected ? Theme.faded(tint, 0.55) : Theme.faded(Theme.vdBorderColor, 0.6)
                            Gradient {
                                id: selectedFill
                                GradientStop { position: 0; color: Theme.faded(tile.tint, 0.30) }
                                GradientStop { position: 1; color: Theme.faded(tile.tint, 0.14) }
                            }
                            VantorIcon {
                                anchors.centerIn: parent
                                name: tile.glyph
                                size: 18
                                strokeWidth: 1.35
                                color: tile.selected ? tile.tint : Theme.vdTextSecondary
                            }
                            VdClickable {
                                id: tileCell
                                anchors.fill: parent
                                accessibleRole: Accessible.RadioButton
                                accessibleName: view.iconNames[tile.name] || tile.name
                                checkable: true
                                checked: tile.selected
                                focusRadius: tile.radius
                                tabStop: view.iconStop === tile.index
                                Keys.onPressed: (event) => view.moveInGrid(view.iconCells(), tile.index, event,
                                                                           view.isIcon)
                                onClicked: editorState.selectIcon(tile.name)
                                PointerCursor {}
                            }
                        }
                    }
                }

                Label { text: qsTrId("Projects.Editor.Instructions") }
                Caption { text: qsTrId("Projects.Editor.InstructionsCaption") }
                VdTextArea {
                    objectName: "projectEditorInstructions"
                    Accessible.name: qsTrId("Projects.Editor.Instructions")
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    font: VdFont.poppins(15)
                    implicitHeight: Math.min(180, Math.max(88, contentHeight + topPadding + bottomPadding))
                    text: editorState.instructions
                    onTextChanged: if (editorState.instructions !== text) editorState.instructions = text
                }

                Label {
                    visible: editorState.isEditMode
                    text: qsTrId("Projects.Editor.Memory")
                }
                Caption {
                    visible: editorState.isEditMode
                    text: qsTrId("Projects.Editor.MemoryCaption")
                }
                VdTextArea {
                    objectName: "projectEditorMemory"
                    Accessible.name: qsTrId("Projects.Editor.Memory")
                    visible: editorState.isEditMode
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    font: VdFont.poppins(15)
                    implicitHeight: Math.min(180, Math.max(100, contentHeight + topPadding + bottomPadding))
                    text: editorState.memory
                    onTextChanged: if (editorState.memory !== text) editorState.memory = text
                }
            }
        }

        Text {
            objectName: "projectEditorSaveError"
            visible: editorState.saveError !== ""
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: editorState.saveError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            font: VdFont.poppins(13)
            color: Theme.vdDestructive
        }

        // ---- Footer.
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            spacing: 8
            VdButton {
                objectName: "projectEditorDelete"
                visible: editorState.showsDeleteButton
                variant: VdButton.Destructive
                iconName: "trash"
                text: qsTrId("Projects.Delete.Confirm")
                onClicked: editorState.requestDelete()
            }
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "projectEditorCancel"
                variant: VdButton.Secondary
                text: qsTrId("Cancel")
                enabled: !editorState.isSaving
                onClicked: editorState.close()
            }
            VdButton {
                id: saveButton
                objectName: "projectEditorSave"
                variant: VdButton.Primary
                enabled: editorState.canSave
                text: editorState.isSaving ? qsTrId("Projects.Editor.Saving") : qsTrId("Projects.Editor.Save")
                onClicked: editorState.save()
            }
        }
    }
}
