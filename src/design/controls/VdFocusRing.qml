import QtQuick
import Vantor.Design

// The one keyboard focus ring of the application: a ring in the accent
// colour just outside the control that has the keyboard, in both
// appearances. It also brings that control into view in the scrolling areas
// around it, so that Tab never moves the focus onto something out of sight.
// `shown` says when the control has the keyboard; a control that takes the
// focus on a click passes its `visualFocus` (keyboard focus only). The ring
// lies over its parent, which is the target or an item covering it (a
// control's background).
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

    onShownChanged: if (shown) reveal()

    // Scrolls every flickable around the target, innermost first, until the
    // target (with a little room) lies inside it.
    function reveal() {
        const margin = 12
        let inner = target
        for (let p = target ? target.parent : null; p; p = p.parent) {
            if (p.contentItem === undefined || p.contentY === undefined
                    || p.flickableDirection === undefined)
                continue
            const place = inner.mapToItem(p.contentItem, 0, 0)
            const top = place.y - margin
            const bottom = place.y + inner.height + margin
            const lowest = p.originY + Math.max(0, p.contentHeight - p.height)
            if (p.contentHeight > p.height) {
                if (top < p.contentY)
                    p.contentY = Math.max(p.originY, top)
                else if (bottom > p.contentY + p.height)
                    p.contentY = Math.min(lowest, bottom - p.height)
            }
            const left = place.x - margin
            const right = place.x + inner.width + margin
            const rightmost = p.originX + Math.max(0, p.contentWidth - p.width)
            if (p.contentWidth > p.width) {
                if (left < p.contentX)
                    p.contentX = Math.max(p.originX, left)
                else if (right > p.contentX + p.width)
                    p.contentX = Math.min(rightmost, right - p.width)
            }
            inner = p
        }
    }
}
