/*
 * Checks the bookkeeping behind a paged session list: which sessions are listed, in what order,
 * and from which offset the next page is asked. The helpers build sessions and folder summaries
 * around one fixed time, and a test then feeds them to a pager and compares the list and the
 * cursors. Three kinds of cursor are followed: one global, one per folder in projectCursors, and
 * one per project id in entityCursors. A page counts only if its offset equals the cursor's
 * nextOffset. Further tests cover stored enum texts, folder path normalising with its process-wide
 * cache, project options, and composer injections.
 */
#include "chat/model/ComposerInjections.h"
#include "chat/sidebar/SessionListOrganization.h"
#include "chat/sidebar/SessionProjectGrouping.h"
#include "chat/sidebar/SidebarSessionPager.h"

#include <QDir>
#include <QTest>

using namespace vantor;
using Cursor = SidebarSessionPager::Cursor;

namespace {

// Fixed and in UTC, so dates compare the same in whatever time zone or at whatever hour the tests
// run. The helpers express their times as minutes from here.
const QDateTime t0 = QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC);

// Negative minutes make a session older than t0, and sessions built without minutes tie on
// createdAt, which the tests of stable order rely on. Just createdAt is set; a test that needs
// updatedAt, pinned or msgCount sets it afterwards.
DaemonSession session(const QString &id, const QString &title = QStringLiteral("Task"),
                      std::optional<QString> cwd = std::nullopt,
                      std::optional<QString> projectId = std::nullopt, int minutes = 0)
{
    DaemonSession s;
    s.id = id;
    s.title = title;
    s.cwd = std::move(cwd);
    s.projectId = std::move(projectId);
    s.createdAt = t0.addSecs(minutes * 60);
    return s;
}

// The braces fill the struct by position: folder, date, count. The parameters come in another
// order, so take care when adding a field or an argument.
DaemonSessionProject summary(const QString &cwd, qint64 count, int minutes = 0)
{
    return {cwd, t0.addSecs(minutes * 60), count};
}

// "a:1" is session a with title 1.
QList<DaemonSession> sessionsFrom(const QStringList &specs)
{
    QList<DaemonSession> list;
    // The first colon divides id from title. section(':', 1) runs to the end of the text, so a
    // title with colons of its own stays whole.
    for (const QString &spec : specs)
        list.append(session(spec.section(u':', 0, 0), spec.section(u':', 1)));
    return list;
}

// Reverses sessionsFrom, so a test can compare ids, titles and order in one step. Other fields are
// not compared this way.
QStringList specsOf(const QList<DaemonSession> &list)
{
    QStringList specs;
    for (const DaemonSession &s : list)
        specs.append(QString(s.id + u':' + s.title));
    return specs;
}

// For checks of order alone, where titles and folders do not matter.
QStringList idsOf(const QList<DaemonSession> &list)
{
    QStringList ids;
    for (const DaemonSession &s : list)
        ids.append(s.id);
    return ids;
}

QSet<QString> idSet(const QStringList &ids)
{
    return QSet<QString>(ids.cbegin(), ids.cend());
}

// A pager after a first page of 50 sessions, 12 of them in /w/f; the engine
// reports 30 sessions for /w/f and 5 for /w/g.
SidebarSessionPager pagerWithFolderF()
{
    QList<DaemonSession> page;
    for (int i = 0; i < 50; ++i) {
        // Multiples of four from 0 to 44, which gives 12 sessions. Without the bound s48 would be
        // a thirteenth, and the offsets of 12 and 38 expected by the tests would no longer hold.
        const bool inF = i % 4 == 0 && i < 48;
        // Minus i minutes makes s0 the newest and s49 the oldest, so the page is already in the
        // order that a later merge sorts into.
        page.append(session(QStringLiteral("s%1").arg(i), QStringLiteral("Task"),
                            inF ? std::optional<QString>(QStringLiteral("/w/f")) : std::nullopt,
                            std::nullopt, -i));
    }
    SidebarSessionPager pager;
    // After the total of 200 comes the engine's own hasMore, then two paging switches, which the
    // tests pass alike, then the switch that builds entityCursors from the project counts in the
    // last argument. It is off here, so entityCursors stays empty.
    pager.resetWithFirstPage(page, {summary("/w/f", 30), summary("/w/g", 5)}, 200, true, true, true,
                             false, {});
    return pager;
}

} // namespace

// Holds no members, and the tests of the pager build their own, so these do not depend on one
// another. The folder path cache is the exception: it outlives a single test.
class TestSessionListTypes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds tests through the private slots and calls them in this order. A slot ending in
    // _data is not a test itself but supplies the rows for the slot of the same name, which then
    // runs once per row.
    void deduplicatedByID_data();
    void deduplicatedByID();

    void resetCountsFirstPageIntoFolderCursors();
    void resetCountsRepeatedIDsInOffsets();
    void resetBuildsProjectCursors();
    void resetWithPagingOffLeavesNothingToLoad();

    void globalPage();
    void staleGlobalPageChangesNothing();
    void emptyGlobalPageEndsPaging();
    void unreadableSessionsCountInOffsets();
    void folderPage();
    void staleFolderPageStillRefreshesTotals();
    void projectPage();

    void mergeKeepsRealTitle_data();
    void mergeKeepsRealTitle();
    void mergeSortsPinnedThenNewerStably();
    void moveToFront();
    void removeSessionStepsBackCountingCursors();
    void removeSessionNeverGoesNegative();
    void stopPagingThenFolderTotalsResume();
    void folderTotalsReplaceTotals();

    void organizationRawValues_data();
    void organizationRawValues();
    void statusFilterRawValues_data();
    void statusFilterRawValues();
    void rawValuesRoundTrip();

    void normalizedFolderPath_data();
    void normalizedFolderPath();
    void folderPathCacheIsBounded();
    void displayName_data();
    void displayName();
    void optionsMergeFoldersWithOneKey();
    void optionsUnlinkedFolder();
    void optionsOrder();

    void injectionsAreDistinctPerCreation();
};

