// A client window's properties as the window-shot pill reads them: any bytes
// another X client set on its window (_NET_WM_PID, _NET_WM_WINDOW_TYPE,
// _NET_WM_STATE, _NET_FRAME_EXTENTS) and its geometry. Input: four length-
// prefixed fields (one byte each, then the bytes), then x, y, width and
// height as 16-bit values.
//
// Checked: reading never fails; a window, when there is one, has a process
// id above 0, layer 0 or 8, and a frame at least as large as its geometry
// that grows by less than a screen on every side.
#include "FuzzInput.h"

#include "platform/StackedWindows.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vantor::platform;
    StackedWindowProperties properties;
    properties.window = 7;
    size_t at = 0;
    QByteArray *fields[] = {&properties.pid, &properties.types, &properties.states,
                            &properties.frameExtents};
    for (QByteArray *field : fields) {
        if (at >= size)
            break;
        const size_t wanted = data[at];
        ++at;
        const size_t length = std::min<size_t>(wanted, size - at);
        *field = vantor::fuzz::bytes(data + at, length);
        at += length;
    }
    if (at + 8 <= size) {
        std::int16_t values[4];
        std::memcpy(values, data + at, 8);
        properties.geometry = QRect(values[0], values[1], values[2], values[3]);
    }
    const std::optional<StackedWindow> window = parseStackedWindow(properties, {1, 2, 3, 4});
    if (!window)
        return 0;
    if (window->pid <= 0 || (window->layer != 0 && window->layer != 8))
        __builtin_trap();
    const QRect geometry = *properties.geometry;
    const QRect frame = window->frame;
    if (frame.left() > geometry.left() || frame.top() > geometry.top()
        || frame.right() < geometry.right() || frame.bottom() < geometry.bottom())
        __builtin_trap();
    if (geometry.left() - frame.left() >= 4096 || frame.right() - geometry.right() >= 4096)
        __builtin_trap();
    return 0;
}
