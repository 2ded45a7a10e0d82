/*
 * Tests the length-prefixed codec over bytes held in memory, then the Unix socket client that
 * carries its frames. In the codec tests a scripted reader stands in for the socket and logs how
 * many bytes decode asks for. In the socket tests init opens a QLocalServer, a client connects to
 * it, and the test plays the daemon through the server's end of the link. Client operations are
 * coroutines: a test either drives one to its end with test::wait, or holds the task while QTest
 * runs the event loop.
 */
#include "engine/rpc/LengthPrefixedCodec.h"
#include "engine/rpc/UnixSocketClient.h"

#include "../support/WaitTask.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vantor;
namespace codec = LengthPrefixedCodec;

namespace {

// Builds the four big-endian header bytes without the codec, so a codec mistake cannot hide in the
// expected value. 256 becomes "100", is padded to "00000100" and ends as 00 00 01 00; unpadded,
// small lengths would give fewer than four bytes.
QByteArray header(quint32 length)
{
    return QByteArray::fromHex(QByteArray::number(length, 16).rightJustified(8, '0'));
}

// A reading operation over fixed bytes that records what it was asked for.
struct ScriptedReads
{
    // Handed out whole and in order, whatever size was asked for, so a chunk smaller than the
    // request plays a short read.
    QList<QByteArray> chunks;
    QList<qint64> asked;

    codec::ReadExactly reader()
    {
        // The closure keeps a pointer to this object, which must therefore stay in place until the
        // decode using the reader has ended.
        return [this](qint64 n) -> QCoro::Task<QByteArray> {
            asked << n;
            if (chunks.isEmpty())
                throw TransportError::unexpectedEOF();
            co_return chunks.takeFirst();
        };
    }
};

// Runs a task to its end and returns a copy of the E it throws. An exception of an unrelated type
// passes through to the caller, and a task that ends without throwing stops the whole test program
// at qFatal.
template<typename E>
E errorOf(auto task)
{
    try {
        test::wait(std::move(task));
    } catch (const E &error) {
        return error;
    }
    qFatal("expected an error");
}

} // namespace

