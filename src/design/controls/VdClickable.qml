import QtQuick
import Vantor.Design

// Anything a person clicks that is drawn by hand rather than as a VdButton: a
// sidebar row, a card, a pill, a small icon. Tab reaches it, Space and
// Return activate it, the focus ring shows it has the keyboard, and assistive
// technology reads its role, name and state and can press it. A click does
// not take the keyboard from where it is (the composer keeps it), but for a
// row of a list: the row clicked takes it from another control (a row, a
// button), so that the ring is never left on a row the person has moved
// on from, and the keys go on from the row they see chosen. Text being
// typed keeps the keyboard all the same.
Item {
    id: control

    signal clicked()

    // What assistive technology reads: the visible label, or the tooltip of
    // an icon.
    property string accessibleName: ""
    property string accessibleDescription: ""
    property int accessibleRole: Accessible.Button
    property bool checkable: false
    property bool checked: false
    property bool selected: false
    // A disclosure (a folding group's header, a "More" row): read as
    // expandable, expanded or collapsed (the item's interface reads these).
    property bool accessibleExpandable: false
    property bool accessibleExpanded: false
    // Off for a caller that handles the pointer itself and only needs the
    // keyboard and the accessible side.
    property bool tapEnabled: true
    // False while the control shows but does nothing (a dimmed button that
    // keeps its tooltip): neither a click nor a key acts, and Tab passes it.
    property bool actionable: true
    // A row of a list whose arrow keys move its selection (a list beside
    // the detail of what is selected): `arrowStep(-1)` or `arrowStep(1)`
    // runs instead of the keyboard going on to the row beside it; the list
    // then gives the keyboard to the row it selected.
    property var arrowStep: null
    // False for a cell of a group that is one Tab stop (a grid of choices
    // whose arrow keys move among its cells): Tab passes it while another
    // cell of the group is the group's stop. It takes the keyboard still.
    property bool tabStop: true
    property alias focusRadius: ring.targetRadius
    // How far outside the control its ring lies: less than none keeps it
    // inside a control that fills a list that clips it.
    property alias focusGap: ring.gap
    readonly property alias pressed: tap.pressed

    function activate() {
        if (enabled && visible && actionable)
            clicked()
    }
    // A pointer's click on a row: the keyboard's place comes with it.
    function takeKeyboardFromPointer() {
        if (accessibleRole === Accessible.ListItem && activeFocusOnTab)
            ring.takeFromPointer()
    }

    // Tab stops at it while it shows and acts. One that has the keyboard
    // as it goes from sight or stops acting keeps its stop until the
    // keyboard has left it (Qt refuses to drop the stop of the item with
    // the keyboard, and the binding would stay stuck on true); Tab skips
    // a hidden item anyway.
    activeFocusOnTab: (enabled && visible && actionable && tabStop) || activeFocus
    Accessible.role: accessibleRole
    Accessible.name: accessibleName
    Accessible.description: accessibleDescription
    // Said only of what Tab stops at: a dimmed control is passed by.
    Accessible.focusable: activeFocusOnTab
    Accessible.checkable: checkable
    Accessible.checked: checked
    Accessible.selectable: accessibleRole === Accessible.ListItem
                           || accessibleRole === Accessible.PageTab
    Accessible.selected: selected
    Accessible.pressed: tap.pressed
    Accessible.onPressAction: activate()
    Accessible.onToggleAction: activate()

    Keys.onSpacePressed: (event) => {
        event.accepted = true
        if (!event.isAutoRepeat)
            activate()
    }
    // Return presses it also in a sheet whose own Return runs its default
    // action (a shortcut would otherwise take the key first).
    Keys.onShortcutOverride: (event) => {
        event.accepted = (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                && (event.modifiers & ~Qt.KeypadModifier) === 0
    }
    Keys.onReturnPressed: (event) => {
        event.accepted = true
        if (!event.isAutoRepeat)
            activate()
    }
    Keys.onEnterPressed: (event) => {
        event.accepted = true
        if (!event.isAutoRepeat)
            activate()
    }

    // A row of a list: the arrow keys go on to the rows beside it.
    function arrow(event, forward) {
        if (accessibleRole !== Accessible.ListItem) {
            event.accepted = false
        } else if (arrowStep) {
            event.accepted = true
            arrowStep(forward ? 1 : -1)
        } else {
            event.accepted = ring.stepAmongRows(control, forward)
        }
    }
    Keys.onUpPressed: (event) => arrow(event, false)
    Keys.onDownPressed: (event) => arrow(event, true)

    TapHandler {
        id: tap
        enabled: control.tapEnabled && control.actionable
        onTapped: {
            control.takeKeyboardFromPointer()
            control.activate()
        }
    }

    VdFocusRing {
        id: ring
        target: control
    }
}
