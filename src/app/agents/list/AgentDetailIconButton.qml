import QtQuick
import QtQuick.Controls
import Vantor.Design

// A round button of the detail pane's row: its symbol on a circle, its
// label below; filled with the accent while active, ringed while hovered.
AbstractButton {
    id: button

    property string systemImage: ""
    property string label: ""
    property bool isActive: false
    readonly property bool isHovered: hovered

    hoverEnabled: true
    padding: 0
    text: label
    Accessible.checkable: isActive
    Accessible.checked: isActive
    contentItem: Column {
        spacing: 6
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 42
            height: 42
            radius: 21
            color: button.isActive ? Theme.vdAccent : Theme.faded(Theme.vdSurfaceSecondary, 0.85)
            border.width: 1
            border.color: button.isHovered && !button.isActive ? Theme.faded(Theme.vdAccent, 0.4)
                                                               : "transparent"
            VantorIcon {
                anchors.centerIn: parent
                name: button.systemImage
                size: 16
                color: button.isActive ? "white" : Theme.vdTextPrimary
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: button.label
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.pixelSize: 10
            font.weight: button.isActive ? Font.DemiBold : Font.Normal
            color: button.isActive ? Theme.vdAccent : Theme.vdTextSecondary
        }
    }
    background: null
    PointerCursor {}
    VdFocusRing { shown: button.visualFocus; targetRadius: 8 }

    // Return and Enter press it as Space does.
    Keys.onReturnPressed: (event) => button.pressFromKeyboard(event)
    Keys.onEnterPressed: (event) => button.pressFromKeyboard(event)
    function pressFromKeyboard(event) {
        event.accepted = true
        if (!event.isAutoRepeat && enabled)
            clicked()
    }
}
