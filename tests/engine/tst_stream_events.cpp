/*
 * Checks how DaemonClient turns one server-sent record into an SSEEvent, and how SSEEventStream
 * buffers such events until a consumer reads them. The decoding tests pass a name and raw data and
 * compare the text that describe() makes of the event. The stream tests push events through
 * yieldRetainingCritical() into a bounded stream and read them back with drain() or, in the last
 * test, with the coroutine reader. Buffered events can still be read after finish(), while
 * cancel() throws them away.
 */
#include "engine/StreamEventText.h"
#include "engine/client/DaemonClient.h"
#include "engine/streams/TurnStream.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace vantor;
using Kind = SSEEvent::Kind;
using vantor::test::describe;

namespace {

// An "error" record whose text is `text`.
QByteArray errorRecord(const QString &text, const QString &code = {})
{
    // Building the record through QJsonObject escapes the quotes in `text`, so JSON inside it
    // stays a string value and doesn't become part of the record.
    QJsonObject object {{u"error"_qs, text}};
    if (!code.isEmpty())
        object.insert(u"code", code);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// An ordinary event, which a full stream may give up to make room for a newer one.
SSEEvent delta(const QString &text)
{
    return {SSEEvent::Delta {text}};
}
// A session start is among the events that yieldRetainingCritical() must not lose, so it serves as
// the critical kind here. The id tells one from another.
SSEEvent critical(const QString &id)
{
    return {SSEEvent::SessionStarted {id}};
}

// Takes out what is buffered without waiting for more. The result doesn't tell whether the stream
// has ended or failed, so callers check error() or isFinished() separately.
QStringList drain(SSEEventStream &stream)
{
    QStringList out;
    while (auto event = stream.tryNext())
        out.append(describe(*event));
    return out;
}

// Tells whether the stream ended with an exception of type E or one derived from it. An
// exception_ptr can't be inspected directly, so it is thrown again and caught by type. A stream
// without an error gives false.
template<typename E>
bool endedWith(const SSEEventStream &stream)
{
    if (!stream.error())
        return false;
    try {
        std::rethrow_exception(stream.error());
    } catch (const E &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

class TestStreamEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data()
    {
        // In `expected`, bars separate the fields and a dash stands for an absent value.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected"); // empty: no event

        // Tool updates.
        QTest::newRow("tool, every key")
                << u"tool"_qs
                << QByteArray(R"({"tool":"bash","status":"done","elapsed":1.5,"is_error":true,)"
                              R"("args":"ls","preview":"a.txt","tool_use_id":"t1"})")
                << u"tool|bash|done|1.5|error|ls|a.txt|t1"_qs;
        // is_error counts as false when missing. The other absent keys are optional too and show
        // as dashes.
        QTest::newRow("tool without is_error is no error")
                << u"tool"_qs << QByteArray(R"({"tool":"bash","status":"running"})")
                << u"tool|bash|running|-|ok|-|-|-"_qs;
        // Camel-case keys are ignored for tools, so the error flag stays ok and the id absent.
        // Question records differ and do accept requestId.
        QTest::newRow("tool keys are read exactly")
                << u"tool"_qs
                << QByteArray(R"({"tool":"bash","status":"s","isError":true,"toolUseId":"x"})")
                << u"tool|bash|s|-|ok|-|-|-"_qs;
        QTest::newRow("tool without status")
                << u"tool"_qs << QByteArray(R"({"tool":"bash"})") << QString();
        // A wrong type isn't treated like a missing key: elapsed as a string drops the whole
        // record, though without elapsed it would decode.
        QTest::newRow("tool with a wrong type")
                << u"tool"_qs << QByteArray(R"({"tool":"bash","status":"s","elapsed":"1"})")
                << QString();

        // Text.
        QTest::newRow("delta") << u"delta"_qs << QByteArray(R"({"text":"Hel"})") << u"delta|Hel"_qs;
        // Event names are matched with regard to case; the data alone would be fine.
        QTest::newRow("delta, name in other case")
                << u"Delta"_qs << QByteArray(R"({"text":"x"})") << QString();
        QTest::newRow("delta, not JSON") << u"delta"_qs << QByteArray("Hel") << QString();
        QTest::newRow("delta, a JSON array") << u"delta"_qs << QByteArray("[1]") << QString();
        QTest::newRow("assistant_text")
                << u"assistant_text"_qs << QByteArray(R"({"text":"Thinking"})")
                << u"assistant_text|Thinking"_qs;

        // Approvals and questions.
        QTest::newRow("approval with flags")
                << u"approval"_qs
                << QByteArray(R"({"request_id":"r1","tool":"bash","args":"rm x",)"
                              R"("flags":["destructive","network"]})")
                << u"approval|r1|bash|rm x|[destructive,network]"_qs;
        QTest::newRow("approval without flags")
                << u"approval"_qs << QByteArray(R"({"request_id":"r1","tool":"t","args":"{}"})")
                << u"approval|r1|t|{}|[]"_qs;
        // A null list counts the same as a missing one.
        QTest::newRow("approval with null flags")
                << u"approval"_qs
                << QByteArray(R"({"request_id":"r1","tool":"t","args":"a","flags":null})")
                << u"approval|r1|t|a|[]"_qs;
        QTest::newRow("approval without args")
                << u"approval"_qs << QByteArray(R"({"request_id":"r1","tool":"t"})") << QString();
        // Entries print as id, header, question, multi or one, and the number of options. The
        // second entry has only an id, so it becomes b:::one:0. The key ts isn't used and does no
        // harm.
        QTest::newRow("question")
                << u"question"_qs
                << QByteArray(R"({"request_id":"q1","session_id":"s1","agent":"main",)"
                              R"("source":"slack","channel":"c","thread_id":"th",)"
                              R"("questions":[{"id":"a","header":"Pick","question":"Which?",)"
                              R"("multi_select":true,"options":[{"label":"x"},{"label":"y"}]},)"
                              R"({"id":"b"}],"auto_resolution_ms":30000,"ts":"now"})")
                << u"question|q1|s1|main|slack|c|th|[a:Pick:Which?:multi:2,b:::one:0]|30000"_qs;
        // A missing list of questions counts as an empty one and doesn't drop the record.
        QTest::newRow("question, camel-case keys and no entries")
                << u"question"_qs << QByteArray(R"({"requestId":"q2","sessionId":"s"})")
                << u"question|q2|s|-|-|-|-|[]|-"_qs;
        QTest::newRow("question without request id")
                << u"question"_qs << QByteArray(R"({"questions":[]})") << QString();

        // Errors.
        QTest::newRow("error, plain text")
                << u"error"_qs << QByteArray(R"({"error":"model overloaded","code":"llm_error"})")
                << u"error|model overloaded"_qs;
        // A known code on the record itself wins over the text, here an embedded quota object. The
        // expected number is taken from the enum, so reordering its values doesn't break the row.
        QTest::newRow("error, request in progress whatever the text")
                << u"error"_qs
                << errorRecord(u"{\"code\":\"quota_exceeded\"}"_qs,
                               u"idempotent_request_in_progress"_qs)
                << QString(u"failure|"_qs
                           + QString::number(
                                   int(DaemonClientError::Case::idempotentRequestInProgress)));
        QTest::newRow("error, request failed")
                << u"error"_qs << QByteArray(R"({"error":"x","code":"idempotent_request_failed"})")
                << QString(u"failure|"_qs
                           + QString::number(
                                   int(DaemonClientError::Case::idempotentRequestFailed)));
        // The record has no code, so the object inside the text decides: it names a quota error
        // and supplies the message. The words around it are left out.
        QTest::newRow("error, quota object between words")
                << u"error"_qs
                << errorRecord(
                           u"upstream said {\"code\":\"quota_exceeded\",\"message\":\"Daily limit\"} and stopped"_qs)
                << QString(u"failure|"_qs
                           + QString::number(int(DaemonClientError::Case::quotaExceeded))
                           + u"|quota_exceeded|Daily limit|-|-"_qs);
        // With no code key, the embedded object's error value takes its place and selects the
        // credits case.
        QTest::newRow("error, credits named only by error")
                << u"error"_qs << errorRecord(u"{\"error\":\"credits_exhausted\"}"_qs)
                << QString(u"failure|"_qs
                           + QString::number(int(DaemonClientError::Case::creditsExhausted))
                           + u"|credits_exhausted|-|0"_qs);
        // A different code leads to the same quotaExceeded case, but the code itself is kept. The
        // object has no message, so a fixed text fills in. The plan is read from its camel-case
        // key.
        QTest::newRow("error, plan and reset time read")
                << u"error"_qs
                << errorRecord(
                           u"{\"code\":\"daily_limit_reached\",\"currentPlan\":\"pro\",\"reset_at\":\"2025-01-02T03:04:05Z\"}"_qs)
                << QString(u"failure|"_qs
                           + QString::number(int(DaemonClientError::Case::quotaExceeded))
                           + u"|daily_limit_reached|Quota limit reached|pro|2025-01-02T03:04:05Z"_qs);
        // Values that can't be understood are treated as absent and don't undo the failure: both
        // the plan and the reset time become dashes.
        QTest::newRow("error, unknown plan and unreadable reset time")
                << u"error"_qs
                << errorRecord(
                           u"{\"code\":\"quota_exceeded\",\"current_plan\":\"gold\",\"reset_at\":\"tomorrow\"}"_qs)
                << QString(u"failure|"_qs
                           + QString::number(int(DaemonClientError::Case::quotaExceeded))
                           + u"|quota_exceeded|Quota limit reached|-|-"_qs);
        // This code has no case of its own, so the full text is passed on as an ordinary error,
        // braces included.
        QTest::newRow("error, embedded object with another code")
                << u"error"_qs << errorRecord(u"failed: {\"code\":\"busy\"}"_qs)
                << u"error|failed: {\"code\":\"busy\"}"_qs;
        QTest::newRow("error, braced but not JSON")
                << u"error"_qs << QByteArray(R"({"error":"{not json}"})") << u"error|{not json}"_qs;
        // The error text is required, even when the record carries a code.
        QTest::newRow("error without its text")
                << u"error"_qs << QByteArray(R"({"code":"quota_exceeded"})") << QString();

        // The end of the turn.
        QTest::newRow("done")
                << u"done"_qs
                << QByteArray(
                           R"({"reply":"Hi","session_id":"s1","agent":"main",)"
                           R"("usage":{"input_tokens":3,"output_tokens":5,"total_tokens":8,"cost_usd":0.01}})")
                << u"done|Hi|s1|main|3/5"_qs;
        QTest::newRow("done without reply")
                << u"done"_qs << QByteArray(R"({"session_id":"s1"})") << QString();
        QTest::newRow("DONE") << u"DONE"_qs << QByteArray(R"({"reply":"Hi","session_id":"s"})")
                              << QString();

        // Injection and session start.
        QTest::newRow("injected, data never read")
                << u"injected"_qs << QByteArray("not json at all") << u"injected"_qs;
        QTest::newRow("injected_committed")
                << u"injected_committed"_qs << QByteArray(R"({"message_id":"m1","text":"also"})")
                << u"injected_committed|m1|also"_qs;
        // An empty id is treated like a missing one and drops the record.
        QTest::newRow("injected_committed, empty id")
                << u"injected_committed"_qs << QByteArray(R"({"message_id":"","text":"also"})")
                << QString();
        QTest::newRow("session_started")
                << u"session_started"_qs << QByteArray(R"({"session_id":"s9"})")
                << u"session_started|s9"_qs;
        QTest::newRow("session_started, empty id")
                << u"session_started"_qs << QByteArray(R"({"session_id":""})") << QString();

        // Cloud work.
        QTest::newRow("cloud_agent")
                << u"cloud_agent"_qs
                << QByteArray(R"({"agent_id":"a1","status":"tool","message":"[a1] reading"})")
                << u"cloud_agent|a1|tool|[a1] reading"_qs;
        QTest::newRow("cloud_agent without message")
                << u"cloud_agent"_qs << QByteArray(R"({"agent_id":"a1","status":"tool"})")
                << QString();
        QTest::newRow("cloud_progress")
                << u"cloud_progress"_qs << QByteArray(R"({"completed":2,"total":5})")
                << u"cloud_progress|2/5"_qs;
        // Counts have to be whole numbers; 2.5 is neither rounded nor cut off.
        QTest::newRow("cloud_progress, fraction")
                << u"cloud_progress"_qs << QByteArray(R"({"completed":2.5,"total":5})")
                << QString();
        QTest::newRow("cloud_plan")
                << u"cloud_plan"_qs
                << QByteArray(R"({"type":"outline","content":"1. a","needs_review":true})")
                << u"cloud_plan|outline|1. a|review"_qs;
        // needs_review has no default, unlike is_error of a tool, so the plan is dropped without
        // it.
        QTest::newRow("cloud_plan without needs_review")
                << u"cloud_plan"_qs << QByteArray(R"({"type":"outline","content":"1. a"})")
                << QString();
        // The data would do for a delta, so it is the name alone that drops this record.
        QTest::newRow("unknown name") << u"usage"_qs << QByteArray(R"({"text":"x"})") << QString();
    }
    void decode()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        const std::optional<SSEEvent> event =
                DaemonClient::decodeStreamEvent(name, QString::fromUtf8(data));
        // A missing event becomes an empty string, so one column covers both outcomes.
        QCOMPARE(event ? describe(*event) : QString(), expected);
    }

    void malformedRequestsAreLogged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        // `line` is a wildcard pattern in which the star stands for the reason, so its wording
        // isn't fixed here.
        QTest::addColumn<QString>("line");
        QTest::newRow("approval without tool")
                << u"approval"_qs << QByteArray(R"({"request_id":"r7","args":"x"})")
                << u"turn: dropped malformed approval record requestId=r7 reason=*"_qs;
        // One broken entry drops the whole question, not just itself. The empty object lacks the
        // id, which was enough for entry b in decode_data().
        QTest::newRow("question with a broken entry")
                << u"question"_qs << QByteArray(R"({"request_id":"q7","questions":[{}]})")
                << u"turn: dropped malformed question record requestId=q7 reason=*"_qs;
        // Data that can't be parsed yields no request id, so the line leaves that field out.
        QTest::newRow("question, not JSON")
                << u"question"_qs << QByteArray("{")
                << u"turn: dropped malformed question record reason=*"_qs;
    }
    void malformedRequestsAreLogged()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(QString, line);
        // Has to be set up before the call; the test then fails if the warning doesn't come. The
        // wildcard is converted without anchors because anchoredPattern() adds them, so the
        // pattern must cover the whole line.
        QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(QRegularExpression::anchoredPattern(
                        QRegularExpression::wildcardToRegularExpression(
                                line, QRegularExpression::UnanchoredWildcardConversion))));
        QVERIFY(!DaemonClient::decodeStreamEvent(name, QString::fromUtf8(data)));
    }

    void objectCandidates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("candidates");
        QTest::newRow("whole text") << u"  {\"a\":1}\n"_qs << QStringList {u"{\"a\":1}"_qs};
        // The slice reaches to the last closing brace, not the first, so the nested object stays
        // inside it.
        QTest::newRow("inside words")
                << u"x {\"a\":{\"b\":2}} y"_qs << QStringList {u"{\"a\":{\"b\":2}}"_qs};
        // From the first opening to the last closing brace is the whole text again, so one
        // candidate comes back. It isn't valid JSON: candidates are picked by their braces alone.
        QTest::newRow("whole text differs from the slice")
                << u"{a} {b}"_qs << QStringList {u"{a} {b}"_qs};
        // The closing brace stands before the opening one, so there is nothing to cut out.
        QTest::newRow("brace order wrong") << u"} x {"_qs << QStringList();
        QTest::newRow("no braces") << u"plain"_qs << QStringList();
    }
    void objectCandidates()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, candidates);
        QStringList got;
        for (const QByteArray &c : DaemonClient::jsonObjectCandidates(text))
            got.append(QString::fromUtf8(c));
        QCOMPARE(got, candidates);
    }

    // A consumer that reads nothing keeps the newest events, "done" among them.
    void unreadDeltasKeepTheNewest()
    {
        SSEEventStream stream(DaemonClient::streamRetentionLimit);
        // 5000 deltas and one done make 5001 events for 4096 places, so the oldest 905 go, deltas
        // 0 to 904. The calls still return true, because losing ordinary events doesn't end the
        // stream.
        for (int i = 0; i < 5000; ++i)
            QVERIFY(DaemonClient::yieldRetainingCritical(stream, delta(QString::number(i)), 4096));
        MessageReply reply;
        reply.reply = u"all"_qs;
        reply.sessionId = u"s"_qs;
        QVERIFY(DaemonClient::yieldRetainingCritical(stream, {SSEEvent::Done {reply}}, 4096));
        stream.finish();
        const QStringList events = drain(stream);
        QCOMPARE(events.size(), 4096);
        QCOMPARE(events.first(), u"delta|905"_qs);
        // 905 + 4094 = 4999, so the deltas that were kept have no gap, and done takes the last
        // place.
        QCOMPARE(events.at(4094), u"delta|4999"_qs);
        QCOMPARE(events.last(), u"done|all|s|-|-"_qs);
        QVERIFY(!stream.error());
    }

    void criticalEventsSurviveOrdinaryOnes()
    {
        SSEEventStream stream(4);
        QVERIFY(DaemonClient::yieldRetainingCritical(stream, critical(u"c1"_qs), 4));
        for (int i = 0; i < 10; ++i)
            QVERIFY(DaemonClient::yieldRetainingCritical(stream, delta(QString::number(i)), 4));
        // The order fits a critical event that goes back in at the end when it is pushed out as
        // the oldest. Delta 3 pushes c1 out of the full stream, which gives 1, 2, 3, c1. Deltas 4
        // to 6 bring c1 to the front again, delta 7 sends it behind itself, and 8 and 9 leave 7,
        // c1, 8, 9.
        QCOMPARE(drain(stream),
                 (QStringList {u"delta|7"_qs, u"session_started|c1"_qs, u"delta|8"_qs,
                               u"delta|9"_qs}));
    }

    void fullOfCriticalEvents_data()
    {
        QTest::addColumn<bool>("extraIsCritical");
        QTest::newRow("one more critical event") << true;
        QTest::newRow("one more ordinary event") << false;
    }
    void fullOfCriticalEvents()
    {
        QFETCH(bool, extraIsCritical);
        constexpr int limit = 4096;
        SSEEventStream stream(limit);
        QStringList expected;
        // Exactly `limit` critical events still fit, so these calls must return true.
        for (int i = 0; i < limit; ++i) {
            QVERIFY(DaemonClient::yieldRetainingCritical(stream, critical(QString::number(i)),
                                                         limit));
            expected.append(u"session_started|"_qs + QString::number(i));
        }
        // There is nothing ordinary left to give up, so the extra event can't be kept. Losing an
        // ordinary one is allowed and returns true; losing a critical one ends the stream and
        // returns false.
        const bool goesOn = DaemonClient::yieldRetainingCritical(
                stream, extraIsCritical ? critical(u"extra"_qs) : delta(u"extra"_qs), limit);
        QCOMPARE(goesOn, !extraIsCritical);
        // The new event is the one dropped; the buffered ones are read in order.
        QCOMPARE(drain(stream), expected);
        QCOMPARE(stream.isFinished(), extraIsCritical);
        // The overflow is reported as the stream's error, yet the events buffered before it could
        // still be read above.
        QCOMPARE(endedWith<SSEBufferOverflowError>(stream), extraIsCritical);
        if (extraIsCritical) {
            QCOMPARE(QString::fromUtf8(SSEBufferOverflowError().what()),
                     u"The event consumer could not keep up with critical daemon events."_qs);
            // An ended stream takes nothing more, even though drain() has emptied it, and false
            // tells the producer to stop.
            QVERIFY(!DaemonClient::yieldRetainingCritical(stream, delta(u"late"_qs), limit));
        }
    }

    void endingRunsTheTerminationOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("finished") << u"finish"_qs;
        QTest::newRow("cancelled by the consumer") << u"cancel"_qs;
        QTest::newRow("dropped by the consumer") << u"drop"_qs;
    }
    void endingRunsTheTerminationOnce()
    {
        QFETCH(QString, how);
        // Declared before the stream and so destroyed after it: the callback holds a reference to
        // the counter and may run from the stream's destructor.
        int terminations = 0;
        // Held by a shared_ptr so that the drop row can destroy the stream in the middle of the
        // test.
        auto stream = std::make_shared<SSEEventStream>(8);
        stream->setOnTermination([&terminations] { ++terminations; });
        QVERIFY(DaemonClient::yieldRetainingCritical(*stream, delta(u"a"_qs), 8));
        if (how == u"finish") {
            stream->finish();
            stream->finish(std::make_exception_ptr(StreamCancelledError()));
            QVERIFY(!stream->error()); // the first end counts
            QCOMPARE(drain(*stream), QStringList {u"delta|a"_qs});
        } else if (how == u"cancel") {
            // Unlike finish(), cancelling discards the buffered delta and leaves an error behind.
            // The second call must not run the callback again.
            stream->cancel();
            stream->cancel();
            QVERIFY(endedWith<StreamCancelledError>(*stream));
            QCOMPARE(stream->bufferedCount(), 0);
        } else {
            stream.reset();
        }
        QCOMPARE(terminations, 1);
    }

    // The coroutine reader delivers buffered events before the end's error.
    void nextDeliversEventsThenTheError()
    {
        SSEEventStream stream(8);
        QStringList seen;
        bool threw = false;
        // The closure needs a name because the coroutine reaches its captures through it; a
        // temporary lambda would be gone while the reader is still suspended. waitFor() below
        // keeps this scope alive until the reader is done.
        auto consumer = [&]() -> QCoro::Task<> {
            try {
                while (auto event = co_await stream.next())
                    seen.append(describe(*event));
            } catch (const SSEBufferOverflowError &) {
                threw = true;
            }
        };
        // The zero timer fires only once the event loop runs. By then the reader has started and
        // waits on an empty stream, so this covers waking a waiting reader.
        QTimer::singleShot(0, [&] {
            DaemonClient::yieldRetainingCritical(stream, delta(u"a"_qs), 8);
            // The pause lets the reader take a and wait again. Then b and the error arrive in one
            // go, and b has to be handed out before the error is thrown.
            QTimer::singleShot(5, [&] {
                DaemonClient::yieldRetainingCritical(stream, delta(u"b"_qs), 8);
                stream.finish(std::make_exception_ptr(SSEBufferOverflowError()));
            });
        });
        // Runs an event loop until the reader ends; the timers above depend on it to fire.
        QCoro::waitFor(consumer());
        QCOMPARE(seen, (QStringList {u"delta|a"_qs, u"delta|b"_qs}));
        QVERIFY(threw);
    }
};

// A core application is enough, since the tests need timers and an event loop but no GUI.
QTEST_GUILESS_MAIN(TestStreamEvents)
#include "tst_stream_events.moc"
