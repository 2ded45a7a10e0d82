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
    readonly property color labelColor: destructive ? Theme.vdDestructive : Theme.vdTextPrimary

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
