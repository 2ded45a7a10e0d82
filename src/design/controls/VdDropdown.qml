import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Vantor.Design

// A trigger button that opens a menu of VdDropdownItem rows beside it. The
// rows go in as children; a row's click closes the menu after its action.
Item {
    id: root

    // The names carry "Edge": plain Top and Bottom would be the item's own
    // transform-origin values.
    enum Edge {
        TopEdge,
        LeadingEdge,
        BottomEdge,
        TrailingEdge
    }

    // The trigger is at most this wide when set (> 0).
    property real triggerMaxWidth: -1
    // The menu is at least this wide when set (> 0).
    property real minWidth: -1
    // The side of the trigger the menu opens on.
    property int arrowEdge: VdDropdown.BottomEdge
    // True: the trigger label alone, without button chrome.
    property bool plainTrigger: false
    property string text: ""
    property string iconName: ""
    // A custom trigger label in place of text and icon.
    property Component triggerContent: null
    property bool isPresented: false
    // A picker of one value among several (its text the value chosen): read
    // as a combo box named by its own name (the label beside it), the value
    // its description, rather than as a button named by the value.
    property bool picksValue: false
    // True from the menu's first opening on: rows made from a model can
    // wait for it (`model: hasOpened ? rows : []`), since a menu that
    // never opens in a run need not make them with the window.
    property bool hasOpened: false

    // The words of the row just chosen in a picker, read by the trigger
    // until the host's choice is applied (empty otherwise).
    property string chosenLabel: ""
    function forgetChosenLabel() {
        chosenLabel = ""
    }

    default property alias content: menuColumn.data
    readonly property alias menu: popup

    // A custom label sizes the trigger like text and icon do.
    readonly property real triggerIdealWidth: triggerContent
            ? customTrigger.implicitWidth + trigger.leftPadding + trigger.rightPadding
            : trigger.implicitWidth
    implicitWidth: triggerMaxWidth > 0 ? Math.min(triggerIdealWidth, triggerMaxWidth) : triggerIdealWidth
    implicitHeight: triggerContent
            ? Math.max(trigger.implicitHeight, customTrigger.implicitHeight + trigger.topPadding + trigger.bottomPadding)
            : trigger.implicitHeight

    VdButton {
        id: trigger
        width: parent.width
        height: parent.height
        variant: VdButton.Ghost
        // A click leaves the keyboard where it was (a composer's editor
        // keeps it once the menu closes); Tab still reaches the trigger.
        focusPolicy: Qt.TabFocus
        text: root.triggerContent ? "" : root.text
        iconName: root.triggerContent ? "" : root.iconName
        leftPadding: root.plainTrigger ? 0 : 12
        rightPadding: root.plainTrigger ? 0 : 12
        topPadding: root.plainTrigger ? 0 : 6
        bottomPadding: root.plainTrigger ? 0 : 6
        background.visible: !root.plainTrigger
        onClicked: root.isPresented = !root.isPresented
        // The dropdown's own name (an icon's or a custom label's) is the
        // trigger's: assistive technology reads it on the button. A picker
        // reads as a combo box; any other trigger as a button that opens a
        // menu, so that a screen reader tells a menu is to come.
        readonly property int accessibleRole: root.picksValue ? Accessible.ComboBox : Accessible.ButtonMenu
        Accessible.name: root.Accessible.name !== "" ? root.Accessible.name : root.text
        Accessible.description: root.chosenLabel !== "" ? root.chosenLabel
                              : root.Accessible.description !== "" || root.Accessible.name === ""
                                ? root.Accessible.description : root.text
        Loader {
            id: customTrigger
            active: root.triggerContent !== null
            sourceComponent: root.triggerContent
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - parent.leftPadding - parent.rightPadding)
        }
    }

    // Where the menu opens, worked out each time it opens: on `arrowEdge`
    // when it fits there, else where it fits, never past the window's edge
    // (VdDropdownPlacement). `menuRoom` is the room on that side; a long
    // list of rows fits itself into `menuContentRoom` (the pickers do).
    property int openEdge: arrowEdge
    property real menuRoom: Infinity
    // The trigger's place in the window and the window's size when the
    // menu opened; the menu is kept inside the window as its size settles.
    property point triggerInWindow: Qt.point(0, 0)
    property size windowSize: Qt.size(0, 0)
    readonly property real menuContentRoom: menuRoom - popup.topPadding - popup.bottomPadding
    readonly property bool opensVertically: openEdge === VdDropdown.TopEdge || openEdge === VdDropdown.BottomEdge

    // Gives the keyboard to the trigger: after what a choice in the menu
    // opened (an alert) closes, the keyboard is back where the choice was made.
    function focusTrigger(reason) {
        trigger.forceActiveFocus(reason)
    }

    function placeMenu() {
        const win = root.Window.window
        if (!win) {
            root.openEdge = root.arrowEdge
            root.windowSize = Qt.size(0, 0)
            return
        }
        const corner = root.mapToItem(null, 0, 0)
        root.triggerInWindow = Qt.point(corner.x, corner.y)
        root.windowSize = Qt.size(win.width, win.height)
        const placement = VdDropdownPlacement.place(Qt.rect(corner.x, corner.y, root.width, root.height),
                                                    Qt.size(popup.implicitWidth, popup.implicitHeight),
                                                    root.windowSize, root.arrowEdge)
        root.openEdge = placement.edge
        root.menuRoom = placement.room
    }

    T.Popup {
        id: popup
        visible: root.isPresented
        // The menu takes the keyboard while it is open, so Escape closes it;
        // the focus goes back where it was.
        focus: true
        VdFocusReturn { popup: popup }
        onAboutToShow: {
            // Opened from the keys (the trigger takes no keyboard on a
            // click): the row the keyboard starts on shows its ring.
            menuColumn.keyed = trigger.activeFocus
            // Opened while scrolled out of sight (a screen reader opens a
            // control it lists, wherever it is): the trigger comes into
            // view first, so that the menu opens beside it inside the
            // window rather than past the window's edge.
            trigger.revealInView()
            if (!root.hasOpened) {
                // The rows that waited are made now, and laid out before
                // the menu's size is read for its place.
                root.hasOpened = true
                menuColumn.forceLayout()
            }
            root.placeMenu()
        }
        // The keyboard starts on the chosen row, else the first; the arrow
        // keys walk the rows.
        onOpened: menuColumn.focusFirst()
        onClosed: {
            root.isPresented = false
            root.menuRoom = Infinity
        }
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        padding: 0
        topPadding: 4
        bottomPadding: 4
        clip: true
        // The template sizes nothing by itself: the menu is as large as its
        // rows (as wide as the widest, or minWidth), plus the padding, and
        // no taller than the room it opens into.
        contentWidth: Math.max(root.minWidth, menuColumn.widestRow)
        contentHeight: menuColumn.implicitHeight
        implicitWidth: contentWidth + leftPadding + rightPadding
        implicitHeight: contentHeight + topPadding + bottomPadding
        height: root.opensVertically ? Math.min(implicitHeight, Math.max(0, root.menuRoom)) : implicitHeight
        readonly property real gap: 4
        x: {
            switch (root.openEdge) {
            case VdDropdown.LeadingEdge:
                return -width - gap
            case VdDropdown.TrailingEdge:
                return root.width + gap
            default:
                return VdDropdownPlacement.crossOffset(root.triggerInWindow.x, root.width, width, root.windowSize.width)
            }
        }
        y: {
            switch (root.openEdge) {
            case VdDropdown.TopEdge:
                return -height - gap
            case VdDropdown.BottomEdge:
                return root.height + gap
            default:
                return VdDropdownPlacement.crossOffset(root.triggerInWindow.y, root.height, height, root.windowSize.height)
            }
        }

        contentItem: Column {
            id: menuColumn
            property bool keyed: false
            // The popup is read as the menu it is, named as its trigger
            // is, not as a dialog without a name.
            readonly property int accessiblePopupRole: Accessible.PopupMenu
            readonly property string accessiblePopupName: trigger.Accessible.name
            // Its rows are the values of a picker: each says if it is chosen.
            readonly property bool vdPicksValue: root.picksValue
            // The rows close the menu through this.
            function vdDismiss() {
                popup.close()
            }
            // A row of a picker was chosen: the trigger reads its words
            // until the host has applied the choice, which a host does once
            // the row's click is over (the row may go with it). The keyboard
            // goes back to the trigger as the menu closes, and a screen
            // reader reads the value chosen there, not the one before.
            function vdChose(label) {
                if (!root.picksValue || label === "")
                    return
                root.chosenLabel = label
                Qt.callLater(root.forgetChosenLabel)
            }
            // The popup gives the column its content width; every row
            // takes that width.
            readonly property real widestRow: {
                let w = 0
                for (let i = 0; i < children.length; ++i)
                    w = Math.max(w, children[i].implicitWidth)
                return w
            }
            onWidthChanged: layoutRows()
            onChildrenChanged: layoutRows()
            Component.onCompleted: layoutRows()
            Keys.onUpPressed: vdStepFocus(null, -1)
            Keys.onDownPressed: vdStepFocus(null, 1)
            Keys.onTabPressed: vdStepFocus(null, 1)
            Keys.onBacktabPressed: vdStepFocus(null, -1)
            // The rows that take the keyboard, top to bottom, however deep
            // they stand (a picker's rows are in a list of their own).
            function keyboardRows() {
                const rows = []
                const visit = (item) => {
                    for (let i = 0; i < item.children.length; ++i) {
                        const child = item.children[i]
                        if (!child.visible || !child.enabled)
                            continue
                        if (child.activeFocusOnTab && typeof child.stepInMenu === "function")
                            rows.push(child)
                        else
                            visit(child)
                    }
                }
                visit(menuColumn)
                const top = (row) => row.mapToItem(menuColumn, 0, 0).y
                rows.sort((a, b) => top(a) - top(b))
                return rows
            }
            function focusFirst() {
                const rows = keyboardRows()
                const chosen = rows.find(row => row.isSelected)
                const first = chosen || rows[0]
                if (first)
                    first.forceActiveFocus(keyed ? Qt.TabFocusReason : Qt.PopupFocusReason)
                else
                    forceActiveFocus(Qt.PopupFocusReason)
            }
            // Moves the keyboard from `row` (null: none yet) to the next row
            // in `step`'s direction, wrapping round.
            function vdStepFocus(row, step) {
                const rows = keyboardRows()
                if (rows.length === 0)
                    return
                const at = row ? rows.indexOf(row) : -1
                const next = at < 0 ? (step > 0 ? 0 : rows.length - 1)
                                    : (at + step + rows.length) % rows.length
                rows[next].forceActiveFocus(Qt.TabFocusReason)
            }
            function layoutRows() {
                for (let i = 0; i < children.length; ++i)
                    children[i].width = width
            }
        }

        background: Rectangle {
            color: Theme.vdSurface
            radius: 8
            border.width: 0.5
            border.color: Theme.vdBorderColor
        }
    }
}