void TestSessionListTypes::deduplicatedByID_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty") << QStringList() << QStringList();
    QTest::newRow("unique ids unchanged")
            << QStringList {"a:1", "b:1", "c:1"} << QStringList {"a:1", "b:1", "c:1"};
    // The session a stands at positions 0, 2 and 4. It keeps position 0 but ends with title 3, the
    // last one sent, so a repeat updates an entry without moving it.
    QTest::newRow("first position, last data")
            << QStringList {"a:1", "b:1", "a:2", "c:1", "a:3"} << QStringList {"a:3", "b:1", "c:1"};
    QTest::newRow("two repeated ids")
            << QStringList {"b:1", "a:1", "b:2", "a:2"} << QStringList {"b:2", "a:2"};
}

void TestSessionListTypes::deduplicatedByID()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, expected);
    // Comparing id and title together shows both halves of the rule: where a repeated session
    // stands and whose data it carries.
    QCOMPARE(specsOf(SidebarSessionPager::deduplicatedByID(sessionsFrom(input))), expected);
}

// Follows one first page of 50 sessions into the cursors: the global one takes 50, and the folder
// cursors divide the same 50 as 12 and 38.
void TestSessionListTypes::resetCountsFirstPageIntoFolderCursors()
{
    const SidebarSessionPager pager = pagerWithFolderF();
    QCOMPARE(pager.sessions.size(), 50);
    QCOMPARE(pager.sessions.first().id, QStringLiteral("s0")); // engine order, no sort
    QCOMPARE(pager.globalCursor.nextOffset, 50);
    QCOMPARE(pager.globalCursor.total, 200);
    QVERIFY(pager.globalCursor.hasMore);

    // value() gives a default cursor for a key that is absent, so a mistyped path shows up as
    // zeros in the checks below, not as an error.
    const Cursor f = pager.projectCursors.value("/w/f");
    QCOMPARE(f.nextOffset, 12);
    QCOMPARE(f.total, 30);
    // More pages remain because 12 of 30 were brought.
    QVERIFY(f.hasMore);
    QCOMPARE(f.consumedIDs.size(), 12);
    QVERIFY(f.consumedIDs.contains("s0") && f.consumedIDs.contains("s44"));

    // A folder the engine reports but the page did not bring starts at 0.
    QCOMPARE(pager.projectCursors.value("/w/g"), (Cursor {0, 5, true, {}}));

    // Sessions without a folder are counted under the unlinked marker; the
    // engine reports no count for it, so it has no more pages.
    const Cursor unlinked = pager.projectCursors.value(SessionProjectGrouping::unlinkedProjectKey);
    // The 50 sessions less the 12 in /w/f. With no reported count the total falls back to the
    // number brought, so 38 of 38 leaves nothing to load.
    QCOMPARE(unlinked.nextOffset, 38);
    QCOMPARE(unlinked.total, 38);
    QVERIFY(!unlinked.hasMore);
    // /w/f, /w/g and the unlinked marker.
    QCOMPARE(pager.projectCursors.size(), 3);
    QVERIFY(pager.entityCursors.isEmpty());
}

// Offsets and ids are counted differently: an offset grows by rows sent, while consumedIDs is a
// set. Three rows with two ids give an offset of 3. Counting ids instead would ask for the next
// page one row too early.
void TestSessionListTypes::resetCountsRepeatedIDsInOffsets()
{
    SidebarSessionPager pager;
    QList<DaemonSession> page = {session("a", "Old", "/w/f"), session("b"),
                                 session("a", "New", "/w/f")};
    pager.resetWithFirstPage(page, {summary("/w/f", 4)}, 10, true, true, true, false, {});

    QCOMPARE(specsOf(pager.sessions), (QStringList {"a:New", "b:Task"}));
    // The engine's offsets count every row it sent.
    QCOMPARE(pager.globalCursor.nextOffset, 3);
    // Two ids beside an offset of 3, so the size of this set cannot stand in for the offset.
    QCOMPARE(pager.globalCursor.consumedIDs, idSet({"a", "b"}));
    // Both rows of a lie in /w/f, so this folder is at 2 of 4 with a single consumed id.
    QCOMPARE(pager.projectCursors.value("/w/f"), (Cursor {2, 4, true, idSet({"a"})}));
}

void TestSessionListTypes::resetBuildsProjectCursors()
{
    SidebarSessionPager pager;
    // Covers a project with more to load, one that is complete, an empty project id and an absent
    // one. The project p3 appears in the counts alone.
    const QList<DaemonSession> page = {session("a", "Task", std::nullopt, "p1"),
                                       session("b", "Task", std::nullopt, "p1"),
                                       session("c", "Task", std::nullopt, "p2"),
                                       session("d", "Task", std::nullopt, ""), session("e")};
    const QHash<QString, qint64> counts = {{"p1", 5}, {"p2", 1}, {"p3", 4}};
    pager.resetWithFirstPage(page, {}, 100, true, true, true, true, counts);

    // Two of five brought, so there is more to load.
    QCOMPARE(pager.entityCursors.value("p1"), (Cursor {2, 5, true, idSet({"a", "b"})}));
    // One of one brought, so this project is complete although the global list goes on.
    QCOMPARE(pager.entityCursors.value("p2"), (Cursor {1, 1, false, idSet({"c"})}));
    // Nothing brought yet: the cursor starts at 0, and the first project page can be asked for at
    // that offset.
    QCOMPARE(pager.entityCursors.value("p3"), (Cursor {0, 4, true, {}}));
    // Empty and absent project ids both go to the unfiled key, which follows
    // the page's own hasMore whatever the counts say.
    QCOMPARE(pager.entityCursors.value(SidebarSessionPager::unfiledProjectKey),
             (Cursor {2, 2, true, idSet({"d", "e"})}));
    // p1, p2, p3 and the unfiled key; the empty project id gets no cursor of its own.
    QCOMPARE(pager.entityCursors.size(), 4);

    // A project the page brought but the counts do not know has no more pages.
    pager.resetWithFirstPage(page, {}, 100, true, true, true, true, {});
    // The total drops from 5 to the 2 sessions brought. This also shows that a second reset
    // rebuilds the cursors and does not add to them: p1 is at 2 again, not at 4.
    QCOMPARE(pager.entityCursors.value("p1"), (Cursor {2, 2, false, idSet({"a", "b"})}));
}

