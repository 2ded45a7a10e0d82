import QtQuick
import QtQuick.Layouts
import Vantor.Design

// The folder the next task of the page works in: a ghost button while none
// is chosen, else a chip with the folder's name. Either asks for the panel.
Item {
    id: control

    // The chosen folder's last path component; empty while none is chosen.
    property string folderName: ""
    readonly property bool hasFolder: folderName !== ""

    signal chooseRequested()

    implicitWidth: hasFolder ? chip.implicitWidth : button.implicitWidth
    implicitHeight: hasFolder ? chip.implicitHeight : button.implicitHeight

    VdButton {
        id: button
        objectName: "projectFolderButton"
        visible: !control.hasFolder
        variant: VdButton.Ghost
        contentItem: RowLayout {
            spacing: 6
            VantorIcon {
                name: "folder.badge.plus"
                size: 12
                color: Theme.vdTextSecondary
            }
            Text {
                text: qsTrId("Dashboard.WorkInFolder.Button")
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Theme.vdTextSecondary
                maximumLineCount: 1
            }
        }
        onClicked: control.chooseRequested()
        // Its label is drawn by hand, so named here.
        Accessible.name: qsTrId("Dashboard.WorkInFolder.Button")
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
    Rectangle {
        id: chip
        objectName: "projectFolderChip"
        visible: control.hasFolder
        implicitWidth: chipRow.implicitWidth + 16
        implicitHeight: chipRow.implicitHeight + 6
        radius: height / 2
        color: Theme.faded(Theme.vdAccent, 0.10)
        RowLayout {
            id: chipRow
            anchors.centerIn: parent
            spacing: 4
            VantorIcon {
                name: "folder.fill"
                size: 10
                color: Theme.vdAccent
            }
            Text {
                objectName: "projectFolderChipName"
                text: control.folderName
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdAccent
                maximumLineCount: 1
            }
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        // Tab reaches it; Space and Return choose another folder.
        VdClickable {
            anchors.fill: parent
            accessibleName: control.folderName
            accessibleDescription: qsTrId("Dashboard.WorkInFolder.Button")
            focusRadius: height / 2
            onClicked: control.chooseRequested()
        }
    }
}
