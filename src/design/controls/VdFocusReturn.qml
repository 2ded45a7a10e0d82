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

    function insidePopup(item) {
        const popupItem = popup && popup.contentItem ? popup.contentItem.parent : null
        for (let at = item; at; at = at.parent)
            if (at === popupItem)
                return true
        return false
    }

    readonly property Connections watcher: Connections {
        target: focusReturn.popup
        function onAboutToShow() {
            const owner = focusReturn.popup.parent
            focusReturn.focusBefore = owner ? owner.Window.activeFocusItem : null
        }
        function onClosed() {
            const item = focusReturn.focusBefore
            focusReturn.focusBefore = null
            if (!item || !item.visible)
                return
            // A closing handler that has put the keyboard somewhere on
            // purpose keeps it there; left to itself the window gives it to
            // its content.
            const owner = focusReturn.popup.parent
            const now = owner ? owner.Window.activeFocusItem : null
            const window = owner ? owner.Window.window : null
            if (now && window && now !== window.contentItem && !focusReturn.insidePopup(now))
                return
            item.forceActiveFocus()
        }
    }
}
