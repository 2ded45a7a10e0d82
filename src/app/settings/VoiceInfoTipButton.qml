import QtQuick
import QtQuick.Controls
import Vantor.Design
import Vantor.App

// The info button beside a Voice row's title: hovering it opens the tip's
// popover below the button; clicking does nothing of its own.
VdButton {
    id: button

    property string title: ""
    property string tipText: ""
    readonly property alias tip: tipState

    variant: VdButton.Icon
    iconName: "info.circle"
    iconSize: 11
    hoverEnabled: true
    Accessible.name: button.title
    Accessible.description: button.tipText
    onHoveredChanged: tipState.hoverChanged(hovered)

    VoiceInfoTip {
        id: tipState
    }

    Popup {
        objectName: "voiceTipPopup"
        x: (button.width - width) / 2
        y: button.height + 4
        padding: 12
        // At most 320 wide; a longer text wraps inside that width.
        width: Math.min(tipLabel.implicitWidth, 320) + leftPadding + rightPadding
        visible: tipState.shown
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onClosed: tipState.shown = false
        background: Rectangle {
            radius: 8
            color: Theme.vdSurface
            border.color: Theme.vdBorderColor
        }
        contentItem: Text {
            id: tipLabel
            text: button.tipText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
        }
    }
}
