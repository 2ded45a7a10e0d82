import QtQuick
import QtQuick.Templates as T
import Vantor.Design

// The full-width primary action of the e-mail forms: enabled, disabled
// (dimmed) or busy (dimmed, with a spinner); inactive in the last two.
T.Button {
    id: control

    property string title: ""
    property bool isBusy: false
    property bool isEnabled: true
    readonly property bool inactive: !isEnabled || isBusy

    enabled: !inactive
    implicitHeight: 44
    implicitWidth: 200
    hoverEnabled: true
    Accessible.name: title

    background: Rectangle {
        radius: 8
        color: Theme.vdTextPrimary
        opacity: control.inactive ? 0.4 : 1
    }

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8

            VantorIcon {
                objectName: "busySpinner"
                visible: control.isBusy
                anchors.verticalCenter: parent.verticalCenter
                name: "loaderCircle"
                size: 14
                strokeWidth: 2.25
                color: Theme.vdSurface
                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 900
                    loops: Animation.Infinite
                    running: control.isBusy && control.visible
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.title
                textFormat: Text.PlainText
                font.family: VdFont.vdBody.family
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.vdSurface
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
