import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// A menu-style picker of a channel row: the chosen option's label with the
// up-down chevron; a choice that is not choosable is shown but cannot be
// taken.
VdDropdown {
    id: picker

    property real menuWidth: 140
    property ChannelOptionListModel options: null
    property string currentLabel: ""
    signal chosen(string value)

    // One value among several: read as a combo box (named where it is
    // used, by what it chooses), the value chosen its description.
    picksValue: true
    Accessible.description: currentLabel
    Layout.preferredWidth: menuWidth
    triggerMaxWidth: menuWidth
    minWidth: menuWidth
    triggerContent: Component {
        RowLayout {
            spacing: 6
            Text {
                Layout.fillWidth: true
                Layout.maximumWidth: picker.menuWidth - 44
                text: picker.currentLabel
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.vdTextPrimary
                font: VdFont.poppins(13)
            }
            VantorIcon { name: "chevron.up.chevron.down"; size: 12; color: Theme.vdTextSecondary }
        }
    }
    Repeater {
        model: picker.options
        delegate: VdDropdownItem {
            id: option
            required property int index
            required property string value
            required property string label
            required property bool choosable
            required property bool current
            objectName: picker.objectName + "_" + index
            width: Math.max(picker.menuWidth, 180)
            text: label
            enabled: choosable
            opacity: enabled ? 1 : 0.45
            isSelected: current
            onSelect: {
                picker.isPresented = false
                picker.chosen(option.value)
            }
        }
    }
}
