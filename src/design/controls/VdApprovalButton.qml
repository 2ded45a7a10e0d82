import QtQuick
import QtQuick.Templates as T
import Vantor.Design

// The buttons of an approval card: deny, allow once, always allow. Their
// colours do not change when disabled; the whole button fades to 55 %.
T.AbstractButton {
    id: control

    enum Variant {
        Deny,
        AllowOnce,
        AlwaysAllow
    }

    property int variant: VdApprovalButton.AllowOnce

    readonly property bool isHovered: hovered
    readonly property bool isPressed: down
    readonly property color fill: fillFor(isHovered, isPressed)
    readonly property color borderColor: {
        switch (variant) {
        case VdApprovalButton.Deny:
            return Theme.faded(Theme.vdApprovalDenyBase, 0.55)
        case VdApprovalButton.AlwaysAllow:
            return Theme.vdApprovalAlwaysBackground
        default:
            return Theme.faded(Theme.vdTextPrimary, 0.14)
        }
    }
    readonly property color foreground: {
        switch (variant) {
        case VdApprovalButton.Deny:
            return Theme.vdApprovalDenyForeground
        case VdApprovalButton.AlwaysAllow:
            return "white"
        default:
            return Theme.vdTextPrimary
        }
    }

    // Pressed is tested before hovered.
    function fillFor(hovered, pressed) {
        const column = pressed ? 2 : (hovered ? 1 : 0)
        switch (control.variant) {
        case VdApprovalButton.Deny:
            return Theme.faded(Theme.vdApprovalDenyBase, [0.22, 0.26, 0.30][column])
        case VdApprovalButton.AlwaysAllow:
            return Theme.faded(Theme.vdApprovalAlwaysBackground, [1.0, 0.9, 0.85][column])
        default:
            return Theme.faded(Theme.vdTextPrimary, [0.10, 0.14, 0.18][column])
        }
    }

    hoverEnabled: true
    opacity: enabled ? 1.0 : 0.55
    font.family: VdFont.vdCaption.family
    font.pixelSize: 13
    font.weight: Font.DemiBold
    topPadding: 6
    bottomPadding: 6
    leftPadding: variant === VdApprovalButton.AlwaysAllow ? 16 : 14
    rightPadding: leftPadding

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: 6
        color: control.fill
        border.width: 1
        border.color: control.borderColor
        Behavior on color {
            ColorAnimation {
                duration: VdMotion.reduceMotion ? 0 : VdMotion.hoverDuration
                easing.type: VdMotion.hoverEasing
            }
        }
    }

    PointerCursor {}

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
