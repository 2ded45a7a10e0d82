import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// One schedule in the page's list: its glyph with the running or paused dot,
// the prompt's one-line title, the timing and agent line, and at the trailing
// end the repair warning or, while hovered, the edit button. A click selects
// (the page decides), a secondary click opens the row's menu. A divider
// closes the row.
VdClickable {
    id: row

    // The row of the page's list (ScheduleListModel's roles).
    required property string scheduleId
    required property bool scheduleEnabled
    required property string title
    required property string timing
    required property string agentLabel
    required property bool needsRepair
    required property bool isSelected
    readonly property bool isHovering: hover.hovered
    readonly property bool showsRepair: needsRepair && !isHovering
    readonly property bool showsEdit: isHovering
    readonly property real backgroundOpacity: isSelected ? 0.10 : isHovering ? 0.05 : 0

    signal tapped()
    signal edit()
    signal toggle()
    signal deleteRequested()

    implicitHeight: content.implicitHeight + 24 + 1
    implicitWidth: 320

    Rectangle {
        objectName: "scheduleRowBackground"
        anchors.fill: parent
        anchors.bottomMargin: 1
        color: Theme.faded(Theme.vdTextPrimary, row.backgroundOpacity)
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    accessibleRole: Accessible.ListItem
    accessibleName: row.title
    // What the line under the title says, and what the glyph's dot and the
    // warning show: paused, needing repair.
    accessibleDescription: row.timing + "  " + row.agentLabel
            + (row.scheduleEnabled ? "" : ", " + qsTrId("Schedules.Paused"))
            + (row.needsRepair ? ", " + qsTrId("Schedules.NeedsRepair") : "")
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

        ScheduleGlyph {
            Layout.alignment: Qt.AlignTop
            size: 36
            isEnabled: row.scheduleEnabled
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2
            Text {
                objectName: "scheduleRowTitle"
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                font: VdFont.poppins(15)
                color: Theme.vdTextPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "scheduleRowTiming"
                Layout.fillWidth: true
                text: row.timing + "  " + qsTrId("·") + "  " + row.agentLabel
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                // The dimmer shade as it reads on the row's fill.
                color: Theme.readableText(Theme.faded(Theme.vdTextSecondary, 0.7),
                                          Theme.faded(Theme.vdTextPrimary, row.backgroundOpacity))
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Item {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 22
            implicitHeight: 22
            VantorIcon {
                objectName: "scheduleRowRepair"
                anchors.centerIn: parent
                visible: row.showsRepair
                name: "exclamationmark.triangle.fill"
                size: 11
                color: Theme.vdDestructive
                HoverHandler { id: repairHover }
                ToolTip.visible: repairHover.hovered
                ToolTip.text: qsTrId("Schedules.NeedsRepair")
            }
            VdButton {
                objectName: "scheduleRowEdit"
                anchors.centerIn: parent
                visible: row.showsEdit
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
        title: row.title
        // Edit opens once the menu has gone, so that the editor keeps the
        // keyboard it takes rather than the menu giving it back to the row.
        property bool editsWhenClosed: false
        scheduleEnabled: row.scheduleEnabled
        onClosed: {
            if (editsWhenClosed) {
                editsWhenClosed = false
                row.edit()
            }
        }
        onChosen: (action) => {
            if (action === "edit")
                menu.editsWhenClosed = true
            else if (action === "toggle")
                row.toggle()
            else if (action === "delete")
                row.deleteRequested()
        }
    }
}
