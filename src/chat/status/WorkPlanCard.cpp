/*
 * Keeps a copy of the current session's plan and turns it into the counts, texts and step rows
 * that a view binds to. Model signals drive it: when the plans or the current session change,
 * reload() compares, stores and announces, while a change of a collapse choice only announces
 * collapsedChanged. Counts and the summary are worked out from the stored copy on each read, so
 * there is no cached number to keep in step with it.
 */
#include "chat/status/WorkPlanCard.h"

#include "chat/model/DaemonChatViewModel.h"
#include "core/WorkPlanPresentation.h"

namespace vantor {

namespace {

// Only the lifecycle and the status words, in step order, go into the presentation; the step texts
// have no part in the counts.
WorkPlanPresentation presentationOf(const DaemonWorkPlan &plan)
{
    QStringList statuses;
    statuses.reserve(plan.steps.size());
    for (const DaemonWorkPlanStep &step : plan.steps)
        statuses.append(step.status);
    return WorkPlanPresentation(plan.lifecycle, statuses);
}

} // namespace

WorkPlanCard::WorkPlanCard(QObject *parent)
    : QObject(parent)
{
}

DaemonChatViewModel *WorkPlanCard::viewModel() const
{
    return m_model.data();
}

void WorkPlanCard::setViewModel(DaemonChatViewModel *model)
{
    if (m_model == model)
        return;
    // The old connections go first, or a change in the previous model would still reload this
    // card.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_model = model;
    if (model) {
        const auto reloadPlan = [this] { reload(); };
        const auto collapse = [this] { Q_EMIT collapsedChanged(); };
        // The card is the context object of each connection, so the lambdas that capture it are
        // not called once it is destroyed.
        m_connections = {
                connect(model->workPlans(), &ChatWorkPlans::workPlansBySessionChanged, this,
                        reloadPlan),
                connect(model, &DaemonChatViewModel::currentSessionIDChanged, this, reloadPlan),
                connect(model->workPlans(), &ChatWorkPlans::workPlanCollapseOverridesChanged, this,
                        collapse)};
    }
    Q_EMIT viewModelChanged();
    // This runs after viewModelChanged, so handlers of that signal still read the previous plan.
    // With a null model it clears the plan and the rows.
    reload();
}

void WorkPlanCard::reload()
{
    std::optional<DaemonWorkPlan> plan = m_model ? m_model->currentWorkPlan() : std::nullopt;
    // Plans are compared as whole values, so a signal that leaves this session's plan as it was
    // touches no row and announces nothing. Two sessions without a plan also compare equal.
    if (plan == m_plan)
        return;
    m_plan = std::move(plan);
    QList<WorkPlanStepRowData> rows;
    if (m_plan) {
        for (const DaemonWorkPlanStep &step : m_plan->steps)
            rows.append({step.content, step.status, markName(step.status),
                         statusText(step.status) + QStringLiteral(": ") + step.content});
    }
    // The rows are in place before planChanged goes out, so a handler finds steps that match the
    // counts. Without a plan the list becomes empty.
    m_steps.setRows(rows);
    Q_EMIT planChanged();
    // The collapse choice belongs to a plan, so another plan can change collapsed() with no choice
    // having changed.
    Q_EMIT collapsedChanged();
}

int WorkPlanCard::completed() const
{
    return m_plan ? int(presentationOf(*m_plan).completed) : 0;
}

int WorkPlanCard::total() const
{
    return m_plan ? int(m_plan->steps.size()) : 0;
}

double WorkPlanCard::progress() const
{
    return m_plan ? presentationOf(*m_plan).progressFraction() : 0;
}

QString WorkPlanCard::markName(const QString &status)
{
    switch (WorkPlanPresentation::stepMarkFor(status)) {
    case WorkPlanPresentation::StepMark::completed:
        return QStringLiteral("completed");
    case WorkPlanPresentation::StepMark::inProgress:
        return QStringLiteral("inProgress");
    case WorkPlanPresentation::StepMark::pending:
        break;
    }
    return QStringLiteral("pending");
}

QString WorkPlanCard::statusText(const QString &status)
{
    switch (WorkPlanPresentation::stepMarkFor(status)) {
    case WorkPlanPresentation::StepMark::completed:
        return qtTrId("WorkPlan.Status.Completed");
    case WorkPlanPresentation::StepMark::inProgress:
        return qtTrId("WorkPlan.Status.InProgress");
    case WorkPlanPresentation::StepMark::pending:
        break;
    }
    return qtTrId("WorkPlan.Status.Pending");
}

QString WorkPlanCard::summaryOf(const DaemonWorkPlan &plan)
{
    const WorkPlanPresentation presentation = presentationOf(plan);
    // The lowest-numbered place marker takes the completed count and the next one the total.
    QString summary = qtTrId("WorkPlan.Accessibility.Summary")
                              .arg(presentation.completed)
                              .arg(presentation.total);
    for (const DaemonWorkPlanStep &step : plan.steps) {
        if (WorkPlanPresentation::stepMarkFor(step.status)
            == WorkPlanPresentation::StepMark::inProgress) {
            summary += QStringLiteral(", ") + qtTrId("WorkPlan.Status.InProgress")
                    + QStringLiteral(": ") + step.content;
            // Only the first step in progress is named: with A completed and both B and C in
            // progress, the summary ends with B.
            break;
        }
    }
    return summary;
}

QString WorkPlanCard::summary() const
{
    return m_plan ? summaryOf(*m_plan) : QString();
}

bool WorkPlanCard::collapsed() const
{
    // Without a model or a plan the card counts as expanded.
    return m_model && m_plan && m_model->workPlans()->isWorkPlanCollapsed(*m_plan);
}

void WorkPlanCard::toggleCollapsed()
{
    if (!m_model || !m_plan)
        return;
    // The model is asked at the time of the click and the opposite is stored under the plan's id.
    // collapsedChanged is left to the connection made in setViewModel.
    m_model->workPlans()->setWorkPlanCollapsed(!m_model->workPlans()->isWorkPlanCollapsed(*m_plan),
                                               m_plan->planId);
}

} // namespace vantor
