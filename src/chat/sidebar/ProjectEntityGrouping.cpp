/*
 * Builds the sidebar's project groups in two steps. accumulate() files the rows of one list into a
 * hash under the key that projectKey() gives, and makeGroup() then joins one key's rows with what
 * is known of its project. Keys passed to makeGroup() must follow projectKey(), or the group
 * misses its rows.
 */
#include "chat/sidebar/ProjectEntityGrouping.h"

#include <algorithm>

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

ProjectEntityGroup makeGroup(const QString &key, const QHash<QString, Accumulator> &accumulators,
                             const QHash<QString, ProjectEntity> &projectsByID)
{
    // A key without rows gives an empty accumulator, so a known project still gets its group.
    const Accumulator rows = accumulators.value(key);
    const auto project = projectsByID.constFind(key);
    const bool known = project != projectsByID.cend();

    ProjectEntityGroup group;
    group.id = key;
    // The marker is tested first: its title stays even for a project that
    // happens to carry the marker as its id.
    if (key == unfiledProjectKey)
        group.title = qtTrId("Sidebar.ProjectEntity.NoProject");
    else
        group.title = known ? project->name : key;
    if (known)
        group.colorName = project->color;
    const QDateTime rowActivity = latestActivity(rows.drafts, rows.inProgress, rows.recent);
    const QDateTime projectActivity = known ? project->updatedAt : distantPast();
    group.latestActivity = rowActivity >= projectActivity ? rowActivity : projectActivity;
    // The project's own count and the rows loaded can differ: 12 counted and 5 loaded give 12, 3
    // counted and 5 loaded give 5. An unknown project counts as 0.
    group.sessionCount = std::max<qint64>(known ? project->sessionCount : 0, rows.size());
    group.drafts = rows.drafts;
    group.inProgress = rows.inProgress;
    group.recent = rows.recent;
    return group;
}

QDateTime latestActivity(const QList<SessionRow> &drafts, const QList<SessionRow> &inProgress,
                         const QList<SessionRow> &recent)
{
    return latestRowActivity(drafts, inProgress, recent);
}

} // namespace vantor::ProjectEntityGrouping
