import QtQuick
import QtQuick.Templates as T
import Vantor.Design

// A single-line text field in the design system's field chrome.
T.TextField {
    id: control

    property int variant: VdFieldChrome.Borderless
    readonly property alias chrome: chrome

    padding: chrome.padding
    implicitWidth: Math.max(120, contentWidth + leftPadding + rightPadding)
    implicitHeight: contentHeight + topPadding + bottomPadding
    font: VdFont.vdBody
    color: Theme.vdTextPrimary
    // The dimmer shade, as it reads on the field's own fill (or the
    // surface, under a field drawn without one).
    placeholderTextColor: Theme.readableText(Theme.faded(Theme.vdTextSecondary, 0.7),
                                             chrome ? chrome.fill : "transparent")
    selectionColor: Theme.faded(Theme.vdAccent, 0.3)
    selectedTextColor: Theme.vdTextPrimary
    verticalAlignment: TextInput.AlignVCenter
    // What a screen reader calls the field: set here rather than through
    // `Accessible.name`, as this Qt keeps a masked field's own name back
    // (the application's accessibility layer reads this in its place). A
    // field without a name of its own is known by its placeholder, as it is
    // on screen while empty.
    property string accessibleName: placeholderText
    Accessible.name: accessibleName
    // One line: pasted tabs, line breaks and other control characters go.
    validator: OneLineTextValidator {}

    Text {
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height - control.topPadding - control.bottomPadding
        visible: control.text === "" && control.preeditText === ""
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: VdFieldChrome {
        id: chrome
        variant: control.variant
        focused: control.activeFocus
    }
}
