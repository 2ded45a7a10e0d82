import QtQuick

// Scrolls a view from the keys while the keyboard stays on a control beside
// it (a sheet's buttons): what the view cannot show at once is read all the
// same. The arrows go by a line, Page Up and Page Down by a page of the
// view, Home and End to either end; keys with a modifier are left alone.
QtObject {
    readonly property real line: 40

    // How far `event`'s key takes `flick`; undefined for a key that does
    // not scroll.
    function stepFor(event: KeyEvent, flick: Flickable): var {
        if (!flick || event.modifiers !== Qt.NoModifier)
            return undefined
        switch (event.key) {
        case Qt.Key_Up: return -line
        case Qt.Key_Down: return line
        case Qt.Key_PageUp: return -(flick.height - line)
        case Qt.Key_PageDown: return flick.height - line
        case Qt.Key_Home: return -Infinity
        case Qt.Key_End: return Infinity
        }
        return undefined
    }
    // Moves `flick` by `by`, within its ends; whether it moved.
    function scrollBy(flick: Flickable, by: real): bool {
        if (!flick)
            return false
        const lowest = Math.max(0, flick.contentHeight - flick.height)
        const to = Math.max(0, Math.min(lowest, flick.contentY + by))
        if (to === flick.contentY)
            return false
        flick.contentY = to
        return true
    }
}
