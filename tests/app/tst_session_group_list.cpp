// The sidebar's grouped list as a flat list model: the sections and row
// blocks it composes in each organisation, the rights each kind of row gets,
// the open group and its scroll requests, the group footers and first-page
// loads, title editing and quick switch, and that a new pass replaces only
// the entries that changed.
#include "app/sidebar/SessionGroupList.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using namespace Qt::StringLiterals;
using Entry = SessionGroupListEntry;
using Kind = SessionGroupListEntry::Kind;
using Style = SessionGroupListEntry::RowStyle;
using Inputs = SessionGroupList::Inputs;
using Opt = std::optional<QString>;

namespace {

// Builds a row whose display target equals its id and whose title is derived from it, so "a" gives
// "Title a". Tests can then name a row by one short string and trace it through the composed
// entries.
SessionRow row(const QString &id, bool pinned = false)
{
    SessionRow r;
    r.id = id;
    r.displayTarget = id;
    r.title = u"Title "_s + id;
    r.isPinned = pinned;
    return r;
}

// Keeps the order of the ids, which matters because many tests compare the composed order against
// the order given here.
QList<SessionRow> rows(const QStringList &idList)
{
    QList<SessionRow> out;
    for (const QString &id : idList)
        out << row(id);
    return out;
}

// The session count starts as the sum of the three lists, so a plain fixture is consistent with
// its rows. headerCounts() overwrites it with 40 to tell the stored count apart from the number of
// rows present.
SessionProjectGroup folder(const QString &id, const QStringList &inProgress = {},
                           const QStringList &recent = {}, const QStringList &drafts = {})
{
    SessionProjectGroup g;
    g.id = id;
    g.title = id;
    g.cwd = u"/work/"_s + id;
    g.sessionCount = inProgress.size() + recent.size() + drafts.size();
    g.inProgress = rows(inProgress);
    g.recent = rows(recent);
    g.drafts = rows(drafts);
    return g;
}

// Only recent rows are filled in. The tests that use project groups look at footers and first-page
// loads, which need no running rows or drafts.
ProjectEntityGroup project(const QString &id, const QStringList &recent = {})
{
    ProjectEntityGroup g;
    g.id = id;
    g.title = id;
    g.recent = rows(recent);
    return g;
}

// There is no id to pass: the bucket identifies the group, and its raw value is also what the
// tests expect as group id, for example "group:today+" for an open today group.
SessionTimeGroup date(SessionTimeBucket bucket, const QStringList &inProgress = {},
                      const QStringList &recent = {}, const QStringList &drafts = {})
{
    SessionTimeGroup g;
    g.bucket = bucket;
    g.title = rawValue(bucket);
    g.inProgress = rows(inProgress);
    g.recent = rows(recent);
    g.drafts = rows(drafts);
    return g;
}

// canDelete answers true for every row, so rows are deletable unless a test replaces the callback.
// That matters beyond deletion, because the right to rename a recent row also depends on it (see
// rowRights_data()).
Inputs singleList(const QStringList &inProgress, const QStringList &recent,
                  const QStringList &drafts = {})
{
    Inputs in;
    in.organization = SessionListOrganization::singleList;
    in.inProgress = rows(inProgress);
    in.recent = rows(recent);
    in.drafts = rows(drafts);
    in.canDelete = [](const SessionRow &) { return true; };
    return in;
}

// "kind:what" per entry: section:<id>, group:<id>, row:<id>, more:<label>,
// error:<message>.
QStringList shape(const QList<Entry> &entries)
{
    // Flattening entries to strings lets one comparison check kind, order and identity at once. A
    // trailing "+" marks an open group and "-" a closed one; section headers carry no such mark,
    // so a folded section shows only by its missing rows.
    QStringList out;
    for (const Entry &e : entries) {
        switch (e.kind) {
        case Kind::sectionHeader:
            out << u"section:"_s + e.sectionID;
            break;
        case Kind::folderHeader:
        case Kind::projectHeader:
        case Kind::dateHeader:
            out << u"group:"_s + e.groupID + (e.isExpanded ? u"+"_s : u"-"_s);
            break;
        case Kind::row:
            out << u"row:"_s + e.row.id;
            break;
        case Kind::loadMore:
            out << u"more:"_s + e.label;
            break;
        case Kind::loadError:
            out << u"error:"_s + e.message;
            break;
        }
    }
    return out;
}

// Returns a pointer into the given list, so the caller must keep that list alive and unchanged
// while using it. The first match wins: when a draft and a session share an id, as in selection(),
// the entries have to be reached by index instead.
const Entry *findRow(const QList<Entry> &entries, const QString &id)
{
    for (const Entry &e : entries) {
        if (e.kind == Kind::row && e.row.id == id)
            return &e;
    }
    return nullptr;
}

} // namespace

