import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// A message's run of tool calls in the native list: the summary line (its
// state, the running call's name or the count of steps, the time), and the
// calls under it while one runs or once the summary is clicked.
Rectangle {
    id: card

    property MessageRowState rowState: null

    implicitHeight: content.implicitHeight
    radius: 10
    color: Theme.vdSurface
    border.color: Theme.vdBorderColor

    // A call's state: a turning ring while it runs, a dot after.
    component StateMark: Item {
        property string state: ""
        implicitWidth: 10
        implicitHeight: 10
        ActivitySpinner {
            anchors.centerIn: parent
            visible: parent.state === "running"
            size: 12
            color: Theme.vdAccent
        }
        Rectangle {
            anchors.centerIn: parent
            visible: parent.state !== "running"
            width: 8
            height: 8
            radius: 4
            color: parent.state === "error" || parent.state === "denied" ? Theme.vdDestructive
                 : parent.state === "stopped" ? Theme.vdWarning
                 : Theme.vdSuccess
        }
    }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        Item {
            objectName: "toolStepsSummary"
            Layout.fillWidth: true
            implicitHeight: 34
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: card.rowState?.toggleToolSteps()
            }
            VdClickable {
                anchors.fill: parent
                tapEnabled: false
                accessibleName: card.rowState?.toolSummary ?? ""
                // A run stopped before its call returned is told so, as
                // its mark shows it.
                accessibleDescription: card.rowState?.toolSummaryState === "stopped"
                                       ? [qsTrId("Stopped"), card.rowState.toolElapsed].filter(
                                                 Boolean).join(", ")
                                       : card.rowState?.toolElapsed ?? ""
                onClicked: card.rowState?.toggleToolSteps()
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 8
                StateMark {
                    state: card.rowState?.toolSummaryState ?? ""
                }
                Text {
                    objectName: "toolStepsLabel"
                    Layout.fillWidth: true
                    text: card.rowState?.toolSummary ?? ""
                    elide: Text.ElideRight
                    font: VdFont.poppinsMedium(12.5)
                    color: Theme.vdTextPrimary
                }
                Text {
                    text: card.rowState?.toolElapsed ?? ""
                    font: VdFont.poppins(12.5)
                    color: Theme.vdTextSecondary
                }
            }
        }
        Rectangle {
            visible: card.rowState?.toolStepsShown ?? false
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.vdBorderColor
        }
        ColumnLayout {
            objectName: "toolStepsList"
            visible: card.rowState?.toolStepsShown ?? false
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 2
            Layout.bottomMargin: 8
            spacing: 0
            Repeater {
                model: card.rowState?.toolStepsShown ? card.rowState.toolSteps : null
                RowLayout {
                    id: step
                    required property string name
                    required property string stepState
                    required property string detail
                    required property bool detailIsCode
                    required property string elapsed
                    Layout.fillWidth: true
                    implicitHeight: 26
                    spacing: 8
                    StateMark {
                        state: step.stepState
                    }
                    Text {
                        text: step.name
                        font: VdFont.poppins(12.5)
                        color: Theme.vdTextPrimary
                    }
                    Text {
                        id: stepDetail
                        Layout.fillWidth: true
                        text: step.detail
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                        // A command or a path as code; words (a question, a
                        // description) as the message's text.
                        font: step.detailIsCode ? Qt.font({family: "monospace", pixelSize: 12})
                                                 : VdFont.poppins(12)
                        color: Theme.vdTextSecondary
                        // The call's arguments in one line, as the run's
                        // list keeps a line a call: a longer summary shows
                        // whole on hover and to a screen reader.
                        readonly property bool showsWholeTextOnHover: true
                        Accessible.name: text
                        ToolTip.visible: detailHover.hovered && truncated
                        ToolTip.text: text
                        HoverHandler { id: detailHover }
                    }
                    Text {
                        text: step.elapsed
                        font: VdFont.poppins(11.5)
                        color: Theme.vdTextSecondary
                    }
                }
            }
        }
    }
}
