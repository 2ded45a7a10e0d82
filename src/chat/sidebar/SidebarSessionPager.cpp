/*
 * Keeps the sidebar's loaded sessions and tracks how far each paged listing has been read. There
 * is one cursor for the unfiltered list, one per folder in projectCursors and one per project in
 * entityCursors. resetWithFirstPage seeds them all from one unfiltered page; the apply methods
 * then accept a page only at the offset its cursor expects, merge its sessions and move that
 * cursor on. Removing a session steps back the cursors that had counted it, so offsets keep
 * matching the engine's list.
 */
#include "chat/sidebar/SidebarSessionPager.h"

#include "chat/sidebar/ProjectEntityGrouping.h"
#include "chat/sidebar/SessionProjectGrouping.h"

#include <algorithm>

namespace vantor {

namespace {

QSet<QString> idsOf(const QList<DaemonSession> &list)
{
    QSet<QString> ids;
    ids.reserve(list.size());
    for (const DaemonSession &session : list)
        ids.insert(session.id);
    return ids;
}

// Empty, or "new session" in any letter case, once trimmed.
bool isPlaceholderTitle(const QString &title)
{
    const QString trimmed = title.trimmed();
    return trimmed.isEmpty() || trimmed.compare(u"new session", Qt::CaseInsensitive) == 0;
}

// Returns a reference into the session, so it must not outlive it.
const QDateTime &activityDate(const DaemonSession &session)
{
    return session.updatedAt ? *session.updatedAt : session.createdAt;
}

// The sessions the engine sent for a page, read or not.
qint64 sentCount(const QList<DaemonSession> &pageSessions, qint64 received)
{
    // A negative count means none was given. With 20 sent and 18 readable, the offset must grow by
    // 20, or the next page would overlap this one.
    return received < 0 ? pageSessions.size() : received;
}

// The cursor of one folder or project after an accepted page.
void advanceCursor(QHash<QString, SidebarSessionPager::Cursor> &cursors, const QString &key,
                   const QList<DaemonSession> &pageSessions, qint64 total, bool hasMore,
                   qint64 offset, qint64 received)
{
    // Creates the cursor when the key is new.
    SidebarSessionPager::Cursor &cursor = cursors[key];
    const qint64 sent = sentCount(pageSessions, received);
    cursor.nextOffset = offset + sent;
    cursor.total = total;
    // An empty page leaves the offset where it was, so claiming more would have the same page
    // asked for again and again.
    cursor.hasMore = sent > 0 && hasMore;
    cursor.consumedIDs.unite(idsOf(pageSessions));
}

// Only a cursor that counted the id changes, so removing the same id twice steps back once. With
// nextOffset 50 and total 60, a removal leaves 49 and 59: the engine's later sessions have each
// moved up one place.
void forgetCountedSession(SidebarSessionPager::Cursor &cursor, const QString &id)
{
    if (!cursor.consumedIDs.remove(id))
        return;
    cursor.nextOffset = std::max<qint64>(0, cursor.nextOffset - 1);
    const qint64 oldTotal = cursor.total;
    // A cursor whose paging was switched off (agent filter, no folder
    // support) stays off: a deletion is no reason to offer more.
    cursor.hasMore = cursor.hasMore && oldTotal - 1 > cursor.nextOffset;
    cursor.total = std::max<qint64>(0, oldTotal - 1);
}

} // namespace

// Summaries are keyed by the same normalisation in folderSessionCounts, so a session and its
// folder's count meet under one key.
QString SidebarSessionPager::folderKey(const DaemonSession &session)
{
    return SessionProjectGrouping::folderKey(session.cwd);
}

QString SidebarSessionPager::projectKey(const DaemonSession &session)
{
    return ProjectEntityGrouping::projectKey(session.projectId);
}

void SidebarSessionPager::resetWithFirstPage(const QList<DaemonSession> &pageSessions,
                                             const QList<DaemonSessionProject> &projects,
                                             qint64 total, bool hasMore, bool globalPagingEnabled,
                                             bool folderPagingEnabled, bool projectPagingEnabled,
                                             const QHash<QString, qint64> &projectSessionCounts,
                                             qint64 received)
{
    // The order received is kept here; sorting happens when later pages are merged.
    sessions = deduplicatedByID(pageSessions);

    // A repeated id counts each time, and so does a session that could not
    // be read: the offset is the engine's, not ours.
    globalCursor = Cursor {sentCount(pageSessions, received), total, hasMore && globalPagingEnabled,
                           idsOf(pageSessions)};

    projectCursors.clear();
    const QHash<QString, qint64> folderCounts = folderSessionCounts(projects);
    const QHash<QString, QList<DaemonSession>> byFolder = sessionsByFolder(pageSessions);
    // Takes folders from the summaries as well as the page, so a folder with no session on the
    // first page still gets a cursor and can be paged from offset 0.
    QSet<QString> folderKeys(folderCounts.keyBegin(), folderCounts.keyEnd());
    folderKeys.unite(QSet<QString>(byFolder.keyBegin(), byFolder.keyEnd()));
    for (const QString &key : std::as_const(folderKeys)) {
        const QList<DaemonSession> loaded = byFolder.value(key);
        const qint64 loadedCount = loaded.size();
        const qint64 reported = folderCounts.value(key, 0);
        // The folder's sessions on this page count as its first ones. With 5 loaded and 12
        // reported, its next page starts at 5 and more is offered; a folder missing from the
        // summaries has total 5 and offers none.
        projectCursors.insert(key,
                              Cursor {loadedCount, std::max(loadedCount, reported),
                                      folderPagingEnabled && reported > loadedCount,
                                      idsOf(loaded)});
    }

    // Cleared before the early return, so switching project paging off leaves no cursors from an
    // earlier reset.
    entityCursors.clear();
    if (!projectPagingEnabled)
        return;
    const QHash<QString, QList<DaemonSession>> byProject = sessionsByProject(pageSessions);
    QSet<QString> projectKeys(projectSessionCounts.keyBegin(), projectSessionCounts.keyEnd());
    projectKeys.unite(QSet<QString>(byProject.keyBegin(), byProject.keyEnd()));
    for (const QString &key : std::as_const(projectKeys)) {
        const QList<DaemonSession> loaded = byProject.value(key);
        const qint64 loadedCount = loaded.size();
        const auto reported = projectSessionCounts.constFind(key);
        const qint64 reportedCount = reported == projectSessionCounts.constEnd() ? 0 : *reported;
        // Sessions without a project have no count of their own; the
        // unfiltered list's own answer is the best guess for them.
        const bool more = key == unfiledProjectKey
                ? hasMore
                : reported != projectSessionCounts.constEnd() && loadedCount < reportedCount;
        entityCursors.insert(
                key,
                Cursor {loadedCount, std::max(loadedCount, reportedCount), more, idsOf(loaded)});
    }
}

bool SidebarSessionPager::applyGlobalPage(const QList<DaemonSession> &pageSessions,
                                          const QList<DaemonSessionProject> &projects, qint64 total,
                                          bool hasMore, qint64 offset, bool folderPagingEnabled,
                                          qint64 received)
{
    // Refuses a late or repeated answer before anything changes. Once a page of 50 from offset 0
    // is accepted, a second answer for offset 0 no longer matches 50. A removal in between also
    // moves the expected offset, so a page asked for before it is refused.
    if (offset != globalCursor.nextOffset)
        return false;
    mergeSessions(pageSessions);
    const qint64 sent = sentCount(pageSessions, received);
    globalCursor.nextOffset = offset + sent;
    globalCursor.total = total;
    globalCursor.hasMore = sent > 0 && hasMore;
    globalCursor.consumedIDs.unite(idsOf(pageSessions));
    applyFolderTotals(projects, folderPagingEnabled);
    return true;
}

bool SidebarSessionPager::applyFolderPage(const QList<DaemonSession> &pageSessions,
                                          const QList<DaemonSessionProject> &projects, qint64 total,
                                          bool hasMore, const QString &folderID, qint64 offset,
                                          bool folderPagingEnabled, qint64 received)
{
    // The summaries are current whatever the page's offset.
    applyFolderTotals(projects, folderPagingEnabled);
    // Looked up after the totals are applied, since that can add cursors and would invalidate an
    // iterator taken earlier.
    const auto cursor = projectCursors.constFind(folderID);
    const qint64 expected = cursor == projectCursors.constEnd() ? 0 : cursor->nextOffset;
    if (offset != expected)
        return false;
    // The page's own total and hasMore replace, for this folder, what the summaries set just
    // above.
    mergeSessions(pageSessions);
    // Folder pages list their sessions but do not advance the unfiltered list.
    advanceCursor(projectCursors, folderID, pageSessions, total, hasMore, offset, received);
    return true;
}

bool SidebarSessionPager::applyProjectPage(const QList<DaemonSession> &pageSessions, qint64 total,
                                           bool hasMore, const QString &projectID, qint64 offset,
                                           qint64 received)
{
    const auto cursor = entityCursors.constFind(projectID);
    // A project without a cursor has read nothing yet, so only a page from offset 0 fits.
    const qint64 expected = cursor == entityCursors.constEnd() ? 0 : cursor->nextOffset;
    if (offset != expected)
        return false;
    mergeSessions(pageSessions);
    advanceCursor(entityCursors, projectID, pageSessions, total, hasMore, offset, received);
    return true;
}

// Refreshes totals without moving offsets. Folders absent from the summaries keep their cursors as
// they are, and hasMore is worked out afresh, so an enabled call can turn on again what stopPaging
// turned off.
void SidebarSessionPager::applyFolderTotals(const QList<DaemonSessionProject> &projects,
                                            bool enabled)
{
    const QHash<QString, qint64> counts = folderSessionCounts(projects);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        Cursor &cursor = projectCursors[it.key()];
        cursor.total = it.value();
        cursor.hasMore = enabled && cursor.nextOffset < cursor.total;
    }
}

