import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vantor.Design

// The general push button in one of seven variants. A label of text, an
// icon, or both; pressed beats hovered; disabled draws its own look and
// ignores hover and press.
T.AbstractButton {
    id: control

    enum Variant {
        Ghost,
        Tinted,
        Primary,
        Secondary,
        Destructive,
        DestructiveFilled,
        Icon
    }

    property int variant: VdButton.Ghost
    // Name of an icon of the name table drawn before the text.
    property string iconName: ""
    property real iconSize: VantorIconMetrics.compact

    readonly property bool isHovered: hovered
    readonly property bool isPressed: down
    readonly property color fill: fillFor(enabled, isHovered, isPressed)
    // A colour of its own for the label and icon of an enabled button (an
    // icon in the destructive or accent colour, say); unset by default.
    property color foregroundOverride: "transparent"
    // Off where the button takes keys as they are for a while (a shortcut
    // being recorded): Return and Enter then reach its own key handler.
    property bool returnPresses: true
    readonly property color foreground: enabled && foregroundOverride.a > 0 ? foregroundOverride
                                                                         : foregroundFor(enabled)

    // The fill for a state. Disabled ignores hover and press; pressed is
    // tested before hovered.
    function fillFor(isEnabled, hovered, pressed) {
        const clear = "transparent"
        const v = control.variant
        // A disabled filled button is a neutral plate in both appearances:
        // its faded colour under faded text fell below 3:1 (dark red under
        // dark grey in the dark appearance).
        if (!isEnabled) {
            switch (v) {
            case VdButton.Primary:
            case VdButton.Secondary:
            case VdButton.DestructiveFilled:
                return Theme.faded(Theme.vdTextPrimary, 0.08)
            default:
                return clear
            }
        }
        const column = pressed ? 2 : (hovered ? 1 : 0)
        switch (v) {
        case VdButton.Tinted:
            return [clear, Theme.faded(Theme.vdAccent, 0.08), Theme.faded(Theme.vdAccent, 0.14)][column]
        case VdButton.Primary:
            return [Theme.vdPrimaryActionBackground, Theme.faded(Theme.vdPrimaryActionBackground, 0.9),
                    Theme.faded(Theme.vdPrimaryActionBackground, 0.82)][column]
        case VdButton.Secondary:
            return [Theme.vdSurface, Theme.faded(Theme.vdSurface, 0.7), Theme.vdSurfaceSecondary][column]
        case VdButton.Destructive:
            return [clear, Theme.faded(Theme.vdDestructive, 0.08), Theme.faded(Theme.vdDestructive, 0.14)][column]
        case VdButton.DestructiveFilled:
            // Deepened under the pointer and when pressed: a faded red lets
            // the surface through, under which the white label fell below
            // 4.5:1 (3.9:1 on a light sheet).
            return [control.destructiveFill, Qt.darker(control.destructiveFill, 1.1),
                    Qt.darker(control.destructiveFill, 1.2)][column]
        default: // Ghost and Icon
            return [clear, Theme.vdHoverBackground, Theme.vdActiveBackground][column]
        }
    }

    // The filled destructive button's red, deepened by the least step under
    // which its white label reads at 4.5:1: the dark appearances' reds are
    // light ones, made to read on a dark surface, and white on them fell to
    // about 3:1 ("Discard" in an unsaved-changes alert). Where white reads
    // already (the light appearance) the red is the theme's own.
    readonly property color destructiveFill: Theme.readableMark(Theme.vdDestructive, "white")
    // The destructive label, moved the least that reads on its strongest
    // tint (pressed), so that it reads the same under the pointer: the
    // theme's red fell to 4.0:1 on the hover tint of a light sheet.
    readonly property color destructiveText: Theme.readableText(Theme.vdDestructive,
                                                                Theme.faded(Theme.vdDestructive, 0.14))

    function foregroundFor(isEnabled) {
        const v = control.variant
        // Disabled text keeps 3:1 against what lies under it.
        if (!isEnabled)
            return v === VdButton.Primary || v === VdButton.DestructiveFilled
                    || v === VdButton.Secondary ? Theme.vdTextSecondary
                                                : Theme.faded(Theme.vdTextSecondary, 0.75)
        if (v === VdButton.Primary)
            return Theme.vdPrimaryActionForeground
        if (v === VdButton.DestructiveFilled)
            return "white"
        switch (v) {
        case VdButton.Tinted:
            return Theme.vdAccent
        case VdButton.Destructive:
            return control.destructiveText
        case VdButton.Icon:
            return Theme.vdTextSecondary
        default:
            return Theme.vdTextPrimary
        }
    }

    hoverEnabled: true
    font.family: VdFont.vdCaption.family
    font.pixelSize: 13
    font.weight: variant === VdButton.Primary ? Font.DemiBold : Font.Normal

    topPadding: variant === VdButton.Icon ? 0 : 6
    bottomPadding: topPadding
    leftPadding: {
        switch (variant) {
        case VdButton.Icon:
            return 0
        case VdButton.Primary:
            return 16
        case VdButton.Secondary:
        case VdButton.DestructiveFilled:
            return 14
        default:
            return 12
        }
    }
    rightPadding: leftPadding
    spacing: 6

    readonly property real minimumSide: variant === VdButton.Icon ? 22 : 0
    implicitWidth: Math.max(minimumSide, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(minimumSide, implicitContentHeight + topPadding + bottomPadding)

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: control.spacing
            VantorIcon {
                visible: control.iconName !== ""
                name: control.iconName
                size: control.iconSize
                color: label.color
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: label
                visible: control.text !== ""
                text: control.text
                font: control.font
                color: control.foreground
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
                Behavior on color {
                    ColorAnimation {
                        duration: VdMotion.reduceMotion ? 0 : VdMotion.hoverDuration
                        easing.type: VdMotion.hoverEasing
                    }
                }
            }
        }
    }

    background: Rectangle {
        implicitWidth: control.minimumSide
        implicitHeight: control.minimumSide
        radius: 6
        color: control.fill
        border.width: control.variant === VdButton.Secondary ? 0.5 : 0
        border.color: Theme.vdBorderColor
        Behavior on color {
            ColorAnimation {
                duration: VdMotion.reduceMotion ? 0 : VdMotion.hoverDuration
                easing.type: VdMotion.hoverEasing
            }
        }
    }

    // An icon without a label is read out by its tooltip.
    Accessible.name: text !== "" ? text : ToolTip.text
    // Return and Enter press the button as Space does, also in a sheet
    // whose own Return runs its default action: on Cancel, Return cancels.
    Keys.onShortcutOverride: (event) => {
        event.accepted = (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                && (event.modifiers & ~Qt.KeypadModifier) === 0
    }
    Keys.onReturnPressed: (event) => control.pressFromKeyboard(event)
    Keys.onEnterPressed: (event) => control.pressFromKeyboard(event)
    function pressFromKeyboard(event) {
        event.accepted = control.returnPresses
        if (!control.returnPresses)
            return
        if (!event.isAutoRepeat)
            activate()
    }
    // Assistive technology presses it as a click does.
    Accessible.onPressAction: activate()
    function activate() {
        if (!enabled)
            return
        if (checkable)
            toggle()
        clicked()
    }

    // Scrolls the areas around the button until it is in sight, as the
    // keyboard landing on it would.
    function revealInView() {
        focusRing.reveal()
    }

    VdFocusRing {
        id: focusRing
        shown: control.visualFocus
        targetRadius: control.background && control.background.radius !== undefined
                      ? control.background.radius : 6
    }

    PointerCursor {}
}
