pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// The published files page's filter or page-size menu: its choices in order,
// a checkmark on the current one. Each entry reports its choice's value.
VdMenu {
    id: menu

    property OptionListModel options: null
    signal chosen(string value)

    // Opens under `control`. From the keyboard the current choice is
    // highlighted and holds the keyboard, so that Return keeps it and the
    // arrows start from it; a click highlights nothing.
    function openBelow(control, fromKeyboard) {
        menu.popup(control, 0, control.height + 4)
        if (!fromKeyboard || !menu.visible)
            return
        for (let at = 0; at < menu.count; ++at) {
            const entry = menu.itemAt(at) as PublishedFilesMenuItem
            if (entry && entry.checkedEntry) {
                menu.currentIndex = at
                return
            }
        }
        menu.highlightFirst()
    }

    Repeater {
        model: menu.options
        // OptionListModel's roles.
        PublishedFilesMenuItem {
            required property string title
            required property string value
            required property bool isSelected
            text: title
            entryAction: value
            checkedEntry: isSelected
            onTriggered: menu.chosen(value)
        }
    }
}
