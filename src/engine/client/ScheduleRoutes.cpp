/*
 * Turns each schedule operation into one exchange with the engine: a path is built, a shared
 * client helper sends the request, and the answer is decoded into a record. Listing and creating
 * use the collection path; the rest address one schedule by id. Arguments are taken by value,
 * since a reference could dangle while the coroutine is suspended.
 */
#include "engine/client/DaemonClient.h"

namespace vantor {

namespace {

// The id is joined as its own path step, so "abc" gives /schedules/abc.
EnginePath schedulePath(const QString &id)
{
    return EnginePath(u"/schedules") / id;
}

} // namespace

QCoro::Task<QList<Schedule>> DaemonClient::listSchedules() const
{
    // Tasks are named before they are awaited: GCC 12 mishandles temporaries
    // in co_await expressions.
    const EnginePath path(u"/schedules");
    QCoro::Task<SchedulesListResponse> reading = get<SchedulesListResponse>(path);
    const SchedulesListResponse response = co_await reading;
    co_return response.schedules;
}

QCoro::Task<Schedule> DaemonClient::createSchedule(CreateScheduleRequest request) const
{
    const EnginePath path(u"/schedules");
    const QJsonValue body(request.toJson());
    QCoro::Task<Schedule> creating = postDecoding<Schedule>(path, body);
    co_return co_await creating;
}

QCoro::Task<Schedule> DaemonClient::updateSchedule(QString id, UpdateScheduleRequest request) const
{
    const EnginePath path = schedulePath(id);
    const QJsonObject body = request.toJson();
    QCoro::Task<Schedule> updating = patchDecoding<Schedule>(path, body);
    co_return co_await updating;
}

QCoro::Task<> DaemonClient::deleteSchedule(QString id) const
{
    const EnginePath path = schedulePath(id);
    const QueryItems confirm {{u"confirm"_qs, u"true"_qs}};
    QCoro::Task<> deleting = deleteWithQuery(path, confirm);
    co_await deleting;
}

QCoro::Task<ScheduleLastRun> DaemonClient::scheduleLastRun(QString id, qint64 maxTurns) const
{
    // The turn count is passed on unclamped, so 20 becomes max_turns=20.
    const QueryItems items {{u"max_turns"_qs, QString::number(maxTurns)}};
    const QUrl url = makeURL(schedulePath(id) / u"last-run"_qs, items);
    QCoro::Task<ScheduleLastRun> reading = getURL<ScheduleLastRun>(url);
    co_return co_await reading;
}

} // namespace vantor
