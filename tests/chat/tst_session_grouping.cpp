/*
 * Checks how sidebar rows are compared and sorted into groups by folder, by project and by date.
 * The accumulate functions add rows to a hash of groups the caller owns, one call for each list
 * (drafts, in progress, recent), and leave pinned rows out. A project group is then made from that
 * hash together with the known projects, while date groups need day boundaries worked out
 * beforehand from a moment and a time zone. Row times are offsets from one fixed instant, so the
 * results don't depend on when the tests run. The last test calls the folder path cache from
 * several threads at once.
 */
#include "chat/sidebar/ProjectEntityGrouping.h"
#include "chat/sidebar/SessionProjectGrouping.h"
#include "chat/sidebar/SessionRow.h"
#include "chat/sidebar/SessionTimeGrouping.h"

#include <QTest>
#include <QTimeZone>

#include <atomic>
#include <thread>
#include <vector>

using namespace vantor;

namespace {

// Written in UTC, so the local zone of the machine has no part in the results.
const QDateTime t0 = QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC);

// Minutes count from t0 and may be negative: 7 gives 10:07, -9 gives 09:51. An absent cwd or
// project is nullopt, which differs from an empty string as a value even where the grouping treats
// both alike.
SessionRow row(const QString &id, std::optional<QString> cwd = std::nullopt,
               std::optional<QString> projectID = std::nullopt, int minutes = 0)
{
    SessionRow r;
    r.id = id;
    r.displayTarget = id;
    r.title = QStringLiteral("Task");
    r.cwd = std::move(cwd);
    r.projectID = std::move(projectID);
    r.lastEventAt = t0.addSecs(minutes * 60);
    return r;
}

// Works on its own copy, so a row passed in stays unpinned for the caller.
SessionRow pinned(SessionRow r)
{
    r.isPinned = true;
    return r;
}

// Keeps the order of the rows, so comparing ids also checks their order within a group.
QStringList idsOf(const QList<SessionRow> &rows)
{
    QStringList ids;
    for (const SessionRow &r : rows)
        ids.append(r.id);
    return ids;
}

// One change applied to a copy of a row.
using RowChange = std::function<void(SessionRow &)>;

} // namespace

// Test data columns carry their values through Qt's meta-type system, which has to know these
// types. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(RowChange)
Q_DECLARE_METATYPE(SessionTimeBucket)

class TestSessionGrouping : public QObject
{
    Q_OBJECT

private slots:
    void rowEquality_data();
    void rowEquality();
    void pendingAndEngineRowsShareTheirIdentity();
    void referenceEquality();

    void folderAccumulate();
    void projectAccumulate();
    void projectGroups();
    void latestActivity();

    void dateBuckets_data();
    void dateBuckets();
    void dateBoundariesAcrossDaylightSaving();
    void dateAccumulate();
    void bucketRawValues();

    void folderPathCacheUnderThreads();
};

// Each row changes a single field, so a field missing from the comparison makes exactly its own
// row fail. A new field in SessionRow that counts for equality needs a row here.
void TestSessionGrouping::rowEquality_data()
{
    QTest::addColumn<RowChange>("change");
    QTest::newRow("partial result") << RowChange([](SessionRow &r) { r.hasPartialResult = true; });
    QTest::newRow("unread result") << RowChange([](SessionRow &r) { r.hasUnreadResult = true; });
    QTest::newRow("title") << RowChange([](SessionRow &r) { r.title += u'!'; });
    QTest::newRow("display target") << RowChange([](SessionRow &r) { r.displayTarget = "real"; });
    QTest::newRow("absent against empty cwd") << RowChange([](SessionRow &r) { r.cwd = ""; });
    QTest::newRow("bucket") << RowChange([](SessionRow &r) { r.bucket = ChannelBucket::slack; });
    // The smallest step QDateTime can hold must already count as a difference.
    QTest::newRow("instant by a millisecond")
            << RowChange([](SessionRow &r) { r.lastEventAt = r.lastEventAt.addMSecs(1); });
    QTest::newRow("pin") << RowChange([](SessionRow &r) { r.isPinned = true; });
    QTest::newRow("project") << RowChange([](SessionRow &r) { r.projectID = "p"; });
}

