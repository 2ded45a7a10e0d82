import QtQuick
import QtQuick.Controls
import Vantor.Design

// A plain "info" button that opens one explanatory text beside it while
// `isOpen`; dismissing the text clears `isOpen` through `dismissed`.
Item {
    id: info

    property real size: 10
    property string text: ""
    property real textWidth: 280
    property bool isOpen: false
    signal toggled
    signal dismissed

    implicitWidth: size + 4
    implicitHeight: size + 4

    VantorIcon {
        anchors.centerIn: parent
        name: "info.circle"
        size: info.size
        color: Theme.vdTextSecondary
    }
    // Tab reaches it, Space and Return open the text; a screen reader reads
    // the text as its description.
    VdClickable {
        anchors.fill: parent
        accessibleName: qsTrId("Details")
        accessibleDescription: info.text
        checkable: true
        checked: info.isOpen
        focusRadius: width / 2
        onClicked: info.toggled()
    }
    PointerCursor {}

    Popup {
        objectName: info.objectName + "_popover"
        visible: info.isOpen
        x: info.width + 6
        y: (info.height - height) / 2
        padding: 12
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onClosed: if (info.isOpen) info.dismissed()
        background: Rectangle {
            radius: 8
            color: Theme.vdSurface
            border.color: Theme.faded(Theme.vdBorderColor, 0.55)
        }
        contentItem: Text {
            width: info.textWidth - 24
            text: info.text
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            color: Theme.vdTextSecondary
            font: VdFont.poppins(13)
        }
        width: info.textWidth
    }
}
