import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design

// The full-width plain button that loads more sessions: a spinner while
// loading (and disabled then), else its image, then its label.
Button {
    id: button

    property string label: ""
    property string systemImage: ""
    property bool isLoading: false
    // Qt.AlignLeft, Qt.AlignHCenter or Qt.AlignRight.
    property int contentAlignment: Qt.AlignLeft
    readonly property bool isHovered: hovered

    enabled: !isLoading
    Accessible.name: label
    hoverEnabled: true
    padding: 0
    implicitWidth: 280

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        radius: 6
        color: button.hovered ? Theme.faded(Theme.vdTextPrimary, 0.05) : "transparent"
    }
    contentItem: Item {
        implicitHeight: labelLine.implicitHeight + 12
        implicitWidth: labelLine.implicitWidth + 16
        RowLayout {
            id: labelLine
            spacing: 5
            x: button.contentAlignment === Qt.AlignHCenter ? (parent.width - width) / 2
             : button.contentAlignment === Qt.AlignRight ? parent.width - width - 8 : 8
            anchors.verticalCenter: parent.verticalCenter
            ActivitySpinner {
                objectName: "loadingSpinner"
                visible: button.isLoading
                running: button.isLoading
                scale: 0.65
            }
            VantorIcon {
                objectName: "loadMoreImage"
                visible: !button.isLoading && button.systemImage !== ""
                name: button.systemImage
                size: 9
                strokeWidth: 2
                color: Theme.vdTextSecondary
            }
            Text {
                objectName: "loadMoreLabel"
                text: button.label
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Theme.vdTextSecondary
            }
        }
    }

    // Return and Enter press it as Space does. The focus ring shows
    // that it has the keyboard.
    Keys.onReturnPressed: (event) => button.pressFromKeyboard(event)
    Keys.onEnterPressed: (event) => button.pressFromKeyboard(event)
    function pressFromKeyboard(event) {
        event.accepted = true
        if (!event.isAutoRepeat && enabled)
            clicked()
    }
    VdFocusRing {
        shown: button.visualFocus
        targetRadius: button.background && button.background.radius !== undefined
                      ? button.background.radius : 6
    }
}
