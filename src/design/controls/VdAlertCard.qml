import QtQuick
import Vantor.Design

// The card an alert over the window is drawn on (VdAlertDialog,
// VdConfirmAlert).
Rectangle {
    radius: 12
    color: Theme.vdSurface
    border.color: Theme.vdBorderColor
}
