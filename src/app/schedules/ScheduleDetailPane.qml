import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The detail card's content: a placeholder while nothing is selected, the
// inline editor while the selected schedule is edited, otherwise the header
// (glyph, status, meta line, run mode, switch, delete), the prompt bubble
// and the related sessions with their five states.
Item {
    id: pane

    property SchedulesPageState page: null
    readonly property SchedulesViewModel vm: page ? page.viewModel : null
    // Stands for the selection while there is no page.
    property scheduleDetailState noSelection
    readonly property scheduleDetailState selected: page ? page.selectedSchedule : noSelection
    // Stands for the agents while there is no page.
    property scheduleAgentList noAgents
    readonly property bool hasSelection: page !== null && page.hasSelection
    // Only a schedule named as the one edited: while the page is being made,
    // the selection may still read as no schedule's (an empty id), and the
    // editor would open and take the keyboard for a moment.
    readonly property bool isEditing: hasSelection && page.editingScheduleID !== ""
                                      && page.editingScheduleID === selected.id

    // ---- Nothing selected.
    ColumnLayout {
        objectName: "scheduleSelectPlaceholder"
        anchors.centerIn: parent
        visible: !pane.hasSelection
        spacing: 12
        ScheduleGlyph {
            Layout.alignment: Qt.AlignHCenter
            size: 54
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("Schedules.SelectTask")
            textFormat: Text.PlainText
            font: VdFont.poppins(15)
            color: Theme.vdTextSecondary
        }
    }

    // ---- The inline editor; its identity is the schedule's id.
    Loader {
        id: editorLoader
        anchors.fill: parent
        active: pane.isEditing
        property string editedID: ""
        // Opened from a row, its menu or the toolbar: the keyboard goes
        // into the form (and back to the row when it closes).
        onLoaded: (item as ScheduleEditor).takeKeyboard()
        sourceComponent: Component {
            ScheduleEditor {
                objectName: "scheduleInlineEditor"
                presentation: ScheduleEditor.Inline
                schedule: pane.selected
                agents: pane.vm ? pane.vm.agents : pane.noAgents
                supportsBroadcastGate: pane.vm ? pane.vm.supportsBroadcastGate : false
                offersDelete: true
                enabled: pane.vm ? !pane.vm.isSaving : true
                onSave: (agent, cron, prompt, stateful, broadcast) =>
                        pane.page.saveInline(cron, prompt, stateful, broadcast)
                onCancel: pane.page.cancelInline()
                onDeleteRequested: pane.page.deleteTarget = pane.selected.id
                onDirtyChange: (dirty) => pane.page.editorIsDirty = dirty
                // After the editor loaded the schedule.
                Component.onCompleted: {
                    const kept = pane.page.takeKeptEdit(pane.selected.id)
                    if (kept.cron !== undefined)
                        Qt.callLater(restoreKept, kept)
                }
            }
        }
        // A new schedule or a fresh edit starts the form again. Read from
        // the page itself: `isEditing` may not have followed the change yet,
        // and an editor just closed would open again.
        Connections {
            target: pane.page
            function onEditingChanged() {
                const edited = pane.page.editingScheduleID
                if (edited !== "" && edited === pane.selected.id && editorLoader.editedID !== edited) {
                    editorLoader.active = false
                    editorLoader.active = Qt.binding(() => pane.isEditing)
                }
                editorLoader.editedID = pane.page.editingScheduleID
            }
        }
    }

    // ---- The detail. A card too low for the header, the prompt and the
    // sessions' message scrolls rather than cutting the message off.
    Flickable {
        id: detailScroll
        objectName: "scheduleDetailScroll"
        anchors.fill: parent
        visible: pane.hasSelection && !pane.isEditing
        contentWidth: width
        contentHeight: Math.max(height, detailColumn.implicitHeight)
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            policy: detailScroll.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }
        // The control the keyboard moved to comes into view; so does the
        // prompt's button the keyboard is on as the detail grows or shrinks
        // under it.
        readonly property VdFocusInView focusInView: VdFocusInView {
            flickable: detailScroll
            active: detailScroll.visible
        }
        onContentHeightChanged: focusInView.reveal()

        ColumnLayout {
            id: detailColumn
            objectName: "scheduleDetail"
            width: detailScroll.width
            height: detailScroll.contentHeight
            spacing: 0

            // Glyph, texts, then the switch and Delete; a card too narrow for
            // the texts beside the controls puts the controls under the texts.
            GridLayout {
                id: header
                objectName: "scheduleDetailHeader"
                readonly property bool stacked: width - 54 - 3 * columnSpacing - 10
                        - headerControls.implicitWidth < 200
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 18
                Layout.bottomMargin: 18
                columns: stacked ? 2 : 4
                columnSpacing: 14
                rowSpacing: 10

                ScheduleGlyph {
                    Layout.row: 0
                    Layout.column: 0
                    size: 54
                    isEnabled: pane.selected.enabled
                }
                ColumnLayout {
                    objectName: "scheduleDetailTexts"
                    Layout.row: 0
                    Layout.column: 1
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        objectName: "scheduleDetailStatus"
                        text: pane.selected.enabled ? qsTrId("Schedules.Active") : qsTrId("Schedules.Paused")
                        textFormat: Text.PlainText
                        font.pixelSize: 17
                        color: Theme.vdTextPrimary
                    }
                    // The meta line: timing · agent · next run or Paused · repair.
                    // A narrow card wraps it rather than hiding the next run;
                    // a separator stands only between two pieces of one line,
                    // never at a line's end or start.
                    Item {
                        id: metaLine
                        objectName: "scheduleDetailMeta"
                        Layout.fillWidth: true
                        implicitHeight: laidHeight
                        property real laidHeight: 0
                        readonly property real rowGap: 2
                        function layOut() {
                            // A piece's change may come while the pane goes.
                            if (!metaRepeater)
                                return
                            let x = 0
                            let y = 0
                            let lineHeight = 0
                            let separated = false
                            for (let index = 0; index < metaRepeater.count; ++index) {
                                const piece = metaRepeater.itemAt(index)
                                if (!piece)
                                    continue
                                if (piece.kind === "separator") {
                                    separated = true
                                    continue
                                }
                                let leads = separated && x > 0
                                if (leads && x + piece.leadWidth + piece.naturalWidth > width) {
                                    y += lineHeight + rowGap
                                    x = 0
                                    lineHeight = 0
                                    leads = false
                                }
                                const lead = leads ? piece.leadWidth : 0
                                piece.leads = leads
                                piece.room = Math.max(1, width - x - lead)
                                piece.x = x
                                piece.y = y
                                x += lead + Math.min(piece.naturalWidth, piece.room)
                                lineHeight = Math.max(lineHeight, piece.implicitHeight)
                                separated = false
                            }
                            laidHeight = y + lineHeight
                        }
                        onWidthChanged: layOut()
                        Repeater {
                            id: metaRepeater
                            model: pane.page ? pane.page.selectedMetaItems : null
                            onItemAdded: (index, item) => {
                                item.implicitWidthChanged.connect(metaLine.layOut)
                                item.visibleChanged.connect(metaLine.layOut)
                                metaLine.layOut()
                            }
                            onItemRemoved: metaLine.layOut()
                            delegate: MetaPiece {}
                        }
                    }

                    Text {
                        objectName: "scheduleDetailRunMode"
                        Layout.fillWidth: true
                        text: pane.selected.runMode
                        textFormat: Text.PlainText
                        font: VdFont.poppins(13)
                        color: Theme.vdTextSecondary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        readonly property bool showsWholeTextOnHover: true
                        HoverHandler { id: runModeHover }
                        ToolTip.visible: runModeHover.hovered && truncated
                        ToolTip.text: text
                    }
                }
                Item {
                    visible: !header.stacked
                    Layout.row: 0
                    Layout.column: 2
                    Layout.preferredWidth: 10
                }
                RowLayout {
                    id: headerControls
                    objectName: "scheduleDetailControls"
                    Layout.row: header.stacked ? 1 : 0
                    Layout.column: header.stacked ? 1 : 3
                    Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                    spacing: 14
                    VdSwitch {
                        id: enabledSwitch
                        objectName: "scheduleDetailSwitch"
                        // On while the schedule runs: read as "Active", checked or not.
                        Accessible.name: qsTrId("Schedules.Active")
                        enabled: pane.vm ? !pane.vm.isSaving : false
                        checked: pane.selected.enabled
                        onToggled: {
                            const wanted = checked
                            // The switch shows the engine's value until the model
                            // reports the change.
                            checked = Qt.binding(() => pane.selected.enabled)
                            pane.page.setEnabledFromSwitch(wanted)
                        }
                    }
                    VdButton {
                        objectName: "scheduleDetailDelete"
                        variant: VdButton.Icon
                        iconName: "trash"
                        iconSize: 14
                        implicitWidth: 28
                        implicitHeight: 28
                        contentItem: VantorIcon {
                            name: "trash"
                            size: 14
                            color: Theme.vdDestructive
                        }
                        ToolTip.visible: hovered
                        ToolTip.delay: 500
                        ToolTip.text: qsTrId("Delete")
                        onClicked: pane.page.deleteTarget = pane.selected.id
                    }
                }
            }

            SchedulePromptBubble {
                id: promptBubble
                Layout.fillWidth: true
                pageState: pane.page
                prompt: pane.selected.prompt
                previewLimit: 500
            }
            // A new selection starts the bubble collapsed.
            Connections {
                target: pane.vm
                function onSelectedScheduleIDChanged() { promptBubble.isExpanded = false }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: Theme.faded(Theme.vdBorderColor, 0.6)
            }

            RowLayout {
                objectName: "relatedSessionsHeader"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 16
                Layout.bottomMargin: 10
                spacing: 8
                readonly property bool filterSupported: pane.vm ? pane.vm.supportsScheduleSessionFilter : false
                Text {
                    text: qsTrId("Schedules.RelatedSessions")
                    textFormat: Text.PlainText
                    font: VdFont.poppins(15)
                    color: Theme.vdTextPrimary
                }
                Text {
                    objectName: "relatedSessionsCount"
                    visible: parent.filterSupported && pane.vm && !pane.vm.isLoadingSessions
                    text: pane.page ? String(sessionList.count) : "0"
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                }
                Item { Layout.fillWidth: true }
                VdButton {
                    objectName: "relatedSessionsRefresh"
                    visible: parent.filterSupported
                    enabled: pane.vm ? !pane.vm.isLoadingSessions : false
                    variant: VdButton.Icon
                    iconName: "arrow.clockwise"
                    iconSize: 13
                    implicitWidth: 24
                    implicitHeight: 24
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: qsTrId("Refresh sessions")
                    onClicked: pane.page.refreshSessions()
                }
            }

            // The sessions box.
            Rectangle {
                objectName: "relatedSessionsBox"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.bottomMargin: 24
                // Room for the message it shows, or a few sessions.
                Layout.minimumHeight: state === 0 || state === 2 || state === 4
                        ? sessionsMessage.implicitHeight + 48 : 96
                radius: 8
                clip: true
                color: Theme.faded(Theme.vdSurfaceSecondary, 0.5)
                readonly property int state: pane.page ? pane.page.sessionsState : 0

                SchedulesDetailGradient {
                    anchors.fill: parent
                    radius: 8
                    opacity: 0.34
                }

                // Filter unavailable, error, no sessions.
                ColumnLayout {
                    id: sessionsMessage
                    objectName: "relatedSessionsMessage"
                    anchors.centerIn: parent
                    width: parent.width - 48
                    visible: parent.state === 0 || parent.state === 2 || parent.state === 4
                    spacing: 10
                    readonly property int kind: parent.state
                    VantorIcon {
                        Layout.alignment: Qt.AlignHCenter
                        name: parent.kind === 0 ? "arrow.down.circle" : parent.kind === 2 ? "exclamationmark.triangle" : "text.bubble"
                        size: parent.kind === 2 ? 22 : parent.kind === 0 ? 36 : 38
                        color: parent.kind === 2 ? Theme.vdDestructive
                                                 : Theme.faded(Theme.vdTextSecondary, parent.kind === 0 ? 0.4 : 0.35)
                    }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        visible: parent.kind !== 2
                        text: parent.kind === 0 ? qsTrId("Schedules.SessionFilterUnavailable") : qsTrId("Schedules.NoSessions")
                        textFormat: Text.PlainText
                        font: VdFont.poppins(15)
                        color: Theme.vdTextSecondary
                    }
                    Text {
                        objectName: "relatedSessionsHint"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: parent.kind === 0 ? qsTrId("Schedules.SessionFilterUnavailableHint")
                            : parent.kind === 2 ? (pane.vm && pane.vm.sessionsError ? pane.vm.sessionsError : "")
                            : qsTrId("Schedules.NoSessionsHint")
                        textFormat: Text.PlainText
                        font: VdFont.poppins(13)
                        color: Theme.vdTextSecondary
                    }
                    VdButton {
                        objectName: "relatedSessionsRetry"
                        Layout.alignment: Qt.AlignHCenter
                        visible: parent.kind === 2
                        variant: VdButton.Ghost
                        text: qsTrId("Retry")
                        onClicked: pane.page.refreshSessions()
                    }
                }

                ActivitySpinner {
                    anchors.centerIn: parent
                    visible: parent.state === 1
                    size: 16
                }

                ListView {
                    id: sessionList
                    objectName: "relatedSessionsList"
                    anchors.fill: parent
                    // The insets lie inside the clip: the keyboard's ring
                    // round a row shows on all four sides.
                    leftMargin: 8
                    rightMargin: 8
                    topMargin: 6
                    bottomMargin: 6
                    visible: parent.state === 3
                    clip: true
                    model: visible && pane.page ? pane.page.sessionRows : null
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                    delegate: Column {
                        id: sessionEntry
                        // ScheduleSessionListModel's roles.
                        required property string sessionID
                        required property string title
                        required property string lastRun
                        required property int index
                        width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                        ScheduleSessionRow {
                            objectName: "scheduleSessionRow"
                            width: parent.width
                            title: sessionEntry.title
                            lastRunText: sessionEntry.lastRun
                            onOpen: pane.page.openSession(sessionEntry.sessionID)
                        }
                        Item {
                            objectName: "relatedSessionDivider"
                            visible: sessionEntry.index < sessionEntry.ListView.view.count - 1
                            width: parent.width
                            height: 1
                            Rectangle {
                                x: 14
                                width: parent.width - 28
                                height: 1
                                color: Theme.vdBorderColor
                                opacity: 0.55
                            }
                        }
                    }
                }
            }
        }
    }

    // One piece of the meta line, placed by the line, which also tells it
    // whether a separator stands before it and how much room is left.
    component MetaPiece: Item {
        id: metaPiece
        // ScheduleMetaListModel's roles.
        required property string text
        required property string kind
        // Set by the line: the separator before it, and the room left on
        // its line.
        property bool leads: false
        property real room: 0
        readonly property real leadWidth: separator.implicitWidth
        readonly property real iconWidth: metaPiece.kind === "repair" ? 15 : 0
        readonly property real naturalWidth: iconWidth + metaText.implicitWidth
        visible: kind !== "separator"
        // What it takes on a line of its own, the line's cue to lay out again.
        implicitWidth: naturalWidth
        implicitHeight: metaText.implicitHeight
        width: (leads ? leadWidth : 0) + Math.min(naturalWidth, room)
        height: implicitHeight
        Text {
            id: separator
            visible: metaPiece.leads
            leftPadding: 7
            rightPadding: 7
            text: qsTrId("·")
            textFormat: Text.PlainText
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
        }
        VantorIcon {
            x: metaPiece.leads ? metaPiece.leadWidth : 0
            anchors.verticalCenter: parent.verticalCenter
            visible: metaPiece.kind === "repair"
            name: "exclamationmark.triangle.fill"
            size: 11
            color: Theme.vdDestructive
        }
        // One line each: a piece longer than the line is cut there and
        // shows itself whole on hover.
        Text {
            id: metaText
            readonly property bool showsWholeTextOnHover: true
            x: (metaPiece.leads ? metaPiece.leadWidth : 0) + metaPiece.iconWidth
            width: Math.min(implicitWidth, Math.max(1, metaPiece.room - metaPiece.iconWidth))
            elide: Text.ElideRight
            maximumLineCount: 1
            text: metaPiece.text
            textFormat: Text.PlainText
            font: VdFont.poppins(13)
            HoverHandler { id: metaHover }
            ToolTip.visible: metaHover.hovered && metaText.truncated
            ToolTip.text: metaPiece.text
            color: metaPiece.kind === "repair" ? Theme.vdDestructive : Theme.vdTextSecondary
        }
    }
}
