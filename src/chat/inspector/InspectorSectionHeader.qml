import QtQuick
import Vantor.Design

// The title of a group in the inspector: small, upper case, secondary.
Text {
    property string title: ""

    width: parent ? parent.width : implicitWidth
    leftPadding: 2
    rightPadding: 2
    text: title.toUpperCase()
    font.pixelSize: 11
    font.weight: Font.DemiBold
    color: Theme.vdTextSecondary
    horizontalAlignment: Text.AlignLeft
    elide: Text.ElideRight
}