// Each private slot is a separate test that Qt Test finds through the meta-object and runs in
// declaration order. A slot ending in _data is not a test itself; it fills the table for the slot
// of the same name, which then runs once per table row.
class TestSessionGroupList : public QObject
{
    Q_OBJECT

private slots:
    void effectiveExpandedGroupID_data();
    void effectiveExpandedGroupID();
    void rowRights_data();
    void rowRights();
    void singleListSections();
    void pinnedSectionInGroupedLists();
    void groupBlockOrderAndMarks();
    void selection();
    void headerCounts();
    void groupFooter_data();
    void groupFooter();
    void loadEarlierOnlyUnderTheOpenLastDateGroup();
    void headerTapsStoreOneOpenGroup();
    void scrollRequests();
    void firstPageOfTheOpenGroup();
    void titleEditing();
    void quickSwitch();
    void pressReachesStoredRowsOnly();
    void newPassChangesOnlyWhatDiffers();
    void largeListComposesEveryRow();
    void rowFoundWhereItMoved();
};

void TestSessionGroupList::effectiveExpandedGroupID_data()
{
    // The column names must match the names given to QFETCH in the test, and the streamed values
    // must have exactly the column types. That is why the table wraps strings in Opt explicitly.
    QTest::addColumn<Opt>("stored");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<Opt>("open");
    const QStringList abc {u"a"_s, u"b"_s, u"c"_s};
    // An empty string and an absent value mean different things: empty records that the user
    // closed everything, absent that nothing was chosen yet. Treating both alike would either
    // reopen a list the user closed or start with every group shut.
    QTest::newRow("empty closes all") << Opt(u""_s) << abc << Opt();
    QTest::newRow("absent opens the first") << Opt() << abc << Opt(u"a"_s);
    QTest::newRow("listed opens it") << Opt(u"b"_s) << abc << Opt(u"b"_s);
    // "z" is not among a, b and c, so the stored id cannot be honoured and the fallback is the
    // first group, "a". A group that disappears therefore does not leave the list with nothing
    // open.
    QTest::newRow("vanished opens the first") << Opt(u"z"_s) << abc << Opt(u"a"_s);
    QTest::newRow("no groups") << Opt() << QStringList() << Opt();
}

// The function is static and takes the stored id and the listed ids only, so the rule can be
// checked without a model or any inputs.
void TestSessionGroupList::effectiveExpandedGroupID()
{
    QFETCH(Opt, stored);
    QFETCH(QStringList, ids);
    QFETCH(Opt, open);
    QCOMPARE(SessionGroupList::effectiveExpandedGroupID(stored, ids), open);
}

// The first three columns are the inputs and the last three the expected rights. In-progress rows
// get no right even with both inputs true, drafts can only gain deletion, and recent rows need
// canDelete for all three rights, plus canMove for the move to a project.
void TestSessionGroupList::rowRights_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("canDelete");
    QTest::addColumn<bool>("canMove");
    QTest::addColumn<bool>("showsDelete");
    QTest::addColumn<bool>("canRename");
    QTest::addColumn<bool>("canMoveToProject");
    // Styles pass through the table as plain ints; the test compares them with the entry's style
    // cast the same way.
    const int ip = int(Style::inProgress), draft = int(Style::draft), recent = int(Style::recent);
    QTest::newRow("in progress never") << ip << true << true << false << false << false;
    QTest::newRow("draft deletable") << draft << true << true << true << false << false;
    QTest::newRow("draft not deletable") << draft << false << true << false << false << false;
    QTest::newRow("recent all") << recent << true << true << true << true << true;
    QTest::newRow("recent without projects") << recent << true << false << true << true << false;
    // canMove is true here, yet moving is refused as well: a recent row that may not be deleted
    // loses renaming and moving along with deletion.
    QTest::newRow("recent not deletable") << recent << false << true << false << false << false;
}

void TestSessionGroupList::rowRights()
{
    QFETCH(int, style);
    QFETCH(bool, canDelete);
    QFETCH(bool, canMove);
    QFETCH(bool, showsDelete);
    QFETCH(bool, canRename);
    QFETCH(bool, canMoveToProject);
    // One row per style is enough, since the style follows from the list a row came from. Each
    // table row then looks at just one of "ip", "dr" and "rc".
    Inputs in = singleList({u"ip"_s}, {u"rc"_s}, {u"dr"_s});
    in.canDelete = [canDelete](const SessionRow &) { return canDelete; };
    in.canMoveToProject = canMove;
    const QString id = style == int(Style::inProgress) ? u"ip"_s
            : style == int(Style::draft)               ? u"dr"_s
                                                       : u"rc"_s;
    // The entries stay in a local variable because findRow() hands back a pointer into them. The
    // empty braces pass a default view state, in which the sections are open; with a folded one
    // the row would not be found.
    const QList<Entry> entries = SessionGroupList::compose(in, {});
    const Entry *e = findRow(entries, id);
    QVERIFY(e);
    QCOMPARE(int(e->style), style);
    QCOMPARE(e->showsDelete, showsDelete);
    QCOMPARE(e->canRename, canRename);
    QCOMPARE(e->canMoveToProject, canMoveToProject);
}