class TestRpcSocket : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Also owns the accepted sockets: nextPendingConnection returns children of the server, so
    // peer pointers die with it and tests must not delete them.
    std::unique_ptr<QLocalServer> m_server;

    QString socketPath() const { return m_dir.filePath(QStringLiteral("daemon.sock")); }

    // Connects a client and hands back the server's end of the link.
    QLocalSocket *connectedPair(UnixSocketClient &client)
    {
        // The connect can finish before the server accepts, because the system queues the
        // connection on the listening socket. Callers must check the result, as a server that sees
        // nothing for 2000 ms gives null.
        test::wait(client.connect());
        if (!m_server->waitForNewConnection(2000))
            return nullptr;
        return m_server->nextPendingConnection();
    }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<QLocalServer>();
        // The same path is used for each test and data row. This works because cleanup destroys
        // the previous server, which closes it and removes its socket file.
        QVERIFY(m_server->listen(socketPath()));
    }
    void cleanup() { m_server.reset(); }

    void encodesHeaderAndBody_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("empty") << qint64(0) << QByteArray::fromHex("00000000");
        QTest::newRow("256") << qint64(256) << QByteArray::fromHex("00000100");
        QTest::newRow("maximum") << codec::maxFrameBytes << QByteArray::fromHex("00400000");
    }
    void encodesHeaderAndBody()
    {
        QFETCH(qint64, length);
        QFETCH(QByteArray, head);
        const QByteArray body(length, 'x');
        const QByteArray frame = codec::encode(body);
        QCOMPARE(frame.left(4), head);
        QCOMPARE(frame.size(), length + 4);
        QVERIFY(frame.mid(4) == body);
    }

    void refusesOversizedBody()
    {
        try {
            codec::encode(QByteArray(codec::maxFrameBytes + 1, 'x'));
            QFAIL("encoded");
        } catch (const CodecError &error) {
            QCOMPARE(error, CodecError::bodyTooLarge(4194305));
        }
    }

    void decodes_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("errorKind"); // -1: none
        // For a short read this is the number of bytes wanted: 4 in the header, the announced
        // length in the body. For an oversized frame it is the announced length.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QList<qint64>>("asked");
        QTest::newRow("256 bytes")
                << QList<QByteArray> {header(256), QByteArray(256, 'a')} << QByteArray(256, 'a')
                << -1 << qint64(0) << QList<qint64> {4, 256};
        QTest::newRow("largest") << QList<QByteArray> {header(4194304), QByteArray(4194304, 'b')}
                                 << QByteArray(4194304, 'b') << -1 << qint64(0)
                                 << QList<qint64> {4, 4194304};
        // The expected requests stop at the 4 header bytes, so the length must be refused before a
        // body read is issued; "x" stays unused.
        QTest::newRow("too large, no body read")
                << QList<QByteArray> {header(4194305), QByteArray("x")} << QByteArray()
                << int(CodecError::Kind::frameTooLarge) << qint64(4194305) << QList<qint64> {4};
        QTest::newRow("empty frame")
                << QList<QByteArray> {header(0)} << QByteArray()
                << int(CodecError::Kind::emptyFrame) << qint64(0) << QList<qint64> {4};
        QTest::newRow("short header")
                << QList<QByteArray> {QByteArray(3, '\0')} << QByteArray()
                << int(CodecError::Kind::shortRead) << qint64(4) << QList<qint64> {4};
        QTest::newRow("short body")
                << QList<QByteArray> {header(5), QByteArray("abc")} << QByteArray()
                << int(CodecError::Kind::shortRead) << qint64(5) << QList<qint64> {4, 5};
    }
    void decodes()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QByteArray, body);
        QFETCH(int, errorKind);
        QFETCH(qint64, size);
        QFETCH(QList<qint64>, asked);
        ScriptedReads reads {chunks, {}};
        try {
            const QByteArray decoded = test::wait(codec::decode(reads.reader()));
            QCOMPARE(errorKind, -1);
            QVERIFY(decoded == body);
        } catch (const CodecError &error) {
            QCOMPARE(int(error.kind()), errorKind);
            QCOMPARE(error.size(), size);
            // In both short rows the cut chunk comes last and holds 3 bytes, which is what the
            // error must report as received.
            if (error.kind() == CodecError::Kind::shortRead)
                QCOMPARE(error.got(), chunks.last().size());
        }
        QCOMPARE(reads.asked, asked);
    }

    void readErrorsPassThroughUnchanged()
    {
        ScriptedReads reads; // nothing to read: the reader fails
        // The reader throws on the very first request, for the header, and decode must not turn
        // that into a CodecError.
        QCOMPARE(errorOf<TransportError>(codec::decode(reads.reader())),
                 TransportError::unexpectedEOF());
    }

    void needsAConnection()
    {
        UnixSocketClient client(socketPath());
        client.close(); // harmless on a fresh client
        client.close();
        QCOMPARE(errorOf<TransportError>(client.send("x")), TransportError::notConnected());
        QCOMPARE(errorOf<TransportError>(client.receiveFrame()), TransportError::notConnected());
        QCOMPARE(errorOf<TransportError>(client.receiveExact(1)), TransportError::notConnected());
        QVERIFY(!client.isConnected());

        QLocalSocket *peer = connectedPair(client);
        QVERIFY(peer);
        QVERIFY(client.isConnected());
        client.close();
        client.close();
        QVERIFY(!client.isConnected());
        QCOMPARE(errorOf<TransportError>(client.send("x")), TransportError::notConnected());
    }

    void exchangesFrames()
    {
        UnixSocketClient client(socketPath());
        QLocalSocket *peer = connectedPair(client);
        QVERIFY(peer);

        const QByteArray big(codec::maxFrameBytes, 'z');
        test::wait(client.send(codec::encode(big)));
        QTRY_COMPARE_WITH_TIMEOUT(peer->bytesAvailable(), codec::maxFrameBytes + 4, 20000);
        QVERIFY(peer->readAll().mid(4) == big);

        // Two frames in one write come out one at a time.
        peer->write(codec::encode("{\"a\":1}") + codec::encode("{\"b\":2}"));
        // Each frame is 4 + 7 bytes, so 22 bytes were written together. The first receive must
        // stop after 11 and leave the rest for the second.
        QCOMPARE(test::wait(client.receiveFrame()), QByteArray("{\"a\":1}"));
        QCOMPARE(test::wait(client.receiveFrame()), QByteArray("{\"b\":2}"));

        peer->write(codec::encode(big));
        QVERIFY(test::wait(client.receiveFrame()) == big);
    }

    void concurrentSendsStayWhole()
    {
        UnixSocketClient client(socketPath());
        QLocalSocket *peer = connectedPair(client);
        QVERIFY(peer);
        const QByteArray first(1 << 20, '1');
        const QByteArray second(1 << 20, '2');
        bool done[2] = {false, false};
        auto sendOne = [&](QByteArray body, int index) -> QCoro::Task<> {
            co_await client.send(codec::encode(body));
            done[index] = true;
        };
        // A QCoro task starts running when it is called, so both sends are under way before the
        // event loop turns.
        auto a = sendOne(first, 0);
        auto b = sendOne(second, 1);
        QTRY_VERIFY_WITH_TIMEOUT(done[0] && done[1], 20000);
        QTRY_COMPARE_WITH_TIMEOUT(peer->bytesAvailable(), 2 * ((1 << 20) + 4), 20000);
        const QByteArray all = peer->readAll();
        QCOMPARE(all.left(4), header(1 << 20));
        QVERIFY(all.mid(4, 1 << 20) == first);
        // The second header starts at 4 + 1048576 = 1048580 and its body at 1048584. Interleaved
        // writes, or frames out of calling order, would break one of these comparisons.
        QCOMPARE(all.mid(4 + (1 << 20), 4), header(1 << 20));
        QVERIFY(all.mid(8 + (1 << 20)) == second);
    }

    void receiveFailures_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("peerCloses");
        QTest::addColumn<QString>("error");
        QTest::newRow("eof in header")
                << QByteArray::fromHex("0000") << true << QStringLiteral("eof");
        QTest::newRow("eof in body") << header(10) + "abc" << true << QStringLiteral("eof");
        // The peer stays connected and sends no body, so the error must come from the header
        // alone; waiting for the body would never end.
        QTest::newRow("too large") << header(4194305) << false << QStringLiteral("frameTooLarge");
        QTest::newRow("empty") << header(0) << false << QStringLiteral("emptyFrame");
    }
    void receiveFailures()
    {
        QFETCH(QByteArray, sent);
        QFETCH(bool, peerCloses);
        QFETCH(QString, error);
        UnixSocketClient client(socketPath());
        QLocalSocket *peer = connectedPair(client);
        QVERIFY(peer);
        peer->write(sent);
        peer->flush();
        if (peerCloses)
            peer->disconnectFromServer();
        try {
            test::wait(client.receiveFrame());
            QFAIL("received");
        } catch (const TransportError &failure) {
            // An end of stream inside the header or inside the body looks the same to the caller:
            // unexpectedEOF, not the codec's shortRead.
            QCOMPARE(error, QStringLiteral("eof"));
            QCOMPARE(failure, TransportError::unexpectedEOF());
        } catch (const CodecError &failure) {
            QCOMPARE(error,
                     failure.kind() == CodecError::Kind::frameTooLarge
                             ? QStringLiteral("frameTooLarge")
                             : QStringLiteral("emptyFrame"));
        }
    }

    void closeEndsAWaitingRead()
    {
        UnixSocketClient client(socketPath());
        QVERIFY(connectedPair(client));
        std::optional<TransportError> failure;
        // The closure is named so that it outlives the coroutine, which reads its
        // captures through it.
        auto readingBody = [&]() -> QCoro::Task<> {
            try {
                co_await client.receiveFrame();
            } catch (const TransportError &error) {
                failure = error;
            }
        };
        auto reading = readingBody();
        // Runs the event loop with nothing sent, so the read is really waiting when close comes.
        QTest::qWait(20);
        client.close();
        QTRY_VERIFY_WITH_TIMEOUT(failure.has_value(), 20000);
        // Closing from this side is told apart from a peer that hangs up, which gives
        // unexpectedEOF.
        QCOMPARE(*failure, TransportError::notConnected());
    }

    // A client that goes (as the application's does at quit, when no event
    // loop runs any more) ends what waits on it inside its destructor: a
    // read, and a connect between its attempts. Nothing is left suspended.
    void aClientThatGoesEndsItsWaits()
    {
        auto client = std::make_unique<UnixSocketClient>(socketPath());
        QVERIFY(connectedPair(*client));
        auto retrying =
                std::make_unique<UnixSocketClient>(m_dir.filePath(QStringLiteral("missing.sock")));
        std::optional<TransportError> readFailure;
        std::optional<TransportError> connectFailure;
        // Named closures: they outlive the coroutines, which read their
        // captures through them.
        auto readingBody = [&]() -> QCoro::Task<> {
            try {
                co_await client->receiveFrame();
            } catch (const TransportError &error) {
                readFailure = error;
            }
        };
        auto connectingBody = [&]() -> QCoro::Task<> {
            try {
                co_await retrying->connect();
            } catch (const TransportError &error) {
                connectFailure = error;
            }
        };
        auto reading = readingBody();
        auto connecting = connectingBody();
        // Far shorter than the 2800 ms that connectGivesUpAfterThirtyAttempts sets as the least
        // time for giving up, so both tasks should still be waiting.
        QTest::qWait(20);
        QVERIFY(!readFailure && !connectFailure);

        // The result is compared right after the reset with no event loop in between, so the
        // destructor itself has to resume the coroutine.
        client.reset();
        QCOMPARE(readFailure, std::optional(TransportError::notConnected()));
        retrying.reset();
        QVERIFY(connectFailure);
        QCOMPARE(connectFailure->kind(), TransportError::Kind::connectFailed);
    }

    void connectGivesUpAfterThirtyAttempts()
    {
        m_server.reset();
        UnixSocketClient client(m_dir.filePath(QStringLiteral("missing.sock")));
        QElapsedTimer timer;
        timer.start();
        const TransportError error = errorOf<TransportError>(client.connect());
        // Thirty attempts have 29 gaps, so 2800 ms means an average of about 97 ms between them.
        // Retrying without a pause would fail here.
        QVERIFY2(timer.elapsed() >= 2800, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(error.kind(), TransportError::Kind::connectFailed);
        QVERIFY2(error.message().startsWith(QStringLiteral("failed after 30 attempts: ")),
                 qPrintable(error.message()));
        // The prefix checked above is 26 characters long, so some reason must follow it.
        QVERIFY(error.message().size() > 26);
        QVERIFY(!client.isConnected());
    }
};

QTEST_GUILESS_MAIN(TestRpcSocket)
#include "tst_rpc_socket.moc"
