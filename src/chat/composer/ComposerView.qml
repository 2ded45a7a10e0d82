import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Window
import Vantor.Design
import Vantor.Chat

// The box at the foot of a chat in which the user writes a message: a
// rounded card with the chips of the pending attachments, the growing text
// editor and a row of the attach button, the owner's two accessory slots and
// the send or stop button. It knows nothing of sessions or the engine; a
// message leaves only through `sendHandler` or `interruptSendHandler`.
//
// The owner's callbacks are optional functions. The send handlers receive
// one `composerMessage` (text, attachments, contentBlocks).
Item {
    id: root

    property alias text: composer.text
    property alias focused: composer.focused
    property alias placeholderPool: composer.placeholderPool
    property alias fixedLines: composer.fixedLines
    // False: appearing, it leaves the keyboard where it is (ComposerModel).
    property alias takesInitialFocus: composer.takesInitialFocus
    property alias ghostSuggestion: composer.ghostSuggestion
    property alias isDisabled: composer.isDisabled
    property alias allowsEmptySubmit: composer.allowsEmptySubmit
    property alias showsStopButton: composer.showsStopButton
    property alias isStopDisabled: composer.isStopDisabled
    property alias textInjection: composer.textInjection
    property alias attachmentInjection: composer.attachmentInjection
    property alias imageInjection: composer.imageInjection
    // Where attachment refusals are shown as error toasts.
    property ToastManager toast: null

    property var sendHandler: null
    property var interruptSendHandler: null
    property var stopHandler: null
    property var folderDroppedHandler: null
    property var acceptGhostHandler: null
    property var dismissGhostHandler: null
    property var acceptReadyChangedHandler: null
    property var escapeHandler: null

    // The owner's controls after the attach button and before the send button.
    property Component bottomLeadingAccessory: null
    property Component bottomTrailingAccessory: null
    // The width the controls' line leaves the trailing accessory beside the
    // attach and send buttons (on the line of its own the leading ones leave
    // it): an accessory that can narrow (the agent picker) keeps within it.
    readonly property real trailingAccessoryRoom: Math.max(0, controlsRow.width
            - attachButton.Layout.preferredWidth - sendControl.Layout.preferredWidth
            - 4 * controlsRow.columnSpacing)

    readonly property ComposerModel model: composer
    readonly property AttachmentState attachments: composer.attachmentState
    readonly property alias editor: textEditor.editor

    function call(handler, ...args) {
        if (typeof handler === "function")
            handler(...args)
    }

    implicitWidth: 480
    implicitHeight: card.height + 12

    // The text area: grows with its text from one line to six and then
    // scrolls inside. A hidden copy of the text's first 2,000 characters sets
    // the height; the placeholder shows while the text is empty and no input
    // method is composing. Text, placeholder and sizing copy all start 8
    // points from the left and 6 from the top. Files dropped on the text are
    // attached instead of inserted.
    component TextEditor: Item {
        id: editorRoot

        required property ComposerModel composer
        readonly property alias editor: editor
        readonly property alias placeholder: placeholder
        readonly property alias flickable: flickable
        readonly property font textFont: VdFont.poppins(15)

        // Whether the keyboard is in a popup over the window (a sheet, a
        // menu) that the editor is not in: the person is typing there.
        function keyboardInPopup() {
            const overlay = T.Overlay.overlay
            if (!overlay)
                return false
            for (let at = editor; at; at = at.parent) {
                if (at === overlay)
                    return false
            }
            for (let at = editor.Window.activeFocusItem; at; at = at.parent) {
                if (at === overlay)
                    return true
            }
            return false
        }

        // The focus asked for (the initial focus, which may come late on a
        // busy machine, an image or a suggestion put in) moves the keyboard,
        // unless a popup has it: keys meant for the sheet in front must not
        // land in the hidden composer. The request is then given up.
        function takeFocusIfWanted() {
            if (!editorRoot.composer.focused || editor.activeFocus)
                return
            if (keyboardInPopup())
                editorRoot.composer.focused = false
            else
                editor.forceActiveFocus()
        }

        // The editor lays its lines out a little taller than the sizing copy
        // does: sized by the copy alone, a text of a few lines scrolls by that
        // much and its first line is cut. The editor's own height counts too,
        // up to six of its lines.
        readonly property real editorLineHeight: editor.lineCount > 0
                ? editor.contentHeight / editor.lineCount : 0
        readonly property int shownLines: editorRoot.composer.fixedLines >= 1
                ? Math.min(editorRoot.composer.fixedLines, 6) : 6
        readonly property real editorLinesHeight: editor.topPadding + editor.bottomPadding
                + shownLines * editorLineHeight
        implicitHeight: Math.max(sizer.implicitHeight,
                                 editorRoot.composer.fixedLines >= 1
                                 ? editorLinesHeight
                                 : Math.min(editor.implicitHeight, editorLinesHeight))

        // The sizing copy: takes space, draws nothing.
        Text {
            id: sizer
            width: editorRoot.width
            opacity: 0
            text: editorRoot.composer.sizingText
            textFormat: Text.PlainText
            font: editorRoot.textFont
            wrapMode: Text.Wrap
            maximumLineCount: 6
            leftPadding: 8
            rightPadding: 8
            topPadding: 6
            bottomPadding: 6
        }

        Text {
            id: placeholder
            objectName: "composerPlaceholder"
            width: editorRoot.width
            visible: editorRoot.composer.text === "" && !editorRoot.composer.isIMEComposing
            text: editorRoot.composer.placeholderText
            textFormat: Text.PlainText
            font: editorRoot.textFont
            color: Theme.vdTextSecondary
            elide: Text.ElideRight
            maximumLineCount: 1
            leftPadding: 8
            rightPadding: 8
            topPadding: 6
            bottomPadding: 6
        }

        Flickable {
            id: flickable
            objectName: "composerFlickable"
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick

            TextArea.flickable: TextArea {
                id: editor
                objectName: "composerEditor"
                Accessible.name: qsTrId("Message")
                // What the length cap says of the message, while it says it,
                // read with the field as the keyboard comes to it.
                Accessible.description: editorRoot.composer.lengthNotice !== ""
                                        ? editorRoot.composer.lengthNotice
                                        : editorRoot.composer.placeholderText
                font: editorRoot.textFont
                color: Theme.vdTextPrimary
                selectionColor: Theme.faded(Theme.vdAccent, 0.3)
                selectedTextColor: Theme.vdTextPrimary
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                // A message with pictures is still being encoded: what the
                // editor holds is about to be cleared for it.
                readOnly: editorRoot.composer.isPreparingSend
                leftPadding: 8
                rightPadding: 8
                topPadding: 6
                bottomPadding: 6
                background: null

                onTextChanged: {
                    if (text !== editorRoot.composer.text)
                        editorRoot.composer.text = text
                }
                Component.onCompleted: {
                    text = editorRoot.composer.text
                    cursorPosition = length
                    // A composer built already focused (it takes over from
                    // one that had the keyboard) takes it at once, before
                    // the keys typed meanwhile are delivered; one not yet in
                    // its window takes it once it is.
                    if (editorRoot.composer.focused) {
                        editorRoot.takeFocusIfWanted()
                        if (!activeFocus)
                            Qt.callLater(editorRoot.takeFocusIfWanted)
                    }
                }
                onActiveFocusChanged: {
                    editorRoot.composer.focused = activeFocus
                    // Space pressed twice on the send or stop control: over
                    // once the keyboard goes to another control (not to the
                    // message of the composer that takes this one's place),
                    // or the person clicks into a message.
                    const next = Window.activeFocusItem
                    if ((!activeFocus && next && next.objectName !== "composerEditor"
                            && next.activeFocusOnTab)
                            || (activeFocus && focusReason === Qt.MouseFocusReason))
                        ComposerKeyState.spaceRepeatsPress = false
                }
                onPreeditTextChanged: {
                    if (editorRoot.composer.focused && activeFocus)
                        editorRoot.composer.preeditText = preeditText
                }
                onInputMethodComposingChanged: {
                    // Only the editor that has the focus reports its composition.
                    if (editorRoot.composer.focused && activeFocus)
                        editorRoot.composer.isIMEComposing = inputMethodComposing
                }

                // Key-down only: an auto-repeated key goes on to the text.
                Keys.onReturnPressed: (event) => {
                    event.accepted = !event.isAutoRepeat && editorRoot.composer.handleReturn(event.modifiers)
                }
                Keys.onEnterPressed: (event) => {
                    event.accepted = !event.isAutoRepeat && editorRoot.composer.handleReturn(event.modifiers)
                }
                // Tab takes a shown suggestion; otherwise it moves on to the
                // next control, as everywhere else in the window, rather than
                // typing a tab into the message.
                Keys.onTabPressed: (event) => {
                    event.accepted = true
                    if (event.isAutoRepeat || editorRoot.composer.handleTab(event.modifiers))
                        return
                    if (event.modifiers & Qt.ControlModifier) {
                        event.accepted = false
                        return
                    }
                    const next = editor.nextItemInFocusChain(true)
                    if (next && next !== editor)
                        next.forceActiveFocus(Qt.TabFocusReason)
                }
                // Space in the empty message right after the send or stop
                // control handed the keyboard here is that press made again:
                // it types nothing and never stops.
                Keys.onSpacePressed: (event) => {
                    event.accepted = ComposerKeyState.spaceRepeatsPress && text === ""
                            && preeditText === ""
                            && !inputMethodComposing
                }
                Keys.onPressed: (event) => {
                    ComposerKeyState.spaceRepeatsPress = false
                    event.accepted = false
                }
                Keys.onEscapePressed: (event) => {
                    event.accepted = !event.isAutoRepeat && editorRoot.composer.handleEscape(event.modifiers)
                }
            }
        }

        Connections {
            target: editorRoot.composer
            // The model's text reaches the editor by hand, not by a binding:
            // the editor's own changes flow the other way.
            function onTextChanged() {
                if (editor.text !== editorRoot.composer.text) {
                    editor.text = editorRoot.composer.text
                    // A draft put back goes on where it ends.
                    editor.cursorPosition = editor.length
                }
            }
            // A cut change leaves the cursor after what was kept of it, not
            // at the end of the message.
            function onLengthCapped(notice, cursorPosition) {
                if (cursorPosition >= 0)
                    editor.cursorPosition = Math.min(cursorPosition, editor.length)
                if (lengthAnnouncer.visible)
                    lengthAnnouncer.announce(notice)
                else
                    lengthAnnouncer.untold = notice
            }
            // The focus value set elsewhere (the initial focus, an image
            // injection, the owner) moves the keyboard focus.
            function onFocusedChanged() {
                if (editorRoot.composer.focused && !editor.activeFocus)
                    editorRoot.takeFocusIfWanted()
                else if (!editorRoot.composer.focused && editor.activeFocus)
                    editor.focus = false
            }
        }

        VdAnnouncer {
            id: lengthAnnouncer
            // Told before the composer was on screen (a draft longer than a
            // message, put in as the composer is made): told once it is.
            property string untold: ""
            alert: true
            onVisibleChanged: {
                if (visible && untold !== "" && untold === editorRoot.composer.lengthNotice)
                    announce(untold)
                if (visible)
                    untold = ""
            }
        }

        // Takes files dropped on the text; anything else falls through to the
        // card. The files arrive after the drop has been answered.
        FileDropCatcher {
            id: textDrop
            anchors.fill: parent
            onFilesDropped: (urls) => editorRoot.composer.acceptDroppedFileURLs(urls)
        }
        readonly property bool containsDrag: textDrop.containsDrag
    }

    // The trailing control: the send button, or, while an agent runs and
    // there is nothing to send, the stop button.
    component SendOrStopControl: VdButton {
        id: control

        required property ComposerModel composer
        // The message's editor, which a stop pressed from the keys hands the
        // keyboard to.
        required property Item message
        readonly property bool isStop: composer.showsStop

        objectName: isStop ? "composerStopButton" : "composerSendButton"
        variant: VdButton.Icon
        implicitWidth: 28
        implicitHeight: 28
        enabled: isStop ? !composer.isStopDisabled : !composer.isSendBlocked

        contentItem: Item {
            Rectangle {
                anchors.fill: parent
                visible: !control.isStop
                radius: 8
                color: control.composer.isSendBlocked ? Theme.faded(Theme.vdTextSecondary, 0.12)
                                                      : Theme.vdTextPrimary
                VantorIcon {
                    anchors.centerIn: parent
                    name: "send"
                    size: 18
                    strokeWidth: 1.5
                    color: control.composer.isSendBlocked ? Theme.faded(Theme.vdTextSecondary, 0.45)
                                                          : Theme.vdSurface
                }
            }
            // A filled disc with the square cut out of it.
            Rectangle {
                anchors.centerIn: parent
                visible: control.isStop
                width: 22
                height: 22
                radius: 11
                color: control.composer.isStopDisabled ? Theme.faded(Theme.vdTextSecondary, 0.35)
                                                       : Theme.vdDestructive
                Rectangle {
                    anchors.centerIn: parent
                    width: 8
                    height: 8
                    radius: 2
                    color: Theme.vdComposerSurface
                }
            }
        }

        ToolTip.visible: isStop && hovered
        ToolTip.delay: 600
        ToolTip.text: composer.isStopDisabled ? qsTrId("Stopping…") : qsTrId("Stop agent")
        Accessible.name: isStop ? ToolTip.text : qsTrId("Send")
        // Why it is dimmed with words in the message: they are more than a
        // message holds.
        Accessible.description: !isStop && composer.isSendBlocked ? composer.lengthNotice : ""

        onClicked: {
            if (!isStop) {
                // Sent, the control turns into Stop under the key that
                // pressed it: the keyboard goes on to the message, where the
                // next one is written, so that a second press made quickly
                // lands there and stops nothing.
                const fromHere = control.activeFocus
                const reason = control.focusReason
                composer.submit()
                if (fromHere && composer.text === "") {
                    ComposerKeyState.spaceRepeatsPress = true
                    message.forceActiveFocus(reason)
                }
                return
            }
            // Stopped, the control dims and the keyboard goes on to the
            // message: a second press of Space made quickly lands there, and
            // is the stop's, not a space of the message. Pressed by a screen
            // reader, the keyboard stays where it was and Space there is its
            // own.
            if (control.activeFocus)
                ComposerKeyState.spaceRepeatsPress = true
            composer.requestStop()
        }
    }

    ComposerModel {
        id: composer
        toast: root.toast
        hostWindow: root.Window.window
        visibleOnScreen: root.onScreen
        handlesInterruptSend: typeof root.interruptSendHandler === "function"
        handlesStop: typeof root.stopHandler === "function"
        handlesEscape: typeof root.escapeHandler === "function"
        onSendRequested: (message) => root.call(root.sendHandler, message)
        onInterruptSendRequested: (message) => root.call(root.interruptSendHandler, message)
        onStopRequested: root.call(root.stopHandler)
        onFolderDropped: (url) => root.call(root.folderDroppedHandler, url)
        onAcceptGhostRequested: root.call(root.acceptGhostHandler)
        onDismissGhostRequested: root.call(root.dismissGhostHandler)
        onAcceptReadyReported: (ready) => root.call(root.acceptReadyChangedHandler, ready)
        onEscapeRequested: root.call(root.escapeHandler)
    }

    // On screen: shown in a shown window. A composer made behind another
    // screen (the chat screen while the engine still starts) neither takes
    // the focus nor tells the key monitor it has it until it is shown; the
    // model follows `visibleOnScreen` from then on.
    readonly property bool onScreen: visible && Window.window !== null && Window.window.visible
    Component.onCompleted: if (onScreen) composer.appear()
    Component.onDestruction: composer.disappear()

    // A soft shadow under the card, 3 points down.
    Repeater {
        model: 4
        Rectangle {
            required property int index
            x: card.x - index * 1.75
            y: card.y + 3 - index * 1.75
            width: card.width + index * 3.5
            height: card.height + index * 3.5
            radius: 18 + index * 1.75
            color: Theme.faded(Theme.vdComposerShadow, 1 / (index + 2.2))
        }
    }

    Rectangle {
        id: card
        objectName: "composerCard"
        x: 12
        width: Math.max(0, root.width - 24)
        height: content.implicitHeight
        radius: 18
        color: Theme.vdComposerSurface
        clip: true

        Column {
            id: content
            width: parent.width

            Flickable {
                id: chipRow
                objectName: "composerChipRow"
                visible: composer.attachmentState.count > 0
                width: parent.width
                height: visible ? chips.height + 14 : 0
                contentWidth: chips.width + 24
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Row {
                    id: chips
                    x: 12
                    y: 10
                    spacing: 6
                    Repeater {
                        model: composer.attachmentState
                        delegate: AttachmentChip {
                            required property int index
                            required property var model
                            objectName: "chip" + index
                            filename: model.filename
                            subtitle: model.subtitle
                            thumbnailSource: model.thumbnailSource
                            isLoadingThumbnail: model.isLoadingThumbnail
                            fileKindSymbol: model.fileKindSymbol
                            onRemoveRequested: composer.attachmentState.remove(model.attachmentId)
                        }
                    }
                }
            }

            Column {
                width: parent.width
                padding: 12
                spacing: 8

                TextEditor {
                    id: textEditor
                    objectName: "composerTextEditor"
                    composer: composer
                    width: parent.width - 24
                }

                // What the length cap left out of the last paste or key,
                // under the text it concerns, until the text changes within
                // the cap again; each cut is also told to a screen reader.
                Text {
                    id: lengthNotice
                    objectName: "composerLengthNotice"
                    width: parent.width - 24
                    visible: composer.lengthNotice !== ""
                    text: composer.lengthNotice
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    leftPadding: 8
                    rightPadding: 8
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                // The controls on one line where they fit; in a narrow
                // composer the leading ones take a line of their own above
                // the others, so that the send button keeps its place inside
                // the card.
                GridLayout {
                    id: controlsRow
                    objectName: "composerControlsRow"
                    readonly property bool oneLine: attachButton.Layout.preferredWidth
                            + leadingAccessory.implicitWidth + trailingAccessory.implicitWidth
                            + sendControl.Layout.preferredWidth + 4 * columnSpacing <= width
                    width: parent.width - 24
                    columns: 5
                    columnSpacing: 8
                    rowSpacing: 8

                    VdButton {
                        id: attachButton
                        objectName: "composerAttachButton"
                        Layout.row: controlsRow.oneLine ? 0 : 1
                        Layout.column: 0
                        variant: VdButton.Icon
                        Layout.preferredWidth: 28
                        Layout.preferredHeight: 28
                        contentItem: Item {
                            VantorIcon {
                                anchors.centerIn: parent
                                name: "paperclip"
                                size: 18
                                strokeWidth: 1.5
                                color: Theme.vdTextSecondary
                            }
                        }
                        // A click leaves the keyboard in the text: once the
                        // chooser closes, typing goes on where it was.
                        focusPolicy: Qt.TabFocus
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: qsTrId("Attach file")
                        Accessible.name: ToolTip.text
                        onClicked: attachChooser.open()
                    }

                    Loader {
                        id: leadingAccessory
                        sourceComponent: root.bottomLeadingAccessory
                        active: root.bottomLeadingAccessory !== null
                        Layout.row: 0
                        Layout.column: controlsRow.oneLine ? 1 : 0
                        Layout.columnSpan: controlsRow.oneLine ? 1 : 5
                        Layout.alignment: Qt.AlignVCenter | Qt.AlignLeft
                    }

                    Item {
                        Layout.row: controlsRow.oneLine ? 0 : 1
                        Layout.column: 2
                        Layout.fillWidth: true
                    }

                    Loader {
                        id: trailingAccessory
                        sourceComponent: root.bottomTrailingAccessory
                        active: root.bottomTrailingAccessory !== null
                        Layout.row: controlsRow.oneLine ? 0 : 1
                        Layout.column: 3
                        Layout.alignment: Qt.AlignVCenter
                    }

                    SendOrStopControl {
                        id: sendControl
                        composer: composer
                        message: textEditor.editor
                        Layout.row: controlsRow.oneLine ? 0 : 1
                        Layout.column: 4
                        Layout.preferredWidth: 28
                        Layout.preferredHeight: 28
                    }
                }
            }
        }
    }

    // The drag highlight.
    Rectangle {
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        radius: 18
        color: "transparent"
        border.width: composer.isDragTargeted ? 2 : 0
        border.color: Theme.vdAccent
    }

    // The keyboard's ring round the card while the keys brought the
    // keyboard to the message (Tab, or Stop pressed from the keys, which
    // gives it back to the message); the caret alone shows it after a click
    // or when the composer takes the keyboard by itself.
    Item {
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        VdFocusRing {
            objectName: "composerFocusRing"
            targetRadius: 18
            shown: root.editor !== null && root.editor.activeFocus
                   && (root.editor.focusReason === Qt.TabFocusReason
                       || root.editor.focusReason === Qt.BacktabFocusReason
                       || root.editor.focusReason === Qt.ShortcutFocusReason)
        }
    }

    // The whole padded card takes dropped files, else images.
    DropArea {
        id: cardDrop
        anchors.fill: parent
        readonly property bool targeted: containsDrag || textEditor.containsDrag
        onTargetedChanged: composer.isDragTargeted = targeted
        onEntered: (drag) => {
            drag.accepted = drag.hasUrls || drag.formats.some(f => f.startsWith("image/"))
        }
        onDropped: (drop) => {
            let taken = drop.hasUrls && composer.acceptDroppedFileURLs(drop.urls)
            if (!taken) {
                const format = drop.formats.find(f => f.startsWith("image/"))
                if (format !== undefined)
                    taken = composer.acceptDroppedImage(drop.getDataAsArrayBuffer(format))
            }
            if (taken)
                drop.acceptProposedAction()
            else
                drop.accepted = false
        }
    }
    // Files only; every choice is attached, in order. The desktop's own
    // chooser where it has one, else the built-in one below.
    FileChooser {
        id: attachChooser
        objectName: "attachChooser"
        title: qsTrId("Attach file")
        multiple: true
        window: root.Window.window
        toast: root.toast
        requiredModules: ["Qt.labs.folderlistmodel"]
        onChosen: (urls) => composer.attachFiles(urls)
        onFallbackRequested: attachDialogLoader.show()
    }
    // Loaded by its file the first time it is needed: neither the chooser
    // nor the folder model's module (whose first import waits for the GUI
    // thread) is loaded with the composer.
    Loader {
        id: attachDialogLoader
        function show() {
            if (status === Loader.Null)
                setSource(Qt.resolvedUrl("BuiltInFileChooser.qml"),
                          { objectName: "attachFileDialog", chooser: attachChooser })
            item.show()
        }
    }
}
