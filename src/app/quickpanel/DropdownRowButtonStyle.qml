import QtQuick
import Vantor.Design

// A row button of the quick bar's dropdowns: the label stretched to the full
// width, over a rounded highlight inset 4 from both sides that shows white at
// 12 % while hovered or pressed. Adds no padding of its own. A menu item to
// the keyboard and to assistive technology: named by `accessibleName`,
// checked while `chosen`; Space and Return choose it, the up and down
// arrows go to the row above or below (the dropdown's container moves them).
Item {
    id: row

    default property alias label: holder.data
    property bool hovering: hover.hovered
    readonly property bool pressed: tap.pressed
    readonly property bool highlighted: hovering || pressed
    // What assistive technology reads: the row's visible title.
    property string accessibleName: ""
    property string accessibleDescription: ""
    // The current choice of the picker (its row carries the checkmark).
    property bool chosen: false

    signal clicked()

    // The dropdown's container moves the keyboard between its rows.
    function stepInMenu(step) {
        for (let p = row.parent; p; p = p.parent) {
            if (typeof p.vdStepFocus === "function") {
                p.vdStepFocus(row, step)
                return
            }
        }
    }
    function chooseFromKeyboard(event) {
        event.accepted = true
        if (!event.isAutoRepeat)
            row.clicked()
    }

    width: parent ? parent.width : implicitWidth
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    activeFocusOnTab: true
    Accessible.role: Accessible.MenuItem
    Accessible.name: accessibleName
    Accessible.description: accessibleDescription
    Accessible.focusable: true
    Accessible.checkable: chosen
    Accessible.checked: chosen
    Accessible.onPressAction: row.clicked()
    Keys.onSpacePressed: (event) => chooseFromKeyboard(event)
    Keys.onReturnPressed: (event) => chooseFromKeyboard(event)
    Keys.onEnterPressed: (event) => chooseFromKeyboard(event)
    Keys.onUpPressed: row.stepInMenu(-1)
    Keys.onDownPressed: row.stepInMenu(1)

    Rectangle {
        objectName: "dropdownRowHighlight"
        x: 4
        width: parent.width - 8
        height: parent.height
        radius: 6
        color: Qt.rgba(1, 1, 1, row.highlighted ? 0.12 : 0)
        // Hovering eases out over 0.12 s; a press shows at once.
        Behavior on color {
            enabled: !row.pressed
            ColorAnimation { duration: 120; easing.type: Easing.OutQuad }
        }
    }
    // Round the highlight, inside the row: the dropdown clips what lies
    // outside it. In the dark scheme's accent, as the dropdown always is.
    VdFocusRing {
        target: row
        gap: -4
        targetRadius: 10
        border.color: Theme.tokenColor("vdAccent", true)
    }

    Item {
        id: holder
        width: parent.width
        height: childrenRect.height
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        id: tap
        onTapped: row.clicked()
    }
}
