/*
 * Condenses a plan's status texts into a state and two counts, from which progress and the initial
 * folding are derived. The static functions keep no state, so a caller passes in what is on show.
 */
#include "core/WorkPlanPresentation.h"

#include <algorithm>

namespace vantor {

WorkPlanPresentation::WorkPlanPresentation(const QString &lifecycleText,
                                           const QStringList &stepStatuses)
    : lifecycle(lifecycleFor(lifecycleText))
    , completed(std::count(stepStatuses.begin(), stepStatuses.end(), u"completed"_qs))
    , total(stepStatuses.size())
{
}

WorkPlanPresentation::WorkPlanPresentation(Lifecycle lifecycle, qint64 completed, qint64 total)
    : lifecycle(lifecycle)
    , completed(completed)
    , total(total)
{
}

WorkPlanPresentation::Lifecycle WorkPlanPresentation::lifecycleFor(const QString &text)
{
    if (text == u"completed")
        return Lifecycle::completed;
    if (text == u"stopped")
        return Lifecycle::stopped;
    return Lifecycle::active;
}

WorkPlanPresentation::StepMark WorkPlanPresentation::stepMarkFor(const QString &text)
{
    if (text == u"completed")
        return StepMark::completed;
    if (text == u"in_progress")
        return StepMark::inProgress;
    return StepMark::pending;
}

double WorkPlanPresentation::progressFraction() const
{
    if (total <= 0)
        return 0;
    // 3 of 4 gives 0.75; the clamp holds counts that disagree, such as 5 of 4, at 1.
    return std::clamp(double(completed) / double(total), 0.0, 1.0);
}

bool WorkPlanPresentation::isExpandedByDefault() const
{
    // A stopped plan stays expanded like an active one.
    return lifecycle != Lifecycle::completed;
}

bool WorkPlanPresentation::acceptsRevision(quint64 incomingRevision, const QString &incomingPlanID,
                                           std::optional<quint64> currentRevision,
                                           const std::optional<QString> &currentPlanID)
{
    // With either half of the current pair absent there is nothing to compare against.
    if (!currentRevision || !currentPlanID)
        return true;
    // Revisions are compared only within one plan: at revision 5, an incoming 5 or 4 is refused
    // and 6 accepted, while another plan may start again at 1.
    if (*currentPlanID == incomingPlanID)
        return *currentRevision < incomingRevision;
    return true;
}

} // namespace vantor
