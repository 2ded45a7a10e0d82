#pragma once

namespace vantor::design {

// Makes the accessibility tree tell a dimmed Qt Quick item as such: not
// enabled, not sensitive, not focusable, and tells a screen reader when an
// item is dimmed or lit again. The Qt Quick of this Qt reads only the
// `Accessible` attached properties for an item's state, and those have no
// disabled flag, so without this every dimmed button is announced as one
// that can be pressed. A control shown but doing nothing (`actionable`
// false) reads as dimmed too; one with `accessibleExpandable` reads as
// expanded or collapsed by `accessibleExpanded`. An item whose destructor
// has come down to Qt Quick's own has left the tree: nothing asks it
// anything then. Call once, after the application object exists and before
// the first window is shown; calling again does nothing.
void installDimmedAccessibility();

} // namespace vantor::design
