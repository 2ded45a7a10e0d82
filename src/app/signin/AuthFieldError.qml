import QtQuick
import Vantor.Design

// The short error line under one field: an alert mark and the message. A
// screen reader reads it as it shows; the field it belongs to carries it
// as its description too.
VantorIconLabel {
    property string message: ""

    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    text: message
    vantorIcon: "exclamationmark.circle.fill"
    size: 12
    color: Theme.vdDestructive
    font.family: VdFont.vdBody.family
    font.pixelSize: 11
}
