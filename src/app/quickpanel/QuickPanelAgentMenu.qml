import QtQuick
import Vantor.Design
import Vantor.App

// The agent picker's trigger in the quick bar: where the next prompt goes
// (a continued session with the return arrow, the default agent or the
// chosen agent) and a chevron; a click opens the agent dropdown at the
// bar's trailing end. Tab reaches it; Space and Return open the dropdown
// with the chosen row holding the keyboard. A click leaves the keyboard in
// the field.
VdClickable {
    id: trigger

    property QuickPanelViewModel viewModel: null
    readonly property bool targeting: viewModel ? viewModel.hasTargetSession : false
    // The dropdown being opened was asked for from the keyboard.
    property bool keyed: false

    function openDropdown(fromKeyboard) {
        trigger.keyed = fromKeyboard
        QuickBarDropdowns.toggle("agent", QuickBarDropdowns.Trailing, agentContent)
    }

    implicitWidth: row.implicitWidth + 18
    implicitHeight: 30
    width: implicitWidth
    height: 30
    // Read as the button that opens the agent menu, named by where the
    // next prompt goes.
    accessibleRole: Accessible.ButtonMenu
    accessibleName: title.text
    accessibleExpandable: true
    accessibleExpanded: QuickBarDropdowns.openID === "agent"
    focusRadius: 8
    // The pointer is the area's.
    tapEnabled: false
    onClicked: trigger.openDropdown(true)

    Row {
        id: row
        x: 9
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        VantorIcon {
            objectName: "quickPanelAgentMenuReturn"
            visible: trigger.targeting
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow.uturn.left"
            size: 11
            strokeWidth: 2.2
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        Text {
            id: title
            objectName: "quickPanelAgentMenuTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: trigger.viewModel ? trigger.viewModel.triggerTitle : ""
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.92)
            maximumLineCount: 1
        }
        VantorIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.down"
            size: 10
            strokeWidth: 2.2
            color: Qt.rgba(1, 1, 1, 0.5)
        }
    }

    // The ring in the dark scheme's accent, as the bar always is, over the
    // button's own.
    VdFocusRing {
        target: trigger
        targetRadius: 8
        border.color: Theme.tokenColor("vdAccent", true)
    }

    MouseArea {
        objectName: "quickPanelAgentMenuButton"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: trigger.openDropdown(false)
    }

    Component {
        id: agentContent
        AgentDropdownContent {
            viewModel: trigger.viewModel
            keyed: trigger.keyed
        }
    }
}