void TestSessionListTypes::resetWithPagingOffLeavesNothingToLoad()
{
    SidebarSessionPager pager = pagerWithFolderF();
    // A leftover that the reset has to clear; entityCursors being empty at the end proves it.
    pager.entityCursors.insert("old", Cursor {1, 2, true, {}});
    pager.resetWithFirstPage({session("a", "Task", "/w/f", "p1")}, {summary("/w/f", 30)}, 200, true,
                             false, false, false, {{"p1", 9}});
    QCOMPARE(pager.sessions.size(), 1);
    // The engine reported more, but paging is switched off, and the switch wins.
    QVERIFY(!pager.globalCursor.hasMore);
    QCOMPARE(pager.projectCursors.size(), 1); // rebuilt, not kept
    // The offset and the total of 30 are still recorded; hasMore alone is held at false, though 1
    // is less than 30.
    QCOMPARE(pager.projectCursors.value("/w/f"), (Cursor {1, 30, false, idSet({"a"})}));
    // The count of 9 for p1 is ignored because the switch for project cursors is off.
    QVERIFY(pager.entityCursors.isEmpty());
}

void TestSessionListTypes::globalPage()
{
    SidebarSessionPager pager = pagerWithFolderF();
    // n1 is older than s49, which lies 49 minutes before t0, and n2 is newer than s0. After the
    // merge they must therefore stand at opposite ends, which appending the page would not
    // achieve.
    const QList<DaemonSession> page = {session("n1", "Task", "/w/f", std::nullopt, -100),
                                       session("n2", "Task", std::nullopt, std::nullopt, 5)};
    // The 50 before the last argument is the offset the page was asked with. It matches the cursor
    // that the first page left, so the page is taken.
    QVERIFY(pager.applyGlobalPage(page, {summary("/w/f", 31), summary("/w/h", 2)}, 210, true, 50,
                                  true));

    QCOMPARE(pager.sessions.size(), 52);
    QCOMPARE(pager.sessions.first().id, QStringLiteral("n2")); // merged, then sorted
    QCOMPARE(pager.sessions.last().id, QStringLiteral("n1"));
    QCOMPARE(pager.globalCursor.nextOffset, 52);
    QCOMPARE(pager.globalCursor.total, 210);
    QVERIFY(pager.globalCursor.hasMore);
    QVERIFY(pager.globalCursor.consumedIDs.contains("n1"));
    // The 50 ids of the first page and the two new ones.
    QCOMPARE(pager.globalCursor.consumedIDs.size(), 52);

    // Folder totals are refreshed; the folder's own offset does not move.
    QCOMPARE(pager.projectCursors.value("/w/f").nextOffset, 12);
    QCOMPARE(pager.projectCursors.value("/w/f").total, 31);
    QCOMPARE(pager.projectCursors.value("/w/h"), (Cursor {0, 2, true, {}}));

    // Without folder paging the refreshed folders offer no more pages.
    QVERIFY(pager.applyGlobalPage({session("n3")}, {summary("/w/f", 32)}, 210, true, 52, false));
    QCOMPARE(pager.projectCursors.value("/w/f").total, 32);
    QVERIFY(!pager.projectCursors.value("/w/f").hasMore);
    QVERIFY(pager.projectCursors.value("/w/h").hasMore); // not mentioned: unchanged
    // The offset 5 does not match the cursor at 0, so the page is refused. Its summary is still
    // applied, with folder paging off: the total becomes 3 and hasMore turns false.
    QVERIFY(!pager.applyFolderPage({}, {summary("/w/h", 3)}, 3, true, "/w/h", 5, false));
    QCOMPARE(pager.projectCursors.value("/w/h"), (Cursor {0, 3, false, {}}));
}

void TestSessionListTypes::staleGlobalPageChangesNothing()
{
    SidebarSessionPager pager = pagerWithFolderF();
    // The pager is copied as a value, so the call below cannot change what it is compared with.
    const SidebarSessionPager before = pager;
    // Offset 40 is not the expected 50. Unlike a stale folder page, a stale global page is dropped
    // whole: even its folder total of 99 and its own total of 300 are ignored.
    QVERIFY(!pager.applyGlobalPage({session("n1")}, {summary("/w/f", 99)}, 300, true, 40, true));
    QCOMPARE(idsOf(pager.sessions), idsOf(before.sessions));
    QCOMPARE(pager.globalCursor, before.globalCursor);
    QCOMPARE(pager.projectCursors, before.projectCursors);
}

// An empty page with the right offset is accepted and its total is taken, yet paging ends although
// the engine says more. The offset stays at 50, so going on would ask for the same empty page
// again and again.
void TestSessionListTypes::emptyGlobalPageEndsPaging()
{
    SidebarSessionPager pager = pagerWithFolderF();
    const QStringList before = idsOf(pager.sessions);
    QVERIFY(pager.applyGlobalPage({}, {}, 60, true, 50, true));
    QCOMPARE(idsOf(pager.sessions), before);
    QCOMPARE(pager.globalCursor.nextOffset, 50);
    QCOMPARE(pager.globalCursor.total, 60);
    QVERIFY(!pager.globalCursor.hasMore);
}

