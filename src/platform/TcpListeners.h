#pragma once

#include <QByteArrayView>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <optional>

namespace vantor::platform {

// One listening TCP socket as the kernel lists it in /proc/net/tcp or
// /proc/net/tcp6.
struct TcpListener
{
    QHostAddress address;
    quint16 port = 0;
    // The user that owns the socket.
    uint uid = 0;
    // The socket's inode; "socket:[inode]" in /proc/<pid>/fd names it.
    quint64 inode = 0;

    bool operator==(const TcpListener &) const = default;
};

// The listening sockets of one /proc/net/tcp or /proc/net/tcp6 text (the
// header line and rows in other states are skipped, and so are rows that do
// not read). Addresses are in the byte order of the machine that wrote the
// text, as the kernel writes them.
QList<TcpListener> parseProcNetTcp(QByteArrayView text);

// The other sockets of the same text: connections, and sockets connecting or
// closing (any state but listening). Those the kernel keeps after their
// program let them go (TIME_WAIT, orphans) have the inode 0 and no owner.
QList<TcpListener> parseProcNetTcpConnections(QByteArrayView text);

// The running system's tables.
inline constexpr QStringView kSystemProcNet = u"/proc/net";

// The listeners that take connections to 127.0.0.1:`port` or [::1]:`port`:
// those bound to a loopback address or to a wildcard address (IPv4 or IPv6),
// read from `procNet`/tcp and `procNet`/tcp6 (tests point `procNet` at
// fixtures). A file that cannot be read lists nothing. The system's own
// tables are asked of the kernel's socket diagnostics instead
// (kernelLoopbackListeners) while it offers them: reading /proc/net/tcp walks
// every connection of the machine and takes milliseconds, too slow for a
// check before each request.
QList<TcpListener> loopbackListeners(quint16 port,
                                     const QString &procNet = QStringLiteral("/proc/net"));

// The sockets that hold `port` on a loopback or wildcard address without
// listening, as parseProcNetTcpConnections reads them from `procNet`/tcp and
// tcp6: an outgoing connection bound to the port keeps a server from binding
// it, while nothing listens there. Reads the tables (milliseconds): for a look
// after a start has failed, not before every request.
QList<TcpListener> loopbackConnections(quint16 port,
                                       const QString &procNet = QStringLiteral("/proc/net"));

// The same listeners, from the kernel's socket diagnostics (netlink), which
// list listening sockets alone; nothing when the kernel does not offer them.
std::optional<QList<TcpListener>> kernelLoopbackListeners(quint16 port);

// The current user's process that holds the socket `inode`, found through
// the descriptors of /proc/<pid>/fd (only the user's own are readable).
struct SocketHolder
{
    qint64 pid = 0;
    // The program's name as the kernel keeps it (/proc/<pid>/comm).
    QString name;
};
std::optional<SocketHolder> socketHolder(quint64 inode);

// The real uid of this process.
uint currentUid();

} // namespace vantor::platform
