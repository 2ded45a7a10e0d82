import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// One installed skill in the list: its badge tinted by where it came from,
// name (with a key mark while a secret is missing) and description, the
// switch that lets the General Agent use it or not, and a spinner while it
// is being removed. A secondary click (or the menu key) opens the menu of
// what its category allows; a click is the list's to handle.
Item {
    id: row

    // The skill as the installed list's row publishes it.
    property string name
    property string description
    property color tint: Theme.vdAccent
    // "none", "required" or "configured".
    property string secretsStatus
    property bool skillEnabled: true
    // The menu's entries: action and title.
    property var menuEntries: []
    property bool isSelected: false
    property bool isUninstalling: false
    readonly property bool isHovering: hover.hovered

    signal clicked()
    signal edit()
    signal uninstall()
    signal configureSecrets()
    signal enabledToggled(bool enabled)

    readonly property bool switchHasFocus: enabledSwitch.activeFocus
    readonly property bool rowHasFocus: rowKeys.activeFocus
    function focusRow() {
        rowKeys.forceActiveFocus(Qt.TabFocusReason)
    }
    function focusSwitch() {
        enabledSwitch.forceActiveFocus(Qt.TabFocusReason)
    }

    function openMenu(x, y) {
        if (row.menuEntries.length > 0)
            menu.popup(row, x, y)
    }
    // From the keyboard: at the control that has it, its first row chosen.
    function openMenuFor(control) {
        if (row.menuEntries.length > 0)
            menu.openFor(control)
    }

    objectName: "installedSkillRow-" + name
    implicitHeight: content.implicitHeight + 24
    implicitWidth: 240

    SkillRowHighlight {
        anchors.fill: parent
        isSelected: row.isSelected
        isHovering: row.isHovering
    }
    // The row for the keyboard and assistive technology (the pointer is the
    // row's own tap): Space or Return selects it, the menu key opens its menu.
    VdClickable {
        id: rowKeys
        objectName: "installedSkillRowKeys"
        anchors.fill: parent
        tapEnabled: false
        accessibleRole: Accessible.ListItem
        accessibleName: row.name
        accessibleDescription: row.description
        selected: row.isSelected
        focusRadius: 8
        onClicked: row.clicked()
        Keys.onMenuPressed: row.openMenuFor(rowKeys)
    }

    RowLayout {
        id: content
        x: 8
        width: parent.width - 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        SkillBadge {
            diameter: 36
            tint: row.tint
            iconName: "bookOpenText"
            iconSize: 18
            strokeWidth: 1.35
        }
        // The texts take the room the badge and the switch leave, whatever
        // their length: a long name is cut, the switch stays in the row.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.minimumWidth: 0
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "installedSkillName"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    // Whole pixels: the layout rounds a width down, and a
                    // name a fraction wider than its box would be cut.
                    Layout.preferredWidth: Math.ceil(implicitWidth)
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    text: row.name
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    color: Theme.vdTextPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                VantorIcon {
                    objectName: "secretsRequiredMark"
                    visible: row.secretsStatus === "required"
                    name: "key.fill"
                    size: 10
                    color: Theme.vdWarning
                    HoverHandler { id: keyHover }
                    ToolTip.visible: keyHover.hovered
                    ToolTip.text: qsTrId("Skills.Secrets.Tag.Required")
                    Accessible.role: Accessible.Graphic
                    Accessible.name: qsTrId("Skills.Secrets.Tag.Required")
                }
                Item { Layout.fillWidth: true }
            }
            // One line; cut, it shows itself whole on hover (the detail
            // beside the list shows it whole as well).
            Text {
                id: descriptionText
                objectName: "installedSkillDescription"
                Layout.fillWidth: true
                Layout.preferredWidth: 0
                Layout.minimumWidth: 0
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
        ActivitySpinner {
            objectName: "uninstallingSpinner"
            visible: row.isUninstalling
            size: 14
        }
        VdSwitch {
            id: enabledSwitch
            objectName: "skillEnabledSwitch"
            checked: row.skillEnabled
            enabled: !row.isUninstalling
            Accessible.name: (row.name) + " — " + qsTrId("Use with the General Agent")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTrId("Use with the General Agent")
            onToggled: {
                const wanted = checked
                // The model answers with the state it holds; the switch
                // shows that, not its own.
                checked = Qt.binding(() => row.skillEnabled)
                row.enabledToggled(wanted)
            }
            // The row's menu from the keyboard, while the switch has focus.
            Keys.onMenuPressed: row.openMenuFor(enabledSwitch)
            PointerCursor {}
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: row.clicked()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => row.openMenu(point.position.x, point.position.y)
    }
    SkillRowMenu {
        id: menu
        entries: row.menuEntries
        onChosen: (action) => {
            if (action === "edit")
                row.edit()
            else if (action === "secrets")
                row.configureSecrets()
            else if (action === "uninstall")
                row.uninstall()
        }
    }
}
