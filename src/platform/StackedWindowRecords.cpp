/*
 * Turns the raw property bytes of one client window into a StackedWindow, or into nothing when the
 * window is to be left out. It makes no X calls, so the result depends on the two arguments alone.
 */
#include "platform/StackedWindows.h"

#include <cstring>
#include <limits>

namespace vantor::platform {

namespace {

// Copied with memcpy because the byte array need not be aligned for 32-bit reads. An incomplete
// item at the end is dropped: 10 bytes give two values.
QList<std::uint32_t> stackedLongs(const QByteArray &bytes)
{
    QList<std::uint32_t> values;
    values.reserve(bytes.size() / 4);
    for (qsizetype offset = 0; offset + 4 <= bytes.size(); offset += 4) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.constData() + offset, 4);
        values.append(value);
    }
    return values;
}

} // namespace

std::optional<StackedWindow> parseStackedWindow(const StackedWindowProperties &properties,
                                                const StackedWindowAtoms &atoms)
{
    const QList<std::uint32_t> pid = stackedLongs(properties.pid);
    if (pid.isEmpty() || pid.first() == 0
        || pid.first() > std::uint32_t(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    if (!properties.geometry || properties.geometry->width() <= 0
        || properties.geometry->height() <= 0)
        return std::nullopt;
    const QList<std::uint32_t> states = stackedLongs(properties.states);
    // An atom of 0 matches nothing, here and in the type tests below.
    if (atoms.hidden && states.contains(atoms.hidden))
        return std::nullopt;
    const QList<std::uint32_t> types = stackedLongs(properties.types);
    // The first type the window names is the one it means.
    if (!types.isEmpty() && atoms.desktop && types.first() == atoms.desktop)
        return std::nullopt;
    // A window that names no type counts as ordinary and gets layer 0.
    const bool ordinary = types.isEmpty() || (atoms.normal && types.first() == atoms.normal)
            || (atoms.dialog && types.first() == atoms.dialog);

    StackedWindow window;
    window.window = properties.window;
    window.pid = qint32(pid.first());
    window.layer = ordinary ? 0 : 8;
    // The extents come as left, right, top, bottom, while adjust() takes left, top, right, bottom.
    // A client area of 800x600 at (100, 100) with extents 1, 1, 30, 1 becomes a frame of 802x631
    // at (99, 70). With missing or oversized extents the client area itself is the frame.
    QRect frame = *properties.geometry;
    const QList<std::uint32_t> extents = stackedLongs(properties.frameExtents);
    // Decorations wider than a screen are not decorations.
    constexpr std::uint32_t largest = 4096;
    if (extents.size() >= 4 && extents.at(0) < largest && extents.at(1) < largest
        && extents.at(2) < largest && extents.at(3) < largest)
        frame.adjust(-int(extents.at(0)), -int(extents.at(2)), int(extents.at(1)),
                     int(extents.at(3)));
    window.frame = frame;
    return window;
}

} // namespace vantor::platform