void TestSessionGroupList::singleListSections()
{
    // A pinned recent row shows in the pinned section only.
    Inputs in = singleList({u"i1"_s, u"i2"_s}, {u"r1"_s, u"r2"_s});
    // recent[1] is r2. Pinning it must move the row rather than copy it, so it appears once, above
    // the Active section, and Recent keeps only r1.
    in.recent[1].isPinned = true;
    // i2 awaits approval but is still expected after i1. The single list marks such rows without
    // moving them, unlike the group blocks checked in groupBlockOrderAndMarks().
    in.awaitingApprovalIDs = {u"i2"_s};
    in.showLoadMore = true;
    QList<Entry> entries = SessionGroupList::compose(in, {});
    QCOMPARE(shape(entries),
             (QStringList {u"section:pinned"_s, u"row:r2"_s, u"section:active"_s, u"row:i1"_s,
                           u"row:i2"_s, u"section:recent"_s, u"row:r1"_s,
                           u"more:Sessions.LoadEarlier"_s}));
    // The Active section keeps the given order; its title counts, Recent's does not.
    QCOMPARE(entries[0].title, u"Tasks.Group.Pinned.1"_s);
    // The number at the end is the count of in-progress rows, i1 and i2. Index 2 is the Active
    // header because the pinned header and r2 come before it.
    QCOMPARE(entries[2].title, u"Tasks.Group.Active.2"_s);
    QCOMPARE(entries[5].title, u"Tasks.Group.Recent"_s);
    QVERIFY(findRow(entries, u"i2"_s)->isAwaitingApproval);
    QVERIFY(entries.last().isCentered);

    // Closed sections keep their headers; the load-earlier button stays.
    SessionGroupList::ViewState closed;
    // Folding of the three sections is part of the view state, whereas the open group of a grouped
    // list arrives through the inputs.
    closed.inProgressExpanded = false;
    closed.recentExpanded = false;
    closed.pinnedExpanded = false;
    QCOMPARE(shape(SessionGroupList::compose(in, closed)),
             (QStringList {u"section:pinned"_s, u"section:active"_s, u"section:recent"_s,
                           u"more:Sessions.LoadEarlier"_s}));

    // Drafts alone bring the Recent section; nothing at all shows nothing.
    Inputs drafts = singleList({}, {}, {u"d1"_s});
    QCOMPARE(shape(SessionGroupList::compose(drafts, {})),
             (QStringList {u"section:recent"_s, u"row:d1"_s}));
    QVERIFY(SessionGroupList::compose(singleList({}, {}), {}).isEmpty());

    // While loading, the disabled label without an image.
    in.isLoadingMore = true;
    // The inputs still ask for the load-earlier button, so the last entry is that same button in
    // its loading form and not a further entry.
    entries = SessionGroupList::compose(in, {});
    QCOMPARE(entries.last().label, u"Sessions.LoadingMore"_s);
    QVERIFY(entries.last().isLoading);
    QVERIFY(entries.last().systemImage.isEmpty());
}

void TestSessionGroupList::pinnedSectionInGroupedLists()
{
    // Pinned rows are taken from the flat inProgress and recent lists, while the date blocks come
    // from timeGroups. Both have to be filled for a grouped list to show the two parts, and x
    // appears in the date block only because timeGroups lists it.
    Inputs in;
    in.organization = SessionListOrganization::byDate;
    in.inProgress = {row(u"p1"_s, true), row(u"x"_s)};
    in.recent = {row(u"p2"_s, true)};
    in.timeGroups = {date(SessionTimeBucket::today, {u"x"_s})};
    // p1 is counted from the in-progress list and p2 from the recent one; x is not pinned, so the
    // result is 2.
    QCOMPARE(SessionGroupList::pinnedCount(in), 2);
    QCOMPARE(shape(SessionGroupList::compose(in, {})),
             (QStringList {u"section:pinned"_s, u"row:p1"_s, u"row:p2"_s, u"group:today+"_s,
                           u"row:x"_s}));
}

void TestSessionGroupList::groupBlockOrderAndMarks()
{
    // Awaiting in-progress rows, the other running ones, drafts, recent.
    Inputs in;
    in.organization = SessionListOrganization::byFolder;
    // In-progress a, b, c with a and c awaiting gives a, c, b: the awaiting rows move ahead, and
    // each part keeps its given order. The draft d follows, then e and g.
    in.projectGroups = {folder(u"f"_s, {u"a"_s, u"b"_s, u"c"_s}, {u"e"_s, u"g"_s}, {u"d"_s})};
    in.awaitingApprovalIDs = {u"a"_s, u"c"_s, u"g"_s};
    const QList<Entry> entries = SessionGroupList::compose(in, {});
    QCOMPARE(shape(entries),
             (QStringList {u"group:f+"_s, u"row:a"_s, u"row:c"_s, u"row:b"_s, u"row:d"_s,
                           u"row:e"_s, u"row:g"_s}));
    QVERIFY(findRow(entries, u"a"_s)->isAwaitingApproval);
    QVERIFY(!findRow(entries, u"b"_s)->isAwaitingApproval);
    QCOMPARE(findRow(entries, u"d"_s)->style, Style::draft);
    // A recent row awaiting approval is marked but stays among the recent ones.
    QCOMPARE(findRow(entries, u"g"_s)->style, Style::recent);
    QVERIFY(findRow(entries, u"g"_s)->isAwaitingApproval);
    QVERIFY(!findRow(entries, u"e"_s)->isAwaitingApproval);
}

