import QtQuick
import Vantor.Design

// The window-shot pill: the application's icon (or a generic window
// symbol) and the caption on a white capsule edged and shadowed in the
// brand accent. A click asks for a screenshot of the window.
Item {
    id: pill

    property string appName: ""
    // An image address of the application's icon, or "".
    property string iconSource: ""

    signal tap()

    implicitWidth: capsule.width + 12
    implicitHeight: capsule.height + 12

    // The shadow: the accent at 0.22, 7 soft, 2 below.
    Rectangle {
        x: capsule.x - 1
        y: capsule.y + 2
        width: capsule.width + 2
        height: capsule.height + 1
        radius: height / 2
        color: Theme.faded(Theme.vdBrandAccent, 0.10)
    }

    Rectangle {
        id: capsule
        x: 6
        y: 6
        width: label.implicitWidth + 22
        height: label.implicitHeight + 14
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.97)
        border.width: 1
        border.color: Theme.faded(Theme.vdBrandAccent, 0.22)

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 7

            Item {
                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter
                VdRoundedImage {
                    objectName: "windowShotPillIcon"
                    anchors.fill: parent
                    visible: pill.iconSource !== ""
                    cornerRadius: 4
                    source: pill.iconSource
                }
                VantorIcon {
                    objectName: "windowShotPillSymbol"
                    anchors.centerIn: parent
                    visible: pill.iconSource === ""
                    name: "macwindow"
                    size: 12
                    strokeWidth: 2
                    color: Qt.rgba(0, 0, 0, 0.6)
                }
            }
            Text {
                objectName: "windowShotPillCaption"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("quickbar.sendScreenshotToVantor")
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Qt.rgba(0, 0, 0, 0.85)
                maximumLineCount: 1
            }
        }
    }

    MouseArea {
        objectName: "windowShotPillButton"
        anchors.fill: capsule
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.tap()
    }
}
