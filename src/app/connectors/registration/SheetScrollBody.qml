import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design

// What a connect or registration sheet says and asks, above its buttons:
// as tall as it needs, and scrolled within a window too low for it (the
// sheet's height kept inside the window), so that the buttons stay in view.
// The focus ring of a control the keyboard reaches brings it into view;
// Page Up and Page Down scroll to what no control of its own shows (a QR
// code, the steps under it).
Flickable {
    id: body

    default property alias content: column.data
    property alias spacing: column.spacing
    // The room a focus ring takes outside its control: the content keeps
    // that far inside the scrolled area on every side, so that its clip
    // cuts no ring and no field's outline.
    readonly property real ringRoom: 4

    Layout.fillWidth: true
    Layout.fillHeight: true
    Layout.preferredHeight: column.implicitHeight + 2 * ringRoom
    contentWidth: width
    contentHeight: column.implicitHeight + 2 * ringRoom
    clip: interactive
    interactive: contentHeight > height
    boundsBehavior: Flickable.StopAtBounds
    // Shown for as long as there is more than the sheet shows, so that a
    // person sees there is more to scroll to; the content makes room for it
    // rather than running under it.
    ScrollBar.vertical: ScrollBar {
        id: bar
        policy: body.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }
    readonly property real barRoom: body.interactive ? bar.width + 2 : 0

    // Scrolls just far enough to show `item`, a control inside the content,
    // with the room of its focus ring round it.
    function reveal(item) {
        if (!interactive || !item)
            return
        const box = item.mapToItem(contentItem, 0, 0, item.width, item.height)
        const top = box.y - 2 * ringRoom
        const bottom = box.y + box.height + 2 * ringRoom
        if (top < contentY)
            contentY = Math.max(0, top)
        else if (bottom > contentY + height)
            contentY = Math.max(0, Math.min(contentHeight - height, bottom - height))
    }

    readonly property VdKeyScroller keyScroller: VdKeyScroller {}
    function scrollPage(pages) {
        keyScroller.scrollBy(body, pages * height * 0.8)
    }
    Shortcut {
        enabled: body.interactive && body.visible
        sequences: ["PgUp"]
        onActivated: body.scrollPage(-1)
    }
    Shortcut {
        enabled: body.interactive && body.visible
        sequences: ["PgDown"]
        onActivated: body.scrollPage(1)
    }

    ColumnLayout {
        id: column
        x: body.ringRoom
        y: body.ringRoom
        width: body.width - 2 * body.ringRoom - body.barRoom
        spacing: 18
    }
}