// Sessions the engine sent that could not be read are not listed, but the
// next page starts after them (its offset is the engine's), and a page of
// unreadable sessions only ends no list: what comes after it is reached.
void TestSessionListTypes::unreadableSessionsCountInOffsets()
{
    SidebarSessionPager pager;
    // Three sent, one unreadable.
    pager.resetWithFirstPage(sessionsFrom({"a:1", "c:3"}), {}, 8, true, true, true, false, {}, 3);
    // Three, not two: the unreadable session also takes up a place in the engine's order.
    QCOMPARE(pager.globalCursor.nextOffset, 3);
    QVERIFY(pager.globalCursor.hasMore);
    // Three sent, none readable.
    QVERIFY(pager.applyGlobalPage({}, {}, 8, true, 3, true, 3));
    // The list was empty but three were sent, so the offset moves from 3 to 6 and paging goes on.
    // A page that is empty because nothing was sent would have ended it.
    QCOMPARE(pager.globalCursor.nextOffset, 6);
    QVERIFY(pager.globalCursor.hasMore);
    QVERIFY(pager.applyGlobalPage(sessionsFrom({"g:7", "h:8"}), {}, 8, false, 6, true, 2));
    // The sessions tie on createdAt, so the sort leaves them in the order in which they arrived.
    QCOMPARE(idsOf(pager.sessions), (QStringList {"a", "c", "g", "h"}));
    QCOMPARE(pager.globalCursor.nextOffset, 8);
    // The engine reported no more, and 6 + 2 has also reached the total of 8.
    QVERIFY(!pager.globalCursor.hasMore);

    // A folder's and a project's pages the same way.
    QVERIFY(pager.applyFolderPage({}, {}, 5, true, "/w/x", 0, true, 2));
    QCOMPARE(pager.projectCursors.value("/w/x"), (Cursor {2, 5, true, {}}));
    QVERIFY(pager.applyProjectPage({session("p", "Task", std::nullopt, "p9")}, 4, true, "p9", 0,
                                   2));
    // One readable session out of two sent: the offset is 2 while consumedIDs holds just p.
    QCOMPARE(pager.entityCursors.value("p9"), (Cursor {2, 4, true, idSet({"p"})}));
}

void TestSessionListTypes::folderPage()
{
    SidebarSessionPager pager;
    const QList<DaemonSession> first = {session("a", "Task", "/w/new")};
    // A folder without a cursor takes its first page only at offset 0.
    QVERIFY(!pager.applyFolderPage(first, {}, 3, true, "/w/new", 1, true));
    // The refusal must not leave an empty cursor behind, or the folder would look as if it were
    // known already.
    QVERIFY(!pager.projectCursors.contains("/w/new"));
    QVERIFY(pager.applyFolderPage(first, {}, 3, true, "/w/new", 0, true));
    QCOMPARE(pager.projectCursors.value("/w/new"), (Cursor {1, 3, true, idSet({"a"})}));

    // Asked at offset 1, where the first page ended; 1 + 2 gives 3 of 3.
    QVERIFY(pager.applyFolderPage({session("b", "Task", "/w/new"), session("c", "Task", "/w/new")},
                                  {}, 3, false, "/w/new", 1, true));
    QCOMPARE(pager.projectCursors.value("/w/new"), (Cursor {3, 3, false, idSet({"a", "b", "c"})}));
    QCOMPARE(pager.sessions.size(), 3);
    // Folder pages list sessions without advancing the unfiltered list.
    QCOMPARE(pager.globalCursor, Cursor {});

    // An empty page ends the folder's paging even if the engine says more.
    QVERIFY(pager.applyFolderPage({}, {}, 9, true, "/w/new", 3, true));
    // The total of 9 is still recorded, although hasMore is false.
    QCOMPARE(pager.projectCursors.value("/w/new"), (Cursor {3, 9, false, idSet({"a", "b", "c"})}));
}

// The folder stands at 12 after the first page, so an answer asked for at offset 0 is late. Its
// sessions are dropped, but the totals that came with it replace the old 30 and 5.
void TestSessionListTypes::staleFolderPageStillRefreshesTotals()
{
    SidebarSessionPager pager = pagerWithFolderF();
    QVERIFY(!pager.applyFolderPage({session("late", "Task", "/w/f")},
                                   {summary("/w/f", 40), summary("/w/g", 7)}, 40, true, "/w/f", 0,
                                   true));
    // none_of is true for an empty list, so without this line the next check could pass after the
    // list had been lost.
    QVERIFY(!pager.sessions.isEmpty());
    QVERIFY(std::none_of(pager.sessions.cbegin(), pager.sessions.cend(),
                         [](const DaemonSession &s) { return s.id == u"late"; }));
    QCOMPARE(pager.projectCursors.value("/w/f").nextOffset, 12);
    QCOMPARE(pager.projectCursors.value("/w/f").total, 40);
    QCOMPARE(pager.projectCursors.value("/w/g").total, 7);
}

// A project page is judged by the project's own cursor in entityCursors. The first page already
// counted one session of p1, so offset 0 is refused and offset 1 is taken.
void TestSessionListTypes::projectPage()
{
    SidebarSessionPager pager;
    pager.resetWithFirstPage({session("a", "Task", std::nullopt, "p1")}, {}, 1, false, true, true,
                             true, {{"p1", 3}});
    QVERIFY(!pager.applyProjectPage({session("b", "Task", std::nullopt, "p1")}, 3, true, "p1", 0));
    QVERIFY(pager.applyProjectPage({session("b", "Task", std::nullopt, "p1")}, 3, true, "p1", 1));
    QCOMPARE(pager.entityCursors.value("p1"), (Cursor {2, 3, true, idSet({"a", "b"})}));
    // Project pages leave the global offset alone, as folder pages do.
    QCOMPARE(pager.globalCursor.nextOffset, 1);
    // Folders and projects have separate maps; a project id must not turn up among the folder
    // paths.
    QVERIFY(!pager.projectCursors.contains("p1"));
}

