pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Island

// One session of the island's list: who runs it and in what state, what was
// asked and what happens, and the controls that act on it. A focused
// question the island can answer takes the large layout instead. Every
// action goes out through the controller; the row keeps no state.
Item {
    id: rowView

    // The row model's roles (see IslandRowModel).
    required property string rowID
    required property string title
    required property string spriteState
    required property int spriteVariant
    required property bool scheduled
    required property string agentLabel
    required property string avatarName
    required property string avatarImage
    required property bool showsAgentPill
    required property string taskPill
    required property bool activeMeeting
    required property double startedAtMs
    required property string elapsed
    required property string youLine
    required property string status
    required property string detail
    required property bool recordingMeeting
    required property bool endingGrace
    required property string suggestion
    required property string suggestionAgent
    required property bool hasSuggestionAgent
    required property bool focusMode
    required property string showAll
    required property bool focusedQuestion
    required property string interactionKind
    required property string requestID
    required property bool inFlight
    required property string error
    required property string toolName
    required property string approvalTitle
    required property string approvalSubtitle
    required property string denyLabel
    required property string allowOnceLabel
    required property string allowDecision
    required property string alwaysAllowLabel
    required property bool alwaysAllowDisabled
    required property string alwaysAllowTooltip
    required property bool questionInline
    required property string deferText
    required property string questionID
    required property string kicker
    required property string prompt
    required property bool allowOther
    required property IslandQuestionChoiceModel options
    property IslandController controller: null
    readonly property color amber: Qt.rgba(0.96, 0.64, 0.36, 1)
    readonly property color agentAmber: Qt.rgba(0.95, 0.65, 0.40, 1)
    readonly property color green: Qt.rgba(0.34, 0.79, 0.54, 1)
    readonly property color red: Qt.rgba(1, 0.23, 0.19, 1)

    objectName: "islandRow_" + rowView.rowID
    implicitHeight: (rowView.focusedQuestion ? focusedLayout.implicitHeight : normalLayout.implicitHeight)

    function stateColor(state, variant) {
        switch (state) {
        case "working":
            return variant >= -1 && variant <= 1 ? Qt.rgba(1.0, 0.23, 0.58, 1)
                                                 : Qt.rgba(0.84, 0.30, 0.95, 1)
        case "waiting":
        case "partial":
            return rowView.amber
        case "done":
            return rowView.green
        default:
            return Qt.rgba(0.88, 0.38, 0.35, 1)
        }
    }

    component StateDot: Rectangle {
        width: 10; height: 10; radius: 5
        color: rowView.stateColor(rowView.spriteState, rowView.spriteVariant)
        border.width: 1.5
        border.color: "black"
    }

    component RowAvatar: Avatar {
        name: rowView.avatarName
        // The island is always dark: the dark appearance's tint.
        color: Theme.tokenHex("vdAccent", true)
        imageUrl: rowView.avatarImage
    }

    component ShowAllPill: IslandActionButton {
        objectName: "showAllButton"
        visible: rowView.showAll !== ""
        accessibleName: qsTrId("island.pending.showAll")
        tooltip: accessibleName
        implicitWidth: pill.implicitWidth
        implicitHeight: pill.implicitHeight
        onActivated: rowView.controller?.showAllWhilePending()
        IslandPill {
            id: pill
            text: rowView.showAll
            textColor: Qt.rgba(1, 1, 1, 0.78)
            color: Qt.rgba(1, 1, 1, 0.11)
        }
    }

    component DismissButton: IslandActionButton {
        objectName: "dismissButton"
        accessibleName: qsTrId("island.pending.dismiss")
        tooltip: accessibleName
        implicitWidth: 22
        implicitHeight: 22
        onActivated: rowView.controller?.dismissPending()
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: Qt.rgba(1, 1, 1, 0.06)
            VantorIcon {
                anchors.centerIn: parent
                name: "xmark"
                size: 10
                color: Qt.rgba(1, 1, 1, 0.55)
            }
        }
    }

    component MeetingButton: IslandActionButton {
        id: meetingButton
        property alias label: meetingText.text
        property color fill
        property color stroke
        implicitWidth: meetingText.implicitWidth + 22
        implicitHeight: meetingText.implicitHeight + 10
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: meetingButton.fill
            border.width: 1
            border.color: meetingButton.stroke
        }
        Text {
            id: meetingText
            anchors.centerIn: parent
            color: Qt.rgba(1, 1, 1, 0.92)
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }

    // ---- The normal layout
    ColumnLayout {
        id: normalLayout
        visible: !rowView.focusedQuestion
        x: 6
        width: rowView.width - 12
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            IslandActionButton {
                objectName: "rowHeader"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                accessibleName: rowView.title
                // The lines under the title, which a button's reader does not
                // reach inside it: what the person asked, the row's status.
                accessibleDescription: {
                    let text = ""
                    for (const line of [rowView.youLine, rowView.status, rowView.detail]) {
                        if (line !== "")
                            text += (text === "" ? "" : "\n") + line
                    }
                    return text
                }
                implicitHeight: Math.max(31, textBlock.implicitHeight)
                onActivated: rowView.controller?.openRowHeader(rowView.rowID)

                Item {
                    id: avatarBlock
                    y: 1
                    width: 30; height: 30
                    RowAvatar { size: 28; cornerRadius: 7 }
                    StateDot { x: 30 - 10; y: 30 - 10 }
                }
                ColumnLayout {
                    id: textBlock
                    x: 42
                    width: parent.width - 42
                    spacing: 3
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        Text {
                            objectName: "rowTitle"
                            Layout.fillWidth: true
                            text: rowView.title
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.95)
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Rectangle {
                            visible: rowView.scheduled
                            implicitWidth: tagRow.implicitWidth + 12
                            implicitHeight: tagRow.implicitHeight + 5
                            radius: height / 2
                            color: Qt.rgba(1, 1, 1, 0.08)
                            Row {
                                id: tagRow
                                anchors.centerIn: parent
                                spacing: 3
                                VantorIcon { anchors.verticalCenter: parent.verticalCenter; name: "calendar"; size: 8; color: Qt.rgba(1, 1, 1, 0.62) }
                                Text { text: qsTrId("Sessions.ScheduledTag"); color: Qt.rgba(1, 1, 1, 0.62); font.pixelSize: 10; font.weight: Font.DemiBold }
                            }
                        }
                        IslandPill {
                            objectName: "agentPill"
                            visible: rowView.showsAgentPill
                            text: rowView.agentLabel
                            textColor: rowView.agentAmber
                            color: Qt.rgba(0.95, 0.65, 0.40, 0.16)
                            Layout.maximumWidth: 140
                        }
                        IslandPill {
                            visible: rowView.taskPill !== ""
                            text: rowView.taskPill
                        }
                        IslandPill {
                            id: timeBadge
                            objectName: "timeBadge"
                            property string live: ""
                            text: rowView.activeMeeting && live !== "" ? live : rowView.elapsed
                            // Only the live meeting row ticks.
                            Timer {
                                interval: 1000
                                repeat: true
                                triggeredOnStart: true
                                running: rowView.activeMeeting
                                onRunningChanged: if (!running) timeBadge.live = ""
                                onTriggered: timeBadge.live = rowView.controller?.elapsedText(rowView.startedAtMs) ?? ""
                            }
                        }
                    }
                    Text {
                        visible: rowView.youLine !== ""
                        Layout.fillWidth: true
                        text: rowView.youLine
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.70)
                        font.pixelSize: 13
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        objectName: "rowStatus"
                        Layout.fillWidth: true
                        text: rowView.status
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.55)
                        font.pixelSize: 13
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        visible: rowView.detail !== ""
                        Layout.fillWidth: true
                        text: rowView.detail
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.48)
                        font.pixelSize: 12
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
            ShowAllPill { visible: rowView.focusMode && rowView.showAll !== ""; Layout.alignment: Qt.AlignTop }
            DismissButton { visible: rowView.focusMode; Layout.alignment: Qt.AlignTop }
        }

        RowLayout {
            visible: rowView.recordingMeeting
            Layout.leftMargin: 42
            spacing: 8
            MeetingButton {
                objectName: "stopMeetingButton"
                label: qsTrId("meeting.transcript.stop")
                accessibleName: qsTrId("meeting.menubar.stop")
                fill: Qt.rgba(1, 0.23, 0.19, 0.24)
                stroke: Qt.rgba(1, 0.23, 0.19, 0.5)
                onActivated: rowView.controller?.stopMeeting()
            }
            MeetingButton {
                objectName: "keepRecordingButton"
                visible: rowView.endingGrace
                label: qsTrId("meeting.island.keep_recording")
                accessibleName: label
                fill: Qt.rgba(1, 1, 1, 0.10)
                stroke: Qt.rgba(1, 1, 1, 0.20)
                onActivated: rowView.controller?.keepMeetingRecording()
            }
        }

        IslandApprovalCard {
            visible: rowView.interactionKind === "approval"
            Layout.fillWidth: true
            Layout.leftMargin: 42
            requestID: rowView.requestID
            toolName: rowView.toolName
            title: rowView.approvalTitle
            subtitle: rowView.approvalSubtitle
            denyLabel: rowView.denyLabel
            allowOnceLabel: rowView.allowOnceLabel
            allowDecision: rowView.allowDecision
            alwaysAllowLabel: rowView.alwaysAllowLabel
            alwaysAllowDisabled: rowView.alwaysAllowDisabled
            alwaysAllowTooltip: rowView.alwaysAllowTooltip
            inFlight: rowView.inFlight
            error: rowView.error
            controller: rowView.controller
        }
        IslandQuestionCard {
            visible: rowView.interactionKind === "question"
            Layout.fillWidth: true
            Layout.leftMargin: 42
            sessionID: rowView.rowID
            requestID: rowView.requestID
            questionID: rowView.questionID
            isInline: rowView.questionInline
            deferText: rowView.deferText
            prompt: rowView.prompt
            allowOther: rowView.allowOther
            options: rowView.options
            inFlight: rowView.inFlight
            error: rowView.error
            controller: rowView.controller
        }

        IslandActionButton {
            objectName: "suggestionButton"
            visible: rowView.suggestion !== ""
            Layout.leftMargin: 42
            Layout.maximumWidth: normalLayout.width - 42
            accessibleName: qsTrId("island.suggestion.accept")
            tooltip: accessibleName
            implicitWidth: capsuleRow.implicitWidth + 20
            implicitHeight: capsuleRow.implicitHeight + 10
            onActivated: rowView.controller?.acceptSuggestion(rowView.rowID, rowView.suggestion,
                                                              rowView.hasSuggestionAgent ? rowView.suggestionAgent : null)
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(0.34, 0.79, 0.54, 0.12)
                border.width: 1
                border.color: Qt.rgba(0.34, 0.79, 0.54, 0.35)
            }
            Row {
                id: capsuleRow
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                VantorIcon { anchors.verticalCenter: parent.verticalCenter; name: "arrow.turn.down.right"; size: 10; color: rowView.green }
                Text {
                    width: Math.min(implicitWidth, normalLayout.width - 42 - 46)
                    text: rowView.suggestion
                    textFormat: Text.PlainText
                    color: rowView.green
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }

    // ---- The focused question
    ColumnLayout {
        id: focusedLayout
        visible: rowView.focusedQuestion
        x: 6
        width: rowView.width - 12
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item {
                width: 20; height: 20
                RowAvatar { size: 20; cornerRadius: 6 }
                StateDot { x: 20 - 10 + 2; y: 20 - 10 + 2 }
            }
            IslandActionButton {
                objectName: "focusedTitle"
                Layout.fillWidth: true
                accessibleName: rowView.title
                implicitHeight: focusedTitle.implicitHeight
                onActivated: rowView.controller?.openSession(rowView.rowID)
                Text {
                    id: focusedTitle
                    width: parent.width
                    text: rowView.title
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            ShowAllPill {}
            DismissButton {}
        }
        Text {
            objectName: "questionKicker"
            visible: text !== ""
            Layout.topMargin: 12
            Layout.fillWidth: true
            text: rowView.kicker
            textFormat: Text.PlainText
            color: rowView.amber
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.letterSpacing: 1
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "questionPrompt"
            Layout.topMargin: rowView.kicker !== "" ? 6 : 12
            Layout.fillWidth: true
            text: rowView.prompt
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.96)
            font.pixelSize: 15
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 4
        }
        // A positioner, not a layout: the options come and go with the
        // question, and a layout rearranged while its items go would read the
        // gone ones.
        Column {
            Layout.topMargin: 12
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: rowView.focusedQuestion ? rowView.options : null
                IslandQuestionOption {
                    required property int index
                    objectName: "questionOption_" + index
                    width: parent.width
                    requestID: rowView.requestID
                    questionID: rowView.questionID
                    inFlight: rowView.inFlight
                    controller: rowView.controller
                }
            }
        }
        IslandQuestionFooter {
            Layout.topMargin: 12
            Layout.fillWidth: true
            sessionID: rowView.rowID
            requestID: rowView.requestID
            inFlight: rowView.inFlight
            allowOther: rowView.allowOther
            controller: rowView.controller
        }
        Text {
            objectName: "focusedQuestionError"
            visible: text !== ""
            Layout.topMargin: 6
            Layout.fillWidth: true
            text: rowView.error
            textFormat: Text.PlainText
            color: Qt.rgba(1, 0.23, 0.19, 0.85)
            font.pixelSize: 11
            wrapMode: Text.Wrap
            maximumLineCount: 2
        }
    }
}
