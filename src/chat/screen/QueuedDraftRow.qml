import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design

// One message queued while a turn runs: "↳", its text (without the reply
// block, cut at 120 characters, at most three lines), and at the trailing
// edge an edit button, shown and clickable only while the pointer is over
// the row, and a remove button. `displayText` is the draft as
// QueueNoticeFeed.queuedDrafts shows it; the row only announces the presses.
Item {
    id: root
    objectName: "QueuedDraftRow"

    property string displayText: ""
    property string editHelp: ""
    property string retractHelp: ""
    property bool isHovering: hover.hovered

    signal edit()
    signal retract()

    implicitWidth: 480
    implicitHeight: line.implicitHeight

    HoverHandler {
        id: hover
    }

    RowLayout {
        id: line
        x: 8
        width: Math.max(0, root.width - 8)
        spacing: 6

        Text {
            Layout.alignment: Qt.AlignTop
            text: "↳"
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.vdTextSecondary
        }
        Text {
            objectName: "queuedDraftText"
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            text: root.displayText
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.vdTextSecondary
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        // Keeps its place while hidden, so the row does not reflow.
        AbstractButton {
            id: editButton
            objectName: "queuedDraftEdit"
            Layout.alignment: Qt.AlignTop
            implicitWidth: 18
            implicitHeight: 18
            opacity: root.isHovering ? 1 : 0
            enabled: root.isHovering
            Accessible.ignored: !root.isHovering
            Accessible.name: root.editHelp
            contentItem: Item {
                VantorIcon {
                    anchors.centerIn: parent
                    name: "pencil"
                    size: 10
                    strokeWidth: 2.2
                    color: Theme.vdTextSecondary
                }
            }
            ToolTip.visible: hovered && root.editHelp !== ""
            ToolTip.delay: 600
            ToolTip.text: root.editHelp
            onClicked: root.edit()
        }
        AbstractButton {
            id: removeButton
            objectName: "queuedDraftRemove"
            Layout.alignment: Qt.AlignTop
            implicitWidth: 17
            implicitHeight: 17
            Accessible.name: root.retractHelp
            contentItem: Item {
                VantorIcon {
                    anchors.centerIn: parent
                    name: "xmark"
                    size: 9
                    strokeWidth: 2.2
                    color: Theme.vdTextSecondary
                }
            }
            ToolTip.visible: hovered && root.retractHelp !== ""
            ToolTip.delay: 600
            ToolTip.text: root.retractHelp
            onClicked: root.retract()
        }
    }
}
