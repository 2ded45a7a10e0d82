/*
 * Drives the engine client's turn calls against a stub engine process and checks both directions
 * of the traffic: the requests the engine receives, and the events or errors the caller gets back.
 * A streaming test scripts what the stub writes, starts a call, drains the stream into one text
 * line per event plus a closing word for how it ended, and compares the whole list. Control calls
 * are checked through the request the stub recorded or through an outcome string. One stub and one
 * client are shared by the tests and the stub is reset before each, so scripts must be set after
 * that reset and before the call they are meant for. Cuts inside the HTTP framing come from a
 * separate canned server.
 */
#include "engine/StreamEventText.h"
#include "engine/client/DaemonClient.h"
#include "engine/streams/TurnStream.h"
#include "support/FreePort.h"
#include "support/StubEngineProcess.h"

#include "CannedHttpServer.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include <functional>
#include <thread>

#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::describe;
using vantor::test::StubEngineProcess;
using vantor::test::wait;
using Case = DaemonClientError::Case;

namespace {

using StreamCall = std::function<QCoro::Task<DaemonClient::StreamHandle>(const DaemonClient &)>;
using VoidCall = std::function<QCoro::Task<>(const DaemonClient &)>;

} // namespace

// QFETCH and addColumn need these types known to the meta-type system. The macro specialises a
// template of Qt's and must stand at global scope, which is why the unnamed namespace closes above
// and opens again below.
Q_DECLARE_METATYPE(StreamCall)
Q_DECLARE_METATYPE(VoidCall)
Q_DECLARE_METATYPE(vantor::InjectRetractOutcome)

namespace {

// How a call or a stream ended, as one word.
QString endOf(const std::exception_ptr &error)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so the case without an error is
    // answered before the try block.
    if (!error)
        return u"end"_qs;
    // Handlers are tried from top to bottom, so the general std::exception one has to stay last or
    // it would take errors that have their own word. An exception that is not a std::exception
    // passes through to the caller.
    try {
        std::rethrow_exception(error);
    } catch (const DaemonClientError &e) {
        // The case goes in as its integer, so expected strings are built from int(Case::...) and
        // not from a literal number. A server error with status 500 and text "boom" gives
        // "client:", that integer, then ":500:boom".
        return QString(u"client:"_qs + QString::number(int(e.errorCase())) + u':'
                       + QString::number(e.status()) + u':' + e.text());
    } catch (const DaemonTransportError &) {
        return u"transport"_qs;
    } catch (const StreamCancelledError &) {
        return u"cancelled"_qs;
    } catch (const SSEBufferOverflowError &) {
        return u"overflow"_qs;
    } catch (const std::exception &e) {
        return QString(u"other:"_qs + QString::fromUtf8(e.what()));
    }
}

// Runs a task to its end and drops its value; what counts is whether it threw. Success reads "ok",
// which keeps it apart from the "end" of a stream that was read to its close.
template<typename T>
QString outcomeOf(QCoro::Task<T> task)
{
    try {
        wait(std::move(task));
    } catch (...) {
        return endOf(std::current_exception());
    }
    return u"ok"_qs;
}

// Reads a stream to its end; the last line tells how it ended.
QStringList readAll(SSEEventStream &stream)
{
    QStringList out;
    // The coroutine uses `out`, `stream` and the closure itself by reference. That holds because
    // waitFor below does not return before the coroutine has finished, while all three still
    // exist.
    auto body = [&]() -> QCoro::Task<> {
        try {
            // A false result from next() is the clean end; a break, a cancellation or another
            // failure arrives as an exception instead. Either way one closing word is added, so
            // the list is never empty, and events read before a failure stay in it.
            while (auto event = co_await stream.next())
                out.append(describe(*event));
            out.append(u"end"_qs);
        } catch (...) {
            out.append(endOf(std::current_exception()));
        }
    };
    QCoro::waitFor(body());
    return out;
}

QByteArray jsonText(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Builds one step of a turn script, a record the stub sends as an event. `data` may be an object
// or a bare string, which lets a test send text that is not valid JSON.
QJsonObject record(const QString &event, const QJsonValue &data)
{
    return {{u"event"_qs, event}, {u"data"_qs, data}};
}

QJsonObject deltaRecord(const QString &text)
{
    return record(u"delta"_qs, QJsonObject {{u"text"_qs, text}});
}

// The session is fixed to "s1", so a turn scripted with the reply "fine" reads back as
// "done|fine|s1|-|-".
QJsonObject doneRecord(const QString &reply)
{
    return record(u"done"_qs, QJsonObject {{u"reply"_qs, reply}, {u"session_id"_qs, u"s1"_qs}});
}

} // namespace

