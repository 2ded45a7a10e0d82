import QtQml.Models
import QtQuick
import Vantor.App

// The quick-switch keys: a hidden Ctrl+digit shortcut for each number that a
// visible row holds; the others are switched off. The nine shortcuts stay in
// place while the numbers move, so a number that changes hands is never held
// by two live shortcuts at once (which would make the key ambiguous). Placed
// by the list only while quick switch is active.
Item {
    id: root

    property SidebarQuickSwitchActivator activator: null
    readonly property var usedSlots: activator ? activator.usedSlots : []

    width: 0
    height: 0

    Instantiator {
        objectName: "quickSwitchShortcuts"
        model: 9
        delegate: Shortcut {
            required property int index
            readonly property int slot: index + 1
            sequence: "Ctrl+" + slot.toString()
            context: Qt.WindowShortcut
            enabled: root.usedSlots.indexOf(slot) >= 0
            onActivated: root.activator.activate(slot)
        }
    }
}
