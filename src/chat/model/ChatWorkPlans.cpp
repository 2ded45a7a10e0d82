// The engine's work plans by session: newer revisions, plans that replace
// others, the person's collapse choice and plans closed when their turn ended.

#include "chat/model/ChatWorkPlans.h"

namespace vantor {

ChatWorkPlans::ChatWorkPlans() = default;

ChatWorkPlans::~ChatWorkPlans() = default;

void ChatWorkPlans::applyWorkPlanUpdate(const DaemonWorkPlan &plan, const QString &sessionID)
{
    const auto stored = m_workPlansBySession.constFind(sessionID);
    if (stored != m_workPlansBySession.cend()) {
        // Within one plan only a higher revision gets through: with revision 3 stored, an incoming
        // 3 or 2 is dropped and 4 is taken. A plan with another id is taken whatever its revision.
        if (stored->planId == plan.planId && stored->revision >= plan.revision)
            return;
        if (stored->planId != plan.planId) {
            // The collapse choice and closed mark are filed by plan id, so they would stay behind
            // for good once no session points to the old plan.
            const QString oldPlanID = stored->planId;
            if (m_workPlanCollapseOverrides.contains(oldPlanID))
                updateWorkPlanCollapseOverrides([&](BoolMap &map) { map.remove(oldPlanID); });
            if (m_workPlanLocallyClosedPlanIDs.contains(oldPlanID))
                updateWorkPlanLocallyClosedPlanIDs([&](StringSet &set) { set.remove(oldPlanID); });
        }
    }
    // An accepted update shows that the engine is still working on the plan, so the closed mark
    // set on this side is lifted.
    if (m_workPlanLocallyClosedPlanIDs.contains(plan.planId))
        updateWorkPlanLocallyClosedPlanIDs([&](StringSet &set) { set.remove(plan.planId); });
    updateWorkPlansBySession([&](WorkPlanMap &plans) { plans.insert(sessionID, plan); });
}

void ChatWorkPlans::clearWorkPlan(const QString &sessionID)
{
    const auto stored = m_workPlansBySession.constFind(sessionID);
    if (stored == m_workPlansBySession.cend())
        return;
    // Copied because removing the entry invalidates the iterator, and the id is still needed to
    // clear the two marks.
    const QString planID = stored->planId;
    updateWorkPlansBySession([&](WorkPlanMap &plans) { plans.remove(sessionID); });
    if (m_workPlanCollapseOverrides.contains(planID))
        updateWorkPlanCollapseOverrides([&](BoolMap &map) { map.remove(planID); });
    if (m_workPlanLocallyClosedPlanIDs.contains(planID))
        updateWorkPlanLocallyClosedPlanIDs([&](StringSet &set) { set.remove(planID); });
}

void ChatWorkPlans::markWorkPlanLocallyClosed(const OptionalString &sessionID)
{
    if (!sessionID)
        return;
    const auto stored = m_workPlansBySession.constFind(*sessionID);
    if (stored == m_workPlansBySession.cend())
        return;
    // The engine has already given these plans an end of their own, which a local mark would cover
    // up.
    if (stored->lifecycle == u"complete" || stored->lifecycle == u"stopped")
        return;
    if (m_workPlanLocallyClosedPlanIDs.contains(stored->planId))
        return;
    const QString planID = stored->planId;
    updateWorkPlanLocallyClosedPlanIDs([&](StringSet &set) { set.insert(planID); });
}

void ChatWorkPlans::setWorkPlanCollapsed(bool collapsed, const QString &planID)
{
    const auto stored = m_workPlanCollapseOverrides.constFind(planID);
    // An equal choice is not stored again, which spares a needless update. A first choice is
    // stored even if it matches the default, and from then on it outlasts a change of lifecycle.
    if (stored != m_workPlanCollapseOverrides.cend() && *stored == collapsed)
        return;
    updateWorkPlanCollapseOverrides([&](BoolMap &map) { map.insert(planID, collapsed); });
}

bool ChatWorkPlans::isWorkPlanCollapsed(const DaemonWorkPlan &plan) const
{
    const auto stored = m_workPlanCollapseOverrides.constFind(plan.planId);
    // A plan the person expanded stays expanded after it completes, because the stored false wins.
    // Without a choice, a running plan is open and folds up on "complete"; a stopped one stays
    // open.
    if (stored != m_workPlanCollapseOverrides.cend())
        return *stored;
    return plan.lifecycle == u"complete";
}

} // namespace vantor
