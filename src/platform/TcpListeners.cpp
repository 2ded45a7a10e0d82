#include "platform/TcpListeners.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace vantor::platform {

namespace {

constexpr QByteArrayView kListenState = "0A";

// "0100007F" or 32 hex digits: 32-bit words as the machine stores them.
std::optional<QHostAddress> parseAddress(QByteArrayView hex)
{
    if (hex.size() != 8 && hex.size() != 32)
        return std::nullopt;
    quint8 bytes[16] = {};
    for (qsizetype word = 0; word < hex.size() / 8; ++word) {
        bool ok = false;
        const quint32 value = QByteArray(hex.sliced(word * 8, 8).toByteArray()).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        std::memcpy(bytes + word * 4, &value, 4);
    }
    if (hex.size() == 8) {
        quint32 ipv4 = 0;
        for (int i = 0; i < 4; ++i)
            ipv4 = (ipv4 << 8) | bytes[i];
        return QHostAddress(ipv4);
    }
    return QHostAddress(bytes);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // /proc files report no size: read to the end.
    return file.readAll();
}

bool takesLoopbackConnections(const QHostAddress &address)
{
    static const QHostAddress mappedLoopback(QStringLiteral("::ffff:127.0.0.1"));
    static const QHostAddress mappedAny(QStringLiteral("::ffff:0.0.0.0"));
    return address == QHostAddress(QHostAddress::LocalHost)
            || address == QHostAddress(QHostAddress::LocalHostIPv6)
            || address == QHostAddress(QHostAddress::AnyIPv4)
            || address == QHostAddress(QHostAddress::AnyIPv6) || address == mappedLoopback
            || address == mappedAny;
}

constexpr uint kTcpListen = 10; // the kernel's TCP_LISTEN state

// The listening TCP sockets of one address family, asked on the netlink
// socket `fd`. Nothing when the kernel does not answer.
std::optional<QList<TcpListener>> diagnosedListeners(int fd, quint8 family)
{
    struct
    {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message {};
    message.header.nlmsg_len = sizeof(message);
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.header.nlmsg_seq = family;
    message.request.sdiag_family = family;
    message.request.sdiag_protocol = IPPROTO_TCP;
    // Listening sockets only: the kernel then never walks the connections.
    message.request.idiag_states = 1u << kTcpListen;
    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &message, sizeof(message), 0, reinterpret_cast<const sockaddr *>(&kernel),
                 sizeof(kernel))
        != ssize_t(sizeof(message)))
        return std::nullopt;

    QList<TcpListener> found;
    alignas(nlmsghdr) char buffer[32 * 1024];
    for (;;) {
        const ssize_t received = ::recv(fd, buffer, sizeof(buffer), 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0)
            return std::nullopt;
        int left = int(received);
        for (auto *header = reinterpret_cast<const nlmsghdr *>(buffer); NLMSG_OK(header, left);
             header = NLMSG_NEXT(header, left)) {
            if (header->nlmsg_seq != message.header.nlmsg_seq)
                continue;
            if (header->nlmsg_type == NLMSG_DONE)
                return found;
            if (header->nlmsg_type == NLMSG_ERROR)
                return std::nullopt;
            if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY
                || header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                continue;
            const auto *socket = static_cast<const inet_diag_msg *>(NLMSG_DATA(header));
            if (socket->idiag_state != kTcpListen)
                continue;
            QHostAddress address;
            if (socket->idiag_family == AF_INET)
                address = QHostAddress(qFromBigEndian<quint32>(socket->id.idiag_src[0]));
            else if (socket->idiag_family == AF_INET6)
                address = QHostAddress(reinterpret_cast<const quint8 *>(socket->id.idiag_src));
            else
                continue;
            found.append({address, qFromBigEndian<quint16>(socket->id.idiag_sport),
                          socket->idiag_uid, socket->idiag_inode});
        }
    }
}

} // namespace

