#pragma once

#include <optional>

namespace vantor::platform {

// Whether the keyboard's Caps Lock indicator is lit, read from the X11
// server's keyboard extension (XKB) on the application's own display
// connection. Nothing where it cannot be read (another windowing system, no
// XKB, no display). GUI thread only.
std::optional<bool> capsLockIndicator();

} // namespace vantor::platform
