import QtQuick
import QtQuick.Layouts
import Vantor.Design

// A menu-style picker of a channel row: the chosen option's label with the
// up-down chevron; `options` are {value, label, enabled}, a disabled one
// shown but not choosable.
VdDropdown {
    id: picker

    property real menuWidth: 140
    property var options: []
    property int currentIndex: -1
    signal chosen(string value)

    Layout.preferredWidth: menuWidth
    triggerMaxWidth: menuWidth
    minWidth: menuWidth
    triggerContent: Component {
        RowLayout {
            spacing: 6
            Text {
                Layout.fillWidth: true
                Layout.maximumWidth: picker.menuWidth - 44
                text: picker.currentIndex >= 0 && picker.currentIndex < picker.options.length
                      ? picker.options[picker.currentIndex].label : ""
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
            required property var modelData
            required property int index
            objectName: picker.objectName + "_" + index
            width: Math.max(picker.menuWidth, 180)
            text: modelData.label
            enabled: modelData.enabled !== false
            opacity: enabled ? 1 : 0.45
            isSelected: index === picker.currentIndex
            onSelect: {
                picker.isPresented = false
                picker.chosen(modelData.value)
            }
        }
    }
}
