/*
 * Turns engine JSON into a plan record with its list of steps. Status and lifecycle stay plain
 * text and are not checked against known values here, so a new word from the engine passes through
 * unchanged.
 */
#include "engine/DaemonWorkPlan.h"

#include "engine/EngineJson.h"

namespace vantor {

DaemonWorkPlanStep DaemonWorkPlanStep::fromJson(const json::Reader &reader)
{
    return {reader.string(u"content"), reader.string(u"status")};
}

DaemonWorkPlan DaemonWorkPlan::fromJson(const json::Reader &in)
{
    // Each pair sets a snake_case key beside its camelCase spelling. The reads below ask for the
    // snake_case one, so a new two-word field needs its pair here too.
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
