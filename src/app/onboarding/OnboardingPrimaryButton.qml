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
    focusPolicy: Qt.NoFocus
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
}
