import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// A titled block of the project's text (instructions, memory). A text of
// more than previewLimit user-perceived characters shows its first
// previewLimit and "…" until expanded; the button flips it.
Rectangle {
    id: bubble

    // The title's string id.
    property string titleKey: ""
    property string text: ""
    property int previewLimit: 400
    property bool isExpanded: false
    // The page's state, which cuts the preview by user-perceived characters.
    property ProjectDetailPane pane: null
    readonly property var preview: pane ? pane.bubblePreview(text, previewLimit) : ({ isLong: false, preview: text })
    readonly property bool isLong: preview.isLong === true

    implicitHeight: column.implicitHeight + 20
    radius: 10
    color: Theme.faded(Theme.vdSurfaceSecondary, 0.5)

    ColumnLayout {
        id: column
        x: 10
        y: 10
        width: bubble.width - 20
        spacing: 6
        Text {
            Layout.fillWidth: true
            text: qsTrId(bubble.titleKey)
            textFormat: Text.PlainText
            font: VdFont.poppinsMedium(12)
            color: Theme.vdTextSecondary
            elide: Text.ElideRight
        }
        TextEdit {
            objectName: "projectTextBubbleBody"
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            text: bubble.isLong && !bubble.isExpanded ? bubble.preview.preview : bubble.text
            font: VdFont.poppins(13)
            color: Theme.vdTextPrimary
            selectionColor: Theme.faded(Theme.vdAccent, 0.35)
        }
        VdButton {
            objectName: "projectTextBubbleToggle"
            visible: bubble.isLong
            variant: VdButton.Ghost
            text: bubble.isExpanded ? qsTrId("Projects.Instructions.Collapse")
                                    : qsTrId("Projects.Instructions.Expand")
            onClicked: bubble.isExpanded = !bubble.isExpanded
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
}
