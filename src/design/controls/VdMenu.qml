import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vantor.Design

// A menu that works from the keyboard as a desktop's menus do. Opened for a
// control by `openFor` (the menu key or Shift+F10 on it) it stands at the
// control, not at the mouse pointer, with its first usable row
// highlighted and holding the keyboard, so that a screen reader reads that
// row at once. The up and down arrows go from row to row past separators
// and dimmed rows, round from the last to the first and back; with no row
// highlighted yet (the menu opened by a click) Down takes the first and Up
// the last. A menu of a bar (`barNeighbours`) hands the left and right
// arrows to `sideways` instead of letting them reach what lies behind it.
// Closing gives the keyboard back to what had it when the menu opened.
Menu {
    id: menu

    // Left and Right are the bar's: `sideways(-1)` or `sideways(1)`.
    property bool barNeighbours: false
    signal sideways(int step)

    // The rows that can be chosen: menu items that are enabled.
    function usable(index) {
        const item = menu.itemAt(index)
        return item !== null && item instanceof T.MenuItem && item.enabled && item.visible
    }
    // The next usable row from `from` in `step`'s direction, round the
    // ends; -1 when there is none.
    function stepFrom(from, step) {
        const count = menu.count
        for (let n = 1; n <= count; ++n) {
            const index = ((from < 0 ? (step > 0 ? -1 : count) : from) + step * n + count * n) % count
            if (usable(index))
                return index
        }
        return -1
    }
    function highlightFirst() {
        // Rows added as the menu opens are laid out into the list first:
        // one not yet in it, given the keyboard, would lose it as the list
        // takes it in and get it back, and a screen reader would hear the
        // row twice.
        if (menu.contentItem instanceof ListView)
            menu.contentItem.forceLayout()
        const first = stepFrom(-1, 1)
        if (first >= 0)
            menu.currentIndex = first
    }
    // Opens the menu at `control`, from the keyboard: under its leading
    // edge, or inside its top for a tall control, so that it stays beside
    // what it is for.
    function openFor(control) {
        if (!control)
            return
        const x = Math.min(12, control.width / 2)
        const y = control.height > 48 ? 12 : control.height
        menu.popup(control, x, y)
        if (menu.visible)
            highlightFirst()
    }

    // One look for every menu: rounded, on the surface, with a hairline
    // edge, its rows drawn by VdMenuItem (a menu's own rows take it too)
    // and its groups parted by VdMenuSeparator. A menu opened near a side
    // of the window is kept a little inside it, its edge in sight.
    topPadding: 5
    bottomPadding: 5
    margins: 8
    delegate: VdMenuItem {}
    background: Rectangle {
        objectName: "menuBackground"
        implicitWidth: 200
        radius: 8
        color: Theme.vdSurface
        border.color: Theme.vdBorderColor
    }

    contentItem: ListView {
        // A screen reader names the menu by its title (the bar's "File"),
        // else by what it is for, as its opener sets the title.
        readonly property string accessiblePopupName: menu.title
        // As wide as its widest row, title and key whole (the background's
        // width is the least).
        implicitWidth: {
            let widest = 0
            for (let i = 0; i < menu.count; ++i) {
                const row = menu.itemAt(i)
                if (row && row.visible)
                    widest = Math.max(widest, row.implicitWidth)
            }
            return widest
        }
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: Window.window
                ? contentHeight + menu.topPadding + menu.bottomPadding > Window.window.height
                : false
        clip: true
        currentIndex: menu.currentIndex

        ScrollIndicator.vertical: ScrollIndicator {}

        // What a row leaves (it takes Space and Return itself) comes here.
        Keys.onUpPressed: (event) => menu.step(event, -1)
        Keys.onDownPressed: (event) => menu.step(event, 1)
        Keys.onLeftPressed: (event) => menu.side(event, -1)
        Keys.onRightPressed: (event) => menu.side(event, 1)
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
                event.accepted = true
                const index = event.key === Qt.Key_Home ? menu.stepFrom(-1, 1) : menu.stepFrom(-1, -1)
                if (index >= 0)
                    menu.currentIndex = index
            }
        }
    }
    function step(event, direction) {
        event.accepted = true
        const index = stepFrom(menu.currentIndex, direction)
        if (index >= 0)
            menu.currentIndex = index
    }
    function side(event, direction) {
        // A row that opens a submenu keeps Qt's own handling of the arrows.
        const item = menu.itemAt(menu.currentIndex) as T.MenuItem
        if (!barNeighbours || (item && item.subMenu && direction > 0)) {
            event.accepted = false
            return
        }
        event.accepted = true
        menu.sideways(direction)
    }

    // A bar's menus give the keyboard back themselves, once the last of
    // them closes.
    readonly property VdFocusReturn focusReturn: VdFocusReturn {
        popup: menu.barNeighbours ? null : menu
    }
}
