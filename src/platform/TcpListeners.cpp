#include "platform/TcpListeners.h"

#include <QDir>
#include <QFile>

#include <cstring>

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

} // namespace

QList<TcpListener> parseProcNetTcp(QByteArrayView text)
{
    QList<TcpListener> found;
    for (const QByteArray &line : text.toByteArray().split('\n')) {
        // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ...
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 10 || !fields[0].endsWith(':') || fields[3] != kListenState)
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
        found.append({*address, quint16(port), uid, inode});
    }
    return found;
}

QList<TcpListener> loopbackListeners(quint16 port, const QString &procNet)
{
    QList<TcpListener> found;
    for (const char *name : {"/tcp", "/tcp6"}) {
        for (const TcpListener &listener :
             parseProcNetTcp(readAll(procNet + QLatin1String(name)))) {
            if (listener.port == port && takesLoopbackConnections(listener.address))
                found.append(listener);
        }
    }
    return found;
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
