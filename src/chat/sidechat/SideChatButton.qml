import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// A button of the side chat drawn by hand (a round icon, a pill): Tab
// reaches it and draws the focus ring round it, Space, Return and Enter
// press it, and a screen reader names it by its text, else by its tooltip.
AbstractButton {
    id: button

    // What pointing at it shows, and the name of a button without text.
    property string tip: ""

    ToolTip.visible: hovered && tip !== ""
    ToolTip.delay: 400
    ToolTip.text: tip
    Accessible.name: text !== "" ? text : tip

    Keys.onReturnPressed: (event) => pressFromKeyboard(event)
    Keys.onEnterPressed: (event) => pressFromKeyboard(event)
    function pressFromKeyboard(event) {
        event.accepted = true
        if (!event.isAutoRepeat && enabled)
            clicked()
    }

    VdFocusRing {
        shown: button.visualFocus
        targetRadius: button.height / 2
    }
}
