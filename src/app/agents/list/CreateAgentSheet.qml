pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.Chat
import Vantor.App

// The sheet that creates an agent by hand: first a starting point (one of
// the templates, or "Start from scratch"), then the agent's name. Creating
// reports the name the engine gave the agent, so the page can open its
// editor, and then closes the sheet over that editor.
Item {
    id: root
    objectName: "createAgentSheet"

    property DaemonChatViewModel viewModel: null
    readonly property alias model: sheetModel

    // The new agent's name, after the sheet asked to be dismissed.
    signal created(string name)
    signal dismissed()

    property bool dismissing: false
    // The starting point Tab stops at in their grid: the last one the
    // keyboard was on.
    property int currentCell: 0
    // A card pressed with Return or Enter, as Space presses it.
    function pressFromKeyboard(card, event) {
        event.accepted = true
        if (!event.isAutoRepeat)
            card.clicked()
    }
    function dismiss() {
        if (dismissing)
            return
        dismissing = true
        popup.close()
        // The host removes the sheet once it is told; a creation reports the
        // new agent right after asking for the dismissal, and that report
        // must still find the sheet, so the host hears of it afterwards.
        Qt.callLater(root.dismissed)
    }

    // Where the keyboard goes as the sheet closes on the agent it made: a
    // function the host gives, returning the control of the editor it opened
    // on the new agent (or null), so that the keyboard goes straight there
    // rather than back to the "+" first.
    property var keyboardAfterCreating: null

    CreateAgentSheetModel {
        id: sheetModel
        viewModel: root.viewModel
        // The new agent's report follows at once: the sheet closes after it,
        // with the editor opened on the agent behind it (and, should the
        // report not come, all the same).
        onDismissRequested: Qt.callLater(root.dismiss)
        onCreated: name => {
            root.created(name)
            const target = root.keyboardAfterCreating ? root.keyboardAfterCreating() : null
            // (The window's focus keeper draws its ring when the keys made it.)
            if (target)
                target.forceActiveFocus(Qt.OtherFocusReason)
            root.dismiss()
        }
    }

    VdSheet {
        id: popup
        objectName: "createAgentPopup"
        accessibleName: qsTrId("New Agent")
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        visible: true
        closePolicy: sheetModel.isCreating ? Popup.NoAutoClose : Popup.CloseOnEscape
        // Takes the keyboard while open, so that Escape reaches it.
        focus: true
        width: 520
        padding: 20
        background: Rectangle {
            color: Theme.vdSurface
            radius: 12
            border.width: 1
            border.color: Theme.faded(Theme.vdBorderColor, 0.6)
        }
        onClosed: root.dismiss()

        contentItem: Item {
            implicitHeight: sheetModel.advancedToName ? nameStep.implicitHeight : pickStep.implicitHeight

            // First step: the starting point.
            Column {
                id: pickStep
                objectName: "createAgentPickStep"
                visible: !sheetModel.advancedToName
                width: parent.width
                spacing: 12

                Text {
                    text: qsTrId("New Agent")
                    font.pixelSize: 17
                    font.weight: Font.Medium
                    color: Theme.vdTextPrimary
                }
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: qsTrId("Pick a starting point — you can customize everything later.")
                    font.pixelSize: 13
                    color: Theme.vdTextSecondary
                }
                // One Tab stop, its current cell; the arrows move between
                // the cells as they lie (no wrapping at an edge), and Space
                // or Return picks the one with the keyboard.
                Grid {
                    id: grid
                    objectName: "createAgentGrid"
                    readonly property real cellWidth: (width - columnSpacing) / 2
                    readonly property int cellCount: templateCards.count + 1
                    function cellAt(index) {
                        return index < templateCards.count ? templateCards.itemAt(index) : fromScratch
                    }
                    width: parent.width
                    columns: 2
                    columnSpacing: 8
                    rowSpacing: 8
                    Keys.onPressed: (event) => {
                        if (event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier)
                            return
                        const currentCell = root.currentCell
                        const column = currentCell % columns
                        let target = -1
                        switch (event.key) {
                        case Qt.Key_Left: target = column > 0 ? currentCell - 1 : -1; break
                        case Qt.Key_Right: target = column < columns - 1 ? currentCell + 1 : -1; break
                        case Qt.Key_Up: target = currentCell - columns; break
                        case Qt.Key_Down: target = currentCell + columns; break
                        default: return
                        }
                        // Handled at an edge too: nothing else moves.
                        event.accepted = true
                        if (target >= 0 && target < cellCount)
                            cellAt(target).forceActiveFocus(Qt.TabFocusReason)
                    }
                    Repeater {
                        id: templateCards
                        model: sheetModel.templates
                        AbstractButton {
                            id: templateCard
                            // TemplateListModel's roles.
                            required property string templateID
                            required property string title
                            required property string summary
                            required property string iconName
                            required property int index
                            objectName: "createAgentTemplate_" + templateID
                            focusPolicy: root.currentCell === index ? Qt.StrongFocus : Qt.ClickFocus
                            onActiveFocusChanged: if (activeFocus) root.currentCell = index
                            Accessible.name: title
                            Accessible.description: summary
                            width: grid.cellWidth
                            height: Math.max(72, cardContent.implicitHeight + 24)
                            padding: 12
                            contentItem: Column {
                                id: cardContent
                                spacing: 6
                                Row {
                                    spacing: 8
                                    VantorIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: templateCard.iconName
                                        size: 14
                                        color: Theme.vdAccent
                                    }
                                    Text {
                                        id: templateTitle
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: Math.min(implicitWidth, templateCard.availableWidth - 22)
                                        elide: Text.ElideRight
                                        // Whole on hover, with the summary.
                                        readonly property bool showsWholeTextOnHover: true
                                        text: templateCard.title
                                        textFormat: Text.PlainText
                                        font.pixelSize: 15
                                        color: Theme.vdTextPrimary
                                    }
                                }
                                Text {
                                    width: templateCard.availableWidth
                                    id: templateSummary
                                    text: templateCard.summary
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    // Two lines at most; the whole summary
                                    // shows on hover and is the card's
                                    // accessible description.
                                    readonly property bool showsWholeTextOnHover: true
                                    font.pixelSize: 13
                                    color: Theme.vdTextSecondary
                                }
                            }
                            background: Rectangle {
                                radius: 8
                                color: Theme.vdSurfaceSecondary
                                border.width: templateCard.hovered ? 1 : 0
                                border.color: Theme.faded(Theme.vdAccent, 0.35)
                            }
                            hoverEnabled: true
                            ToolTip.visible: hovered && (templateTitle.truncated || templateSummary.truncated)
                            ToolTip.text: templateCard.title + "\n" + templateCard.summary
                            ToolTip.delay: 500
                            PointerCursor {}
                            VdFocusRing { shown: templateCard.visualFocus; targetRadius: 8 }
                            // Return and Enter pick it as Space does.
                            Keys.onReturnPressed: (event) => root.pressFromKeyboard(templateCard, event)
                            Keys.onEnterPressed: (event) => root.pressFromKeyboard(templateCard, event)
                            onClicked: {
                                sheetModel.pickTemplate(templateCard.templateID)
                                nameField.forceActiveFocus()
                            }
                        }
                    }
                    AbstractButton {
                        id: fromScratch
                        objectName: "createAgentFromScratch"
                        readonly property int index: templateCards.count
                        focusPolicy: root.currentCell === index ? Qt.StrongFocus : Qt.ClickFocus
                        onActiveFocusChanged: if (activeFocus) root.currentCell = index
                        Accessible.name: qsTrId("Start from scratch")
                        width: grid.cellWidth
                        height: 72
                        padding: 12
                        contentItem: Item {
                            Row {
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
                                    font.pixelSize: 15
                                    color: Theme.vdAccent
                                }
                            }
                        }
                        background: null
                        PointerCursor {}
                        VdFocusRing { shown: fromScratch.visualFocus; targetRadius: 8 }
                        Keys.onReturnPressed: (event) => root.pressFromKeyboard(fromScratch, event)
                        Keys.onEnterPressed: (event) => root.pressFromKeyboard(fromScratch, event)
                        onClicked: {
                            sheetModel.startFromScratch()
                            nameField.forceActiveFocus()
                        }
                    }
                }
                Item {
                    width: parent.width
                    height: cancelPick.implicitHeight
                    VdButton {
                        id: cancelPick
                        objectName: "createAgentCancel"
                        anchors.right: parent.right
                        variant: VdButton.Ghost
                        text: qsTrId("Cancel")
                        onClicked: root.dismiss()
                    }
                }
            }

            // Second step: the name.
            Column {
                id: nameStep
                objectName: "createAgentNameStep"
                visible: sheetModel.advancedToName
                width: parent.width
                spacing: 12

                Row {
                    spacing: 8
                    AbstractButton {
                        id: nameBack
                        objectName: "createAgentBack"
                        Accessible.name: qsTrId("Back")
                        topPadding: 4
                        // A 12-point chevron: the line icon draws its
                        // chevron in the middle half of its square, so
                        // the square is twice that for a glyph 12 tall
                        // with a stroke that reads (a 12-wide square gave
                        // a faint 6-pixel mark).
                        contentItem: Item {
                            implicitWidth: 12
                            implicitHeight: 12
                            VantorIcon {
                                anchors.centerIn: parent
                                name: "chevron.left"
                                size: 24
                                color: Theme.vdTextSecondary
                            }
                        }
                        background: null
                        PointerCursor {}
                        VdFocusRing { shown: nameBack.visualFocus; targetRadius: 4 }
                        Keys.onReturnPressed: (event) => root.pressFromKeyboard(nameBack, event)
                        Keys.onEnterPressed: (event) => root.pressFromKeyboard(nameBack, event)
                        onClicked: sheetModel.goBack()
                    }
                    Column {
                        spacing: 2
                        Text {
                            text: qsTrId("New Agent")
                            font.pixelSize: 17
                            font.weight: Font.Medium
                            color: Theme.vdTextPrimary
                        }
                        Text {
                            objectName: "createAgentTemplateName"
                            visible: sheetModel.pickedTemplateName !== ""
                            text: sheetModel.pickedTemplateName
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: Theme.vdTextSecondary
                        }
                    }
                }
                VdTextField {
                    id: nameField
                    objectName: "createAgentNameField"
                    width: parent.width
                    variant: VdFieldChrome.Subtle
                    placeholderText: qsTrId("Agent name")
                    text: sheetModel.displayName
                    onTextEdited: sheetModel.displayName = text
                    onAccepted: sheetModel.create()
                }
                Text {
                    objectName: "createAgentError"
                    visible: sheetModel.errorLine !== ""
                    width: parent.width
                    // Engine messages can be long: wrapped, at most a few
                    // lines, never looked up as a translation id.
                    text: sheetModel.errorLine
                    textFormat: Text.PlainText
                    wrapMode: Text.WrapAnywhere
                    maximumLineCount: 6
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: Theme.vdDestructive
                }
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: qsTrId("You'll configure the system prompt, model, tools, and other settings on the next screen.")
                    font.pixelSize: 12
                    color: Theme.vdTextSecondary
                }
                Row {
                    anchors.right: parent.right
                    spacing: 8
                    VdButton {
                        objectName: "createAgentNameCancel"
                        variant: VdButton.Ghost
                        enabled: !sheetModel.isCreating
                        text: qsTrId("Cancel")
                        onClicked: root.dismiss()
                    }
                    VdButton {
                        objectName: "createAgentCreate"
                        variant: VdButton.Primary
                        enabled: sheetModel.canCreate && !sheetModel.isCreating
                        text: sheetModel.isCreating ? qsTrId("Creating…") : qsTrId("Create")
                        onClicked: sheetModel.create()
                    }
                }
            }
        }
    }
}
