#pragma once

#include "chat/sidebar/SessionRow.h"
#include "engine/records/DaemonSession.h"

#include <QCollator>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace vantor {

// One working folder offered for grouping and filtering the sidebar list.
struct SessionProjectOption
{
    QString id;  // the folder key
    QString cwd; // the normalised path; empty for the unlinked group
    QString title;
    QDateTime updatedAt;
    qint64 sessionCount = 0;
    bool isPinned = false;

    bool operator==(const SessionProjectOption &) const = default;
};

// One folder group of the list.
struct SessionProjectGroup
{
    QString id; // the folder key
    // Where a session started from the header runs; absent for the unlinked
    // group.
    std::optional<QString> cwd;
    QString title;
    // The header's tooltip and the folder it can reveal; absent for the
    // unlinked group.
    std::optional<QString> fullPath;
    QDateTime latestActivity;
    qint64 sessionCount = 0;
    bool isPinned = false;
    QList<SessionRow> drafts;
    QList<SessionRow> inProgress;
    QList<SessionRow> recent;

    bool operator==(const SessionProjectGroup &) const = default;
};

// Folder grouping of the sidebar ("project" here means a working folder).
// A folder key is either a normalised absolute path or `unlinkedProjectKey`,
// which gathers every session without a usable working folder.
namespace SessionProjectGrouping {

inline const QString unlinkedProjectKey = QStringLiteral("__vantor_unlinked_project__");

// The order a file manager sorts names in: case ignored, digit runs by
// value.
QCollator nameCollator();

// Trims white space and line breaks (empty gives none), expands a leading
// "~" or "~user", makes the path absolute against the current directory and
// standardises it: no empty or "." components, ".." resolved, no trailing
// "/" (the root stays "/"). Answers repeated inputs from a bounded
// process-wide cache; callable from any thread.
std::optional<QString> normalizedFolderPath(const std::optional<QString> &path);

// The folder key of a working folder: its normalised path, else the
// unlinked marker.
QString folderKey(const std::optional<QString> &path);

// The title of a folder key: its last path component, prefixed with its
// parent folder's name when another key of `among` ends in the same
// component. The unlinked marker gives its localised title.
QString displayName(const QString &key, const QSet<QString> &among);

// One option per folder key, merging summaries whose folders normalise to the
// same key (counts summed, the later date kept). Pinned options first, then
// newer first, then by title in the order a file manager sorts names.
QList<SessionProjectOption> projectOptions(const QList<DaemonSessionProject> &projects,
                                           const QSet<QString> &pinnedProjectIDs);
inline QList<SessionProjectOption> options(const QList<DaemonSessionProject> &projects,
                                           const QSet<QString> &pinnedProjectIDs)
{
    return projectOptions(projects, pinnedProjectIDs);
}

// The rows of one folder group while the list is being grouped.
using Accumulator = SessionRowAccumulator;

// Adds every unpinned row, in order, to the named list of its folder's
// accumulator (keyed like folderKey of the row's cwd).
void accumulate(const QList<SessionRow> &rows, SessionRowList list,
                QHash<QString, Accumulator> &accumulators);

// The latest activity of a folder's rows; the distant past without rows.
QDateTime latestActivity(const QList<SessionRow> &drafts, const QList<SessionRow> &inProgress,
                         const QList<SessionRow> &recent);

// The number of entries in the normalised-path cache; for tests of its bound.
qsizetype folderPathCacheSize();

} // namespace SessionProjectGrouping

} // namespace vantor