void TestSessionGrouping::rowEquality()
{
    QFETCH(RowChange, change);
    const SessionRow original = row("a", "/w");
    SessionRow copy = original;
    // The copy is equal before the change, so the difference afterwards comes from the change
    // alone.
    QCOMPARE(copy, original);
    change(copy);
    QVERIFY(copy != original);
}

void TestSessionGrouping::pendingAndEngineRowsShareTheirIdentity()
{
    // The row of the engine's session keeps the pending id it was bound from.
    SessionRow pending = row("local-1");
    SessionRow created = pending;
    created.displayTarget = QStringLiteral("s-42");
    QCOMPARE(created.id, pending.id);
    QVERIFY(created.displayTarget != pending.displayTarget);
    // The same instant in another zone is the same instant.
    SessionRow shifted = pending;
    // The clock time goes from 10:00 to 11:00 with an offset of 3600 seconds, but QDateTime
    // compares instants, so the rows stay equal.
    shifted.lastEventAt = pending.lastEventAt.toTimeZone(QTimeZone(3600));
    QCOMPARE(shifted, pending);
}

void TestSessionGrouping::referenceEquality()
{
    // The default scope and the unknown scope are two different values, even with the same id and
    // title; named scopes are compared by their name.
    const SessionReference byDefault {"s", "T", SessionScope::defaultScope()};
    QVERIFY(byDefault != (SessionReference {"s", "T", SessionScope::unknown()}));
    // The outer parentheses are needed: the preprocessor would take the commas inside the braces
    // as separators between macro arguments.
    QCOMPARE((SessionReference {"s", "T", SessionScope::named("a")}),
             (SessionReference {"s", "T", SessionScope::named("a")}));
    QVERIFY((SessionReference {"s", "T", SessionScope::named("a")})
            != (SessionReference {"s", "T", SessionScope::named("b")}));
    QVERIFY(byDefault != (SessionReference {"s", "U", SessionScope::defaultScope()}));
    QVERIFY(byDefault != (SessionReference {"t", "T", SessionScope::defaultScope()}));
}

void TestSessionGrouping::folderAccumulate()
{
    QHash<QString, SessionProjectGrouping::Accumulator> groups;
    // The three calls fill the same hash, so the rows of one folder meet in one group although
    // they come from different lists. Paths are normalised first: " /w/a/ " and "/w/a/./" both
    // become "/w/a".
    SessionProjectGrouping::accumulate({row("d1", " /w/a/ "), row("d2")}, SessionRowList::drafts,
                                       groups);
    SessionProjectGrouping::accumulate({pinned(row("p1", "/w/a")), row("r1", "/w/a/./")},
                                       SessionRowList::inProgress, groups);
    SessionProjectGrouping::accumulate({row("r2", "/w/b"), row("r3", "/w/a"), row("r4", "  ")},
                                       SessionRowList::recent, groups);

    // The keys are "/w/a", "/w/b" and the one for rows without a folder. That last one takes the
    // absent path of "d2" as well as the blank path of "r4".
    QCOMPARE(groups.size(), 3);
    const auto &a = groups["/w/a"];
    QCOMPARE(idsOf(a.drafts), QStringList {"d1"});
    QCOMPARE(idsOf(a.inProgress), QStringList {"r1"}); // the pinned row is left out
    QCOMPARE(idsOf(a.recent), QStringList {"r3"});
    const auto &unlinked = groups[SessionProjectGrouping::unlinkedProjectKey];
    QCOMPARE(idsOf(unlinked.drafts), QStringList {"d2"});
    QCOMPARE(idsOf(unlinked.recent), QStringList {"r4"});
    QCOMPARE(groups["/w/b"].size(), 1);

    // Starts from an empty hash: a pinned row must be skipped before its group is created, or an
    // empty group would be left behind.
    QHash<QString, SessionProjectGrouping::Accumulator> onlyPinned;
    SessionProjectGrouping::accumulate({pinned(row("p"))}, SessionRowList::recent, onlyPinned);
    QVERIFY(onlyPinned.isEmpty());
}

