import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.App

// A possibly long text (a system prompt, a memory) previewed under its
// title: whole within the character limit, else cut, trimmed and ended with
// "...", with "View full" and a line limit. A blank text reads "Empty" and
// offers no buttons.
Column {
    id: card

    property string title: ""
    property string text: ""
    property int previewCharacterLimit: 1200
    property int previewLineLimit: 14

    signal viewFull()
    signal copy()

    readonly property bool blank: AgentPresentation.isBlank(text)
    readonly property bool cut: AgentPresentation.isCut(text, previewCharacterLimit)
    readonly property string previewText: AgentPresentation.previewText(text, previewCharacterLimit)

    spacing: 6

    Item {
        id: header
        // The title keeps clear of the buttons: where both do not fit on
        // one line (a narrow pane, a longer translation) the buttons go
        // below it, still at the trailing edge.
        readonly property bool stacked: buttons.visible
                                        && titleText.implicitWidth + 8 + buttons.width > width
        width: card.width
        height: stacked ? titleText.height + 2 + buttons.height
                        : Math.max(titleText.height, buttons.visible ? buttons.height : 0)
        Text {
            id: titleText
            objectName: "longTextTitle"
            y: header.stacked ? 0 : (header.height - height) / 2
            width: header.stacked || !buttons.visible ? header.width
                                                      : header.width - buttons.width - 8
            wrapMode: Text.Wrap
            text: card.title
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Theme.vdTextSecondary
        }
        Row {
            id: buttons
            objectName: "longTextButtons"
            anchors.right: parent.right
            y: header.stacked ? titleText.height + 2 : (header.height - height) / 2
            spacing: 8
            visible: !card.blank
            VdButton {
                objectName: "longTextViewFull"
                visible: card.cut
                variant: VdButton.Ghost
                iconName: "arrow.up.left.and.arrow.down.right"
                text: qsTrId("View full")
                font.pixelSize: 12
                onClicked: card.viewFull()
            }
            VdButton {
                objectName: "longTextCopy"
                variant: VdButton.Ghost
                iconName: "doc.on.doc"
                text: qsTrId("Copy")
                font.pixelSize: 12
                onClicked: card.copy()
            }
        }
    }

    Rectangle {
        width: card.width
        height: preview.implicitHeight + 24
        radius: 8
        color: Theme.faded(Theme.vdSurfaceSecondary, 0.55)
        Text {
            id: preview
            objectName: "longTextPreview"
            x: 12
            y: 12
            width: parent.width - 24
            text: card.previewText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: card.cut ? card.previewLineLimit : 0x7fffffff
            elide: card.cut ? Text.ElideRight : Text.ElideNone
            font.pixelSize: 15
            color: card.blank ? Theme.vdTextSecondary : Theme.vdTextPrimary
        }
    }
}
