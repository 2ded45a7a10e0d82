import QtQuick
import QtQuick.Templates as T

// Gives the focus back to the item that had it when `popup` opened, once
// the popup closes. A popup that takes the keyboard while it is open (its
// `focus` set, so that Escape reaches it) keeps one: on its own, the
// keyboard would go to the window's content instead. A popup that opens on
// hover leaves the focus alone and needs none.
QtObject {
    id: focusReturn

    property T.Popup popup: null
    property Item focusBefore: null
    // Whether the keyboard came to `focusBefore` from the keys (its ring
    // drawn): it goes back the same way, so that the ring shows again.
    property bool keyedBefore: false

    function insidePopup(item) {
        const popupItem = popup && popup.contentItem ? popup.contentItem.parent : null
        for (let at = item; at; at = at.parent)
            if (at === popupItem)
                return true
        return false
    }

    // Puts the keyboard on the popup's first control that Tab reaches and
    // that shows, unless a control inside it has it already: a popup left
    // with the keyboard on itself would have no ring, and a screen reader
    // would read no control. `passes(item)` true skips an item (a
    // destructive answer is never one key away). Its ring shows: a person
    // sees where the keys go.
    function destructive(item) {
        return item.variant === VdButton.Destructive || item.variant === VdButton.DestructiveFilled
    }
    function focusFirstControl(passes) {
        const box = popup && popup.contentItem ? popup.contentItem.parent : null
        if (!box || !popup.visible)
            return
        const now = box.Window.activeFocusItem
        // A control inside has it already, or an item of the popup's content
        // took it on purpose (to answer Escape and Return itself): it stays,
        // unless it has gone from sight (a step of the popup replaced by the
        // next one) or is one to pass by. A destructive answer the popup
        // remembers from its last opening always is: Remove, left with the
        // keyboard when the sheet closed, would be one key away on its next.
        if (now && now !== box && now !== popup.contentItem && insidePopup(now) && now.visible
            && !destructive(now) && !(passes && passes(now))) {
            // Opened again, the popup gives its control the keyboard back
            // itself, for no reason of the keys': its ring shows as the
            // first time.
            if (now.focusReason !== undefined && now.visualFocus === false)
                now.focusReason = Qt.TabFocusReason
            return
        }
        // A popup whose first control is one of its buttons (nothing to
        // type in first) keeps Return for its primary action: the primary
        // button takes the keyboard, as a dialog's default button does.
        let first = null
        let primary = null
        let at = box
        for (let n = 0; n < 200; ++n) {
            at = at.nextItemInFocusChain(true)
            if (!at || at === box || !insidePopup(at))
                break
            if (at.visible && at.enabled && at.width > 0 && at.height > 0 && !(passes && passes(at))) {
                if (!first)
                    first = at
                if (!passes && at.variant === VdButton.Primary) {
                    primary = at
                    break
                }
                if (first.variant === undefined)
                    break
            }
        }
        const chosen = first && first.variant !== undefined && primary ? primary : first
        if (chosen)
            chosen.forceActiveFocus(Qt.TabFocusReason)
    }

    // A control of the popup that has the keyboard and goes from sight (a
    // step of the popup replaced by the next one) hands it on to the
    // popup's first control, as the popup did when it opened: the window's
    // focus keeper leaves a popup to itself, and the keyboard would stay on
    // a control no one sees.
    readonly property Item keyboardAt: popup && popup.visible && popup.contentItem
                                       ? popup.contentItem.Window.activeFocusItem : null
    readonly property Connections hiding: Connections {
        target: focusReturn.keyboardAt && focusReturn.insidePopup(focusReturn.keyboardAt)
                ? focusReturn.keyboardAt : null
        function onVisibleChanged() {
            if (focusReturn.keyboardAt && !focusReturn.keyboardAt.visible)
                Qt.callLater(focusReturn.focusFirstControl)
        }
    }

    readonly property Connections watcher: Connections {
        target: focusReturn.popup
        function onAboutToShow() {
            const owner = focusReturn.popup.parent
            focusReturn.focusBefore = owner ? owner.Window.activeFocusItem : null
            focusReturn.keyedBefore = focusReturn.focusBefore !== null
                    && focusReturn.focusBefore.visualFocus === true
        }
        function onClosed() {
            const item = focusReturn.focusBefore
            focusReturn.focusBefore = null
            const owner = focusReturn.popup.parent
            const now = owner ? owner.Window.activeFocusItem : null
            const window = owner ? owner.Window.window : null
            if (!item || !item.visible) {
                // What had the keyboard went with a popup of its own (the
                // row of a menu that opened this one): the window has given
                // the keyboard back to what opened that menu. The keys
                // brought it there, so its ring shows again.
                if (focusReturn.keyedBefore && now && window && now !== window.contentItem
                        && !focusReturn.insidePopup(now) && now.focusReason !== undefined)
                    now.focusReason = Qt.TabFocusReason
                return
            }
            // A closing handler that has put the keyboard somewhere on
            // purpose keeps it there; left to itself the window gives it to
            // its content.
            if (now && window && now !== window.contentItem && now !== item
                    && !focusReturn.insidePopup(now))
                return
            item.forceActiveFocus(focusReturn.keyedBefore ? Qt.TabFocusReason : Qt.OtherFocusReason)
            // Given back already, by the window's focus keeper, for no
            // reason of the keys': its ring shows all the same.
            if (focusReturn.keyedBefore && item.focusReason !== undefined)
                item.focusReason = Qt.TabFocusReason
        }
    }
}
