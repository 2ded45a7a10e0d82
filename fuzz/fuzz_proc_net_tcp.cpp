// The reader of the kernel's socket tables (/proc/net/tcp and tcp6) that
// tells who listens on the engine's port. Input: two bytes giving the port
// asked about, then the table's text.
//
// Checked: every listener read is a row of the text in the listening state;
// a listener written back as the kernel writes its row reads as the same
// listener; the loopback listeners of a port, read from a folder holding
// the text as both tables, are exactly the listeners read from it on that
// port and bound to a loopback or wildcard address, once per table.
#include "FuzzInput.h"

#include "platform/TcpListeners.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace {

using vantor::platform::TcpListener;

QTemporaryDir *folder = nullptr;

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        __builtin_trap();
    file.write(bytes);
}

// 32-bit words of the address in the machine's byte order, as the kernel
// prints them: 127.0.0.1 is "0100007F" on a little-endian machine.
QByteArray addressHex(const QHostAddress &address)
{
    quint8 bytes[16] = {};
    int count = 4;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 ipv4 = address.toIPv4Address();
        for (int i = 0; i < 4; ++i)
            bytes[i] = quint8(ipv4 >> (24 - 8 * i));
    } else {
        const Q_IPV6ADDR ipv6 = address.toIPv6Address();
        std::memcpy(bytes, ipv6.c, 16);
        count = 16;
    }
    QByteArray hex;
    for (int word = 0; word < count / 4; ++word) {
        quint32 value = 0;
        std::memcpy(&value, bytes + 4 * word, 4);
        hex += QByteArray::number(value, 16).rightJustified(8, '0').toUpper();
    }
    return hex;
}

QByteArray row(const TcpListener &listener)
{
    return "   0: " + addressHex(listener.address) + ':'
            + QByteArray::number(listener.port, 16).rightJustified(4, '0').toUpper()
            + " 00000000:0000 0A 00000000:00000000 00:00000000 00000000 "
            + QByteArray::number(listener.uid) + "        0 " + QByteArray::number(listener.inode)
            + " 1 0000000000000000 100 0 0 10 0\n";
}

// The sockets that take connections to 127.0.0.1 or [::1]: bound to one of
// them (an IPv4 one also as mapped into IPv6) or to a wildcard address.
bool takesLoopback(const QHostAddress &address)
{
    static const QList<QHostAddress> addresses {QHostAddress(QStringLiteral("127.0.0.1")),
                                                QHostAddress(QStringLiteral("::1")),
                                                QHostAddress(QStringLiteral("0.0.0.0")),
                                                QHostAddress(QStringLiteral("::")),
                                                QHostAddress(QStringLiteral("::ffff:127.0.0.1")),
                                                QHostAddress(QStringLiteral("::ffff:0.0.0.0"))};
    return addresses.contains(address);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                   : QDir::tempPath();
    // A static, so that the folder goes when the run ends.
    static QTemporaryDir dir(base + QStringLiteral("/vantor-fuzz-procnet-XXXXXX"));
    folder = &dir;
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const quint16 port = quint16((data[0] << 8) | data[1]);
    const QByteArray text = vantor::fuzz::bytes(data + 2, size - 2);
    const QList<TcpListener> listeners = vantor::platform::parseProcNetTcp(text);
    if (listeners.size() > text.count('\n') + 1)
        __builtin_trap();

    QList<TcpListener> onPort;
    for (const TcpListener &listener : listeners) {
        if (listener.address.isNull())
            __builtin_trap();
        const QList<TcpListener> again = vantor::platform::parseProcNetTcp(row(listener));
        if (again.size() != 1 || again.first() != listener)
            __builtin_trap(); // the kernel's own row for it reads as another listener
        if (listener.port == port && takesLoopback(listener.address))
            onPort << listener;
    }

    write(folder->filePath(QStringLiteral("tcp")), text);
    write(folder->filePath(QStringLiteral("tcp6")), text);
    if (vantor::platform::loopbackListeners(port, folder->path()) != onPort + onPort)
        __builtin_trap();
    return 0;
}
