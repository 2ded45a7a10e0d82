import QtQuick
import QtQuick.Templates as T
import Vantor.Design

// A multi-line text editor in the design system's field chrome.
T.TextArea {
    id: control

    property int variant: VdFieldChrome.Borderless
    readonly property alias chrome: chrome

    padding: chrome.padding
    implicitWidth: Math.max(160, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(60, contentHeight + topPadding + bottomPadding)
    font: VdFont.vdBody
    color: Theme.vdTextPrimary
    // The dimmer shade, as it reads on the field's own fill (or the
    // surface, under a field drawn without one).
    placeholderTextColor: Theme.readableText(Theme.faded(Theme.vdTextSecondary, 0.7),
                                             chrome ? chrome.fill : "transparent")
    // A field without a name of its own is known by its placeholder, as it
    // is on screen while empty.
    Accessible.name: placeholderText
    selectionColor: Theme.faded(Theme.vdAccent, 0.3)
    selectedTextColor: Theme.vdTextPrimary
    wrapMode: TextEdit.Wrap

    // Tab and Shift+Tab move on to the next or previous control, as in a
    // one-line field: the keyboard is never kept in the editor.
    Keys.onTabPressed: (event) => control.moveFocus(event, true)
    Keys.onBacktabPressed: (event) => control.moveFocus(event, false)
    function moveFocus(event, forward) {
        const next = nextItemInFocusChain(forward)
        if (!next || next === control)
            return
        event.accepted = true
        next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    Text {
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        visible: control.text === "" && control.preeditText === ""
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        wrapMode: Text.Wrap
    }

    background: VdFieldChrome {
        id: chrome
        variant: control.variant
        focused: control.activeFocus
    }
}
