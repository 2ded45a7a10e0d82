/*
 * Keeps one X connection for keyboard input and hands the events read from it to the registered
 * listeners. shared() opens it once, and the constructor finds the root window and asks what
 * XInput and XKB offer. From then on drain() runs when the socket has data or the event loop is
 * about to block, and empties xcb's queue. It frees each event after the listeners have run, so a
 * listener must copy what it wants to keep.
 */
#include "platform/X11Input.h"

#include "platform/Log.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>
// The XKB header names a member "explicit", a C++ keyword.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <cstring>

VANTOR_DEFINE_LOG(lcX11Input, "hotkeys")

namespace vantor::platform {

namespace {

// Owns a reply that xcb allocated and frees it at the end of the scope; null is fine. A copy would
// free the same reply twice, so keep it a local.
template<typename T>
struct X11Reply
{
    T *reply;
    ~X11Reply() { std::free(reply); }
};

} // namespace

X11Input *X11Input::shared()
{
    // Tried once, from the GUI thread of a running application: the socket
    // notifier needs its event loop.
    static X11Input *input = nullptr;
    // Set only once an application exists, so an earlier call does not use up the attempt. After
    // that a failure is final too.
    static bool tried = false;
    if (tried || !QCoreApplication::instance())
        return input;
    tried = true;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);
    // xcb_connect reports failure through an error state on the connection it returns, and such a
    // connection must still be disconnected.
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        qCInfo(lcX11Input).noquote()
                << LogLine(u"hotkeys"_qs, u"no X11 display; global keys unavailable"_qs);
        return nullptr;
    }
    input = new X11Input(connection, screen);
    return input;
}

X11Input::X11Input(xcb_connection_t *connection, int screen)
    : m_connection(connection)
{
    // Steps to the screen that DISPLAY names: for ":0.1", `screen` is 1 and the loop advances
    // once.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    m_root = it.data ? it.data->root : 0;
    m_symbols = xcb_key_symbols_alloc(connection);

    // This reply belongs to the connection's cache and must not be freed, hence no X11Reply around
    // it.
    const xcb_query_extension_reply_t *xinput = xcb_get_extension_data(connection, &xcb_input_id);
    if (xinput && xinput->present) {
        const X11Reply<xcb_input_xi_query_version_reply_t> version {
                xcb_input_xi_query_version_reply(
                        connection, xcb_input_xi_query_version(connection, 2, 2), nullptr)};
        // 2.2, 2.3 and 3.0 pass; 2.1 leaves the opcode 0, which tells callers there is no usable
        // XInput.
        if (version.reply
            && (version.reply->major_version > 2
                || (version.reply->major_version == 2 && version.reply->minor_version >= 2)))
            m_xinputOpcode = xinput->major_opcode;
    }
    // XKB has to be enabled on a connection before its other requests are used.
    const X11Reply<xcb_xkb_use_extension_reply_t> xkb {xcb_xkb_use_extension_reply(
            connection,
            xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
            nullptr)};
    if (xkb.reply && xkb.reply->supported) {
        const X11Reply<xcb_xkb_per_client_flags_reply_t> flags {xcb_xkb_per_client_flags_reply(
                connection,
                xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD,
                                         XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                         XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
                nullptr)};
        // The reply holds the flags now in force, so the bit is tested rather than just the
        // arrival of a reply.
        m_detectableAutoRepeat = flags.reply
                && (flags.reply->value & XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT);
    }

    auto *notifier =
            new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &X11Input::drain);
    // Events already read into xcb's queue do not wake the notifier.
    if (QAbstractEventDispatcher *dispatcher = QCoreApplication::eventDispatcher())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &X11Input::drain);
}

X11Input::~X11Input()
{
    if (m_symbols)
        xcb_key_symbols_free(m_symbols);
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::uint32_t X11Input::keysymOf(std::uint32_t code) const
{
    // Column 0 is the key without modifiers. Without a symbol table the answer is 0, no symbol.
    return m_symbols ? xcb_key_symbols_get_keysym(m_symbols, xcb_keycode_t(code), 0) : 0;
}

int X11Input::addListener(Listener listener)
{
    // Ids count up from 1 and are not reused, so an old id cannot remove a later listener.
    const int id = m_nextListener++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void X11Input::removeListener(int id)
{
    m_listeners.erase(id);
}

void X11Input::flush()
{
    // xcb buffers requests; one whose reply nobody awaits may stay unsent until this.
    xcb_flush(m_connection);
}

void X11Input::drain()
{
    if (!m_connection || xcb_connection_has_error(m_connection))
        return;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        // The top bit marks an event sent by another client: 0xA2 becomes 0x22 (34), a mapping
        // notification.
        const std::uint8_t type = event->response_type & 0x7f;
        // Refreshed before the listeners run, so keysymOf() already answers them from the new
        // mapping.
        if (type == XCB_MAPPING_NOTIFY && m_symbols)
            xcb_refresh_keyboard_mapping(m_symbols,
                                         reinterpret_cast<xcb_mapping_notify_event_t *>(event));
        // A listener may remove itself (or another) while it runs.
        const auto listeners = m_listeners;
        // The copy keeps a running listener alive when it removes itself. The lookup skips one
        // removed earlier in this round; one added now first sees the next event.
        for (const auto &[id, listener] : listeners) {
            if (m_listeners.count(id))
                listener(event);
        }
        std::free(event);
    }
}

} // namespace vantor::platform
