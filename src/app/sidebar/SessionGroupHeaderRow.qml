import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design

// The header line of a session group: the leading icon (the disclosure
// chevron while hovered), the title, the status badge (the warning dot for
// sessions awaiting approval, else the spinner for running ones, with the
// number from two on) and, while hovered, the accessories its user gives.
// A click anywhere on it calls `tap`.
VdClickable {
    id: root

    property string icon: "folder"
    // A vector icon drawn instead of `icon` when set.
    property string vantorIcon: ""
    property color vantorIconTint: Theme.vdAccent
    property string title: ""
    property int count: 0
    property bool isCollapsed: false
    property bool showsCountOnHover: false
    // The content line's height before padding; 0 for its natural height.
    property real fixedContentHeight: 0
    property int runningCount: 0
    property int awaitingCount: 0
    // Built while hovered, after the count.
    property Component accessories: null
    // Draws the header as hovered without a pointer (the design gallery).
    property bool previewHovered: false
    readonly property bool isHovered: hover.hovered || previewHovered
    // The keyboard on the header or on one of its buttons: the buttons show
    // as under the pointer, and Tab goes from the header on through them,
    // in the order they show, before the next row.
    readonly property bool keyboardWithin: {
        for (let at = Window.activeFocusItem; at; at = at.parent) {
            if (at === root)
                return true
        }
        return false
    }

    signal tap()

    // "awaiting", "running" or "".
    readonly property string badgeKind: awaitingCount > 0 ? "awaiting" : runningCount > 0 ? "running" : ""
    readonly property int badgeNumber: badgeKind === "awaiting" ? awaitingCount
                                     : badgeKind === "running" ? runningCount : 0

    implicitWidth: 280
    implicitHeight: (fixedContentHeight > 0 ? fixedContentHeight : line.implicitHeight) + 12

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: root.isHovered ? Theme.faded(Theme.vdTextPrimary, 0.06) : "transparent"
        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutCubic } }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    accessibleName: title
    accessibleExpandable: true
    accessibleExpanded: !isCollapsed
    onClicked: root.tap()

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 6

        Item {
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            VantorIcon {
                objectName: "headerIcon"
                anchors.verticalCenter: parent.verticalCenter
                name: root.isHovered ? (root.isCollapsed ? "chevron.right" : "chevron.down")
                    : root.vantorIcon !== "" ? root.vantorIcon : root.icon
                size: root.isHovered ? 10 : root.vantorIcon !== "" ? 12 : 11
                strokeWidth: root.isHovered ? 2 : root.vantorIcon !== "" ? 1 : 1.5
                color: root.isHovered ? Theme.vdTextSecondary
                     : root.vantorIcon !== "" ? root.vantorIconTint : Theme.vdAccent
            }
        }
        Text {
            objectName: "headerTitle"
            Layout.fillWidth: true
            Layout.minimumWidth: 2
            text: root.title
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.vdTextSecondary
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Row {
            objectName: "statusBadge"
            visible: root.badgeKind !== ""
            spacing: 3
            HoverHandler { id: badgeHover }
            ToolTip.visible: badgeHover.hovered
            ToolTip.delay: 600
            ToolTip.text: root.badgeKind === "awaiting" ? qsTrId("TaskStatus.NeedsApproval") : qsTrId("TaskStatus.Running")
            Rectangle {
                objectName: "awaitingDot"
                visible: root.badgeKind === "awaiting"
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                radius: 3
                color: Theme.vdWarning
            }
            ActivitySpinner {
                objectName: "runningSpinner"
                visible: root.badgeKind === "running"
                running: root.badgeKind === "running"
                anchors.verticalCenter: parent.verticalCenter
                scale: 0.6
            }
            Text {
                objectName: "badgeNumber"
                visible: root.badgeNumber >= 2
                anchors.verticalCenter: parent.verticalCenter
                text: root.badgeNumber.toString()
                textFormat: Text.PlainText
                font.pixelSize: 9
                font.weight: Font.DemiBold
                color: Theme.vdTextSecondary
            }
        }

        Row {
            objectName: "hoverLine"
            // Faded in under the pointer; shown at once for the keyboard,
            // which Tab takes on into the buttons as they show (Tab passes
            // by what is faded out).
            property real hoverShown: root.isHovered ? 1 : 0
            Behavior on hoverShown { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
            visible: root.isHovered || root.keyboardWithin
            opacity: root.keyboardWithin ? 1 : hoverShown
            spacing: 6
            Text {
                visible: root.showsCountOnHover
                anchors.verticalCenter: parent.verticalCenter
                text: root.count.toString()
                textFormat: Text.PlainText
                font.pixelSize: 9
                font.weight: Font.Medium
                color: Theme.vdTextSecondary
            }
            Loader {
                objectName: "accessories"
                anchors.verticalCenter: parent.verticalCenter
                active: (root.isHovered || root.keyboardWithin) && root.accessories !== null
                sourceComponent: root.accessories
            }
        }
    }
}
