import QtQuick
import Vantor.Design

// The short error line under one field: an alert mark and the message.
VantorIconLabel {
    property string message: ""

    text: message
    vantorIcon: "exclamationmark.circle.fill"
    size: 12
    color: Theme.vdDestructive
    font.family: VdFont.vdBody.family
    font.pixelSize: 11
}