void TestSessionGrouping::projectAccumulate()
{
    QHash<QString, ProjectEntityGrouping::Accumulator> groups;
    ProjectEntityGrouping::accumulate({row("a", std::nullopt, "p1"), row("b", std::nullopt, ""),
                                       row("c"), pinned(row("d", std::nullopt, "p1")),
                                       row("e", std::nullopt, "p1")},
                                      SessionRowList::recent, groups);
    // An empty project id counts as none, so "b" joins "c" under the unfiled key. The pinned "d"
    // is missing from "p1", and "a" and "e" keep their input order.
    QCOMPARE(groups.size(), 2);
    QCOMPARE(idsOf(groups["p1"].recent), (QStringList {"a", "e"}));
    QCOMPARE(idsOf(groups[ProjectEntityGrouping::unfiledProjectKey].recent),
             (QStringList {"b", "c"}));
}

void TestSessionGrouping::projectGroups()
{
    // The minutes set the project's own update time, counted from t0 like the row times, so the
    // two can be weighed against each other.
    const auto project = [](const QString &id, const QString &color, qint64 count, int minutes) {
        ProjectEntity p;
        p.id = id;
        p.name = QStringLiteral("Project ") + id;
        p.color = color;
        p.sessionCount = count;
        p.updatedAt = t0.addSecs(minutes * 60);
        return p;
    };
    const QString unfiled = ProjectEntityGrouping::unfiledProjectKey;
    QHash<QString, ProjectEntity> projects {{"p1", project("p1", "red", 12, -100)},
                                            {"late", project("late", "blue", 0, 500)}};
    QHash<QString, ProjectEntityGrouping::Accumulator> rows;
    QList<SessionRow> many;
    // Fifteen rows, more than the count of 12 that the project "big" gets below, so the loaded
    // rows win there.
    for (int i = 0; i < 15; ++i)
        many.append(row(QStringLiteral("m%1").arg(i), {}, "big", i));
    // Covers the different sources of a group: "p1" has three rows and a project, "ghost" has a
    // row but no project, "u" has no project id, and "late" has a project updated after its row.
    ProjectEntityGrouping::accumulate({row("a", {}, "p1", 1), row("b", {}, "p1", 7),
                                       row("c", {}, "p1", 3), row("u", {}, {}, 4),
                                       row("x", {}, "ghost", 2), row("l", {}, "late", 0)},
                                      SessionRowList::recent, rows);
    ProjectEntityGrouping::accumulate(many, SessionRowList::inProgress, rows);
    projects.insert("big", project("big", "green", 12, -1000));

    const auto p1 = ProjectEntityGrouping::makeGroup("p1", rows, projects);
    QCOMPARE(p1.title, QStringLiteral("Project p1"));
    QCOMPARE(p1.colorName, std::optional<QString>("red"));
    QCOMPARE(p1.sessionCount, 12); // the project's count beats 3 loaded rows
    // The latest of the group's rows and the project's update: row "b" at minute 7 comes after the
    // project at minute -100.
    QCOMPARE(p1.latestActivity, t0.addSecs(7 * 60));
    QCOMPARE(idsOf(p1.recent), (QStringList {"a", "b", "c"}));

    // The larger number counts, here 15 loaded rows against the project's 12.
    QCOMPARE(ProjectEntityGrouping::makeGroup("big", rows, projects).sessionCount, 15);
    // The other way round from "p1": the project's update at minute 500 is later than its row at
    // minute 0.
    QCOMPARE(ProjectEntityGrouping::makeGroup("late", rows, projects).latestActivity,
             t0.addSecs(500 * 60));

    // Without a known project the key itself becomes the title, there is no colour, and the count
    // and date come from the single row.
    const auto ghost = ProjectEntityGrouping::makeGroup("ghost", rows, projects);
    QCOMPARE(ghost.title, QStringLiteral("ghost"));
    QVERIFY(!ghost.colorName);
    QCOMPARE(ghost.sessionCount, 1);
    QCOMPARE(ghost.latestActivity, t0.addSecs(2 * 60));

    const auto none = ProjectEntityGrouping::makeGroup(unfiled, rows, projects);
    QCOMPARE(none.title, qtTrId("Sidebar.ProjectEntity.NoProject"));
    QVERIFY(!none.colorName);
    QCOMPARE(none.sessionCount, 1);
    // A project that carries the marker as its id lends colour, date and count,
    // never its name.
    projects.insert(unfiled, project(unfiled, "gray", 9, 900));
    const auto marked = ProjectEntityGrouping::makeGroup(unfiled, rows, projects);
    QCOMPARE(marked.title, qtTrId("Sidebar.ProjectEntity.NoProject"));
    QCOMPARE(marked.colorName, std::optional<QString>("gray"));
    // The project's 9 beats the one loaded row, and its minute 900 beats the row's minute 4.
    QCOMPARE(marked.sessionCount, 9);
    QCOMPARE(marked.latestActivity, t0.addSecs(900 * 60));

    // A key found in neither hash still gives a usable group: no rows, a count of zero and the
    // earliest date.
    const auto empty = ProjectEntityGrouping::makeGroup("nothing", rows, projects);
    QCOMPARE(empty.latestActivity, distantPast());
    QCOMPARE(empty.sessionCount, 0);
    QVERIFY(empty.drafts.isEmpty() && empty.inProgress.isEmpty() && empty.recent.isEmpty());
}

