#pragma once

#include <xcb/xcb.h>

namespace vantor::platform::x11 {

// The application's own X connection, or none off X11 (offscreen, Wayland).
xcb_connection_t *applicationConnection();
// The first screen's root window, or XCB_WINDOW_NONE.
xcb_window_t rootWindow(xcb_connection_t *connection);
// The atom of `name`; with `onlyIfExists`, XCB_ATOM_NONE for a name the server
// does not know yet instead of creating it.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name, bool onlyIfExists);

} // namespace vantor::platform::x11
