#include "app/samples/ScheduleEditorSample.h"

namespace vantor::app {

ScheduleDetailState ScheduleEditorSample::slackSchedule()
{
    Schedule schedule;
    schedule.id = u"sch-slack"_qs;
    schedule.agent = u"researcher"_qs;
    schedule.cron = u"30 9 * * 1-5"_qs;
    schedule.prompt = u"Post a short summary of yesterday's support tickets to the channel: the "
                      "three most common issues and anything still open for more than two days."_qs;
    schedule.enabled = true;
    schedule.syncStatus = u"synced"_qs;
    schedule.stateful = true;
    schedule.createdFromSource = u"slack"_qs;
    ScheduleDetailState out;
    out.schedule = std::move(schedule);
    return out;
}

} // namespace vantor::app
