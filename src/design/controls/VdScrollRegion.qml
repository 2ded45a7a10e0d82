import QtQuick
import QtQuick.Controls

// A region of a page that scrolls as a plain flickable, not a focus scope:
// it is read as the region it is (named by its user), never as what has the
// keyboard while one of its controls has it. The arrows, Page Up and Down,
// Home and End that no control inside takes scroll it, taken even at an
// end so that they never move a selection behind; the control the keyboard
// moves to comes into view. Its user sets `contentHeight`.
Flickable {
    id: region

    contentWidth: width
    interactive: contentHeight > height
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    Accessible.role: Accessible.Pane
    ScrollBar.vertical: ScrollBar {
        policy: region.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
    }
    readonly property VdKeyScroller keyScroller: VdKeyScroller {}
    readonly property VdFocusInView focusInView: VdFocusInView {
        flickable: region
        active: region.visible
    }
    Keys.onPressed: (event) => {
        const by = keyScroller.stepFor(event, region)
        if (by === undefined)
            return
        event.accepted = true
        keyScroller.scrollBy(region, by)
    }
}