void TestSessionGrouping::latestActivity()
{
    // With no rows there is no time to take, so the result is a fixed early date, which any later
    // date beats when the maximum is taken.
    QCOMPARE(SessionProjectGrouping::latestActivity({}, {}, {}), distantPast());
    QCOMPARE(distantPast().date(), QDate(1, 1, 1));
    QVERIFY(distantPast() < QDateTime(QDate(1, 1, 2), QTime(0, 0), Qt::UTC));
    const QList<SessionRow> drafts {row("a", {}, {}, 5)};
    // The newest row comes first and the oldest last, so a result taken from the last row would be
    // wrong. The draft at minute 5 loses to minute 9 from the other list.
    const QList<SessionRow> recent {row("b", {}, {}, 9), row("c", {}, {}, -9)};
    QCOMPARE(SessionProjectGrouping::latestActivity(drafts, {}, recent), t0.addSecs(9 * 60));
    QCOMPARE(ProjectEntityGrouping::latestActivity(drafts, {}, recent),
             SessionProjectGrouping::latestActivity(drafts, {}, recent));
}

void TestSessionGrouping::dateBuckets_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<SessionTimeBucket>("expected");

    // The reference is 15:00 on 10 June 2025 in a zone two hours east of UTC.
    const QTimeZone zone(2 * 3600);
    // Days count from 1 June, so at(10, ...) falls on 10 June. Dates in May are written out in
    // full below.
    const auto at = [&](int day, int h, int m, int s) {
        return QDateTime(QDate(2025, 6, 1).addDays(day - 1), QTime(h, m, s), zone);
    };
    QTest::newRow("midnight of the day") << at(10, 0, 0, 0) << SessionTimeBucket::today;
    // Today has no upper limit: anything from midnight on belongs to it, even two days ahead.
    QTest::newRow("in the future") << at(12, 8, 0, 0) << SessionTimeBucket::today;
    QTest::newRow("last second of the day before")
            << at(9, 23, 59, 59) << SessionTimeBucket::yesterday;
    QTest::newRow("start of yesterday") << at(9, 0, 0, 0) << SessionTimeBucket::yesterday;
    QTest::newRow("two days back") << at(8, 23, 0, 0) << SessionTimeBucket::previous7Days;
    // Seven days before 10 June is 3 June. Its midnight still belongs to the bucket, and the
    // second before it falls into the next one.
    QTest::newRow("start of the day 7 days back")
            << at(3, 0, 0, 0) << SessionTimeBucket::previous7Days;
    QTest::newRow("just before 7 days back")
            << at(2, 23, 59, 59) << SessionTimeBucket::previous30Days;
    // Thirty days before 10 June is 11 May, and again the midnight itself is included.
    QTest::newRow("exactly 30 days back") << QDateTime(QDate(2025, 5, 11), QTime(0, 0), zone)
                                          << SessionTimeBucket::previous30Days;
    QTest::newRow("a second before 30 days back")
            << QDateTime(QDate(2025, 5, 10), QTime(23, 59, 59), zone) << SessionTimeBucket::older;
    // 22:00 UTC on 9 June is midnight on 10 June in the zone: the day is decided there, not in the
    // zone the date is written in.
    QTest::newRow("same instant written in UTC")
            << QDateTime(QDate(2025, 6, 9), QTime(22, 0), Qt::UTC) << SessionTimeBucket::today;
    // 21:59:59 UTC is 23:59:59 on 9 June in the zone, the last second of yesterday.
    QTest::newRow("an hour earlier in UTC")
            << QDateTime(QDate(2025, 6, 9), QTime(21, 59, 59), Qt::UTC)
            << SessionTimeBucket::yesterday;
}

