import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The form that creates a schedule (a fixed-width sheet) or edits one
// (inline, filling the detail area): agent, cron expression with its
// sentence, prompt, the broadcast choice of schedules made from a messaging
// conversation, and whether runs share context. It talks to no engine: it
// hands the values to its host through save and tells it through
// dirtyChange whether the form differs from what it was loaded with.
FocusScope {
    id: root

    enum Presentation {
        Sheet,
        Inline
    }

    // The schedule edited (the detail pane's ScheduleDetailState); the
    // default value, without an id, when creating.
    property scheduleDetailState schedule
    // The agents offered, as SchedulesViewModel gives them.
    property scheduleAgentList agents
    property bool supportsBroadcastGate: false
    property int presentation: ScheduleEditor.Sheet
    // Shows Delete, which emits deleteRequested.
    property bool offersDelete: false
    // Why the last save failed, shown above the buttons; the form keeps
    // what was typed.
    property string saveError: ""
    readonly property alias form: form

    // Create or Save: agent and broadcast are null when not given.
    signal save(var agent, string cron, string prompt, bool stateful, var broadcast)
    // Cancel, the back button and Escape.
    signal cancel()
    signal deleteRequested()
    // Whether the form differs from its loaded state.
    signal dirtyChange(bool dirty)

    objectName: "scheduleEditor"
    implicitWidth: presentation === ScheduleEditor.Sheet ? 480 : 640
    implicitHeight: presentation === ScheduleEditor.Sheet
                    ? sheetScroll.contentHeight + sheetButtons.implicitHeight + 20 : 720

    // Puts the keyboard in the form, on the field an edit starts in: the
    // cron expression (an edited schedule's agent cannot change).
    function takeKeyboard() {
        const content = presentation === ScheduleEditor.Inline ? inlineLoader.item : sheetLoader.item
        if (content)
            content.cronField.forceActiveFocus(Qt.TabFocusReason)
    }

    function submit() {
        if (!form.canSave)
            return
        const values = form.saveArgumentsForView()
        root.save(values[0], values[1], values[2], values[3], values[4])
    }

    // The host dims the form while it saves, which puts the keyboard out of
    // it (the window's focus keeper gives it to the window's first control,
    // the sidebar's). A save that is refused leaves the form up: the keyboard goes
    // back to the control that had it, and that control and the reason
    // given come into view once the form has laid them out (a low window
    // scrolls the form).
    property Item keyboardInForm: null
    readonly property Item keyboardItem: Window.activeFocusItem
    function holds(item) {
        for (let at = item; at; at = at.parent) {
            if (at === root)
                return true
        }
        return false
    }
    onKeyboardItemChanged: {
        // Moves while dimmed are the dimming's, not the person's.
        if (enabled)
            keyboardInForm = holds(keyboardItem) ? keyboardItem : null
    }
    onEnabledChanged: {
        if (enabled && keyboardInForm && !holds(keyboardItem))
            Qt.callLater(root.keyboardBack)
    }
    function keyboardBack() {
        const item = keyboardInForm
        if (!enabled || !item || holds(keyboardItem) || !item.visible || !item.enabled)
            return
        item.forceActiveFocus(Qt.OtherFocusReason)
        revealRefusal()
    }
    onSaveErrorChanged: if (saveError !== "") Qt.callLater(root.revealRefusal)
    function revealRefusal() {
        const sheet = presentation === ScheduleEditor.Sheet
        const content = sheet ? sheetLoader.item : inlineLoader.item
        const keeper = sheet ? sheetScroll.focusInView : inlineScroll.focusInView
        if (!content)
            return
        if (root.saveError !== "")
            keeper.reveal(content.saveErrorLine)
        keeper.reveal()
    }

    // What is wrong with the cron expression shows under the field as it is
    // typed, and a screen reader hears it once the person is done with the
    // field (Return, or the keyboard leaving it): not at each key of an
    // expression still being written, and not again while the problem stays
    // the same one.
    property string toldCronError: ""
    function tellCronProblem() {
        if (!visible || !enabled || !Window.active || form.cronError === ""
                || form.cronError === toldCronError)
            return
        toldCronError = form.cronError
        cronAnnouncer.announce(form.cronError)
    }
    Connections {
        target: form
        // Put right, a problem that comes back is new.
        function onCronChanged() {
            if (form.cronError === "")
                root.toldCronError = ""
        }
    }
    VdAnnouncer {
        id: cronAnnouncer
        alert: true
    }

    ScheduleEditorForm {
        id: form
        schedule: root.schedule
        agents: root.agents
        supportsBroadcastGate: root.supportsBroadcastGate
        onDirtyReported: dirty => root.dirtyChange(dirty)
    }
    Component.onCompleted: form.loadFromSchedule()

    // Puts back the values of an edit the engine refused after the page had
    // gone (cron, prompt, stateful, broadcast): the form then differs from
    // the schedule, as it did when it was saved.
    function restoreKept(values) {
        if (!values || values.cron === undefined)
            return
        form.cron = values.cron
        form.prompt = values.prompt
        form.stateful = values.stateful
        if (values.broadcast !== undefined)
            form.broadcast = values.broadcast
    }
    Component.onDestruction: form.disappear()

    // The sheet is on top of everything while it shows; the inline editor
    // answers the keys while the focus is inside it, so that a sheet over
    // it takes them alone. A form dimmed while its host saves answers none.
    readonly property bool keysEnabled: visible && enabled
            && (presentation === ScheduleEditor.Sheet || activeFocus)
    Shortcut {
        sequence: "Escape"
        enabled: root.keysEnabled
        onActivated: root.cancel()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.keysEnabled && form.canSave
        onActivated: root.submit()
    }

    // ---- Presentations.

    // The sheet that holds it draws the rounded surface behind it.
    Item {
        anchors.fill: parent
        visible: root.presentation === ScheduleEditor.Sheet
        // A window too low for the whole sheet scrolls the form above its
        // buttons, which stay in view.
        Flickable {
            id: sheetScroll
            objectName: "scheduleEditorSheetScroll"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: sheetButtons.top
            contentWidth: width
            // The form, 20 from the sheet's top and 16 above the buttons.
            contentHeight: sheetColumn.implicitHeight + 36
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {
                policy: sheetScroll.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
            // The field the keyboard moved to comes into view, and stays in
            // view as the form grows or shrinks under it (a reason shown).
            readonly property VdFocusInView focusInView: VdFocusInView {
                flickable: sheetScroll
                active: root.presentation === ScheduleEditor.Sheet
            }
            // A refusal's reason, the last of the form, is laid out after it
            // was given: it comes into view once it takes its room.
            onContentHeightChanged: root.saveError !== "" ? root.revealRefusal() : focusInView.reveal()
            onHeightChanged: root.saveError !== "" ? root.revealRefusal() : focusInView.reveal()
            ColumnLayout {
                id: sheetColumn
                x: 20
                y: 20
                width: 440
                spacing: 16
                Loader {
                    id: sheetLoader
                    Layout.fillWidth: true
                    active: root.presentation === ScheduleEditor.Sheet
                    sourceComponent: formContent
                }
            }
        }
        Loader {
            id: sheetButtons
            x: 20
            width: 440
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            active: root.presentation === ScheduleEditor.Sheet
            sourceComponent: buttonRow
        }
    }

    VdScrollRegion {
        id: inlineScroll
        anchors.fill: parent
        visible: root.presentation === ScheduleEditor.Inline
        // A region of the detail card, read by its title (the sheet's
        // dialog carries the name there).
        Accessible.name: form.isEditing ? qsTrId("Edit Schedule") : qsTrId("New Schedule")
        contentHeight: inlineContent.implicitHeight
        Item {
            id: inlineContent
            width: inlineScroll.width
            implicitHeight: inlineLoader.implicitHeight + 48
            height: implicitHeight
            Loader {
                id: inlineLoader
                active: root.presentation === ScheduleEditor.Inline
                y: 24
                width: Math.min(560, parent.width - 48)
                x: (parent.width - width) / 2
                sourceComponent: formContent
            }
        }
    }

    // ---- Pieces.

    component Caption: Text {
        textFormat: Text.PlainText
        font: VdFont.poppins(13)
        color: Theme.vdTextSecondary
    }

    // A menu picker drawn like a field: the current label and a chevron,
    // the rows as its children.
    component FieldPicker: Item {
        id: picker
        property string label: ""
        // What the field is (its caption), read out with the current label.
        property string accessibleName: ""
        default property alias rows: menu.content
        Layout.fillWidth: true
        implicitHeight: Math.max(32, pickerMetrics.height + 16)
        opacity: enabled ? 1 : 0.6

        TextMetrics {
            id: pickerMetrics
            font: VdFont.poppins(13)
            text: "Ag"
        }
        VdFieldChrome {
            anchors.fill: parent
            variant: VdFieldChrome.Subtle
            focused: menu.isPresented
        }
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: pickerHover.hovered && picker.enabled ? Theme.vdHoverBackground : "transparent"
        }
        // The whole field opens the menu; the label and chevron lie over it.
        VdDropdown {
            id: menu
            anchors.fill: parent
            minWidth: width
            plainTrigger: true
            picksValue: true
            Accessible.name: picker.accessibleName
            Accessible.description: picker.label
        }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: picker.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: VdFont.poppins(13)
            color: Theme.vdTextPrimary
        }
        VantorIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.up.chevron.down"
            size: 12
            color: Theme.vdTextSecondary
        }
        HoverHandler {
            id: pickerHover
            cursorShape: Qt.PointingHandCursor
        }
    }

    Component {
        id: formContent
        ColumnLayout {
            // Where an edit starts.
            readonly property Item cronField: cronInput
            readonly property Item saveErrorLine: saveErrorText
            spacing: 16

            // Header.
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                VdButton {
                    objectName: "scheduleEditorBack"
                    visible: root.presentation === ScheduleEditor.Inline
                    variant: VdButton.Icon
                    iconName: "chevron.left"
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: qsTrId("Back")
                    onClicked: root.cancel()
                    PointerCursor {}
                }
                Text {
                    objectName: "scheduleEditorTitle"
                    text: form.isEditing ? qsTrId("Edit Schedule") : qsTrId("New Schedule")
                    textFormat: Text.PlainText
                    font: VdFont.poppins(15)
                    color: Theme.vdTextPrimary
                }
                Item { Layout.fillWidth: true }
            }

            // Templates, when creating.
            ColumnLayout {
                objectName: "scheduleEditorTemplates"
                visible: !form.isEditing
                Layout.fillWidth: true
                spacing: 6
                Caption { text: qsTrId("Choose a template (optional)") }
                // Every template in view: the chips go on as many lines as
                // the form's width needs, rather than past its edge.
                Flow {
                    id: chips
                    objectName: "scheduleEditorTemplateChips"
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: form.templates
                        delegate: AbstractButton {
                            id: chip
                            // TemplateListModel's roles.
                            required property string templateID
                            required property string title
                            required property string iconName
                            required property int index
                            objectName: "scheduleTemplate_" + templateID
                            hoverEnabled: true
                            leftPadding: 12
                            rightPadding: 12
                            topPadding: 6
                            bottomPadding: 6
                            contentItem: Row {
                                spacing: 6
                                VantorIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: chip.iconName
                                    size: 11
                                    color: Theme.vdAccent
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.title
                                    textFormat: Text.PlainText
                                    font: VdFont.poppins(13)
                                    color: Theme.vdTextPrimary
                                }
                            }
                            background: Rectangle {
                                radius: height / 2
                                color: chip.hovered ? Qt.tint(Theme.vdSurfaceSecondary, Theme.vdHoverBackground)
                                                    : Theme.vdSurfaceSecondary
                                border.width: 1
                                border.color: Theme.faded(Theme.vdBorderColor, 0.3)
                            }
                            onClicked: form.applyTemplate(index)
                            Accessible.name: chip.title
                            Accessible.onPressAction: clicked()
                            // Return and Enter apply it as Space does, not
                            // the editor's Return (which saves).
                            Keys.onShortcutOverride: (event) => {
                                event.accepted = (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                        && (event.modifiers & ~Qt.KeypadModifier) === 0
                            }
                            Keys.onReturnPressed: (event) => chip.pressFromKeyboard(event)
                            Keys.onEnterPressed: (event) => chip.pressFromKeyboard(event)
                            function pressFromKeyboard(event) {
                                event.accepted = true
                                if (!event.isAutoRepeat)
                                    clicked()
                            }
                            VdFocusRing {
                                shown: chip.visualFocus
                                targetRadius: chip.height / 2
                            }
                            PointerCursor {}
                        }
                    }
                }
            }

            // Agent.
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Caption { text: qsTrId("Agent") }
                FieldPicker {
                    id: agentPicker
                    objectName: "scheduleEditorAgent"
                    enabled: !form.isEditing
                    accessibleName: qsTrId("Agent")
                    label: form.agentLabel
                    Repeater {
                        model: form.agentEntries
                        delegate: VdDropdownItem {
                            id: agentEntry
                            // ScheduleAgentEntryListModel's roles.
                            required property string agentName
                            required property string label
                            required isSelected
                            width: agentPicker.width
                            text: agentEntry.label
                            onSelect: form.agent = agentEntry.agentName
                        }
                    }
                }
            }

            // Cron.
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Caption { text: qsTrId("Schedule (cron)") }
                VdTextField {
                    id: cronInput
                    objectName: "scheduleEditorCron"
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    placeholderText: "0 9 * * *"
                    font.family: "monospace"
                    font.pixelSize: 13
                    text: form.cron
                    onTextChanged: if (form.cron !== text) form.cron = text
                    Accessible.name: qsTrId("Schedule (cron)")
                    // Read with the field once told, not changed at every key.
                    Accessible.description: form.cronError === root.toldCronError ? form.cronError : ""
                    // Return, Enter, or the keyboard leaving the field.
                    onEditingFinished: root.tellCronProblem()
                }
                Text {
                    objectName: "scheduleEditorCronError"
                    visible: form.cronError !== ""
                    Layout.fillWidth: true
                    text: form.cronError
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VdFont.poppins(13)
                    color: Theme.vdDestructive
                    // Read where it stands; told aloud by tellCronProblem.
                    Accessible.name: text
                }
                Text {
                    objectName: "scheduleEditorCronPreview"
                    visible: form.cronPreview !== ""
                    Layout.fillWidth: true
                    text: form.cronPreview
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VdFont.poppins(13)
                    color: Theme.faded(Theme.vdTextSecondary, 0.6)
                }
            }

            // Prompt.
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Caption { text: qsTrId("Prompt") }
                VdTextArea {
                    objectName: "scheduleEditorPrompt"
                    Accessible.name: qsTrId("Prompt")
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    font: VdFont.poppins(15)
                    implicitHeight: Math.max(120, contentHeight + topPadding + bottomPadding)
                    text: form.prompt
                    onTextChanged: if (form.prompt !== text) form.prompt = text
                }
            }

            // Broadcast, for schedules from a messaging conversation.
            ColumnLayout {
                objectName: "scheduleEditorBroadcastSection"
                visible: form.showsBroadcastSection
                Layout.fillWidth: true
                spacing: 4
                Caption { text: qsTrId("Broadcast to IM channel") }
                FieldPicker {
                    id: broadcastPicker
                    objectName: "scheduleEditorBroadcast"
                    accessibleName: qsTrId("Broadcast to IM channel")
                    label: form.broadcastLabel
                    Repeater {
                        model: form.broadcastChoices
                        delegate: VdDropdownItem {
                            id: broadcastItem
                            // OptionListModel's roles.
                            required property string title
                            required property string value
                            required isSelected
                            width: broadcastPicker.width
                            text: title
                            onSelect: form.broadcast = broadcastItem.value
                        }
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Schedules.Editor.BroadcastNote")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VdFont.poppins(12)
                    color: Theme.vdTextSecondary
                }
            }

            // Stateful.
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        text: qsTrId("Continue context across runs")
                        textFormat: Text.PlainText
                        font: VdFont.poppins(13)
                        color: Theme.vdTextPrimary
                    }
                    Text {
                        objectName: "scheduleEditorStatefulDescription"
                        Layout.fillWidth: true
                        text: form.stateful ? qsTrId("Schedules.Editor.StatefulOn")
                                            : qsTrId("Schedules.Editor.StatefulOff")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: VdFont.poppins(12)
                        color: Theme.vdTextSecondary
                    }
                }
                VdSwitch {
                    objectName: "scheduleEditorStateful"
                    // Its label is the title beside it.
                    Accessible.name: qsTrId("Continue context across runs")
                    Layout.alignment: Qt.AlignVCenter
                    checked: form.stateful
                    onToggled: form.stateful = checked
                    PointerCursor {}
                }
            }

            Text {
                id: saveErrorText
                objectName: "scheduleEditorSaveError"
                visible: root.saveError !== ""
                Layout.fillWidth: true
                text: root.saveError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: VdFont.poppins(13)
                color: Theme.vdDestructive
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            // The buttons, inside the scrolled form when inline.
            Loader {
                Layout.fillWidth: true
                active: root.presentation === ScheduleEditor.Inline
                sourceComponent: buttonRow
            }
        }
    }

    Component {
        id: buttonRow
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            VdButton {
                objectName: "scheduleEditorDelete"
                visible: root.offersDelete
                variant: VdButton.Ghost
                text: qsTrId("Delete")
                // A destructive action: its text in the destructive colour.
                contentItem: Text {
                    text: qsTrId("Delete")
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: Theme.vdDestructive
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: root.deleteRequested()
                PointerCursor {}
            }
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "scheduleEditorCancel"
                variant: VdButton.Ghost
                text: qsTrId("Cancel")
                onClicked: root.cancel()
                PointerCursor {}
            }
            VdButton {
                objectName: "scheduleEditorSave"
                variant: VdButton.Primary
                text: form.isEditing ? qsTrId("Save") : qsTrId("Create")
                enabled: form.canSave
                onClicked: root.submit()
                PointerCursor {}
            }
        }
    }
}
