import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// The compact panel under the transcript while a turn of the shown task
// runs: the tools in use, the cloud sub-agents, the task progress, the
// browser pill, the research plan, the activity line and the run state.
// It keeps no state: every row follows `feed`, whose status (in the form
// StreamingStatusRows::value gives) already says which rows are shown and
// whose list models hold the tools and the cloud sub-agents. `viewModel`
// (the chat session model) is needed only by the browser pill, which is
// never shown without it.
Item {
    id: root
    objectName: "StreamingStatusView"

    property StreamingStatusFeed feed: null
    property DaemonChatViewModel viewModel: null

    readonly property var current: feed?.status ?? ({})
    readonly property int toolCount: feed?.tools.count ?? 0

    implicitWidth: 640
    implicitHeight: panel.height + 4

    Rectangle {
        id: panel
        x: 54
        y: 2
        width: Math.max(0, root.width - 54 - 16)
        height: rows.implicitHeight + 12
        radius: 6
        color: Theme.faded(Theme.vdSurfaceSecondary, 0.5)
        clip: true

        Column {
            id: rows
            x: 12
            y: 6
            width: Math.max(0, panel.width - 24)
            spacing: 4

            // 1. The tools; from five on in a scroll area that follows the last.
            Flickable {
                id: toolList
                objectName: "toolList"
                readonly property bool scrolls: root.current.toolListScrolls === true
                visible: root.current.showsToolList === true
                width: parent.width
                height: scrolls ? (root.current.toolListHeight ?? 0) : toolColumn.implicitHeight
                contentWidth: width
                contentHeight: toolColumn.implicitHeight
                interactive: scrolls
                clip: scrolls
                boundsBehavior: Flickable.StopAtBounds
                ScrollIndicator.vertical: ScrollIndicator {
                    active: toolList.scrolls
                }

                Column {
                    id: toolColumn
                    width: toolList.width
                    spacing: 4
                    Repeater {
                        model: root.feed?.tools ?? null
                        delegate: ToolPillRow {
                            width: toolColumn.width
                        }
                    }
                }

                NumberAnimation {
                    id: followLast
                    target: toolList
                    property: "contentY"
                    duration: VdMotion.duration(180)
                    easing.type: Easing.OutQuad
                }
                // Set when the number of tools changed; the scroll waits for
                // the rows to be laid out.
                property bool followPending: false
                onContentHeightChanged: {
                    if (!followPending)
                        return
                    followPending = false
                    followLast.stop()
                    followLast.to = Math.max(0, contentHeight - height)
                    followLast.start()
                }
            }

            // 2. Cloud sub-agents.
            Repeater {
                model: root.current.showsCloudAgents === true ? root.feed.cloudAgents : null
                delegate: RowLayout {
                    id: agentRow
                    required property string agentID
                    required property string status
                    required property string message
                    required property string dot
                    required property agentElapsedSpan span
                    objectName: "cloudAgentRow"
                    x: 12
                    width: rows.width - 12
                    spacing: 5

                    VantorIcon {
                        name: "cloud"
                        size: 9
                        color: Theme.faded(Theme.vdTextSecondary, 0.5)
                    }
                    Rectangle {
                        width: 5
                        height: 5
                        radius: 2.5
                        color: agentRow.dot === "success" ? Theme.vdSuccess
                             : agentRow.dot === "warning" ? Theme.vdWarning : Theme.vdAccent
                    }
                    Text {
                        visible: agentRow.agentID !== ""
                        text: agentRow.agentID
                        textFormat: Text.PlainText
                        font: VdFont.vdTimestamp
                        color: Theme.faded(Theme.vdTextSecondary, 0.7)
                    }
                    Text {
                        Layout.fillWidth: true
                        text: agentRow.message
                        textFormat: Text.PlainText
                        font: VdFont.vdTimestamp
                        color: Theme.vdTextSecondary
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                    Item {
                        Layout.preferredWidth: 6
                    }
                    CloudAgentElapsed {
                        agent: agentRow.span
                    }
                }
            }

            // 3. Task progress.
            Row {
                objectName: "taskProgress"
                visible: root.current.showsTaskProgress === true
                x: 12
                spacing: 6

                Rectangle {
                    objectName: "taskProgressBar"
                    readonly property real fraction: {
                        const total = root.current.progressTotal ?? 1
                        const done = root.current.progressCompleted ?? 0
                        return Math.max(0, Math.min(1, done / Math.max(total, 1)))
                    }
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(120, Math.max(0, rows.width - 12 - progressText.implicitWidth - 6))
                    height: 4
                    radius: 2
                    color: Theme.faded(Theme.vdAccent, 0.18)
                    Rectangle {
                        width: parent.width * parent.fraction
                        height: parent.height
                        radius: 2
                        color: Theme.vdAccent
                    }
                }
                Text {
                    id: progressText
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.current.progressText ?? ""
                    textFormat: Text.PlainText
                    font: VdFont.vdTimestamp
                    color: Theme.faded(Theme.vdTextSecondary, 0.7)
                }
            }

            // 4. The browser pill: placed (and polling) while the turn has
            // used a browser tool; it draws nothing until the browser runs.
            Loader {
                id: browserPill
                objectName: "browserPillSlot"
                active: root.current.showsBrowserPill === true && root.viewModel !== null
                visible: active && item !== null && item.pill.isChromeRunning
                x: 12
                sourceComponent: BrowserVisibilityPill {
                    viewModel: root.viewModel
                }
            }

            // 5. The research plan.
            Blueprint {
                objectName: "blueprint"
                visible: root.current.showsPlanCard === true
                width: rows.width
                plan: root.current.plan ?? ({})
            }

            // 6. The activity line: a retry in its short form and the warning
            // colour, any other line as the engine wrote it.
            Column {
                objectName: "activitySection"
                visible: root.current.showsActivity === true
                width: rows.width
                spacing: 4

                Rectangle {
                    objectName: "activityDivider"
                    visible: root.current.showsActivityDivider === true
                    width: parent.width
                    height: 1
                    color: Theme.vdBorderColor
                }
                RowLayout {
                    objectName: "retryRow"
                    visible: root.current.showsRetryRow === true
                    width: parent.width
                    spacing: 5
                    VantorIcon {
                        name: "arrow.clockwise"
                        size: 10
                        color: Theme.vdWarning
                    }
                    Text {
                        Layout.fillWidth: true
                        text: root.current.activityText ?? ""
                        textFormat: Text.PlainText
                        font: VdFont.vdTimestamp
                        color: Theme.vdWarning
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
                Text {
                    objectName: "activityLine"
                    visible: root.current.showsRetryRow !== true
                    width: parent.width
                    text: root.current.activityText ?? ""
                    textFormat: Text.PlainText
                    font: VdFont.vdTimestamp
                    color: Theme.faded(Theme.vdTextSecondary, 0.8)
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }

            // 7. The run state, unless a retry line already says it.
            RunStateSubtitle {
                id: subtitle
                objectName: "RunStateSubtitle"
                visible: root.current.showsSubtitle === true && text !== ""
                width: rows.width
                runState: root.feed?.runState
            }
        }
    }

    // A change of the number of tools (not the first display) scrolls the
    // list to its new last row.
    property int shownToolCount: -1
    onToolCountChanged: {
        const first = shownToolCount < 0
        shownToolCount = toolCount
        toolList.followPending = !first && toolCount > 0 && current.toolListScrolls === true
    }
    Component.onCompleted: shownToolCount = toolCount
}