// A listed real title survives an update that brings an empty title, a blank one or the
// placeholder "New Session". The comparison ignores surrounding blanks and letter case. If the
// listed title is itself a placeholder, whatever comes in replaces it.
void TestSessionListTypes::mergeKeepsRealTitle_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("expected");

    QTest::newRow("real title replaced by real") << "Trip plan"
                                                 << "Trip plan v2"
                                                 << "Trip plan v2";
    QTest::newRow("empty keeps real") << "Trip plan"
                                      << ""
                                      << "Trip plan";
    QTest::newRow("blank keeps real") << "Trip plan"
                                      << " \n "
                                      << "Trip plan";
    QTest::newRow("placeholder in any case keeps real") << "Trip plan"
                                                        << "  nEw SeSsIoN "
                                                        << "Trip plan";
    // With no real title to protect, even an empty text replaces the old one.
    QTest::newRow("placeholder over placeholder replaces") << "new session"
                                                           << ""
                                                           << "";
    QTest::newRow("real over placeholder replaces") << "New Session"
                                                    << "Trip"
                                                    << "Trip";
    // Trimming serves the comparison alone; the title is not rewritten, so its blanks remain.
    QTest::newRow("untrimmed real title kept as stored") << " Trip "
                                                         << ""
                                                         << " Trip ";
}

void TestSessionListTypes::mergeKeepsRealTitle()
{
    QFETCH(QString, existing);
    QFETCH(QString, incoming);
    QFETCH(QString, expected);

    SidebarSessionPager pager;
    pager.sessions = {session("a", existing)};
    // The folder and the message count change too, which shows that the title is the one field
    // held back while the rest of the update is taken.
    DaemonSession update = session("a", incoming, "/w/new");
    update.msgCount = 7;
    pager.mergeSessions({update});
    QCOMPARE(pager.sessions.size(), 1);
    QCOMPARE(pager.sessions.first().title, expected);
    QCOMPARE(pager.sessions.first().cwd, std::optional<QString>("/w/new"));
    QCOMPARE(pager.sessions.first().msgCount, 7);
}

void TestSessionListTypes::mergeSortsPinnedThenNewerStably()
{
    SidebarSessionPager pager;
    // The times are chosen so that each rule decides something: pinned is at -120 minutes and
    // still comes first, updated was created at -500 but changed at +60, the two ties stand at 0,
    // and old follows at -60.
    DaemonSession old = session("old", "Task", std::nullopt, std::nullopt, -60);
    DaemonSession pinnedOld = session("pinned", "Task", std::nullopt, std::nullopt, -120);
    pinnedOld.pinned = true;
    DaemonSession tieA = session("tieA");
    DaemonSession tieB = session("tieB");
    tieB.pinned = false; // false ranks like absent
    DaemonSession updated = session("updated", "Task", std::nullopt, std::nullopt, -500);
    updated.updatedAt = t0.addSecs(60); // updatedAt wins over createdAt
    pager.sessions = {old, tieA, tieB};

    pager.mergeSessions({pinnedOld, updated});
    QCOMPARE(idsOf(pager.sessions), (QStringList {"pinned", "updated", "tieA", "tieB", "old"}));
    // Ties keep their order through a further merge, and a repeated id inside
    // one incoming list still leaves one entry.
    pager.mergeSessions({tieB, session("x", "Task", std::nullopt, std::nullopt, -1000), tieB});
    // Merging tieB again does not move it past tieA, and x at -1000 minutes goes last.
    QCOMPARE(idsOf(pager.sessions),
             (QStringList {"pinned", "updated", "tieA", "tieB", "old", "x"}));

    // An empty merge does not sort.
    pager.sessions = {old, tieA};
    pager.mergeSessions({});
    QCOMPARE(idsOf(pager.sessions), (QStringList {"old", "tieA"}));
}

// Moving a session is a matter of the local list: offsets count the rows the engine sent, not
// positions here, so the cursor must come out unchanged.
void TestSessionListTypes::moveToFront()
{
    SidebarSessionPager pager;
    pager.sessions = sessionsFrom({"a:1", "b:1", "c:1"});
    const Cursor cursor {3, 3, true, idSet({"a"})};
    pager.globalCursor = cursor;
    QVERIFY(pager.moveToFront("c"));
    QCOMPARE(idsOf(pager.sessions), (QStringList {"c", "a", "b"}));
    // An unknown id returns false and leaves the order as it was.
    QVERIFY(!pager.moveToFront("zz"));
    QCOMPARE(idsOf(pager.sessions), (QStringList {"c", "a", "b"}));
    QCOMPARE(pager.globalCursor, cursor);
}

// When a session goes, the rows behind it in the engine's order move up by one. A cursor that
// counted the session must step back too, or the next page would skip one. consumedIDs tells which
// cursors counted it.
void TestSessionListTypes::removeSessionStepsBackCountingCursors()
{
    SidebarSessionPager pager = pagerWithFolderF();
    // Brings the folder from 12 to 13 and the list to 51 sessions, with late unknown to the global
    // cursor.
    QVERIFY(pager.applyFolderPage({session("late", "Task", "/w/f")}, {}, 30, true, "/w/f", 12,
                                  true));

    pager.removeSession("s4"); // counted by the global and the folder cursor
    QCOMPARE(pager.sessions.size(), 50);
    QCOMPARE(pager.globalCursor.nextOffset, 49);
    QCOMPARE(pager.globalCursor.total, 199);
    QVERIFY(!pager.globalCursor.consumedIDs.contains("s4"));
    // Down from 13 to 12, as s4 belongs to /w/f; the folder's total goes from 30 to 29.
    QCOMPARE(pager.projectCursors.value("/w/f").nextOffset, 12);
    QCOMPARE(pager.projectCursors.value("/w/f").total, 29);

    pager.removeSession("late"); // arrived through a folder page only
    // The global cursor never counted late, so stepping it back would ask for a row it already
    // has.
    QCOMPARE(pager.globalCursor.nextOffset, 49);
    QCOMPARE(pager.globalCursor.total, 199);
    QCOMPARE(pager.projectCursors.value("/w/f").nextOffset, 11);
    QCOMPARE(pager.projectCursors.value("/w/f").total, 28);
    QCOMPARE(pager.sessions.size(), 49);

    pager.removeSession("never-listed");
    // An id that no cursor has counted changes no offset.
    QCOMPARE(pager.globalCursor.nextOffset, 49);
}

