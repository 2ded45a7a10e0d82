// The voice control client against orlo-stub's voice mode: commands with and
// without the bearer token, the 2xx rule, the idle limit, and the event
// stream with its line rules, bounded buffer, keep-alives and ends.
#include "ZopStub.h"
#include "support/WaitTask.h"
#include "voice/call/ZopControlClient.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QtTest>

using namespace vantor;
using namespace vantor::voice;
using test::wait;

namespace {

QJsonObject wireEvent(const char *type, const char *key, const char *value)
{
    return {{u"type"_qs, QString::fromLatin1(type)},
            {QString::fromLatin1(key), QString::fromLatin1(value)}};
}

// Reads events until `count` arrived or the stream ended.
QList<ZopEvent> read(ZopEventStream &stream, int count)
{
    QList<ZopEvent> events;
    while (events.size() < count) {
        auto next = wait(stream.next());
        if (!next)
            break;
        events.append(*next);
    }
    return events;
}

} // namespace

class TestZopControlClient : public QObject
{
    Q_OBJECT

    test::ZopStub m_stub;
    const QString m_token = u"secret-token"_qs;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_stub.start(m_token)); }
    void init()
    {
        m_stub.reset();
        m_stub.acceptToken(m_token);
        // No call left running by the test before: a new stream would begin
        // with its state.
        wait(ZopControlClient(m_stub.port(), m_token).endCall());
        m_stub.clearRequests();
    }

    void commandsCarryTheBearerToken()
    {
        // The voice mode's command line as the stand-in read it.
        const QJsonObject options = m_stub.state()[u"options"].toObject();
        QCOMPARE(options[u"daemon-url"].toString(), u"http://127.0.0.1:7533"_qs);
        QCOMPARE(options[u"barge-in"].toString(), u"true"_qs);
        QCOMPARE(options[u"control-port"].toString(), u"0"_qs);
        ZopControlClient client(m_stub.port(), m_token);
        QCOMPARE(client.baseURL().toString(), u"http://127.0.0.1:%1"_qs.arg(m_stub.port()));
        wait(client.startCall());
        wait(client.startCall(ZopStartCallContext {u"/work"_qs, ForegroundHint {9, {}, {}}}));
        wait(client.endCall());
        wait(client.interruptCall());
        wait(client.setMic(true));
        wait(client.setMic(false));
        const QJsonArray requests = m_stub.requests();
        QStringList seen;
        for (const QJsonValue r : requests) {
            const QJsonObject request = r.toObject();
            const QJsonObject headers = request[u"headers"].toObject();
            QCOMPARE(headers[u"Authorization"].toString(), u"Bearer secret-token"_qs);
            QCOMPARE(headers[u"Content-Type"].toString(), u"application/json"_qs);
            QCOMPARE(request[u"method"].toString(), u"POST"_qs);
            seen << request[u"path"].toString() + u' ' + request[u"body"].toString();
        }
        QCOMPARE(
                seen,
                (QStringList {
                        uR"(/call/start {"command":"start_call"})"_qs,
                        uR"(/call/start {"command":"start_call","cwd":"/work","foreground_hint":{"pid":9}})"_qs,
                        uR"(/call/end {"command":"end_call"})"_qs,
                        uR"(/call/interrupt {"command":"interrupt_call"})"_qs,
                        uR"(/call/mic {"mic":"off"})"_qs, uR"(/call/mic {"mic":"on"})"_qs}));
    }

    void refusalsAndStatuses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("completes");
        QTest::newRow("204") << 204 << true;
        QTest::newRow("299") << 299 << true;
        QTest::newRow("300") << 300 << false;
        QTest::newRow("401") << 401 << false;
        QTest::newRow("500") << 500 << false;
    }
    void refusalsAndStatuses()
    {
        QFETCH(int, status);
        QFETCH(bool, completes);
        m_stub.failNext(u"POST"_qs, u"/call/end"_qs, status, "{}");
        ZopControlClient client(m_stub.port(), m_token);
        if (completes) {
            wait(client.endCall());
        } else {
            const auto error = test::failureOf<ZopControlError>(client.endCall());
            QCOMPARE(error.kind(), ZopControlError::Kind::badStatus);
        }
    }

    void wrongOrMissingToken()
    {
        // The voice process refuses a wrong token with 401: badStatus.
        ZopControlClient wrong(m_stub.port(), u"other"_qs);
        test::failureOf<ZopControlError>(wrong.startCall());
        m_stub.acceptToken(u"rotated"_qs);
        ZopControlClient stale(m_stub.port(), m_token);
        test::failureOf<ZopControlError>(stale.setMic(true));

        // An empty token sends no Authorization header at all.
        m_stub.clearRequests();
        ZopControlClient anonymous(m_stub.port(), QString());
        test::failureOf<ZopControlError>(anonymous.endCall());
        const QJsonObject headers = m_stub.lastRequest(u"/call/end"_qs)[u"headers"].toObject();
        QVERIFY(!headers.contains(u"Authorization"));
        QVERIFY(!headers.contains(u"authorization"));
    }

    void noListenerIsATransportError()
    {
        ZopControlClient client(1, m_token);
        const auto error = test::failureOf<ZopTransportError>(client.endCall());
        QCOMPARE(error.networkError(), QNetworkReply::ConnectionRefusedError);
    }

    // An answer after 9 s is past the 8 s idle limit of commands.
    void slowAnswerTimesOut()
    {
        // Answered, not passed on: a late start would report a call on the
        // streams of the tests that follow.
        m_stub.controlCall("POST", u"/control/fail"_qs,
                           R"({"method":"POST","path":"/call/start","status":200,"body":"{}",)"
                           R"("delay_ms":9000,"count":1})");
        ZopControlClient client(m_stub.port(), m_token);
        QElapsedTimer timer;
        timer.start();
        const auto error = test::failureOf<ZopTransportError>(client.startCall());
        // The time-out error itself shows the limit came before the 9 s
        // answer; the time shows it did not come much before 8 s.
        QCOMPARE(error.networkError(), QNetworkReply::TimeoutError);
        QVERIFY2(timer.elapsed() >= 7500, qPrintable(QString::number(timer.elapsed())));
    }

    void eventStream()
    {
        ZopControlClient client(m_stub.port(), m_token);
        auto stream = client.events();
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.openStreams(), 1, 20000);
        const QJsonObject get = m_stub.lastRequest(u"/events"_qs);
        QCOMPARE(get[u"method"].toString(), u"GET"_qs);
        QCOMPARE(get[u"headers"].toObject()[u"Accept"].toString(), u"text/event-stream"_qs);
        QCOMPARE(get[u"headers"].toObject()[u"Authorization"].toString(),
                 u"Bearer secret-token"_qs);
        m_stub.emitLines({
                uR"(data:{"type":"call_state","state":"connecting"})"_qs, // no blank
                uR"( data: {"type":"call_state","state":"ended"})"_qs,    // blank before: ignored
                u"data:"_qs,                                              // nothing after
                u"data: \t"_qs,                                           // blanks only
                u": a comment"_qs,
                u"event: voice"_qs,
                u"id: 7"_qs,
                uR"(data: {"type":"voice_state","state":)"_qs, // malformed
                uR"(data: ["array"])"_qs,
                uR"(data: {"type":"voice_state",)"_qs,                // not joined with
                uR"(data: "state":"thinking"})"_qs,                   // the next line
                uR"(DATA: {"type":"call_state","state":"ended"})"_qs, // case-sensitive
                uR"(data: 	{"type":"mic_status","state":"silent"}  	)"_qs,
        });
        // Lines end at CR, LF or both, also across writes.
        m_stub.emitRaw(R"(data: {"type":"control_app","action":"show"})"
                       "\r");
        m_stub.emitRaw("\n"
                       R"(data: {"type":"control_app","action":"hide"})"
                       "\r"
                       R"(data: {"type":"call_state","state":"on_call"})"
                       "\n");
        const QList<ZopEvent> events = read(*stream, 5);
        QCOMPARE(events,
                 (QList<ZopEvent> {ZopEvent::callState(ZopCallPhase::connecting),
                                   ZopEvent::micStatus(ZopMicStatus::silent),
                                   ZopEvent::controlApp(ZopControlAction::show),
                                   ZopEvent::controlApp(ZopControlAction::hide),
                                   ZopEvent::callState(ZopCallPhase::onCall)}));

        // A start makes the stand-in report the call on the stream, listening
        // from the start, as a voice engine does.
        wait(client.startCall());
        QCOMPARE(read(*stream, 3),
                 (QList<ZopEvent> {ZopEvent::callState(ZopCallPhase::connecting),
                                   ZopEvent::callState(ZopCallPhase::onCall),
                                   ZopEvent::voiceState(ZopVoicePhase::listening, std::nullopt,
                                                        false, false)}));

        // A connection dropped mid-stream ends it; it was connected.
        m_stub.closeStreams();
        QCOMPARE(wait(stream->next()), std::nullopt);
        QCOMPARE(stream->outcome(), ZopEventStream::Outcome::connectedThenEnded);
        QCOMPARE(stream->status(), 200);
    }

    void streamKeepsTheNewest()
    {
        ZopControlClient client(m_stub.port(), m_token);
        auto stream = client.events();
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.openStreams(), 1, 20000);
        QJsonArray events;
        for (int i = 0; i < 300; ++i)
            events.append(QJsonObject {{u"type"_qs, u"voice_state"_qs},
                                       {u"state"_qs, u"speaking"_qs},
                                       {u"level"_qs, i}});
        m_stub.emitEvents(events);
        m_stub.closeStreams();
        // The consumer was not reading: only the newest 256 are left, in order.
        QTRY_VERIFY_WITH_TIMEOUT(stream->isFinished(), 20000);
        QCOMPARE(stream->bufferedCount(), 256);
        const QList<ZopEvent> got = read(*stream, 300);
        QCOMPARE(got.size(), 256);
        QCOMPARE(got.first(), ZopEvent::voiceState(ZopVoicePhase::speaking, 44.0, false, false));
        QCOMPARE(got.last(), ZopEvent::voiceState(ZopVoicePhase::speaking, 299.0, false, false));
    }

    void refusedStreamFails()
    {
        ZopControlClient client(m_stub.port(), u"wrong"_qs);
        auto stream = client.events();
        // 401 with a JSON body: no events, the stream just ends.
        QCOMPARE(wait(stream->next()), std::nullopt);
        QCOMPARE(stream->outcome(), ZopEventStream::Outcome::failed);
        QCOMPARE(stream->status(), 401);

        ZopControlClient nobody(1, m_token);
        auto unreachable = nobody.events();
        QCOMPARE(wait(unreachable->next()), std::nullopt);
        QCOMPARE(unreachable->outcome(), ZopEventStream::Outcome::failed);
    }

    // An idle stream ends at the idle limit; the keep-alive comments of a
    // quiet process reset it.
    void idleLimitAndKeepAlive()
    {
        ZopControlClient quick(m_stub.port(), m_token, ZopControlLimits {8000, 700});
        auto silent = quick.events();
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(wait(silent->next()), std::nullopt);
        QVERIFY(timer.elapsed() >= 600);
        QCOMPARE(silent->outcome(), ZopEventStream::Outcome::connectedThenEnded);

        test::ZopStub chatty;
        QVERIFY(chatty.start(m_token, {u"--keepalive-ms"_qs, u"200"_qs}));
        ZopControlClient client(chatty.port(), m_token, ZopControlLimits {8000, 700});
        auto kept = client.events();
        QTest::qWait(2000);
        QVERIFY(!kept->isFinished());
        chatty.emitEvents({wireEvent("call_state", "state", "ended")});
        QCOMPARE(wait(kept->next()), std::optional(ZopEvent::callState(ZopCallPhase::ended)));
    }

    // A stream opened while a call runs hears the call's state first, and
    // what the call does (listening), as one open before the start heard them
    // go by; after the end, nothing.
    void streamOpenedDuringACall()
    {
        ZopControlClient client(m_stub.port(), m_token);
        wait(client.startCall());
        auto late = client.events();
        QCOMPARE(wait(late->next()), std::optional(ZopEvent::callState(ZopCallPhase::onCall)));
        QCOMPARE(wait(late->next()),
                 std::optional(ZopEvent::voiceState(ZopVoicePhase::listening, std::nullopt, false,
                                                    false)));
        wait(client.endCall());
        QCOMPARE(wait(late->next()), std::optional(ZopEvent::callState(ZopCallPhase::ended)));
        late->cancel();
        auto after = client.events();
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.openStreams(), 1, 20000);
        m_stub.emitEvents({wireEvent("call_state", "state", "connecting")});
        QCOMPARE(wait(after->next()), std::optional(ZopEvent::callState(ZopCallPhase::connecting)));
        after->cancel();
        m_stub.emitEvents({wireEvent("call_state", "state", "ended")});
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.openStreams(), 0, 20000);
    }

    void consumerEndsTheRequest()
    {
        ZopControlClient client(m_stub.port(), m_token);
        auto stream = client.events();
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.openStreams(), 1, 20000);
        stream->cancel();
        QCOMPARE(stream->outcome(), ZopEventStream::Outcome::cancelled);
        // The stand-in notices at its next write (a keep-alive or an event).
        m_stub.emitEvents({wireEvent("call_state", "state", "ended")});
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.openStreams(), 0, 20000);

        // Dropping the client leaves a running stream alone.
        auto client2 = std::make_unique<ZopControlClient>(m_stub.port(), m_token);
        auto survivor = client2->events();
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.openStreams(), 1, 20000);
        client2.reset();
        m_stub.emitEvents({wireEvent("call_state", "state", "ended")});
        QCOMPARE(wait(survivor->next()), std::optional(ZopEvent::callState(ZopCallPhase::ended)));
        survivor.reset();
        m_stub.emitEvents({wireEvent("call_state", "state", "ended")});
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.openStreams(), 0, 20000);
    }
};

QTEST_GUILESS_MAIN(TestZopControlClient)
#include "tst_zop_control_client.moc"
