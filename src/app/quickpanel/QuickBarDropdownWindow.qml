import QtQuick
import QtQuick.Window
import Vantor.App

// One dropdown of the quick bar: a frameless window around the picker's
// content, which gets `dismiss`. The controller sizes, places and shows it.
Window {
    id: dropdown

    property Component content: null
    readonly property real naturalHeight: container.naturalHeight

    signal heightReported(real height)
    signal dismissRequested()

    function dismiss() {
        dropdown.dismissRequested()
    }

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "transparent"
    width: 260
    height: 1
    title: "Vantor Dadeziz"

    DropdownContainer {
        id: container
        objectName: "quickBarDropdownContainer"
        anchors.fill: parent
        onContentHeightReported: function (height) { dropdown.heightReported(height) }

        Loader {
            objectName: "quickBarDropdownContent"
            width: 260
            sourceComponent: dropdown.content
            // Opened from the keyboard, the chosen row (else the first)
            // has it at once, so that a screen reader reads that row;
            // opened by a click, the arrows start from the ends.
            onLoaded: {
                item.dismiss = dropdown.dismiss
                if (item.keyed)
                    container.focusFirst()
                else
                    container.forceActiveFocus(Qt.PopupFocusReason)
            }
        }
    }
}
