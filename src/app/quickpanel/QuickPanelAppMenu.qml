import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.App

// The application picker's button in the bar's input row: it opens the
// application dropdown at the bar's leading end, always on its list page.
// Tab reaches it; Space and Return open the dropdown with its first row
// holding the keyboard. A click leaves the keyboard in the field.
VdClickable {
    id: trigger

    property QuickPanelViewModel viewModel: null
    // The dropdown being opened was asked for from the keyboard.
    property bool keyed: false

    function openDropdown(fromKeyboard) {
        trigger.keyed = fromKeyboard
        QuickBarDropdowns.toggle("app", QuickBarDropdowns.Leading, appContent)
    }

    width: 30
    height: 30
    accessibleRole: Accessible.ButtonMenu
    accessibleName: qsTrId("quickbar.picker.tooltip")
    accessibleExpandable: true
    accessibleExpanded: QuickBarDropdowns.openID === "app"
    focusRadius: 8
    // The pointer is the area's, which shows the tooltip.
    tapEnabled: false
    onClicked: trigger.openDropdown(true)

    VantorIcon {
        anchors.centerIn: parent
        name: "square.grid.2x2"
        size: 15
        strokeWidth: 2
        color: Qt.rgba(1, 1, 1, 0.6)
    }

    // The ring in the dark scheme's accent, as the bar always is, over the
    // button's own.
    VdFocusRing {
        target: trigger
        targetRadius: 8
        border.color: Theme.tokenColor("vdAccent", true)
    }

    MouseArea {
        id: area
        objectName: "quickPanelAppMenuButton"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: trigger.openDropdown(false)
        ToolTip.visible: containsMouse
        ToolTip.delay: 600
        ToolTip.text: qsTrId("quickbar.picker.tooltip")
    }

    Component {
        id: appContent
        AppDropdownContent {
            viewModel: trigger.viewModel
            keyed: trigger.keyed
        }
    }
}
