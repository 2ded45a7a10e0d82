import QtQuick
import Vantor.Design

// The translucent fill of menu-like cards (the tray card, the quick panel's
// dropdown): the surface colour slightly see-through. The desktop offers no
// blur behind windows, so there is none.
Rectangle {
    // The quick bar's dropdowns are dark whatever the theme.
    property bool alwaysDark: false
    readonly property bool darkFill: alwaysDark || Theme.dark

    color: Theme.faded(alwaysDark ? Theme.tokenColor("vdSurface", true) : Theme.vdSurface,
                       darkFill ? 0.94 : 0.96)
}
