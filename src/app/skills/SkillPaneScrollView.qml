import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// The scrolling body of a skill pane beside the list. With the keyboard on
// one of its buttons, what the pane cannot show at once (a low window) is
// read from the keys as well: the arrows by a line, Page Up and Page Down
// by a page, Home and End to either end. A key that moves nothing goes on
// to the items around it.
ScrollView {
    id: pane

    contentWidth: availableWidth

    VdKeyScroller { id: keyScroller }
    Keys.onPressed: (event) => {
        const flick = pane.contentItem as Flickable
        const by = keyScroller.stepFor(event, flick)
        if (by !== undefined)
            event.accepted = keyScroller.scrollBy(flick, by)
    }
}