void TestSessionListTypes::removeSessionNeverGoesNegative()
{
    SidebarSessionPager pager;
    // A total already at 0 has to stay there while the offset goes from 1 to 0. hasMore then turns
    // false, as nothing remains beyond the offset.
    pager.globalCursor = Cursor {1, 0, true, idSet({"a"})};
    // Both numbers are already 0 although the id is recorded as consumed; neither may drop to -1.
    pager.entityCursors.insert("p", Cursor {0, 0, false, idSet({"a"})});
    // Paging that was switched off (agent filter, stopPaging) stays off
    // however the numbers look; paging that was on follows them.
    pager.projectCursors.insert("/w", Cursor {1, 5, false, idSet({"a"})});
    pager.projectCursors.insert("/v", Cursor {1, 5, true, idSet({"a"})});
    pager.projectCursors.insert("/u", Cursor {2, 3, true, idSet({"a"})});
    // The session list is empty here, so the cursors step back because of their consumedIDs, not
    // because a listed session was found.
    pager.removeSession("a");
    QCOMPARE(pager.globalCursor, (Cursor {0, 0, false, {}}));
    QCOMPARE(pager.entityCursors.value("p"), (Cursor {0, 0, false, {}}));
    QCOMPARE(pager.projectCursors.value("/w"), (Cursor {0, 4, false, {}}));
    QCOMPARE(pager.projectCursors.value("/v"), (Cursor {0, 4, true, {}}));
    QCOMPARE(pager.projectCursors.value("/u"), (Cursor {1, 2, true, {}}));
}

// stopPaging clears hasMore in the three kinds of cursor but keeps offsets and totals. Folder
// paging can therefore resume from fresh totals: 12 of 30 means more to load.
void TestSessionListTypes::stopPagingThenFolderTotalsResume()
{
    SidebarSessionPager pager = pagerWithFolderF();
    pager.entityCursors.insert("p", Cursor {0, 3, true, {}});
    pager.stopPaging();
    QVERIFY(!pager.globalCursor.hasMore);
    QVERIFY(!pager.projectCursors.value("/w/f").hasMore);
    QVERIFY(!pager.entityCursors.value("p").hasMore);
    QCOMPARE(pager.projectCursors.value("/w/f").total, 30);

    pager.applyFolderTotals({summary("/w/f", 30)}, true);
    QVERIFY(pager.projectCursors.value("/w/f").hasMore);
    QVERIFY(!pager.projectCursors.value("/w/g").hasMore); // not mentioned: unchanged
    // Folder totals say nothing about the whole list, so global paging stays off.
    QVERIFY(!pager.globalCursor.hasMore);
}

// Traces one folder at offset 12 through changing totals. The total of 7 is the sum 3 + 4, and it
// may lie below the offset, which is not pulled back to fit.
void TestSessionListTypes::folderTotalsReplaceTotals()
{
    SidebarSessionPager pager = pagerWithFolderF();
    // Two summaries normalising to one folder are summed; a smaller total
    // replaces the old one, and disabled paging reports no more pages.
    pager.applyFolderTotals({summary("/w/f/", 3), summary("/w/./f", 4)}, false);
    QCOMPARE(pager.projectCursors.value("/w/f"),
             (Cursor {12, 7, false, pager.projectCursors.value("/w/f").consumedIDs}));
    pager.applyFolderTotals({summary("/w/f", 13)}, true);
    // 12 of 13 leaves one session to load, so paging that was off comes back on.
    QVERIFY(pager.projectCursors.value("/w/f").hasMore);
    pager.applyFolderTotals({summary("/w/f", 12)}, true);
    // At 12 of 12 the offset has reached the total; hasMore needs the offset to be strictly below
    // it.
    QVERIFY(!pager.projectCursors.value("/w/f").hasMore);
}

// The texts are a stored form and do not follow the names of the enum cases: "byProject" means
// byFolder, and byProject is written "byProjectEntity". Matching them up would make stored choices
// read back as a different grouping.
void TestSessionListTypes::organizationRawValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<SessionListOrganization>>("expected");

    QTest::newRow("byProject is the folder grouping")
            << "byProject" << std::optional(SessionListOrganization::byFolder);
    QTest::newRow("byProjectEntity is the project grouping")
            << "byProjectEntity" << std::optional(SessionListOrganization::byProject);
    QTest::newRow("byDate") << "byDate" << std::optional(SessionListOrganization::byDate);
    QTest::newRow("singleList") << "singleList"
                                << std::optional(SessionListOrganization::singleList);
    QTest::newRow("case name is no stored form")
            << "byFolder" << std::optional<SessionListOrganization>();
    QTest::newRow("letter case matters") << "bydate" << std::optional<SessionListOrganization>();
    QTest::newRow("blank around") << " byDate" << std::optional<SessionListOrganization>();
    QTest::newRow("empty") << "" << std::optional<SessionListOrganization>();
}

// The text is matched exactly, without trimming or folding case; anything unknown gives an empty
// optional, and a default is left to the caller.
void TestSessionListTypes::organizationRawValues()
{
    QFETCH(QString, text);
    QFETCH(std::optional<SessionListOrganization>, expected);
    QCOMPARE(sessionListOrganizationFromRawValue(text), expected);
}

// Here the texts equal the case names. Matching is exact again, so a capital first letter is
// enough to be refused.
void TestSessionListTypes::statusFilterRawValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<SidebarSessionStatusFilter>>("expected");

    QTest::newRow("all") << "all" << std::optional(SidebarSessionStatusFilter::all);
    QTest::newRow("needsAttention")
            << "needsAttention" << std::optional(SidebarSessionStatusFilter::needsAttention);
    QTest::newRow("inProgress") << "inProgress"
                                << std::optional(SidebarSessionStatusFilter::inProgress);
    QTest::newRow("completed") << "completed"
                               << std::optional(SidebarSessionStatusFilter::completed);
    QTest::newRow("letter case matters")
            << "InProgress" << std::optional<SidebarSessionStatusFilter>();
    QTest::newRow("unknown") << "running" << std::optional<SidebarSessionStatusFilter>();
}

