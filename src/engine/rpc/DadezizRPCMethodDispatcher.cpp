/*
 * Answers one RPC request with exactly one result, success or failure. The two system methods are
 * answered directly; other known methods go to calendarCall, which reads the parameters, awaits
 * the CalendarProviding object and converts its answer to JSON. Parameter reading and the
 * conversion of records run on the worker pool. Faults inside calendarCall travel as exceptions,
 * and dispatch turns them into failures that carry the request's ID. The dispatcher holds only
 * pointers to the calendar and the clock, so both must outlive it and the tasks it has started.
 */
#include "engine/rpc/DadezizRPCMethodDispatcher.h"

#include "engine/rpc/PoolCall.h"
#include "platform/Clock.h"
#include "platform/WorkerPool.h"

#include <QSysInfo>

#include <QCoroFuture>

#include <exception>

namespace vantor {

namespace {

namespace Method = ProtocolConstants::Method;

// The record is moved into the job, so the job doesn't depend on variables of the coroutine that
// started it.
template<typename T>
QFuture<PoolOutcome<JSONValue>> toValue(T record)
{
    return runOnPool(&platform::workerPool(),
                     [record = std::move(record)] { return JSONValue::fromRecord(record); });
}

// The job works on its own copy of the parameters. T supplies the fromJson that defines which
// members are read.
template<typename T>
QFuture<PoolOutcome<T>> readParams(const JSONValue &params)
{
    return runOnPool(&platform::workerPool(), [params] { return params.toRecord<T>(); });
}

RPCResult success(const QString &id, JSONValue result)
{
    return {id, true, std::move(result), std::nullopt};
}

// Clears the retriable flag whatever the caller passed, so no failure built here invites a retry.
RPCResult failure(const QString &id, RPCError error)
{
    error.retriable = false;
    return {id, false, std::nullopt, std::move(error)};
}

// The field name ends up in the message and in the details. A start of "tomorrow" fails with
// "Invalid argument for `start`: expected RFC 3339 with zone offset".
QDateTime timestamp(const QString &text, const QString &field)
{
    const std::optional<QDateTime> instant = json::tryParseEngineDate(text);
    if (!instant)
        throw CalendarRPCError::invalidArgument(
                field, QStringLiteral("expected RFC 3339 with zone offset"));
    return *instant;
}

// Accepts all three scopes. For updates "all" never gets this far, since dispatch refuses it
// earlier; for deletions it is a normal value.
EventScope scopeOf(const QString &word)
{
    const std::optional<EventScope> scope = eventScopeFromWord(word);
    if (!scope)
        throw CalendarRPCError::invalidArgument(QStringLiteral("scope"),
                                                QStringLiteral("unknown scope ") + word);
    return *scope;
}

// Shared by the check and the request for permission, so both answer in the same shape.
JSONValue statusValue(CalendarPermissionStatus status)
{
    return JSONValue::Object {{u"status"_qs, toWord(status)}};
}

struct ListEventsParams
{
    QString start;
    QString end;
    std::optional<QStringList> calendarIDs;
    std::optional<QString> query;
    std::optional<qint64> limit;

    static ListEventsParams fromJson(const json::Reader &r)
    {
        return {r.string(u"start"), r.string(u"end"), r.optStringList(u"calendar_ids"),
                r.optString(u"query"), r.optInt64(u"limit")};
    }
};

struct GetEventParams
{
    QString id;
    static GetEventParams fromJson(const json::Reader &r) { return {r.string(u"id")}; }
};

// A request may carry a patch, the clear_recurrence flag, both or neither. An absent patch stays
// nullopt here and is replaced by an empty one when the calendar is called.
struct UpdateEventParams
{
    QString id;
    QString scope;
    std::optional<EventPatch> patch;
    std::optional<bool> clearRecurrence;

