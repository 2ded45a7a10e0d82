#include "chat/sidebar/ProjectEntityGrouping.h"

namespace vantor::ProjectEntityGrouping {

QString projectKey(const std::optional<QString> &projectID)
{
    return projectID && !projectID->isEmpty() ? *projectID : unfiledProjectKey;
}

void accumulate(const QList<SessionRow> &rows, SessionRowList list,
                QHash<QString, Accumulator> &accumulators)
{
    accumulateRows<QString>(rows, list, accumulators,
                            [](const SessionRow &row) { return projectKey(row.projectID); });
}

QDateTime latestActivity(const QList<SessionRow> &drafts, const QList<SessionRow> &inProgress,
                         const QList<SessionRow> &recent)
{
    return latestRowActivity(drafts, inProgress, recent);
}

} // namespace vantor::ProjectEntityGrouping
