#pragma once

#include "core/Capabilities.h"
#include "engine/history/SessionScope.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// One row of the sidebar's session list: a plain value, rebuilt (never
// updated) whenever the session it stands for changes.
struct SessionRow
{
    // The session's key in the pending-id space: a session that began as a
    // pending one keeps its local id here after the engine created it, so
    // its selection survives that change.
    QString id;
    // What opening the row targets: the engine's id, or a pending local id.
    // Result marks are looked up by it.
    QString displayTarget;
    QString title;
    // As the session reports it, not normalised.
    std::optional<QString> cwd;
    ChannelBucket bucket = ChannelBucket::direct;
    // The update time, else the creation time.
    QDateTime lastEventAt;
    std::optional<QString> currentAction;
    bool isInProgress = false;
    bool hasUnreadResult = false;
    bool hasPartialResult = false;
    // Pinned rows live in the pinned section and never enter a group.
    bool isPinned = false;
    bool isFavorite = false;
    std::optional<QString> kind;
    std::optional<QString> agent;
    // Absent or empty: filed under no project.
    std::optional<QString> projectID;

    bool operator==(const SessionRow &) const = default;
};

// A session named by id, title and agent scope, as other screens keep them.
struct SessionReference
{
    QString id;
    QString title;
    SessionScope scope = SessionScope::unknown();

    bool operator==(const SessionReference &) const = default;
};

// The three row lists every group carries, in this order.
enum class SessionRowList { drafts, inProgress, recent };

// The rows of one group while the list is being grouped.
struct SessionRowAccumulator
{
    QList<SessionRow> drafts;
    QList<SessionRow> inProgress;
    QList<SessionRow> recent;

    QList<SessionRow> &list(SessionRowList which);
    qsizetype size() const { return drafts.size() + inProgress.size() + recent.size(); }
    bool operator==(const SessionRowAccumulator &) const = default;
};

// The date before every real one (1 January of year 1, UTC): the activity of
// a group without dated rows.
QDateTime distantPast();

// The latest lastEventAt among the rows of the three lists; the distant past
// when all are empty.
QDateTime latestRowActivity(const QList<SessionRow> &drafts, const QList<SessionRow> &inProgress,
                            const QList<SessionRow> &recent);

// Appends every unpinned row, in order, to the named list of the accumulator
// `keyOf` picks for it (created empty when missing).
template<typename Key, typename Map, typename KeyOf>
void accumulateRows(const QList<SessionRow> &rows, SessionRowList which, Map &accumulators,
                    KeyOf &&keyOf)
{
    for (const SessionRow &row : rows) {
        if (row.isPinned)
            continue;
        accumulators[Key(keyOf(row))].list(which).append(row);
    }
}

} // namespace vantor