    static UpdateEventParams fromJson(const json::Reader &r)
    {
        // The patch is a nested object, so its place is held by nullopt and filled below when the
        // key is present.
        UpdateEventParams params {r.string(u"id"), r.string(u"scope"), std::nullopt,
                                  r.optBool(u"clear_recurrence")};
        if (const std::optional<json::Reader> patch = r.optObject(u"patch"))
            params.patch = EventPatch::fromJson(*patch);
        return params;
    }
};

struct DeleteEventParams
{
    QString id;
    QString scope;
    static DeleteEventParams fromJson(const json::Reader &r)
    {
        return {r.string(u"id"), r.string(u"scope")};
    }
};

} // namespace

// The system name is fixed; the version text is the product name that Qt reports for the running
// system.
DadezizRPCMethodDispatcher::Platform DadezizRPCMethodDispatcher::Platform::host(QString appVersion)
{
    return {QStringLiteral("Linux"), QSysInfo::prettyProductName(), std::move(appVersion)};
}

JSONValue DadezizRPCMethodDispatcher::Platform::toJSONValue() const
{
    return JSONValue::Object {
            {u"os"_qs, os}, {u"os_version"_qs, osVersion}, {u"app_version"_qs, appVersion}};
}

// Uses the system clock. The other constructor takes any clock, which decides the server_time that
// a ping returns.
DadezizRPCMethodDispatcher::DadezizRPCMethodDispatcher(CalendarProviding &calendar,
                                                       Platform platform)
    : DadezizRPCMethodDispatcher(calendar, std::move(platform), platform::Clock::system())
{
}

DadezizRPCMethodDispatcher::DadezizRPCMethodDispatcher(CalendarProviding &calendar,
                                                       Platform platform, platform::Clock &clock)
    : m_calendar(&calendar)
    , m_platform(std::move(platform))
    , m_clock(&clock)
{
}

QString DadezizRPCMethodDispatcher::updateScopeAllMessage()
{
    return QStringLiteral("update_event does not accept scope=\"all\"; use \"this\" or "
                          "\"this_and_future\". To replace an entire series, call "
                          "delete_event(scope=all) followed by create_event.");
}

// Gives a permission request at least 300000 ms, whatever the caller's own timeout. A request with
// 30000 waits 300000, and one with 600000 keeps its 600000.
qint64 DadezizRPCMethodDispatcher::permissionTimeoutMs(qint64 requestTimeoutMs)
{
    return std::max<qint64>(requestTimeoutMs, 300000);
}

// The request is taken by value so that it lives in the coroutine frame; the reference to its
// method and the references given to calendarCall stay valid across each suspension. The
// dispatcher itself isn't copied and must exist until the task ends.
QCoro::Task<RPCResult> DadezizRPCMethodDispatcher::dispatch(RPCRequest request) const
{
    const QString &method = request.method;
    if (method == Method::systemPing) {
        // A missing echo, or one that isn't a string, is answered with an empty pong instead of an
        // error.
        const JSONValue echo = request.params.value(u"echo"_qs);
        co_return success(
                request.requestID,
                JSONValue::Object {{u"pong"_qs, echo.isString() ? echo.toString() : QString()},
                                   {u"server_time"_qs, json::formatInternetDate(m_clock->now())}});
    }
    // Reports the same list that the check for unknown methods uses, so what is advertised and
    // what is accepted can't drift apart.
    if (method == Method::systemCapabilities) {
        JSONValue::Array methods;
        for (const QString &name : Method::all())
            methods << JSONValue(name);
        co_return success(
                request.requestID,
                JSONValue::Object {{u"version"_qs, ProtocolConstants::protocolVersion.toString()},
                                   {u"methods"_qs, methods},
                                   {u"platform"_qs, m_platform.toJSONValue()}});
    }
    // This check has to come before calendarCall, whose last branch treats any remaining name as a
    // deletion. A method added to Method::all() therefore needs its own branch there or an answer
    // above.
    if (!Method::all().contains(method)) {
        co_return failure(request.requestID,
                          {ProtocolConstants::ErrorCode::notFound.toString(),
                           QStringLiteral("Unknown method: ") + method, false, std::nullopt});
    }
    if (method == Method::calendarUpdateEvent) {
        // Refused before the parameters are read: it wins over any other fault.
        const JSONValue scope = request.params.value(u"scope"_qs);
        // Only the exact string is caught here. A scope that is missing, has another type or is an
        // unknown word passes on and is reported when the parameters are read or checked.
        if (scope.isString() && scope.toString() == ProtocolConstants::EventScope::all) {
            co_return failure(request.requestID,
                              {ProtocolConstants::ErrorCode::invalidArgument.toString(),
                               updateScopeAllMessage(), false,
                               JSONValue(JSONValue::Object {{u"field"_qs, u"scope"_qs}})});
        }
    }
    // Decides who is blamed for a decoding error: methods with parameters report invalid_argument
    // for "params", the others report internal_error.
    const bool readsParams = method == Method::calendarListEvents
            || method == Method::calendarGetEvent || method == Method::calendarCreateEvent
            || method == Method::calendarUpdateEvent || method == Method::calendarDeleteEvent;
    // Exceptions thrown in calendarCall come out of the co_await. Handlers are tried in order, so
    // the specific types must stay above std::exception, or a permission failure could lose its
    // own code and details.
    try {
        QCoro::Task<JSONValue> call = calendarCall(method, request);
        JSONValue value = co_await call;
        co_return success(request.requestID, std::move(value));
    } catch (const CalendarRPCError &error) {
        co_return failure(request.requestID, error.toRPCError());
    } catch (const json::DecodeError &error) {
        if (readsParams)
            co_return failure(
                    request.requestID,
                    CalendarRPCError::invalidArgument(u"params"_qs, error.message()).toRPCError());
        co_return failure(request.requestID,
                          CalendarRPCError::internalError(error.message()).toRPCError());
    } catch (const std::exception &error) {
        co_return failure(request.requestID,
                          CalendarRPCError::internalError(describeError(error)).toRPCError());
    } catch (...) {
        // Catches exceptions of any other type, so that the caller still gets a result with its
        // request ID.
        co_return failure(request.requestID,
                          CalendarRPCError::internalError(u"unknown failure"_qs).toRPCError());
    }
}

// Temporaries stay out of every co_await expression (see PoolCall.h).
QCoro::Task<JSONValue> DadezizRPCMethodDispatcher::calendarCall(const QString &method,
                                                                const RPCRequest &request) const
{
    // Both parameters are references into the frame of dispatch, which stays alive because it
    // awaits this task.
    CalendarProviding &calendar = *m_calendar;
    if (method == Method::calendarListSources) {
        QCoro::Task<QList<CalendarSource>> call = calendar.listSources();
        const QList<CalendarSource> sources = co_await call;
        // The sources are captured by value, so the job has its own list. The array is wrapped in
        // an object under "sources" instead of being returned bare.
        auto future = runOnPool(&platform::workerPool(), [sources] {
            JSONValue::Array array;
            array.reserve(sources.size());
            for (const CalendarSource &source : sources)
                array << JSONValue::fromRecord(source);
            return JSONValue(JSONValue::Object {{u"sources"_qs, array}});
        });
        auto value = co_await future;
        co_return value.take();
    }
    if (method == Method::calendarCheckPermission) {
        QCoro::Task<CalendarPermissionStatus> call = calendar.checkPermission();
        const CalendarPermissionStatus status = co_await call;
        co_return statusValue(status);
    }
    if (method == Method::calendarRequestPermission) {
        QCoro::Task<CalendarPermissionStatus> call =
                calendar.requestPermission(permissionTimeoutMs(request.timeoutMs));
        const CalendarPermissionStatus status = co_await call;
        co_return statusValue(status);
    }
    // Declared outside the branches because each one ends by starting a conversion, and the shared
    // code at the end awaits it. A new branch must assign it or return by itself.
    QFuture<PoolOutcome<JSONValue>> future;
    if (method == Method::calendarListEvents) {
        auto read = readParams<ListEventsParams>(request.params);
        auto outcome = co_await read;
        const ListEventsParams params = outcome.take();
        // The start is checked first, so when both times are unreadable the error names "start".
        // Their order relative to each other isn't checked here.
        const QDateTime start = timestamp(params.start, u"start"_qs);
        const QDateTime end = timestamp(params.end, u"end"_qs);
        // The default limit applies only when none was sent; a limit of 0 or below is handed on as
        // it is.
        QCoro::Task<CalendarEventList> call =
                calendar.listEvents(start, end, params.calendarIDs, params.query,
                                    params.limit.value_or(defaultListLimit));
        CalendarEventList list = co_await call;
        future = toValue(std::move(list));
    } else if (method == Method::calendarGetEvent) {
        auto read = readParams<GetEventParams>(request.params);
        auto outcome = co_await read;
        const GetEventParams params = outcome.take();
        QCoro::Task<CalendarEvent> call = calendar.getEvent(params.id);
        CalendarEvent event = co_await call;
        future = toValue(std::move(event));
    } else if (method == Method::calendarCreateEvent) {
        auto read = readParams<CalendarEventDraft>(request.params);
        auto outcome = co_await read;
        // The draft is passed on with its times still as text, so here an unreadable time is not
        // caught by timestamp() as it is for listings.
        QCoro::Task<WriteEventResult> call = calendar.createEvent(outcome.take());
        WriteEventResult written = co_await call;
        future = toValue(std::move(written));
    } else if (method == Method::calendarUpdateEvent) {
        auto read = readParams<UpdateEventParams>(request.params);
        auto outcome = co_await read;
        const UpdateEventParams params = outcome.take();
        const EventScope scope = scopeOf(params.scope);
        // Without a patch the calendar gets an empty one, which changes no member. This lets a
        // request with only clear_recurrence set work without an empty "patch" object.
        QCoro::Task<WriteEventResult> call =
                calendar.updateEvent(params.id, scope, params.patch.value_or(EventPatch {}),
                                     params.clearRecurrence.value_or(false));
        WriteEventResult written = co_await call;
        future = toValue(std::move(written));
    } else {
        // calendar.delete_event
        auto read = readParams<DeleteEventParams>(request.params);
        auto outcome = co_await read;
        const DeleteEventParams params = outcome.take();
        // The word is checked before the calendar is called, so an unknown scope deletes nothing.
        const EventScope scope = scopeOf(params.scope);
        QCoro::Task<DeleteEventResult> call = calendar.deleteEvent(params.id, scope);
        DeleteEventResult deleted = co_await call;
        future = toValue(std::move(deleted));
    }
    auto value = co_await future;
    co_return value.take();
}

} // namespace vantor
