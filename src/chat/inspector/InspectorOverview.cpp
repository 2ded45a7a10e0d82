/*
 * Builds the Overview tab's values from a task's context, its optional work plan and the current
 * time. make() gathers everything into an InspectorOverview, using stepMark(), statusFor() and
 * relativeUpdateText() for the derived parts. state() then flattens the result for QML and leaves
 * out the steps. The time is passed in rather than read here, so a caller that wants a fresh "ago"
 * text has to call make() again.
 */
#include "chat/inspector/InspectorOverview.h"

#include "chat/planners/TaskStatusPresentation.h"
#include "core/RelativeDate.h"
#include "core/WorkPlanPresentation.h"

#include <QCoreApplication>
#include <QLocale>

namespace vantor {

InspectorOverview::StepMark InspectorOverview::stepMark(const QString &status)
{
    // The match is exact and case-sensitive: "Complete" would count as not started.
    if (status == u"complete" || status == u"completed")
        return StepMark::complete;
    if (status == u"in_progress")
        return StepMark::inProgress;
    return StepMark::notStarted;
}

InspectorOverview::Status InspectorOverview::statusFor(const TaskInspectorContext &context)
{
    // Checked before the state, so a draft shows as a draft whatever its context's state says.
    if (context.isDraft)
        return {qtTrId("TaskInspector.Draft"), u"square.and.pencil"_qs,
                design::ColorToken::vdTextSecondary};
    const TaskStatusPresentation p = statusPresentation(context.state);
    return {p.label, p.systemImage, p.tint};
}

QString InspectorOverview::relativeUpdateText(const QDateTime &updated, const QDateTime &now)
{
    return RelativeDate::format(updated, now);
}

InspectorOverview InspectorOverview::make(const TaskInspectorContext &context,
                                          const std::optional<DaemonWorkPlan> &workPlan,
                                          const QDateTime &now)
{
    InspectorOverview overview;
    overview.status = statusFor(context);
    overview.agentName = context.agentName;
    overview.artifactCount = context.artifactCount;
    overview.sourceCount = context.sourceCount;
    // Only a missing folder gets the placeholder; one that is present but empty is shown as it is.
    overview.folderText = context.folder ? *context.folder : qtTrId("TaskInspector.NotSet");
    overview.sessionText = context.sessionID ? *context.sessionID : qtTrId("TaskInspector.Draft");
    if (workPlan) {
        Plan plan;
        plan.steps.reserve(workPlan->steps.size());
        for (qsizetype i = 0; i < workPlan->steps.size(); ++i) {
            const DaemonWorkPlanStep &step = workPlan->steps.at(i);
            const StepMark mark = stepMark(step.status);
            // The index becomes the step's position, which InspectorPlanStepModel uses as the
            // row's key.
            plan.steps.append({i, step.content, mark});
            if (mark == StepMark::complete)
                ++plan.completed;
        }
        // Counts all steps, whatever their marks. With the statuses "completed", "in_progress" and
        // "pending", completed is 1 and total is 3.
        plan.total = workPlan->steps.size();
        plan.stopped = WorkPlanPresentation::lifecycleFor(workPlan->lifecycle)
                == WorkPlanPresentation::Lifecycle::stopped;
        if (plan.stopped) {
            // Filled by hand: a string table without both places still shows.
            QString text = qtTrId("WorkPlan.StoppedAfter");
            // With 2 of 5 steps done, "%1" becomes "2" and "%2" becomes "5". The first replacement
            // inserts digits only, so it cannot create a second "%2".
            text.replace(u"%1"_qs, QString::number(plan.completed));
            text.replace(u"%2"_qs, QString::number(plan.total));
            plan.stoppedText = text;
        }
        // Without an update time the text stays empty.
        if (const std::optional<QDateTime> updated = workPlan->updatedDate())
            plan.updateText = relativeUpdateText(*updated, now);
        plan.explanation = workPlan->explanation.value_or(QString());
        // Moved in last, once every field is filled; `plan` must not be read after this. Without a
        // work plan the optional stays empty, and state() reports hasPlan as false.
        overview.plan = std::move(plan);
    }
    return overview;
}

InspectorOverviewState InspectorOverview::state() const
{
    InspectorOverviewState out;
    out.statusLabel = status.label;
    out.statusSymbol = status.symbol;
    // QML gets the token's name instead of the enum value.
    out.statusTint = design::tokenName(status.tint);
    out.agentName = agentName;
    out.artifactCount = artifactCount;
    out.sourceCount = sourceCount;
    out.folderText = folderText;
    out.sessionText = sessionText;
    out.hasPlan = plan.has_value();
    // The completed and total counts are not passed on; they reach QML only inside the stopped
    // text. Without a plan these fields keep their defaults.
    if (plan) {
        out.planStopped = plan->stopped;
        out.planStoppedText = plan->stoppedText;
        out.planUpdateText = plan->updateText;
        out.planExplanation = plan->explanation;
    }
    return out;
}

} // namespace vantor
