#include "platform/ForegroundApplication.h"

#include "platform/X11Display.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace vantor::platform {

namespace {

// The raw bytes of a window property (at most 1 KiB).
QByteArray property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name,
                    xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE)
        return {};
    const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection, 0, window, name, type, 0, 256);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return {};
    const QByteArray bytes(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return bytes;
}

std::optional<quint32> cardinal(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return std::nullopt;
    quint32 value = 0;
    std::memcpy(&value, bytes.constData(), 4);
    return value;
}

} // namespace

std::optional<ForegroundApplication> ForegroundApplication::active()
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return std::nullopt;
    const xcb_window_t root = x11::rootWindow(connection);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    const std::optional<quint32> window = cardinal(
            property(connection, root, x11::internAtom(connection, "_NET_ACTIVE_WINDOW", true),
                     XCB_ATOM_WINDOW));
    if (!window || *window == 0)
        return std::nullopt;

    ForegroundApplication app;
    if (const std::optional<quint32> pid = cardinal(
                property(connection, *window, x11::internAtom(connection, "_NET_WM_PID", true),
                         XCB_ATOM_CARDINAL))) {
        if (qint64(*pid) == QCoreApplication::applicationPid())
            return std::nullopt;
        app.pid = int(*pid);
        QFile comm(QStringLiteral("/proc/%1/comm").arg(*pid));
        if (comm.open(QIODevice::ReadOnly)) {
            const QString name = QString::fromUtf8(comm.read(256)).trimmed();
            if (!name.isEmpty())
                app.name = name;
        }
    }
    // WM_CLASS: the instance name, a NUL, the class name.
    const QList<QByteArray> classes =
            property(connection, *window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
    if (classes.size() >= 2 && !classes.at(1).isEmpty())
        app.bundleId = QString::fromUtf8(classes.at(1));
    return app;
}

} // namespace vantor::platform
