import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// An entry of the published files page's menus: its title with a checkmark
// on the current choice, in the destructive colour for a deletion.
MenuItem {
    id: item

    property bool checkedEntry: false
    property bool destructive: false
    property string entryAction: ""
    // The deletion's red as it reads on the row under the pointer (the
    // theme's own fell to 4.2:1 there).
    readonly property color labelColor: destructive
                                        ? Theme.readableText(Theme.vdDestructive,
                                                             Theme.vdActiveBackground)
                                        : Theme.vdTextPrimary

    objectName: "publishedMenu-" + entryAction
    // The current choice reads as checked, as its checkmark shows.
    Accessible.checkable: checkedEntry
    Accessible.checked: checkedEntry
    contentItem: Row {
        spacing: 8
        leftPadding: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            textFormat: Text.PlainText
            font: VdFont.poppins(13)
            color: item.labelColor
        }
        VantorIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: item.checkedEntry
            name: "checkmark"
            size: 11
            color: item.labelColor
        }
    }
}
