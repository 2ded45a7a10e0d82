#pragma once

namespace vantor::platform {

// Where the XDG desktop portal answers on the session bus; each of its
// interfaces (settings, file chooser...) is an interface of this object.
inline constexpr const char *portalService = "org.freedesktop.portal.Desktop";
inline constexpr const char *portalPath = "/org/freedesktop/portal/desktop";

} // namespace vantor::platform
