import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// One marketplace listing in the list: bag badge, name and description, and
// a spinner while it installs or a check mark once installed. A click
// anywhere in the row selects it.
Item {
    id: row

    // The listing.
    property string slug
    property string name
    property string description
    property bool installed: false
    property bool isInstalling: false
    property bool isSelected: false
    property color accentColor: Qt.rgba(1.0, 0.78, 0.40, 1)
    readonly property bool isHovering: hover.hovered

    signal tapped()

    function focusRow() {
        storeKeys.forceActiveFocus(Qt.TabFocusReason)
    }

    objectName: "storeSkillRow-" + slug
    implicitHeight: Math.max(32, content.implicitHeight) + 20
    implicitWidth: 240

    SkillRowHighlight {
        anchors.fill: parent
        isSelected: row.isSelected
        isHovering: row.isHovering
    }
    // The row for the keyboard and assistive technology; the pointer is the
    // row's own tap.
    VdClickable {
        id: storeKeys
        objectName: "storeSkillRowKeys"
        anchors.fill: parent
        tapEnabled: false
        accessibleRole: Accessible.ListItem
        accessibleName: row.name
        // Whether it is installed (or installing), as the check mark or the
        // spinner beside it shows, then what it does.
        readonly property string installState: row.isInstalling ? qsTrId("Skills.Store.Action.Installing")
                                               : row.installed ? qsTrId("Skills.Store.Action.Installed") : ""
        accessibleDescription: installState === "" ? row.description
                               : row.description === "" ? installState
                               : installState + "\n" + row.description
        selected: row.isSelected
        focusRadius: 8
        onClicked: row.tapped()
    }
    // Positioned by anchors rather than layouts, and the spinner and the
    // check mark made only when shown: a page of rows builds within a frame.
    SkillBadge {
        id: badge
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        diameter: 32
        tint: row.accentColor
        iconName: "bag.fill"
        iconSize: 16
    }
    Column {
        id: content
        anchors.left: badge.right
        anchors.leftMargin: 10
        anchors.right: mark.left
        anchors.rightMargin: mark.active ? 10 : 0
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: row.name
            textFormat: Text.PlainText
            font.pixelSize: 15
            color: Theme.vdTextPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        // One line; cut, it shows itself whole on hover (the detail
        // beside the list shows it whole as well).
        Text {
            id: descriptionText
            width: parent.width
            text: row.description
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.vdTextSecondary
            elide: Text.ElideRight
            maximumLineCount: 1
            readonly property bool showsWholeTextOnHover: true
            HoverHandler { id: descriptionHover }
            ToolTip.visible: descriptionHover.hovered && descriptionText.truncated
            ToolTip.text: row.description
            ToolTip.delay: 500
        }
    }
    Loader {
        id: mark
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: active ? 14 : 0
        active: row.isInstalling || row.installed
        sourceComponent: row.isInstalling ? spinner : check
    }
    Component {
        id: spinner
        ActivitySpinner {
            size: 14
            // What the spinner shows, for a screen reader.
            Accessible.role: Accessible.Graphic
            Accessible.name: qsTrId("Skills.Store.Action.Installing")
        }
    }
    Component {
        id: check
        VantorIcon {
            objectName: "storeSkillInstalledMark"
            name: "checkmark.circle.fill"
            size: 14
            color: Theme.faded(Theme.vdSuccess, 0.8)
            // What the check mark tells a sighted person.
            Accessible.role: Accessible.Graphic
            Accessible.name: qsTrId("Skills.Store.Action.Installed")
        }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: row.tapped()
    }
}
