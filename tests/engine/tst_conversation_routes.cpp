/*
 * Drives the engine client against a stub engine in a separate process and checks both ends of
 * each exchange: the request the stub recorded, and the value, stream or error the caller got. A
 * test first scripts the stub's turns or its next failure, then waits for the client call, then
 * drains the returned stream to a list of strings. Errors become strings too, so one comparison
 * covers the exception type, status, code and text. The stub and the client are shared by the
 * tests; sessions are seeded once, while scripts and recorded requests are reset before each test.
 * Record parsing, expiry and device identity are checked without an engine call.
 */
#include "engine/client/DaemonClient.h"
#include "engine/client/SkillRecommendationProtocol.h"
#include "engine/records/ShareRecords.h"
#include "engine/streams/DaemonEvent.h"
#include "engine/streams/EventStreamClient.h"
#include "engine/streams/TurnStream.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "support/StubEngineProcess.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include "RouteTestText.h"
#include "StreamEventText.h"
#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::bodyOf;
using vantor::test::compact;
using vantor::test::describe;
using vantor::test::headerOf;
using vantor::test::j;
using vantor::test::StubEngineProcess;
using vantor::test::wait;
using Case = DaemonClientError::Case;

namespace {

// How a call or a stream ended, as one word.
QString endOf(const std::exception_ptr &error)
{
    // A null pointer means nothing was thrown, which for a stream is a normal end.
    if (!error)
        return u"end"_qs;
    // Rethrowing is the only way to inspect an exception_ptr by type. Handlers are tried from top
    // to bottom, so std::exception has to stay last or it could swallow the specific errors above
    // it. Something not derived from std::exception passes through to the caller.
    try {
        std::rethrow_exception(error);
    } catch (const DaemonClientError &e) {
        // The fields are joined by colons in the order case, status, code, text. clientError()
        // builds the expected side and must keep the same layout. An empty code leaves two colons
        // in a row.
        return QString(u"client:"_qs + QString::number(int(e.errorCase())) + u':'
                       + QString::number(e.status()) + u':' + e.code() + u':' + e.text());
    } catch (const DaemonTransportError &) {
        return u"transport"_qs;
    } catch (const StreamCancelledError &) {
        return u"cancelled"_qs;
    } catch (const SSEBufferOverflowError &) {
        return u"overflow"_qs;
    } catch (const json::DecodeError &) {
        return u"decode"_qs;
    } catch (const std::exception &e) {
        return QString(u"other:"_qs + QString::fromUtf8(e.what()));
    }
}

// Waits for a call whose result doesn't matter and reports only how it went: "ok", or the word
// endOf() gives for the exception. A call that succeeds yields "ok", never "end", so it can't be
// confused with a finished stream.
template<typename T>
QString outcomeOf(QCoro::Task<T> task)
{
    try {
        wait(std::move(task));
    } catch (...) {
        // current_exception() is non-null only while the exception is being handled, so it must be
        // taken inside this block.
        return endOf(std::current_exception());
    }
    return u"ok"_qs;
}

// The string endOf() produces for a DaemonClientError with these fields. For status 404, no code
// and the text "session not found", it ends in ":404::session not found".
QString clientError(Case errorCase, int status, const QString &code, const QString &text)
{
    return u"client:"_qs + QString::number(int(errorCase)) + u':' + QString::number(status) + u':'
            + code + u':' + text;
}

// Drains the stream until it finishes and returns one string for each event, plus a last entry
// that says how it ended. The list is therefore never empty, and its size is the number of events
// plus one. The caller must keep the stream's owner alive during the call.
QStringList readAll(SSEEventStream &stream)
{
    QStringList out;
    // The coroutine reads its captures through the lambda object, so the lambda needs a name and
    // must outlive the task. Calling a temporary lambda here would leave the captures dangling
    // after the first suspension.
    auto body = [&]() -> QCoro::Task<> {
        try {
            // An empty optional ends the loop normally; a cancel, an overflow or a transport
            // failure arrives as an exception from next() instead.
            while (auto event = co_await stream.next())
                out.append(describe(*event));
            out.append(u"end"_qs);
        } catch (...) {
            out.append(endOf(std::current_exception()));
        }
    };
    // Blocks until the coroutine is done while the event loop keeps running, so network data can
    // still arrive. This also keeps the references to out and stream valid for as long as the
    // coroutine uses them.
    QCoro::waitFor(body());
    return out;
}

// One scripted stream event in the form the stub takes: the event name and its JSON payload.
// Entries with other keys, such as hold_ms or flood, are instructions to the stub and are built by
// hand in the tests.
QJsonObject record(const QString &event, const QJsonValue &data)
{
    return {{u"event"_qs, event}, {u"data"_qs, data}};
}

QJsonObject delta(const QString &text)
{
    return record(u"delta"_qs, QJsonObject {{u"text"_qs, text}});
}

// A complete offer for session s1; tests vary the id or overwrite single fields. The fixed expiry
// lies in the past, and continue requests made with it still reach the engine, so the client
// leaves the expiry check to others.
SkillRecommendation offer(const QString &id)
{
    SkillRecommendation r;
    r.schemaVersion = 1;
    r.recommendationID = id;
    r.sessionID = u"s1"_qs;
    r.turnID = u"t1"_qs;
    r.state = u"offered"_qs;
    r.continuationToken = u"secret-token"_qs;
    r.expiresAt = u"2025-01-02T03:04:05Z"_qs;
    return r;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls init() before each one,
// and again before each row of a data-driven test. Results stored in the engine, such as forks and
// shares, outlast a single test, so a new test on session s1 can change the counts that a later
// one expects.
class TestConversationRoutes : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Created in initTestCase() because the port is known only once the stub runs. Being declared
    // after the stub, the client is destroyed before it.
    std::unique_ptr<DaemonClient> m_client;

    // Plants a session straight in the stub, past the client under test, so it doesn't depend on
    // the routes being checked. The message count has to match the array: two messages make 0 and
    // 1 the usable indexes.
    void seedSession(const QString &id, const QString &title)
    {
        m_stub.controlCall("POST", u"/control/sessions"_qs,
                           compact({{u"id"_qs, id},
                                    {u"title"_qs, title},
                                    {u"created_at"_qs, u"2025-01-01T00:00:00Z"_qs},
                                    {u"msg_count"_qs, 2},
                                    {u"messages"_qs,
                                     QJsonArray {QJsonObject {{u"text"_qs, u"one"_qs}},
                                                 QJsonObject {{u"text"_qs, u"two"_qs}}}}}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check here stops the whole run, since no later test could work without the
        // engine.
        QVERIFY(m_stub.start());
        m_client = std::make_unique<DaemonClient>(m_stub.port());
        // These sessions are created before the first init() and are used by later tests, so
        // reset() has to leave sessions alone. The title "Plans" comes back in the fork test as
        // "Fork of Plans".
        seedSession(u"s1"_qs, u"Plans"_qs);
        seedSession(u"bad"_qs, u"unshareable notes"_qs);
    }

    // Gives each test and each data row an empty request log and no leftover script.
    // recommendationIDGuard() counts requests and would add up the rows without this.
    void init() { m_stub.reset(); }

    // ---- Fork.

    void forkBody_data()
    {
        QTest::addColumn<QString>("agent");       // "-" for none
        QTest::addColumn<QString>("targetAgent"); // "-" for none
        QTest::addColumn<QByteArray>("body");
        // An empty agent is left out of the body just like a missing one. The target differs:
        // missing leaves the key out, while empty sends "default", as the third row shows.
        QTest::newRow("index alone") << QString() << u"-"_qs << j("{'message_index':1}");
        QTest::newRow("no agent at all") << u"-"_qs << u"-"_qs << j("{'message_index':1}");
        QTest::newRow("empty target is default")
                << QString() << QString() << j("{'message_index':1,'target_agent':'default'}");
        QTest::newRow("agent and target")
                << u"main"_qs << u"coder"_qs
                << j("{'agent':'main','message_index':1,'target_agent':'coder'}");
    }

    void forkBody()
    {
        QFETCH(QString, agent);
        QFETCH(QString, targetAgent);
        QFETCH(QByteArray, body);
        // A test column can't hold "no value" apart from an empty string, so "-" marks it. Thus
        // "-" becomes nullopt, and an empty QString stays a present but empty value, which is the
        // difference these rows test.
        const auto optional = [](const QString &v) {
            return v == u"-" ? std::nullopt : std::optional<QString>(v);
        };
        const ForkSessionReply reply =
                wait(m_client->forkSession(u"s1"_qs, 1, optional(agent), optional(targetAgent)));
        QVERIFY(reply.sessionId.startsWith(u"s1-fork-"_qs));
        QCOMPARE(reply.title, u"Fork of Plans"_qs);
        const QJsonObject request = m_stub.lastRequest();
        QCOMPARE(request[u"target"_qs].toString(), u"/sessions/s1/fork"_qs);
        // Both sides are compared as parsed objects, so key order and spacing don't matter, but an
        // extra or missing key fails the test.
        QCOMPARE(bodyOf(request), QJsonDocument::fromJson(body).object());
    }

    void forkFailures()
    {
        // The status is a success but the title is missing from the reply. An incomplete record
        // has to surface as a decode error and not as a reply with an empty title.
        m_stub.failNext(u"POST"_qs, u"/sessions/s1/fork"_qs, 200, j("{'session_id':'x'}"));
        QCOMPARE(outcomeOf(m_client->forkSession(u"s1"_qs, 0)), u"decode"_qs);
        QCOMPARE(outcomeOf(m_client->forkSession(u"nobody"_qs, 0)),
                 clientError(Case::serverError, 404, {}, u"session not found"_qs));
    }

    // ---- Side chat.

    void sideChatStreams()
    {
        // The event with an unknown name sits between two deltas to show that it is skipped
        // without ending the stream or disturbing the order of its neighbours.
        m_stub.scriptTurns(
                {delta(u"a"_qs), record(u"no_such_event"_qs, QJsonObject()), delta(u"b"_qs),
                 record(u"done"_qs,
                        QJsonObject {{u"reply"_qs, u"ab"_qs}, {u"session_id"_qs, u"s1"_qs}})});
        const DaemonClient::StreamHandle handle =
                wait(m_client->streamSideChat(u"s1"_qs, 1, u"why?"_qs, {}, QString()));
        QCOMPARE(readAll(*handle.stream),
                 (QStringList {u"delta|a"_qs, u"delta|b"_qs, u"done|ab|s1|-|-"_qs, u"end"_qs}));
        const QJsonObject request = m_stub.lastRequest();
        QCOMPARE(request[u"target"_qs].toString(), u"/sessions/s1/side-chat"_qs);
        // The empty agent is left out, but the empty history is sent as an empty array.
        QCOMPARE(bodyOf(request),
                 QJsonDocument::fromJson(j("{'message_index':1,'text':'why?','history':[]}"))
                         .object());
        QCOMPARE(headerOf(request, u"Accept"_qs), u"text/event-stream"_qs);
        QCOMPARE(headerOf(request, u"X-Vantor-Dadeziz-Device-ID"_qs),
                 SkillRecommendationProtocol::deviceID());

        // The opposite case: an empty question is still sent, the agent is present, and each
        // history pair becomes an object with role and content in the same order.
        const DaemonClient::StreamHandle second = wait(m_client->streamSideChat(
                u"s1"_qs, 0, QString(), {{u"user"_qs, u"q1"_qs}, {u"assistant"_qs, u"a1"_qs}},
                u"main"_qs));
        readAll(*second.stream);
        QCOMPARE(bodyOf(m_stub.lastRequest()),
                 QJsonDocument::fromJson(j("{'message_index':0,'text':'','agent':'main',"
                                           "'history':[{'role':'user','content':'q1'},"
                                           "{'role':'assistant','content':'a1'}]}"))
                         .object());
    }

    void sideChatFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        // With no usable error text in the body, the client falls back to a fixed message for this
        // route. If the engine sends an error field, as in the next row, that text wins.
        QTest::newRow("500 without a body")
                << 500 << QByteArray()
                << clientError(Case::serverError, 500, {}, u"Side chat request failed"_qs);
        QTest::newRow("500 with the engine's text")
                << 500 << j("{'error':'no model'}")
                << clientError(Case::serverError, 500, {}, u"no model"_qs);
        // Status 429 is reported as its own error case, and the HTTP status isn't carried along,
        // hence the 0.
        QTest::newRow("429") << 429 << j("{'error':'busy'}")
                             << clientError(Case::queueFull, 0, {}, QString());
        // Only the first MiB of an error body is read: a longer one says nothing.
        QTest::newRow("endless error body")
                << 500 << QByteArray("{\"error\":\"") + QByteArray(2 * 1024 * 1024, 'x') + "\"}"
                << clientError(Case::serverError, 500, {}, u"Side chat request failed"_qs);
    }

    void sideChatFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        m_stub.failNext(u"POST"_qs, u"/sessions/s1/side-chat"_qs, status, body);
        QString got = outcomeOf(m_client->streamSideChat(u"s1"_qs, 0, u"q"_qs, {}));
        // Keeps fields 0 to 3 (the word client, case, status and code) and puts back the colon
        // before the text, so the result equals an expected string with empty text. The wording of
        // the queue message is thus left unchecked.
        if (status == 429) // queueFull carries its own text
            got = got.section(u':', 0, 3) + u':';
        QCOMPARE(got, outcome);
    }

    void sideChatCancel_data()
    {
        QTest::addColumn<bool>("twice");
        QTest::newRow("once") << false;
        QTest::newRow("twice") << true;
    }

    void sideChatCancel()
    {
        QFETCH(bool, twice);
        // The five-minute hold keeps the stream open far longer than the test waits, so only the
        // cancel can end it. If the delta showed up in the list, the cancel would have come too
        // late.
        m_stub.scriptTurns({QJsonObject {{u"hold_ms"_qs, 300000}}, delta(u"never"_qs)});
        // The counter is read first and compared as a difference, so drops from earlier tests
        // don't matter.
        const int goneBefore = m_stub.turnState().value(u"client_gone").toInt();
        const DaemonClient::StreamHandle handle =
                wait(m_client->streamSideChat(u"s1"_qs, 0, u"q"_qs, {}));
        handle.cancel();
        if (twice)
            handle.cancel();
        // The reader gets the cancel as an error, not as a normal end, and gets no event before
        // it.
        QCOMPARE(readAll(*handle.stream), QStringList {u"cancelled"_qs});
        // The engine notices the closed connection some time later, so this polls. Exactly one
        // more is expected in both rows: a second cancel must not count as a second disconnect.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.turnState().value(u"client_gone").toInt(), goneBefore + 1,
                                  20000);
        handle.cancel(); // after the end: harmless
    }

