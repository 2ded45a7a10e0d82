import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// One session of the project: the chat tile, the title, the pin marker, the
// time of the last change and the actions menu, which shows while the row
// is hovered. A click opens the session; a secondary click opens the same
// actions as a context menu. The row changes nothing itself: every action
// goes to the page.
VdClickable {
    id: row

    // The session.
    property string title
    property bool pinned: false
    // When it last changed, or empty.
    property string timeText
    property bool isHovered: false

    signal open()
    signal togglePin()
    signal rename()
    signal move()
    signal deleteRequested()

    readonly property var entries: [
        { "action": "open", "title": qsTrId("Projects.Session.Open"), "iconName": "" },
        { "action": "pin", "title": row.pinned ? qsTrId("Sessions.Unpin") : qsTrId("Sessions.Pin"), "iconName": "" },
        { "action": "rename", "title": qsTrId("Sessions.Rename"), "iconName": "" },
        { "action": "move", "title": qsTrId("Projects.Session.Move"), "iconName": "" },
        { "action": "separator" },
        { "action": "delete", "title": qsTrId("Sessions.Delete"), "iconName": "", "destructive": true }
    ]

    // Chosen once the menu has closed and given the keyboard back to the
    // row: a dialog the entry opens then gives it back there in turn.
    property string chosenAction: ""
    function chooseLater(action) {
        row.chosenAction = action
        Qt.callLater(row.chooseNow)
    }
    function chooseNow() {
        const action = row.chosenAction
        row.chosenAction = ""
        row.choose(action)
    }
    function choose(action) {
        switch (action) {
        case "open": row.open(); break
        case "pin": row.togglePin(); break
        case "rename": row.rename(); break
        case "move": row.move(); break
        case "delete": row.deleteRequested(); break
        }
    }

    implicitHeight: layout.implicitHeight + 12
    implicitWidth: 300

    Rectangle {
        objectName: "projectSessionRowFill"
        anchors.fill: parent
        radius: 8
        color: row.isHovered ? Theme.vdHoverFill : "transparent"
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
        onHoveredChanged: row.isHovered = hovered
    }
    accessibleRole: Accessible.ListItem
    accessibleName: title
    accessibleDescription: timeText
    focusRadius: 8
    onClicked: row.open()
    Keys.onMenuPressed: contextMenu.openFor(row)
    // A menu opened with the mouse gives the keyboard back to what it was
    // opened from, as one opened from the keys does: the row, or its
    // button, takes the keyboard first (without a ring, as a click gives).
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: {
            row.forceActiveFocus(Qt.MouseFocusReason)
            contextMenu.popup()
        }
    }

    RowLayout {
        id: layout
        x: 8
        width: row.width - 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Rectangle {
            implicitWidth: 28
            implicitHeight: 28
            radius: 7
            color: Theme.vdSelectedFill
            VantorIcon {
                anchors.centerIn: parent
                name: "messageCircle"
                size: 14
                strokeWidth: 1.05
                color: Theme.vdTextSecondary
            }
        }
        Text {
            objectName: "projectSessionTitle"
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            font: VdFont.poppins(15)
            color: Theme.vdTextPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        VantorIcon {
            objectName: "projectSessionPin"
            visible: row.pinned
            name: "pin.fill"
            size: 9
            color: Theme.vdTextSecondary
        }
        Text {
            objectName: "projectSessionTime"
            Layout.leftMargin: 8
            visible: text !== ""
            text: row.timeText
            textFormat: Text.PlainText
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
            maximumLineCount: 1
        }
        Item {
            objectName: "projectSessionMenuButton"
            implicitWidth: 22
            implicitHeight: 22
            opacity: row.isHovered || menuKey.activeFocus ? 1 : 0
            VantorIcon {
                anchors.centerIn: parent
                name: "ellipsis"
                size: 12
                color: Theme.vdTextSecondary
            }
            // Takes the click, so the row does not open as well.
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    menuKey.forceActiveFocus(Qt.MouseFocusReason)
                    actionsMenu.popup()
                }
            }
            VdClickable {
                id: menuKey
                anchors.fill: parent
                tapEnabled: false
                accessibleRole: Accessible.ButtonMenu
                accessibleName: qsTrId("Sidebar.More")
                // From the keyboard: under the button, its first row chosen.
                onClicked: actionsMenu.openFor(menuKey)
            }
        }
    }

    ScheduleRowMenu {
        id: actionsMenu
        objectName: "projectSessionActions"
        title: row.title
        entries: row.entries
        onChosen: (action) => row.chooseLater(action)
    }
    ScheduleRowMenu {
        id: contextMenu
        objectName: "projectSessionContextMenu"
        title: row.title
        entries: row.entries
        onChosen: (action) => row.chooseLater(action)
    }
}
