import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The add and edit form of one MCP server over the page. It edits the
// page's private copy (`page.editor`): nothing reaches the model before
// Save, which is enabled only while the copy is valid. Cancel and Escape
// drop the copy; nothing else closes the form.
VdSheet {
    id: sheet

    property MCPServersPageState page: null
    readonly property MCPServerEditorForm form: page ? page.editor : null
    readonly property bool isNew: form ? form.isNew : false
    readonly property bool canSave: form ? form.isValid : false
    // The engine has the server to save: the form is dimmed until it took it
    // (the sheet closes) or refused it (the form is back, as typed).
    readonly property bool saving: page ? page.isSavingEditor : false

    function save() {
        if (page && canSave && !saving) {
            keyboardBeforeSave = sheet.contentItem.Window.activeFocusItem
            page.saveEditorForm()
        }
    }
    // The dimmed form lets the keyboard go; a refused save gives it back to
    // the control that had it.
    property Item keyboardBeforeSave: null
    onSavingChanged: if (!saving && sheet.opened) Qt.callLater(sheet.keyboardBack)
    function keyboardBack() {
        const item = keyboardBeforeSave
        keyboardBeforeSave = null
        if (!sheet.opened || sheet.saving)
            return
        if (item && item.visible && item.enabled)
            item.forceActiveFocus(Qt.TabFocusReason)
        else
            nameField.forceActiveFocus(Qt.TabFocusReason)
        if (saveErrorText.visible)
            scroller.reveal(saveErrorText)
    }
    function cancel() {
        if (page)
            page.cancelEditor()
    }

    // A variable removed from the keyboard hands it on to the Remove
    // button of the variable now in its place (or the one above), else to
    // Add Variable: the keyboard is not left on the sheet, with no ring.
    function keyboardAfterRemoval(index) {
        const count = envRepeater.count
        const at = Math.min(index, count - 1)
        const row = count > 0 ? envRepeater.itemAt(at) : null
        let target = addVariableButton
        for (let i = 0; row && i < row.children.length; ++i)
            if (row.children[i].objectName === "mcpEditorEnvRemove_" + at)
                target = row.children[i]
        if (sheet.opened)
            target.forceActiveFocus(Qt.TabFocusReason)
    }

    // After Add Variable the keyboard is in the new row's key field, where
    // the next thing typed goes; the reason follows how the button was
    // pressed, so that a click shows no ring.
    function keyboardToNewVariable(reason) {
        const at = envRepeater.count - 1
        const row = at >= 0 ? envRepeater.itemAt(at) : null
        for (let i = 0; row && i < row.children.length; ++i)
            if (row.children[i].objectName === "mcpEditorEnvKey_" + at && sheet.opened) {
                row.children[i].forceActiveFocus(reason)
                sheet.addedVariableField = row.children[i]
                sheet.revealAddedVariable()
            }
    }

    // The key field of the variable just added is shown whole, its focus
    // glow included, at the bottom of a scrolled form too: the form places
    // the new row (and the sheet takes its new height) only after the
    // keyboard went there, so the field is brought into view again once
    // they have, while it keeps the keyboard.
    property Item addedVariableField: null
    function revealAddedVariable() {
        if (addedVariableField && addedVariableField.activeFocus)
            scroller.reveal(addedVariableField)
        else
            addedVariableField = null
    }
    Connections {
        target: scroller
        function onContentHeightChanged() {
            if (sheet.addedVariableField)
                Qt.callLater(sheet.revealAddedVariable)
        }
        function onHeightChanged() {
            if (sheet.addedVariableField)
                Qt.callLater(sheet.revealAddedVariable)
        }
    }

    objectName: "sheet_mcpServerEditor"
    accessibleName: sheet.form ? sheet.form.title : ""
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 480
    // Within a low window, 12 from its top and bottom; what does not fit
    // scrolls above the buttons.
    height: Math.min(implicitHeight, heightInWindow)
    modal: true
    padding: 20
    visible: page !== null && page.isEditorOpen
    closePolicy: Popup.NoAutoClose
    background: Rectangle {
        radius: 14
        color: Theme.vdSurface
        border.color: Theme.faded(Theme.vdBorderColor, 0.45)
    }
    // The sheet is made once for the page: each opening starts at the top,
    // at the title, wherever the previous form was left scrolled.
    onAboutToShow: scroller.contentY = 0
    onOpened: nameField.forceActiveFocus()

    // Escape cancels and Return saves wherever the focus is in the form;
    // neither while a save runs (the engine takes the server whatever the
    // sheet does, and its answer closes the sheet or gives the form back).
    Shortcut {
        enabled: sheet.opened && !sheet.saving
        sequences: [StandardKey.Cancel]
        onActivated: sheet.cancel()
    }
    Shortcut {
        enabled: sheet.opened && sheet.canSave && !sheet.saving
        sequences: ["Return", "Enter"]
        onActivated: sheet.save()
    }

    contentItem: ColumnLayout {
        spacing: 16
        enabled: !sheet.saving

        // The form, scrolled within a low window above the buttons, which
        // stay in view.
        SheetScrollBody {
            id: scroller
            objectName: "mcpEditorScroll"
            spacing: 16

            Text {
                id: titleText
                objectName: "mcpEditorTitle"
                // The words around the name ("Edit", "を編集") always show:
                // a long name is elided inside the title, not the title's end.
                readonly property var parts: sheet.form ? sheet.form.titleFormat.split("%1") : [""]
                readonly property real nameRoom: width - titleMetrics.advanceWidth(parts.join("")) - 1
                Layout.fillWidth: true
                text: parts.length < 2 ? parts[0]
                                       : parts[0] + titleMetrics.elidedText(sheet.form.name, Qt.ElideRight,
                                                                            Math.max(0, nameRoom))
                                         + parts[1]
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.vdTextPrimary
                font: VdFont.poppinsMedium(17)
                FontMetrics {
                    id: titleMetrics
                    font: titleText.font
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text { id: nameCaption; text: qsTrId("Name"); textFormat: Text.PlainText; color: Theme.vdTextSecondary; font: VdFont.poppins(13) }
                VdTextField {
                    id: nameField
                    objectName: "mcpEditorName"
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    placeholderText: qsTrId("e.g. github, twitter-mcp")
                    Accessible.name: nameCaption.text
                    // What is wrong with the name while it is, else the example.
                    Accessible.description: sheet.form && sheet.form.nameError !== ""
                                            ? sheet.form.nameError : placeholderText
                    text: sheet.form ? sheet.form.name : ""
                    // The setter lowercases; the field then shows what it kept.
                    // Only an edit reaches it: the stored name coming into the
                    // field as the editor opens ("GitHub", imported) is kept as
                    // it is, with its message, and not renamed.
                    onTextChanged: if (sheet.form && text !== sheet.form.name) sheet.form.name = text
                }
                Text {
                    objectName: "mcpEditorNameError"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: sheet.form ? sheet.form.nameError : ""
                    textFormat: Text.PlainText
                    // Read out as it shows, the keyboard staying in the field.
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                    wrapMode: Text.Wrap
                    color: Theme.vdDestructive
                    font: VdFont.poppins(12)
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text { id: typeCaption; text: qsTrId("Type"); textFormat: Text.PlainText; color: Theme.vdTextSecondary; font: VdFont.poppins(13) }
                VdSegmentedControl {
                    objectName: "mcpEditorType"
                    // Read by the caption above it.
                    Accessible.name: typeCaption.text
                    options: FixedOptionListModel {
                        values: ["stdio", "http"]
                        titles: [qsTrId("stdio (subprocess)"), qsTrId("http (remote URL)")]
                    }
                    selection: sheet.form ? sheet.form.type : ""
                    onActivated: value => { if (sheet.form) sheet.form.type = value }
                    PointerCursor {}
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                visible: sheet.form !== null && sheet.form.type === "http"
                Text { id: urlCaption; text: qsTrId("URL"); textFormat: Text.PlainText; color: Theme.vdTextSecondary; font: VdFont.poppins(13) }
                VdTextField {
                    objectName: "mcpEditorURL"
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    placeholderText: "https://..."
                    Accessible.name: urlCaption.text
                    text: sheet.form ? sheet.form.url : ""
                    onTextChanged: if (sheet.form) sheet.form.url = text
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                visible: sheet.form !== null && sheet.form.type !== "http"
                ColumnLayout {
                    spacing: 4
                    Text { id: commandCaption; text: qsTrId("Command"); textFormat: Text.PlainText; color: Theme.vdTextSecondary; font: VdFont.poppins(13) }
                    VdTextField {
                        objectName: "mcpEditorCommand"
                        Layout.preferredWidth: 80
                        implicitWidth: 80
                        variant: VdFieldChrome.Subtle
                        placeholderText: "npx"
                        Accessible.name: commandCaption.text
                        text: sheet.form ? sheet.form.command : ""
                        onTextChanged: if (sheet.form) sheet.form.command = text
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text { id: argsCaption; text: qsTrId("Args"); textFormat: Text.PlainText; color: Theme.vdTextSecondary; font: VdFont.poppins(13) }
                    VdTextField {
                        objectName: "mcpEditorArgs"
                        Layout.fillWidth: true
                        variant: VdFieldChrome.Subtle
                        placeholderText: "-y @scope/package-name"
                        Accessible.name: argsCaption.text
                        text: sheet.form ? sheet.form.args : ""
                        onTextChanged: if (sheet.form) sheet.form.args = text
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Text { text: qsTrId("Environment Variables"); textFormat: Text.PlainText; color: Theme.vdTextSecondary; font: VdFont.poppins(13) }
                Repeater {
                    id: envRepeater
                    model: sheet.form ? sheet.form.env : null
                    delegate: RowLayout {
                        id: envRow
                        required property int index
                        required property string variableId
                        required property string key
                        required property string value
                        objectName: "mcpEditorEnvRow_" + index
                        Layout.fillWidth: true
                        spacing: 6
                        VdTextField {
                            objectName: "mcpEditorEnvKey_" + index
                            Layout.preferredWidth: 140
                            implicitWidth: 140
                            variant: VdFieldChrome.Subtle
                            placeholderText: "KEY"
                            font.family: "monospace"
                            font.pixelSize: 13
                            text: envRow.key
                            onTextEdited: sheet.form.setVariableKey(envRow.variableId, text)
                        }
                        VdTextField {
                            objectName: "mcpEditorEnvValue_" + index
                            Layout.fillWidth: true
                            variant: VdFieldChrome.Subtle
                            placeholderText: "value"
                            // Named by its words, as the key field is, whatever
                            // its masking makes of what it shows (the field's
                            // own `accessibleName`).
                            echoMode: TextInput.Password
                            font.family: "monospace"
                            font.pixelSize: 13
                            text: envRow.value
                            onTextEdited: sheet.form.setVariableValue(envRow.variableId, text)
                        }
                        VdButton {
                            objectName: "mcpEditorEnvRemove_" + index
                            variant: VdButton.Icon
                            iconName: "xmark.circle.fill"
                            Accessible.name: qsTrId("Remove")
                            onClicked: {
                                const keyed = activeFocus
                                const at = envRow.index
                                sheet.form.removeVariable(envRow.variableId)
                                if (keyed)
                                    Qt.callLater(sheet.keyboardAfterRemoval, at)
                            }
                        }
                    }
                }
                VdButton {
                    id: addVariableButton
                    objectName: "mcpEditorAddVariable"
                    variant: VdButton.Tinted
                    iconName: "plus"
                    text: qsTrId("Add Variable")
                    font: VdFont.poppins(13)
                    onClicked: {
                        const reason = visualFocus ? Qt.TabFocusReason : Qt.MouseFocusReason
                        sheet.form.addVariable()
                        Qt.callLater(sheet.keyboardToNewVariable, reason)
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text { id: contextCaption; text: qsTrId("Context (optional)"); textFormat: Text.PlainText; color: Theme.vdTextSecondary; font: VdFont.poppins(13) }
                VdTextField {
                    objectName: "mcpEditorContext"
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    placeholderText: qsTrId("Instructions for the LLM on how to use this server")
                    Accessible.name: contextCaption.text
                    text: sheet.form ? sheet.form.context : ""
                    onTextChanged: if (sheet.form) sheet.form.context = text
                }
            }

            // Why the engine refused the last Save; the form keeps what was
            // typed. Read out as it shows.
            Text {
                id: saveErrorText
                objectName: "mcpEditorSaveError"
                Layout.fillWidth: true
                visible: text !== ""
                text: sheet.page ? sheet.page.editorSaveError : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.vdDestructive
                font: VdFont.poppins(13)
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
                onVisibleChanged: if (visible) Qt.callLater(scroller.reveal, saveErrorText)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "mcpEditorCancel"
                text: qsTrId("Cancel")
                variant: VdButton.Ghost
                onClicked: sheet.cancel()
            }
            VdButton {
                objectName: "mcpEditorSave"
                text: sheet.isNew ? qsTrId("Save & Connect") : qsTrId("Save")
                variant: VdButton.Primary
                enabled: sheet.canSave
                onClicked: sheet.save()
            }
        }
    }
}
