import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Vantor.Design

// A sheet over the window: modal, over the window's overlay, with the one
// backdrop every sheet and alert shares (VdBackdrop). Sheets set their own
// size, padding, background and closing rules; the dimming is the same for
// all, whatever style the file that declares one imports. An open sheet has
// the keyboard: what is typed must not reach the page behind it, where Tab
// and Space would press controls the backdrop hides. Closed, it gives the
// keyboard back to what had it, so that typing goes on where it was.
Popup {
    id: sheet
    parent: Overlay.overlay
    modal: true
    focus: true
    readonly property VdFocusReturn focusReturn: VdFocusReturn { popup: sheet }
    // The most of the window's height a sheet may take: 12 from its top and
    // bottom, so that a sheet of a low window stays inside it, what does not
    // fit scrolling within (`height: Math.min(implicitHeight, heightInWindow)`).
    readonly property real heightInWindow: parent ? parent.height - 24 : Infinity
    // The keyboard on the sheet's first control, not on the sheet itself,
    // once what the sheet shows first has been made.
    onOpened: Qt.callLater(focusReturn.focusFirstControl)
    // What a screen reader calls the sheet: its title. A popup is no item
    // and takes no accessible name of its own; its item, a page, is named
    // by its title.
    property string accessibleName: ""
    function nameItem() {
        const item = contentItem ? contentItem.parent : null
        if (item && item.title !== undefined)
            item.title = accessibleName
    }
    onAccessibleNameChanged: nameItem()
    onContentItemChanged: nameItem()
    Component.onCompleted: nameItem()
    Overlay.modal: VdBackdrop {}
    Overlay.modeless: VdBackdrop {}
}
