import QtQuick
import QtQuick.Controls
import Vantor.Design

// An alert over the window, drawn as VdConfirmAlert is: a rounded card with
// the title, the message the dialog holds, and the buttons of its footer (a
// VdAlertButtons of VdButtons). Modal and centred over the window; the plain
// style's parts inside it follow the light or dark appearance.
Dialog {
    id: alert

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // Takes the keyboard while open, so that Escape reaches it.
    focus: true
    VdFocusReturn { id: focusReturn; popup: alert }
    // Where the keyboard goes back to as the alert closes: an answer that
    // takes away what opened it (a row deleted) names another control.
    readonly property alias focusReturn: focusReturn
    // An alert that answers with a plain primary button (OK, Start) gives it
    // the keyboard, so Return or Space answers; a destructive answer is
    // never one key away, and Tab reaches it: the keyboard goes to the
    // first other control (Cancel), with its ring.
    onOpened: {
        const button = alert.primaryButton(alert.footer)
        // With its ring: the person sees which answer the keys give.
        if (button) {
            button.forceActiveFocus(Qt.TabFocusReason)
            // An alert shown again in the same dialog (the next of a row of
            // them) finds the button with the keyboard still, taken back by
            // the popup: its ring shows again only with the reason said.
            button.focusReason = Qt.TabFocusReason
        } else
            focusReturn.focusFirstControl(item => item.variant === VdButton.Destructive
                                                  || item.variant === VdButton.DestructiveFilled)
    }

    function primaryButton(item) {
        if (!item || !item.visible)
            return null
        if (item.variant !== undefined && typeof item.clicked === "function")
            return item.variant === VdButton.Primary && item.enabled ? item : null
        for (let i = 0; i < item.children.length; ++i) {
            const found = alert.primaryButton(item.children[i])
            if (found)
                return found
        }
        return null
    }
    leftPadding: 20
    rightPadding: 20
    topPadding: title.length > 0 ? 8 : 20
    bottomPadding: 0
    palette.window: Theme.vdSurface
    palette.windowText: Theme.vdTextPrimary
    palette.text: Theme.vdTextPrimary
    palette.button: Theme.vdSurfaceSecondary
    palette.buttonText: Theme.vdTextPrimary
    palette.base: Theme.vdSurface
    // A popup passes a change of its palette to its own item but not on to
    // what that item holds: set on the content too, a message (a Label)
    // follows a change of appearance while the alert is open instead of
    // keeping the old appearance's colour on the new card.
    Binding { target: alert.contentItem; property: "palette.window"; value: alert.palette.window }
    Binding { target: alert.contentItem; property: "palette.windowText"; value: alert.palette.windowText }
    Binding { target: alert.contentItem; property: "palette.text"; value: alert.palette.text }
    Binding { target: alert.contentItem; property: "palette.button"; value: alert.palette.button }
    Binding { target: alert.contentItem; property: "palette.buttonText"; value: alert.palette.buttonText }
    Binding { target: alert.contentItem; property: "palette.base"; value: alert.palette.base }

    background: VdAlertCard {}
    // Dims what lies behind, in the dark appearance too: what is behind the
    // question cannot be used meanwhile.
    Overlay.modal: VdBackdrop {
        objectName: "alertDimmer"
    }
    header: Text {
        height: visible ? implicitHeight : 0
        visible: alert.title.length > 0
        leftPadding: 20
        rightPadding: 20
        topPadding: 20
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: alert.title
        font: VdFont.poppinsMedium(15)
        color: Theme.vdTextPrimary
    }
}
