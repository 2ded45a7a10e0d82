/*
 * Runs the RPC service against a fake engine over a real local socket, with both ends in one
 * thread, so nothing moves unless the event loop runs. The service connects and sends a handshake
 * request; the fake engine records what arrives and answers, and the service then announces itself
 * with an event and serves requests. The tests steer this by changing the engine's answer
 * settings, holding the calendar's permission request or advancing a manual clock. Settings must
 * be in place before the service starts, because the engine answers as soon as the handshake
 * arrives. Each test gets a new engine and service, while the calendar, the clock and the
 * directory are shared.
 */
#include "engine/rpc/DadezizRPCService.h"
#include "engine/rpc/UnixSocketClient.h"
#include "platform/Clock.h"

#include "support/WaitTask.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

using namespace vantor;

namespace {

// Puts the length of the body before it as four big-endian bytes. The header does not count
// itself: the 8 bytes of "not json" get 00 00 00 08.
QByteArray framed(const QByteArray &body)
{
    QByteArray header(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), header.data());
    return header + body;
}

QByteArray frameOf(const QString &type, const QJsonObject &payload)
{
    return framed(QJsonDocument(QJsonObject {{u"type"_qs, type}, {u"payload"_qs, payload}})
                          .toJson(QJsonDocument::Compact));
}

// The smallest request used here. It leaves out the timeout and the session, so reading it also
// relies on the decoder's defaults.
QJsonObject request(const QString &id, const QString &method)
{
    return {{u"request_id"_qs, id}, {u"method"_qs, method}, {u"params"_qs, QJsonObject()}};
}

} // namespace

// The engine's end of the socket: reads the service's frames, answers as
// the test says.
class FakeEngine : public QObject
{
    Q_OBJECT

public:
    // The second connection made here listens to the engine's own signal, so the handshake is
    // answered within the read that completed it.
    explicit FakeEngine(const QString &path)
    {
        m_server.listen(path);
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = m_server.nextPendingConnection()) {
                // The newest connection becomes the peer. The buffer is shared between
                // connections, so it is emptied to keep half a frame of the old session from being
                // joined to the new one.
                m_peer = socket;
                m_buffer.clear();
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                    // An earlier socket may still deliver bytes after a restart. They are dropped,
                    // since they would corrupt the buffer of the current peer.
                    if (socket != m_peer)
                        return;
                    m_buffer += socket->readAll();
                    // One read may bring part of a frame or several at once, so frames are taken
                    // out until less than a whole one is left.
                    while (m_buffer.size() >= 4) {
                        const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
                        // The rest of the frame has not come yet, and the bytes stay for the next
                        // read. With a length of 10 and 9 bytes in the buffer, 9 is less than 14
                        // and the loop ends.
                        if (quint32(m_buffer.size()) < 4 + length)
                            break;
                        const QJsonObject frame =
                                QJsonDocument::fromJson(m_buffer.mid(4, length)).object();
                        // The frame leaves the buffer and enters the list before the signal goes
                        // out, so a slot that looks at either finds them up to date.
                        m_buffer.remove(0, 4 + length);
                        frames << frame;
                        Q_EMIT frameReceived(frame);
                    }
                });
                ++connections;
            }
        });
        // The handshake answer, unless the test changes it.
        connect(this, &FakeEngine::frameReceived, this, [this](const QJsonObject &frame) {
            const QJsonObject payload = frame.value(u"payload"_qs).toObject();
            // Any request is taken for the handshake, whatever its method. Results and events from
            // the service pass through here too and get no answer.
            if (frame.value(u"type"_qs) != u"dadeziz_rpc_request"_qs || !answerHandshake)
                return;
            // The request's own id is sent back, because the service uses it to match the answer
            // to its waiting call.
            QJsonObject result {{u"request_id"_qs, payload.value(u"request_id"_qs)},
                                {u"ok"_qs, handshakeOk}};
            // Without a value the key is left out altogether, which is not the same text as a null
            // result.
            if (handshakeResult)
                result.insert(u"result"_qs, *handshakeResult);
            send(frameOf(u"dadeziz_rpc_result"_qs, result));
        });
    }

    // Without a peer the bytes are dropped silently, so a test must have the service connected
    // before it sends.
    void send(const QByteArray &bytes)
    {
        if (m_peer) {
            m_peer->write(bytes);
            m_peer->flush();
        }
    }
    // Qt writes out pending bytes before it closes the socket, so what was sent just before still
    // reaches the service.
    void closePeer()
    {
        if (m_peer)
            m_peer->disconnectFromServer();
    }
    // Returns the payloads without their envelopes, in order of arrival. Frames of earlier
    // connections are included, so counts grow across restarts within a test.
    QList<QJsonObject> framesOfType(const QString &type) const
    {
        QList<QJsonObject> result;
        for (const QJsonObject &frame : frames) {
            if (frame.value(u"type"_qs) == type)
                result << frame.value(u"payload"_qs).toObject();
        }
        return result;
    }

    QList<QJsonObject> frames;
    int connections = 0;
    bool answerHandshake = true;
    bool handshakeOk = true;
    // The version equals the one init gives the service, so a handshake succeeds unless a test
    // changes this.
    std::optional<QJsonValue> handshakeResult = QJsonObject {{u"version"_qs, u"1.0.0"_qs}};

