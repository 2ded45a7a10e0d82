import QtQuick
import QtQuick.Templates as T
import Vantor.Design

// One row of a menu: label content, then a checkmark when it is the current
// choice. A click emits select and then closes the enclosing menu: the
// nearest ancestor that defines vdDismiss() (VdDropdown's popup does). A
// menu item to assistive technology, whatever menu holds it: the role is
// the control's own, as this Qt reads none given here.
T.MenuItem {
    id: control

    property bool isSelected: false
    readonly property bool isHovered: hovered
    readonly property color fill: fillFor(isSelected, isHovered)

    // Chosen: the host applies the choice here.
    signal select

    // The selected fill wins over the hover fill.
    function fillFor(selected, hovered) {
        if (selected)
            return Theme.vdActiveBackground
        if (hovered)
            return Theme.vdHoverBackground
        return "transparent"
    }

    function dismiss() {
        for (let p = control.parent; p; p = p.parent) {
            if (typeof p.vdDismiss === "function") {
                p.vdDismiss()
                return
            }
        }
    }

    // The label; text rows need only set `text`.
    default property alias content: labelSlot.data

    hoverEnabled: true
    font: VdFont.vdCaption
    leftPadding: 14
    rightPadding: 14
    topPadding: 9
    bottomPadding: 9
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    onClicked: {
        control.select()
        control.chosen()
        control.dismiss()
    }
    // Tells the menu which words were chosen (a picker's trigger reads them
    // as the keyboard comes back to it), after the host's own handling.
    function chosen() {
        const label = control.Accessible.name !== "" ? control.Accessible.name : control.text
        for (let p = control.parent; p; p = p.parent) {
            if (typeof p.vdChose === "function") {
                p.vdChose(label)
                return
            }
        }
    }

    // A row of a picker of one value (its dropdown's `picksValue`) says
    // whether it is the value chosen, as its check mark shows; a command's
    // row is no choice. Read by the item's interface: this Qt reads a
    // menu row's check state from the row's own properties alone.
    readonly property bool choosesValue: {
        for (let p = control.parent; p; p = p.parent) {
            if (p.vdPicksValue !== undefined)
                return p.vdPicksValue === true
        }
        return false
    }
    readonly property var accessibleChecked: choosesValue ? isSelected : undefined
    // Assistive technology chooses it as a click does.
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: (event) => control.pressFromKeyboard(event)
    Keys.onEnterPressed: (event) => control.pressFromKeyboard(event)
    // The arrow keys go to the row above or below, in whatever list of the
    // menu the row stands.
    Keys.onUpPressed: control.stepInMenu(-1)
    Keys.onDownPressed: control.stepInMenu(1)
    function stepInMenu(step) {
        for (let p = control.parent; p; p = p.parent) {
            if (typeof p.vdStepFocus === "function") {
                p.vdStepFocus(control, step)
                return
            }
        }
    }
    function pressFromKeyboard(event) {
        event.accepted = true
        if (!event.isAutoRepeat && enabled)
            clicked()
    }

    contentItem: Item {
        implicitWidth: labelSlot.implicitWidth + 20 + (check.visible ? check.width : 0)
        implicitHeight: Math.max(labelSlot.implicitHeight, check.visible ? check.height : 0)

        Item {
            id: labelSlot
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - 20 - (check.visible ? check.width : 0))
            height: implicitHeight
            clip: true
            implicitWidth: childrenRect.width > 0 ? childrenRect.width : textLabel.implicitWidth
            implicitHeight: childrenRect.height > 0 ? childrenRect.height : textLabel.implicitHeight
        }
        Text {
            id: textLabel
            visible: control.text !== ""
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - 20 - (check.visible ? check.width : 0))
            text: control.text
            font: control.font
            color: Theme.vdTextPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        VantorIcon {
            id: check
            visible: control.isSelected
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "checkmark"
            size: 11
            color: Theme.vdAccent
        }
    }

    background: Rectangle {
        color: control.fill
        // Inside the row: the menu clips what lies outside it.
        VdFocusRing {
            target: control
            shown: control.visualFocus
            targetRadius: 4
            gap: -3
        }
    }
}
