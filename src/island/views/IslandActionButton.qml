import QtQuick

// Every clickable control of a row and its cards: no look of its own, the
// whole rectangle takes the click; while busy it ignores clicks and is
// drawn at half opacity.
Item {
    id: button

    property bool busy: false
    property string accessibleName: ""
    property string tooltip: ""
    readonly property bool hovered: area.containsMouse
    default property alias content: holder.data
    signal activated()

    opacity: busy ? 0.5 : 1
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: tooltip

    Item {
        id: holder
        anchors.fill: parent
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: !button.busy
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }
}
