import QtQuick
import QtQuick.Templates as T
import Vantor.Design

// The full-width main action of a step: dimmed to 28 % and inactive while
// not enabled or busy; busy shows a spinner before the title.
T.AbstractButton {
    id: control

    property string title: ""
    property string systemImage: ""
    property bool isEnabled: true
    property bool isBusy: false
    readonly property bool inactive: !isEnabled || isBusy

    enabled: !inactive
    implicitWidth: 200
    implicitHeight: 44
    // Tab reaches it; a click leaves the keyboard where it is.
    focusPolicy: Qt.TabFocus
    Accessible.name: title

    background: Rectangle {
        radius: 10
        color: Theme.vdTextPrimary
        opacity: control.inactive ? 0.28 : 1
    }

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8

            VantorIcon {
                objectName: "primaryBusySpinner"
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
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.vdSurface
            }
            VantorIcon {
                visible: control.systemImage !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: control.systemImage
                size: 14
                strokeWidth: 2.2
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
