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
