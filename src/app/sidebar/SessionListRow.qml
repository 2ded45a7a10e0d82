import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat
import Vantor.App

// One session of the sidebar list: the agent's avatar, the title line (pin
// mark, title, quick-switch badge or tags), the status accessory and, at the
// trailing edge, the rename buttons, the more menu or a result dot. The list
// decides every flag; the row keeps only hover and rename state and reports
// what the user does through its signals. The title is edited in place: it
// opens focused with the whole title selected; Return, the confirm button,
// focus loss and a press outside the row commit once, Escape and the cancel
// button cancel.
Item {
    id: root

    enum Style { Draft, InProgress, Recent }

    // id, title, isPinned, isFavorite, hasUnreadResult, hasPartialResult,
    // kind, projectID (SidebarRowSupport.rowToVariant).
    property var row: ({})
    property int style: SessionListRow.Recent
    property bool isSelected: false
    property bool isAwaitingApproval: false
    // What it waits on is the answer to a question, not an approval.
    property bool isAwaitingAnswer: false
    // Its conversation's file could not be read: it opens to why, and takes
    // no new message.
    property bool isUnreadable: false
    readonly property string awaitingText: isUnreadable ? qsTrId("TaskStatus.Unreadable")
                                         : isAwaitingAnswer ? qsTrId("TaskStatus.NeedsInput")
                                         : qsTrId("TaskStatus.NeedsApproval")
    property bool showsDelete: false
    property bool isEditing: false
    property bool canRename: false
    property bool canMoveToProject: false
    // The agent whose avatar the row shows, its display name the avatar's
    // tooltip; unset for none.
    property avatarAgent agentIcon
    // Written by the list for every row.
    property var quickSwitchSlots: ({})
    property bool quickSwitchRevealed: false
    // The shared projects store's name of the row's project; empty for none.
    property string projectName: row.projectID ? (SidebarRowSupport.projectNames[row.projectID] || "") : ""

    signal tap()
    // The left button went down on the row: its release is likely a tap.
    signal press()
    signal deleteChosen()
    signal renameBegan()
    signal renameCommitted(string title)
    signal renameCancelled()
    signal pinToggled()
    signal favoriteToggled()
    signal moveToProjectChosen()

    // Editing state.
    property string editingText: ""
    property bool skipFocusLossCommit: false
    // A rename ended from the keys in its field (Return, Escape) gives the
    // keyboard back to the row, where the person goes on; hidden, the field
    // would leave it on the next control.
    property bool keyboardBackToRow: false
    // The keyboard is in the editor: the title field or its confirm and
    // cancel buttons (Tab goes from the field to them and back without
    // committing, as a click on them does).
    readonly property bool editingFocused: titleField.activeFocus || confirmRenameButton.activeFocus
                                           || cancelRenameButton.activeFocus

    // What the row is called: its title, or the untitled name for a task
    // the engine keeps without a readable one.
    readonly property string shownTitle: (row.title || "").trim() !== "" ? row.title
                                                                       : qsTrId("Sessions.Untitled")

    // Draws the row as hovered without a pointer (the design gallery).
    property bool previewHovered: false
    readonly property bool isHovered: hover.hovered || previewHovered
    readonly property var quickSwitchSlot: {
        if (isEditing || !quickSwitchRevealed || !quickSwitchSlots)
            return undefined
        const n = quickSwitchSlots[row.id]
        return n === undefined ? undefined : n
    }
    readonly property bool hasSlot: quickSwitchSlot !== undefined
    // The fades of the badge, the tags and the trailing accessories; none
    // while the desktop asks for reduced motion.
    readonly property int fadeDuration: VdMotion.reduceMotion ? 0 : VdMotion.hoverDuration
    readonly property bool isScheduled: row.kind === "schedule"
    readonly property bool hasProjectChip: projectName !== ""
    readonly property bool hasTags: style === SessionListRow.Draft || hasProjectChip || isScheduled
                                    || row.isFavorite === true
    onQuickSwitchSlotChanged: if (quickSwitchSlot !== undefined) quickSwitchBadge.shownSlot = quickSwitchSlot

    // The row's quick-switch number, shown or not yet: a screen reader is
    // told it before Ctrl shows the badges.
    readonly property var assignedSlot: quickSwitchSlots ? quickSwitchSlots[row.id] : undefined
    readonly property string accessibilitySummary: {
        const parts = []
        if (assignedSlot !== undefined)
            parts.push(qsTrId("Sidebar.QuickSwitch.Badge.%lld").replace("%lld", assignedSlot))
        if (isAwaitingApproval || isUnreadable)
            parts.push(awaitingText)
        else if (style === SessionListRow.InProgress)
            parts.push(qsTrId("TaskStatus.Running"))
        if (row.hasPartialResult)
            parts.push(qsTrId("TaskStatus.ReadyForReview"))
        if (style === SessionListRow.Draft)
            parts.push(qsTrId("Sessions.DraftTag"))
        if (hasProjectChip)
            parts.push(projectName)
        if (isScheduled)
            parts.push(qsTrId("Sessions.ScheduledTag"))
        return parts.join(", ")
    }

    // "badge", "pill", "spinner" or "".
    readonly property string statusKind: hasSlot ? ""
                                       : isAwaitingApproval || isUnreadable ? "pill"
                                       : style === SessionListRow.InProgress ? "spinner" : ""
    // "edit", "more", "partial", "unread" or "".
    readonly property string trailingKind: isEditing ? "edit"
                                         : (showsDelete && isHovered) ? "more"
                                         : isHovered ? ""
                                         : row.hasPartialResult ? "partial"
                                         : row.hasUnreadResult ? "unread" : ""

    function menuEntries(inContextMenu) {
        const entries = []
        const actions = !inContextMenu || showsDelete
        if (actions) {
            entries.push({ "kind": "item", "id": "pin", "title": qsTrId(row.isPinned ? "Sessions.Unpin" : "Sessions.Pin"),
                           "action": () => root.pinToggled() })
            entries.push({ "kind": "item", "id": "favorite",
                           "title": qsTrId(row.isFavorite ? "Sessions.Unfavorite" : "Sessions.Favorite"),
                           "action": () => root.favoriteToggled() })
        }
        if (canRename) {
            entries.push({ "kind": "separator", "id": "separator" })
            entries.push({ "kind": "item", "id": "rename", "title": qsTrId("Sessions.Rename"),
                           "action": () => root.beginRename() })
        }
        if (canMoveToProject)
            entries.push({ "kind": "item", "id": "move", "title": qsTrId("Projects.Session.Move"),
                           "action": () => root.moveToProjectChosen() })
        if (actions)
            entries.push({ "kind": "item", "id": "delete", "title": qsTrId("Sessions.Delete"), "destructive": true,
                           "action": () => root.deleteChosen() })
        return entries
    }
    // Whether the keyboard was on the row (or its more button) when the
    // menu now open opened: what the menu does is then done from the keys,
    // and the keyboard follows the row.
    function menuHadKeyboard() {
        for (const menu of [contextMenu, moreMenu]) {
            if (!menu.visible)
                continue
            for (let at = menu.focusReturn.focusBefore; at; at = at.parent) {
                if (at === root)
                    return true
            }
        }
        return false
    }
    readonly property var moreMenuEntries: menuEntries(false)
    readonly property var contextMenuEntries: menuEntries(true)

    function beginRename() {
        editingText = row.title || ""
        renameBegan()
    }
    function commitRename() {
        skipFocusLossCommit = true
        keyboardBackToRow = root.editingFocused
        renameCommitted(editingText)
    }
    function cancelRename() {
        skipFocusLossCommit = true
        keyboardBackToRow = root.editingFocused
        renameCancelled()
    }
    function focusAndSelectAll() {
        if (!isEditing)
            return
        titleField.forceActiveFocus()
        // All of it selected, the caret at its start: a long title shows its
        // beginning, not its end.
        titleField.select(titleField.length, 0)
    }
    function commitFromOutsideClick(text) {
        // Only while the row is still edited: a commit that came first (focus
        // loss, Return, a button) is not repeated.
        if (!isEditing)
            return
        skipFocusLossCommit = true
        renameCommitted(text)
    }

    onIsEditingChanged: {
        if (isEditing) {
            editingText = row.title || ""
            skipFocusLossCommit = false
            Qt.callLater(focusAndSelectAll)
            Qt.callLater(() => { if (root.isEditing) clickMonitor.install() })
        } else {
            clickMonitor.remove()
            if (keyboardBackToRow) {
                keyboardBackToRow = false
                root.forceActiveFocus(Qt.TabFocusReason)
            }
        }
    }
    onEditingFocusedChanged: {
        if (editingFocused || !isEditing)
            return
        if (skipFocusLossCommit) {
            skipFocusLossCommit = false
            return
        }
        renameCommitted(editingText)
    }
    // A row that appears while already edited shows the title to edit.
    Component.onCompleted: if (isEditing) editingText = row.title || ""
    Component.onDestruction: clickMonitor.remove()

    SessionRowClickMonitor {
        id: clickMonitor
        item: root
        onOutsideClick: {
            const text = root.editingText
            Qt.callLater(() => root.commitFromOutsideClick(text))
        }
    }

    implicitHeight: Math.max(32, content.implicitHeight + 14)
    implicitWidth: 280

    Accessible.role: Accessible.ListItem
    Accessible.name: shownTitle
    Accessible.description: accessibilitySummary
    Accessible.focusable: true
    Accessible.selectable: true
    Accessible.selected: isSelected
    Accessible.onPressAction: if (!root.isEditing) root.tap()

    // The keyboard's way to the row: Tab reaches it, Space and Return open
    // it, the arrow keys go on to the rows beside it and the menu key opens
    // its menu.
    readonly property int accessibleRole: Accessible.ListItem
    // Off while the title is edited; a row with the keyboard as editing
    // begins keeps its stop until the field takes the keyboard (Qt refuses
    // to drop the stop of the item that has it).
    activeFocusOnTab: !isEditing || activeFocus
    Keys.onSpacePressed: (event) => root.openFromKeyboard(event)
    Keys.onReturnPressed: (event) => root.openFromKeyboard(event)
    Keys.onEnterPressed: (event) => root.openFromKeyboard(event)
    Keys.onUpPressed: focusRing.stepAmongRows(root, false)
    Keys.onDownPressed: focusRing.stepAmongRows(root, true)
    Keys.onMenuPressed: root.openContextMenu(true)
    function openFromKeyboard(event) {
        event.accepted = true
        if (!event.isAutoRepeat && !isEditing)
            tap()
    }
    // From the keyboard the menu stands at the row, its first row chosen;
    // a right click opens it at the pointer.
    function openContextMenu(fromKeyboard) {
        if (contextMenuEntries.length > 0) {
            contextMenu.entries = contextMenuEntries
            if (fromKeyboard)
                contextMenu.openFor(root)
            else
                contextMenu.popup()
        }
    }
    VdFocusRing {
        id: focusRing
        shown: root.activeFocus && !root.isEditing
        gap: -1
    }

    // A menu open for the row marks it, as the pointer over it does: the
    // menu's actions are the row's.
    readonly property bool hasMenuOpen: contextMenu.opened || moreMenu.opened
    readonly property bool isMarked: isHovered || hasMenuOpen

    Rectangle {
        objectName: "rowBackground"
        anchors.fill: parent
        radius: root.isSelected || root.isMarked ? 6 : 0
        color: root.isSelected ? Theme.faded(Theme.vdTextPrimary, 0.12)
             : root.isMarked ? Theme.faded(Theme.vdTextPrimary, 0.06) : "transparent"
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    // A press on the row's ⋮ is that button's alone: its menu opens, the
    // row's task does not (both handlers see the same press).
    function onMoreButton(point) {
        if (!moreButton.shown)
            return false
        const at = root.mapToItem(moreButton, point.x, point.y)
        return moreButton.contains(at)
    }
    TapHandler {
        id: rowTap
        acceptedButtons: Qt.LeftButton
        onTapped: (point) => {
            if (!root.isEditing && !root.onMoreButton(point.position)) {
                // The keyboard's place comes with the click.
                focusRing.takeFromPointer()
                root.tap()
            }
        }
        onPressedChanged: if (pressed && !root.isEditing && !root.onMoreButton(rowTap.point.pressPosition)) root.press()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => root.openContextMenu(false)
    }

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 12
        anchors.rightMargin: 12 + (root.showsDelete || root.row.hasPartialResult || root.row.hasUnreadResult ? 22 : 0)
        spacing: 6

        AgentAvatarView {
            objectName: "rowAvatar"
            visible: !root.isEditing && root.agentIcon.isSet
            agent: root.agentIcon
            size: 20
            cornerRadius: 5
            showsGeneratedBackground: false
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            HoverHandler { id: avatarHover }
            ToolTip.visible: avatarHover.hovered && root.agentIcon.displayName !== ""
            ToolTip.delay: 600
            ToolTip.text: root.agentIcon.displayName
        }

        // The title line.
        RowLayout {
            Layout.fillWidth: true
            spacing: 4

            // The field of a title being edited: its frame runs under the
            // ✓ and ✗ that lie over its end, its words only up to them (a
            // long title scrolled along is cut there, not drawn under them).
            Item {
                visible: root.isEditing
                Layout.fillWidth: true
                implicitWidth: titleField.implicitWidth + buttonsRoom
                implicitHeight: titleField.implicitHeight
                readonly property real buttonsRoom: Math.max(0, editButtons.width
                                                             + editButtons.anchors.rightMargin
                                                             - content.anchors.rightMargin + 2)
                Rectangle {
                    objectName: "titleFieldFrame"
                    anchors.fill: parent
                    color: Theme.vdSurface
                    radius: 4
                    border.width: 1
                    border.color: titleField.activeFocus ? Theme.vdAccent : Theme.vdBorderColor
                }
                Item {
                    anchors.fill: parent
                    anchors.rightMargin: parent.buttonsRoom
                    clip: true
                    TextField {
                        id: titleField
                        objectName: "titleField"
                        anchors.fill: parent
                        text: root.editingText
                        onTextEdited: root.editingText = text
                        validator: OneLineTextValidator {}
                        placeholderText: ""
                        Accessible.name: qsTrId("Sessions.Rename")
                        font.pixelSize: 14
                        color: Theme.vdTextPrimary
                        rightPadding: 4
                        leftPadding: 4
                        topPadding: 1
                        bottomPadding: 1
                        // The frame is drawn under it, round the buttons too.
                        background: null
                        selectByMouse: true
                        Keys.onReturnPressed: root.commitRename()
                        Keys.onEnterPressed: root.commitRename()
                        Keys.onEscapePressed: root.cancelRename()
                    }
                }
            }

            VantorIcon {
                objectName: "pinMark"
                visible: !root.isEditing && root.row.isPinned === true
                name: "pin.fill"
                filled: true
                size: 9
                color: Theme.vdTextSecondary
            }
            Text {
                objectName: "rowTitle"
                visible: !root.isEditing
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                text: root.shownTitle
                textFormat: Text.PlainText
                font.pixelSize: 14
                color: Theme.vdTextPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
                // One line; the whole title shows on hover (and is the row's
                // accessible name).
                readonly property bool showsWholeTextOnHover: true
                ToolTip.visible: hover.hovered && truncated && visible
                ToolTip.text: text
                ToolTip.delay: 600
            }
            Item {
                visible: !root.isEditing
                Layout.minimumWidth: 4
                implicitHeight: 1
            }

            // The quick-switch badge takes the place of the tags.
            Rectangle {
                id: quickSwitchBadge
                objectName: "quickSwitchBadge"
                readonly property bool shown: !root.isEditing && root.hasSlot
                // The number it last showed, kept while it fades out.
                property var shownSlot
                Component.onCompleted: shownSlot = root.quickSwitchSlot
                visible: shown || opacity > 0
                opacity: shown ? 1 : 0
                Behavior on opacity {
                    NumberAnimation { duration: root.fadeDuration; easing.type: VdMotion.hoverEasing }
                }
                radius: 6
                color: Theme.vdSidebarSelection
                implicitWidth: badgeLabel.implicitWidth + 10
                implicitHeight: badgeLabel.implicitHeight + 4
                Accessible.name: root.accessibilitySummary
                FontMetrics {
                    id: badgeMetrics
                    font: badgePrefix.font
                }
                Row {
                    id: badgeLabel
                    anchors.centerIn: parent
                    Text {
                        id: badgePrefix
                        objectName: "badgePrefix"
                        text: "Ctrl+"
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        font.weight: Font.Medium
                        color: Theme.vdTextSecondary
                    }
                    // Every digit takes the width of the widest one, so the
                    // badges of a column line up whatever their numbers.
                    Text {
                        objectName: "badgeNumber"
                        readonly property string digits: quickSwitchBadge.shownSlot !== undefined
                                                         ? String(quickSwitchBadge.shownSlot) : ""
                        text: digits
                        width: digits.length * Math.max(...Array.from("0123456789",
                                                                      d => badgeMetrics.advanceWidth(d)))
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        font: badgePrefix.font
                        color: Theme.vdTextSecondary
                    }
                }
            }

            // The tags, in the badge's place while no slot shows.
            Row {
                objectName: "rowTags"
                readonly property bool shown: !root.isEditing && !root.hasSlot && root.hasTags
                visible: shown || opacity > 0
                opacity: shown ? 1 : 0
                Behavior on opacity {
                    NumberAnimation { duration: root.fadeDuration; easing.type: VdMotion.hoverEasing }
                }
                spacing: 4
                Layout.alignment: Qt.AlignVCenter

            Rectangle {
                objectName: "draftTag"
                visible: root.style === SessionListRow.Draft
                anchors.verticalCenter: parent.verticalCenter
                radius: height / 2
                color: Theme.faded(Theme.vdTextPrimary, 0.08)
                implicitWidth: draftText.implicitWidth + 10
                implicitHeight: draftText.implicitHeight + 4
                Text {
                    id: draftText
                    anchors.centerIn: parent
                    text: qsTrId("Sessions.DraftTag")
                    textFormat: Text.PlainText
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                    color: Theme.vdTextSecondary
                }
            }
            Rectangle {
                objectName: "projectChip"
                visible: root.hasProjectChip
                anchors.verticalCenter: parent.verticalCenter
                radius: height / 2
                color: Theme.vdSidebarSelection
                implicitWidth: Math.min(90, chipText.implicitWidth + 10)
                implicitHeight: chipText.implicitHeight + 2
                width: implicitWidth
                height: implicitHeight
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, 80)
                    text: root.projectName
                    textFormat: Text.PlainText
                    font.pixelSize: 9
                    font.weight: Font.Medium
                    color: Theme.vdTextSecondary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            VantorIcon {
                objectName: "scheduledIcon"
                visible: root.isScheduled
                anchors.verticalCenter: parent.verticalCenter
                name: "calendarClock"
                size: 11
                strokeWidth: 1.25
                color: Theme.faded(Theme.vdTextSecondary, 0.7)
                HoverHandler { id: scheduledHover }
                ToolTip.visible: scheduledHover.hovered
                ToolTip.delay: 600
                ToolTip.text: qsTrId("Sessions.ScheduledTag")
            }
            VantorIcon {
                objectName: "favoriteStar"
                visible: root.row.isFavorite === true
                anchors.verticalCenter: parent.verticalCenter
                name: "star.fill"
                filled: true
                size: 9
                color: Qt.rgba(1.0, 0.8, 0.0, 0.65)
            }
            }
        }

        // The status accessory.
        Rectangle {
            objectName: "needsApprovalPill"
            readonly property bool shown: root.statusKind === "pill"
            visible: shown || opacity > 0
            opacity: shown ? 1 : 0
            Behavior on opacity {
                NumberAnimation { duration: root.fadeDuration; easing.type: VdMotion.hoverEasing }
            }
            radius: height / 2
            color: Theme.faded(Theme.vdWarning, 0.18)
            implicitWidth: pillText.implicitWidth + 12
            implicitHeight: pillText.implicitHeight + 4
            Text {
                id: pillText
                anchors.centerIn: parent
                text: root.awaitingText
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: Theme.vdWarningForeground
            }
        }
        ActivitySpinner {
            objectName: "runningSpinner"
            readonly property bool shown: root.statusKind === "spinner"
            visible: shown || opacity > 0
            opacity: shown ? 1 : 0
            Behavior on opacity {
                NumberAnimation { duration: root.fadeDuration; easing.type: VdMotion.hoverEasing }
            }
            running: shown
            scale: 0.7
            Accessible.name: qsTrId("TaskStatus.Running")
            HoverHandler { id: spinnerHover }
            ToolTip.visible: spinnerHover.hovered
            ToolTip.delay: 600
            ToolTip.text: qsTrId("TaskStatus.Running")
        }
    }

    // The trailing accessory.
    Row {
        id: editButtons
        objectName: "editButtons"
        readonly property bool shown: root.trailingKind === "edit"
        visible: shown || opacity > 0
        opacity: shown ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: root.fadeDuration; easing.type: VdMotion.hoverEasing }
        }
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        VdButton {
            id: confirmRenameButton
            objectName: "confirmRename"
            // Tab reaches it from the field while the title is edited, not
            // as it fades out after (a Tab then stopped on it, gone from
            // sight); a click keeps the keyboard in the field.
            focusPolicy: root.isEditing ? Qt.TabFocus : Qt.NoFocus
            variant: VdButton.Icon
            iconName: "checkmark"
            iconSize: 11
            Accessible.name: qsTrId("Save")
            onClicked: root.commitRename()
        }
        VdButton {
            id: cancelRenameButton
            objectName: "cancelRename"
            focusPolicy: root.isEditing ? Qt.TabFocus : Qt.NoFocus
            variant: VdButton.Icon
            iconName: "xmark"
            iconSize: 11
            Accessible.name: qsTrId("Cancel")
            onClicked: root.cancelRename()
        }
    }
    Item {
        id: moreButton
        objectName: "moreMenuButton"
        readonly property bool shown: root.trailingKind === "more"
        visible: shown || opacity > 0
        opacity: shown ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: root.fadeDuration; easing.type: VdMotion.hoverEasing }
        }
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: moreHover.hovered ? Theme.faded(Theme.vdTextPrimary, 0.08) : "transparent"
            Behavior on color {
                ColorAnimation { duration: root.fadeDuration; easing.type: VdMotion.hoverEasing }
            }
        }
        VantorIcon {
            anchors.centerIn: parent
            name: "ellipsisVertical"
            size: 14
            strokeWidth: 1.05
            color: Theme.vdTextSecondary
        }
        HoverHandler {
            id: moreHover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: {
                moreMenu.entries = root.moreMenuEntries
                moreMenu.popup(moreButton, 0, moreButton.height)
            }
        }
    }
    SessionResultDot {
        objectName: "resultDot"
        readonly property bool shown: root.trailingKind === "partial" || root.trailingKind === "unread"
        visible: shown || opacity > 0
        opacity: shown ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: root.fadeDuration; easing.type: VdMotion.hoverEasing }
        }
        anchors.right: parent.right
        anchors.rightMargin: 8 + 4
        anchors.verticalCenter: parent.verticalCenter
        // The colour stays while the dot fades out.
        color: root.row.hasPartialResult ? Theme.vdWarning : Theme.vdSuccess
        Accessible.name: qsTrId("TaskStatus.ReadyForReview")
        HoverHandler { id: dotHover }
        ToolTip.visible: dotHover.hovered
        ToolTip.delay: 600
        ToolTip.text: qsTrId("TaskStatus.ReadyForReview")
    }

    // Named by the task it acts on.
    SidebarEntryMenu {
        id: moreMenu
        title: root.shownTitle
    }
    SidebarEntryMenu {
        id: contextMenu
        title: root.shownTitle
    }
}