    // ---- Shares.

    void shareRoutes()
    {
        // The synchronous form returns the finished link in one reply. The asynchronous form below
        // returns only a task id, which has to be polled. Both use the same path and differ in the
        // async query value.
        const SessionShareResult result = wait(m_client->shareSession(u"s1"_qs));
        QVERIFY(result.url.startsWith(u"https://"_qs));
        QVERIFY(!result.uploadId.isEmpty());
        QCOMPARE(m_stub.lastRequest()[u"target"_qs].toString(),
                 u"/sessions/s1/share?async=false"_qs);

        const SessionShareTaskHandle task = wait(m_client->startSessionShare(u"s1"_qs, u"main"_qs));
        QCOMPARE(m_stub.lastRequest()[u"target"_qs].toString(),
                 u"/sessions/s1/share?async=true&agent=main"_qs);
        QCOMPARE(task.phase, u"accepted"_qs);
        QCOMPARE(task.agent, u"main"_qs);
        SessionShareTaskSnapshot snapshot;
        // The macro evaluates its expression again and again, so each round sends a new request.
        // Assigning inside the expression keeps the last snapshot for the checks that follow.
        QTRY_VERIFY_WITH_TIMEOUT(
                (snapshot = wait(m_client->sessionShareTask(u"s1"_qs, task.taskId))).phase
                        == u"completed",
                20000);
        QVERIFY(snapshot.url && snapshot.uploadId);

        const QList<SessionShareEntry> shares = wait(m_client->listSessionShares(u"s1"_qs));
        QCOMPARE(m_stub.lastRequest()[u"target"_qs].toString(), u"/sessions/s1/shares"_qs);
        // One share came from the synchronous call and one from the task, with the newest last.
        // The count holds only while no earlier test shares s1.
        QCOMPARE(shares.size(), 2);
        QCOMPARE(shares.last().url, *snapshot.url);

        // Retracts the first share by its upload id, so the one made by the task must be the
        // single entry left in the list below.
        const SessionShareRetraction gone =
                wait(m_client->retractSessionShare(u"s1"_qs, result.uploadId));
        QCOMPARE(m_stub.lastRequest()[u"query"_qs].toString(), u"upload_id="_qs + result.uploadId);
        QVERIFY(gone.deleted);
        QCOMPARE(gone.id, result.uploadId);
        QCOMPARE(wait(m_client->listSessionShares(u"s1"_qs, QString())).size(), 1);

        // An empty upload id is still sent; the engine's 404 text comes through.
        QCOMPARE(outcomeOf(m_client->retractSessionShare(u"s1"_qs, QString())),
                 clientError(Case::serverError, 404, {}, u"share not found"_qs));
        QCOMPARE(m_stub.lastRequest()[u"query"_qs].toString(), u"upload_id="_qs);
        // An error body that isn't JSON has no engine text to pass on, so the client supplies a
        // generic one and still keeps the status.
        m_stub.failNext(u"DELETE"_qs, u"/sessions/s1/share"_qs, 404, "<html>");
        QCOMPARE(outcomeOf(m_client->retractSessionShare(u"s1"_qs, u"x"_qs)),
                 clientError(Case::serverError, 404, {}, u"Unknown error"_qs));
    }

