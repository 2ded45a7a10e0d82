import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// One official skill in the list: seal badge, name and description, and a
// check mark once installed. A click anywhere in the row selects it.
Item {
    id: row

    property string name
    property string description
    property bool installed: false
    property bool isSelected: false
    property color accentColor: Qt.rgba(0.30, 0.52, 0.90, 1)
    readonly property bool isHovering: hover.hovered

    signal tapped()

    readonly property bool rowHasFocus: officialKeys.activeFocus
    function focusRow() {
        officialKeys.forceActiveFocus(Qt.TabFocusReason)
    }

    objectName: "officialSkillRow-" + name
    implicitHeight: content.implicitHeight + 20
    implicitWidth: 240

    SkillRowHighlight {
        anchors.fill: parent
        isSelected: row.isSelected
        isHovering: row.isHovering
    }
    // The row for the keyboard and assistive technology; the pointer is the
    // row's own tap.
    VdClickable {
        id: officialKeys
        objectName: "officialSkillRowKeys"
        anchors.fill: parent
        tapEnabled: false
        accessibleRole: Accessible.ListItem
        accessibleName: row.name
        // Whether it is installed, as the check mark beside it shows, then
        // what it does.
        accessibleDescription: !row.installed ? row.description
                               : row.description === "" ? qsTrId("Skills.Store.Action.Installed")
                               : qsTrId("Skills.Store.Action.Installed") + "\n" + row.description
        selected: row.isSelected
        focusRadius: 8
        onClicked: row.tapped()
    }
    RowLayout {
        id: content
        x: 8
        width: parent.width - 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        SkillBadge {
            diameter: 32
            tint: row.accentColor
            iconName: "seal.fill"
            iconSize: 16
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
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
                Layout.fillWidth: true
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
        VantorIcon {
            visible: row.installed
            name: "checkmark.circle.fill"
            size: 14
            color: Theme.faded(Theme.vdSuccess, 0.8)
            // What the mark means, for a screen reader.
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
