#pragma once

namespace vantor::design {

// Tells a screen reader of the keyboard's focus only where it is. An item of
// no accessibility of its own (a loader, a page's plain item, a focus scope)
// that takes the keyboard, on its way to a control or left holding it until
// the window's focus keeper moves it on, has Qt Quick announce the focus on
// whatever round it has some (a panel the size of the window): the reader
// says "panel" and then, a moment later, the control. Such announcements are
// left out; the control's own, when it takes the keyboard, is what is heard.
// Call once, after the application object exists; calling again does
// nothing. A handler installed after it (one that silences everything as the
// application quits) replaces it.
void announceFocusOnlyWhereItIs();

} // namespace vantor::design
