#pragma once

namespace vantor::design {

// Makes the accessibility tree tell a dimmed Qt Quick item as such: not
// enabled, not sensitive, not focusable, and tells a screen reader when an
// item is dimmed or lit again. The Qt Quick of this Qt reads only the
// `Accessible` attached properties for an item's state, and those have no
// disabled flag, so without this every dimmed button is announced as one
// that can be pressed. A control shown but doing nothing (`actionable`
// false) reads as dimmed too; one with `accessibleExpandable` reads as
// expanded or collapsed by `accessibleExpanded`. The texts a person reads
// are in the tree as static text named by their words, as Qt Quick
// Controls' Label is: this Qt lists a plain Text item only once one of its
// `Accessible` properties is set; not the texts inside a control, whose
// name says them already, nor inside an item taken out of the tree with
// `Accessible.ignored`. An item cut away whole by the clipping of what
// holds it (a row scrolled out of its list's view, which the list may keep
// made) reads as not showing, as one hidden does. A control made a combo
// box or a menu button (`accessibleRole`) opens from a screen reader's
// ShowMenu or Press action; a change of `accessibleChecked` or
// `accessibleExpanded` is told as it happens (expanded and collapsed sent to
// the accessibility bus, which this Qt's bridge would drop); an editable
// text tells each insertion and deletion and reads as editable, a plain
// text edit too; a password field is named by its `accessibleName`, and its
// text interface reads its mask, never the secret; a menu row that says its
// `accessibleShortcut` offers a press first of its actions, with that key
// bound to it. An item
// whose destructor has come down to Qt Quick's own has left the tree:
// nothing asks it anything then. Call once, after the application object
// exists and before the first window is shown; calling again does nothing.
void installDimmedAccessibility();

} // namespace vantor::design
