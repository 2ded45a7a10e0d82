import QtQuick
import QtQuick.Templates as T
import Vantor.Design

// The on/off switch of the feature screens: a knob sliding in a capsule,
// tinted with the brand accent in the dark appearance and the accent in the
// light one. The label, if any, is the text on its left.
T.Switch {
    id: control

    readonly property color tint: Theme.dark ? Theme.vdBrandAccent : Theme.vdAccent
    readonly property color trackColor: checked ? tint : Theme.faded(Theme.vdTextSecondary, 0.3)

    hoverEnabled: true
    font: VdFont.vdCaption
    spacing: 10
    padding: 0
    // The label ends where the gap before the indicator begins.
    rightPadding: text !== "" ? indicator.width + spacing : indicator.width
    implicitWidth: (text !== "" ? label.implicitWidth + spacing : 0) + indicator.width
    implicitHeight: Math.max(indicator.height, text !== "" ? label.implicitHeight : 0)
    opacity: enabled ? 1 : 0.5
    // Read out by its label, as the other controls are by theirs.
    Accessible.name: text
    // Return and Enter flip the switch as Space does, also in a sheet whose
    // own Return runs its default action.
    Keys.onShortcutOverride: (event) => {
        event.accepted = (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                && (event.modifiers & ~Qt.KeypadModifier) === 0
    }
    Keys.onReturnPressed: (event) => control.flipFromKeyboard(event)
    Keys.onEnterPressed: (event) => control.flipFromKeyboard(event)
    function flipFromKeyboard(event) {
        event.accepted = true
        if (!event.isAutoRepeat)
            flip()
    }
    // Assistive technology flips it as a click does.
    Accessible.onPressAction: flip()
    Accessible.onToggleAction: flip()
    function flip() {
        if (!enabled)
            return
        toggle()
        toggled()
        clicked()
    }

    indicator: Rectangle {
        x: control.width - width
        y: (control.height - height) / 2
        width: 32
        height: 18
        radius: height / 2
        color: control.trackColor
        VdFocusRing {
            target: parent
            shown: control.visualFocus
            targetRadius: parent.radius
        }
        Behavior on color {
            ColorAnimation {
                duration: VdMotion.reduceMotion ? 0 : VdMotion.controlDuration
                easing.type: VdMotion.controlEasing
            }
        }
        Rectangle {
            width: 16
            height: 16
            radius: 8
            y: 1
            x: control.checked ? parent.width - width - 1 : 1
            color: "white"
            border.width: 0.5
            border.color: Qt.rgba(0, 0, 0, 0.12)
            Behavior on x {
                NumberAnimation {
                    duration: VdMotion.reduceMotion ? 0 : VdMotion.controlDuration
                    easing.type: VdMotion.controlEasing
                }
            }
        }
    }

    contentItem: Text {
        id: label
        visible: control.text !== ""
        text: control.text
        font: control.font
        color: Theme.vdTextPrimary
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
