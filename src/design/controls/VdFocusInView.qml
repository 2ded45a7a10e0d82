import QtQuick

// Keeps the control that has the keyboard in view in `flickable`: when the
// keyboard moves to a control inside it, and when `reveal()` is called (the
// content grew or shrank under the control), the flickable scrolls just far
// enough to show it, with `margin` round it. Nothing moves while `active` is
// false or the content fits.
QtObject {
    id: keeper

    property Flickable flickable: null
    property bool active: true
    property real margin: 8

    // Brings `item` (the control with the keyboard, by default) into view,
    // when it lies inside the flickable.
    function reveal(item) {
        const at = item === undefined && flickable ? flickable.Window.activeFocusItem : item
        if (!active || !at || !flickable || !flickable.interactive)
            return
        const content = flickable.contentItem
        let up = at
        while (up && up !== content)
            up = up.parent
        if (!up)
            return
        const box = at.mapToItem(content, 0, 0, at.width, at.height)
        const top = box.y - margin
        const bottom = box.y + box.height + margin
        if (top < flickable.contentY)
            flickable.contentY = Math.max(0, top)
        else if (bottom > flickable.contentY + flickable.height)
            flickable.contentY = Math.min(flickable.contentHeight - flickable.height,
                                          bottom - flickable.height)
    }

    readonly property Connections watch: Connections {
        target: keeper.flickable ? keeper.flickable.Window.window : null
        function onActiveFocusItemChanged() {
            keeper.reveal()
        }
    }
}
