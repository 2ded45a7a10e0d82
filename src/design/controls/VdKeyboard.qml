pragma Singleton
import QtQuick

// What the keyboard does in lists: the arrow keys go from a row to the row
// before or after it in the same list (Tab goes on out of the list).
QtObject {
    // The nearest scrolling list around `item`, else its parent.
    function listAround(item) {
        for (let p = item.parent; p; p = p.parent) {
            if (p.contentItem !== undefined && p.contentY !== undefined
                    && p.flickableDirection !== undefined)
                return p
        }
        return item.parent
    }

    function contains(ancestor, item) {
        for (let p = item; p; p = p.parent) {
            if (p === ancestor)
                return true
        }
        return false
    }

    // Moves the focus from the row `item` to the next (`forward`) or the
    // previous row of its list; stays at either end.
    function stepAmongRows(item, forward) {
        const list = listAround(item)
        let next = item
        for (let n = 0; n < 40; ++n) {
            next = next.nextItemInFocusChain(forward)
            if (!next || next === item || !contains(list, next))
                return false
            if (next.accessibleRole === Accessible.ListItem) {
                next.forceActiveFocus(Qt.TabFocusReason)
                return true
            }
        }
        return false
    }
}
