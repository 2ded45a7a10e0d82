import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// The hairline between groups of a VdMenu's rows.
MenuSeparator {
    topPadding: 3
    bottomPadding: 3
    contentItem: Rectangle {
        implicitWidth: 190
        implicitHeight: 1
        color: Theme.vdBorderColor
    }
}
