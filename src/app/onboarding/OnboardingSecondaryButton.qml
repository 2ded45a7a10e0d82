import QtQuick
import QtQuick.Templates as T
import Vantor.Design

// The fixed-size side action of a step (Back): outlined, tinted on hover.
T.AbstractButton {
    id: control

    property string title: ""
    property string systemImage: ""
    readonly property bool isHovered: hovered

    implicitWidth: 112
    implicitHeight: 44
    width: 112
    height: 44
    hoverEnabled: true
    // Tab reaches it; a click leaves the keyboard where it is.
    focusPolicy: Qt.TabFocus
    Accessible.name: title

    PointerCursor {}

    background: Rectangle {
        radius: 10
        color: control.isHovered ? Theme.faded(Theme.vdTextPrimary, 0.055) : Theme.vdSurface
        border.width: 1
        border.color: Theme.vdBorderColor
    }

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8

            VantorIcon {
                visible: control.systemImage !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: control.systemImage
                size: 14
                strokeWidth: 2.2
                color: Theme.vdTextPrimary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.title
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.Medium
                color: Theme.vdTextPrimary
            }
        }
    }

    // Return and Enter press it as Space does. The focus ring shows
    // that it has the keyboard.
    Keys.onReturnPressed: (event) => control.pressFromKeyboard(event)
    Keys.onEnterPressed: (event) => control.pressFromKeyboard(event)
    function pressFromKeyboard(event) {
        event.accepted = true
        if (!event.isAutoRepeat && enabled)
            clicked()
    }
    VdFocusRing {
        shown: control.visualFocus
        targetRadius: control.background && control.background.radius !== undefined
                      ? control.background.radius : 6
    }
}