void TestSessionListTypes::statusFilterRawValues()
{
    QFETCH(QString, text);
    QFETCH(std::optional<SidebarSessionStatusFilter>, expected);
    QCOMPARE(sidebarSessionStatusFilterFromRawValue(text), expected);
}

void TestSessionListTypes::rawValuesRoundTrip()
{
    // Compares the order as well as the contents, so a new or moved case has to be entered here
    // too.
    QCOMPARE(allSessionListOrganizations(),
             (QList<SessionListOrganization> {
                     SessionListOrganization::byFolder, SessionListOrganization::byProject,
                     SessionListOrganization::byDate, SessionListOrganization::singleList}));
    // Collects the texts to show that they differ: if two cases shared one, the set would hold
    // fewer than four.
    QSet<QString> texts;
    for (const auto organization : allSessionListOrganizations()) {
        QCOMPARE(sessionListOrganizationFromRawValue(rawValue(organization)), organization);
        texts.insert(rawValue(organization));
    }
    QCOMPARE(texts.size(), 4);
    QCOMPARE(allSidebarSessionStatusFilters().first(), SidebarSessionStatusFilter::all);
    for (const auto filter : allSidebarSessionStatusFilters())
        QCOMPARE(sidebarSessionStatusFilterFromRawValue(rawValue(filter)), filter);
    // The loop checks just what the list offers; the size guards against a filter dropping out of
    // the list.
    QCOMPARE(allSidebarSessionStatusFilters().size(), 4);
}

// An absent, empty or blank path gives no folder. Otherwise blanks are trimmed first, then a
// leading tilde is expanded, and dots, doubled slashes and a trailing slash are resolved. The last
// comes from the text alone: the sample paths need not exist.
void TestSessionListTypes::normalizedFolderPath_data()
{
    QTest::addColumn<std::optional<QString>>("input");
    QTest::addColumn<std::optional<QString>>("expected");

    // Taken from the running account, so the tilde rows hold for whoever runs the tests.
    const QString home = QDir::homePath();
    const auto none = std::optional<QString>();
    const auto some = [](const QString &s) { return std::optional<QString>(s); };
    QTest::newRow("absent") << none << none;
    QTest::newRow("empty") << some("") << none;
    QTest::newRow("blanks and line breaks") << some(" \t\n ") << none;
    QTest::newRow("tilde") << some("~") << some(home);
    QTest::newRow("tilde slash") << some("~/") << some(home);
    QTest::newRow("tilde folder") << some("~/x") << some(QString(home + "/x"));
    QTest::newRow("tilde with blanks and trailing slash")
            << some("  ~/work/app/ \n") << some(QString(home + "/work/app"));
    QTest::newRow("dot dot") << some("/a/../b") << some("/b");
    QTest::newRow("dot, dot dot, trailing slash") << some("/a/b/../c/./") << some("/a/c");
    QTest::newRow("trailing slash") << some("/x/") << some("/x");
    QTest::newRow("doubled slashes") << some("//x//y") << some("/x/y");
    // The root keeps its slash, though other paths lose a trailing one.
    QTest::newRow("root") << some("/") << some("/");
    // There is nothing above the root, so the leading dot dot is dropped.
    QTest::newRow("above the root") << some("/../x") << some("/x");
    // A relative path is resolved against the working directory of the process, so the expected
    // value is built from it.
    QTest::newRow("relative") << some("rel/./y") << some(QString(QDir::currentPath() + "/rel/y"));
    QTest::newRow("tilde inside stays") << some("/a/~/b") << some("/a/~/b");
    // Looks up the home of the named account, so this row needs a system where root lives in
    // /root.
    QTest::newRow("another user's home") << some("~root/x") << some("/root/x");
}

void TestSessionListTypes::normalizedFolderPath()
{
    QFETCH(std::optional<QString>, input);
    QFETCH(std::optional<QString>, expected);
    QCOMPARE(SessionProjectGrouping::normalizedFolderPath(input), expected);
    // A cached answer is the same answer.
    QCOMPARE(SessionProjectGrouping::normalizedFolderPath(input), expected);
}

// The cache is keyed by the trimmed input text and holds at most 4096 entries. A new text arriving
// when it is full empties it first and is then stored.
void TestSessionListTypes::folderPathCacheIsBounded()
{
    // Earlier tests may have left entries, so the loop fills up to the limit and does not assume
    // an empty cache. It has to run at least once, since the last path added is rebuilt from i -
    // 1.
    int i = 0;
    while (SessionProjectGrouping::folderPathCacheSize() < 4096)
        SessionProjectGrouping::normalizedFolderPath(QStringLiteral("/bound/%1").arg(i++));
    const QString cached = QStringLiteral("/bound/%1").arg(i - 1);
    QCOMPARE(SessionProjectGrouping::normalizedFolderPath(cached), cached);
    // A hit adds nothing. Had this text counted as new, the full cache would have been emptied and
    // the size would be 1.
    QCOMPARE(SessionProjectGrouping::folderPathCacheSize(), 4096);
    // Blanks around share the trimmed text's entry.
    QCOMPARE(SessionProjectGrouping::normalizedFolderPath(QString(u' ' + cached)), cached);
    QCOMPARE(SessionProjectGrouping::folderPathCacheSize(), 4096);

    QCOMPARE(SessionProjectGrouping::normalizedFolderPath(QStringLiteral("/bound/new/")),
             QStringLiteral("/bound/new"));
    // The one entry is the path just asked for; the earlier 4096 are gone.
    QCOMPARE(SessionProjectGrouping::folderPathCacheSize(), 1);
}

