/*
 * Runs an EventStreamClient against a stub engine process, or a canned HTTP server for cut
 * streams, and checks what reaches subscribers, where the resume id stands and how long the client
 * waits between attempts. Two kinds of time meet here: network traffic is real, so its effects are
 * polled with a timeout, while the client's waits follow a manual clock that a test has to
 * advance. A test usually sets up the fixture, subscribes, starts the client and waits for the
 * stream to open. After that it makes the stub emit, close or fail through control calls.
 */
#include "engine/streams/EventStreamClient.h"
#include "platform/Clock.h"
#include "support/ProcNet.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"

#include "CannedHttpServer.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vantor;
using vantor::test::StubEngineProcess;

namespace {

// Upper bound in real milliseconds for polled checks. They go on as soon as the condition holds,
// so a generous value costs time only when a test fails.
constexpr int kWait = 10000;

QByteArray jsonText(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Tests vary only the text, which replyTexts() reads back, so it marks each event when order, loss
// and repeats are checked.
QJsonObject reply(const QString &text)
{
    return {{u"agent"_qs, u"a"_qs},
            {u"source"_qs, u"dadeziz"_qs},
            {u"session_id"_qs, u"s"_qs},
            {u"text"_qs, text}};
}

// Appends one event to the stub's stream; `id` replaces the numeric id line.
void emitEvent(StubEngineProcess &stub, const QString &name, const QJsonObject &data,
               std::optional<QString> id = {})
{
    QJsonObject body {{u"event"_qs, name}, {u"data"_qs, data}};
    // Without a value the key is left out of the body, and the stub then numbers the event itself.
    if (id)
        body.insert(u"id"_qs, *id);
    stub.controlCall("POST", u"/control/events/emit"_qs, jsonText(body));
}

// Adds `count` equal events with one control call. They are numbered like emitted ones: after a
// flood of 2048 on a fresh stub the resume id is 2048.
void flood(StubEngineProcess &stub, const QString &name, const QJsonObject &data, int count)
{
    stub.controlCall("POST", u"/control/events/flood"_qs,
                     jsonText({{u"event"_qs, name}, {u"data"_qs, data}, {u"count"_qs, count}}));
}

// Ends the open streams cleanly. The client tells this apart from a killed engine or a cut
// response, and its back-off differs.
void closeStreams(StubEngineProcess &stub)
{
    stub.controlCall("POST", u"/control/events/close"_qs);
}

// One entry per stream request the stub has recorded, in order of arrival. A request without a
// resume id gives an empty string, so the list shows both how often the client connected and where
// it resumed.
QStringList queriesOfEvents(StubEngineProcess &stub)
{
    QStringList out;
    for (const QJsonValue &r : stub.requests(u"/events"_qs))
        out << r[u"query"].toString();
    return out;
}

// Events of other kinds are skipped without a trace, so compare the list's size as well where
// their absence matters.
QStringList replyTexts(const QList<DaemonEvent> &events)
{
    QStringList out;
    for (const DaemonEvent &e : events)
        if (const auto *r = e.as<DaemonEvent::AgentReply>())
            out << r->text;
    return out;
}

// Collects the lines the client logs.
QStringList *g_logLines = nullptr;
QtMessageHandler g_previousHandler = nullptr;
// A message handler is a plain function pointer and can carry no state, hence the two globals. A
// matching line is kept and not passed on, so it does not show in the test output.
void collectLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_logLines && message.startsWith(u"EventStreamClient:"))
        g_logLines->append(message);
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Redirects the log for the lifetime of the object. Use one at a time and do not copy it: the
// globals hold a single target, which points into this object, and a single previous handler.
struct LogCapture
{
    QStringList lines;
    LogCapture()
    {
        g_logLines = &lines;
        g_previousHandler = qInstallMessageHandler(collectLog);
    }
    ~LogCapture()
    {
        // The old handler is back in place before the target is cleared, so collectLog() is no
        // longer installed once the pointer is null.
        qInstallMessageHandler(g_previousHandler);
        g_logLines = nullptr;
    }
};

// A client on a manual clock with no jitter, pointed at the stub.
struct Fixture
{
    StubEngineProcess stub;
    platform::ManualClock clock;
    // Made in setUp(), since it needs the base URL of a started stub. Members are destroyed in
    // reverse order, so the spies go first, then the client, and the clock and stub it was built
    // with go last.
    std::unique_ptr<EventStreamClient> client;
    std::unique_ptr<QSignalSpy> connecting;
    std::unique_ptr<QSignalSpy> opened;
    std::unique_ptr<QSignalSpy> retries;