void SidebarSessionPager::mergeSessions(const QList<DaemonSession> &incoming)
{
    if (incoming.isEmpty())
        return;
    QHash<QString, qsizetype> indexByID;
    indexByID.reserve(sessions.size() + incoming.size());
    for (qsizetype i = 0; i < sessions.size(); ++i)
        indexByID.insert(sessions.at(i).id, i); // a repeated id resolves to its last copy
    // New sessions are only appended, and sorting waits until after the loop, so the stored
    // indexes stay valid throughout.
    for (const DaemonSession &session : incoming) {
        const auto found = indexByID.constFind(session.id);
        if (found == indexByID.constEnd()) {
            indexByID.insert(session.id, sessions.size());
            sessions.append(session);
            continue;
        }
        DaemonSession &existing = sessions[*found];
        // A copy sent before the engine named the session must not undo the
        // name the list already shows.
        if (isPlaceholderTitle(session.title) && !isPlaceholderTitle(existing.title))
            existing = session.withTitle(existing.title);
        else
            existing = session;
    }
    sortSessions();
}

void SidebarSessionPager::sortSessions()
{
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const DaemonSession &a, const DaemonSession &b) {
                         // An absent pin flag counts as not pinned.
                         const bool aPinned = a.pinned.value_or(false);
                         const bool bPinned = b.pinned.value_or(false);
                         if (aPinned != bPinned)
                             return aPinned;
                         // Newest first; the stable sort leaves sessions with equal dates in their
                         // previous order.
                         return activityDate(a) > activityDate(b);
                     });
}