void TestSessionGroupList::selection()
{
    // A draft and a stored session share one id on purpose. A selection that compared ids alone
    // would highlight both rows.
    Inputs in = singleList({}, {u"same"_s}, {u"same"_s});
    QList<Entry> entries = SessionGroupList::compose(in, {});
    for (const Entry &e : entries)
        QVERIFY(!e.isSelected);
    // The session id selects session rows only; a draft needs the draft id.
    in.selectedSessionID = u"same"_s;
    entries = SessionGroupList::compose(in, {});
    QCOMPARE(shape(entries), (QStringList {u"section:recent"_s, u"row:same"_s, u"row:same"_s}));
    QVERIFY(!entries[1].isSelected); // the draft
    QVERIFY(entries[2].isSelected);
    // The session id is cleared before the draft id is set, so the second half shows that the
    // draft id by itself does not select the session with the same id.
    in.selectedSessionID.reset();
    in.selectedDraftID = u"same"_s;
    entries = SessionGroupList::compose(in, {});
    QVERIFY(entries[1].isSelected);
    QVERIFY(!entries[2].isSelected);
}

void TestSessionGroupList::headerCounts()
{
    Inputs in;
    in.organization = SessionListOrganization::byDate;
    // Of the three in-progress rows b awaits approval, so running is 3 - 1 = 2 and awaiting is 1.
    // The total is 3 + 1 recent + 1 draft = 5.
    in.timeGroups = {date(SessionTimeBucket::today, {u"a"_s, u"b"_s, u"c"_s}, {u"r"_s}, {u"d"_s})};
    in.awaitingApprovalIDs = {u"b"_s};
    // The header is copied by value, because the list returned by compose() is gone at the end of
    // the statement.
    Entry header = SessionGroupList::compose(in, {}).first();
    QCOMPARE(header.runningCount, 2);
    QCOMPARE(header.awaitingCount, 1);
    QCOMPARE(header.count, 5); // drafts and recent rows count too

    in.organization = SessionListOrganization::byFolder;
    in.projectGroups = {folder(u"f"_s, {u"a"_s, u"b"_s, u"c"_s})};
    in.projectGroups[0].sessionCount = 40; // the engine's count, not the loaded rows
    header = SessionGroupList::compose(in, {}).first();
    QCOMPARE(header.runningCount, 2);
    QCOMPARE(header.awaitingCount, 1);
    QCOMPARE(header.count, 40);
    // The group's own data travels in the entry as a map, so the folder path is read by key and
    // not through a typed field.
    QCOMPARE(header.group.value(u"cwd"_s).toString(), u"/work/f"_s);
}

// The rows spell out an order of precedence. Without more to load there is no footer, even if an
// error is set; loading comes next and hides an error; only then does an error appear, with a
// retry button below it.
void TestSessionGroupList::groupFooter_data()
{
    QTest::addColumn<bool>("hasMore");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<Opt>("error");
    QTest::addColumn<QStringList>("footer");
    QTest::newRow("nothing more") << false << false << Opt(u"boom"_s) << QStringList();
    QTest::newRow("show more") << true << false << Opt()
                               << QStringList {u"more:Sessions.ShowMore"_s};
    QTest::newRow("loading") << true << true << Opt()
                             << QStringList {u"more:Sessions.LoadingMore"_s};
    QTest::newRow("loading hides the error")
            << true << true << Opt(u"boom"_s) << QStringList {u"more:Sessions.LoadingMore"_s};
    QTest::newRow("error and retry")
            << true << false << Opt(u"boom"_s) << QStringList {u"error:boom"_s, u"more:Retry"_s};
}

void TestSessionGroupList::groupFooter()
{
    QFETCH(bool, hasMore);
    QFETCH(bool, loading);
    QFETCH(Opt, error);
    QFETCH(QStringList, footer);
    // Folder and project groups use their own inputs the same way.
    for (const auto organization :
         {SessionListOrganization::byFolder, SessionListOrganization::byProject}) {
        Inputs in;
        in.organization = organization;
        // Both kinds of group are supplied under the same id "g", and only the callbacks of the
        // organisation under test are set. The expected footer can thus appear only if compose()
        // reads the inputs that belong to that organisation.
        in.projectGroups = {folder(u"g"_s, {}, {u"r"_s})};
        in.entityGroups = {project(u"g"_s, {u"r"_s})};
        QStringList asked;
        // Records each question in a list that is new for every organisation, so the check further
        // down proves that one pass asks about the open group exactly once.
        const auto has = [&, hasMore](const QString &id) {
            asked << id;
            return hasMore;
        };
        const auto isLoading = [loading](const QString &) { return loading; };
        const auto errorOf = [error](const QString &) { return error; };
        if (organization == SessionListOrganization::byFolder) {
            in.projectHasMore = has;
            in.projectIsLoading = isLoading;
            in.projectLoadError = errorOf;
        } else {
            in.entityHasMore = has;
            in.entityIsLoading = isLoading;
            in.entityLoadError = errorOf;
        }
        const QList<Entry> entries = SessionGroupList::compose(in, {});
        // The first two entries are the group header and its single row, so what is left from
        // index 2 on is the footer, which may be empty.
        QCOMPARE(shape(entries).mid(2), footer);
        QCOMPARE(asked, QStringList {u"g"_s});
        if (!footer.isEmpty()) {
            // The button is the last entry in each footer, also in the error case, where the
            // message stands before it.
            const Entry &button = entries.last();
            QCOMPARE(button.isLoading, loading);
            QCOMPARE(button.groupID, u"g"_s);
            QCOMPARE(button.action,
                     organization == SessionListOrganization::byFolder
                             ? Entry::Action::loadMoreProject
                             : Entry::Action::loadMoreEntity);
            // The image follows the same precedence as the label: none while loading, an arrow for
            // a retry after an error, a chevron for an ordinary further page.
            QCOMPARE(button.systemImage,
                     loading         ? QString()
                             : error ? u"arrow.clockwise"_s
                                     : u"chevron.down"_s);
        }
    }
}

