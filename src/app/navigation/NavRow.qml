import QtQuick
import Vantor.Design
import Vantor.App

// One section of the window as a pill-shaped row: its icon, its title and an
// optional count badge. A pure view: the caller says whether the row is
// selected and what count it shows, and what a click does.
VdClickable {
    id: row

    // A ShellSection value.
    property int section: 0
    property bool isSelected: false
    // Draw the selected row with the accent colour instead of the neutral one.
    property bool accentSelection: false
    // 0 or less shows no badge.
    property double badgeCount: 0
    readonly property bool isHovered: hover.hovered
    readonly property bool reduceMotion: VdMotion.reduceMotion

    readonly property color fill: isSelected && accentSelection ? Theme.faded(Theme.vdAccent, 0.14)
                                : isSelected ? Theme.faded(Theme.vdTextPrimary, 0.12)
                                : isHovered ? Theme.faded(Theme.vdTextPrimary, 0.06)
                                : "transparent"
    readonly property bool showsBadge: badgeCount > 0
    readonly property string badgeText: showsBadge ? Math.floor(badgeCount).toString() : ""

    accessibleRole: Accessible.ListItem
    accessibleName: SidebarSupport.sectionTitle(section)
    selected: isSelected
    focusRadius: height / 2

    implicitWidth: content.implicitWidth + 20
    implicitHeight: content.implicitHeight + 12

    // Two layers, so that hover and selection each keep their own curve:
    // the hover wash eases out in 0.14 s, the selection in and out in 0.18 s.
    Rectangle {
        objectName: "navRowHover"
        anchors.fill: parent
        radius: height / 2
        color: Theme.faded(Theme.vdTextPrimary, 0.06)
        opacity: row.isHovered && !row.isSelected ? 1 : 0
        Behavior on opacity {
            enabled: !row.reduceMotion
            NumberAnimation { duration: 140; easing.type: Easing.OutQuad }
        }
    }
    Rectangle {
        objectName: "navRowSelection"
        anchors.fill: parent
        radius: height / 2
        color: row.accentSelection ? Theme.faded(Theme.vdAccent, 0.14)
                                   : Theme.faded(Theme.vdTextPrimary, 0.12)
        opacity: row.isSelected ? 1 : 0
        Behavior on opacity {
            enabled: !row.reduceMotion
            NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
        }
    }

    Row {
        id: content
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 20
        spacing: 8

        Item {
            width: 22
            height: 22
            VantorIcon {
                objectName: "navRowIcon"
                anchors.centerIn: parent
                name: SidebarSupport.sectionIcon(row.section)
                size: 17
                strokeWidth: 1.25
                color: row.isSelected ? Theme.vdAccent : Theme.vdTextSecondary
            }
        }
        Text {
            objectName: "navRowTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 22 - 8 - (badge.visible ? badge.width + 8 + 4 : 8 + 4)
            text: SidebarSupport.sectionTitle(row.section)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 14
            color: Theme.vdTextPrimary
        }
    }
    // The badge keeps its ideal size: every digit shows, nothing wraps.
    Rectangle {
        id: badge
        objectName: "navRowBadge"
        visible: row.showsBadge
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: badgeLabel.implicitWidth + 12
        height: badgeLabel.implicitHeight + 2
        radius: height / 2
        color: Theme.vdAccent
        Text {
            id: badgeLabel
            objectName: "navRowBadgeText"
            anchors.centerIn: parent
            text: row.badgeText
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: "white"
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
