#pragma once

#include "chat/sidebar/SessionRow.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace vantor {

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

// The latest activity of a project's rows; the distant past without rows.
QDateTime latestActivity(const QList<SessionRow> &drafts, const QList<SessionRow> &inProgress,
                         const QList<SessionRow> &recent);

} // namespace ProjectEntityGrouping

} // namespace vantor
