import QtQuick
import Vantor.Design

// The one keyboard focus ring of the application: a ring in the accent
// colour just outside the control that has the keyboard, in both
// appearances. It also brings that control into view in the scrolling areas
// around it, so that Tab never moves the focus onto something out of sight.
// `shown` says when the control has the keyboard; a control that takes the
// focus on a click passes its `visualFocus` (keyboard focus only). The ring
// lies over its parent, which is the target or an item covering it (a
// control's background). The ring also knows the way through a list: the
// arrow keys go from a row to the row before or after it in the same list.
Rectangle {
    id: ring

    property Item target: parent
    property bool shown: target !== null && target.activeFocus
    property real targetRadius: 6
    // How far outside the control the ring lies.
    property real gap: 2

    x: -gap - border.width
    y: -gap - border.width
    width: target ? target.width + 2 * (gap + border.width) : 0
    height: target ? target.height + 2 * (gap + border.width) : 0
    radius: targetRadius > 0 ? targetRadius + gap + border.width : 0
    z: 1000
    color: "transparent"
    border.width: 2
    border.color: Theme.vdAccent
    visible: shown
    Accessible.ignored: true

    onShownChanged: {
        following = shown
        scroller = shown ? scrollerAround(target) : null
        if (shown)
            reveal()
    }

    // The control stays in view while it has the keyboard and the page's
    // layout moves it (a section above that grows as its data arrives, a
    // window made smaller), until the person scrolls the view themselves
    // (the wheel, a drag, the scroll bar, the keys): then the view stays
    // where they put it. A text taller than the view shows where its caret
    // is, and comes back to it as the caret moves (typing, the arrows).
    property Item scroller: null
    property bool following: false
    // The text being written that the ring stands for: the target, or the
    // field whose background the target is.
    readonly property Item writing: target && target.cursorRectangle !== undefined ? target
            : target && target.parent && target.parent.cursorRectangle !== undefined ? target.parent
            : null
    // True while reveal() itself moves a view.
    property bool revealing: false
    readonly property rect placeInScroller: following && scroller ? placeIn(scroller) : Qt.rect(0, 0, 0, 0)
    // Once the layout's changes of this turn are all in; a timer of the
    // ring's own, which goes with the ring (a call posted for later would
    // still come to a ring destroyed meanwhile).
    onPlaceInScrollerChanged: if (following) followSoon.restart()
    Timer {
        id: followSoon
        interval: 0
        onTriggered: ring.follow()
    }
    Connections {
        target: ring.following ? ring.scroller : null
        function onContentYChanged() { ring.viewMoved() }
        function onContentXChanged() { ring.viewMoved() }
    }
    Connections {
        target: ring.shown ? ring.writing : null
        ignoreUnknownSignals: true
        function onCursorRectangleChanged() {
            if (!ring.caretLeads(ring.scroller))
                return
            ring.following = true
            followSoon.restart()
        }
    }
    function viewMoved() {
        if (!revealing)
            following = false
    }
    function follow() {
        if (!following || !scroller || !target)
            return
        // Any other control taller than the view keeps the place the person
        // scrolled it to.
        if (!caretLeads(scroller) && target.height + 24 > scroller.height)
            return
        reveal()
    }
    // A text being written that is taller than `view`, among other content
    // there: the view follows its caret. (A text that is all its view holds
    // scrolls to its caret on its own.)
    function caretLeads(view) {
        return writing !== null && view !== null && writing.readOnly === false
                && writing.height + 24 > view.height && view.contentHeight > writing.height + 1
    }
    // Where the target (or its caret) lies inside the content of `view`,
    // with the view's size: reading each step's place makes a binding follow
    // the layout.
    function placeIn(view) {
        const caret = caretLeads(view)
        let x = caret ? writing.cursorRectangle.x : 0
        let y = caret ? writing.cursorRectangle.y : 0
        for (let at = caret ? writing : target; at && at !== view.contentItem; at = at.parent) {
            x += at.x
            y += at.y
        }
        return Qt.rect(x, y, view.width, view.height)
    }
    function isScroller(item) {
        return item.contentItem !== undefined && item.contentY !== undefined
                && item.flickableDirection !== undefined
    }
    function scrollerAround(item) {
        for (let p = item ? item.parent : null; p; p = p.parent) {
            if (isScroller(p))
                return p
        }
        return null
    }

    // Scrolls every flickable around the target, innermost first, until the
    // target (with a little room) lies inside it; in the innermost, a text
    // taller than it shows its caret.
    function reveal() {
        if (!target)
            return
        const margin = 12
        let inner = target
        let box = Qt.rect(0, 0, target.width, target.height)
        revealing = true
        for (let p = target.parent; p; p = p.parent) {
            if (!isScroller(p))
                continue
            if (inner === target && caretLeads(p)) {
                inner = writing
                box = writing.cursorRectangle
            }
            const place = inner.mapToItem(p.contentItem, box.x, box.y)
            const top = place.y - margin
            const bottom = place.y + box.height + margin
            const lowest = p.originY + Math.max(0, p.contentHeight - p.height)
            if (p.contentHeight > p.height) {
                if (top < p.contentY)
                    p.contentY = Math.max(p.originY, top)
                else if (bottom > p.contentY + p.height)
                    p.contentY = Math.min(lowest, bottom - p.height)
            }
            const left = place.x - margin
            const right = place.x + box.width + margin
            const rightmost = p.originX + Math.max(0, p.contentWidth - p.width)
            if (p.contentWidth > p.width) {
                if (left < p.contentX)
                    p.contentX = Math.max(p.originX, left)
                else if (right > p.contentX + p.width)
                    p.contentX = Math.min(rightmost, right - p.width)
            }
            inner = p
            box = Qt.rect(0, 0, p.width, p.height)
        }
        revealing = false
    }

    // The nearest scrolling list around `item`, else its parent.
    function listAround(item) {
        return scrollerAround(item) || item.parent
    }

    function isWithin(ancestor, item) {
        for (let p = item; p; p = p.parent) {
            if (p === ancestor)
                return true
        }
        return false
    }

    // A pointer's click on the target (a row of a list): the keyboard's
    // place moves to it, from whatever control had it, so that the ring
    // never stays on the row clicked before. Text being typed (a composer,
    // a search field) keeps the keyboard: what is typed next goes on there.
    function takeFromPointer() {
        if (!target || !target.visible || !target.enabled || target.activeFocus)
            return
        const now = target.Window.activeFocusItem
        if (now && now.cursorPosition !== undefined && now.readOnly === false)
            return
        target.forceActiveFocus(Qt.MouseFocusReason)
    }

    // Moves the focus from the row `item` to the next (`forward`) or the
    // previous row of its list; stays at either end.
    function stepAmongRows(item, forward) {
        const list = listAround(item)
        let next = item
        for (let n = 0; n < 40; ++n) {
            next = next.nextItemInFocusChain(forward)
            if (!next || next === item || !isWithin(list, next))
                return false
            if (next.accessibleRole === Accessible.ListItem) {
                next.forceActiveFocus(Qt.TabFocusReason)
                return true
            }
        }
        return false
    }
}