    void shareTaskFails()
    {
        const SessionShareTaskHandle task = wait(m_client->startSessionShare(u"bad"_qs));
        SessionShareTaskSnapshot snapshot;
        // The status request itself succeeds here. A failed share is reported through the phase
        // and error of the snapshot, not as an exception, so callers have to look at the phase.
        QTRY_VERIFY_WITH_TIMEOUT(
                (snapshot = wait(m_client->sessionShareTask(u"bad"_qs, task.taskId))).phase
                        == u"failed",
                20000);
        QCOMPARE(snapshot.error, u"render failed"_qs);
        QVERIFY(!snapshot.url);
    }

    void shareRecords()
    {
        // Older or smaller replies may lack the upload id and the fallback flag; they read as an
        // empty string and false.
        const SessionShareResult plain = SessionShareResult::fromJson(
                engine::parseEngineObject(j("{'url':'u','key':'k','size':3}")));
        QCOMPARE(plain.uploadId, QString());
        QVERIFY(!plain.summaryFallback);
        // A null or a string in place of the boolean also reads as false. One odd optional field
        // must not make an otherwise good share fail to decode.
        for (const char *fallback : {"null", "'yes'"}) {
            const QByteArray text =
                    j("{'url':'u','key':'k','size':3,'summary_fallback':") + j(fallback) + "}";
            QVERIFY(!SessionShareResult::fromJson(engine::parseEngineObject(text)).summaryFallback);
        }
        const SessionShareTaskSnapshot snapshot = SessionShareTaskSnapshot::fromJson(
                engine::parseEngineObject(j("{'task_id':'t','session_id':'s','phase':'queued'}")));
        // The agent becomes an empty string when it is missing, while the other fields stay unset,
        // so a caller can tell "not there yet" from an empty value.
        QCOMPARE(snapshot.agent, QString());
        QVERIFY(!snapshot.url && !snapshot.uploadId && !snapshot.error && !snapshot.createdAt
                && !snapshot.updatedAt);
        // The snapshot keeps the phase as plain text, so a phase the client doesn't know, here
        // "queued", still decodes. Only turning it into the enum gives nothing, and that match is
        // case-sensitive. Check the optional before passing it to isTerminal().
        QVERIFY(!sharePhaseFromText(snapshot.phase));
        QVERIFY(!sharePhaseFromText(u"Completed"));
        QVERIFY(!isTerminal(*sharePhaseFromText(u"listing")));
        QVERIFY(isTerminal(*sharePhaseFromText(u"cancelled")));
    }

