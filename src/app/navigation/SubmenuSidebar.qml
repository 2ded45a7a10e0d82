import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.App

// The sidebar of the customize and settings modes: a back row with the
// mode's title over one NavRow per section. It owns only its back row's
// hover; the owner passes the rest and changes the selection itself.
Rectangle {
    id: sidebar

    // The string-table key of the heading.
    property string title: ""
    // The sections, in list order.
    property ShellSectionListModel sections: null
    property int selectedSection: -1
    property bool accentSelection: false

    signal back()
    // Also for the row that is already selected.
    signal select(int section)

    readonly property bool isBackHovered: backHover.hovered
    readonly property bool reduceMotion: VdMotion.reduceMotion

    // Gives the keyboard to the row of the section shown; false while that
    // row is not made yet.
    function takeKeyboard() {
        for (let index = 0; index < list.count; ++index) {
            const cell = list.itemAtIndex(index)
            if (cell && cell.section === sidebar.selectedSection && cell.row.visible) {
                list.positionViewAtIndex(index, ListView.Contain)
                cell.row.forceActiveFocus(Qt.OtherFocusReason)
                return true
            }
        }
        return false
    }

    color: Theme.vdSidebarBg

    VdClickable {
        id: backButton
        objectName: "submenuBack"
        x: 8
        y: 12
        width: parent.width - 16
        height: backLabel.implicitHeight + 18

        Rectangle {
            objectName: "submenuBackHover"
            anchors.fill: parent
            radius: 10
            color: Theme.faded(Theme.vdTextPrimary, 0.08)
            opacity: sidebar.isBackHovered ? 1 : 0
            Behavior on opacity {
                enabled: !sidebar.reduceMotion
                NumberAnimation { duration: 140; easing.type: Easing.OutQuad }
            }
        }
        Row {
            id: backLabel
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Item {
                width: 20
                height: 20
                VantorIcon {
                    anchors.centerIn: parent
                    name: "chevron.left"
                    size: 14
                    strokeWidth: 2
                    color: Theme.vdTextSecondary
                }
            }
            Text {
                objectName: "submenuTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: backButton.width - 20 - 20 - 8
                text: qsTrId(sidebar.title)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.vdTextPrimary
            }
        }
        HoverHandler {
            id: backHover
            cursorShape: Qt.PointingHandCursor
        }
        accessibleName: qsTrId("Back")
        accessibleDescription: qsTrId(sidebar.title)
        focusRadius: 10
        onClicked: sidebar.back()
        ToolTip.visible: backHover.hovered
        ToolTip.delay: 600
        ToolTip.text: qsTrId("Back")
    }

    ListView {
        id: list
        objectName: "submenuList"
        anchors.top: backButton.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: sidebar.sections
        delegate: Item {
            id: cell
            required property int section
            readonly property Item row: navRow
            width: list.width
            height: navRow.implicitHeight + 4
            NavRow {
                id: navRow
                x: 6
                y: 2
                width: cell.width - 12
                section: cell.section
                isSelected: cell.section === sidebar.selectedSection
                accentSelection: sidebar.accentSelection
                badgeCount: 0
                onClicked: sidebar.select(cell.section)
            }
        }
    }
}
