#pragma once

// Two screens on one wide Xvfb root window, for tests of multi-screen
// behaviour: RandR 1.5 monitors, which Qt reads as its screens. Xvfb's own
// Xinerama stacks its screens at the origin rather than side by side, so the
// layout is described to RandR instead. The monitors live as long as the
// connection that set them, which stays open for the process's life.
// Requests are built by hand: the RandR headers are not installed here.

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vantor::test {

namespace twoscreens {

inline xcb_extension_t &randr()
{
    static xcb_extension_t extension {"RANDR", 0};
    return extension;
}

// The first output of the screen (RRGetScreenResourcesCurrent).
inline std::uint32_t firstOutput(xcb_connection_t *connection, xcb_window_t root)
{
    struct __attribute__((packed))
    {
        std::uint8_t major = 0, minor = 0;
        std::uint16_t length = 0;
        std::uint32_t window;
    } request {0, 0, 0, root};
    iovec parts[3] {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    xcb_protocol_request_t info {1, &randr(), 25, 0};
    const unsigned sequence = xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &info);
    xcb_generic_error_t *error = nullptr;
    auto *reply = static_cast<std::uint8_t *>(xcb_wait_for_reply(connection, sequence, &error));
    std::free(error);
    if (!reply)
        return 0;
    std::uint16_t crtcs = 0;
    std::uint16_t outputs = 0;
    std::memcpy(&crtcs, reply + 16, 2);
    std::memcpy(&outputs, reply + 18, 2);
    std::uint32_t output = 0;
    if (outputs)
        std::memcpy(&output, reply + 32 + 4 * crtcs, 4);
    std::free(reply);
    return output;
}

// RRSetMonitor; with an output, the monitor takes that output's place.
inline bool setMonitor(xcb_connection_t *connection, xcb_window_t root, const char *name, int x,
                       int y, int width, int height, bool primary, std::uint32_t output)
{
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
            nullptr);
    if (!atom)
        return false;
    struct __attribute__((packed))
    {
        std::uint8_t major, minor;
        std::uint16_t length;
        std::uint32_t window;
        std::uint32_t name;
        std::uint8_t primary, automatic;
        std::uint16_t outputs;
        std::int16_t x, y;
        std::uint16_t width, height;
        std::uint32_t widthMm, heightMm;
        std::uint32_t output;
    } request;
    std::memset(&request, 0, sizeof request);
    request.window = root;
    request.name = atom->atom;
    std::free(atom);
    request.primary = primary;
    request.outputs = output ? 1 : 0;
    request.x = std::int16_t(x);
    request.y = std::int16_t(y);
    request.width = std::uint16_t(width);
    request.height = std::uint16_t(height);
    request.widthMm = std::uint32_t(width / 4);
    request.heightMm = std::uint32_t(height / 4);
    request.output = output;
    iovec parts[3] {};
    parts[2].iov_base = &request;
    parts[2].iov_len = output ? sizeof request : sizeof request - 4;
    xcb_protocol_request_t info {1, &randr(), 43, 1};
    xcb_void_cookie_t cookie;
    cookie.sequence = xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &info);
    xcb_generic_error_t *error = xcb_request_check(connection, cookie);
    const bool ok = !error;
    std::free(error);
    return ok;
}

} // namespace twoscreens

// The primary 1600 × 1000 at the origin and a second 1280 × 800 to its
// right, on the X server of $DISPLAY (2880 × 1000 or wider). Call before
// the application object exists.
inline bool defineTwoScreens()
{
    static xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (!connection || xcb_connection_has_error(connection))
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t output = twoscreens::firstOutput(connection, root);
    return output
            && twoscreens::setMonitor(connection, root, "LEFT", 0, 0, 1600, 1000, true, output)
            && twoscreens::setMonitor(connection, root, "RIGHT", 1600, 0, 1280, 800, false, 0);
}

} // namespace vantor::test
