#pragma once

#include "chat/model/ObservedProperty.h"
#include "engine/records/DaemonWorkPlan.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace vantor {

// The work plans the engine reports for conversations, one table per chat
// session model, which owns it: each session's newest plan (a later
// revision of the same plan replaces it, another plan drops what was kept of
// the old one), the plans the person collapsed or expanded, and those closed
// on this side because their turn ended before the engine finished them.
//
// Who calls it: the engine-event dispatch and the open of a session hand it
// plans; the end of a turn closes them; the work plan card, the samples and
// the tests reach it through the chat model's workPlans(); the messages
// pane, the work plan card and the task inspector follow its three
// properties here. It knows nothing of the model.
class ChatWorkPlans : public QObject
{
    Q_OBJECT

public:
    using OptionalString = std::optional<QString>;
    using WorkPlanMap = QHash<QString, DaemonWorkPlan>;
    using BoolMap = QHash<QString, bool>;
    using StringSet = QSet<QString>;

    ChatWorkPlans();
    ~ChatWorkPlans() override;

    // By session id; the collapse overrides and closed marks by plan id.
    VD_OBSERVED(ChatWorkPlans, WorkPlanMap, workPlansBySession, WorkPlansBySession);
    VD_OBSERVED(ChatWorkPlans, BoolMap, workPlanCollapseOverrides, WorkPlanCollapseOverrides);
    VD_OBSERVED(ChatWorkPlans, StringSet, workPlanLocallyClosedPlanIDs,
                WorkPlanLocallyClosedPlanIDs);

public:
    void applyWorkPlanUpdate(const DaemonWorkPlan &plan, const QString &sessionID);
    void clearWorkPlan(const QString &sessionID);
    // A plan still running when its turn ended shows as closed; none, a
    // finished or a stopped plan is left alone.
    void markWorkPlanLocallyClosed(const OptionalString &sessionID);
    void setWorkPlanCollapsed(bool collapsed, const QString &planID);
    // The person's choice, else collapsed once the plan is complete.
    bool isWorkPlanCollapsed(const DaemonWorkPlan &plan) const;

Q_SIGNALS:
    void workPlansBySessionChanged();
    void workPlanCollapseOverridesChanged();
    void workPlanLocallyClosedPlanIDsChanged();
};

} // namespace vantor