void TestSessionGroupList::loadEarlierOnlyUnderTheOpenLastDateGroup()
{
    Inputs in;
    in.organization = SessionListOrganization::byDate;
    in.timeGroups = {date(SessionTimeBucket::today, {}, {u"a"_s}),
                     date(SessionTimeBucket::older, {}, {u"b"_s})};
    in.showLoadMore = true;
    // With no stored bucket the first group, today, is open and the last one is closed, so the
    // button has no place although showLoadMore is set.
    QCOMPARE(shape(SessionGroupList::compose(in, {})),
             (QStringList {u"group:today+"_s, u"row:a"_s, u"group:older-"_s}));
    // Storing "older" closes today and opens the last group, and the button then follows row b.
    in.expandedTimeBucket = u"older"_s;
    QCOMPARE(shape(SessionGroupList::compose(in, {})),
             (QStringList {u"group:today-"_s, u"group:older+"_s, u"row:b"_s,
                           u"more:Sessions.LoadEarlier"_s}));
    // Folder and project lists never show it.
    in.organization = SessionListOrganization::byFolder;
    in.projectGroups = {folder(u"f"_s, {}, {u"a"_s})};
    QCOMPARE(shape(SessionGroupList::compose(in, {})), (QStringList {u"group:f+"_s, u"row:a"_s}));
}

