#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>

#include <cstdint>
#include <optional>

namespace vantor::platform {

// One client window of the desktop, as the window-shot pill looks for the
// window of an application.
struct StackedWindow
{
    std::uint32_t window = 0;
    qint32 pid = 0;
    // 0 for normal and dialog windows, 8 for the others (panels, docks,
    // menus, utilities).
    qint64 layer = 0;
    // The frame (the decorations included), in root-window coordinates.
    QRect frame;
    bool operator==(const StackedWindow &) const = default;
};

// What the X server said of one client window: its properties' raw bytes
// (32-bit items in the machine's order) and its geometry in the root.
struct StackedWindowProperties
{
    std::uint32_t window = 0;
    QByteArray pid;          // _NET_WM_PID
    QByteArray types;        // _NET_WM_WINDOW_TYPE atoms
    QByteArray states;       // _NET_WM_STATE atoms
    QByteArray frameExtents; // _NET_FRAME_EXTENTS: left, right, top, bottom
    std::optional<QRect> geometry;
};

// The atoms the reading compares with.
struct StackedWindowAtoms
{
    std::uint32_t normal = 0;
    std::uint32_t dialog = 0;
    std::uint32_t desktop = 0;
    std::uint32_t hidden = 0;
};

// The window these properties describe; none for a hidden or desktop
// window, or one without a process or a geometry.
std::optional<StackedWindow> parseStackedWindow(const StackedWindowProperties &properties,
                                                const StackedWindowAtoms &atoms);

// The client windows front to back (_NET_CLIENT_LIST_STACKING read from the
// top), hidden and desktop windows left out; read with batched requests,
// one round trip for all windows. Empty off X11.
QList<StackedWindow> stackedClientWindows();

} // namespace vantor::platform
