#pragma once

#include "chat/sidebar/SessionRow.h"
#include "engine/records/ProjectRecords.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace vantor {

// One project group of the list.
struct ProjectEntityGroup
{
    QString id; // the project key
    // The project's name; the no-project title for the unfiled group; the key
    // itself for a project the application does not know.
    QString title;
    // The project's colour name; absent for a project the application does
    // not know.
    std::optional<QString> colorName;
    QDateTime latestActivity;
    qint64 sessionCount = 0;
    QList<SessionRow> drafts;
    QList<SessionRow> inProgress;
    QList<SessionRow> recent;

    bool operator==(const ProjectEntityGroup &) const = default;
};

// Project grouping of the sidebar: every session under the engine project it
// is filed in. A project key is a non-empty project id, else
// `unfiledProjectKey`, which gathers the sessions filed in no project.
namespace ProjectEntityGrouping {

inline const QString unfiledProjectKey = QStringLiteral("__vantor_unfiled_project__");

// The project key of a row's or session's project id.
QString projectKey(const std::optional<QString> &projectID);

using Accumulator = SessionRowAccumulator;

// Adds every unpinned row, in order, to the named list of its project's
// accumulator.
void accumulate(const QList<SessionRow> &rows, SessionRowList list,
                QHash<QString, Accumulator> &accumulators);

// The group of one project key from its rows and the projects the
// application knows: the later of the rows' and the project's activity, and
// the larger of the project's session count and the rows loaded.
ProjectEntityGroup makeGroup(const QString &key, const QHash<QString, Accumulator> &accumulators,
                             const QHash<QString, ProjectEntity> &projectsByID);

// The latest activity of a project's rows; the distant past without rows.
QDateTime latestActivity(const QList<SessionRow> &drafts, const QList<SessionRow> &inProgress,
                         const QList<SessionRow> &recent);

} // namespace ProjectEntityGrouping

} // namespace vantor
