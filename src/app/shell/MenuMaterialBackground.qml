import QtQuick
import Vantor.Design

// The translucent fill of menu-like cards (the tray card, the quick panel's
// dropdown): the surface colour slightly see-through. The desktop offers no
// blur behind windows, so there is none.
Rectangle {
    color: Theme.faded(Theme.vdSurface, Theme.dark ? 0.94 : 0.96)
}
