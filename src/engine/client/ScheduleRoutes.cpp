#include "engine/client/DaemonClient.h"

namespace vantor {

namespace {

EnginePath schedulePath(const QString &id)
{
    return EnginePath(u"/schedules") / id;
}

} // namespace

QCoro::Task<QList<Schedule>> DaemonClient::listSchedules() const
{
    const SchedulesListResponse response =
            co_await get<SchedulesListResponse>(EnginePath(u"/schedules"));
    co_return response.schedules;
}

QCoro::Task<Schedule> DaemonClient::createSchedule(CreateScheduleRequest request) const
{
    co_return co_await postDecoding<Schedule>(EnginePath(u"/schedules"),
                                              QJsonValue(request.toJson()));
}

QCoro::Task<Schedule> DaemonClient::updateSchedule(QString id, UpdateScheduleRequest request) const
{
    co_return co_await patchDecoding<Schedule>(schedulePath(id), request.toJson());
}

QCoro::Task<> DaemonClient::deleteSchedule(QString id) const
{
    const QueryItems confirm {{u"confirm"_qs, u"true"_qs}};
    co_await deleteWithQuery(schedulePath(id), confirm);
}

QCoro::Task<ScheduleLastRun> DaemonClient::scheduleLastRun(QString id, qint64 maxTurns) const
{
    const QueryItems items {{u"max_turns"_qs, QString::number(maxTurns)}};
    co_return co_await getURL<ScheduleLastRun>(makeURL(schedulePath(id) / u"last-run"_qs, items));
}

} // namespace vantor
