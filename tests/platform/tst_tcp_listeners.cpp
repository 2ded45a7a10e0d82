// The listening sockets read from /proc/net/tcp and tcp6: fixture text for
// the parsing and another user's listener, real sockets for this user's.
#include "platform/TcpListeners.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace vantor::platform;

namespace {

// The tables start with a line of column titles. No expected list has an entry for it, so the
// parser has to pass over it.
const QByteArray kHeader4 = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when "
                            "retrnsmt   uid  timeout inode\n";
const QByteArray kHeader6 = "  sl  local_address                         remote_address          "
                            "              st tx_queue rx_queue tr tm->when retrnsmt   uid  "
                            "timeout inode\n";

QByteArray row(const char *local, const char *state, uint uid, quint64 inode,
               const char *remote = "00000000:0000")
{
    return QByteArray("   0: ") + local + ' ' + remote + ' ' + state
            + " 00000000:00000000 00:00000000 00000000  " + QByteArray::number(uid) + "        0 "
            + QByteArray::number(inode) + " 1 0000000000000000 100 0 0 10 0\n";
}

// An IPv6 address is four such words, each with its own bytes reversed. That is why ::1 ends in
// 01000000 and not in 00000001.
QByteArray row6(const char *local, const char *state, uint uid, quint64 inode)
{
    return row(local, state, uid, inode, "00000000000000000000000000000000:0000");
}

void writeText(const QString &path, const QByteArray &text)
{
    // A failed QVERIFY leaves only this helper, so the calling test would go on without the file.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

// Has to stand outside every namespace, and before the type's use as a test column, because it
// specializes a Qt template.
Q_DECLARE_METATYPE(QList<vantor::platform::TcpListener>)

class TestTcpListeners : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<TcpListener>>("expected");
        const QHostAddress loopback(QHostAddress::LocalHost);
        // The expected entry lists address, port, uid and inode, in that order.
        QTest::newRow("loopback listener") << (kHeader4 + row("0100007F:1D6D", "0A", 1000, 4242))
                                           << QList<TcpListener> {{loopback, 7533, 1000, 4242}};
        QTest::newRow("any address")
                << (kHeader4 + row("00000000:0050", "0A", 0, 7))
                << QList<TcpListener> {{QHostAddress(QHostAddress::AnyIPv4), 80, 0, 7}};
        // 01 is an established connection and 06 one in its wait after closing. Address and port
        // equal the listener's above, so the state alone decides.
        QTest::newRow("other states are no listeners")
                << (kHeader4 + row("0100007F:1D6D", "01", 1000, 1)
                    + row("0100007F:1D6D", "06", 1000, 2))
                << QList<TcpListener> {};
        QTest::newRow("ipv6 loopback")
                << (kHeader6 + row6("00000000000000000000000001000000:1D6D", "0A", 1001, 9))
                << QList<TcpListener> {{QHostAddress(QHostAddress::LocalHostIPv6), 7533, 1001, 9}};
        // The third word, FFFF0000, stands for the bytes 00 00 FF FF. The result stays an IPv6
        // address in mapped form and is not turned into plain 127.0.0.1.
        QTest::newRow("ipv4 mapped into ipv6")
                << (kHeader6 + row6("0000000000000000FFFF00000100007F:1D6D", "0A", 5, 10))
                << QList<TcpListener> {{QHostAddress(u"::ffff:127.0.0.1"_qs), 7533, 5, 10}};
        // Three kinds of damage: missing columns, an address that is not hex, and port FFFFF,
        // which is 1048575 and above the limit of 65535. The good row comes last to show that
        // reading goes on after them.
        QTest::newRow("unreadable rows are skipped")
                << (kHeader4 + "   0: nonsense\n" + row("XYZ:1D6D", "0A", 1, 1)
                    + row("0100007F:FFFFF", "0A", 1, 2) + row("0100007F:1D6D", "0A", 3, 3))
                << QList<TcpListener> {{loopback, 7533, 3, 3}};
        QTest::newRow("empty") << QByteArray() << QList<TcpListener> {};
    }

    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<TcpListener>, expected);
        QCOMPARE(parseProcNetTcp(text), expected);
    }

    // Only listeners that take connections to 127.0.0.1 or ::1 on the port.
    void loopbackListenersOfAFixture()
    {
        QTemporaryDir procNet;
        writeText(
                procNet.filePath(u"tcp"_qs),
                kHeader4 + row("0100007F:1D6D", "0A", 1000, 1) + row("0500A8C0:1D6D", "0A", 1000, 2)
                        + row("00000000:1D6D", "0A", 1001, 3) + row("0100007F:1D6E", "0A", 1000, 4)
                        + row("0200007F:1D6D", "0A", 1000, 5));
        // The wildcard and ::1 are kept; the last row is a link-local address and is not.
        writeText(procNet.filePath(u"tcp6"_qs),
                  kHeader6 + row6("00000000000000000000000000000000:1D6D", "0A", 1002, 6)
                          + row6("00000000000000000000000001000000:1D6D", "0A", 1003, 7)
                          + row6("000080FE00000000000000000100000A:1D6D", "0A", 1004, 8));
        QList<quint64> inodes;
        for (const TcpListener &listener : loopbackListeners(7533, procNet.path()))
            inodes << listener.inode;
        // The order counts as well: entries of tcp come before those of tcp6, each in table order.
        // The parentheses keep the macro from splitting its arguments at the commas inside the
        // braces.
        QCOMPARE(inodes, (QList<quint64> {1, 3, 6, 7}));
        // A missing folder lists nothing.
        QVERIFY(loopbackListeners(7533, procNet.filePath(u"missing"_qs)).isEmpty());
    }

    // The sockets on the port that do not listen: connections a program
    // holds (with their inode) and those the system keeps after a close
    // (inode 0), on loopback or wildcard addresses only.
    void loopbackConnectionsOfAFixture()
    {
        QTemporaryDir procNet;
        // Row 1 is left out because it listens, row 3 for its address and row 4 for its port. The
        // row with state 06 has inode 0, as no program holds that socket any more. The wildcard
        // row 5 is kept although its connection is still being opened.
        writeText(procNet.filePath(u"tcp"_qs),
                  kHeader4 + row("0100007F:1D6D", "0A", 1000, 1)
                          + row("0100007F:1D6D", "01", 1000, 2, "0100007F:9C40")
                          + row("0100007F:1D6D", "06", 0, 0, "0100007F:9C41")
                          + row("0500A8C0:1D6D", "01", 1000, 3, "0100007F:9C42")
                          + row("0100007F:1D6E", "01", 1000, 4, "0100007F:9C43")
                          + row("00000000:1D6D", "02", 1001, 5));
        // State 08 is a connection the other side has closed while the program still holds its
        // end, so it has an inode.
        writeText(procNet.filePath(u"tcp6"_qs),
                  kHeader6 + row6("00000000000000000000000001000000:1D6D", "08", 1002, 6));
        QList<quint64> inodes;
        for (const TcpListener &socket : loopbackConnections(7533, procNet.path()))
            inodes << socket.inode;
        QCOMPARE(inodes, (QList<quint64> {2, 0, 5, 6}));
        // Both functions read the same fixture, and the one row in state 0A goes to the listeners
        // alone.
        QCOMPARE(loopbackListeners(7533, procNet.path()).size(), 1);
    }

    // Real sockets of this process: found with this user's uid, and the
    // process that holds them is this one.
    void realListenersOfThisUser_data()
    {
        QTest::addColumn<QHostAddress>("address");
        QTest::newRow("127.0.0.1") << QHostAddress(QHostAddress::LocalHost);
        QTest::newRow("::1") << QHostAddress(QHostAddress::LocalHostIPv6);
        // This opens a single socket even where it serves IPv4 and IPv6 together, so the test can
        // expect one entry here too.
        QTest::newRow("any") << QHostAddress(QHostAddress::Any);
    }

    void realListenersOfThisUser()
    {
        QFETCH(QHostAddress, address);
        QTcpServer server;
        // Port 0 lets the system choose a free port, which serverPort then tells. An address the
        // machine lacks, such as ::1 without IPv6, skips the row instead of failing it.
        if (!server.listen(address, 0))
            QSKIP("this address cannot be listened on here");
        const QList<TcpListener> found = loopbackListeners(server.serverPort());
        // Also guards the calls of first() below, which need a list that is not empty.
        QCOMPARE(found.size(), 1);
        // The kernel's socket diagnostics list what its tables list (read
        // through /proc/self/net, which is not taken for the system's).
        const std::optional<QList<TcpListener>> diagnosed =
                kernelLoopbackListeners(server.serverPort());
        // Without an answer from the diagnostics there is nothing to compare, and the test goes on
        // with the tables alone.
        if (diagnosed)
            QCOMPARE(*diagnosed, found);
        QCOMPARE(loopbackListeners(server.serverPort(), u"/proc/self/net"_qs), found);
        QCOMPARE(found.first().uid, currentUid());
        QCOMPARE(currentUid(), uint(::getuid()));
        const std::optional<SocketHolder> holder = socketHolder(found.first().inode);
        QVERIFY(holder);
        QCOMPARE(holder->pid, qint64(::getpid()));
        // The kernel cuts this name to 15 characters and ends it with a line break. Reading it
        // here and trimming it gives the form to expect, where the program's file name might be
        // longer.
        QFile comm(u"/proc/self/comm"_qs);
        QVERIFY(comm.open(QIODevice::ReadOnly));
        QCOMPARE(holder->name, QString::fromUtf8(comm.readAll()).trimmed());

        server.close();
        QVERIFY(loopbackListeners(server.serverPort()).isEmpty());
        // The list was copied before the close, so the old inode is still at hand to show that no
        // process holds it now.
        QVERIFY(!socketHolder(found.first().inode));
    }
};

QTEST_GUILESS_MAIN(TestTcpListeners)
#include "tst_tcp_listeners.moc"
