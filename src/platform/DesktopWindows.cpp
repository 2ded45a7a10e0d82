#include "platform/DesktopWindows.h"

#include "platform/ApplicationActivation.h"
#include "platform/DesktopEntries.h"
#include "platform/Log.h"
#include "platform/NetWmIcon.h"
#include "platform/X11Display.h"
#include "platform/X11Input.h"

#include <QCoreApplication>
#include <QIcon>
#include <QSet>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace vantor::platform {

VANTOR_DEFINE_LOG(lcDesktopWindows, "desktop-windows")

namespace {

// The most of one property read: a client list of 4096 windows, or an icon
// set of about 1 MiB.
constexpr quint32 maxPropertyLongs = 256 * 1024;

QByteArray property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name,
                    xcb_atom_t type, quint32 longs)
{
    if (name == XCB_ATOM_NONE || window == XCB_WINDOW_NONE)
        return {};
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, name, type, 0, longs), nullptr);
    if (!reply)
        return {};
    const QByteArray bytes(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return bytes;
}

QList<quint32> cardinals(const QByteArray &bytes)
{
    QList<quint32> values;
    values.reserve(bytes.size() / 4);
    for (qsizetype offset = 0; offset + 4 <= bytes.size(); offset += 4) {
        quint32 value = 0;
        std::memcpy(&value, bytes.constData() + offset, 4);
        values.append(value);
    }
    return values;
}

std::optional<quint32> firstCardinal(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return std::nullopt;
    quint32 value = 0;
    std::memcpy(&value, bytes.constData(), 4);
    return value;
}

struct Atoms
{
    xcb_atom_t clientList = XCB_ATOM_NONE;
    xcb_atom_t active = XCB_ATOM_NONE;
    xcb_atom_t pid = XCB_ATOM_NONE;
    xcb_atom_t type = XCB_ATOM_NONE;
    xcb_atom_t normal = XCB_ATOM_NONE;
    xcb_atom_t icon = XCB_ATOM_NONE;
    xcb_atom_t name = XCB_ATOM_NONE;
    xcb_atom_t utf8 = XCB_ATOM_NONE;
};

Atoms atomsOf(xcb_connection_t *connection)
{
    Atoms atoms;
    atoms.clientList = x11::internAtom(connection, "_NET_CLIENT_LIST", true);
    atoms.active = x11::internAtom(connection, "_NET_ACTIVE_WINDOW", true);
    atoms.pid = x11::internAtom(connection, "_NET_WM_PID", true);
    atoms.type = x11::internAtom(connection, "_NET_WM_WINDOW_TYPE", true);
    atoms.normal = x11::internAtom(connection, "_NET_WM_WINDOW_TYPE_NORMAL", true);
    atoms.icon = x11::internAtom(connection, "_NET_WM_ICON", true);
    atoms.name = x11::internAtom(connection, "_NET_WM_NAME", true);
    atoms.utf8 = x11::internAtom(connection, "UTF8_STRING", true);
    return atoms;
}

QList<quint32> clientWindows(xcb_connection_t *connection, const Atoms &atoms)
{
    return cardinals(property(connection, x11::rootWindow(connection), atoms.clientList,
                              XCB_ATOM_WINDOW, 4096));
}

