import QtQuick
import QtTest
import Vantor.Design
import Vantor.Chat

Item {
    id: root
    width: 800
    height: 600

    Component {
        id: focusHolder
        Item { width: 10; height: 10 }
    }

    Component {
        id: composerComponent
        ComposerView {
            width: 640
        }
    }

    TestCase {
        id: test
        name: "ComposerView"
        when: windowShown

        function createComposer(properties) {
            const composer = createTemporaryObject(composerComponent, root, properties || {})
            verify(composer)
            return composer
        }

        // A composer that has taken the keyboard focus after appearing.
        function focusedComposer(properties) {
            const composer = createComposer(properties)
            tryVerify(() => composer.focused && composer.editor.activeFocus, 2000)
            return composer
        }

        function cleanup() {
            ComposerKeyState.canAcceptGhost = false
            ComposerKeyState.canPopQueue = false
            ComposerKeyState.spaceRepeatsPress = false
        }

        function test_focusAfterAppearing() {
            testSupport.resetReports()
            const composer = createComposer()
            compare(composer.focused, false)
            compare(testSupport.focusReports, [false])
            tryVerify(() => composer.focused && composer.editor.activeFocus, 2000)
            compare(testSupport.focusReports, [false, true])
            verify(testSupport.monitorFocused)
            composer.destroy()
            tryVerify(() => !testSupport.monitorFocused)
            compare(testSupport.focusReports, [false, true, false])
        }

        // A composer built focused takes over the keyboard from the one
        // that had it, at once: the next key is its own.
        function test_builtFocusedTakesTheKeyboardAtOnce() {
            const before = focusedComposer()
            const after = createComposer({ focused: true })
            verify(after.editor.activeFocus)
            keyClick(Qt.Key_A)
            compare(after.text, "a")
            compare(before.text, "")
            before.destroy()
            verify(after.editor.activeFocus)
        }

        // A draft put back from outside goes on where it ends.
        function test_textPutBackLeavesTheCaretAtItsEnd() {
            const composer = focusedComposer()
            composer.text = "half-written note"
            compare(composer.editor.cursorPosition, "half-written note".length)
            keyClick(Qt.Key_S)
            compare(composer.text, "half-written notes")
        }

        function test_goneWithinTheDelayTakesNoFocus() {
            testSupport.resetReports()
            const composer = createComposer()
            composer.destroy()
            wait(250)
            compare(testSupport.focusReports, [false, false])
            verify(!testSupport.monitorFocused)
        }

        // Keys typed into a window that just showed its composer, before the
        // initial focus, reach the composer instead of being lost.
        function test_keysBeforeTheInitialFocusReachTheComposer() {
            const composer = createComposer()
            verify(!composer.focused)
            keyClick(Qt.Key_H)
            keyClick(Qt.Key_I)
            verify(composer.focused && composer.editor.activeFocus)
            verify(testSupport.monitorFocused)
            compare(composer.text, "hi")
            wait(250) // the initial focus that was due changes nothing
            compare(composer.text, "hi")
            verify(composer.editor.activeFocus)
        }

        // The same when something that takes no text has the focus (the
        // screen before, a button); a shortcut stays the window's.
        function test_keysFromAFocusedScreenReachTheComposer() {
            const screen = createTemporaryObject(focusHolder, root)
            screen.forceActiveFocus()
            verify(screen.activeFocus)
            const composer = createComposer()
            keyClick(Qt.Key_A, Qt.ControlModifier)
            verify(!composer.focused)
            keyClick(Qt.Key_O)
            keyClick(Qt.Key_K)
            verify(composer.editor.activeFocus)
            compare(composer.text, "ok")
        }

        // Made behind another screen: no focus and no report until it is
        // shown; hidden again, it gives the focus back.
        function test_hiddenComposerWaitsUntilShown() {
            testSupport.resetReports()
            const composer = createComposer({ visible: false })
            wait(250)
            compare(testSupport.focusReports, [])
            verify(!composer.focused)
            verify(!testSupport.monitorFocused)
            composer.visible = true
            tryVerify(() => composer.focused && composer.editor.activeFocus, 2000)
            verify(testSupport.monitorFocused)
            composer.visible = false
            verify(!testSupport.monitorFocused)
            verify(!composer.editor.activeFocus)
            compare(testSupport.focusReports[testSupport.focusReports.length - 1], false)
        }

        function test_compositionHidesThePlaceholder() {
            const composer = focusedComposer()
            const placeholder = findChild(composer, "composerPlaceholder")
            verify(placeholder.visible)
            compare(placeholder.text, "What can I help you with today?")
            testSupport.preedit(composer.editor, "nihon")
            verify(composer.editor.inputMethodComposing)
            verify(composer.model.isIMEComposing)
            verify(!placeholder.visible)
            testSupport.commit(composer.editor, "日本")
            verify(!composer.model.isIMEComposing)
            compare(composer.text, "日本")
            verify(!placeholder.visible)
            composer.text = ""
            verify(placeholder.visible)
        }

        // Ctrl+Return during a composition sends nothing; the send button
        // commits it and sends the committed text on the next turn.
        function test_sendDuringComposition() {
            let interrupts = 0
            let sent = null
            const composer = focusedComposer({
                "interruptSendHandler": () => interrupts++,
                "sendHandler": (message) => sent = message
            })
            testSupport.preedit(composer.editor, "konnichiwa")
            keyClick(Qt.Key_Return, Qt.ControlModifier)
            compare(interrupts, 0)
            verify(composer.editor.inputMethodComposing)
            composer.model.submit()
            compare(sent, null)
            tryVerify(() => sent !== null)
            compare(sent.text, "konnichiwa")
            compare(sent.contentBlocks, null)
            compare(composer.text, "")
        }

        // The cap waits for the composition to end.
        function test_capAfterCommit() {
            const composer = focusedComposer()
            composer.text = "a".repeat(29999)
            composer.editor.cursorPosition = 29999
            testSupport.preedit(composer.editor, "xyz")
            compare(composer.text.length, 29999)
            testSupport.commit(composer.editor, "xyz")
            compare(composer.text.length, 30000)
            compare(composer.editor.text.length, 30000)
        }

        function test_editorGrowsToSixLinesThenScrolls() {
            const composer = createComposer()
            const stack = findChild(composer, "composerTextEditor")
            const padding = 12
            const one = stack.height - padding
            verify(one > 10)
            // Lines as the editor lays them out: a little taller than the
            // sizing copy's once there are several.
            const line = () => composer.editor.contentHeight / composer.editor.lineCount
            composer.text = "1\n2\n3"
            fuzzyCompare(stack.height - padding, composer.editor.contentHeight, 2)
            verify(stack.height - padding >= one * 3 - 1)
            composer.text = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10"
            fuzzyCompare(stack.height - padding, line() * 6, 3)
            const flickable = findChild(composer, "composerFlickable")
            verify(flickable.contentHeight > flickable.height + one * 3)
            composer.fixedLines = 3
            fuzzyCompare(stack.height - padding, line() * 3, 2)
            composer.fixedLines = 9
            fuzzyCompare(stack.height - padding, line() * 6, 3)
            // Up to six lines the whole text shows: nothing scrolled, the
            // first line whole.
            composer.fixedLines = 0
            for (const text of ["1\n2\n3\n4\n5", "1\n2\n3\n4\n5\n6"]) {
                composer.text = text
                composer.editor.cursorPosition = composer.editor.length
                wait(0)
                verify(flickable.contentHeight <= flickable.height + 0.5)
                compare(flickable.contentY, 0)
            }
            composer.text = ""
            fuzzyCompare(stack.height - padding, one, 1)
            // Text, placeholder and sizing copy start at the same point.
            compare(composer.editor.leftPadding, 8)
            compare(composer.editor.topPadding, 6)
            compare(findChild(composer, "composerPlaceholder").leftPadding, 8)
        }

        function test_sendAndStopControl() {
            let stops = 0
            let sent = null
            const composer = createComposer({
                "showsStopButton": true,
                "stopHandler": () => stops++,
                "sendHandler": (message) => sent = message
            })
            const stop = findChild(composer, "composerStopButton")
            verify(stop)
            verify(stop.enabled)
            mouseClick(stop)
            compare(stops, 1)
            composer.text = "x"
            compare(stop.objectName, "composerSendButton")
            verify(stop.enabled)
            mouseClick(stop)
            compare(sent.text, "x")
            compare(stop.objectName, "composerStopButton")
            composer.isStopDisabled = true
            verify(!stop.enabled)
            composer.showsStopButton = false
            compare(stop.objectName, "composerSendButton")
            verify(!stop.enabled)
        }

        // Stop pressed from the keys hands the keyboard to the message (the
        // window's focus keeper does, as the stop dims): a second press of
        // Space made quickly lands there and is the stop's, not a space of
        // the message; once another key is typed, Space types again.
        function test_stopPressedTwiceFromTheKeys() {
            let stops = 0
            const composer = focusedComposer({
                "showsStopButton": true,
                "stopHandler": () => stops++
            })
            const stop = findChild(composer, "composerStopButton")
            const attach = findChild(composer, "composerAttachButton")
            const stopFromTheKeys = () => {
                composer.isStopDisabled = false
                stop.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
                composer.isStopDisabled = true
                composer.editor.forceActiveFocus(Qt.TabFocusReason)
            }
            stopFromTheKeys()
            compare(stops, 1)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Space)
            compare(composer.text, "")
            // Once the keyboard has left the message, Space types again.
            attach.forceActiveFocus(Qt.TabFocusReason)
            composer.editor.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            compare(composer.text, " ")
            // And once another key is typed.
            composer.text = ""
            stopFromTheKeys()
            compare(stops, 2)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Space)
            compare(composer.text, "a ")
        }

        // Send pressed from the keys while an agent runs turns the control
        // into Stop under the key: the keyboard goes on to the message, and
        // a second press of Space made quickly stops nothing and types
        // nothing; the next letter goes into the message.
        function test_sendPressedTwiceFromTheKeys() {
            let stops = 0
            let sent = null
            const composer = focusedComposer({
                "showsStopButton": true,
                "stopHandler": () => stops++,
                "sendHandler": (message) => sent = message
            })
            composer.text = "Next question"
            const send = findChild(composer, "composerSendButton")
            send.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            compare(sent.text, "Next question")
            verify(composer.editor.activeFocus)
            compare(findChild(composer, "composerStopButton"), send)
            keyClick(Qt.Key_Space)
            compare(stops, 0)
            compare(composer.text, "")
            keyClick(Qt.Key_W)
            compare(composer.text, "w")
            // Clicked with the pointer, it sends the same way.
            composer.text = "More"
            mouseClick(send)
            compare(sent.text, "More")
            compare(stops, 0)
            compare(send.objectName, "composerStopButton")
        }

        // The message that takes the keyboard after a send may be another
        // composer's (a new task's gives way to its conversation's): Space
        // made again there is still the press. Stop pressed by a screen
        // reader while the keyboard stays in the message leaves Space there
        // its own.
        function test_pressMadeAgainAcrossComposersAndNotFromAssistiveTech() {
            let stops = 0
            const first = focusedComposer({
                "showsStopButton": true,
                "sendHandler": (message) => {}
            })
            first.text = "First task"
            findChild(first, "composerSendButton").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(first.editor.activeFocus)
            const second = focusedComposer({
                "showsStopButton": true,
                "stopHandler": () => stops++
            })
            keyClick(Qt.Key_Space)
            compare(second.text, "")
            compare(stops, 0)
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_Space)
            compare(second.text, "b ")

            second.text = ""
            findChild(second, "composerStopButton").activate()
            compare(stops, 1)
            verify(second.editor.activeFocus)
            keyClick(Qt.Key_Space)
            compare(second.text, " ")
        }

        function test_chips() {
            const composer = createComposer()
            const row = findChild(composer, "composerChipRow")
            verify(!row.visible)
            composer.attachments.addFile(Qt.url("file://" + testSupport.makeFile("Report.pdf", 1536)))
            composer.attachments.addFile(Qt.url("file://" + testSupport.makeFolder("Notes")))
            verify(row.visible)
            const pdfChip = findChild(row, "chip0")
            const folderChip = findChild(row, "chip1")
            compare(findChild(pdfChip, "chipName").text, "Report.pdf")
            compare(findChild(pdfChip, "chipSubtitle").text, "PDF · 1.5 KB")
            compare(findChild(folderChip, "chipSubtitle").text, "Folder")
            compare(folderChip.fileKindSymbol, "folder")
            tryVerify(() => !pdfChip.isLoadingThumbnail, 3000)
            // A click a busy window did not take is repeated while both
            // chips are still there.
            tryVerify(() => {
                if (composer.attachments.count === 2)
                    mouseClick(findChild(pdfChip, "chipRemove"))
                return composer.attachments.count === 1
            }, 5000)
            compare(findChild(findChild(row, "chip0"), "chipSubtitle").text, "Folder")
        }

        function test_keysReachTheMonitor() {
            let interrupts = []
            let accepts = 0
            const composer = focusedComposer({
                "interruptSendHandler": (message) => interrupts.push(message.text),
                "acceptGhostHandler": () => accepts++
            })
            testSupport.resetReports()

            composer.text = "hello"
            keyClick(Qt.Key_Return, Qt.ControlModifier)
            compare(interrupts, ["hello"])
            compare(composer.text, "")

            // Ctrl+V with a file attaches it; with text, the editor pastes.
            testSupport.setClipboardFiles([testSupport.makeFile("notes.txt", 10)])
            keyClick(Qt.Key_V, Qt.ControlModifier)
            compare(composer.attachments.count, 1)
            compare(composer.text, "")
            composer.attachments.removeAll()
            testSupport.setClipboardText("pasted")
            keyClick(Qt.Key_V, Qt.ControlModifier)
            compare(composer.text, "pasted")
            compare(composer.attachments.count, 0)

            // Right accepts a ghost suggestion only while the key state allows.
            composer.text = ""
            composer.ghostSuggestion = "suggested"
            keyClick(Qt.Key_Right)
            compare(accepts, 0)
            ComposerKeyState.canAcceptGhost = true
            keyClick(Qt.Key_Right)
            compare(accepts, 1)
            keyClick(Qt.Key_Right, Qt.ShiftModifier)
            compare(accepts, 1)
            composer.ghostSuggestion = ""

            // Up pops a queued draft only from the first line.
            ComposerKeyState.canPopQueue = true
            composer.text = "first line\nsecond line"
            composer.editor.cursorPosition = composer.text.length
            keyClick(Qt.Key_Up)
            compare(testSupport.popQueueCount, 0)
            verify(composer.editor.cursorPosition <= 10)
            keyClick(Qt.Key_Up)
            compare(testSupport.popQueueCount, 1)

            // A wrapped first paragraph: its second visual line moves the caret.
            composer.text = "word ".repeat(60)
            composer.editor.cursorPosition = composer.text.length - 1
            const before = composer.editor.cursorPosition
            keyClick(Qt.Key_Up)
            compare(testSupport.popQueueCount, 1)
            verify(composer.editor.cursorPosition < before)
        }

        function test_unfocusedComposerIgnoresTheShortcuts() {
            let interrupts = 0
            const composer = focusedComposer({ "interruptSendHandler": () => interrupts++ })
            composer.text = "stay"
            composer.focused = false
            tryVerify(() => !composer.editor.activeFocus)
            verify(!testSupport.monitorFocused)
            keyClick(Qt.Key_Return, Qt.ControlModifier)
            compare(interrupts, 0)
            compare(composer.text, "stay")
        }
    }
}
