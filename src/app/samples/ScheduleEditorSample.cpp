/*
 * Builds the schedule editor's sample values from literals. Both functions are static and make a
 * fresh value on each call, so there is no state to keep in step.
 */
#include "app/samples/ScheduleEditorSample.h"

namespace vantor::app {

ScheduleAgentList ScheduleEditorSample::agents()
{
    // std::nullopt marks an agent without a display name, as for "ops".
    const auto agent = [](QString name, std::optional<QString> displayName) {
        DaemonAgent out;
        out.name = std::move(name);
        out.displayName = std::move(displayName);
        return out;
    };
    return {{agent(u"researcher"_qs, u"Research Assistant"_qs), agent(u"writer"_qs, u"Writer"_qs),
             agent(u"ops"_qs, std::nullopt)}};
}

ScheduleDetailState ScheduleEditorSample::slackSchedule()
{
    Schedule schedule;
    schedule.id = u"sch-slack"_qs;
    // Has to be one of the names in agents() for the editor to find it there.
    schedule.agent = u"researcher"_qs;
    // Minute 30, hour 9, Monday to Friday: 09:30 on weekdays.
    schedule.cron = u"30 9 * * 1-5"_qs;
    schedule.prompt = u"Post a short summary of yesterday's support tickets to the channel: the "
                      "three most common issues and anything still open for more than two days."_qs;
    schedule.enabled = true;
    schedule.syncStatus = u"synced"_qs;
    schedule.stateful = true;
    schedule.createdFromSource = u"slack"_qs;
    // Only the schedule is set; the rest of the state keeps its defaults.
    ScheduleDetailState out;
    out.schedule = std::move(schedule);
    return out;
}

} // namespace vantor::app
