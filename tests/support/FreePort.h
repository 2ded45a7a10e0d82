#pragma once

#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor::test {

// A loopback port for a server this test starts later (the stand-in engine on
// the port the application is told to use).
//
// A port taken from a listen on port 0 and released again is only free for a
// moment: the kernel hands the same ephemeral port to the next process that
// listens on port 0 or connects anywhere, and under a full parallel run another
// test's engine can be on it before ours starts. So the port comes from below
// the kernel's ephemeral range, which nothing is given unasked, and is claimed
// across processes with a lock held until this process ends.
inline int freePort()
{
    int low = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> bounds = range.readAll().simplified().split(' ');
        if (!bounds.isEmpty() && bounds.first().toInt() > 2048)
            low = bounds.first().toInt();
    }
    const int first = low > 12000 ? 10000 : 1024;
    const int count = qMax(1, low - first);
    const QByteArray folder = "/tmp/vantor-test-ports-" + QByteArray::number(getuid());
    ::mkdir(folder.constData(), 0700);
    const int start = int(QRandomGenerator::global()->bounded(count));
    for (int i = 0; i < count; ++i) {
        const int port = first + (start + i) % count;
        const QByteArray lock = folder + '/' + QByteArray::number(port);
        const int fd = ::open(lock.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, quint16(port)))
            return port; // the lock stays held (its descriptor open) until exit
        ::close(fd);
    }
    // Nothing below the range: a port the kernel picks, as a last resort.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// A loopback port nothing listens on, for a test of an engine that is down:
// claimed like the ports above, so no other test's server appears on it.
inline int closedPort()
{
    return freePort();
}

} // namespace vantor::test
