/*
 * Checks how the dispatcher turns a method name and JSON parameters into a calendar call, and the
 * outcome into an RPCResult. A request goes from call() through request() and dispatch() to
 * FakeCalendar, which notes what it was given and returns a fixed answer or throws the error a
 * test has set. Calendar, clock and dispatcher are shared by the tests; init() resets just the
 * call list and the error, so other noted arguments last until the next call overwrites them. Many
 * answers are compared as whole JSON text, which also pins names and order.
 */
#include "engine/rpc/DadezizRPCMethodDispatcher.h"
#include "platform/Clock.h"

#include "support/WaitTask.h"

#include <QTest>

using namespace vantor;

namespace {

// Records the calls it gets and answers them as the test sets.
class FakeCalendar : public CalendarProviding
{
public:
    // Method names, some followed by a colon and the event's ID or title. An empty list shows that
    // the dispatcher answered or refused without reaching the calendar.
    QStringList calls;
    std::optional<QStringList> calendarIDs;
    std::optional<QString> query;
    qint64 limit = 0;
    qint64 permissionTimeout = 0;
    EventPatch patch;
    // Starts as true so that the false expected after a plain update must have come from the
    // dispatcher.
    bool clearRecurrence = true;
    std::optional<EventScope> scope;
    // Stays in force for later calls until it is reset.
    std::optional<CalendarRPCError> failWith;
    CalendarChangeStream stream;

    // Runs inside the coroutines after the call is noted, so a failing call is listed too and its
    // error reaches whoever awaits the task.
    void check()
    {
        if (failWith)
            throw *failWith;
    }

    QCoro::Task<QList<CalendarSource>> listSources() override
    {
        calls << u"listSources"_qs;
        check();
        co_return QList<CalendarSource> {
                {u"c1"_qs, u"Work"_qs, u"local"_qs, u"#FF0000"_qs, true, true}};
    }
    QCoro::Task<CalendarEventList> listEvents(QDateTime, QDateTime, std::optional<QStringList> ids,
                                              std::optional<QString> text, qint64 max) override
    {
        calls << u"listEvents"_qs;
        // Kept as optionals, since a filter that is absent and one that is an empty list are
        // different requests. The two dates are not kept.
        calendarIDs = ids;
        query = text;
        limit = max;
        check();
        co_return CalendarEventList {};
    }
    QCoro::Task<CalendarEvent> getEvent(QString id) override
    {
        calls << u"getEvent:"_qs + id;
        check();
        CalendarEvent event;
        event.id = id;
        co_return event;
    }
    // Does not consult failWith, so it answers even while a failure is set. Its status differs
    // from the one requestPermission() gives, so mixing up the two methods would show.
    QCoro::Task<CalendarPermissionStatus> checkPermission() override
    {
        calls << u"checkPermission"_qs;
        co_return CalendarPermissionStatus::writeOnly;
    }
    QCoro::Task<CalendarPermissionStatus> requestPermission(qint64 timeoutMs) override
    {
        calls << u"requestPermission"_qs;
        permissionTimeout = timeoutMs;
        check();
        co_return CalendarPermissionStatus::granted;
    }
    QCoro::Task<WriteEventResult> createEvent(CalendarEventDraft draft) override
    {
        calls << u"createEvent:"_qs + draft.title;
        check();
        // The two flags differ on purpose: the JSON must show pending_remote_sync as true and
        // invitations_sent as false, so swapping them would be noticed.
        co_return WriteEventResult {u"new"_qs, true, false};
    }
    QCoro::Task<WriteEventResult> updateEvent(QString id, EventScope s, EventPatch p,
                                              bool clear) override
    {
        calls << u"updateEvent:"_qs + id;
        scope = s;
        patch = p;
        clearRecurrence = clear;
        check();
        co_return WriteEventResult {id, true, false};
    }
    QCoro::Task<DeleteEventResult> deleteEvent(QString id, EventScope s) override
    {
        calls << u"deleteEvent:"_qs + id;
        scope = s;
        check();
        co_return DeleteEventResult {true, true};
    }
    // Hands out a reference to a member, so the stream lives exactly as long as this calendar.
    CalendarChangeStream &changeEvents() override { return stream; }
};

// The ID is the same for each request, and answersPing() expects it back. Parameters are given as
// JSON text and need not be an object.
RPCRequest request(const QString &method, const QByteArray &params = "{}", qint64 timeoutMs = 30000)
{
    RPCRequest request;
    request.requestID = u"r1"_qs;
    request.method = method;
    request.params = JSONValue::parse(params);
    request.timeoutMs = timeoutMs;
    return request;
}

} // namespace