namespace {

// The rows of a /proc/net/tcp text whose state `wanted` accepts.
template<typename Wanted>
QList<TcpListener> parseRows(QByteArrayView text, Wanted wanted)
{
    QList<TcpListener> found;
    for (const QByteArray &line : text.toByteArray().split('\n')) {
        // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ...
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 10 || !fields[0].endsWith(':'))
            continue;
        const qsizetype colon = fields[1].indexOf(':');
        if (colon < 0)
            continue;
        const std::optional<QHostAddress> address = parseAddress(fields[1].left(colon));
        bool portOk = false;
        bool uidOk = false;
        bool inodeOk = false;
        const uint port = fields[1].mid(colon + 1).toUInt(&portOk, 16);
        const uint uid = fields[7].toUInt(&uidOk);
        const quint64 inode = fields[9].toULongLong(&inodeOk);
        if (!address || !portOk || port > 0xffff || !uidOk || !inodeOk)
            continue;
        const TcpListener socket {*address, quint16(port), uid, inode};
        if (wanted(fields[3], socket))
            found.append(socket);
    }
    return found;
}

template<typename Parse>
QList<TcpListener> onLoopback(quint16 port, const QString &procNet, Parse parse)
{
    QList<TcpListener> found;
    for (const char *name : {"/tcp", "/tcp6"}) {
        for (const TcpListener &socket : parse(readAll(procNet + QLatin1String(name)))) {
            if (socket.port == port && takesLoopbackConnections(socket.address))
                found.append(socket);
        }
    }
    return found;
}

} // namespace

QList<TcpListener> parseProcNetTcp(QByteArrayView text)
{
    return parseRows(
            text, [](QByteArrayView state, const TcpListener &) { return state == kListenState; });
}

QList<TcpListener> parseProcNetTcpConnections(QByteArrayView text)
{
    return parseRows(
            text, [](QByteArrayView state, const TcpListener &) { return state != kListenState; });
}

std::optional<QList<TcpListener>> kernelLoopbackListeners(quint16 port)
{
    // Nothing when the kernel does not offer socket diagnostics (no netlink,
    // the module missing, a sandbox that refuses).
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return std::nullopt;
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer {fd};
    // The kernel answers a dump at once; the bound only guards against a
    // reply that never comes.
    const timeval bound {1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof(bound));

    QList<TcpListener> found;
    for (const quint8 family : {quint8(AF_INET), quint8(AF_INET6)}) {
        const std::optional<QList<TcpListener>> listeners = diagnosedListeners(fd, family);
        if (!listeners)
            return std::nullopt;
        for (const TcpListener &listener : *listeners) {
            if (listener.port == port && takesLoopbackConnections(listener.address))
                found.append(listener);
        }
    }
    return found;
}

QList<TcpListener> loopbackListeners(quint16 port, const QString &procNet)
{
    if (procNet == kSystemProcNet) {
        if (std::optional<QList<TcpListener>> listeners = kernelLoopbackListeners(port))
            return *listeners;
    }
    return onLoopback(port, procNet, [](QByteArrayView text) { return parseProcNetTcp(text); });
}

QList<TcpListener> loopbackConnections(quint16 port, const QString &procNet)
{
    return onLoopback(port, procNet,
                      [](QByteArrayView text) { return parseProcNetTcpConnections(text); });
}

std::optional<SocketHolder> socketHolder(quint64 inode)
{
    const QByteArray wanted = "socket:[" + QByteArray::number(inode) + ']';
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : processes) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        const QString folder = QStringLiteral("/proc/") + entry;
        // Another user's descriptors cannot be listed; they are skipped.
        const QStringList descriptors =
                QDir(folder + QStringLiteral("/fd")).entryList(QDir::AllEntries | QDir::System);
        for (const QString &fd : descriptors) {
            // The link's own text ("socket:[123]"), not a resolved path.
            char target[64];
            const QByteArray link = QFile::encodeName(folder + QStringLiteral("/fd/") + fd);
            const ssize_t length = ::readlink(link.constData(), target, sizeof(target));
            if (length != wanted.size() || std::memcmp(target, wanted.constData(), size_t(length)))
                continue;
            const QString name =
                    QString::fromUtf8(readAll(folder + QStringLiteral("/comm"))).trimmed();
            return SocketHolder {pid, name};
        }
    }
    return std::nullopt;
}

uint currentUid()
{
    return uint(::getuid());
}

} // namespace vantor::platform
