import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// One project in the page's list: its tile, the name, and below it the
// description or, without one, the chat count, a middle dot and when it last
// changed; while hovered an edit button. A click selects (the page decides),
// a secondary click opens Edit and Delete. A divider closes the row.
VdClickable {
    id: row

    // The row of the page's list (ProjectListModel's roles).
    required property string projectId
    required property string name
    required property string description
    required property string chatCount
    required property string updated
    required property color tint
    required property string glyph
    required property bool isSelected
    readonly property bool isHovering: hover.hovered
    readonly property real backgroundOpacity: isSelected ? 0.10 : isHovering ? 0.05 : 0

    signal tapped()
    signal edit()
    signal deleteRequested()

    implicitHeight: content.implicitHeight + 24 + 1
    implicitWidth: 320

    Rectangle {
        objectName: "projectRowBackground"
        anchors.fill: parent
        anchors.bottomMargin: 1
        color: Theme.faded(Theme.vdTextPrimary, row.backgroundOpacity)
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    accessibleRole: Accessible.ListItem
    accessibleName: row.name
    accessibleDescription: row.description
    selected: isSelected
    onClicked: row.tapped()
    // The menu key opens the row's menu, as a right click does.
    Keys.onMenuPressed: menu.openFor(row)
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => menu.popup(row, eventPoint.position.x, eventPoint.position.y)
    }

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        spacing: 12

        ProjectGlyph {
            objectName: "projectRowGlyph"
            Layout.alignment: Qt.AlignTop
            size: 36
            color: row.tint.valid ? row.tint : Theme.vdTextSecondary
            icon: row.glyph !== "" ? row.glyph : "folderKanban"
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2
            Text {
                objectName: "projectRowName"
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                font: VdFont.poppins(15)
                color: Theme.vdTextPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
                // A long name stays on one line; the whole of it shows on
                // hover and is the row's accessible name.
                readonly property bool showsWholeTextOnHover: true
                HoverHandler { id: nameHover }
                ToolTip.visible: nameHover.hovered && truncated
                ToolTip.text: text
                ToolTip.delay: 500
            }
            Text {
                objectName: "projectRowSubtitle"
                Layout.fillWidth: true
                text: row.description !== ""
                      ? row.description
                      : row.chatCount + "  ·  " + row.updated
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                // The dimmer shade as it reads on the row's fill.
                color: Theme.readableText(Theme.faded(Theme.vdTextSecondary, 0.7),
                                          Theme.faded(Theme.vdTextPrimary, row.backgroundOpacity))
                elide: Text.ElideRight
                maximumLineCount: 1
                // The whole description shows on hover and is the row's
                // accessible description.
                readonly property bool showsWholeTextOnHover: true
                HoverHandler { id: subtitleHover }
                ToolTip.visible: subtitleHover.hovered && truncated
                ToolTip.text: text
                ToolTip.delay: 500
            }
        }
        Item {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 22
            implicitHeight: 22
            VdButton {
                objectName: "projectRowEdit"
                anchors.centerIn: parent
                visible: row.isHovering
                variant: VdButton.Icon
                iconName: "pencil"
                iconSize: 11
                implicitWidth: 22
                implicitHeight: 22
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: qsTrId("Edit")
                onClicked: row.edit()
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.faded(Theme.vdBorderColor, 0.6)
    }

    ScheduleRowMenu {
        id: menu
        objectName: "projectRowMenu"
        entries: [{ "action": "edit", "title": qsTrId("Edit"), "iconName": "pencil" },
                  { "action": "separator" },
                  { "action": "delete", "title": qsTrId("Delete"), "iconName": "trash", "destructive": true }]
        onChosen: (action) => {
            if (action === "edit")
                row.edit()
            else if (action === "delete")
                row.deleteRequested()
        }
    }
}
