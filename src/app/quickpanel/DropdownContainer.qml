import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.App

// The frame of every quick bar dropdown: 260 wide, the content scrolling
// once it is taller than the window, the dark menu fill clipped to rounded
// corners with a fine white edge. It reports the content's natural height
// whenever it changes, the first layout included. It moves the keyboard
// between the content's rows: the up and down arrows go from row to row,
// round from the last to the first and back; with no row holding the
// keyboard yet (the dropdown opened by a click) Down takes the first and Up
// the last.
Item {
    id: container

    // The dropdown's content: one item, laid out at 260 wide.
    default property alias content: column.data
    readonly property real naturalHeight: column.implicitHeight

    signal contentHeightReported(real height)

    onNaturalHeightChanged: container.contentHeightReported(naturalHeight)
    Component.onCompleted: container.contentHeightReported(naturalHeight)

    // The rows that take the keyboard and show, top to bottom, however deep
    // they stand.
    function keyboardRows() {
        const rows = []
        const visit = (item) => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (!child.visible || !child.enabled)
                    continue
                if (child.activeFocusOnTab && typeof child.stepInMenu === "function")
                    rows.push(child)
                else
                    visit(child)
            }
        }
        visit(column)
        const top = (row) => row.mapToItem(column, 0, 0).y
        rows.sort((a, b) => top(a) - top(b))
        return rows
    }
    // Gives the keyboard to the chosen row, else the first; the container
    // keeps it when there is no row.
    function focusFirst() {
        const rows = keyboardRows()
        const first = rows.find(row => row.chosen) || rows[0]
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
        else
            container.forceActiveFocus(Qt.PopupFocusReason)
    }
    // Moves the keyboard from `row` (null: none yet) to the next row in
    // `step`'s direction, round the ends.
    function vdStepFocus(row, step) {
        const rows = keyboardRows()
        if (rows.length === 0)
            return
        const at = row ? rows.indexOf(row) : -1
        const next = at < 0 ? (step > 0 ? 0 : rows.length - 1)
                            : (at + step + rows.length) % rows.length
        rows[next].forceActiveFocus(Qt.TabFocusReason)
    }

    Keys.onUpPressed: container.vdStepFocus(null, -1)
    Keys.onDownPressed: container.vdStepFocus(null, 1)

    Rectangle {
        id: clip
        anchors.fill: parent
        radius: 10
        color: "transparent"
        clip: true
        layer.enabled: false

        MenuMaterialBackground {
            anchors.fill: parent
            alwaysDark: true
            radius: 10
        }

        Flickable {
            id: scroller
            objectName: "quickBarDropdownScroller"
            anchors.fill: parent
            contentWidth: 260
            contentHeight: column.implicitHeight
            clip: true
            // Bounces only when there is something to scroll.
            boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds
                                                   : Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: scroller.contentHeight > scroller.height ? ScrollBar.AsNeeded
                                                                 : ScrollBar.AlwaysOff
            }

            Column {
                id: column
                width: 260
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.10)
    }
}