Q_SIGNALS:
    void frameReceived(const QJsonObject &frame);

private:
    QLocalServer m_server;
    // Becomes null by itself when the socket is deleted, which is what the checks in send and
    // closePeer rely on.
    QPointer<QLocalSocket> m_peer;
    QByteArray m_buffer;
};

// A calendar whose permission request waits until the test releases it, as
// one does while the person leaves the consent question open.
class HeldCalendar : public QObject, public CalendarProviding
{
    Q_OBJECT

public:
    // Has to be set before the request arrives, because it is read once, when the call begins.
    bool hold = false;
    int requests = 0;

    QCoro::Task<QList<CalendarSource>> listSources() override { co_return {}; }
    QCoro::Task<CalendarEventList> listEvents(QDateTime, QDateTime, std::optional<QStringList>,
                                              std::optional<QString>, qint64) override
    {
        co_return {};
    }
    QCoro::Task<CalendarEvent> getEvent(QString) override { co_return {}; }
    QCoro::Task<CalendarPermissionStatus> checkPermission() override
    {
        co_return CalendarPermissionStatus::notDetermined;
    }
    QCoro::Task<CalendarPermissionStatus> requestPermission(qint64) override
    {
        // Counted before the wait, so a test can tell that a request has arrived while it is still
        // held.
        ++requests;
        // Only a signal emitted after this point ends the wait; an earlier one is lost. Tests
        // therefore wait for the count to rise and let the event loop run before they emit.
        if (hold)
            co_await qCoro(this, &HeldCalendar::released);
        co_return CalendarPermissionStatus::granted;
    }
    QCoro::Task<WriteEventResult> createEvent(CalendarEventDraft) override { co_return {}; }
    QCoro::Task<WriteEventResult> updateEvent(QString, EventScope, EventPatch, bool) override
    {
        co_return {};
    }
    QCoro::Task<DeleteEventResult> deleteEvent(QString, EventScope) override { co_return {}; }
    CalendarChangeStream &changeEvents() override { return m_stream; }

Q_SIGNALS:
    void released();

private:
    CalendarChangeStream m_stream;
};

// The calendar and the clock are declared before the service that uses them. Members are destroyed
// in reverse order, so both outlive it.
class TestRPCService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    HeldCalendar m_calendar;
    platform::ManualClock m_clock;
    std::unique_ptr<FakeEngine> m_engine;
    std::unique_ptr<DadezizRPCService> m_service;

    QString socketPath() const { return m_dir.filePath(u"daemon.sock"_qs); }

    void startService() { test::wait(m_service->start()); }

    // Starts the service while the test drives the clock.
    void startWithClock(qint64 advanceMs)
    {
        // Set by the coroutine at its end, so that the test can poll for it while the event loop
        // runs.
        bool done = false;
        auto run = [&]() -> QCoro::Task<> {
            co_await m_service->start();
            done = true;
        };
        // The coroutine runs at once up to its first wait. The task has to be kept until done is
        // set, as has the closure, whose captures the coroutine uses.
        auto task = run();
        // Time is moved only after the handshake has reached the engine. Moved earlier, it could
        // pass before the service has begun to wait for the answer.
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine->framesOfType(u"dadeziz_rpc_request"_qs).isEmpty(),
                                 20000);
        m_clock.advance(advanceMs);
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    }

