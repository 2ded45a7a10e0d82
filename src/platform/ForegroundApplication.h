#pragma once

#include <QString>

#include <optional>

namespace vantor::platform {

// The application whose window is active on an X11 desktop: the window
// manager's _NET_ACTIVE_WINDOW, its _NET_WM_PID and WM_CLASS, and the
// process's name. Elsewhere (Wayland, no display) there is none.
struct ForegroundApplication
{
    std::optional<int> pid;
    std::optional<QString> name;
    // The window's class name, the closest the desktop has to a bundle id.
    std::optional<QString> bundleId;

    // None when there is no X11 display, no active window, or the active
    // window is the application's own.
    static std::optional<ForegroundApplication> active();
};

} // namespace vantor::platform