    // On false the client and the spies are still null, so call it inside QVERIFY, which leaves
    // the test at once. The client is not started here, so a test can still add failures or
    // subscribers first and the spies see the very first signal.
    bool setUp()
    {
        if (!stub.start())
            return false;
        client = std::make_unique<EventStreamClient>(stub.baseUrl(), u"device-1"_qs, clock);
        // Without jitter the waits are exact, and tests can compare them with fixed values such as
        // 1000 and 2000.
        client->setJitterSource([] { return 0; });
        connecting = std::make_unique<QSignalSpy>(client.get(), &EventStreamClient::connecting);
        opened = std::make_unique<QSignalSpy>(client.get(), &EventStreamClient::streamOpened);
        retries = std::make_unique<QSignalSpy>(client.get(), &EventStreamClient::retryScheduled);
        return true;
    }

    // Milliseconds of the latest scheduled wait, or -1 if there was none. The value stays after
    // the wait has run out, so check the size of `retries` first to know that it belongs to the
    // current attempt.
    qint64 lastRetry() const
    {
        return retries->isEmpty() ? -1 : retries->last().at(0).toLongLong();
    }
};

// Reads a subscription as events arrive.
struct Reader
{
    // Not owned. The test keeps the subscription alive for as long as events are read.
    EventStreamSubscription *subscription;
    QList<DaemonEvent> events;
    qsizetype maxBuffered = 0;

    // The lambda holds `this`, so a Reader must stay where it was built while the subscription can
    // still signal. Passing the subscription as context ends the connection when it is destroyed.
    explicit Reader(EventStreamSubscription *s)
        : subscription(s)
    {
        QObject::connect(s, &EventStreamSubscription::eventsAvailable, s, [this] {
            // Has to come before takeAll(), which empties the buffer.
            maxBuffered = std::max(maxBuffered, subscription->bufferedCount());
            events += subscription->takeAll();
        });
    }
};

} // namespace

