import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// A plain icon button of the preview card. Tab reaches it once the panel
// has the keyboard, with the focus ring (a click presses it without one);
// Space, Return and Enter press it.
AbstractButton {
    id: button
    implicitWidth: 22
    implicitHeight: 22
    focusPolicy: Qt.TabFocus
    hoverEnabled: true

    property string iconName: ""
    property color iconColor: "white"
    property string accessibleName: ""

    // An icon alone: its name shows when the pointer rests on it.
    ToolTip.text: accessibleName
    ToolTip.visible: hovered && accessibleName !== ""
    ToolTip.delay: 500

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    // Assistive technology presses it as a click does.
    Accessible.onPressAction: if (enabled) clicked()

    Keys.onReturnPressed: (event) => button.pressFromKeyboard(event)
    Keys.onEnterPressed: (event) => button.pressFromKeyboard(event)
    function pressFromKeyboard(event) {
        event.accepted = true
        if (!event.isAutoRepeat && enabled)
            clicked()
    }

    background: Rectangle {
        radius: 6
        color: button.hovered && button.enabled ? Qt.rgba(0.5, 0.5, 0.5, 0.18) : "transparent"
    }
    contentItem: Item {
        VantorIcon {
            anchors.centerIn: parent
            name: button.iconName
            size: 13
            filled: button.iconName.endsWith(".fill") && button.iconName !== "hand.raised.fill"
            color: button.iconColor
            opacity: button.enabled ? 1 : 0.35
        }
    }

    VdFocusRing {
        shown: button.visualFocus
        targetRadius: 6
    }
}