std::optional<qint32> pidOf(xcb_connection_t *connection, const Atoms &atoms, quint32 window)
{
    const std::optional<quint32> pid =
            firstCardinal(property(connection, window, atoms.pid, XCB_ATOM_CARDINAL, 1));
    if (!pid || *pid == 0 || *pid > quint32(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(*pid);
}

bool isNormalWindow(xcb_connection_t *connection, const Atoms &atoms, quint32 window)
{
    const QList<quint32> types =
            cardinals(property(connection, window, atoms.type, XCB_ATOM_ATOM, 32));
    // A window without a type is a normal one.
    return types.isEmpty() || (atoms.normal != XCB_ATOM_NONE && types.first() == atoms.normal);
}

std::optional<DesktopEntry> entryFor(const QString &instance, const QString &className)
{
    QStringList ids;
    for (const QString &name : {className, className.toLower(), instance})
        if (isValidApplicationID(name) && !ids.contains(name))
            ids.append(name);
    for (const QString &id : ids)
        if (std::optional<DesktopEntry> entry = findDesktopEntry(id + QStringLiteral(".desktop")))
            if (!entry->noDisplay)
                return entry;
    return std::nullopt;
}

// The process of the client that made `window`, as the X server knows it
// (X-Resource's client ids): for windows that do not name their process,
// such as those of the X Toolkit. None for a remote client or without the
// extension.
std::optional<qint32> serverPidOf(xcb_connection_t *connection, quint32 window)
{
    static xcb_extension_t resource = {"X-Resource", 0};
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &resource);
    if (!extension || !extension->present)
        return std::nullopt;
    // XResQueryClientIds (minor 4) with one spec: the window's client, its pid.
    struct
    {
        quint8 major = 0;
        quint8 minor = 0;
        quint16 length = 0;
        quint32 specs = 1;
        quint32 client = 0;
        quint32 mask = 2;
    } request;
    request.client = window;
    const xcb_protocol_request_t protocol = {1, &resource, 4, 0};
    struct iovec parts[3];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof(request);
    const unsigned int sequence =
            xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &protocol);
    xcb_generic_error_t *error = nullptr;
    void *reply = xcb_wait_for_reply(connection, sequence, &error);
    std::free(error);
    if (!reply)
        return std::nullopt;
    const auto *bytes = static_cast<const quint8 *>(reply);
    quint32 words = 0;
    quint32 ids = 0;
    std::memcpy(&words, bytes + 4, 4);
    std::memcpy(&ids, bytes + 8, 4);
    const quint64 size = 32 + quint64(words) * 4;
    std::optional<qint32> pid;
    quint64 offset = 32;
    for (quint32 i = 0; i < ids && offset + 12 <= size; ++i) {
        quint32 mask = 0;
        quint32 length = 0;
        std::memcpy(&mask, bytes + offset + 4, 4);
        std::memcpy(&length, bytes + offset + 8, 4);
        offset += 12;
        if (offset + length > size)
            break;
        if (mask == 2 && length == 4) {
            quint32 value = 0;
            std::memcpy(&value, bytes + offset, 4);
            if (value > 0 && value <= quint32(std::numeric_limits<qint32>::max()))
                pid = qint32(value);
        }
        offset += length;
    }
    std::free(reply);
    return pid;
}

// _NET_WM_NAME, else WM_NAME (Latin-1 by the protocol); empty when neither.
QString titleOf(xcb_connection_t *connection, const Atoms &atoms, quint32 window)
{
    const QByteArray utf8 = property(connection, window, atoms.name, atoms.utf8, 1024);
    if (!utf8.isEmpty())
        return QString::fromUtf8(utf8).trimmed();
    return QString::fromLatin1(
                   property(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 1024))
            .trimmed();
}

// Names one client window's application: the desktop entry's Name, else
// WM_CLASS's class; its id, else WM_CLASS's instance; its icon.
void describeApplication(xcb_connection_t *connection, const Atoms &atoms, quint32 window,
                         DesktopApplication &app)
{
    // WM_CLASS: the instance name, a NUL, the class name.
    const QList<QByteArray> classes =
            property(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 64).split('\0');
    const QString instance = classes.size() >= 1 ? QString::fromUtf8(classes.at(0)) : QString();
    const QString className = classes.size() >= 2 ? QString::fromUtf8(classes.at(1)) : QString();
    const std::optional<DesktopEntry> entry = entryFor(instance, className);
    if (entry && !entry->name.isEmpty())
        app.name = entry->name;
    else if (!className.isEmpty())
        app.name = className;
    if (entry)
        app.bundleID =
                entry->id.endsWith(QStringLiteral(".desktop")) ? entry->id.chopped(8) : entry->id;
    else
        app.bundleID = instance;
    app.icon = imageFromNetWmIcon(
            property(connection, window, atoms.icon, XCB_ATOM_CARDINAL, maxPropertyLongs), 64);
    if (app.icon.isNull() && !app.bundleID.isEmpty())
        app.icon = QIcon::fromTheme(app.bundleID).pixmap(64).toImage();
}

} // namespace

