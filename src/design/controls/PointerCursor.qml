import QtQuick

// Shows the pointing-hand cursor while the pointer is over the parent item.
// Place it inside any clickable item.
HoverHandler {
    cursorShape: Qt.PointingHandCursor
}