// A folder is shown by its last name, with the parent's name in front if another key in the set
// ends in the same name. So /w/a/app and /w/b/app become a/app and b/app, while /w/c/tool stays
// tool.
void TestSessionListTypes::displayName_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("among");
    QTest::addColumn<QString>("expected");

    const QString unlinked = SessionProjectGrouping::unlinkedProjectKey;
    const QStringList apps {"/w/a/app", "/w/b/app", "/w/c/tool", unlinked};
    QTest::newRow("clash a") << "/w/a/app" << apps << "a/app";
    QTest::newRow("clash b") << "/w/b/app" << apps << "b/app";
    QTest::newRow("no clash") << "/w/c/tool" << apps << "tool";
    QTest::newRow("alone in its set") << "/w/a/app" << QStringList {"/w/a/app"} << "app";
    // The key need not be in the set itself: /x/app is enough to make a clash.
    QTest::newRow("key not in the set") << "/w/a/app" << QStringList {"/x/app"} << "a/app";
    QTest::newRow("clash case-sensitive") << "/w/a/app" << QStringList {"/w/b/App"} << "app";
    // There is no parent name to put in front of a folder directly under the root, so the short
    // name stays despite the clash.
    QTest::newRow("clash under the root") << "/app" << QStringList {"/w/app"} << "app";
    // The root has no last name, so its path is shown.
    QTest::newRow("root") << "/" << QStringList {"/"} << "/";
}

void TestSessionListTypes::displayName()
{
    QFETCH(QString, key);
    QFETCH(QStringList, among);
    QFETCH(QString, expected);
    QCOMPARE(SessionProjectGrouping::displayName(key, QSet<QString>(among.cbegin(), among.cend())),
             expected);
}

// "~/x" and the full path with a trailing slash normalise to one key, so they become one option.
// Its count is 2 + 3 = 5, and its date is the later of the two, 9 minutes after t0. The pinned
// path is matched by the same key.
void TestSessionListTypes::optionsMergeFoldersWithOneKey()
{
    const QString x = QString(QDir::homePath() + "/x");
    const auto options = SessionProjectGrouping::options(
            {summary("~/x", 2, 5), summary("/w/y", 1, 1), summary(QString(x + u'/'), 3, 9)}, {x});
    QCOMPARE(options.size(), 2);
    QCOMPARE(options.first(),
             (SessionProjectOption {x, x, QStringLiteral("x"), t0.addSecs(9 * 60), 5, true}));
    QCOMPARE(options.last(),
             (SessionProjectOption {"/w/y", "/w/y", "y", t0.addSecs(60), 1, false}));
}

// Blank and empty folders both fall under the unlinked marker, giving 2 + 1 = 3 sessions. The
// option is first because its date is newer than that of /w/app, not because it has a reserved
// place.
void TestSessionListTypes::optionsUnlinkedFolder()
{
    const auto options = SessionProjectGrouping::projectOptions(
            {summary(" ", 2), summary("", 1), summary("/w/app", 1, -10)}, {});
    QCOMPARE(options.size(), 2);
    const SessionProjectOption &unlinked = options.first();
    QCOMPARE(unlinked.id, SessionProjectGrouping::unlinkedProjectKey);
    QCOMPARE(unlinked.cwd, QString());
    // Compared through the same translation lookup, so the check holds with or without a loaded
    // translation.
    QCOMPARE(unlinked.title, qtTrId("Sidebar.Project.Unlinked"));
    QCOMPARE(unlinked.sessionCount, 3);
    QCOMPARE(options.last().title, QStringLiteral("app"));
}

void TestSessionListTypes::optionsOrder()
{
    // The pinned folder has the oldest date and still has to come first. The two numbered folders
    // share a date, so their names decide: 2 goes before 10 by value, where a plain text sort
    // would put 10 first. The pinned path without a summary yields no option.
    const auto options = SessionProjectGrouping::projectOptions(
            {summary("/w/Folder 10", 1), summary("/w/newest", 1, 30), summary("/w/pinned", 1, -60),
             summary("/w/folder 2", 1), summary("/w/old", 1, -30)},
            {"/w/pinned", "/w/not-listed"});
    QStringList ids;
    for (const auto &option : options)
        ids.append(option.id);
    // Pinned before newer; equal dates by name, digits by value, case ignored.
    QCOMPARE(ids,
             (QStringList {"/w/pinned", "/w/newest", "/w/folder 2", "/w/Folder 10", "/w/old"}));
    QVERIFY(options.first().isPinned);
    // Starts after the first option, so it shows that pinning does not spread to the folders that
    // were not named.
    QVERIFY(std::none_of(options.cbegin() + 1, options.cend(),
                         [](const SessionProjectOption &o) { return o.isPinned; }));
}

// An injection has an id made at creation, so sending the same text twice gives two different
// values. Equality covers the id as well as the content: the copies changed below keep their id
// and still differ.
void TestSessionListTypes::injectionsAreDistinctPerCreation()
{
    const auto first = ComposerTextInjection::create("hello");
    const auto second = ComposerTextInjection::create("hello");
    QVERIFY(!first.id.isNull());
    QVERIFY(first != second);
    QCOMPARE(first, first);
    auto changed = first;
    changed.text = "other";
    QVERIFY(changed != first);

    Attachment attachment;
    attachment.id = "a1";
    attachment.filename = "notes.txt";
    // Attachments follow the same rule: the same attachment wrapped twice gives unequal
    // injections, while one injection equals itself.
    const auto files = ComposerAttachmentInjection::create({attachment});
    QVERIFY(files != ComposerAttachmentInjection::create({attachment}));
    QCOMPARE(files, files);
    auto fewer = files;
    fewer.attachments.clear();
    QVERIFY(fewer != files);
}

// Runs on a core application without a GUI, so no display is needed. The include after it is
// required because the class with Q_OBJECT is declared in a source file, and its generated code
// has to be compiled along with it.
QTEST_GUILESS_MAIN(TestSessionListTypes)
#include "tst_session_list_types.moc"