void TestSessionGrouping::dateBuckets()
{
    QFETCH(QDateTime, date);
    QFETCH(SessionTimeBucket, expected);
    const QTimeZone zone(2 * 3600);
    // The limits are the midnights of this zone, so the 15:00 of the reference has no influence.
    // The offset must match the one used to build the data rows.
    const SessionTimeGrouping::BucketBoundaries boundaries(
            QDateTime(QDate(2025, 6, 10), QTime(15, 0), zone), zone);
    QCOMPARE(SessionTimeGrouping::bucket(date, boundaries), expected);
}

void TestSessionGrouping::dateBoundariesAcrossDaylightSaving()
{
    // A named zone depends on the time zone data of the system. Where there is none the test is
    // skipped, not failed.
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid())
        QSKIP("no time zone data for Europe/Berlin");
    // Clocks went forward on 30 March 2025: that day had 23 hours.
    const SessionTimeGrouping::BucketBoundaries spring(
            QDateTime(QDate(2025, 3, 31), QTime(15, 0), berlin), berlin);
    QCOMPARE(spring.today, QDateTime(QDate(2025, 3, 31), QTime(0, 0), berlin));
    QCOMPARE(spring.yesterday, QDateTime(QDate(2025, 3, 30), QTime(0, 0), berlin));
    // The limits step back by calendar days. Taking 24 hours off midnight on 31 March would end at
    // 23:00 on 29 March, an hour too early.
    QCOMPARE(spring.yesterday.secsTo(spring.today), 23 * 3600);
    QCOMPARE(spring.sevenDaysAgo, QDateTime(QDate(2025, 3, 24), QTime(0, 0), berlin));
    QCOMPARE(spring.thirtyDaysAgo, QDateTime(QDate(2025, 3, 1), QTime(0, 0), berlin));
    // One second before yesterday begins. With a limit set 24 hours back, this moment would
    // wrongly count as yesterday.
    QCOMPARE(SessionTimeGrouping::bucket(QDateTime(QDate(2025, 3, 29), QTime(23, 59, 59), berlin),
                                         spring),
             SessionTimeBucket::previous7Days);

    // Clocks went back on 26 October 2025: that day had 25 hours.
    const SessionTimeGrouping::BucketBoundaries autumn(
            QDateTime(QDate(2025, 10, 27), QTime(0, 30), berlin), berlin);
    QCOMPARE(autumn.yesterday, QDateTime(QDate(2025, 10, 26), QTime(0, 0), berlin));
    // Here 24 hours would be too few: they lead from midnight on 27 October to 01:00 on the 26th,
    // and the first hour of that day would be lost to yesterday.
    QCOMPARE(autumn.yesterday.secsTo(autumn.today), 25 * 3600);
}

void TestSessionGrouping::dateAccumulate()
{
    const SessionTimeGrouping::BucketBoundaries boundaries(t0, QTimeZone(0));
    QHash<SessionTimeBucket, SessionTimeGrouping::Accumulator> groups;
    // "old" lies 60 * 24 * 40 minutes back, which is 40 days and so past the 30-day limit. The
    // pinned row has the time of "now" but must not appear next to it.
    SessionTimeGrouping::accumulate(
            {row("now"), row("old", {}, {}, -60 * 24 * 40), pinned(row("pinned"))},
            SessionRowList::recent, boundaries, groups);
    SessionTimeGrouping::accumulate({row("draft", {}, {}, -60 * 24)}, SessionRowList::drafts,
                                    boundaries, groups);
    // Groups exist just for buckets that received a row: today, older and, from the second call,
    // yesterday.
    QCOMPARE(groups.size(), 3);
    QCOMPARE(idsOf(groups[SessionTimeBucket::today].recent), QStringList {"now"});
    QCOMPARE(idsOf(groups[SessionTimeBucket::older].recent), QStringList {"old"});
    QCOMPARE(idsOf(groups[SessionTimeBucket::yesterday].drafts), QStringList {"draft"});
}

