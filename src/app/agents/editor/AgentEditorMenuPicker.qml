import QtQuick
import QtQuick.Layouts
import Vantor.Design

// A pop-up menu picker drawn like a field: the chosen entry's title and a
// chevron; the menu lists `options` ({ title }) with a check at the chosen
// one. The host says which entry is chosen (`currentIndex`, -1 for none)
// and applies `chosen(index)`; the picker keeps no value of its own.
Item {
    id: picker

    property var options: []
    property int currentIndex: -1
    // Shown while no entry is chosen.
    property string placeholder: ""
    // What the picker chooses (the title beside it): its name to a screen
    // reader, which reads it as a combo box with the chosen entry's title.
    property string label: ""
    readonly property string shownText: currentIndex >= 0 && currentIndex < options.length
                                        ? options[currentIndex].title : placeholder
    readonly property bool isOpen: menu.isPresented

    signal chosen(int index)

    // Chooses as a click on the entry does.
    function choose(index) {
        if (index >= 0 && index < options.length)
            picker.chosen(index)
    }

    implicitWidth: 200
    implicitHeight: 30

    VdFieldChrome {
        anchors.fill: parent
        variant: VdFieldChrome.Subtle
        focused: menu.isPresented
    }
    Rectangle {
        anchors.fill: parent
        radius: 6
        color: pickerHover.hovered ? Theme.vdHoverBackground : "transparent"
    }
    VdDropdown {
        id: menu
        anchors.fill: parent
        minWidth: width
        plainTrigger: true
        picksValue: true
        Accessible.name: picker.label
        Accessible.description: picker.shownText
        Repeater {
            model: picker.options
            VdDropdownItem {
                required property var modelData
                required property int index
                objectName: picker.objectName + "_" + index
                text: modelData.title
                isSelected: index === picker.currentIndex
                // The choice may rebuild the options and with them this
                // row, so it is applied once the row's click has ended.
                onSelect: {
                    const chosenIndex = index
                    Qt.callLater(function () { picker.choose(chosenIndex) })
                }
            }
        }
    }
    Text {
        objectName: picker.objectName + "Label"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: picker.shownText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: VdFont.poppins(13)
        color: Theme.vdTextPrimary
    }
    VantorIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.up.chevron.down"
        size: 12
        color: Theme.vdTextSecondary
    }
    HoverHandler {
        id: pickerHover
        cursorShape: Qt.PointingHandCursor
    }
}
