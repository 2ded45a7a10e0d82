#pragma once

namespace vantor::design {

// Makes Shift+F10 in every window of the application what the menu key is:
// the focused control opens its menu, as on the desktop's other
// applications (a keyboard without a menu key has only Shift+F10). The
// focused item gets the menu key's press and release in their place, so a
// control handles the one key. Call once, after the application object
// exists; calling again does nothing.
void treatShiftF10AsMenuKey();

} // namespace vantor::design
