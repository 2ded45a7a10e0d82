import QtQuick
import Vantor.Design
import Vantor.Chat

// The work plan in the inspector's overview: one line per step with its
// mark, a thin rule, then a stopped line, the time of the last update and
// the plan's explanation, from the inspector's overview values and plan
// steps.
Column {
    id: root
    objectName: "workPlanSummary"

    property ResourcesInspectorModel inspector: null

    spacing: 6

    // Rows follow the steps by position: equal step texts are two rows.
    Repeater {
        objectName: "planStepRows"
        model: root.inspector ? root.inspector.planSteps : null
        delegate: Row {
            id: stepRow
            objectName: "planStepRow"
            // InspectorPlanStepModel's roles.
            required property string content
            required property string mark
            width: root.width
            spacing: 8

            Item {
                objectName: "planStepMark"
                width: 16
                height: 16
                Accessible.ignored: true
                readonly property string mark: stepRow.mark
                // A done step's check or a waiting step's open circle; the
                // step under way gets the accent dot instead.
                VantorIcon {
                    anchors.centerIn: parent
                    visible: stepRow.mark !== "in_progress"
                    readonly property bool done: stepRow.mark === "complete"
                    name: done ? "checkmark.circle.fill" : "circle"
                    size: done ? 12 : 11
                    color: done ? Theme.vdSuccess : Theme.faded(Theme.vdTextSecondary, 0.5)
                }
                Rectangle {
                    anchors.centerIn: parent
                    visible: stepRow.mark === "in_progress"
                    width: 6
                    height: 6
                    radius: 3
                    color: Theme.vdAccent
                }
            }
            Text {
                objectName: "planStepText"
                width: Math.max(0, root.width - 24)
                text: stepRow.content
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: stepRow.mark === "in_progress" ? Theme.vdTextPrimary : Theme.vdTextSecondary
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                topPadding: 1
            }
        }
    }

    Item {
        width: root.width
        height: 9
        Rectangle {
            objectName: "planRule"
            y: 4
            width: parent.width
            height: 1
            color: Theme.vdBorderColor
        }
    }

    Column {
        objectName: "planFooter"
        width: root.width
        spacing: 2
        Text {
            objectName: "planStoppedLine"
            visible: root.inspector?.overview.planStopped === true
            width: parent.width
            text: root.inspector?.overview.planStoppedText || ""
            font.pixelSize: 11
            color: Theme.vdWarning
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "planUpdateLine"
            visible: text !== ""
            width: parent.width
            text: root.inspector?.overview.planUpdateText || ""
            font.pixelSize: 11
            color: Theme.vdTextSecondary
        }
        Text {
            objectName: "planExplanation"
            visible: text !== ""
            width: parent.width
            text: root.inspector?.overview.planExplanation || ""
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.vdTextSecondary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
