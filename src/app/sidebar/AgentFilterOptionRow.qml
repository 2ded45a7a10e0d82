import QtQuick
import QtQuick.Templates as T
import Vantor.Design

// One row of the agent filter's popover: the icon, the title (medium while
// chosen), a checkmark on the current choice. A menu item to assistive
// technology: the role is the control's own, as this Qt reads none given
// here.
T.MenuItem {
    id: row

    property Component iconComponent: null
    property string title: ""
    property bool isSelected: false
    // The row the arrow keys lit.
    property bool isCurrent: false
    readonly property bool isHovered: hovered

    signal tapped

    hoverEnabled: true
    leftPadding: 10
    rightPadding: 10
    topPadding: 6
    bottomPadding: 6
    implicitWidth: leftPadding + rightPadding + contentItem.implicitWidth
    implicitHeight: topPadding + bottomPadding + contentItem.implicitHeight
    Accessible.name: title
    Accessible.checked: isSelected
    // The menu item of this Qt puts its own, never checked, over the
    // attached state: the chosen row says it is chosen through this.
    readonly property bool accessibleChecked: isSelected
    onClicked: row.tapped()

    PointerCursor { }
    // Inside the row: the list clips what lies beyond its rows.
    VdFocusRing {
        shown: row.isCurrent
        targetRadius: 8
        gap: -2
    }

    background: Rectangle {
        radius: 8
        color: row.isSelected ? Theme.faded(Theme.vdTextPrimary, 0.1)
             : row.isHovered ? Theme.faded(Theme.vdTextPrimary, 0.05) : "transparent"
    }

    contentItem: Item {
        implicitWidth: iconSlot.width + 8 + titleText.implicitWidth + 8
                       + (checkmark.visible ? checkmark.width : 0)
        implicitHeight: Math.max(iconSlot.height, titleText.implicitHeight)
        Loader {
            id: iconSlot
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            sourceComponent: row.iconComponent
        }
        Text {
            id: titleText
            objectName: "agentFilterRowTitle"
            anchors.verticalCenter: parent.verticalCenter
            x: iconSlot.width + 8
            // The spacer keeps at least 8 between the title and the mark.
            width: Math.min(implicitWidth, parent.width - x - 8
                            - (checkmark.visible ? checkmark.width : 0))
            text: row.title
            font.pixelSize: 12
            font.weight: row.isSelected ? Font.Medium : Font.Normal
            color: Theme.vdTextPrimary
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        VantorIcon {
            id: checkmark
            objectName: "agentFilterCheckmark"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.isSelected
            name: "checkmark"
            size: 10
            color: Theme.vdTextSecondary
        }
    }
}
