/*
 * Asks the X server for its client windows in stacking order and returns those that
 * parseStackedWindow() accepts, front to back. The window list and the atoms are fetched first,
 * because the requests for each window are built from them. Those requests are all sent before the
 * first reply is read, with the cookies kept in StackedRequest in between. Without an X
 * connection, a root window or the stacking atom the result is empty.
 */
#include "platform/StackedWindows.h"

#include "platform/X11Display.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vantor::platform {

namespace {

// Waits for the reply to one request and frees it after copying its bytes. A failed request, an
// unset property and one whose items are not 32 bits wide all come back as empty bytes, which the
// parser takes as "not given".
QByteArray stackedProperty(xcb_connection_t *connection, xcb_get_property_cookie_t cookie)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return {};
    QByteArray bytes;
    if (reply->format == 32)
        bytes = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return bytes;
}

// The cookies of one window's requests. Each must be redeemed exactly once, as the loop over
// `pending` does, since its reply is held by the connection until then.
struct StackedRequest
{
    xcb_window_t window;
    xcb_get_property_cookie_t pid;
    xcb_get_property_cookie_t types;
    xcb_get_property_cookie_t states;
    xcb_get_property_cookie_t extents;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t origin;
};

} // namespace

QList<StackedWindow> stackedClientWindows()
{
    QList<StackedWindow> windows;
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return windows;
    const xcb_window_t root = x11::rootWindow(connection);
    const xcb_atom_t stacking = x11::internAtom(connection, "_NET_CLIENT_LIST_STACKING", true);
    if (stacking == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
        return windows;
    // At most 4096 clients.
    const QByteArray list = stackedProperty(
            connection, xcb_get_property(connection, 0, root, stacking, XCB_ATOM_WINDOW, 0, 4096));
    const xcb_atom_t pidAtom = x11::internAtom(connection, "_NET_WM_PID", false);
    const xcb_atom_t typeAtom = x11::internAtom(connection, "_NET_WM_WINDOW_TYPE", false);
    const xcb_atom_t stateAtom = x11::internAtom(connection, "_NET_WM_STATE", false);
    const xcb_atom_t extentsAtom = x11::internAtom(connection, "_NET_FRAME_EXTENTS", false);
    StackedWindowAtoms atoms;
    atoms.normal = x11::internAtom(connection, "_NET_WM_WINDOW_TYPE_NORMAL", true);
    atoms.dialog = x11::internAtom(connection, "_NET_WM_WINDOW_TYPE_DIALOG", true);
    atoms.desktop = x11::internAtom(connection, "_NET_WM_WINDOW_TYPE_DESKTOP", true);
    atoms.hidden = x11::internAtom(connection, "_NET_WM_STATE_HIDDEN", true);

    // Every request first, then every reply: one round trip for the lot.
    std::vector<StackedRequest> pending;
    pending.reserve(std::size_t(list.size() / 4));
    // The property lists the bottom window first, so it is walked from its last item: 12 bytes are
    // read at offsets 8, 4 and 0. For an empty list the offset starts at -4 and the loop does not
    // run.
    for (qsizetype offset = list.size() - 4; offset >= 0; offset -= 4) {
        xcb_window_t window = 0;
        std::memcpy(&window, list.constData() + offset, 4);
        const auto property = [&](xcb_atom_t name, xcb_atom_t type, quint32 longs) {
            return xcb_get_property(connection, 0, window, name, type, 0, longs);
        };
        pending.push_back(
                {window, property(pidAtom, XCB_ATOM_CARDINAL, 1),
                 property(typeAtom, XCB_ATOM_ATOM, 16), property(stateAtom, XCB_ATOM_ATOM, 32),
                 property(extentsAtom, XCB_ATOM_CARDINAL, 4), xcb_get_geometry(connection, window),
                 xcb_translate_coordinates(connection, window, root, 0, 0)});
    }
    xcb_flush(connection);
    windows.reserve(qsizetype(pending.size()));
    for (const StackedRequest &request : pending) {
        StackedWindowProperties properties;
        properties.window = request.window;
        properties.pid = stackedProperty(connection, request.pid);
        properties.types = stackedProperty(connection, request.types);
        properties.states = stackedProperty(connection, request.states);
        properties.frameExtents = stackedProperty(connection, request.extents);
        // The geometry's own x and y are relative to the parent, which is often the window
        // manager's frame, so only its size is used and the position comes from translating the
        // window's (0, 0) to the root. A window closed since the list was read gives null replies
        // here; the geometry then stays unset and the parser drops the window.
        xcb_get_geometry_reply_t *geometry =
                xcb_get_geometry_reply(connection, request.geometry, nullptr);
        xcb_translate_coordinates_reply_t *origin =
                xcb_translate_coordinates_reply(connection, request.origin, nullptr);
        if (geometry && origin)
            properties.geometry =
                    QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        std::free(geometry);
        std::free(origin);
        if (std::optional<StackedWindow> window = parseStackedWindow(properties, atoms))
            windows.append(*window);
    }
    return windows;
}

} // namespace vantor::platform
