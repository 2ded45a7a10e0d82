import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vantor.Design
import Vantor.Chat

// A sent attachment without a picture: its file kind's symbol, name, type
// and size. A click shows the file in the file manager (when it has a path).
T.AbstractButton {
    id: pill
    objectName: "attachmentPill"

    property string filename
    property real byteSize: 0
    // Empty without a file.
    property string filePath

    hoverEnabled: true
    leftPadding: 10
    rightPadding: 10
    topPadding: 6
    bottomPadding: 6
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    onClicked: ComposerPickerSupport.revealInFileManager(pill.filePath)

    background: Rectangle {
        radius: Theme.cornerRadius
        color: Theme.vdSurfaceSecondary
        border.width: 0.5
        border.color: Theme.vdBorderColor
    }
    contentItem: Row {
        spacing: 8
        Item {
            width: 28
            height: 28
            anchors.verticalCenter: parent.verticalCenter
            VantorIcon {
                anchors.centerIn: parent
                name: ComposerPickerSupport.pillSymbol(pill.filename)
                size: 18
                color: Theme.vdAccent
            }
        }
        Column {
            spacing: 1
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: Math.min(implicitWidth, 220)
                text: pill.filename
                textFormat: Text.PlainText
                font: Qt.font({ "family": VdFont.vdCaption.family, "pixelSize": 11, "weight": Font.Medium })
                color: Theme.vdTextPrimary
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
            Text {
                text: ComposerPickerSupport.pillSubtitle(pill.filename, pill.byteSize)
                textFormat: Text.PlainText
                font: Qt.font({ "family": VdFont.vdCaption.family, "pixelSize": 9 })
                color: Theme.vdTextSecondary
            }
        }
    }

    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: ComposerPickerSupport.attachmentTooltip(filename, byteSize)

    // Return and Enter press it as Space does. The focus ring shows
    // that it has the keyboard.
    Keys.onReturnPressed: (event) => pill.pressFromKeyboard(event)
    Keys.onEnterPressed: (event) => pill.pressFromKeyboard(event)
    function pressFromKeyboard(event) {
        event.accepted = true
        if (!event.isAutoRepeat && enabled)
            clicked()
    }
    VdFocusRing {
        shown: pill.visualFocus
        targetRadius: pill.background && pill.background.radius !== undefined
                      ? pill.background.radius : 6
    }
}
