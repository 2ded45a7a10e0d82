// The cloud's WebSocket client against a loopback server: no connection,
// frames of both kinds, disconnect while a receive waits (and what the
// server sees), replacing a connection, a refused handshake and a flood of
// unread frames.

#include "cloud/client/WSClient.h"

#include "support/WaitTask.h"

#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

using namespace vantor;
using cloud::WSClient;
using cloud::WSError;
using cloud::WSMessage;
using cloud::WSSocketError;

namespace {

// A loopback server that keeps its peers and records how each one closed.
class LoopbackServer : public QObject
{
public:
    LoopbackServer()
        : server(QStringLiteral("test"), QWebSocketServer::NonSecureMode)
    {
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket *peer = server.nextPendingConnection()) {
                peers.append(peer);
                QObject::connect(peer, &QWebSocket::disconnected, this, [this, peer] {
                    closeCodes.append(int(peer->closeCode()));
                    closeReasons.append(peer->closeReason());
                });
            }
        });
    }

    // The peers the server handed over are ours to delete; they must not
    // report to a half-gone fixture.
    ~LoopbackServer() override
    {
        for (QWebSocket *peer : std::as_const(peers)) {
            QObject::disconnect(peer, nullptr, this, nullptr);
            delete peer;
        }
    }

    QUrl url() const
    {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1/chat").arg(server.serverPort()));
    }

    bool waitForPeers(int count)
    {
        return QTest::qWaitFor([&] { return peers.size() >= count; }, 5000);
    }

    QWebSocketServer server;
    QList<QWebSocket *> peers;
    QList<int> closeCodes;
    QStringList closeReasons;
};

} // namespace

class TestWSClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void receiveWithoutConnectionFails()
    {
        WSClient client(QUrl(QStringLiteral("ws://127.0.0.1:1/")));
        QCOMPARE(test::failureOf<WSError>(client.receive()), WSError::notConnected());
        // A set of errors holds the one case once.
        QCOMPARE((QSet<WSError> {WSError::notConnected(), WSError::notConnected()}).size(), 1);

        client.disconnect();
        client.disconnect(); // without a connection, twice: harmless
        QVERIFY(!client.hasConnection());

        LoopbackServer server;
        WSClient connected(server.url());
        connected.connect();
        QVERIFY(server.waitForPeers(1));
        connected.disconnect();
        QCOMPARE(test::failureOf<WSError>(connected.receive()).errorCase(),
                 WSError::Case::notConnected);
    }

    void everyFrameIsConnected()
    {
        LoopbackServer server;
        WSClient client(server.url());
        client.connect();
        QVERIFY(server.waitForPeers(1));
        server.peers[0]->sendTextMessage(QStringLiteral("{\"type\":\"typing\"}"));
        server.peers[0]->sendBinaryMessage(QByteArray("\x00\x01", 2));
        for (int i = 0; i < 2; ++i) {
            const WSMessage message = test::wait(client.receive());
            QCOMPARE(message.kind, WSMessage::Kind::connected);
            QVERIFY(!message.message);
        }
    }

    void disconnectWhileReceiveWaits()
    {
        LoopbackServer server;
        WSClient client(server.url());
        client.connect();
        QVERIFY(server.waitForPeers(1));

        std::exception_ptr failure;
        bool finished = false;
        auto waiting = [&]() -> QCoro::Task<> {
            try {
                co_await client.receive();
            } catch (...) {
                failure = std::current_exception();
            }
            finished = true;
        };
        auto task = waiting();
        QTest::qWait(50);
        QVERIFY(!finished);
        client.disconnect();
        QVERIFY(QTest::qWaitFor([&] { return finished; }, 5000));
        QVERIFY(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const WSSocketError &error) {
            QVERIFY(!error.message().isEmpty());
        }

        QVERIFY(QTest::qWaitFor([&] { return !server.closeCodes.isEmpty(); }, 5000));
        QCOMPARE(server.closeCodes, QList<int> {1001});
        QCOMPARE(server.closeReasons, QStringList {QString()});
    }

    // A second connect closes the first socket (going away) before it opens
    // the next; frames then come from the new one only.
    void connectAgainClosesTheEarlierSocket()
    {
        LoopbackServer server;
        WSClient client(server.url());
        client.connect();
        QVERIFY(server.waitForPeers(1));
        client.connect();
        QVERIFY(server.waitForPeers(2));
        QVERIFY(QTest::qWaitFor([&] { return !server.closeCodes.isEmpty(); }, 5000));
        QCOMPARE(server.closeCodes, QList<int> {1001});

        server.peers[1]->sendTextMessage(QStringLiteral("x"));
        QCOMPARE(test::wait(client.receive()).kind, WSMessage::Kind::connected);
    }

    void refusedHandshakeAndServerCloseFail()
    {
        // Nothing listens there: the failure shows in receive, with text.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        WSClient refused(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
        refused.connect();
        const auto error = test::failureOf<WSSocketError>(refused.receive());
        QVERIFY(!error.message().isEmpty());
        // The failure stays until the next connect or disconnect.
        QVERIFY(refused.hasConnection());
        test::failureOf<WSSocketError>(refused.receive());

        LoopbackServer server;
        WSClient client(server.url());
        client.connect();
        QVERIFY(server.waitForPeers(1));
        server.peers[0]->sendTextMessage(QStringLiteral("last"));
        server.peers[0]->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("bye"));
        // The frame that came before the close is still handed out first.
        QCOMPARE(test::wait(client.receive()).kind, WSMessage::Kind::connected);
        QCOMPARE(test::failureOf<WSSocketError>(client.receive()).message(), QStringLiteral("bye"));
    }

    void unreadFramesStayBounded()
    {
        LoopbackServer server;
        WSClient client(server.url());
        client.connect();
        QVERIFY(server.waitForPeers(1));
        for (int i = 0; i < 2000; ++i)
            server.peers[0]->sendTextMessage(QString::number(i));
        server.peers[0]->flush();
        QVERIFY(QTest::qWaitFor(
                [&] { return client.queuedFrameCount() >= WSClient::kMaxQueuedFrames; }, 20000));
        QTest::qWait(200);
        QCOMPARE(client.queuedFrameCount(), WSClient::kMaxQueuedFrames);
        for (int i = 0; i < WSClient::kMaxQueuedFrames; ++i)
            test::wait(client.receive());
        QCOMPARE(client.queuedFrameCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestWSClient)
#include "tst_ws_client.moc"
