import QtQuick
import Vantor.Design

// An 8-point dot: the success colour when online, secondary text otherwise.
Rectangle {
    property bool isOnline: false
    implicitWidth: 8
    implicitHeight: 8
    width: 8
    height: 8
    radius: 4
    color: isOnline ? Theme.vdSuccess : Theme.vdTextSecondary
}
