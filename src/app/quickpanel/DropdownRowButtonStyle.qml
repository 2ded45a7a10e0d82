import QtQuick

// A row button of the quick bar's dropdowns: the label stretched to the full
// width, over a rounded highlight inset 4 from both sides that shows white at
// 12 % while hovered or pressed. Adds no padding of its own.
Item {
    id: row

    default property alias label: holder.data
    property bool hovering: hover.hovered
    readonly property bool pressed: tap.pressed
    readonly property bool highlighted: hovering || pressed

    signal clicked()

    width: parent ? parent.width : implicitWidth
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Rectangle {
        objectName: "dropdownRowHighlight"
        x: 4
        width: parent.width - 8
        height: parent.height
        radius: 6
        color: Qt.rgba(1, 1, 1, row.highlighted ? 0.12 : 0)
        // Hovering eases out over 0.12 s; a press shows at once.
        Behavior on color {
            enabled: !row.pressed
            ColorAnimation { duration: 120; easing.type: Easing.OutQuad }
        }
    }

    Item {
        id: holder
        width: parent.width
        height: childrenRect.height
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        id: tap
        onTapped: row.clicked()
    }
}
