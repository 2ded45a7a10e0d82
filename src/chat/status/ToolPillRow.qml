import QtQuick
import Vantor.Design

// One tool call of the running turn: a status mark, the tool's label, the
// status word and the elapsed time, and under them the arguments or the
// result preview. A delegate of the run-status feed's tools
// (ToolStatusListModel): every text comes formatted.
Item {
    id: root
    objectName: "ToolPillRow"

    required property string toolState
    required property string label
    required property string statusWord
    required property string elapsedText
    required property string detail
    required property bool hasDetail
    required property bool isError

    readonly property bool denied: toolState === "denied"
    readonly property bool completed: toolState === "completed"

    implicitWidth: Math.max(firstLine.implicitWidth, detail.visible ? detail.implicitWidth + 10 : 0)
    implicitHeight: lines.implicitHeight

    Column {
        id: lines
        width: root.width
        spacing: 1

        // 18 points a line and 34 with the detail line, as the scrolling
        // list estimates its height (RunStatusText::estimatedToolListHeight).
        Row {
            id: firstLine
            height: 18
            spacing: 5

            Item {
                objectName: "toolStatusMark"
                width: root.denied ? 9 : 5
                height: 14
                anchors.verticalCenter: parent.verticalCenter

                VantorIcon {
                    objectName: "toolDeniedMark"
                    visible: root.denied
                    anchors.centerIn: parent
                    name: "exclamationmark.triangle.fill"
                    size: 9
                    color: Theme.vdWarning
                }
                Rectangle {
                    objectName: "toolDot"
                    visible: !root.denied
                    anchors.centerIn: parent
                    width: 5
                    height: 5
                    radius: 2.5
                    color: root.completed ? Theme.vdSuccess : Theme.vdAccent
                }
            }
            Text {
                objectName: "toolLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                textFormat: Text.PlainText
                font: VdFont.vdTimestamp
                color: root.denied ? Theme.vdWarning : Theme.vdTextSecondary
            }
            Text {
                objectName: "toolStatusWord"
                visible: text !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: root.statusWord
                textFormat: Text.PlainText
                font: VdFont.vdTimestamp
                color: root.denied ? Theme.faded(Theme.vdWarning, 0.9)
                                   : Theme.faded(Theme.vdTextSecondary, 0.7)
            }
            Text {
                objectName: "toolElapsed"
                visible: text !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: root.elapsedText
                textFormat: Text.PlainText
                font: VdFont.vdTimestamp
                color: Theme.faded(Theme.vdTextSecondary, 0.5)
            }
        }

        // Arguments of several lines show their first line only.
        Text {
            id: detail
            objectName: "toolDetail"
            visible: root.hasDetail
            x: 10
            width: Math.max(0, root.width - 10)
            height: 15
            verticalAlignment: Text.AlignVCenter
            text: root.detail
            textFormat: Text.PlainText
            font.family: "monospace"
            font.pixelSize: 10
            maximumLineCount: 1
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            color: root.isError ? Theme.faded(Theme.vdWarning, 0.85)
                                              : Theme.faded(Theme.vdTextSecondary, 0.55)
        }
    }
}
