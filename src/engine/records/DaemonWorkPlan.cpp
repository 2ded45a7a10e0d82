#include "engine/records/DaemonWorkPlan.h"

#include "engine/records/EngineJson.h"

#include <QJsonArray>

#include <algorithm>

namespace vantor {

DaemonWorkPlanStep DaemonWorkPlanStep::fromJson(const json::Reader &reader)
{
    return {reader.string(u"content"), reader.string(u"status")};
}

QJsonObject DaemonWorkPlanStep::toJson() const
{
    return {{u"content"_qs, content}, {u"status"_qs, status}};
}

qsizetype DaemonWorkPlan::completedStepCount() const
{
    return std::count_if(steps.begin(), steps.end(), [](const DaemonWorkPlanStep &step) {
        return step.status == u"completed";
    });
}

std::optional<QDateTime> DaemonWorkPlan::updatedDate() const
{
    if (!updatedAt)
        return std::nullopt;
    try {
        return json::parseEngineDate(*updatedAt);
    } catch (const json::DecodeError &) {
        return std::nullopt;
    }
}

QJsonObject DaemonWorkPlan::toJson() const
{
    QJsonArray stepArray;
    for (const DaemonWorkPlanStep &step : steps)
        stepArray.append(step.toJson());
    QJsonObject out {{u"plan_id"_qs, planId},
                     {u"revision"_qs, qint64(revision)},
                     {u"lifecycle"_qs, lifecycle},
                     {u"steps"_qs, stepArray}};
    if (runId)
        out.insert(u"run_id"_qs, *runId);
    if (closeReason)
        out.insert(u"close_reason"_qs, *closeReason);
    if (explanation)
        out.insert(u"explanation"_qs, *explanation);
    if (updatedAt)
        out.insert(u"updated_at"_qs, *updatedAt);
    return out;
}

DaemonWorkPlan DaemonWorkPlan::fromJson(const json::Reader &in)
{
    const json::Reader r = engine::engineReader(in,
                                                {{u"plan_id", u"planId"},
                                                 {u"run_id", u"runId"},
                                                 {u"close_reason", u"closeReason"},
                                                 {u"updated_at", u"updatedAt"}});
    DaemonWorkPlan plan;
    plan.planId = r.string(u"plan_id");
    plan.runId = r.optString(u"run_id");
    plan.revision = r.uint64(u"revision");
    plan.lifecycle = r.string(u"lifecycle");
    plan.closeReason = r.optString(u"close_reason");
    plan.explanation = r.optString(u"explanation");
    plan.steps = r.objectList<DaemonWorkPlanStep>(u"steps", &DaemonWorkPlanStep::fromJson);
    plan.updatedAt = r.optString(u"updated_at");
    return plan;
}

} // namespace vantor
