import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The schedule's prompt as an outgoing chat bubble at the trailing side: a
// long prompt shows its first previewLimit characters and "…" on at most
// eight lines, with a button that expands it (0.2 s) into a selectable
// scroll area of at most 240 points.
Item {
    id: bubble

    property string prompt: ""
    property int previewLimit: 500
    property bool isExpanded: false
    // The page's state, which cuts the preview by user-perceived characters.
    property SchedulesPageState pageState: null
    readonly property bool isHovering: hover.hovered
    readonly property var preview: pageState ? pageState.bubblePreview(prompt, previewLimit) : ({ isLong: false, preview: prompt })
    readonly property bool isLong: preview.isLong === true
    readonly property real fillOpacity: isHovering && isLong ? 0.16 : 0.11
    readonly property real maxBubbleWidth: Math.min(520, width - 48 - 40)

    implicitHeight: card.height + 4 + 14

    Rectangle {
        id: card
        objectName: "schedulePromptBubble"
        anchors.right: parent.right
        anchors.rightMargin: 24
        y: 4
        width: Math.min(bubble.maxBubbleWidth, Math.max(expandButton.implicitWidth, measure.implicitWidth) + 28)
        height: inner.implicitHeight + 24
        radius: 15
        color: Theme.faded(Theme.vdAccent, bubble.fillOpacity)

        HoverHandler { id: hover }

        // The natural one-line width of the text, to size short bubbles.
        Text {
            id: measure
            visible: false
            text: bubble.isLong ? bubble.preview.preview : bubble.prompt
            textFormat: Text.PlainText
            font: VdFont.poppins(15)
        }

        ColumnLayout {
            id: inner
            x: 14
            y: 12
            width: card.width - 28
            spacing: 8

            Text {
                objectName: "schedulePromptPreview"
                Layout.fillWidth: true
                visible: !(bubble.isExpanded && bubble.isLong)
                text: bubble.isLong ? bubble.preview.preview : bubble.prompt
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: bubble.isLong ? 8 : 2147483647
                elide: bubble.isLong ? Text.ElideRight : Text.ElideNone
                font: VdFont.poppins(15)
                color: Theme.vdTextPrimary
            }
            ScrollView {
                id: expanded
                objectName: "schedulePromptExpanded"
                Layout.fillWidth: true
                visible: bubble.isExpanded && bubble.isLong
                Layout.preferredHeight: visible ? Math.min(240, fullText.implicitHeight) : 0
                Layout.maximumHeight: 240
                contentWidth: availableWidth
                clip: true
                ScrollBar.vertical.policy: ScrollBar.AlwaysOn
                TextEdit {
                    id: fullText
                    width: expanded.availableWidth
                    readOnly: true
                    selectByMouse: true
                    text: bubble.prompt
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    font: VdFont.poppins(15)
                    color: Theme.vdTextPrimary
                    selectionColor: Theme.faded(Theme.vdAccent, 0.35)
                }
                Behavior on Layout.preferredHeight {
                    NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
                }
            }
            Rectangle {
                id: expandButton
                objectName: "schedulePromptExpand"
                visible: bubble.isLong
                implicitWidth: expandRow.implicitWidth + 20
                implicitHeight: expandRow.implicitHeight + 10
                radius: height / 2
                color: Theme.faded(Theme.vdAccent, 0.10)
                border.width: 1
                border.color: Theme.faded(Theme.vdAccent, 0.24)
                readonly property string label: bubble.isExpanded ? qsTrId("Schedules.CollapsePrompt")
                                                                  : qsTrId("Schedules.ExpandPrompt")
                readonly property string chevron: bubble.isExpanded ? "chevron.up" : "chevron.down"
                Row {
                    id: expandRow
                    anchors.centerIn: parent
                    spacing: 5
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: expandButton.label
                        textFormat: Text.PlainText
                        font: VdFont.poppins(12)
                        color: Theme.vdAccent
                    }
                    VantorIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: expandButton.chevron
                        size: 9
                        color: Theme.vdAccent
                    }
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                VdClickable {
                    anchors.fill: parent
                    accessibleName: expandButton.label
                    focusRadius: parent.radius
                    onClicked: bubble.isExpanded = !bubble.isExpanded
                }
            }
        }
    }
}
