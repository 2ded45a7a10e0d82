#include "platform/KeyboardIndicators.h"

#include "platform/X11Display.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
// The XKB header names a member "explicit", a C++ keyword.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <cstring>

namespace vantor::platform {

namespace {

template<typename T>
struct Freed
{
    T *reply;
    ~Freed() { std::free(reply); }
};

// The atom naming the Caps Lock indicator in the keyboard's description.
xcb_atom_t capsLockAtom(xcb_connection_t *connection)
{
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom != XCB_ATOM_NONE)
        return atom;
    atom = x11::internAtom(connection, "Caps Lock", true);
    return atom;
}

} // namespace

std::optional<bool> capsLockIndicator()
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection || xcb_connection_has_error(connection))
        return std::nullopt;
    const Freed<xcb_xkb_use_extension_reply_t> extension {xcb_xkb_use_extension_reply(
            connection,
            xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
            nullptr)};
    if (!extension.reply || !extension.reply->supported)
        return std::nullopt;
    const xcb_atom_t atom = capsLockAtom(connection);
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    const Freed<xcb_xkb_get_named_indicator_reply_t> indicator {xcb_xkb_get_named_indicator_reply(
            connection,
            xcb_xkb_get_named_indicator(connection, XCB_XKB_ID_USE_CORE_KBD,
                                        XCB_XKB_LED_CLASS_DFLT_XI_CLASS, XCB_XKB_ID_DFLT_XI_ID,
                                        atom),
            nullptr)};
    if (!indicator.reply || !indicator.reply->found)
        return std::nullopt;
    return indicator.reply->on != 0;
}

} // namespace vantor::platform
