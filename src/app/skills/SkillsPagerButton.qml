import QtQuick
import QtQuick.Templates as T
import Vantor.Design

// A borderless chevron of the marketplace's pager; faded while disabled.
T.AbstractButton {
    id: control

    property string iconName: ""
    // What assistive technology reads: the chevron has no text.
    property string accessibleName: ""
    Accessible.name: accessibleName
    Accessible.onPressAction: if (enabled) clicked()

    implicitWidth: 24
    implicitHeight: 24
    hoverEnabled: true
    contentItem: Item {
        VantorIcon {
            anchors.centerIn: parent
            name: control.iconName
            size: 12
            color: Theme.faded(Theme.vdTextPrimary, control.enabled ? (control.down ? 0.6 : 1) : 0.3)
        }
    }
    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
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