bool SidebarSessionPager::moveToFront(const QString &sessionID)
{
    const auto found = std::find_if(sessions.cbegin(), sessions.cend(),
                                    [&](const DaemonSession &s) { return s.id == sessionID; });
    if (found == sessions.cend())
        return false;
    // Ignores pins and dates, so the place lasts only until the next merge sorts the list again.
    sessions.move(found - sessions.cbegin(), 0);
    return true;
}

void SidebarSessionPager::removeSession(const QString &id)
{
    sessions.removeIf([&](const DaemonSession &s) { return s.id == id; });
    // Each kind of cursor is checked, because one session can be counted in the unfiltered list,
    // its folder and its project at once.
    forgetCountedSession(globalCursor, id);
    for (Cursor &cursor : projectCursors)
        forgetCountedSession(cursor, id);
    for (Cursor &cursor : entityCursors)
        forgetCountedSession(cursor, id);
}

// Offsets, totals and counted ids stay, so a page accepted later continues from the same place and
// sets hasMore anew.
void SidebarSessionPager::stopPaging()
{
    globalCursor.hasMore = false;
    for (Cursor &cursor : projectCursors)
        cursor.hasMore = false;
    for (Cursor &cursor : entityCursors)
        cursor.hasMore = false;
}

QList<DaemonSession> SidebarSessionPager::deduplicatedByID(const QList<DaemonSession> &list)
{
    QList<DaemonSession> result;
    result.reserve(list.size());
    QHash<QString, qsizetype> indexByID;
    for (const DaemonSession &session : list) {
        const auto found = indexByID.constFind(session.id);
        if (found == indexByID.constEnd()) {
            indexByID.insert(session.id, result.size());
            result.append(session);
        } else {
            // The last copy wins but keeps the first one's place: a1, b, a2 becomes a2, b.
            result[*found] = session;
        }
    }
    return result;
}

QHash<QString, qint64>
SidebarSessionPager::folderSessionCounts(const QList<DaemonSessionProject> &projects)
{
    QHash<QString, qint64> counts;
    // Adds up, because summaries with different spellings of one folder share a key: counts of 3
    // and 4 give 7.
    for (const DaemonSessionProject &project : projects)
        counts[SessionProjectGrouping::folderKey(project.cwd)] += project.sessionCount;
    return counts;
}

QHash<QString, QList<DaemonSession>>
SidebarSessionPager::sessionsByFolder(const QList<DaemonSession> &list)
{
    QHash<QString, QList<DaemonSession>> groups;
    // Repeated ids are kept, so the list sizes used as offsets count each one sent.
    for (const DaemonSession &session : list)
        groups[folderKey(session)].append(session);
    return groups;
}

QHash<QString, QList<DaemonSession>>
SidebarSessionPager::sessionsByProject(const QList<DaemonSession> &list)
{
    QHash<QString, QList<DaemonSession>> groups;
    for (const DaemonSession &session : list)
        groups[projectKey(session)].append(session);
    return groups;
}

} // namespace vantor