// Qt Test calls initTestCase once, then init before each test function and again before each of
// its data rows. A function ending in _data fills the table for the function of the same name,
// whose QFETCH names must match the columns.
class TestTurnStream : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Held by pointer because the port is known only once the stub runs. Declared after the stub,
    // so the client is destroyed first, while its engine still exists.
    std::unique_ptr<DaemonClient> m_client;

    // Parses the body the stub recorded for the latest request on that path. A body that is absent
    // or is not a JSON object comes back as an empty object, which is what the rows expecting {}
    // compare with.
    QJsonObject lastBody(const QString &path)
    {
        return QJsonDocument::fromJson(m_stub.lastRequest(path).value(u"body").toString().toUtf8())
                .object();
    }
    // Arms the stub to give one canned answer to the next request with this method and path. It
    // must be called before the request. The body travels as a JSON string, so it has to be valid
    // UTF-8.
    void answerNext(const QString &method, const QString &path, int status, const QByteArray &body,
                    const QString &contentType = u"application/json"_qs)
    {
        m_stub.controlCall("POST", u"/control/fail"_qs,
                           jsonText({{u"method"_qs, method},
                                     {u"path"_qs, path},
                                     {u"status"_qs, status},
                                     {u"body"_qs, QString::fromUtf8(body)},
                                     {u"content_type"_qs, contentType},
                                     {u"count"_qs, 1}}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, so none of them runs with a null
        // client.
        QVERIFY(m_stub.start());
        m_client = std::make_unique<DaemonClient>(m_stub.port());
    }

    // The stub outlives the single tests, so scripts and recorded requests must not leak from one
    // into the next. deleteQueued, for one, counts requests from zero.
    void init() { m_stub.reset(); }

    // ---- The send stream.

    void defaultTurn()
    {
        const DaemonClient::StreamHandle handle = wait(m_client->streamMessage(u"hi"_qs));
        // The default reply to a message is shaped like a real turn; a
        // message without a session starts a new one.
        const QStringList events = readAll(*handle.stream);
        // Guards first() below, which must not be called on an empty list.
        QVERIFY(!events.isEmpty());
        QVERIFY(events.first().startsWith(u"session_started|stub-session-"_qs));
        // The stub picks the session name, so it is taken from the first event: section from field
        // 1 turns "session_started|stub-session-7" into "stub-session-7". The done line further
        // down must then carry the same name.
        const QString session = events.first().section(u'|', 1);
        // The whole list is compared, so the four deltas have to arrive as four events in this
        // order; merging them into one "Hello, world" would fail.
        QCOMPARE(events,
                 (QStringList {u"session_started|"_qs + session,
                               u"assistant_text|Let me check that."_qs,
                               u"tool|file_read|running|-|ok|{\"path\":\"notes.md\"}|-|tu-1"_qs,
                               u"tool|file_read|completed|0.1|ok|-|# Notes|tu-1"_qs,
                               u"delta|Hello"_qs, u"delta|, "_qs, u"delta|wor"_qs, u"delta|ld"_qs,
                               u"done|Hello, world|"_qs + session + u"|-|12/4"_qs, u"end"_qs}));

        const QJsonObject request = m_stub.lastRequest(u"/message"_qs);
        QCOMPARE(request.value(u"method").toString(), u"POST"_qs);
        const QJsonObject headers = request.value(u"headers").toObject();
        QCOMPARE(headers.value(u"Content-Type").toString(), u"application/json"_qs);
        QCOMPARE(headers.value(u"Accept").toString(), u"text/event-stream"_qs);
        // The value differs between installations, so being present and not empty is all that can
        // be asked of it. For the capabilities header below, presence alone is checked.
        QVERIFY(!headers.value(u"X-Vantor-Dadeziz-Device-ID").toString().isEmpty());
        QVERIFY(headers.contains(u"X-Vantor-Consumer-Capabilities"));
        // Done with the stream: cancelling it now changes nothing.
        handle.cancel();
        handle.cancel();
    }

    void messageBody_data()
    {
        QTest::addColumn<StreamCall>("call");
        QTest::addColumn<QJsonObject>("body");

        // The caller passes only the text; channel and source are added by the client, and the
        // fuller bodies below are built on top of these three fields.
        const QJsonObject minimal {{u"text"_qs, u"hi"_qs},
                                   {u"channel"_qs, u"quillmar"_qs},
                                   {u"source"_qs, u"dadeziz"_qs}};
        QTest::newRow("only the text")
                << StreamCall([](const DaemonClient &c) { return c.streamMessage(u"hi"_qs); })
                << minimal;

        // Tells apart values that are dropped from values that are sent though empty. A content
        // list of text blocks alone, a false new_session, an empty project and a hint with no
        // field set leave no key behind, while an empty folder is sent as "".
        QJsonObject emptyCwd = minimal;
        emptyCwd.insert(u"cwd", u""_qs);
        QTest::newRow("no new session, empty project, empty folder") << StreamCall(
                [](const DaemonClient &c) {
                    return c.streamMessage(
                            u"hi"_qs,
                            QList<ContentBlockPayload> {ContentBlockPayload::text(u"x"_qs)},
                            std::nullopt, std::nullopt, false, u""_qs, u""_qs, ForegroundHint {});
                }) << emptyCwd;

        const ContentBlockPayload image = ContentBlockPayload::image(u"image/png"_qs, u"AAAA"_qs);
        const ContentBlockPayload file =
                ContentBlockPayload::fileRef(u"/tmp/a.txt"_qs, u"a.txt"_qs, 12);
        // The call passes image, text and file, but the expected content holds only image and
        // file: text blocks are filtered out and the others keep their order. Unlike an empty
        // project, an empty agent and an empty idempotency key are sent as "".
        QJsonObject everything = minimal;
        everything.insert(u"content", QJsonArray {image.toJson(), file.toJson()});
        everything.insert(u"agent", u""_qs);
        everything.insert(u"session_id", u"s1"_qs);
        everything.insert(u"new_session", true);
        everything.insert(u"cwd", u"/work"_qs);
        everything.insert(u"project_id", u"p1"_qs);
        everything.insert(u"foreground_hint", QJsonObject {{u"pid"_qs, 7}});
        everything.insert(u"idempotency_key", u""_qs);
        // The blocks are captured by value because the call is stored in the table and runs after
        // this function has returned.
        QTest::newRow("every argument") << StreamCall([image, file](const DaemonClient &c) {
            ForegroundHint hint;
            hint.pid = 7;
            return c.streamMessage(
                    u"hi"_qs,
                    QList<ContentBlockPayload> {image, ContentBlockPayload::text(u"t"_qs), file},
                    u""_qs, u"s1"_qs, true, u"/work"_qs, u"p1"_qs, hint, u""_qs);
        }) << everything;
    }
    void messageBody()
    {
        QFETCH(StreamCall, call);
        QFETCH(QJsonObject, body);
        // The stream is read to its end so that the turn is over before the next row resets the
        // shared stub.
        const DaemonClient::StreamHandle handle = wait(call(*m_client));
        readAll(*handle.stream);
        QCOMPARE(lastBody(u"/message"_qs), body);
    }

    void failureBeforeStreaming_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        // A status without a special meaning becomes a server error that keeps both the status and
        // the engine's own error text.
        QTest::newRow("500 with an error text")
                << 500 << QByteArray(R"({"error":"boom"})")
                << QString(u"client:"_qs + QString::number(int(Case::serverError))
                           + u":500:boom"_qs);
        // The body cannot be parsed, so the client's fixed text stands in for the engine's, with
        // the status still kept.
        QTest::newRow("500 without JSON")
                << 500 << QByteArray("gateway trouble")
                << QString(u"client:"_qs + QString::number(int(Case::serverError))
                           + u":500:SSE request failed"_qs);
        // Errors with a case of their own carry neither status nor text here, hence 0 and an empty
        // tail where 429 might be expected.
        QTest::newRow("429 is a busy engine")
                << 429 << QByteArray("{}")
                << QString(u"client:"_qs + QString::number(int(Case::queueFull)) + u":0:"_qs);
        // The case follows from the "code" field in the body, and the text "no credits" is not
        // passed on.
        QTest::newRow("402 credits")
                << 402 << QByteArray(R"({"error":"no credits","code":"credits_exhausted"})")
                << QString(u"client:"_qs + QString::number(int(Case::creditsExhausted))
                           + u":0:"_qs);
        // A validation error keeps the engine's text but not the status, so the middle field reads
        // 0 and not 400.
        QTest::newRow("400 unknown agent")
                << 400 << QByteArray(R"({"error":"no such agent","code":"agent_not_found"})")
                << QString(u"client:"_qs + QString::number(int(Case::validation))
                           + u":0:no such agent"_qs);
    }
    void failureBeforeStreaming()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        answerNext(u"POST"_qs, u"/message"_qs, status, body);
        // The failure comes out of the call itself, before there is a handle, so no stream has to
        // be read to see it.
        QCOMPARE(outcomeOf(m_client->streamMessage(u"hi"_qs)), outcome);
    }

    void unreachableEngine()
    {
        // Nothing listens on this port, so there is no HTTP answer to map and the error is a
        // transport one, without a case or status.
        const DaemonClient nobody(vantor::test::closedPort());
        QCOMPARE(outcomeOf(nobody.streamMessage(u"hi"_qs)), u"transport"_qs);
    }

    // Whatever the engine writes, every readable record arrives in order and
    // nothing cuts the stream short.
    void scriptedTurn()
    {
        // Mixes good records with ones that must vanish without a trace in the result: the comment
        // line, the delta that is not JSON, the usage record and the approval that lacks its tool.
        // Good records stand after each of them, which shows that reading goes on.
        QJsonArray steps {
                record(u"session_started"_qs, QJsonObject {{u"session_id"_qs, u"s1"_qs}}),
                QJsonObject {{u"delay_ms"_qs, 30}},
                QJsonObject {{u"raw"_qs, u": keep-alive\n\n"_qs}},
                // A line of invalid UTF-8 inside a record.
                QJsonObject {
                        {u"raw_hex"_qs,
                         QString::fromLatin1(QByteArray("event: delta\ndata: {\"text\":\"a").toHex()
                                             + "ff" + QByteArray("b\"}\n\n").toHex())}},
                record(u"delta"_qs, u"{not json"_qs),
                record(u"usage"_qs, QJsonObject {{u"input_tokens"_qs, 3}}),
                // Line ends of CR LF, a data line split over two lines.
                QJsonObject {
                        {u"raw"_qs,
                         u"event: assistant_text\r\ndata: {\"text\":\r\ndata: \"two\"}\r\n\r\n"_qs}},
                record(u"approval"_qs, QJsonObject {{u"request_id"_qs, u"r0"_qs}}),
                record(u"approval"_qs,
                       QJsonObject {{u"request_id"_qs, u"r1"_qs},
                                    {u"tool"_qs, u"bash"_qs},
                                    {u"args"_qs, u"ls"_qs}}),
                QJsonObject {{u"delay_ms"_qs, 30}},
                record(u"injected"_qs, u""_qs),
                doneRecord(u"fine"_qs),
                deltaRecord(u"after done"_qs),
        };
        m_stub.scriptTurns(steps);
        // Has to be registered before the turn runs. Qt Test also fails the test if the message
        // never appears, so this checks that the dropped approval is logged; the pattern leaves
        // the reason open.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^turn: dropped malformed approval "
                                                u"record requestId=r0 reason="_qs));
        const DaemonClient::StreamHandle handle = wait(m_client->streamMessage(u"hi"_qs));
        // The stray byte ff becomes U+FFFD and the rest of its record survives. The two data lines
        // are joined with a line break, which JSON allows between a key and its value, so the text
        // is "two". The last delta shows that "done" does not close the stream; the end of the
        // answer does.
        QCOMPARE(readAll(*handle.stream),
                 (QStringList {
                         u"session_started|s1"_qs, QString(u"delta|a"_qs + QChar(0xFFFD) + u"b"_qs),
                         u"assistant_text|two"_qs, u"approval|r1|bash|ls|[]"_qs, u"injected"_qs,
                         u"done|fine|s1|-|-"_qs, u"delta|after done"_qs, u"end"_qs}));
    }

    void turnEndingWithoutDone()
    {
        // This done record has no reply and is dropped. The stream still closes with a plain
        // "end", so a caller cannot take a clean end as proof that a done event was seen.
        m_stub.scriptTurns({record(u"done"_qs, QJsonObject {{u"session_id"_qs, u"s1"_qs}}),
                            deltaRecord(u"x"_qs)});
        const DaemonClient::StreamHandle handle = wait(m_client->streamMessage(u"hi"_qs));
        QCOMPARE(readAll(*handle.stream), (QStringList {u"delta|x"_qs, u"end"_qs}));
    }

    void connectionBreaks()
    {
        m_stub.scriptTurns({deltaRecord(u"a"_qs), deltaRecord(u"b"_qs),
                            QJsonObject {{u"delay_ms"_qs, 20}}, QJsonObject {{u"close"_qs, true}}});
        const DaemonClient::StreamHandle handle = wait(m_client->streamMessage(u"hi"_qs));
        // Events received before the break are handed out first and the error follows them, so the
        // caller loses none of the text that did arrive.
        QCOMPARE(readAll(*handle.stream),
                 (QStringList {u"delta|a"_qs, u"delta|b"_qs, u"transport"_qs}));
    }

    // The engine's connection ends before the end of its chunked answer:
    // always a transport error, never a finished turn, wherever the cut falls
    // and however the bytes arrive. A whole answer ends cleanly, whether the
    // engine then closes the connection or not.
    void cutChunkedAnswer_data()
    {
        using test::CannedHttpServer;
        QTest::addColumn<QList<QByteArray>>("parts");
        QTest::addColumn<bool>("close");
        QTest::addColumn<QString>("end");
        // Each event is put in an HTTP chunk of its own, so a cut can be placed exactly between
        // two chunks or inside one.
        const QByteArray a = CannedHttpServer::chunk("event: delta\ndata: {\"text\":\"a\"}\n\n");
        const QByteArray b = CannedHttpServer::chunk("event: delta\ndata: {\"text\":\"b\"}\n\n");
        const QByteArray head = CannedHttpServer::chunkedHead() + a + b;
        const QByteArray last = CannedHttpServer::lastChunk();
        // `head` already holds both chunks whole, so the half of `b` added here is the start of a
        // third. That is why both deltas are still expected before the error.
        QTest::newRow("cut inside a chunk")
                << QList<QByteArray> {head + b.left(b.size() / 2)} << true << u"transport"_qs;
        QTest::newRow("cut at a chunk boundary")
                << QList<QByteArray> {head} << true << u"transport"_qs;
        // The empty second part carries no bytes; it only separates the data from the close, so
        // the client meets the close in a later step than the data.
        QTest::newRow("cut at a chunk boundary, after a pause")
                << QList<QByteArray> {head, QByteArray()} << true << u"transport"_qs;
        // A chunked body is complete only with the blank line after the zero size line. With "0"
        // and one line end the answer is still unfinished, however close it looks.
        QTest::newRow("cut after the zero chunk's size line")
                << QList<QByteArray> {head + "0\r\n"} << true << u"transport"_qs;
        QTest::newRow("whole, then closed") << QList<QByteArray> {head + last} << true << u"end"_qs;
        // With the connection left open, the last chunk is the only sign of the end. A client that
        // waited for the close would hang here.
        QTest::newRow("whole, connection left open")
                << QList<QByteArray> {head, last} << false << u"end"_qs;
    }
    void cutChunkedAnswer()
    {
        QFETCH(QList<QByteArray>, parts);
        QFETCH(bool, close);
        QFETCH(QString, end);
        // The stub works in whole script steps, while this server writes the exact bytes given, so
        // the test uses its own server and its own client.
        test::CannedHttpServer engine;
        QVERIFY(engine.isListening());
        engine.answer(parts,
                      close ? test::CannedHttpServer::Then::close
                            : test::CannedHttpServer::Then::stayOpen,
                      5);
        const DaemonClient client(engine.port());
        // How the bytes and the close fall together varies from run to run, so one pass could
        // succeed by luck; the same cut is repeated 50 times.
        for (int run = 0; run < 50; ++run) {
            const DaemonClient::StreamHandle handle = wait(client.streamMessage(u"hi"_qs));
            QCOMPARE(readAll(*handle.stream), (QStringList {u"delta|a"_qs, u"delta|b"_qs, end}));
        }
        // One request per run: a cut answer must not make the client send the message again, which
        // would start a second turn.
        QCOMPARE(engine.requests().size(), 50);
    }

    // A consumer that reads nothing for a while: the newest 4096 events stay,
    // "done" among them.
    void slowConsumer()
    {
        // The flood and the done record make 5001 events. With room for 4096, the oldest 905 are
        // lost, which leaves 4095 deltas and "done".
        m_stub.scriptTurns({QJsonObject {{u"flood"_qs, 5000},
                                         {u"event"_qs, u"delta"_qs},
                                         {u"data"_qs, QJsonObject {{u"text"_qs, u"x"_qs}}}},
                            doneRecord(u"all"_qs)});
        const DaemonClient::StreamHandle handle = wait(m_client->streamMessage(u"hi"_qs));
        // Waits without reading, so the whole flood has passed through the buffer before the first
        // event is taken. Reading earlier would free places and change the counts.
        QTRY_VERIFY_WITH_TIMEOUT(handle.stream->isFinished(), 10000);
        const QStringList events = readAll(*handle.stream);
        // The 4096 kept events plus the closing "end" that readAll adds. "done" is therefore at
        // index 4095 and "end" at 4096.
        QCOMPARE(events.size(), 4096 + 1);
        QCOMPARE(events.count(u"delta|x"_qs), 4095);
        QCOMPARE(events.at(4095), u"done|all|s1|-|-"_qs);
        QCOMPARE(events.last(), u"end"_qs);
    }

    void stoppingEndsTheTransfer_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel of the handle") << u"handle"_qs;
        QTest::newRow("cancel from another thread") << u"thread"_qs;
        QTest::newRow("consumer cancels") << u"consumer"_qs;
        QTest::newRow("consumer drops the stream") << u"drop"_qs;
    }
    void stoppingEndsTheTransfer()
    {
        QFETCH(QString, how);
        // The hold of 300 seconds is far longer than the test's own waits, so the transfer cannot
        // end by itself and "never" must not show up.
        m_stub.scriptTurns({deltaRecord(u"first"_qs), QJsonObject {{u"hold_ms"_qs, 300000}},
                            deltaRecord(u"never"_qs)});
        // The counter is compared as a difference, so the test does not depend on the value it
        // starts from.
        const int goneBefore = m_stub.turnState().value(u"client_gone").toInt();
        DaemonClient::StreamHandle handle = wait(m_client->streamMessage(u"hi"_qs));
        // The first event must be in the buffer before stopping; otherwise the lists below would
        // depend on timing.
        QTRY_COMPARE_WITH_TIMEOUT(handle.stream->bufferedCount(), 1, 20000);
        // Cancelling through the handle, here twice in a row, stops the transfer but leaves what
        // is buffered readable: "first" still comes out, then the cancellation.
        if (how == u"handle") {
            handle.cancel();
            handle.cancel();
            QCOMPARE(readAll(*handle.stream), (QStringList {u"delta|first"_qs, u"cancelled"_qs}));
        } else if (how == u"thread") {
            // The thread borrows `handle` by reference and is joined before the stream is read, so
            // the two threads do not use the stream at the same time.
            std::thread other([&handle] { handle.cancel(); });
            other.join();
            QCOMPARE(readAll(*handle.stream), (QStringList {u"delta|first"_qs, u"cancelled"_qs}));
        } else if (how == u"consumer") {
            // Cancelling on the consumer's side also throws away the buffered event, so "first" is
            // missing here, unlike in the two branches above.
            handle.stream->cancel();
            QCOMPARE(readAll(*handle.stream), QStringList {u"cancelled"_qs});
        } else {
            // Only the stream object goes away, with no cancel call; the rest of the handle stays.
            // Its destruction alone must end the transfer.
            handle.stream.reset();
        }
        // Seen gone by the engine, which holds the turn until it leaves.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.turnState().value(u"client_gone").toInt(), goneBefore + 1,
                                  20000);
        handle.cancel(); // after the end: harmless
    }

    // A turn that only waits keeps its quiet stream alive with comment lines,
    // as the engine does: the client ends a stream silent for its 60 s idle
    // limit, and a long tool or an unanswered approval is not a dead turn.
    void aWaitingTurnKeepsItsStreamAlive()
    {
        m_stub.scriptTurns({deltaRecord(u"first"_qs), QJsonObject {{u"hold_ms"_qs, 300000}},
                            deltaRecord(u"never"_qs)});
        // Uses a plain network request because the client turns comment lines into no event at
        // all, so its stream could not show the beat.
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_stub.baseUrl().toString() + u"/message"_qs));
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_qs);
        request.setRawHeader("Accept", "text/event-stream");
        std::unique_ptr<QNetworkReply> reply(network.post(request, R"({"text":"hi"})"));
        QByteArray seen;
        connect(reply.get(), &QNetworkReply::readyRead, this,
                [&] { seen += reply->readAll(); });
        // Once the first delta is here, the turn is in its hold, and whatever follows was written
        // while it waited.
        QTRY_VERIFY_WITH_TIMEOUT(seen.contains("first"), 20000);
        // The beat comes every 15 s; a minute is far inside what a busy machine needs.
        QTRY_VERIFY_WITH_TIMEOUT(seen.contains("\n: keep-alive\n\n"), 60000);
        // Shows the hold was still in force when the beat arrived, so the beat did not merely come
        // along with the next event.
        QVERIFY(!seen.contains("never"));
        // The readyRead lambda writes into `seen` by reference, so the endless transfer is stopped
        // while that buffer still exists.
        reply->abort();
    }

    void cancelReachesATaskMadeLater()
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_stub.baseUrl().toString() + u"/health"_qs));

        // First order of events: cancel comes before there is a task. The delegate has to remember
        // it and stop the task as soon as it is handed over.
        auto early = std::make_shared<DaemonClient::DataTaskCapturingDelegate>();
        early->cancel();
        early->cancel();
        QNetworkReply *first = network.get(request);
        early->didCreateTask(first);
        // No event loop has run since the request was made, so a reply that is finished here was
        // aborted inside didCreateTask and did not fail on its own.
        QVERIFY(first->isFinished());
        QCOMPARE(first->error(), QNetworkReply::OperationCanceledError);
        delete first;
        early->cancel(); // the task is gone

        auto late = std::make_shared<DaemonClient::DataTaskCapturingDelegate>();
        QNetworkReply *second = network.get(request);
        late->didCreateTask(second);
        // Handing over a task without an earlier cancel must leave it running. As no event loop
        // runs in between, the reply cannot have finished by itself.
        QVERIFY(!second->isFinished());
        late->cancel();
        QVERIFY(second->isFinished());
        QCOMPARE(second->error(), QNetworkReply::OperationCanceledError);
        delete second;
    }

    // ---- Turn control.

    void controlBodies_data()
    {
        QTest::addColumn<VoidCall>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("approval") << VoidCall([](const DaemonClient &c) {
            return c.resolveApproval(u"r1"_qs, u"always_allow"_qs);
        }) << u"/approval"_qs
                                  << QJsonObject {{u"request_id"_qs, u"r1"_qs},
                                                  {u"decision"_qs, u"always_allow"_qs}};
        // The second answer has no values, which pins that it is sent with an empty array and not
        // left out.
        const QList<DaemonClient::QuestionAnswer> answers {{u"a"_qs, {u"x"_qs, u"y"_qs}},
                                                           {u"b"_qs, {}}};
        // Answers are passed in, yet the expected body has none: for the action "decline" the
        // client leaves the key out.
        QTest::newRow("question declined")
                << VoidCall([answers](const DaemonClient &c) {
                       return c.answerQuestion(u"q1"_qs, u"decline"_qs, answers);
                   })
                << u"/question"_qs
                << QJsonObject {{u"request_id"_qs, u"q1"_qs}, {u"action"_qs, u"decline"_qs}};
        const QJsonArray answerList {
                QJsonObject {{u"id"_qs, u"a"_qs}, {u"values"_qs, QJsonArray {u"x"_qs, u"y"_qs}}},
                QJsonObject {{u"id"_qs, u"b"_qs}, {u"values"_qs, QJsonArray {}}}};
        // The comparison with "decline" is exact, so "Decline" goes out unchanged and with the
        // same answers in full.
        QTest::newRow("question, decline in capitals is an answer")
                << VoidCall([answers](const DaemonClient &c) {
                       return c.answerQuestion(u"q1"_qs, u"Decline"_qs, answers);
                   })
                << u"/question"_qs
                << QJsonObject {{u"request_id"_qs, u"q1"_qs},
                                {u"action"_qs, u"Decline"_qs},
                                {u"answers"_qs, answerList}};
        // The first two arguments are not given and leave no key behind, so the route key stands
        // alone in the body.
        QTest::newRow("cancel by route key") << VoidCall([](const DaemonClient &c) {
            return c.cancel(std::nullopt, std::nullopt, u"default:desktop:quillmar"_qs);
        }) << u"/cancel"_qs << QJsonObject {{u"route_key"_qs, u"default:desktop:quillmar"_qs}};
        QTest::newRow("cancel with nothing")
                << VoidCall([](const DaemonClient &c) { return c.cancel(std::nullopt); })
                << u"/cancel"_qs << QJsonObject {};
        QTest::newRow("cancel by session")
                << VoidCall([](const DaemonClient &c) { return c.cancel(u"s1"_qs, u"main"_qs); })
                << u"/cancel"_qs
                << QJsonObject {{u"session_id"_qs, u"s1"_qs}, {u"agent"_qs, u"main"_qs}};
        // Route key and session travel in the query of the address, as deleteQueued checks, so the
        // body is empty. The path used for the lookup is written without that query.
        QTest::newRow("delete from the queue") << VoidCall([](const DaemonClient &c) {
            return c.deleteQueuedMessage(u"q1"_qs, u"rk"_qs, u"s1"_qs);
        }) << u"/queue/q1"_qs << QJsonObject {};
    }
    void controlBodies()
    {
        QFETCH(VoidCall, call);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        wait(call(*m_client));
        QCOMPARE(lastBody(path), body);
    }

    void controlFailure()
    {
        // A 404 has no case of its own, so it becomes a server error that keeps the status and the
        // engine's text.
        answerNext(u"POST"_qs, u"/approval"_qs, 404, R"({"error":"unknown request"})");
        QCOMPARE(outcomeOf(m_client->resolveApproval(u"r9"_qs, u"allow"_qs)),
                 QString(u"client:"_qs + QString::number(int(Case::serverError))
                         + u":404:unknown request"_qs));
    }

    void enqueue_data()
    {
        QTest::addColumn<QByteArray>("answer"); // empty: the stub's own
        QTest::addColumn<QString>("outcome");
        // The stub makes up the identifier, so only its beginning is compared.
        QTest::newRow("queued") << QByteArray() << u"q-"_qs;
        // A message the engine already had may come back without an identifier. That is a success
        // with an empty result, not an error.
        QTest::newRow("deduped") << QByteArray(R"({"ok":true,"outcome":"deduped"})") << u""_qs;
        // A queued message without an identifier is an error though the status is 200: the outcome
        // says "queued", so an identifier is required.
        QTest::newRow("queued without identifier")
                << QByteArray(R"({"ok":true,"outcome":"queued"})")
                << QString(u"client:"_qs + QString::number(int(Case::serverError))
                           + u":200:enqueue: missing message_id"_qs);
        QTest::newRow("deduped with identifier")
                << QByteArray(R"({"ok":true,"outcome":"deduped","message_id":"m5"})") << u"m5"_qs;
    }
    void enqueue()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, outcome);
        if (!answer.isEmpty())
            answerNext(u"POST"_qs, u"/queue"_qs, 200, answer);
        QString result;
        try {
            result = wait(m_client->enqueueMessage(u"later"_qs, u""_qs, std::nullopt, u"/w"_qs));
        } catch (...) {
            result = endOf(std::current_exception());
        }
        // Every string starts with the empty string, so an expected empty result needs its own
        // check; startsWith would accept anything.
        if (outcome.isEmpty())
            QVERIFY2(result.isEmpty(), qPrintable(result));
        else
            QVERIFY2(result.startsWith(outcome), qPrintable(result));
        if (!answer.isEmpty())
            return; // a scripted answer does not record the body
        // The empty session is sent as "" while the argument that was not given leaves no key.
        // Source and editable are added by the client.
        QCOMPARE(lastBody(u"/queue"_qs),
                 (QJsonObject {{u"text"_qs, u"later"_qs},
                               {u"source"_qs, u"dadeziz"_qs},
                               {u"editable"_qs, true},
                               {u"session_id"_qs, u""_qs},
                               {u"cwd"_qs, u"/w"_qs}}));
    }

    void deleteQueued_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("routeKey"); // "-": none
        QTest::addColumn<QString>("sessionId");
        QTest::addColumn<QString>("target"); // empty: nothing is sent
        QTest::newRow("blank identifier") << u" \n\t"_qs << u"-"_qs << u"-"_qs << QString();
        // The slash becomes %2F so that it does not split the identifier into two path segments,
        // and the plus becomes %2B because a plus in a query is often read as a blank. The empty
        // route key adds no query item, and the outer blanks of the identifier are kept as %20.
        QTest::newRow("identifier keeps its blanks")
                << u" q 1/x "_qs << u""_qs << u"s+1"_qs
                << u"/queue/%20q%201%2Fx%20?session_id=s%2B1"_qs;
        QTest::newRow("both query items")
                << u"q1"_qs << u"rk"_qs << u"s1"_qs << u"/queue/q1?route_key=rk&session_id=s1"_qs;
        QTest::newRow("no query") << u"q1"_qs << u""_qs << u"-"_qs << u"/queue/q1"_qs;
    }
    void deleteQueued()
    {
        QFETCH(QString, id);
        QFETCH(QString, routeKey);
        QFETCH(QString, sessionId);
        QFETCH(QString, target);
        // Turns "-" into no value, so a row can tell an absent argument from an empty one. Both
        // have to leave the query item out.
        auto optional = [](const QString &v) {
            return v == u"-" ? std::nullopt : std::optional<QString>(v);
        };
        const QString outcome = outcomeOf(
                m_client->deleteQueuedMessage(id, optional(routeKey), optional(sessionId)));
        const QJsonArray requests = m_stub.requests();
        if (target.isEmpty()) {
            QCOMPARE(outcome,
                     QString(u"client:"_qs + QString::number(int(Case::serverError))
                             + u":0:queue message_id is required"_qs));
            // The blank identifier is refused before anything is sent, which also explains the
            // status 0 in the error.
            QCOMPARE(requests.size(), 0);
            return;
        }
        QCOMPARE(outcome, u"ok"_qs);
        QCOMPARE(requests.size(), 1);
        const QJsonObject request = requests.at(0).toObject();
        QCOMPARE(request.value(u"method").toString(), u"DELETE"_qs);
        QCOMPARE(request.value(u"target").toString(), target);
        // The request has no body, so it must not announce a content type.
        QVERIFY(!request.value(u"headers").toObject().contains(u"Content-Type"));
    }

    void sendMessage()
    {
        // Whole-answer counterpart of streamMessage on the same path. The agent is sent though
        // empty, while the last argument, empty as well, does not appear in the body.
        const MessageReply reply =
                wait(m_client->sendMessage(u"hi"_qs, u""_qs, u"s1"_qs, true, std::nullopt, u""_qs));
        QCOMPARE(reply.reply, u"Hello, world"_qs);
        QCOMPARE(reply.sessionId, u"s1"_qs);
        QCOMPARE(lastBody(u"/message"_qs),
                 (QJsonObject {{u"text"_qs, u"hi"_qs},
                               {u"channel"_qs, u"quillmar"_qs},
                               {u"source"_qs, u"dadeziz"_qs},
                               {u"agent"_qs, u""_qs},
                               {u"session_id"_qs, u"s1"_qs},
                               {u"new_session"_qs, true}}));
        // The missing Accept header is what sets this request apart from the stream call, which
        // asks for text/event-stream.
        QVERIFY(!m_stub.lastRequest(u"/message"_qs)
                         .value(u"headers")
                         .toObject()
                         .contains(u"Accept"));
    }

    // ---- Edit and resend.

    void editStream()
    {
        // Gives back the stream itself and no handle, so a caller stops it by cancelling or
        // dropping the stream. The blank in the session name must be escaped in the path, yet
        // appear unescaped in the events.
        const auto stream = wait(m_client->editMessageStream(
                u"s 1"_qs, 2, u"new words"_qs,
                QList<ContentBlockPayload> {ContentBlockPayload::text(u"t"_qs)}, u"main"_qs));
        // The default edit regenerates a turn shaped like a real one.
        QCOMPARE(readAll(*stream),
                 (QStringList {u"session_started|s 1"_qs, u"assistant_text|Let me check that."_qs,
                               u"tool|file_read|running|-|ok|{\"path\":\"notes.md\"}|-|tu-1"_qs,
                               u"tool|file_read|completed|0.1|ok|-|# Notes|tu-1"_qs,
                               u"delta|Hello"_qs, u"delta|, "_qs, u"delta|wor"_qs, u"delta|ld"_qs,
                               u"done|Hello, world|s 1|main|12/4"_qs, u"end"_qs}));

        const QJsonObject request = m_stub.requests().last().toObject();
        QCOMPARE(request.value(u"target").toString(), u"/sessions/s%201/edit"_qs);
        QCOMPARE(request.value(u"headers").toObject().value(u"Accept").toString(),
                 u"text/event-stream"_qs);
        // The content argument held nothing but a text block, so no "content" key is expected, in
        // line with streamMessage.
        QCOMPARE(QJsonDocument::fromJson(request.value(u"body").toString().toUtf8()).object(),
                 (QJsonObject {{u"message_index"_qs, 2},
                               {u"new_content"_qs, u"new words"_qs},
                               {u"channel"_qs, u"quillmar"_qs},
                               {u"source"_qs, u"dadeziz"_qs},
                               {u"agent"_qs, u"main"_qs}}));
    }

    void editFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        // As with sending, a 429 becomes the busy case, and the engine's text "busy" is not
        // carried along.
        QTest::newRow("429") << 429 << QByteArray(R"({"error":"busy"})")
                             << QString(u"client:"_qs + QString::number(int(Case::queueFull))
                                        + u":0:"_qs);
        QTest::newRow("409 without code")
                << 409 << QByteArray(R"({"error":"conflict"})")
                << QString(u"client:"_qs + QString::number(int(Case::serverError))
                           + u":409:conflict"_qs);
        // The fixed text for an edit differs from the one for sending, so each call needs its own
        // expected string.
        QTest::newRow("409 without a text")
                << 409 << QByteArray("{}")
                << QString(u"client:"_qs + QString::number(int(Case::serverError))
                           + u":409:Edit request failed"_qs);
    }
    void editFailure()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        answerNext(u"POST"_qs, u"/sessions/s1/edit"_qs, status, body);
        QCOMPARE(outcomeOf(m_client->editMessageStream(u"s1"_qs, 0, u"x"_qs)), outcome);
    }

    void editConsumerStopsEarly()
    {
        m_stub.scriptTurns({deltaRecord(u"first"_qs), QJsonObject {{u"hold_ms"_qs, 300000}},
                            deltaRecord(u"never"_qs)});
        // Read before the call starts, since the check at the end asks for exactly one more client
        // gone than now.
        const int goneBefore = m_stub.turnState().value(u"client_gone").toInt();
        auto stream = wait(m_client->editMessageStream(u"s1"_qs, 0, u"x"_qs));
        QStringList seen;
        // Takes a single event and finishes. The stream may be destroyed afterwards only because
        // waitFor has returned and no coroutine is suspended in next() any more.
        auto consumer = [&]() -> QCoro::Task<> {
            if (auto event = co_await stream->next())
                seen.append(describe(*event));
        };
        QCoro::waitFor(consumer());
        stream.reset();
        QCOMPARE(seen, QStringList {u"delta|first"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.turnState().value(u"client_gone").toInt(), goneBefore + 1,
                                  20000);
    }

    // ---- Injection and retraction.

    void injectBody()
    {
        // The short form sends the text and the message identifier, and inject_only marks it as an
        // addition and not a new turn. Nothing is sent for the optional arguments.
        wait(m_client->injectMessage(u"also"_qs, u"c1"_qs));
        QCOMPARE(lastBody(u"/message"_qs),
                 (QJsonObject {{u"text"_qs, u"also"_qs},
                               {u"channel"_qs, u"quillmar"_qs},
                               {u"source"_qs, u"dadeziz"_qs},
                               {u"inject_only"_qs, true},
                               {u"client_message_id"_qs, u"c1"_qs}}));
        const ContentBlockPayload image = ContentBlockPayload::image(u"image/png"_qs, u"AAAA"_qs);
        // All optional arguments are given this time; the empty folder is again sent as "" and not
        // dropped.
        wait(m_client->injectMessage(u"also"_qs, u"c2"_qs, QList<ContentBlockPayload> {image},
                                     u"main"_qs, u"s1"_qs, u""_qs));
        const QJsonObject request = m_stub.lastRequest(u"/message"_qs);
        // An event stream is asked for although the call returns no stream to its caller.
        QCOMPARE(request.value(u"headers").toObject().value(u"Accept").toString(),
                 u"text/event-stream"_qs);
        QCOMPARE(QJsonDocument::fromJson(request.value(u"body").toString().toUtf8()).object(),
                 (QJsonObject {{u"text"_qs, u"also"_qs},
                               {u"channel"_qs, u"quillmar"_qs},
                               {u"source"_qs, u"dadeziz"_qs},
                               {u"inject_only"_qs, true},
                               {u"client_message_id"_qs, u"c2"_qs},
                               {u"content"_qs, QJsonArray {image.toJson()}},
                               {u"agent"_qs, u"main"_qs},
                               {u"session_id"_qs, u"s1"_qs},
                               {u"cwd"_qs, u""_qs}}));
    }

    void injectAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("outcome");
        // Any of these 200 answers is a success: neither an empty body nor a stream of events is
        // turned into an error.
        QTest::newRow("200 empty") << 200 << QByteArray() << u"text/plain"_qs << u"ok"_qs;
        QTest::newRow("200 event stream") << 200 << QByteArray("event: injected\ndata: {}\n\n")
                                          << u"text/event-stream"_qs << u"ok"_qs;
        QTest::newRow("429 without quota code")
                << 429 << QByteArray(R"({"error":"busy"})") << u"application/json"_qs
                << QString(u"client:"_qs + QString::number(int(Case::queueFull)) + u":0:"_qs);
        // The plain text "oops" is not an error object, so the fixed text of this call takes its
        // place.
        QTest::newRow("500 without a text")
                << 500 << QByteArray("oops") << u"text/plain"_qs
                << QString(u"client:"_qs + QString::number(int(Case::serverError))
                           + u":500:inject failed"_qs);
        // The code picks the quota case, and neither the error text nor the message "Limit" shows
        // in the outcome.
        QTest::newRow("402 quota")
                << 402 << QByteArray(R"({"error":"x","code":"quota_exceeded","message":"Limit"})")
                << u"application/json"_qs
                << QString(u"client:"_qs + QString::number(int(Case::quotaExceeded)) + u":0:"_qs);
    }
    void injectAnswer()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, contentType);
        QFETCH(QString, outcome);
        answerNext(u"POST"_qs, u"/message"_qs, status, body, contentType);
        QCOMPARE(outcomeOf(m_client->injectMessage(u"also"_qs, u"c1"_qs)), outcome);
    }

    void retract_data()
    {
        QTest::addColumn<int>("status"); // 0: the stub's own answer
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<InjectRetractOutcome>("outcome");
        QTest::newRow("retracted") << 0 << QByteArray() << InjectRetractOutcome::retracted;
        QTest::newRow("already committed") << 200 << QByteArray(R"({"status":"already_committed"})")
                                           << InjectRetractOutcome::alreadyCommitted;
        // The status is matched exactly, capitals included; anything not recognised becomes
        // unknown and not an error.
        QTest::newRow("capitals") << 200 << QByteArray(R"({"status":"RETRACTED"})")
                                  << InjectRetractOutcome::unknown;
        // The status alone would be fine, but one value beside it that is not a string spoils the
        // whole answer. A reader that took just the status field would report "retracted" here.
        QTest::newRow("a number beside the status")
                << 200 << QByteArray(R"({"status":"retracted","n":1})")
                << InjectRetractOutcome::unknown;
        QTest::newRow("a boolean beside the status")
                << 200 << QByteArray(R"({"status":"retracted","ok":true})")
                << InjectRetractOutcome::unknown;
        QTest::newRow("no status")
                << 200 << QByteArray(R"({"state":"retracted"})") << InjectRetractOutcome::unknown;
        QTest::newRow("not JSON") << 200 << QByteArray("retracted")
                                  << InjectRetractOutcome::unknown;
        // The body claims success, but the HTTP status decides first, so the answer is unknown.
        QTest::newRow("404") << 404 << QByteArray(R"({"status":"retracted"})")
                             << InjectRetractOutcome::unknown;
    }
    void retract()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(InjectRetractOutcome, outcome);
        if (status)
            answerNext(u"POST"_qs, u"/inject/retract"_qs, status, body);
        // The call reports trouble through its return value, so no try block is needed; even the
        // 404 row ends in a plain comparison.
        QCOMPARE(wait(m_client->retractInjectedMessage(u"c1"_qs, u"s1"_qs)), outcome);
        if (status)
            return; // a scripted answer does not record the body
        QCOMPARE(lastBody(u"/inject/retract"_qs),
                 (QJsonObject {{u"client_message_id"_qs, u"c1"_qs},
                               {u"channel"_qs, u"quillmar"_qs},
                               {u"source"_qs, u"dadeziz"_qs},
                               {u"session_id"_qs, u"s1"_qs}}));
    }

    void retractGivesUpAfterFiveSeconds()
    {
        // The held answer needs an engine of its own, so that the hold cannot disturb the stub the
        // other tests share.
        StubEngineProcess slow;
        QVERIFY(slow.start());
        // The engine holds the answer until it is released, far past the
        // control timeout: only the client's own limit can end the call.
        slow.controlCall("POST", u"/control/hold"_qs,
                         jsonText({{u"name"_qs, u"retract"_qs},
                                   {u"method"_qs, u"POST"_qs},
                                   {u"path"_qs, u"/inject/retract"_qs},
                                   {u"timeout_ms"_qs, 600000}}));
        const DaemonClient client(slow.port());
        QElapsedTimer timer;
        // Started right before the call, so the measured time is that of the call and leaves out
        // the start of the stub. The bound of 4500 ms leaves half a second for a timer that fires
        // a little early.
        timer.start();
        QCOMPARE(wait(client.retractInjectedMessage(u"c1"_qs)), InjectRetractOutcome::unknown);
        // Not before the limit (a slow machine only makes it later).
        QVERIFY2(timer.elapsed() >= 4500, qPrintable(QString::number(timer.elapsed())));
        // Running into the limit must not lead to a second attempt.
        QCOMPARE(slow.requests(u"/inject/retract"_qs).size(), 1);
        // Lets the held request go before `slow` is destroyed at the end of the function.
        slow.release(u"retract"_qs);
    }

    void unreachableEngineForControl()
    {
        const DaemonClient nobody(vantor::test::closedPort());
        // The two calls treat the same dead port differently: a retraction folds the failure into
        // unknown, while an injection throws, so its caller has to catch.
        QCOMPARE(wait(nobody.retractInjectedMessage(u"c1"_qs)), InjectRetractOutcome::unknown);
        QCOMPARE(outcomeOf(nobody.injectMessage(u"x"_qs, u"c1"_qs)), u"transport"_qs);
    }
};

// Supplies main with a QCoreApplication, enough for the event loop that networking needs and
// without a display. The moc file is included below because the class with Q_OBJECT is defined in
// a source file and not in a header.
QTEST_GUILESS_MAIN(TestTurnStream)
#include "tst_turn_stream.moc"