private Q_SLOTS:
    void init()
    {
        // The service goes before the engine, so that it is not left running against a server that
        // is gone.
        m_service.reset();
        m_engine.reset();
        // A socket file left behind by an earlier run would make listen fail on Unix.
        QLocalServer::removeServer(socketPath());
        m_engine = std::make_unique<FakeEngine>(socketPath());
        // The calendar is shared by the tests, so what one of them left in it must be cleared.
        m_calendar.hold = false;
        m_calendar.requests = 0;
        // The 3.0 is the handshake limit in seconds, measured on the manual clock, so it runs out
        // only when a test advances that clock. The version text is what the engine's answer is
        // compared with.
        m_service = std::make_unique<DadezizRPCService>(
                std::make_unique<UnixSocketClient>(socketPath()),
                DadezizRPCMethodDispatcher(m_calendar, {u"Linux"_qs, u"Debian"_qs, u"9.9"_qs},
                                           m_clock),
                m_dir.filePath(u"daemon.pid"_qs), u"1.0.0"_qs, 3.0, m_clock);
    }
    void cleanup()
    {
        // The reading loop ends at its next receive, which needs the event loop.
        m_service->stop();
        QTest::qWait(20);
        m_service.reset();
        m_engine.reset();
    }

    void goesOnlineAfterTheHandshake()
    {
        startService();
        QVERIFY(m_service->isOnline());
        QVERIFY(!m_service->lastError());
        const QList<QJsonObject> handshakes = m_engine->framesOfType(u"dadeziz_rpc_request"_qs);
        QCOMPARE(handshakes.size(), 1);
        const QJsonObject handshake = handshakes.first();
        QVERIFY(QRegularExpression(u"^drpc_[0-9a-f]{16}$"_qs)
                        .match(handshake.value(u"request_id"_qs).toString())
                        .hasMatch());
        QCOMPARE(handshake.value(u"method"_qs).toString(), u"system.capabilities"_qs);
        // Sent to the peer as part of the request. It is separate from the 3.0 seconds after which
        // the service itself stops waiting.
        QCOMPARE(handshake.value(u"timeout_ms"_qs).toInt(), 5000);
        QCOMPARE(handshake.value(u"session_id"_qs).toString(), u"sess_reconciliation"_qs);
        QCOMPARE(handshake.value(u"agent"_qs).toString(), u"dadeziz-rpc-service"_qs);
        QCOMPARE(handshake.value(u"source"_qs).toString(), u"vantor"_qs);
        // The event may still be on its way through the socket when start returns, so the test
        // polls for it instead of checking once.
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->framesOfType(u"dadeziz_event"_qs).size(), 1, 20000);
        const QJsonObject online = m_engine->framesOfType(u"dadeziz_event"_qs).first();
        QCOMPARE(online.value(u"event"_qs).toString(), u"dadeziz_online"_qs);
        QCOMPARE(online.value(u"data"_qs).toObject(),
                 (QJsonObject {{u"version"_qs, u"1.0.0"_qs},
                               {u"platform"_qs,
                                QJsonObject {{u"os"_qs, u"Linux"_qs},
                                             {u"os_version"_qs, u"Debian"_qs},
                                             {u"app_version"_qs, u"9.9"_qs}}}}));
        QVERIFY(online.value(u"ts"_qs).toString().endsWith(u'Z'));
        // Request ids a peer can tell apart: "drpc_" and 16 hex digits,
        // a new one every time.
        static const QRegularExpression idShape(u"^drpc_[0-9a-f]{16}$"_qs);
        const QString firstID = DadezizRPCService::newRequestID();
        QVERIFY2(idShape.match(firstID).hasMatch(), qPrintable(firstID));
        QVERIFY(DadezizRPCService::newRequestID() != firstID);

        // A start while online ends that session first, then comes back.
        startService();
        QVERIFY(m_service->isOnline());
        // The engine's list spans both sessions: two connections, and one online event from each,
        // make two.
        QCOMPARE(m_engine->connections, 2);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->framesOfType(u"dadeziz_event"_qs).size(), 2, 20000);
    }

    void refusesBadHandshakes_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QJsonValue>("result");
        QTest::addColumn<QString>("error");
        // The last three rows expect the same text, since the service does not tell apart the ways
        // in which an answer is unusable.
        const QString malformed = u"daemon system.capabilities response malformed or error: "_qs;
        // The answer is well formed and only the version differs, so the error names both
        // versions.
        QTest::newRow("other version")
                << true << QJsonValue(QJsonObject {{u"version"_qs, u"2.0.0"_qs}})
                << u"protocolMismatch(expected: 1.0.0, got: 2.0.0)"_qs;
        QTest::newRow("number version")
                << true << QJsonValue(QJsonObject {{u"version"_qs, 1}}) << malformed;
        // The right version, but as bare text and not inside an object, is still refused.
        QTest::newRow("not an object") << true << QJsonValue(u"1.0.0"_qs) << malformed;
        // The version matches, yet ok is false, and that alone is enough to refuse.
        QTest::newRow("not ok") << false << QJsonValue(QJsonObject {{u"version"_qs, u"1.0.0"_qs}})
                                << malformed;
    }
    void refusesBadHandshakes()
    {
        QFETCH(bool, ok);
        QFETCH(QJsonValue, result);
        QFETCH(QString, error);
        m_engine->handshakeOk = ok;
        m_engine->handshakeResult = result;
        startService();
        QVERIFY(!m_service->isOnline());
        QVERIFY2(m_service->lastErrorText().contains(error),
                 qPrintable(m_service->lastErrorText()));
        // A refused handshake closes the connection and never starts a reading loop. After a fault
        // in a running session, by contrast, the loop is still there but has ended.
        QVERIFY(!m_service->transport().isConnected());
        QVERIFY(!m_service->hasServerLoop());
        // That something is not sent cannot be polled for, so the test leaves time for a wrong
        // online event to arrive.
        QTest::qWait(50);
        QVERIFY(m_engine->framesOfType(u"dadeziz_event"_qs).isEmpty());
    }

    void timesOutWithoutAnAnswer()
    {
        m_engine->answerHandshake = false;
        // Advances by exactly the limit, 3000 ms for 3.0 s, so the wait must end when the limit is
        // reached and not only once it is passed.
        startWithClock(3000);
        QVERIFY(!m_service->isOnline());
        QVERIFY(m_service->lastErrorText().contains(
                u"system.capabilities timed out after 3.0s"_qs));
        // A call that timed out must be taken off the pending list, or it would stay there with
        // nobody waiting for it.
        QCOMPARE(m_service->pendingCalls(), 0);
        QVERIFY(m_engine->framesOfType(u"dadeziz_event"_qs).isEmpty());
        QCOMPARE(DadezizRPCService::timeoutText(2.5),
                 u"system.capabilities timed out after 2.5s"_qs);
    }

    void servesRequestsOneAtATime()
    {
        startService();
        // Set before the request is sent, so that the calendar call cannot finish at once.
        m_calendar.hold = true;
        m_engine->send(frameOf(u"dadeziz_rpc_request"_qs,
                               request(u"held"_qs, u"calendar.request_permission"_qs)));
        // A flood behind the held request: nothing is read until it is answered.
        for (int i = 0; i < 200; ++i)
            m_engine->send(frameOf(u"dadeziz_rpc_request"_qs,
                                   request(QString::number(i), u"system.ping"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(m_calendar.requests, 1, 20000);
        // Gives the service time to answer a ping out of turn; the check after it shows that none
        // was answered.
        QTest::qWait(100);
        QVERIFY(m_engine->framesOfType(u"dadeziz_rpc_result"_qs).isEmpty());
        Q_EMIT m_calendar.released();
        // One held request and 200 pings make 201 results.
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->framesOfType(u"dadeziz_rpc_result"_qs).size(), 201,
                                  20000);
        const QList<QJsonObject> results = m_engine->framesOfType(u"dadeziz_rpc_result"_qs);
        QCOMPARE(results.first().value(u"request_id"_qs).toString(), u"held"_qs);
        // The held answer has index 0, so ping i is found at i + 1. The ids show that the order of
        // arrival was kept.
        for (int i = 0; i < 200; ++i)
            QCOMPARE(results[i + 1].value(u"request_id"_qs).toString(), QString::number(i));
        QVERIFY(m_service->isOnline());
    }

    void ignoresStrayResultsAndEvents()
    {
        startService();
        m_engine->send(frameOf(u"dadeziz_rpc_result"_qs,
                               {{u"request_id"_qs, u"unknown"_qs}, {u"ok"_qs, true}}));
        m_engine->send(frameOf(u"dadeziz_event"_qs, {{u"event"_qs, u"x"_qs}, {u"ts"_qs, u"t"_qs}}));
        // The ping marks the end of the stray frames. Requests are read in order, so its answer
        // proves that the two before it were read and did no harm.
        m_engine->send(frameOf(u"dadeziz_rpc_request"_qs, request(u"p"_qs, u"system.ping"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->framesOfType(u"dadeziz_rpc_result"_qs).size(), 1,
                                  20000);
        QVERIFY(m_service->isOnline());
        QVERIFY(!m_service->lastError());
    }

    void goesOfflineOnTransportFaults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Holds the common start of the error text, followed by a detail where the row expects
        // one.
        QTest::addColumn<QString>("error");
        // Four zero bytes announce a body of length 0, which is treated as a fault and not as an
        // empty message.
        QTest::newRow("empty header") << QByteArray(4, '\0') << u"transport error: "_qs;
        // Announces 4194305 bytes and sends none of them, so the service has to refuse on the
        // header alone instead of waiting for the body.
        QTest::newRow("oversized header")
                << QByteArray::fromHex("00400001") << u"transport error: "_qs;
        QTest::newRow("not JSON") << framed("not json") << u"transport error: "_qs;
        QTest::newRow("unknown type")
                << frameOf(u"dadeziz_rpc_cancel"_qs, {})
                << u"transport error: "_qs + u"Unknown frame type: dadeziz_rpc_cancel"_qs;
        // The header announces 256 bytes and only 7 follow. The stream is in order until the peer
        // closes, and only then does the missing rest become an error.
        QTest::newRow("closed mid-frame") << QByteArray::fromHex("00000100") + "{\"type\""
                                          << u"transport error: unexpectedEOF"_qs;
    }
    void goesOfflineOnTransportFaults()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        startService();
        QVERIFY(m_service->isOnline());
        m_engine->send(bytes);
        // Without the close the service would go on waiting for the rest of the frame. The other
        // rows fail by their content alone.
        if (QTest::currentDataTag() == QByteArray("closed mid-frame"))
            m_engine->closePeer();
        QTRY_VERIFY_WITH_TIMEOUT(!m_service->isOnline(), 20000);
        // "transport error: " is 17 characters long, so the text is split there: it must start
        // with the first part and contain the rest anywhere. For rows without a detail the rest is
        // empty, which any text contains.
        QVERIFY2(m_service->lastErrorText().startsWith(error.left(17))
                         && m_service->lastErrorText().contains(error.mid(17)),
                 qPrintable(m_service->lastErrorText()));
        // After a fault the ended loop is kept until the next start or stop, so having a loop does
        // not mean that the service is reading.
        QVERIFY(m_service->hasServerLoop() && !m_service->serverLoopRunning());

        // The next start stops the lost session first, then comes back.
        startService();
        QVERIFY(m_service->isOnline());
        QVERIFY(!m_service->lastError());
        QCOMPARE(m_engine->connections, 2);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->framesOfType(u"dadeziz_event"_qs).size(), 2, 20000);
    }

    void restartsAWaitingSession()
    {
        // A start while the first one still waits for its handshake ends
        // that wait with the disconnect reason.
        m_engine->answerHandshake = false;
        bool firstDone = false;
        // The closure is named so that it outlives the coroutine, which reads its
        // captures through it.
        auto firstBody = [&]() -> QCoro::Task<> {
            co_await m_service->start();
            firstDone = true;
        };
        auto first = firstBody();
        // One pending call shows that the first start has got as far as waiting for its answer,
        // which is the state the second start has to break off.
        QTRY_COMPARE_WITH_TIMEOUT(m_service->pendingCalls(), 1, 20000);
        m_engine->answerHandshake = true;
        test::wait(m_service->start());
        // The first start must return as well. If its wait were not ended, its coroutine would
        // hang on an answer that never comes.
        QTRY_VERIFY_WITH_TIMEOUT(firstDone, 20000);
        QVERIFY(m_service->isOnline());
        // The broken-off wait must not leave its error behind or take the new session offline when
        // it finishes.
        QVERIFY(!m_service->lastError());
        QCOMPARE(m_engine->connections, 2);
    }

    void givesUpWithoutASocket()
    {
        // With the engine gone nothing listens at the path, so connecting fails on each attempt.
        m_engine.reset();
        DadezizRPCService service(std::make_unique<UnixSocketClient>(socketPath()),
                                  DadezizRPCMethodDispatcher(m_calendar, {}, m_clock), QString(),
                                  u"1.0.0"_qs, 3.0, m_clock);
        QElapsedTimer elapsed;
        elapsed.start();
        test::wait(service.start());
        // Measured in real time, because the manual clock is never advanced here: the pauses
        // between the 30 attempts do not depend on it. The bound shows that the service did wait
        // between them.
        QVERIFY(elapsed.elapsed() >= 2800);
        QVERIFY(service.lastErrorText().startsWith(u"connectFailed(failed after 30 attempts: "_qs));
        QVERIFY(!service.isOnline());
    }
};

// Needs no display, but does need the application's event loop, since the sockets, timers and
// coroutines make progress only while it runs.
QTEST_GUILESS_MAIN(TestRPCService)
#include "tst_rpc_service.moc"
