import QtQuick
import QtQuick.Controls
import Vantor.Design

// One long text in full: its title, Copy and Done, and a read-only,
// selectable text area. The area gets the text only when it differs, so a
// selection survives the pane's refreshes.
VdSheet {
    id: sheet
    // What a screen reader calls the sheet: its title.
    accessibleName: sheet.payload ? sheet.payload.title : ""
    objectName: "agentFullTextSheet"

    // {"id", "title", "text"}, or null.
    property var payload: null

    signal copy()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // Takes the keyboard while open, so that Escape reaches it.
    focus: true
    padding: 0
    width: Math.min(Math.max(680, parent ? parent.width * 0.7 : 680), parent ? parent.width - 40 : 680)
    height: Math.min(header.height + 1 + 520 + 40, parent ? parent.height - 40 : 600)
    background: Rectangle {
        color: Theme.vdSurface
        radius: 12
        border.width: 1
        border.color: Theme.faded(Theme.vdBorderColor, 0.6)
    }

    function syncText() {
        const wanted = payload ? payload.text : ""
        if (area.text !== wanted)
            area.text = wanted
    }
    onPayloadChanged: syncText()
    Component.onCompleted: syncText()

    Item {
        id: header
        width: sheet.width
        height: Math.max(titleText.implicitHeight, doneButton.implicitHeight) + 32
        Text {
            id: titleText
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 32 - headerButtons.width - 8
            elide: Text.ElideRight
            text: sheet.payload ? sheet.payload.title : ""
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.weight: Font.Medium
            color: Theme.vdTextPrimary
        }
        Row {
            id: headerButtons
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            VdButton {
                objectName: "fullTextCopy"
                variant: VdButton.Ghost
                iconName: "doc.on.doc"
                text: qsTrId("Copy")
                onClicked: sheet.copy()
            }
            VdButton {
                id: doneButton
                objectName: "fullTextDone"
                variant: VdButton.Primary
                text: qsTrId("Done")
                onClicked: sheet.close()
            }
        }
    }
    Rectangle {
        id: divider
        anchors.top: header.bottom
        width: sheet.width
        height: 1
        color: Theme.faded(Theme.vdBorderColor, 0.6)
    }
    ScrollView {
        anchors.top: divider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        ScrollBar.vertical.policy: ScrollBar.AsNeeded
        TextArea {
            id: area
            objectName: "fullTextArea"
            // Read as the text it shows: the sheet's title.
            Accessible.name: sheet.payload ? sheet.payload.title : ""
            readOnly: true
            selectByMouse: true
            selectByKeyboard: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            leftPadding: 14
            rightPadding: 14
            topPadding: 14
            bottomPadding: 14
            font.pixelSize: 13
            color: Theme.vdTextPrimary
            selectionColor: Theme.faded(Theme.vdAccent, 0.35)
            selectedTextColor: Theme.vdTextPrimary
            background: null
        }
    }
}
