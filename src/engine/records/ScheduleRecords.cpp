/*
 * Reads schedules and their last run from engine JSON and builds the bodies for creating and
 * updating a schedule. The request types only write, the list answer only reads, and the others go
 * both ways. Optional members without a value are left out of the object, which for an update
 * means that the body names just the changes. A last run nests its turns, converted one by one in
 * order.
 */
#include "engine/records/ScheduleRecords.h"

#include "engine/records/EngineJson.h"

#include <QJsonArray>

namespace vantor {

using engine::engineDateValue;
using engine::engineReader;

Schedule Schedule::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    Schedule s;
    s.id = r.string(u"id");
    s.agent = r.string(u"agent");
    s.cron = r.string(u"cron");
    s.prompt = r.string(u"prompt");
    s.enabled = r.boolean(u"enabled");
    s.syncStatus = r.string(u"sync_status");
    s.createdAt = r.engineDate(u"created_at");
    s.stateful = r.optBool(u"stateful");
    // A flag when read, but both request types carry broadcast as a text under the same key, so
    // this member cannot be copied into a request unchanged.
    s.broadcast = r.optBool(u"broadcast");
    s.createdFromSource = r.optString(u"created_from_source");
    return s;
}

QJsonObject Schedule::toJson() const
{
    QJsonObject o;
    o.insert(u"id", id);
    o.insert(u"agent", agent);
    o.insert(u"cron", cron);
    o.insert(u"prompt", prompt);
    o.insert(u"enabled", enabled);
    o.insert(u"sync_status", syncStatus);
    o.insert(u"created_at", engineDateValue(createdAt));
    json::insertIfPresent(o, u"stateful", stateful);
    json::insertIfPresent(o, u"broadcast", broadcast);
    json::insertIfPresent(o, u"created_from_source", createdFromSource);
    return o;
}

QJsonObject CreateScheduleRequest::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"agent", agent);
    // cron and prompt are plain strings, so they are inserted even when empty.
    o.insert(u"cron", cron);
    o.insert(u"prompt", prompt);
    json::insertIfPresent(o, u"stateful", stateful);
    json::insertIfPresent(o, u"broadcast", broadcast);
    json::insertIfPresent(o, u"created_from_source", createdFromSource);
    return o;
}

QJsonObject UpdateScheduleRequest::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"cron", cron);
    json::insertIfPresent(o, u"prompt", prompt);
    // A false counts as a value: an update holding only enabled = false gives {"enabled":false},
    // while an unset member keeps the key out.
    json::insertIfPresent(o, u"enabled", enabled);
    json::insertIfPresent(o, u"stateful", stateful);
    json::insertIfPresent(o, u"broadcast", broadcast);
    return o;
}

ScheduleLastRunTurn ScheduleLastRunTurn::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // role and text share a type and are matched by position; swapped, they would still compile.
    return {r.string(u"role"), r.string(u"text")};
}

QJsonObject ScheduleLastRunTurn::toJson() const
{
    return {{u"role"_qs, role}, {u"text"_qs, text}};
}

ScheduleLastRun ScheduleLastRun::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    ScheduleLastRun run;
    // Optional, unlike a schedule's created_at: toJson tests it before unwrapping and omits the
    // key when there is no date.
    run.lastRunAt = r.optEngineDate(u"last_run_at");
    run.sessionId = r.string(u"session_id");
    run.agentName = r.string(u"agent_name");
    run.turns = r.objectList<ScheduleLastRunTurn>(u"turns", &ScheduleLastRunTurn::fromJson);
    return run;
}

QJsonObject ScheduleLastRun::toJson() const
{
    QJsonObject o;
    if (lastRunAt)
        o.insert(u"last_run_at", engineDateValue(*lastRunAt));
    o.insert(u"session_id", sessionId);
    o.insert(u"agent_name", agentName);
    QJsonArray list;
    for (const ScheduleLastRunTurn &turn : turns)
        list.append(turn.toJson());
    // Written even when there are no turns, as an empty array.
    o.insert(u"turns", list);
    return o;
}

SchedulesListResponse SchedulesListResponse::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.readableObjectList<Schedule>(u"schedules", &Schedule::fromJson, u"schedule")};
}

} // namespace vantor
