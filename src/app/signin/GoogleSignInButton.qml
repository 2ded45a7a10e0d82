import QtQuick
import QtQuick.Templates as T
import Vantor.Design

// The "Sign in with Google" button of the welcome and browser sign-in
// screens: the provider's mark and the title on the surface colour, with a
// thin border and a soft shadow. Dimmed while disabled.
T.Button {
    id: control

    property string title: ""

    implicitWidth: 280
    implicitHeight: 44
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: title
    opacity: enabled ? 1 : 0.5

    background: Item {
        // Black at 8 %, 2 points soft, 1 point down.
        Rectangle {
            x: 0
            y: 1
            width: parent.width
            height: parent.height
            radius: 9
            color: Qt.rgba(0, 0, 0, 0.08)
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: control.hovered && control.enabled ? Theme.vdHoverBackground : Theme.vdSurface
            border.width: 1
            border.color: Theme.vdBorderColor
        }
    }

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 12
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                sourceSize: Qt.size(36, 36)
                source: "qrc:/Vantor/Design/bundle/GoogleLogo.svg"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.title
                textFormat: Text.PlainText
                font.family: VdFont.vdBody.family
                font.pixelSize: 14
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
        targetRadius: 8
    }
}