class TestRPCDispatcher : public QObject
{
    Q_OBJECT

    FakeCalendar m_calendar;
    // The 125 milliseconds are there to prove that server_time keeps its fraction.
    platform::ManualClock m_clock {
            QDateTime::fromString(u"2026-03-01T09:15:30.125Z"_qs, Qt::ISODateWithMs)};
    // Has to stay below the calendar and the clock: members are built in the order of declaration,
    // and this one is built from both.
    DadezizRPCMethodDispatcher m_dispatcher {
            m_calendar, {u"Linux"_qs, u"Debian 12"_qs, u"1.2.3"_qs}, m_clock};

    // Waits for the task to finish, so a test can look at the answer and at what the calendar
    // noted right afterwards.
    RPCResult call(const QString &method, const QByteArray &params = "{}", qint64 timeoutMs = 30000)
    {
        return test::wait(m_dispatcher.dispatch(request(method, params, timeoutMs)));
    }

    // The error of a failed answer as compact JSON; checks the failure form.
    QByteArray errorOf(const RPCResult &result)
    {
        // A proper failure is not ok, carries an error but no result, and is not retriable.
        // Anything else yields a text that equals no expected JSON, so the comparison fails
        // visibly.
        if (result.ok || result.result || !result.error || result.error->retriable)
            return "not a failure";
        return result.error->toJSONValue().toJsonBytes();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and also before each row of a table, so a row
    // never sees the calls of the one before.
    void init()
    {
        m_calendar.calls.clear();
        m_calendar.failWith.reset();
    }

    void answersPing_data()
    {
        QTest::addColumn<QByteArray>("params");
        QTest::addColumn<QString>("pong");
        QTest::newRow("text") << QByteArray("{\"echo\":\"abc\"}") << u"abc"_qs;
        // An echo that is not text gives an empty pong, just like a missing echo or parameters
        // that are not an object; a ping succeeds regardless.
        QTest::newRow("number") << QByteArray("{\"echo\":5}") << QString();
        QTest::newRow("empty") << QByteArray("{}") << QString();
        QTest::newRow("array") << QByteArray("[1]") << QString();
    }
    void answersPing()
    {
        QFETCH(QByteArray, params);
        QFETCH(QString, pong);
        const RPCResult result = call(u"system.ping"_qs, params);
        QVERIFY(result.ok);
        QCOMPARE(result.requestID, u"r1"_qs);
        QCOMPARE(result.result->value(u"pong"_qs), JSONValue(pong));
        QCOMPARE(result.result->value(u"server_time"_qs),
                 JSONValue(u"2026-03-01T09:15:30.125Z"_qs));
        QVERIFY(m_calendar.calls.isEmpty());
    }

    void answersCapabilities()
    {
        const RPCResult result = call(u"system.capabilities"_qs);
        // The methods are compared in order, so a new one also needs its place in this list.
        QCOMPARE(result.result->toJsonBytes(),
                 QByteArray("{\"methods\":[\"system.ping\",\"system.capabilities\","
                            "\"calendar.list_sources\",\"calendar.list_events\","
                            "\"calendar.get_event\",\"calendar.create_event\","
                            "\"calendar.update_event\",\"calendar.delete_event\","
                            "\"calendar.check_permission\",\"calendar.request_permission\"],"
                            "\"platform\":{\"app_version\":\"1.2.3\",\"os\":\"Linux\","
                            "\"os_version\":\"Debian 12\"},\"version\":\"1.0.0\"}"));
    }

    void refusesUnknownMethods_data()
    {
        QTest::addColumn<QString>("method");
        // Names must match exactly: no folding of case, no trimming, no matching by prefix.
        QTest::newRow("case") << u"System.Ping"_qs;
        QTest::newRow("space") << u"system.ping "_qs;
        QTest::newRow("prefix") << u"calendar.list"_qs;
    }
    void refusesUnknownMethods()
    {
        QFETCH(QString, method);
        const RPCResult result = call(method);
        QCOMPARE(result.error->code, u"not_found"_qs);
        // The name is repeated as it was received, including the trailing space of the second row.
        QCOMPARE(result.error->message, u"Unknown method: "_qs + method);
        QVERIFY(!result.error->details);
        QVERIFY(!result.error->retriable && !result.ok && !result.result);
    }

    void readsListParameters_data()
    {
        QTest::addColumn<QByteArray>("params");
        // Holds the whole error as JSON, the word "params" for an error about the parameters as a
        // whole, or nothing when the call should succeed.
        QTest::addColumn<QByteArray>("error");
        const QByteArray range =
                "\"start\":\"2026-03-01T10:00:00Z\",\"end\":\"2026-03-02T10:00:00Z\"";
        QTest::newRow("no params") << QByteArray("{}") << QByteArray("params");
        // Both dates are wrong here, yet the error names `start`, because that one is checked
        // first.
        QTest::newRow("no zone")
                << QByteArray("{\"start\":\"2026-03-01T10:00:00\",\"end\":\"x\"}")
                << QByteArray("{\"code\":\"invalid_argument\",\"details\":{\"field\":\"start\"},"
                              "\"message\":\"Invalid argument for `start`: expected RFC 3339 "
                              "with zone offset\",\"retriable\":false}");
        // Fractions of a second are accepted in `start`, so the check moves on and stops at `end`.
        QTest::newRow("bad end")
                << QByteArray("{\"start\":\"2026-03-01T10:00:00.123Z\",\"end\":\"x\"}")
                << QByteArray("{\"code\":\"invalid_argument\",\"details\":{\"field\":\"end\"},"
                              "\"message\":\"Invalid argument for `end`: expected RFC 3339 "
                              "with zone offset\",\"retriable\":false}");
        // The limit has to be a whole JSON number: 2.5 is not rounded, and the text "10" in the
        // next row is not converted.
        QTest::newRow("fraction limit") << "{" + range + ",\"limit\":2.5}" << QByteArray("params");
        QTest::newRow("text limit") << "{" + range + ",\"limit\":\"10\"}" << QByteArray("params");
        QTest::newRow("ok") << "{" + range + "}" << QByteArray();
    }
    void readsListParameters()
    {
        QFETCH(QByteArray, params);
        QFETCH(QByteArray, error);
        const RPCResult result = call(u"calendar.list_events"_qs, params);
        if (error.isEmpty()) {
            QVERIFY(result.ok);
            QCOMPARE(result.result->toJsonBytes(),
                     QByteArray("{\"events\":[],\"truncated\":false}"));
        } else if (error == "params") {
            QCOMPARE(result.error->code, u"invalid_argument"_qs);
            // Just the beginning of the message is compared; the field in the details is compared
            // in full.
            QVERIFY(result.error->message.startsWith(u"Invalid argument for `params`: "_qs));
            QCOMPARE(result.error->details->toJsonBytes(), QByteArray("{\"field\":\"params\"}"));
            QVERIFY(m_calendar.calls.isEmpty());
        } else {
            QCOMPARE(errorOf(result), error);
        }
    }

    void passesListArguments()
    {
        // The end lies a month before the start. The calls below still reach the calendar, so the
        // dispatcher leaves the order of the dates to the provider.
        const QByteArray range =
                "\"start\":\"2026-03-01T10:00:00+02:00\",\"end\":\"2026-02-01T10:00:00Z\"";
        call(u"calendar.list_events"_qs, "{" + range + "}");
        // The default when no limit is given.
        QCOMPARE(m_calendar.limit, 500);
        QVERIFY(!m_calendar.calendarIDs && !m_calendar.query);
        call(u"calendar.list_events"_qs,
             "{" + range + ",\"limit\":-1,\"calendar_ids\":[],\"query\":\"q\"}");
        // Passed on as it is, neither raised to zero nor replaced by the default.
        QCOMPARE(m_calendar.limit, -1);
        // An empty list stays an empty list and does not turn into "no filter".
        QCOMPARE(m_calendar.calendarIDs, std::optional<QStringList>(QStringList()));
        QCOMPARE(m_calendar.query, std::optional<QString>(u"q"_qs));
        // A JSON null means the same as leaving the key out. The call before left a list behind,
        // so the empty optional must come from this one.
        call(u"calendar.list_events"_qs, "{" + range + ",\"calendar_ids\":null}");
        QVERIFY(!m_calendar.calendarIDs);
    }

    void raisesThePermissionTimeout_data()
    {
        QTest::addColumn<qint64>("timeout");
        QTest::addColumn<qint64>("passed");
        // The calendar gets the larger of the request's timeout and 300000 ms: 30000 and -5 both
        // become 300000, while 300001 passes unchanged.
        QTest::newRow("default") << qint64(30000) << qint64(300000);
        QTest::newRow("negative") << qint64(-5) << qint64(300000);
        QTest::newRow("longer") << qint64(300001) << qint64(300001);
        QTest::newRow("ten minutes") << qint64(600000) << qint64(600000);
    }
    void raisesThePermissionTimeout()
    {
        QFETCH(qint64, timeout);
        QFETCH(qint64, passed);
        const RPCResult result = call(u"calendar.request_permission"_qs, "{}", timeout);
        QCOMPARE(m_calendar.permissionTimeout, passed);
        QCOMPARE(result.result->toJsonBytes(), QByteArray("{\"status\":\"granted\"}"));
        QCOMPARE(call(u"calendar.check_permission"_qs).result->toJsonBytes(),
                 QByteArray("{\"status\":\"write_only\"}"));
    }

    void checksUpdateScopes()
    {
        // The ID is missing as well, but the answer is about the scope, so this refusal comes
        // before the check for the other parameters.
        const RPCResult all = call(u"calendar.update_event"_qs, "{\"scope\":\"all\"}");
        QCOMPARE(all.error->message,
                 u"update_event does not accept scope=\"all\"; use \"this\" or "
                 "\"this_and_future\". To replace an entire series, call "
                 "delete_event(scope=all) followed by create_event."_qs);
        QCOMPARE(all.error->details->toJsonBytes(), QByteArray("{\"field\":\"scope\"}"));
        // Scopes are case-sensitive: "ALL" is an unknown scope and does not get the special
        // message for "all".
        const RPCResult upper =
                call(u"calendar.update_event"_qs, "{\"id\":\"e\",\"scope\":\"ALL\"}");
        QCOMPARE(upper.error->message, u"Invalid argument for `scope`: unknown scope ALL"_qs);
        // A scope of the wrong type fails while the parameters are read, so the error names
        // `params` and not `scope`.
        const RPCResult number = call(u"calendar.update_event"_qs, "{\"id\":\"e\",\"scope\":1}");
        QCOMPARE(number.error->details->toJsonBytes(), QByteArray("{\"field\":\"params\"}"));
        QVERIFY(m_calendar.calls.isEmpty());

        const RPCResult plain =
                call(u"calendar.update_event"_qs, "{\"id\":\"e\",\"scope\":\"this\"}");
        QVERIFY(plain.ok);
        // Only the ID and the scope were sent, so the patch must be empty and the recurrence must
        // not be cleared.
        QCOMPARE(m_calendar.patch, EventPatch {});
        QVERIFY(!m_calendar.clearRecurrence);
        QCOMPARE(m_calendar.scope, std::optional(EventScope::thisEvent));

        // Deleting accepts the scope that updating refuses.
        QVERIFY(call(u"calendar.delete_event"_qs, "{\"id\":\"e\",\"scope\":\"all\"}").ok);
        QCOMPARE(m_calendar.scope, std::optional(EventScope::all));
        // There is no default scope for a deletion; leaving it out is an error in the parameters.
        QCOMPARE(call(u"calendar.delete_event"_qs, "{\"id\":\"e\"}").error->details->toJsonBytes(),
                 QByteArray("{\"field\":\"params\"}"));
    }

    void reportsProviderFailures()
    {
        // An error thrown by the provider becomes the answer's error, with its code, identifier
        // and message.
        m_calendar.failWith = CalendarRPCError::notFound(u"evt-9"_qs);
        const RPCResult result = call(u"calendar.get_event"_qs, "{\"id\":\"evt-9\"}");
        QCOMPARE(errorOf(result),
                 QByteArray("{\"code\":\"not_found\",\"details\":{\"identifier\":\"evt-9\"},"
                            "\"message\":\"Calendar or event not found: evt-9\","
                            "\"retriable\":false}"));
        // The create call below uses the same calendar and would otherwise fail with the same
        // error.
        m_calendar.failWith.reset();
        // "a" and "b" are no dates, yet the event is created: unlike list_events, this method
        // hands the texts on without checking them as RFC 3339.
        const RPCResult created = call(u"calendar.create_event"_qs,
                                       "{\"title\":\"T\",\"start\":\"a\",\"end\":\"b\"}");
        QCOMPARE(created.result->toJsonBytes(),
                 QByteArray("{\"id\":\"new\",\"invitations_sent\":false,"
                            "\"pending_remote_sync\":true}"));
        QCOMPARE(call(u"calendar.list_sources"_qs).result->value(u"sources"_qs).toArray().size(),
                 1);
    }
};

QTEST_GUILESS_MAIN(TestRPCDispatcher)
#include "tst_rpc_dispatcher.moc"