void TestSessionGrouping::bucketRawValues()
{
    // The list runs from the newest bucket to the oldest, with none missing.
    QCOMPARE(allSessionTimeBuckets().size(), 5);
    QCOMPARE(allSessionTimeBuckets().first(), SessionTimeBucket::today);
    QCOMPARE(allSessionTimeBuckets().last(), SessionTimeBucket::older);
    for (const auto bucket : allSessionTimeBuckets()) {
        // Going to the raw value and back must give the same bucket, so two buckets can't share a
        // raw value.
        QCOMPARE(sessionTimeBucketFromRawValue(rawValue(bucket)), bucket);
        QVERIFY(!title(bucket).isEmpty());
    }
    // The raw value is written out here, so renaming it fails this check even though the round
    // trip above would still succeed.
    QCOMPARE(rawValue(SessionTimeBucket::previous7Days), QStringLiteral("previous7Days"));
    QCOMPARE(title(SessionTimeBucket::previous30Days), qtTrId("Sidebar.Time.Previous30Days"));
    QCOMPARE(sessionTimeBucketFromRawValue(u"today"), SessionTimeBucket::today);
    // The match is exact: other capitals or an empty string give no bucket, not a default one.
    QVERIFY(!sessionTimeBucketFromRawValue(u"Today"));
    QVERIFY(!sessionTimeBucketFromRawValue(u""));
}

// Several threads normalise overlapping paths, far past the cache's bound:
// every answer is right and the cache never holds more than 4096 entries.
void TestSessionGrouping::folderPathCacheUnderThreads()
{
    // Thread t covers the numbers from t * 2500 to t * 2500 + 4999. Six threads together reach 0
    // to 17499, which makes 17500 different paths, over four times the limit of 4096.
    constexpr int threads = 6;
    constexpr int perThread = 5000;
    std::atomic<int> wrong {0};
    std::atomic<qsizetype> largest {0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &wrong, &largest] {
            for (int i = 0; i < perThread; ++i) {
                // Neighbouring threads share half their inputs.
                const int n = (t * perThread / 2) + i;
                // Contains what has to be normalised: outer spaces, a "." step, a "x/.." pair and
                // a trailing slash. For n = 7 the result must be "/hammer/7".
                const QString input = QStringLiteral(" /hammer/%1/./x/../ ").arg(n);
                const auto result = SessionProjectGrouping::normalizedFolderPath(input);
                // Errors are counted and not checked on the spot, since a failing QCOMPARE would
                // only return from this lambda and not end the test.
                if (result != QStringLiteral("/hammer/%1").arg(n))
                    ++wrong;
                // Reading the size on every 64th turn gives 79 samples per thread while the others
                // are still writing.
                if (i % 64 == 0) {
                    const qsizetype size = SessionProjectGrouping::folderPathCacheSize();
                    qsizetype seen = largest.load();
                    // Keeps the maximum without a lock. A failed exchange loads the current value
                    // into seen and the loop tries again: with size 300, if another thread has
                    // stored 310 meanwhile, the loop ends and 310 stays.
                    while (size > seen && !largest.compare_exchange_weak(seen, size)) { }
                }
            }
        });
    }
    // The counters are final only after the joins. A std::thread destroyed while still joinable
    // would also end the program.
    for (std::thread &worker : workers)
        worker.join();
    QCOMPARE(wrong.load(), 0);
    // The largest sampled size shows that the limit held during the run too; the next line checks
    // the size at the end.
    QVERIFY(largest.load() <= 4096);
    QVERIFY(SessionProjectGrouping::folderPathCacheSize() <= 4096);
    // Without this a cache that stores nothing would pass the limit checks as well.
    QVERIFY(SessionProjectGrouping::folderPathCacheSize() > 0);
}

QTEST_GUILESS_MAIN(TestSessionGrouping)
#include "tst_session_grouping.moc"
