#pragma once

#include "platform/TcpListeners.h"

#include <QFile>
#include <QString>

namespace vantor::test {

// Writes tcp and tcp6 tables into `folder`, read the way /proc/net is, in
// which `uid` listens on 127.0.0.1:`port` with the socket `inode`.
inline bool writeListener(const QString &folder, int port, uint uid, quint64 inode)
{
    const QByteArray header = "  sl  local_address rem_address   st tx_queue rx_queue tr "
                              "tm->when retrnsmt   uid  timeout inode\n";
    QFile tcp(folder + QStringLiteral("/tcp"));
    if (!tcp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    tcp.write(header);
    tcp.write(QStringLiteral("   0: 0100007F:%1 00000000:0000 0A 00000000:00000000 00:00000000 "
                             "00000000 %2        0 %3 1 0000000000000000 100 0 0 10 0\n")
                      .arg(port, 4, 16, QChar(u'0'))
                      .arg(uid)
                      .arg(inode)
                      .toUpper()
                      .toLatin1());
    QFile tcp6(folder + QStringLiteral("/tcp6"));
    if (!tcp6.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    tcp6.write(header);
    return true;
}

// The same with another user listening on 127.0.0.1:`port`.
inline bool writeOtherUserListener(const QString &folder, int port)
{
    return writeListener(folder, port, platform::currentUid() + 1000, 424242);
}

} // namespace vantor::test