void TestSessionGroupList::headerTapsStoreOneOpenGroup()
{
    SessionGroupList list;
    // Watches the model's signals and structure for as long as the test runs and reports a broken
    // contract, such as a row count that changes without the matching insert signal, as a failure
    // of this test.
    const QAbstractItemModelTester tester(&list,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<Opt> stored;
    Inputs in;
    in.organization = SessionListOrganization::byFolder;
    in.projectGroups = {folder(u"a"_s), folder(u"b"_s), folder(u"c"_s)};
    // A tap does not open a group by itself: it reports the wanted id here, and the list changes
    // only when the owner hands that id back through setInputs().
    in.onSetExpandedProject = [&](const QString &id) { stored << Opt(id); };
    list.setInputs(in);
    // Absent: the first group is open without the setter being called.
    QCOMPARE(list.entries().first().isExpanded, true);
    QVERIFY(stored.isEmpty());
    list.tapEntry(u"group:folder:b"_s);
    QCOMPARE(stored, (QList<Opt> {Opt(u"b"_s)}));
    // The previous tap stored "b", but the inputs were not updated, so "a" is still the open group
    // by default. Tapping it therefore closes everything, which is reported as the empty string.
    list.tapEntry(u"group:folder:a"_s); // the open one closes every group
    QCOMPARE(stored.last(), Opt(u""_s));

    // Feeds the stored empty string back, as the owner would. No group is open now, so a tap on c
    // is an opening and reports "c".
    in.expandedProjectID = u""_s;
    list.setInputs(in);
    for (const Entry &e : list.entries())
        QVERIFY(!e.isExpanded);
    list.tapEntry(u"group:folder:c"_s);
    QCOMPARE(stored.last(), Opt(u"c"_s));
}

void TestSessionGroupList::scrollRequests()
{
    SessionGroupList list;
    const QAbstractItemModelTester tester(&list,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Counts the signals really emitted. The request itself can be read from groupScrollRequest()
    // straight after setInputs(), so the two steps are checked separately.
    QSignalSpy scrolls(&list, &SessionGroupList::scrollToEntryRequested);
    Inputs in;
    in.organization = SessionListOrganization::byFolder;
    in.projectGroups = {folder(u"a"_s, {}, {u"a1"_s, u"a2"_s}), folder(u"b"_s, {}, {u"b1"_s})};
    // The first value asks for nothing.
    list.setInputs(in);
    QCoreApplication::processEvents();
    QVERIFY(!list.groupScrollRequest());
    QCOMPARE(scrolls.size(), 0);

    // Opening B while A is open scrolls B's header to the top, after one yield.
    in.expandedProjectID = u"b"_s;
    // The request exists as soon as this returns, but the signal waits for the event loop. That
    // gives a view time to take in the new rows before it is told to scroll to an index among
    // them.
    list.setInputs(in);
    QCOMPARE(list.groupScrollRequest()->anchor,
             (GroupScrollAnchor {GroupScrollAnchor::Kind::project, u"b"_s}));
    QCOMPARE(scrolls.size(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(scrolls.size(), 1);
    // takeFirst() also empties the spy, so the next step can again expect a size of exactly 1.
    QCOMPARE(scrolls.takeFirst().at(0).toInt(), list.indexOfKey(u"group:folder:b"_s));

    // Closing every group scrolls to the header just closed.
    in.expandedProjectID = u""_s;
    // No group is open after this pass, so the target has to come from the previous one: the
    // request still names b.
    list.setInputs(in);
    QCoreApplication::processEvents();
    QCOMPARE(scrolls.size(), 1);
    QCOMPARE(scrolls.takeFirst().at(0).toInt(), list.indexOfKey(u"group:folder:b"_s));

    // Two quick requests: the newer wins.
    in.expandedProjectID = u"a"_s;
    list.setInputs(in);
    // Both passes run before any event is processed. Each creates a request with its own id, but
    // the one for a is superseded, so a single signal arrives and it points at b.
    const QUuid first = list.groupScrollRequest()->id;
    in.expandedProjectID = u"b"_s;
    list.setInputs(in);
    QVERIFY(list.groupScrollRequest()->id != first);
    QCoreApplication::processEvents();
    QCOMPARE(scrolls.size(), 1);
    QCOMPARE(scrolls.takeFirst().at(0).toInt(), list.indexOfKey(u"group:folder:b"_s));

    // Two requests for one group still differ.
    in.expandedProjectID = u""_s;
    list.setInputs(in);
    // Closing b and opening it again give the same anchor both times. Only the id separates the
    // two requests, so code that compared anchors alone would miss the second.
    const QUuid closing = list.groupScrollRequest()->id;
    in.expandedProjectID = u"b"_s;
    list.setInputs(in);
    QVERIFY(list.groupScrollRequest()->id != closing);
    QCoreApplication::processEvents();
    // Drops the scroll from reopening b, so that the count of 0 at the end speaks for the change
    // of organisation alone.
    scrolls.clear();

    // To the single list with a group open: a request for the old anchor,
    // whose header is gone, so nothing scrolls.
    in.organization = SessionListOrganization::singleList;
    list.setInputs(in);
    QCOMPARE(list.groupScrollRequest()->anchor,
             (GroupScrollAnchor {GroupScrollAnchor::Kind::project, u"b"_s}));
    QCoreApplication::processEvents();
    QCOMPARE(scrolls.size(), 0);
}

void TestSessionGroupList::firstPageOfTheOpenGroup()
{
    SessionGroupList list;
    const QAbstractItemModelTester tester(&list,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList loads;
    // Holds the groups that still need a first page. The callback captures the set by reference,
    // so removing an id takes effect at once, without another setInputs().
    QSet<QString> awaitingFirstPage {u"a"_s, u"b"_s};
    Inputs in;
    in.organization = SessionListOrganization::byFolder;
    in.projectGroups = {folder(u"a"_s), folder(u"b"_s)};
    in.projectNeedsInitialLoad = [&](const QString &id) { return awaitingFirstPage.contains(id); };
    // Loading is not consulted.
    in.projectIsLoading = [](const QString &) { return true; };
    in.onLoadMoreProject = [&](const QString &id) { loads << id; };
    list.setInputs(in);
    QCoreApplication::processEvents();
    QVERIFY(loads.isEmpty()); // not shown yet
    // Being shown is a precondition for loading, so a hidden sidebar requests nothing. The check
    // is deferred like the scroll requests, hence the processEvents() before each comparison.
    list.shown();
    QCoreApplication::processEvents();
    QCOMPARE(loads, QStringList {u"a"_s}); // without a tap
    // New passes with the same open group ask nothing more.
    list.setInputs(in);
    QCoreApplication::processEvents();
    QCOMPARE(loads, QStringList {u"a"_s});
    // Opening b asks for its first page; a group already loaded is not asked.
    awaitingFirstPage.remove(u"a"_s);
    // The check for b is pending when the next pass makes a the open group again. Only a is
    // checked, and it was just taken out of the set, so the list of loads stays at a single entry.
    in.expandedProjectID = u"b"_s;
    list.setInputs(in);
    in.expandedProjectID = u"a"_s; // replaced before it ran: only the newer one runs
    list.setInputs(in);
    QCoreApplication::processEvents();
    QCOMPARE(loads, QStringList {u"a"_s});
    in.expandedProjectID = u"b"_s;
    list.setInputs(in);
    QCoreApplication::processEvents();
    QCOMPARE(loads, (QStringList {u"a"_s, u"b"_s}));
    // Shown anew, the open group is checked again.
    list.hidden();
    // b is still in the set because nothing here marks it as loaded, so showing the list again
    // asks for it a second time.
    list.shown();
    QCoreApplication::processEvents();
    QCOMPARE(loads, (QStringList {u"a"_s, u"b"_s, u"b"_s}));

    // Project groups use their own inputs.
    QStringList entityLoads;
    in.organization = SessionListOrganization::byProject;
    in.entityGroups = {project(u"p"_s)};
    in.entityNeedsInitialLoad = [](const QString &) { return true; };
    in.onLoadMoreEntity = [&](const QString &id) { entityLoads << id; };
    // The list is still shown and p is open as the first project, so changing the organisation is
    // enough to ask for its first page.
    list.setInputs(in);
    QCoreApplication::processEvents();
    QCOMPARE(entityLoads, QStringList {u"p"_s});
}

void TestSessionGroupList::titleEditing()
{
    SessionGroupList list;
    const QAbstractItemModelTester tester(&list,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<std::pair<QString, QString>> renames;
    // Set from inside the rename callback, which is the only place where the order of the steps
    // can be seen: the editing state and the entry must already be cleared when the owner hears of
    // the new title.
    bool editingClearedFirst = false;
    Inputs in = singleList({}, {u"a"_s, u"b"_s});
    in.onRename = [&](const SessionRow &row, const QString &title) {
        renames << std::pair(row.id, title);
        editingClearedFirst = !list.viewState().editingRowID
                && !list.entries()[list.indexOfKey(u"row:recent:a"_s)].isEditing;
    };
    list.setInputs(in);
    QVERIFY(list.isQuickSwitchActive());
    // Entry keys combine the kind, the section and the row id, while the view state remembers only
    // the id, "a".
    list.beginRename(u"row:recent:a"_s);
    QCOMPARE(list.viewState().editingRowID, Opt(u"a"_s));
    QVERIFY(list.entries()[list.indexOfKey(u"row:recent:a"_s)].isEditing);
    // While a row edits, quick switch is off.
    QVERIFY(!list.isQuickSwitchActive());
    QVERIFY(!list.activator()->isEnabled());
    // Another row takes the editing over.
    list.beginRename(u"row:recent:b"_s);
    QCOMPARE(list.viewState().editingRowID, Opt(u"b"_s));
    QVERIFY(!list.entries()[list.indexOfKey(u"row:recent:a"_s)].isEditing);
    // The commit comes from a although b is the row being edited. The title is still reported for
    // a, with its spaces untouched, and afterwards no row is editing.
    list.commitRename(u"row:recent:a"_s, u"  New title "_s);
    QCOMPARE(renames, (QList<std::pair<QString, QString>> {{u"a"_s, u"  New title "_s}}));
    QVERIFY(editingClearedFirst);
    QVERIFY(list.isQuickSwitchActive());
    // A cancel sends nothing; rows that may not be renamed do not start.
    list.beginRename(u"row:recent:b"_s);
    list.cancelRename(u"row:recent:b"_s);
    QVERIFY(!list.viewState().editingRowID);
    QCOMPARE(renames.size(), 1);
    // Renaming depends on canDelete for recent rows, so refusing deletion is enough to make
    // beginRename() do nothing.
    in.canDelete = [](const SessionRow &) { return false; };
    list.setInputs(in);
    list.beginRename(u"row:recent:b"_s);
    QVERIFY(!list.viewState().editingRowID);
}

void TestSessionGroupList::quickSwitch()
{
    SessionGroupList list;
    const QAbstractItemModelTester tester(&list,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList selected;
    Inputs in = singleList({u"i1"_s}, {u"r1"_s, u"r2"_s});
    in.onSelect = [&](const SessionRow &row) { selected << row.id; };
    list.setInputs(in);
    // Numbers start at 1 and run down the visible rows across sections. Headers take none, so i1,
    // r1 and r2 get 1, 2 and 3, and activating 2 selects r1.
    QCOMPARE(list.quickSwitchSlots(), (QVariantMap {{u"i1"_s, 1}, {u"r1"_s, 2}, {u"r2"_s, 3}}));
    list.activator()->activate(2);
    QCOMPARE(selected, QStringList {u"r1"_s});
    // Not revealed before Ctrl is held.
    QVERIFY(!list.quickSwitchRevealed());
    // A closed section gives up its numbers.
    list.tapEntry(u"section:active"_s);
    QCOMPARE(list.quickSwitchSlots(), (QVariantMap {{u"r1"_s, 1}, {u"r2"_s, 2}}));
    // Switched off (the palette is open): the keys do nothing.
    in.isQuickSwitchEnabled = false;
    list.setInputs(in);
    QVERIFY(!list.isQuickSwitchActive());
    // Slot 1 would now be r1, so if the key still worked, a second "r1" would be added to the
    // selected list.
    list.activator()->activate(1);
    QCOMPARE(selected, QStringList {u"r1"_s});
}

void TestSessionGroupList::pressReachesStoredRowsOnly()
{
    SessionGroupList list;
    const QAbstractItemModelTester tester(&list,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList pressed;
    QStringList selected;
    Inputs in = singleList({u"i1"_s}, {u"r1"_s}, {u"d1"_s});
    in.onPress = [&](const SessionRow &row) { pressed << row.id; };
    in.onSelect = [&](const SessionRow &row) { selected << row.id; };
    list.setInputs(in);
    // The keys are copied first, so the loop that presses them does not walk the list's own
    // entries while calling into it.
    QStringList keys;
    for (const Entry &e : list.entries())
        keys << e.key;
    // A stored session's row, a draft's (opened from memory), a header and
    // a key that names nothing.
    for (const QString &key : keys)
        list.pressEntry(key);
    list.pressEntry(u"row:nothing"_s);
    // Of all the keys pressed, only the two stored sessions report. The headers, the draft d1 and
    // the unknown key are passed over silently.
    QCOMPARE(pressed, (QStringList {u"i1"_s, u"r1"_s}));
    // A press opens nothing: the tap does.
    QVERIFY(selected.isEmpty());
}

void TestSessionGroupList::newPassChangesOnlyWhatDiffers()
{
    SessionGroupList list;
    const QAbstractItemModelTester tester(&list,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    Inputs in = singleList({}, {u"a"_s, u"b"_s, u"c"_s});
    list.setInputs(in);
    // Three rows and the Recent header make 4, so a row's model index is its position in recent
    // plus 1. The index checks below rely on that shift.
    QCOMPARE(list.rowCount(), 4);
    // The spies are created after the first pass, so filling the list initially is not counted.
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    // One row more at the end.
    in.recent << row(u"d"_s);
    list.setInputs(in);
    QCOMPARE(inserted.size(), 1);
    // Arguments 1 and 2 of rowsInserted are the first and last new index. Both are 4, so one row
    // was added behind the header and a, b, c.
    QCOMPARE(inserted.first().at(1).toInt(), 4);
    QCOMPARE(inserted.first().at(2).toInt(), 4);
    QCOMPARE(removed.size(), 0);
    // A changed title only announces that row.
    in.recent[1].title = u"Retitled"_s;
    list.setInputs(in);
    // The spy has been listening since before the insertion, so a total of 1 also shows that
    // adding d announced no change for the existing rows.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
    // The role returns the entry as nested maps, so the title is read in two steps: first the row,
    // then its title.
    QCOMPARE(list.data(list.index(2), SessionGroupList::EntryRole)
                     .toMap()
                     .value(u"row"_s)
                     .toMap()
                     .value(u"title"_s),
             QVariant(u"Retitled"_s));
    // A row gone from the middle.
    in.recent.removeAt(1);
    list.setInputs(in);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().at(1).toInt(), 2);
    // A reset would also end with the right rows, but a view would then have to drop everything it
    // holds for the list. The incremental signals must therefore cover all three changes.
    QCOMPARE(reset.size(), 0);
    QCOMPARE(list.rowCount(), 4);
    // With b gone the list is header, a, c, d, so d is at index 3.
    QCOMPARE(list.indexOfKey(u"row:recent:d"_s), 3);
}

void TestSessionGroupList::largeListComposesEveryRow()
{
    QStringList ids;
    for (int i = 0; i < 5000; ++i)
        ids << QString::number(i);
    SessionGroupList list;
    const QAbstractItemModelTester tester(&list,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setInputs(singleList({}, ids));
    // One header and 5000 rows. The last id, 4999, is therefore expected at index 5000, which
    // shows that nothing was cut off or reordered.
    QCOMPARE(list.rowCount(), 5001);
    QCOMPARE(list.indexOfKey(u"row:recent:4999"_s), 5000);
}

// A pinned row is found in the pinned section, where the keyboard follows
// it; in a folded section it is found nowhere.
void TestSessionGroupList::rowFoundWhereItMoved()
{
    SessionGroupList list;
    Inputs in = singleList({}, {u"a"_s, u"b"_s});
    list.setInputs(in);
    // indexOfRow() looks a row up by its id alone, while indexOfKey() needs the full key, which
    // names the section and so changes when the row moves. At this point b is at index 2, behind
    // the Recent header and a.
    const int before = list.indexOfRow(u"b"_s);
    QCOMPARE(list.indexOfKey(list.entries()[before].key), before);
    in.recent[1].isPinned = true;
    list.setInputs(in);
    const int pinned = list.indexOfRow(u"b"_s);
    QCOMPARE(list.entries()[pinned].key.startsWith(u"row:pinned:"_s), true);
    // After pinning, the list is pinned header, b, Recent header, a, so b is at 1 and a at 3.
    QVERIFY(pinned < list.indexOfRow(u"a"_s));
    QCOMPARE(list.indexOfRow(u"gone"_s), -1);
    // Folding removes the row's entry although the session still exists, so -1 means "not on
    // display" and covers both this case and an unknown id.
    list.tapEntry(u"section:pinned"_s);
    QCOMPARE(list.indexOfRow(u"b"_s), -1);
}

// Supplies main() with a Qt application object, which the deferred scrolls and loads need for
// their event processing. The moc output is included below because the class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_MAIN(TestSessionGroupList)
#include "tst_session_group_list.moc"