// Each test builds its own server, clock and client, so the tests do not depend on the order they
// run in.
class TestEventStream : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deliversEventsAndMovesTheResumePoint()
    {
        Fixture f;
        QVERIFY(f.setUp());
        std::unique_ptr<EventStreamSubscription> sub(f.client->subscribe());
        Reader reader(sub.get());
        f.client->start();
        QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), 1, kWait);

        emitEvent(f.stub, u"agent_reply"_qs, reply(u"one"_qs)); // id 1
        QTRY_COMPARE_WITH_TIMEOUT(reader.events.size(), 1, kWait);
        QCOMPARE(f.client->lastEventID(), u"1"_qs);

        emitEvent(f.stub, u"agent_reply"_qs, reply(u"named"_qs), u"abc"_qs);
        emitEvent(f.stub, u"agent_reply"_qs, reply(u"no id"_qs), u""_qs);
        emitEvent(f.stub, u"ping"_qs, reply(u"unknown"_qs), u"99"_qs);
        emitEvent(f.stub, u"agent_reply"_qs, {{u"agent"_qs, 1}}, u"98"_qs);
        emitEvent(f.stub, u"agent_reply"_qs, reply(u"last"_qs), u"17"_qs);
        // Four events are one from before and three of the five just sent. The unknown name and
        // the reply whose agent is a number are skipped; had they been delivered, they would stand
        // before "last" in the list.
        QTRY_COMPARE_WITH_TIMEOUT(reader.events.size(), 4, kWait);
        QCOMPARE(replyTexts(reader.events),
                 (QStringList {u"one"_qs, u"named"_qs, u"no id"_qs, u"last"_qs}));
        // The point ends at 17 although 99 and 98 were sent earlier on the skipped events, so it
        // is not the highest id ever sent.
        QCOMPARE(f.client->lastEventID(), u"17"_qs);

        // This event is delivered, but its id does not move the resume point.
        emitEvent(f.stub, u"agent_reply"_qs, reply(u"after"_qs), u"x18"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(reader.events.size(), 5, kWait);
        QCOMPARE(f.client->lastEventID(), u"17"_qs);

        const QJsonArray requests = f.stub.requests(u"/events"_qs);
        // A single request shows that the skipped events did not make the client drop the stream
        // and reconnect.
        QCOMPARE(requests.size(), 1);
        const QJsonObject headers = requests.first()[u"headers"].toObject();
        QCOMPARE(headers[u"Accept"].toString(), u"text/event-stream"_qs);
        QCOMPARE(headers[u"X-Vantor-Dadeziz-Device-ID"].toString(), u"device-1"_qs);
        QCOMPARE(headers[u"X-Vantor-Consumer-Capabilities"].toString(),
                 u"skill_install_recommendation_v1"_qs);
        QCOMPARE(requests.first()[u"query"].toString(), QString());
    }

    void startStopRestart()
    {
        Fixture f;
        QVERIFY(f.setUp());
        f.client->start();
        // Starting a running client must not open a second connection, which the single connecting
        // signal below confirms.
        f.client->start();
        QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), 1, kWait);
        emitEvent(f.stub, u"agent_reply"_qs, reply(u"x"_qs), u"42"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(f.client->lastEventID(), std::optional<QString>(u"42"_qs), kWait);
        QCOMPARE(f.connecting->size(), 1);

        // stop() keeps the resume id, so the second request asks for what follows 42. restart()
        // forgets it, so the third request has no query, like the first.
        f.client->stop();
        QVERIFY(!f.client->isRunning());
        f.client->start();
        QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), 2, kWait);
        QCOMPARE(f.client->lastEventID(), u"42"_qs);
        f.client->restart();
        QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), 3, kWait);
        QVERIFY(!f.client->lastEventID());
        QCOMPARE(queriesOfEvents(f.stub),
                 (QStringList {QString(), u"last_event_id=42"_qs, QString()}));
    }

    // 503 answers: 1, 2, 4, 8, 16, 30, 30 seconds between attempts; the
    // body of the error answer is never read as events.
    void backoffWhileTheEngineIsUnavailable()
    {
        Fixture f;
        QVERIFY(f.setUp());
        f.stub.failNext(
                u"GET"_qs, u"/events"_qs, 503,
                "event: agent_reply\ndata: "
                "{\"agent\":\"a\",\"source\":\"s\",\"session_id\":\"s\",\"text\":\"t\"}\n\n",
                -1);
        // If the event in the error body were read, it would be left in this buffer, where the
        // last check would find it.
        std::unique_ptr<EventStreamSubscription> sub(f.client->subscribe());
        f.client->start();
        QList<qint64> waits;
        for (int attempt = 0; attempt < 7; ++attempt) {
            QTRY_COMPARE_WITH_TIMEOUT(f.retries->size(), attempt + 1, kWait);
            waits << f.lastRetry();
            // Stopping one millisecond short proves that the wait is not too short, and the last
            // millisecond that it is not too long. In the first round 999 ms leave one attempt and
            // 1 ms more makes two. Nothing is polled, as the due attempt begins within advance().
            f.clock.advance(f.lastRetry() - 1);
            QCOMPARE(f.connecting->size(), attempt + 1);
            f.clock.advance(1);
            QCOMPARE(f.connecting->size(), attempt + 2);
        }
        // The wait doubles up to its bound: after 16 s it would be 32 s, and 30 s is used.
        QCOMPARE(waits, (QList<qint64> {1000, 2000, 4000, 8000, 16000, 30000, 30000}));
        QCOMPARE(f.opened->size(), 0);
        QCOMPARE(sub->bufferedCount(), 0);
    }

    // While another user listens on the engine's port the stream asks it
    // nothing and waits as after a failure; once the port is free again the
    // next attempt connects.
    void anotherUsersListenerIsNeverAsked()
    {
        Fixture f;
        QVERIFY(f.setUp());
        QTemporaryDir procNet;
        // Claims the stub's own port for another user, so the stub is up and would answer if it
        // were asked.
        QVERIFY(test::writeOtherUserListener(procNet.path(), f.stub.baseUrl().port()));
        f.client->setProcNet(procNet.path());
        f.client->start();
        // Compared without polling: the refusal is decided within start(), with no network
        // involved.
        QCOMPARE(f.retries->size(), 1);
        QCOMPARE(f.lastRetry(), 1000);
        f.clock.advance(1000);
        QCOMPARE(f.retries->size(), 2);
        QCOMPARE(f.lastRetry(), 2000);
        // A refused attempt counts for the back-off but does not signal connecting.
        QCOMPARE(f.connecting->size(), 0);
        QVERIFY(f.stub.requests(u"/events"_qs).isEmpty());

        // The port is looked up again on each attempt, so removing the entry is enough and the
        // client needs no restart.
        QVERIFY(QFile::remove(procNet.filePath(u"tcp"_qs)));
        f.clock.advance(2000);
        QCOMPARE(f.connecting->size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), 1, kWait);
    }

    // Streams that end cleanly at once: 1, 2, 3, ... seconds; one that lived
    // 2 s or more is followed by an immediate reconnect and resets the count.
    void backoffOnShortCleanEnds()
    {
        Fixture f;
        QVERIFY(f.setUp());
        f.client->start();
        QList<qint64> waits;
        for (int i = 0; i < 4; ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), i + 1, kWait);
            // The manual clock has not moved since the stream opened, so its life counts as 0 ms
            // however long the test really took.
            closeStreams(f.stub);
            QTRY_COMPARE_WITH_TIMEOUT(f.retries->size(), i + 1, kWait);
            waits << f.lastRetry();
            f.clock.advance(f.lastRetry());
        }
        QCOMPARE(waits, (QList<qint64> {1000, 2000, 3000, 4000}));

        QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), 5, kWait);
        // Advance only after the stream has opened, so that the 2000 ms count as its life.
        f.clock.advance(2000);
        closeStreams(f.stub);
        QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), 6, kWait);
        QCOMPARE(f.retries->size(), 4); // reconnected without waiting

        closeStreams(f.stub);
        QTRY_COMPARE_WITH_TIMEOUT(f.retries->size(), 5, kWait);
        // The long stream has reset the count; without that the fifth short end would wait 5000
        // ms.
        QCOMPARE(f.lastRetry(), 1000);
    }

    // A stream the engine cut off before its last chunk is a failed
    // connection (waits of 1, 2, 4 s), never a clean end (1, 2, 3 s); the
    // events it completed are delivered all the same.
    void cutStreamIsAFailedConnection_data()
    {
        using test::CannedHttpServer;
        QTest::addColumn<QList<QByteArray>>("parts");
        QTest::addColumn<QList<qint64>>("waits");
        // A complete event in a chunk of its own. Each row starts with it, so every attempt
        // delivers one event however the response ends.
        const QByteArray event = CannedHttpServer::chunk(
                "event: agent_reply\ndata: "
                "{\"agent\":\"a\",\"source\":\"s\",\"session_id\":\"s\",\"text\":\"t\"}\n\n");
        const QByteArray head = CannedHttpServer::chunkedHead() + event;
        // The first ten bytes of a second chunk follow, so the connection ends in the middle of it
        // and that event is never completed.
        QTest::newRow("cut inside a chunk")
                << QList<QByteArray> {head + event.left(10)} << QList<qint64> {1000, 2000, 4000};
        QTest::newRow("cut at a chunk boundary")
                << QList<QByteArray> {head} << QList<qint64> {1000, 2000, 4000};
        // Only this row sends the closing chunk, which makes the end a clean one. The waits tell
        // the rows apart at the third attempt, 4000 against 3000 ms.
        QTest::newRow("whole") << QList<QByteArray> {head + CannedHttpServer::lastChunk()}
                               << QList<qint64> {1000, 2000, 3000};
    }
    void cutStreamIsAFailedConnection()
    {
        QFETCH(QList<QByteArray>, parts);
        QFETCH(QList<qint64>, waits);
        test::CannedHttpServer engine;
        QVERIFY(engine.isListening());
        engine.answer(parts, test::CannedHttpServer::Then::close);
        // Declared before the client so that it outlives it.
        platform::ManualClock clock;
        EventStreamClient client(engine.baseUrl(), u"device-1"_qs, clock);
        client.setJitterSource([] { return 0; });
        QSignalSpy retries(&client, &EventStreamClient::retryScheduled);
        std::unique_ptr<EventStreamSubscription> sub(client.subscribe());
        Reader reader(sub.get());
        client.start();
        QList<qint64> seen;
        for (int attempt = 0; attempt < waits.size(); ++attempt) {
            QTRY_COMPARE_WITH_TIMEOUT(retries.size(), attempt + 1, kWait);
            seen << retries.last().at(0).toLongLong();
            clock.advance(seen.last());
        }
        QCOMPARE(seen, waits);
        // One event more than there are waits: after three waits the last advance() starts a
        // fourth connection, which delivers its event too.
        QTRY_COMPARE_WITH_TIMEOUT(reader.events.size(), waits.size() + 1, kWait);
        client.stop();
    }

    void cancellingDuringAWaitEndsTheLoop()
    {
        Fixture f;
        QVERIFY(f.setUp());
        f.stub.failNext(u"GET"_qs, u"/events"_qs, 503, "{}", -1);
        f.client->start();
        QTRY_COMPARE_WITH_TIMEOUT(f.retries->size(), 1, kWait);
        f.client->stop();
        // Longer than the 30 s bound, so a wait that was still pending would surely be due.
        f.clock.advance(60000);
        // Lets posted calls run, so a late attempt would be counted before the check.
        test::runQueuedWork();
        QCOMPARE(f.connecting->size(), 1);
    }

    // The fault test: the engine is killed during a stream and comes back.
    // The client resumes from the last id with nothing lost or repeated, and
    // the wait after the failure is the back-off left by earlier failures (a
    // long-lived stream that ends with an error does not reset it).
    void resumesAcrossAnEngineRestart()
    {
        Fixture f;
        QVERIFY(f.setUp());
        // Two failures bring the back-off to 1000 and then 2000 ms, so a wait of 4000 ms later on
        // proves that it was carried over and not reset.
        f.stub.failNext(u"GET"_qs, u"/events"_qs, 503, "{}", 2);
        std::unique_ptr<EventStreamSubscription> sub(f.client->subscribe());
        Reader reader(sub.get());
        f.client->start();
        QTRY_COMPARE_WITH_TIMEOUT(f.retries->size(), 1, kWait);
        f.clock.advance(f.lastRetry());
        QTRY_COMPARE_WITH_TIMEOUT(f.retries->size(), 2, kWait);
        QCOMPARE(f.lastRetry(), 2000);
        f.clock.advance(f.lastRetry());
        QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), 1, kWait);

        for (int i = 1; i <= 5; ++i)
            emitEvent(f.stub, u"agent_reply"_qs, reply(QString::number(i)));
        QTRY_COMPARE_WITH_TIMEOUT(reader.events.size(), 5, kWait);
        f.clock.advance(5000); // a long-lived stream

        // Read before the kill, since the client keeps its base URL and the new process has to
        // listen on the same port.
        const int port = f.stub.port();
        f.stub.process().kill();
        QVERIFY(f.stub.process().waitForFinished(5000));
        QTRY_COMPARE_WITH_TIMEOUT(f.retries->size(), 3, kWait);
        QCOMPARE(f.lastRetry(), 4000);

        QVERIFY(f.stub.start({u"--port"_qs, QString::number(port)}));
        QCOMPARE(f.stub.port(), port);
        for (int i = 6; i <= 10; ++i) // while the client waits
            emitEvent(f.stub, u"agent_reply"_qs, reply(QString::number(i)));
        // Only now does the client reconnect. Events 6 to 10 were emitted while it was away, so
        // they arrive only if it asks for what follows id 5.
        f.clock.advance(f.lastRetry());
        QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), 2, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(reader.events.size(), 10, kWait);
        for (int i = 11; i <= 15; ++i)
            emitEvent(f.stub, u"agent_reply"_qs, reply(QString::number(i)));
        QTRY_COMPARE_WITH_TIMEOUT(reader.events.size(), 15, kWait);
        // Gives a repeated event real time to arrive, so that the exact comparison below would
        // catch it.
        QTest::qWait(100);

        QStringList expected;
        for (int i = 1; i <= 15; ++i)
            expected << QString::number(i);
        QCOMPARE(replyTexts(reader.events), expected);
        // The record begins anew with the new process, so the requests made before the kill are
        // not in it.
        QCOMPARE(queriesOfEvents(f.stub), QStringList {u"last_event_id=5"_qs});
        // Numbering goes on across the restart: the ten events of the new process bring the id
        // from 5 to 15.
        QCOMPARE(f.client->lastEventID(), u"15"_qs);
    }

    // 100 reconnects leave one reply, at most one pending wait and empty
    // buffers behind.
    void noLeaksAcrossManyReconnects()
    {
        Fixture f;
        QVERIFY(f.setUp());
        std::unique_ptr<EventStreamSubscription> sub(f.client->subscribe());
        Reader reader(sub.get());
        f.client->start();
        for (int i = 0; i < 100; ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), i + 1, kWait);
            emitEvent(f.stub, u"agent_reply"_qs, reply(QString::number(i)));
            QTRY_COMPARE_WITH_TIMEOUT(reader.events.size(), i + 1, kWait);
            // Even rounds live for 2 s and reconnect at once, odd rounds end early and go through
            // a wait, so both ways of reconnecting are used 50 times.
            const bool longLived = i % 2 == 0;
            if (longLived)
                f.clock.advance(2000);
            // Taken before the close, because the count grows in odd rounds only and cannot be
            // worked out from `i`.
            const auto retriesBefore = f.retries->size();
            closeStreams(f.stub);
            if (!longLived) {
                QTRY_COMPARE_WITH_TIMEOUT(f.retries->size(), retriesBefore + 1, kWait);
                f.clock.advance(f.lastRetry());
            }
        }
        // The first connection and 100 reconnects.
        QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), 101, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(f.client->findChildren<QNetworkReply *>().size() <= 1, kWait);
        QVERIFY(f.clock.pendingCalls() <= 1);
        QCOMPARE(sub->bufferedCount(), 0);
        QCOMPARE(f.client->subscriberCount(), 1);
        // Every event arrived once, in order.
        QStringList expected;
        for (int i = 0; i < 100; ++i)
            expected << QString::number(i);
        QCOMPARE(replyTexts(reader.events), expected);
        // The short clean ends never grew past their bound.
        for (const auto &call : *f.retries)
            QVERIFY(call.at(0).toLongLong() <= EventStreamClient::kMaxWaitMs);
    }

    // 100,000 events to a subscriber that never reads: its buffer holds the
    // newest 2048, the rest are counted as drops and logged at the 1st and
    // every 500th; a subscriber that keeps up gets them all.
    void floodToASlowSubscriberStaysBounded()
    {
        Fixture f;
        QVERIFY(f.setUp());
        LogCapture log;
        std::unique_ptr<EventStreamSubscription> slow(f.client->subscribe());
        // Only this subscription gets a Reader. Both take part in the same flood, so a slow
        // subscriber is shown not to cost the other one any events.
        std::unique_ptr<EventStreamSubscription> fastSub(f.client->subscribe());
        Reader fast(fastSub.get());
        f.client->start();
        QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), 1, kWait);

        constexpr int kCount = 100000;
        flood(f.stub, u"tool_status"_qs, {{u"tool"_qs, u"bash"_qs}, {u"status"_qs, u"running"_qs}},
              kCount);
        // 100,000 events need more real time than the usual limit allows.
        QTRY_COMPARE_WITH_TIMEOUT(fast.events.size(), kCount, 60000);

        QCOMPARE(slow->bufferedCount(), EventStreamSubscription::kBufferLimit);
        QVERIFY(fast.maxBuffered <= EventStreamSubscription::kBufferLimit);
        // 100000 - 2048 = 97952 events are dropped.
        QCOMPARE(f.client->droppedCount(slow->id()),
                 kCount - EventStreamSubscription::kBufferLimit);
        QCOMPARE(f.client->droppedCount(fastSub->id()), 0);
        const qint64 drops = kCount - EventStreamSubscription::kBufferLimit;
        // One line for the first drop and one for each full 500: 97952 / 500 gives 195, so 196
        // lines.
        QCOMPARE(log.lines.size(), 1 + drops / 500);
        QCOMPARE(log.lines.first(),
                 u"EventStreamClient: subscriber %1 dropped 1 event(s) (buffer limit 2048)"_qs.arg(
                         slow->id().toString(QUuid::WithoutBraces).toUpper()));
        QVERIFY(log.lines.at(1).contains(u" dropped 500 event(s)"_qs));
    }

    // Critical events stay while the retry budget lasts: a full buffer of
    // critical events and one more loses the newest after rotating the
    // buffer; a droppable one is simply evicted.
    void criticalEventsUnderOverflow_data()
    {
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QJsonObject>("lastData");
        QTest::addColumn<bool>("criticalLine");
        QTest::newRow("critical") << u"agent_reply"_qs << reply(u"last"_qs) << true;
        QTest::newRow("droppable")
                << u"assistant_text"_qs << QJsonObject {{u"text"_qs, u"last"_qs}} << false;
    }
    void criticalEventsUnderOverflow()
    {
        QFETCH(QString, lastName);
        QFETCH(QJsonObject, lastData);
        QFETCH(bool, criticalLine);
        Fixture f;
        QVERIFY(f.setUp());
        LogCapture log;
        std::unique_ptr<EventStreamSubscription> slow(f.client->subscribe());
        f.client->start();
        QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), 1, kWait);

        // Fills the buffer to exactly its limit, so the next event is the first to overflow it.
        flood(f.stub, u"agent_reply"_qs, reply(u"critical"_qs), 2048);
        // Nobody reads this subscription, so the resume id is what shows that the whole flood has
        // passed through the client.
        QTRY_COMPARE_WITH_TIMEOUT(f.client->lastEventID(), std::optional<QString>(u"2048"_qs),
                                  kWait);
        emitEvent(f.stub, lastName, lastData);
        // The id moves on although the event is dropped for this subscriber, so a full buffer does
        // not hold back the resume point.
        QTRY_COMPARE_WITH_TIMEOUT(f.client->lastEventID(), std::optional<QString>(u"2049"_qs),
                                  kWait);

        QCOMPARE(f.client->droppedCount(slow->id()), 1);
        const QList<DaemonEvent> kept = slow->takeAll();
        QCOMPARE(kept.size(), 2048);
        // In both rows it is the 2049th event that is lost, and the buffer still holds the 2048
        // critical ones. The rows differ only in the log.
        QCOMPARE(replyTexts(kept).count(u"critical"_qs), 2048);
        const QString id = slow->id().toString(QUuid::WithoutBraces).toUpper();
        QStringList expected;
        // The critical line is logged before the general drop line, and the lists are compared in
        // order.
        if (criticalLine)
            expected
                    << u"EventStreamClient: dropping newest critical event for subscriber %1 after buffer overflow"_qs
                               .arg(id);
        expected << u"EventStreamClient: subscriber %1 dropped 1 event(s) (buffer limit 2048)"_qs
                            .arg(id);
        QCOMPARE(log.lines, expected);
    }

    void subscribersEndAndGo()
    {
        Fixture f;
        QVERIFY(f.setUp());
        std::unique_ptr<EventStreamSubscription> gone(f.client->subscribe());
        std::unique_ptr<EventStreamSubscription> kept(f.client->subscribe());
        QSignalSpy ended(kept.get(), &EventStreamSubscription::ended);
        f.client->start();
        QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), 1, kWait);

        // Takes effect at once: the object lives on in its pointer, but the event emitted next no
        // longer reaches it.
        gone->cancel();
        emitEvent(f.stub, u"agent_reply"_qs, reply(u"x"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(kept->bufferedCount(), 1, kWait);
        QCOMPARE(gone->bufferedCount(), 0);
        QCOMPARE(f.client->subscriberCount(), 1);

        f.client->shutdown();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kWait);
        QVERIFY(kept->isEnded());
        QCOMPARE(f.client->subscriberCount(), 0);
        // Like stop(), a shutdown keeps the resume id.
        QCOMPARE(f.client->lastEventID(), u"1"_qs);

        // The client can be used again after a shutdown.
        std::unique_ptr<EventStreamSubscription> again(f.client->subscribe());
        f.client->start();
        QTRY_COMPARE_WITH_TIMEOUT(f.opened->size(), 2, kWait);
        emitEvent(f.stub, u"agent_reply"_qs, reply(u"y"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(again->bufferedCount(), 1, kWait);
        // An ended subscription is not revived by a new start: it keeps the one event from before
        // the shutdown and does not get the second.
        QCOMPARE(kept->bufferedCount(), 1);
    }
};

// Runs the tests with an event loop, which the sockets and polled checks need, but without a
// display.
QTEST_GUILESS_MAIN(TestEventStream)
#include "tst_event_stream.moc"
