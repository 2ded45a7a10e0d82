import QtQuick
import QtQuick.Controls.Basic

// Every clickable control of a row and its cards: no look of its own, the
// whole rectangle takes the click; while busy it ignores clicks and is
// drawn at half opacity.
Item {
    id: button

    property bool busy: false
    property string accessibleName: ""
    property string tooltip: ""
    // What a screen reader tells after the name: the tooltip, unless the
    // control says more of what it shows (a row's status under its title).
    property string accessibleDescription: tooltip
    // Also while busy, so a disabled button still tells why.
    readonly property bool hovered: hover.hovered
    default property alias content: holder.data
    signal activated()

    opacity: busy ? 0.5 : 1
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: accessibleDescription
    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.text: tooltip
    ToolTip.delay: 500

    HoverHandler { id: hover }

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