    // ---- Skill recommendations.

    void recommendationIDGuard_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("sent");
        // The id becomes a path segment of the request, so a slash or dots could select another
        // route. Accepted are 1 to 128 ASCII letters, digits, dashes and underscores; the row with
        // 129 letters marks the upper limit.
        QTest::newRow("128 letters") << QString(128, u'a') << true;
        QTest::newRow("digits, dash, underscore") << u"rec-1_A"_qs << true;
        QTest::newRow("129 letters") << QString(129, u'a') << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("dot") << u"a.b"_qs << false;
        QTest::newRow("dots") << u".."_qs << false;
        QTest::newRow("slash") << u"a/b"_qs << false;
        QTest::newRow("space") << u"a b"_qs << false;
        QTest::newRow("non-ASCII letter") << u"caf\u00e9"_qs << false;
    }

    void recommendationIDGuard()
    {
        QFETCH(QString, id);
        QFETCH(bool, sent);
        const QString invalid =
                clientError(Case::validation, 0, u"skill_recommendation_invalid_id"_qs,
                            u"invalid recommendation id"_qs);
        const QString dismissed = outcomeOf(m_client->dismissSkillRecommendation(id));
        QCOMPARE(dismissed, sent ? u"ok"_qs : invalid);
        // Scripted only when a stream will really be opened; a refused id never reaches the
        // engine.
        if (sent)
            m_stub.scriptTurns({delta(u"go"_qs)});
        try {
            const auto result = wait(m_client->continueSkillRecommendation(offer(id)));
            // Reaching this line with an id that should be refused is a failure, and so is landing
            // in the handler below with a good one.
            QVERIFY(sent);
            readAll(*result.handle->stream);
        } catch (const DaemonClientError &) {
            QVERIFY(!sent);
        }
        // One request for the dismiss and one for the continue, or none at all: this proves that a
        // bad id is refused before anything is sent, not turned down by the engine.
        QCOMPARE(m_stub.requests().size(), sent ? 2 : 0);
    }

    void continueStreams()
    {
        m_stub.scriptTurns(
                {delta(u"installing"_qs),
                 record(u"done"_qs,
                        QJsonObject {{u"reply"_qs, u"ok"_qs}, {u"session_id"_qs, u"s1"_qs}})});
        const auto result = wait(m_client->continueSkillRecommendation(offer(u"rec1"_qs)));
        QCOMPARE(result.kind, DaemonClient::SkillRecommendationContinueResult::Kind::stream);
        QCOMPARE(readAll(*result.handle->stream),
                 (QStringList {u"delta|installing"_qs, u"done|ok|s1|-|-"_qs, u"end"_qs}));
        const QJsonObject request = m_stub.lastRequest();
        QCOMPARE(request[u"target"_qs].toString(), u"/skill-recommendations/rec1/continue"_qs);
        // The recommendation id travels in the path, and only the session id and the token go in
        // the body. The other fields of the offer are not sent.
        QCOMPARE(bodyOf(request),
                 QJsonDocument::fromJson(
                         j("{'session_id':'s1','continuation_token':'secret-token'}"))
                         .object());
        QCOMPARE(headerOf(request, u"Accept"_qs), u"text/event-stream"_qs);
        QCOMPARE(headerOf(request, u"X-Vantor-Consumer-Capabilities"_qs),
                 u"skill_install_recommendation_v1"_qs);
    }

    void continueReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        // A successful reply can take two forms. JSON must hold exactly "accepted" or "completed",
        // while an event stream hands the caller a stream to read. The content type decides which,
        // and its letter case and parameters don't matter.
        QTest::newRow("accepted") << 200 << QByteArray("application/json")
                                  << j("{'status':'accepted'}") << u"accepted"_qs;
        QTest::newRow("completed") << 200 << QByteArray("application/json")
                                   << j("{'status':'completed'}") << u"completed"_qs;
        QTest::newRow("other letter case")
                << 200 << QByteArray("application/json") << j("{'status':'Accepted'}")
                << clientError(Case::serverError, 0, {},
                               u"invalid recommendation continuation status"_qs);
        QTest::newRow("empty body")
                << 200 << QByteArray("application/json") << QByteArray() << u"decode"_qs;
        QTest::newRow("event stream in mixed case")
                << 200 << QByteArray("Text/Event-Stream; charset=utf-8")
                << QByteArray("event: delta\ndata: {\"text\":\"x\"}\n\n") << u"stream"_qs;
        // An error with an engine code becomes a validation error that carries the code and text,
        // and the HTTP status is dropped: 404 turns into 0.
        QTest::newRow("engine code")
                << 404 << QByteArray("application/json")
                << j("{'error':'offer expired','code':'skill_recommendation_expired'}")
                << clientError(Case::validation, 0, u"skill_recommendation_expired"_qs,
                               u"offer expired"_qs);
    }

    void continueReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        // Goes to the control route directly because the reply also needs a content type. The same
        // route plants successful replies, and a count of 1 limits it to the next matching
        // request.
        m_stub.controlCall("POST", u"/control/fail"_qs,
                           compact({{u"method"_qs, u"POST"_qs},
                                    {u"path"_qs, u"/skill-recommendations/rec1/continue"_qs},
                                    {u"status"_qs, status},
                                    {u"body"_qs, QString::fromUtf8(body)},
                                    {u"content_type"_qs, QString::fromUtf8(contentType)},
                                    {u"count"_qs, 1}}));
        using Kind = DaemonClient::SkillRecommendationContinueResult::Kind;
        QString got;
        try {
            const auto result = wait(m_client->continueSkillRecommendation(offer(u"rec1"_qs)));
            got = result.kind == Kind::stream       ? u"stream"_qs
                    : result.kind == Kind::accepted ? u"accepted"_qs
                                                    : u"completed"_qs;
            // Only the stream reply has text to read. It closes after one delta without a done
            // event, and that still counts as a normal end.
            if (result.handle)
                QCOMPARE(readAll(*result.handle->stream), (QStringList {u"delta|x"_qs, u"end"_qs}));
        } catch (...) {
            got = endOf(std::current_exception());
        }
        QCOMPARE(got, outcome);
    }

    void dismiss()
    {
        wait(m_client->dismissSkillRecommendation(u"rec1"_qs));
        const QJsonObject request = m_stub.lastRequest();
        QCOMPARE(request[u"target"_qs].toString(), u"/skill-recommendations/rec1/dismiss"_qs);
        // The raw text is compared here, because an empty object has to be sent, not an empty
        // body.
        QCOMPARE(request[u"body"_qs].toString(), u"{}"_qs);
        QCOMPARE(headerOf(request, u"Accept"_qs), QString());
        QCOMPARE(headerOf(request, u"X-Vantor-Dadeziz-Device-ID"_qs),
                 SkillRecommendationProtocol::deviceID());
        // A 200 isn't enough: the status word in the reply is checked too, and an unexpected one
        // is reported as a server error that keeps the 200.
        m_stub.failNext(u"POST"_qs, u"/skill-recommendations/rec1/dismiss"_qs, 200,
                        j("{'status':'ok'}"));
        QCOMPARE(outcomeOf(m_client->dismissSkillRecommendation(u"rec1"_qs)),
                 clientError(Case::serverError, 200, {},
                             u"invalid recommendation dismiss status"_qs));
        m_stub.failNext(u"POST"_qs, u"/skill-recommendations/rec1/dismiss"_qs, 500, {});
        QCOMPARE(outcomeOf(m_client->dismissSkillRecommendation(u"rec1"_qs)),
                 clientError(Case::serverError, 500, {}, u"recommendation dismiss failed"_qs));
    }

    // A consumer that reads nothing while the engine floods the stream: the
    // newest events stay (256 of a recommendation, 4096 of a side chat) and
    // the last one is the reply; a flood of critical events that cannot all
    // be kept ends the stream with the overflow error.
    void floodedStreams_data()
    {
        QTest::addColumn<bool>("sideChat");
        QTest::addColumn<bool>("critical");
        QTest::addColumn<int>("kept");
        // The limit is the number of events held, and the test sends three times as many. For a
        // recommendation that is 768 deltas plus the reply, of which the last 255 deltas and the
        // reply remain.
        QTest::newRow("recommendation, deltas") << false << false << 256;
        QTest::newRow("recommendation, critical") << false << true << 256;
        QTest::newRow("side chat, deltas") << true << false << 4096;
        QTest::newRow("side chat, critical") << true << true << 4096;
    }

    void floodedStreams()
    {
        QFETCH(bool, sideChat);
        QFETCH(bool, critical);
        QFETCH(int, kept);
        // Deltas may be dropped to make room, but session_started events may not, so the same
        // volume leads to two different endings.
        const QJsonObject flood = critical
                ? QJsonObject {{u"flood"_qs, 3 * kept},
                               {u"event"_qs, u"session_started"_qs},
                               {u"data"_qs, QJsonObject {{u"session_id"_qs, u"s1"_qs}}}}
                : QJsonObject {{u"flood"_qs, 3 * kept},
                               {u"event"_qs, u"delta"_qs},
                               {u"data"_qs, QJsonObject {{u"text"_qs, u"x"_qs}}}};
        m_stub.scriptTurns(
                {flood,
                 record(u"done"_qs,
                        QJsonObject {{u"reply"_qs, u"all"_qs}, {u"session_id"_qs, u"s1"_qs}})});
        const DaemonClient::StreamHandle handle = sideChat
                ? wait(m_client->streamSideChat(u"s1"_qs, 0, u"q"_qs, {}))
                : *wait(m_client->continueSkillRecommendation(offer(u"rec1"_qs))).handle;
        // Nothing is read until the whole flood has arrived. Reading earlier would empty the
        // buffer along the way and the limit might never be reached.
        QTRY_VERIFY_WITH_TIMEOUT(handle.stream->isFinished(), 20000);
        const QStringList events = readAll(*handle.stream);
        if (critical) {
            QCOMPARE(events.last(), u"overflow"_qs);
            // At most the buffered events plus the overflow entry. The exact number isn't fixed,
            // since only the ending matters here.
            QVERIFY(events.size() <= kept + 1);
            return;
        }
        // The extra entry is the "end" that readAll() adds, so the reply sits at index kept - 1,
        // for example 255 of 257 entries.
        QCOMPARE(events.size(), kept + 1);
        QCOMPARE(events.at(kept - 1), u"done|all|s1|-|-"_qs);
        QCOMPARE(events.last(), u"end"_qs);
    }

    // The engine's offer arrives on the global event stream; one of another
    // schema version or state, without a continuation token or without
    // items does not.
    void recommendationEvent()
    {
        EventStreamClient events(m_stub.baseUrl(), u"device-1"_qs, platform::Clock::system());
        // Declared after the client, so the subscription is destroyed before the client it came
        // from.
        std::unique_ptr<EventStreamSubscription> subscription(events.subscribe());
        // The spy has to exist before start(), or the opening signal could be missed. The test
        // then waits for that signal, so that no event is posted before there is a connection to
        // carry it.
        QSignalSpy opened(&events, &EventStreamClient::streamOpened);
        events.start();
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 20000);
        // Each call names only the fields that differ from the stub's own complete offer. Here the
        // schema version alone makes the offer unusable.
        m_stub.controlCall(
                "POST", u"/control/events/skill-recommendation"_qs,
                compact({{u"schema_version"_qs, 2}, {u"recommendation_id"_qs, u"old"_qs}}));
        for (const QJsonObject &dropped : {QJsonObject {{u"state"_qs, u"accepted"_qs}},
                                           QJsonObject {{u"continuation_token"_qs, QString()}},
                                           QJsonObject {{u"items"_qs, QJsonArray()}}})
            m_stub.controlCall("POST", u"/control/events/skill-recommendation"_qs,
                               compact(dropped));
        // The good offer is posted last on the same stream. Once it has arrived, the bad ones
        // before it have been handled too, so finding it first in the buffer with nothing behind
        // it shows that they were dropped.
        m_stub.controlCall("POST", u"/control/events/skill-recommendation"_qs,
                           compact({{u"recommendation_id"_qs, u"rec-7"_qs}}));
        QTRY_COMPARE_WITH_TIMEOUT(subscription->bufferedCount(), 1, 20000);
        const std::optional<DaemonEvent> event = subscription->next();
        const auto *offered = event->as<DaemonEvent::SkillRecommendation>();
        QVERIFY(offered);
        QCOMPARE(offered->recommendation.recommendationID, u"rec-7"_qs);
        QCOMPARE(offered->recommendation.items.first().displayName, u"Web search"_qs);
        QVERIFY(!offered->recommendation.isExpired(QDateTime::currentDateTimeUtc()));
        QVERIFY(!subscription->next());
        events.stop();
    }

    void expiry_data()
    {
        QTest::addColumn<QString>("expiresAt");
        QTest::addColumn<bool>("parses");
        // Fractions of a second and numeric offsets are accepted along with the plain form. A time
        // without a zone is ambiguous and doesn't parse.
        QTest::newRow("fraction") << u"2025-01-02T03:04:05.5Z"_qs << true;
        QTest::newRow("offset") << u"2025-01-02T03:04:05+02:00"_qs << true;
        QTest::newRow("plain") << u"2025-01-02T03:04:05Z"_qs << true;
        QTest::newRow("blank for T, no zone") << u"2025-01-02 03:04:05"_qs << false;
    }

    void expiry()
    {
        QFETCH(QString, expiresAt);
        QFETCH(bool, parses);
        SkillRecommendation r = offer(u"r"_qs);
        r.expiresAt = expiresAt;
        QCOMPARE(bool(r.expiryDate()), parses);
        const QDateTime far = QDateTime::fromSecsSinceEpoch(4000000000LL, Qt::UTC);
        // Even at a moment decades ahead, an offer whose expiry can't be read doesn't count as
        // expired.
        QCOMPARE(r.isExpired(far), parses);
        if (parses) {
            // The limit is inclusive: the offer is expired at the very instant given and still
            // valid one millisecond before.
            QVERIFY(r.isExpired(*r.expiryDate()));
            QVERIFY(!r.isExpired(r.expiryDate()->addMSecs(-1)));
        }
    }

    // ---- Device identity.

    void deviceIdentity()
    {
        // A settings file in a temporary folder keeps the test away from the user's real device
        // id.
        QTemporaryDir folder;
        platform::Defaults defaults(folder.filePath(u"defaults.ini"_qs));
        const QString key = QString::fromLatin1(SkillRecommendationProtocol::deviceIDDefaultsKey);
        // The key is pinned as a literal because renaming it would make each existing installation
        // look like a new device.
        QCOMPARE(key, u"vantor.dadeziz.consumer-device-id"_qs);
        // Nothing stored: a new lower-case UUID, kept for the next launch.
        const QString made = SkillRecommendationProtocol::deviceIDFrom(defaults);
        QCOMPARE(made, made.toLower());
        QVERIFY(!QUuid::fromString(made).isNull());
        // The second call must return the same id, which shows that the first one stored it.
        QCOMPARE(SkillRecommendationProtocol::deviceIDFrom(defaults), made);
        // An upper-case UUID is used in lower case and stays as stored.
        const QString upper = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        defaults.setValue(key, upper);
        QCOMPARE(SkillRecommendationProtocol::deviceIDFrom(defaults), upper.toLower());
        // Reading only converts the returned value; the stored text isn't rewritten.
        QCOMPARE(defaults.string(key), std::optional(upper));
        // Anything else is replaced.
        for (const QString &bad :
             QStringList {QString(), u"not-a-uuid"_qs, u"{"_qs + upper + u"}"_qs}) {
            defaults.setValue(key, bad);
            const QString fresh = SkillRecommendationProtocol::deviceIDFrom(defaults);
            QVERIFY(fresh != bad && fresh.size() == 36);
            QCOMPARE(defaults.string(key), std::optional(fresh));
        }
        QCOMPARE(SkillRecommendationProtocol::capabilitiesHeaderValue(),
                 QByteArray("skill_install_recommendation_v1"));
    }

    // Every streaming request names the device and what it understands.
    void streamingRequestsCarryTheIdentity()
    {
        // Covers three ways of sending a message: a new turn, a message added to a turn, and an
        // edit. Both streams are drained, so each request is complete before the next one starts.
        const DaemonClient::StreamHandle turn = wait(m_client->streamMessage(u"hi"_qs));
        readAll(*turn.stream);
        wait(m_client->injectMessage(u"more"_qs, u"c1"_qs));
        const std::shared_ptr<SSEEventStream> edit =
                wait(m_client->editMessageStream(u"s1"_qs, 0, u"changed"_qs));
        readAll(*edit);
        const QJsonArray requests = m_stub.requests();
        // Checked before the loop, because an empty log would let the loop pass without testing
        // anything.
        QCOMPARE(requests.size(), 3);
        for (const QJsonValue &request : requests) {
            QCOMPARE(headerOf(request.toObject(), u"X-Vantor-Dadeziz-Device-ID"_qs),
                     SkillRecommendationProtocol::deviceID());
            QCOMPARE(headerOf(request.toObject(), u"X-Vantor-Consumer-Capabilities"_qs),
                     u"skill_install_recommendation_v1"_qs);
        }
    }

    // A caller that gives up before the engine answers ends the request at
    // once through its own delegate; cancelling twice is harmless.
    void cancelBeforeTheReplyHead_data()
    {
        QTest::addColumn<bool>("sideChat");
        QTest::newRow("side chat") << true;
        QTest::newRow("recommendation") << false;
    }

    void cancelBeforeTheReplyHead()
    {
        QFETCH(bool, sideChat);
        const QString path = sideChat ? u"/sessions/s1/side-chat"_qs
                                      : u"/skill-recommendations/rec1/continue"_qs;
        // The engine takes its time before it answers at all (and then
        // answers as usual): only the cancel ends the call as a transport
        // failure.
        m_stub.controlCall("POST", u"/control/fail"_qs,
                           compact({{u"method"_qs, u"POST"_qs},
                                    {u"path"_qs, path},
                                    {u"delay_ms"_qs, 30000},
                                    {u"count"_qs, 1}}));
        // The call hasn't returned yet, so there is no stream handle to cancel. The delegate is
        // created by the caller and passed in, which gives it something to cancel during the wait.
        auto delegate = std::make_shared<DaemonClient::DataTaskCapturingDelegate>();
        // The timer can fire because waiting for the task keeps the event loop running. The lambda
        // holds its own shared reference, so the delegate lives until both cancels are done.
        QTimer::singleShot(100, [delegate] {
            delegate->cancel();
            delegate->cancel();
        });
        const QString outcome = sideChat
                ? outcomeOf(m_client->streamSideChat(u"s1"_qs, 0, u"q"_qs, {}, {}, delegate))
                : outcomeOf(m_client->continueSkillRecommendation(offer(u"rec1"_qs), delegate));
        // A cancel before the reply head ends as a transport failure, whereas cancelling an open
        // stream gives "cancelled", as sideChatCancel() shows. cancelRequested() lets a caller
        // tell it from a real connection failure.
        QCOMPARE(outcome, u"transport"_qs);
        QVERIFY(delegate->cancelRequested());
    }
};

// The guiless form creates a core application, which supplies the event loop that sockets and
// timers need but requires no display. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConversationRoutes)
#include "tst_conversation_routes.moc"