QList<DesktopApplication> desktopApplications()
{
    QList<DesktopApplication> apps;
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return apps;
    const Atoms atoms = atomsOf(connection);
    QSet<qint32> seen;
    for (const quint32 window : clientWindows(connection, atoms)) {
        const std::optional<qint32> pid = pidOf(connection, atoms, window);
        if (!pid || seen.contains(*pid) || !isNormalWindow(connection, atoms, window))
            continue;
        seen.insert(*pid);
        DesktopApplication app;
        app.pid = *pid;
        app.window = window;
        describeApplication(connection, atoms, window, app);
        app.title = titleOf(connection, atoms, window);
        apps.append(app);
    }
    return apps;
}

QList<DesktopApplication> desktopWindows()
{
    QList<DesktopApplication> windows;
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return windows;
    const Atoms atoms = atomsOf(connection);
    for (const quint32 window : clientWindows(connection, atoms)) {
        if (!isNormalWindow(connection, atoms, window))
            continue;
        DesktopApplication app;
        app.window = window;
        app.pid = pidOf(connection, atoms, window)
                          .value_or(serverPidOf(connection, window).value_or(0));
        describeApplication(connection, atoms, window, app);
        app.title = titleOf(connection, atoms, window);
        windows.append(app);
    }
    return windows;
}

std::optional<PointerState> queryPointer()
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return std::nullopt;
    xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(
            connection, xcb_query_pointer(connection, x11::rootWindow(connection)), nullptr);
    if (!reply)
        return std::nullopt;
    const PointerState state {
            reply->root_x, reply->root_y,
            (reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3)) != 0};
    std::free(reply);
    return state;
}

std::optional<std::uint32_t> activeDesktopWindow()
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return std::nullopt;
    const Atoms atoms = atomsOf(connection);
    const std::optional<quint32> window = firstCardinal(
            property(connection, x11::rootWindow(connection), atoms.active, XCB_ATOM_WINDOW, 1));
    if (!window || *window == XCB_WINDOW_NONE)
        return std::nullopt;
    return *window;
}

std::optional<std::uint32_t> windowOfProcess(qint32 pid)
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return std::nullopt;
    const Atoms atoms = atomsOf(connection);
    for (const quint32 window : clientWindows(connection, atoms))
        if (pidOf(connection, atoms, window) == pid)
            return window;
    return std::nullopt;
}

bool activateDesktopWindow(std::uint32_t window)
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection || window == XCB_WINDOW_NONE)
        return false;
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = x11::internAtom(connection, "_NET_ACTIVE_WINDOW", false);
    event.data.data32[0] = 2; // from a pager: the user asked for it
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, x11::rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
    return true;
}

bool activateProcessWindow(qint32 pid)
{
    const std::optional<std::uint32_t> window = windowOfProcess(pid);
    return window && activateDesktopWindow(*window);
}

DesktopWindowWatcher::DesktopWindowWatcher(QObject *parent)
    : QObject(parent)
{
}

DesktopWindowWatcher::~DesktopWindowWatcher()
{
    stop();
}

bool DesktopWindowWatcher::start()
{
    if (m_listener)
        return true;
    X11Input *input = X11Input::shared();
    if (!input)
        return false;
    xcb_connection_t *connection = input->connection();
    m_activeAtom = x11::internAtom(connection, "_NET_ACTIVE_WINDOW", false);
    m_clientListAtom = x11::internAtom(connection, "_NET_CLIENT_LIST", false);
    // This connection selects nothing else on the root window.
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, input->root(), XCB_CW_EVENT_MASK, &mask);
    input->flush();
    const std::uint32_t root = input->root();
    m_listener = input->addListener([this, root](const xcb_generic_event_t *event) {
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (notify->window != root)
            return;
        if (notify->atom == m_activeAtom) {
            std::optional<qint32> pid;
            if (const std::optional<std::uint32_t> window = activeDesktopWindow()) {
                if (xcb_connection_t *app = x11::applicationConnection())
                    pid = pidOf(app, atomsOf(app), *window);
            }
            Q_EMIT activeApplicationChanged(pid);
        } else if (notify->atom == m_clientListAtom) {
            Q_EMIT clientListChanged();
        }
    });
    return true;
}

void DesktopWindowWatcher::stop()
{
    if (!m_listener)
        return;
    if (X11Input *input = X11Input::shared()) {
        input->removeListener(m_listener);
        const quint32 mask = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(input->connection(), input->root(), XCB_CW_EVENT_MASK, &mask);
        input->flush();
    }
    m_listener = 0;
}

} // namespace vantor::platform
