#pragma once

#include "engine/records/DaemonSession.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace vantor {

// The sidebar's list of engine sessions as it grows page by page, with the
// paging state of the unfiltered list, of each working folder and of each
// project. It decides which offset each list's next request uses, keeps every
// session listed once however many lists delivered it, and refuses a page
// that arrives for an offset its cursor has moved past.
//
// A plain value without equality: its owner notifies on every assignment.
struct SidebarSessionPager
{
    struct Cursor
    {
        qint64 nextOffset = 0;
        qint64 total = 0;
        bool hasMore = false;
        // Ids this cursor has counted into nextOffset.
        QSet<QString> consumedIDs;

        bool operator==(const Cursor &) const = default;
    };

    // Project key of a session filed under no project.
    static inline const QString unfiledProjectKey = QStringLiteral("__vantor_unfiled_project__");

    QList<DaemonSession> sessions; // ids unique
    Cursor globalCursor;
    QHash<QString, Cursor> projectCursors; // by folder key
    QHash<QString, Cursor> entityCursors;  // by project key

    // Replaces everything by the first page of the unfiltered list; that page
    // also counts as the first part of every folder's and project's list.
    // `received` (each function's last argument) is how many sessions the
    // engine sent for the page, those that could not be read and are not in
    // `pageSessions` too (-1: as many as there): the next offset is the
    // engine's, and a page of unreadable sessions only is no end of the list.
    void resetWithFirstPage(const QList<DaemonSession> &pageSessions,
                            const QList<DaemonSessionProject> &projects, qint64 total, bool hasMore,
                            bool globalPagingEnabled, bool folderPagingEnabled,
                            bool projectPagingEnabled,
                            const QHash<QString, qint64> &projectSessionCounts,
                            qint64 received = -1);
    // Each returns false, changing nothing, for a page whose offset is not
    // its cursor's nextOffset. A folder page refreshes folder totals first,
    // stale or not. `folderPagingEnabled` (folder grouping supported and no
    // agent filter) decides whether refreshed folder cursors offer more.
    bool applyGlobalPage(const QList<DaemonSession> &pageSessions,
                         const QList<DaemonSessionProject> &projects, qint64 total, bool hasMore,
                         qint64 offset, bool folderPagingEnabled, qint64 received = -1);
    bool applyFolderPage(const QList<DaemonSession> &pageSessions,
                         const QList<DaemonSessionProject> &projects, qint64 total, bool hasMore,
                         const QString &folderID, qint64 offset, bool folderPagingEnabled,
                         qint64 received = -1);
    bool applyProjectPage(const QList<DaemonSession> &pageSessions, qint64 total, bool hasMore,
                          const QString &projectID, qint64 offset, qint64 received = -1);
    void applyFolderTotals(const QList<DaemonSessionProject> &projects, bool enabled);

    // Replaces listed ids in place (a placeholder title never overwrites a
    // real one), appends the others, then sorts.
    void mergeSessions(const QList<DaemonSession> &incoming);
    bool moveToFront(const QString &sessionID);
    // Removes the session and steps back every cursor that had counted it;
    // a cursor that offered no more pages still offers none.
    void removeSession(const QString &id);
    void stopPaging();
    // Pinned first, then newer activity (updatedAt, else createdAt) first;
    // stable.
    void sortSessions();

    // One entry per id, at the position of its first occurrence, holding the
    // data of its last.
    static QList<DaemonSession> deduplicatedByID(const QList<DaemonSession> &list);
    static QHash<QString, qint64> folderSessionCounts(const QList<DaemonSessionProject> &projects);
    static QHash<QString, QList<DaemonSession>> sessionsByFolder(const QList<DaemonSession> &list);
    static QHash<QString, QList<DaemonSession>> sessionsByProject(const QList<DaemonSession> &list);

    // Folder key: the normalised cwd, else the unlinked marker. Project key:
    // a non-empty projectId, else unfiledProjectKey.
    static QString folderKey(const DaemonSession &session);
    static QString projectKey(const DaemonSession &session);
};

} // namespace vantor
