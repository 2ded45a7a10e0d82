// The sidebar's list derivation over a chat session model filled by hand:
// which sessions become rows in which list, the filters, result marks,
// selection, the awaiting set and the groups of each organisation.
#include "app/sidebar/SidebarListDeriver.h"
#include "chat/ChatModelFixture.h"
#include "engine/history/MessagesInboxViewModel.h"
#include "engine/history/SessionIdentityRegistry.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace vantor;
using namespace vantor::chattest;
using namespace Qt::StringLiterals;

namespace {

// Fixed instants in UTC, noon unless an hour is given, so no expected date depends on the
// machine's clock or zone.
QDateTime at(int day, int hour = 12)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0), Qt::UTC);
}

// Sets the creation time and no update time, so a row made from it is dated by its day here.
// Without a cwd the session keeps what the fixture gives it; the folder test relies on that for
// its unlinked session s3.
DaemonSession listed(const QString &id, int day = 10, const QString &cwd = {})
{
    DaemonSession s = session(id, u"Title "_s + id);
    s.createdAt = at(day);
    if (!cwd.isEmpty())
        s.cwd = cwd;
    return s;
}

// Always dated 11 December, a day no listed session uses by default, so a date check can tell a
// pending row from a session's row.
DaemonChatViewModel::PendingSession pending(const QString &id)
{
    return {id, u"Pending "_s + id, at(11), std::nullopt, std::nullopt};
}

// Hands over a fresh pager, so a call replaces the whole session list instead of adding to it.
// Tests that need several sessions must pass them together.
void setSessions(Model &model, const QList<DaemonSession> &sessions)
{
    SidebarSessionPager pager;
    pager.sessions = sessions;
    model.sidebarSessions()->setSidebarSessionPager(pager);
}

// Keeps order and duplicates, so comparing against a list checks the position of the rows as well
// as which ones are there.
QStringList ids(const QList<SessionRow> &rows)
{
    QStringList out;
    for (const SessionRow &row : rows)
        out << row.id;
    return out;
}

DaemonEvent approvalOf(const QString &requestID, const QString &sessionID)
{
    DaemonEvent::ApprovalRequest r;
    r.requestID = requestID;
    r.sessionID = sessionID;
    r.tool = u"bash"_s;
    r.title = u"Run ls"_s;
    return DaemonEvent {r};
}

// The target deliberately differs from the id (x gives real-x), so a lookup that uses the wrong
// one of the two finds nothing and the test notices.
SessionRow row(const QString &id, ChannelBucket bucket = ChannelBucket::direct,
               bool favorite = false)
{
    SessionRow r;
    r.id = id;
    r.displayTarget = u"real-"_s + id;
    r.bucket = bucket;
    r.isFavorite = favorite;
    return r;
}

} // namespace

// Each slot builds its own fixture, so no state passes from one test to the next and they can run
// in any order. All but the last call the static derivation functions directly and see the result
// at once; the last drives the deriver object, whose passes wait for the event loop.
class TestSidebarListDerivation : public QObject
{
    Q_OBJECT

private slots:
    void rowListsFollowRunSetsAndIdentities();
    void rowFieldsComeFromTheSession();
    void sourceFilter();
    void statusFilter();
    void resultMarksAreKeyedByDisplayTarget();
    void awaitingSetHoldsEveryForm();
    void awaitingAnswerSetHoldsQuestionsOnly();
    void selection();
    void folderGroups();
    void projectGroups();
    void dateGroups();
    void recomputesOncePerEventLoopTurn();
};

// Table of model states with the exact ids expected in both lists. An empty expectation counts
// too: a row turning up in the wrong list, or twice, fails the case.
void TestSidebarListDerivation::rowListsFollowRunSetsAndIdentities()
{
    struct Case
    {
        const char *name;
        // A function instead of plain data, because a state is reached through setters on the
        // model, its engine events and the identity registry.
        std::function<void(Model &)> setUp;
        QStringList inProgress;
        QStringList recent;
    };
    const QList<Case> cases {
            {"a running pending session is in progress; one not running shows nowhere",
             [](Model &m) {
                 // p2 is pending but absent from the running set, so it is expected in neither
                 // list, and the loop below also checks that it does not come back as a draft.
                 m.setPendingSessions({pending(u"p1"_s), pending(u"p2"_s)});
                 m.setRunningPendingSessionIDs({u"p1"_s});
             },
             {u"p1"_s},
             {}},
            {"an agent filter with a non-empty id shows no pending rows",
             [](Model &m) {
                 // Same state as p1 in the case above; only the filter is added, so the filter
                 // alone removes the row.
                 m.setPendingSessions({pending(u"p1"_s)});
                 m.setRunningPendingSessionIDs({u"p1"_s});
                 m.sidebarSessions()->setSidebarAgentFilter(agent(u"research"_s));
             },
             {},
             {}},
            {"the default agent (empty id) as filter keeps them",
             [](Model &m) {
                 m.setPendingSessions({pending(u"p1"_s)});
                 m.setRunningPendingSessionIDs({u"p1"_s});
                 // An agent item with its id cleared stands for the default agent. The rule looks
                 // at the id, so the filter being set is not enough to hide pending rows.
                 Model::AgentItem defaultAgent = agent(u"default"_s);
                 defaultAgent.id.clear();
                 m.sidebarSessions()->setSidebarAgentFilter(defaultAgent);
             },
             {u"p1"_s},
             {}},
            {"running, background and awaiting sessions are in progress, the rest recent",
             [](Model &m) {
                 // One session per reason: s1 runs, s3 has background activity, s4 awaits
                 // approval, s2 has none of these. s5 has background activity as well but is the
                 // open conversation, so it falls to recent. Both lists keep the order given here.
                 setSessions(m,
                             {listed(u"s1"_s), listed(u"s2"_s), listed(u"s3"_s), listed(u"s4"_s),
                              listed(u"s5"_s)});
                 m.setRunningSessionIDs({u"s1"_s});
                 m.engineEvents()->setBackgroundActivitySessionIDs({u"s3"_s, u"s5"_s});
                 m.engineEvents()->setAwaitingApprovalRowIDs({u"s4"_s});
                 // Background activity of the open conversation does not count.
                 m.setCurrentSessionID(u"s5"_s);
             },
             {u"s1"_s, u"s3"_s, u"s4"_s},
             {u"s2"_s, u"s5"_s}},
            {"a session bound to a running pending one shows only as the pending row",
             [](Model &m) {
                 // p1 and s1 are one conversation under two ids, and both are marked running.
                 // Without the check against the binding it would be listed twice.
                 m.setPendingSessions({pending(u"p1"_s)});
                 m.setRunningPendingSessionIDs({u"p1"_s});
                 m.sessionIdentityRegistry()->bind(u"p1"_s, u"s1"_s);
                 setSessions(m, {listed(u"s1"_s), listed(u"s2"_s)});
                 m.setRunningSessionIDs({u"s1"_s});
             },
             {u"p1"_s},
             {u"s2"_s}},
            {"a bound session whose turn moved to the engine's id keeps the pending id",
             [](Model &m) {
                 // Here p1 is no longer in the running pending set, so the row has to come from
                 // s1. It still carries the id p1, which keeps the row's identity stable while the
                 // turn moves from one id to the other.
                 m.setPendingSessions({pending(u"p1"_s)});
                 m.sessionIdentityRegistry()->bind(u"p1"_s, u"s1"_s);
                 setSessions(m, {listed(u"s1"_s), listed(u"s2"_s)});
                 m.setRunningSessionIDs({u"s1"_s});
             },
             {u"p1"_s},
             {u"s2"_s}},
            {"with a named agent filter a bound running session shows on its own",
             [](Model &m) {
                 // The filter hides the pending row, so s1 must not be suppressed in favour of it,
                 // or the conversation would vanish. The expected p1 is therefore the row of s1
                 // under its bound id, and it is in progress because s1 awaits approval.
                 m.setPendingSessions({pending(u"p1"_s)});
                 m.setRunningPendingSessionIDs({u"p1"_s});
                 m.sessionIdentityRegistry()->bind(u"p1"_s, u"s1"_s);
                 setSessions(m, {listed(u"s1"_s)});
                 m.engineEvents()->setAwaitingApprovalRowIDs({u"s1"_s});
                 m.sidebarSessions()->setSidebarAgentFilter(agent(u"research"_s));
             },
             {u"p1"_s},
             {}},
            {"a bound session whose pending twin stopped shows nowhere",
             [](Model &m) {
                 // Neither id is running or awaiting. The pending row is left out for not running,
                 // and s1 is held back because its pending twin still exists, so it does not drop
                 // to recent either.
                 m.setPendingSessions({pending(u"p1"_s)});
                 m.sessionIdentityRegistry()->bind(u"p1"_s, u"s1"_s);
                 setSessions(m, {listed(u"s1"_s)});
             },
             {},
             {}},
    };
    for (const Case &c : cases) {
        // A new model for each case, since the setters of one case would otherwise leave ids
        // behind for the next.
        Fixture f;
        c.setUp(f.model);
        const SidebarRows rows = SidebarListDerivation::sidebarRows(f.model, nullptr);
        // The case's name is the failure message; without it a failure would only point at this
        // shared line.
        QVERIFY2(ids(rows.inProgress) == c.inProgress, c.name);
        QVERIFY2(ids(rows.recent) == c.recent, c.name);
        QVERIFY2(rows.drafts.isEmpty(), c.name);
        for (const SessionRow &r : rows.inProgress)
            QVERIFY2(r.isInProgress, c.name);
    }

    // The row of a bound session opens the engine's id.
    {
        Fixture f;
        f.model.sessionIdentityRegistry()->bind(u"p1"_s, u"s1"_s);
        setSessions(f.model, {listed(u"s1"_s)});
        f.model.setRunningSessionIDs({u"s1"_s});
        // value(0) yields a default row when the list is empty, so a missing row fails the
        // comparison below instead of indexing out of range.
        const SessionRow r =
                SidebarListDerivation::sidebarRows(f.model, nullptr).inProgress.value(0);
        QCOMPARE(r.displayTarget, u"s1"_s);
    }

    // The pending row's target is its local id and its source the desktop.
    Fixture f;
    f.model.setPendingSessions({pending(u"p1"_s)});
    f.model.setRunningPendingSessionIDs({u"p1"_s});
    const SessionRow r = SidebarListDerivation::sidebarRows(f.model, nullptr).inProgress.value(0);
    QCOMPARE(r.displayTarget, u"p1"_s);
    QCOMPARE(r.bucket, ChannelBucket::direct);
    QCOMPARE(r.lastEventAt, at(11));
}

// Calls makeRow directly on one session, so the mapping of fields is checked apart from the rules
// that choose a list.
void TestSidebarListDerivation::rowFieldsComeFromTheSession()
{
    Fixture f;
    f.model.sessionIdentityRegistry()->bind(u"p9"_s, u"s9"_s);
    DaemonSession s = listed(u"s9"_s);
    // Written with a capital here and in lower case in the source filter test; both must end in
    // the slack bucket.
    s.source = u"Slack"_s;
    s.pinned = true;
    s.kind = u"schedule"_s;
    s.projectId = u"proj"_s;
    SessionRow r = SidebarListDerivation::makeRow(s, false, *f.model.sessionIdentityRegistry());
    QCOMPARE(r.id, u"p9"_s);
    QCOMPARE(r.displayTarget, u"s9"_s);
    QCOMPARE(r.bucket, ChannelBucket::slack);
    QCOMPARE(r.lastEventAt, at(10)); // no update time: the creation time
    QVERIFY(r.isPinned);
    QVERIFY(!r.isFavorite);
    QCOMPARE(r.kind, u"schedule"_s);
    QCOMPARE(r.projectID, u"proj"_s);
    // Once set, the update time wins over the creation time: the row moves from the 10th to the
    // 12th.
    s.updatedAt = at(12);
    r = SidebarListDerivation::makeRow(s, false, *f.model.sessionIdentityRegistry());
    QCOMPARE(r.lastEventAt, at(12));
}

// Checks the predicate on hand-made rows first, then that a pass over a model applies it.
void TestSidebarListDerivation::sourceFilter()
{
    const QList<SessionRow> rows {row(u"d"_s), row(u"o"_s, ChannelBucket::other),
                                  row(u"s"_s, ChannelBucket::slack, true),
                                  row(u"w"_s, ChannelBucket::wecom)};
    // The buckets are not all plain equality. The filter for other also lets direct rows through,
    // while direct does not let other through. Favorite looks at the flag, so the slack row s
    // passes it although its bucket is slack.
    const QList<std::pair<ChannelBucket, QStringList>> cases {
            {ChannelBucket::all, {u"d"_s, u"o"_s, u"s"_s, u"w"_s}},
            {ChannelBucket::other, {u"d"_s, u"o"_s}},
            {ChannelBucket::direct, {u"d"_s}},
            {ChannelBucket::favorite, {u"s"_s}},
            {ChannelBucket::wecom, {u"w"_s}},
            {ChannelBucket::scheduled, {}},
    };
    for (const auto &[filter, kept] : cases) {
        QStringList got;
        for (const SessionRow &r : rows) {
            if (SidebarListDerivation::passesSourceFilter(r, filter))
                got << r.id;
        }
        QVERIFY2(got == kept, qPrintable(rawValue(filter)));
    }

    // Applied to both lists of a pass.
    Fixture f;
    // The source filter lives in the inbox model, which is why this pass gets one. The passes that
    // are given nullptr keep rows of every source.
    MessagesInboxViewModel inbox(f.clock);
    inbox.setChannelFilterText(u"slack"_s);
    DaemonSession slack = listed(u"s1"_s);
    slack.source = u"slack"_s;
    setSessions(f.model, {slack, listed(u"s2"_s), listed(u"s3"_s)});
    // s2 runs and would be in progress, so its absence shows the filter reaching that list, as s3
    // missing from recent shows it for the other.
    f.model.setRunningSessionIDs({u"s2"_s});
    const SidebarRows rowsOfPass = SidebarListDerivation::sidebarRows(f.model, &inbox);
    QCOMPARE(ids(rowsOfPass.inProgress), QStringList());
    QCOMPARE(ids(rowsOfPass.recent), QStringList {u"s1"_s});
}

// The three filters besides all split the rows without overlap: a, u and p need attention, d and r
// are in progress, plain is completed. A row that changed its rule in one filter must change it in
// another too, or it would show under two filters or none.
void TestSidebarListDerivation::statusFilter()
{
    SessionRow unread = row(u"u"_s);
    unread.hasUnreadResult = true;
    SessionRow partial = row(u"p"_s);
    partial.hasPartialResult = true;
    const QList<SessionRow> drafts {row(u"d"_s)};
    const QList<SessionRow> inProgress {row(u"a"_s), row(u"r"_s)};
    const QList<SessionRow> recent {row(u"plain"_s), unread, partial};
    // Awaiting approval is passed as a set of ids instead of being read from the row. It takes a
    // out of the in-progress filter and puts it under needs attention.
    const QSet<QString> awaiting {u"a"_s};
    struct Case
    {
        SidebarSessionStatusFilter filter;
        QStringList drafts, inProgress, recent;
    };
    const QList<Case> cases {
            {SidebarSessionStatusFilter::all,
             {u"d"_s},
             {u"a"_s, u"r"_s},
             {u"plain"_s, u"u"_s, u"p"_s}},
            {SidebarSessionStatusFilter::needsAttention, {}, {u"a"_s}, {u"u"_s, u"p"_s}},
            {SidebarSessionStatusFilter::inProgress, {u"d"_s}, {u"r"_s}, {}},
            {SidebarSessionStatusFilter::completed, {}, {}, {u"plain"_s}},
    };
    for (const Case &c : cases) {
        const auto got = SidebarListDerivation::filterRowsByStatus(drafts, inProgress, recent,
                                                                   awaiting, c.filter);
        const QByteArray name = rawValue(c.filter).toUtf8();
        QVERIFY2(ids(got.drafts) == c.drafts, name.constData());
        QVERIFY2(ids(got.inProgress) == c.inProgress, name.constData());
        QVERIFY2(ids(got.recent) == c.recent, name.constData());
    }

    // Through the model: the awaiting test uses the row's id, which is the
    // pending key of a bound session.
    Fixture f;
    // The engine reports s1 as awaiting while the visible row is p1. The row survives the filter
    // only if the awaiting set also holds the pending id; s2 runs without awaiting anything and is
    // filtered out.
    f.model.sessionIdentityRegistry()->bind(u"p1"_s, u"s1"_s);
    f.model.setPendingSessions({pending(u"p1"_s)});
    f.model.setRunningPendingSessionIDs({u"p1"_s});
    setSessions(f.model, {listed(u"s1"_s), listed(u"s2"_s)});
    f.model.setRunningSessionIDs({u"s2"_s});
    f.model.engineEvents()->setAwaitingApprovalRowIDs({u"s1"_s});
    f.model.sidebarSessions()->setSidebarStatusFilter(SidebarSessionStatusFilter::needsAttention);
    QCOMPARE(ids(SidebarListDerivation::sidebarRows(f.model, nullptr).inProgress),
             QStringList {u"p1"_s});
}

// Marks come as two independent sets of ids, so a row can carry one, both or neither.
void TestSidebarListDerivation::resultMarksAreKeyedByDisplayTarget()
{
    Fixture f;
    f.model.sessionIdentityRegistry()->bind(u"p1"_s, u"s1"_s);
    setSessions(f.model, {listed(u"s2"_s), listed(u"s3"_s)});
    f.model.sessionResultMarks()->setCompletedUnreadSessionIDs({u"s2"_s, u"s3"_s});
    f.model.sessionResultMarks()->setPartialSessionIDs({u"s3"_s});
    const QList<SessionRow> recent = SidebarListDerivation::sidebarRows(f.model, nullptr).recent;
    // Checked before indexing: with fewer rows, recent[1] would be out of range.
    QCOMPARE(recent.size(), 2);
    QVERIFY(recent[0].hasUnreadResult && !recent[0].hasPartialResult);
    QVERIFY(recent[1].hasUnreadResult && recent[1].hasPartialResult);

    // A row whose id and target differ is marked by its target only.
    const QList<SessionRow> marked =
            SidebarListDerivation::markResultRows({row(u"x"_s)}, {u"x"_s}, {u"real-x"_s});
    // The unread set names x, the row's id, and has no effect; the partial set names real-x, its
    // target, and marks the row.
    QVERIFY(!marked[0].hasUnreadResult);
    QVERIFY(marked[0].hasPartialResult);
}

void TestSidebarListDerivation::awaitingSetHoldsEveryForm()
{
    Fixture f;
    MessagesInboxViewModel inbox(f.clock);
    auto &registry = *f.model.sessionIdentityRegistry();
    registry.bind(u"p1"_s, u"s1"_s);
    registry.bind(u"p2"_s, u"s2"_s);
    inbox.handle(approvalOf(u"r1"_s, u"s1"_s)); // a todo of the real id
    f.model.engineEvents()->setAwaitingApprovalRowIDs(
            {u"p2"_s, u"s3"_s}); // a row of the pending id
    const QSet<QString> awaiting = SidebarListDerivation::awaitingApprovalIDs(f.model, &inbox);
    QCOMPARE(awaiting, (QSet<QString> {u"s1"_s, u"p1"_s, u"s2"_s, u"p2"_s, u"s3"_s}));
}

// A row waiting on a question and no approval shows that it needs an answer.
void TestSidebarListDerivation::awaitingAnswerSetHoldsQuestionsOnly()
{
    Fixture f;
    f.model.sessionIdentityRegistry()->bind(u"p2"_s, u"s2"_s);
    // s1 has only an approval, s2 only a question, s3 both. An approval outweighs a question, so
    // s3 is left out and just s2 remains, joined by its pending id p2.
    f.model.engineEvents()->bindApprovalRequestRow(u"ap-1"_s, u"s1"_s);
    f.model.engineEvents()->bindQuestionRequestRow(u"qu-1"_s, u"s2"_s);
    f.model.engineEvents()->bindApprovalRequestRow(u"ap-3"_s, u"s3"_s);
    f.model.engineEvents()->bindQuestionRequestRow(u"qu-3"_s, u"s3"_s);
    QCOMPARE(SidebarListDerivation::awaitingAnswerIDs(f.model), (QSet<QString> {u"s2"_s, u"p2"_s}));
    // The same set has to travel with the rows of a full pass, not only come out of the helper.
    const SidebarDerivation d = SidebarListDerivation::derive(f.model, nullptr, nullptr, {});
    QCOMPARE(d.rows.awaitingAnswerIDs, (QSet<QString> {u"s2"_s, u"p2"_s}));
}

// The selected session is the open one under its row id: s1 is bound to p1, and a highlight on s1
// would match no row. The selected draft is reported independently and is p7 throughout.
void TestSidebarListDerivation::selection()
{
    Fixture f;
    f.model.sessionIdentityRegistry()->bind(u"p1"_s, u"s1"_s);
    f.model.setCurrentSessionID(u"s1"_s);
    f.model.setCurrentPendingSessionLocalID(u"p7"_s);
    SidebarViewInputs view;
    SidebarDerivation d = SidebarListDerivation::derive(f.model, nullptr, nullptr, view);
    QCOMPARE(d.selectedSessionID, u"p1"_s);
    QCOMPARE(d.selectedDraftID, u"p7"_s);

    // With no open session the pending one takes over as the selection, so p7 now fills both
    // fields.
    f.model.setCurrentSessionID(std::nullopt);
    d = SidebarListDerivation::derive(f.model, nullptr, nullptr, view);
    QCOMPARE(d.selectedSessionID, u"p7"_s);

    // The model still holds p7 as its pending session; the view input alone clears both fields.
    view.highlightsSelection = false;
    d = SidebarListDerivation::derive(f.model, nullptr, nullptr, view);
    QCOMPARE(d.selectedSessionID, std::nullopt);
    QCOMPARE(d.selectedDraftID, std::nullopt);
}

void TestSidebarListDerivation::folderGroups()
{
    Fixture f;
    f.model.setSupportsFolderGrouping(true);
    f.model.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byFolder);
    // The newest session of all, in a folder nothing else uses. If pinned sessions made groups,
    // /w/a would appear in the order below and break it.
    DaemonSession pinned = listed(u"pin"_s, 15, u"/w/a"_s);
    pinned.pinned = true;
    // s1 and s2 share a date so that only the title can order them. The trailing slash on Work 2
    // must go when the group key is built, or the folder would count as a different one from
    // /w/Work 2.
    setSessions(f.model,
                {listed(u"s1"_s, 10, u"/w/Work 10"_s), listed(u"s2"_s, 10, u"/w/Work 2/"_s),
                 listed(u"s3"_s, 9), pinned});
    // Options describe folders known without a listed session. This one claims four sessions, the
    // pinned one none; both are dated the 1st, older than any session here.
    SessionProjectOption optionOnly {u"/w/empty"_s, u"/w/empty"_s, u"empty"_s, at(1), 4, false};
    SessionProjectOption pinnedOption {u"/w/old"_s, u"/w/old"_s, u"old"_s, at(1), 0, true};
    // Pinning rebuilds the options from the engine's summaries: first.
    f.model.sidebarSessions()->setPinnedProjectIDs({u"/w/old"_s});
    f.model.sidebarSessions()->setSessionProjectOptions({optionOnly, pinnedOption});

    SidebarDerivation d = SidebarListDerivation::derive(f.model, nullptr, nullptr, {});
    QCOMPARE(d.organization, SessionListOrganization::byFolder);
    // The order traced: old is from the 1st but pinned; Work 2 and Work 10 are both from the 10th,
    // and comparing as text would put Work 10 first; the unlinked group has s3 from the 9th; empty
    // is from the 1st.
    QStringList order;
    for (const SessionProjectGroup &g : d.folderGroups)
        order << g.id;
    // Pinned first; equal dates by title, numbers by value; the unlinked
    // group dated by its row; an option without sessions last (oldest). The
    // pinned session's folder has no group.
    QCOMPARE(order,
             (QStringList {u"/w/old"_s, u"/w/Work 2"_s, u"/w/Work 10"_s,
                           SessionProjectGrouping::unlinkedProjectKey, u"/w/empty"_s}));
    const SessionProjectGroup &work2 = d.folderGroups[1];
    QCOMPARE(work2.title, u"Work 2"_s);
    QCOMPARE(work2.fullPath, u"/w/Work 2"_s);
    QCOMPARE(ids(work2.recent), QStringList {u"s2"_s});
    QCOMPARE(work2.sessionCount, 1);
    // The group for sessions without a folder has no path to offer, so code using these two fields
    // must handle their absence.
    const SessionProjectGroup &unlinked = d.folderGroups[3];
    QCOMPARE(unlinked.cwd, std::nullopt);
    QCOMPARE(unlinked.fullPath, std::nullopt);
    QCOMPARE(d.folderGroups[4].sessionCount, 4); // the option's count when larger
    QVERIFY(d.folderGroups[0].isPinned);
    QVERIFY(d.projectGroups.isEmpty() && d.timeGroups.isEmpty());

    // With a project filter a folder needs a session or row of its own.
    f.model.sidebarSessions()->setSidebarProjectFilterID(u"/w/Work 2"_s);
    // Both folders known only from options drop out, even the pinned one. Work 10 and the unlinked
    // group stay although the filter names Work 2, because they have sessions of their own.
    d = SidebarListDerivation::derive(f.model, nullptr, nullptr, {});
    order.clear();
    for (const SessionProjectGroup &g : d.folderGroups)
        order << g.id;
    QCOMPARE(order,
             (QStringList {u"/w/Work 2"_s, u"/w/Work 10"_s,
                           SessionProjectGrouping::unlinkedProjectKey}));
}

// The store is given to the model and again to derive, as the derivation takes it as an argument
// of its own.
void TestSidebarListDerivation::projectGroups()
{
    Fixture f;
    ProjectsFixture projects;
    projects.setSupported(true);
    f.model.setProjectsStore(&projects.store);
    f.model.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byProject);
    // Filed under proj-a and newer than s2, which has no project and has to land in the unfiled
    // group.
    DaemonSession filed = listed(u"s1"_s, 12);
    filed.projectId = u"proj-a"_s;
    setSessions(f.model, {filed, listed(u"s2"_s, 10)});

    const SidebarDerivation d =
            SidebarListDerivation::derive(f.model, nullptr, &projects.store, {});
    QCOMPARE(d.organization, SessionListOrganization::byProject);
    QStringList order;
    for (const ProjectEntityGroup &g : d.projectGroups)
        order << g.id;
    QCOMPARE(order, (QStringList {u"proj-a"_s, ProjectEntityGrouping::unfiledProjectKey}));
    QCOMPARE(ids(d.projectGroups[0].recent), QStringList {u"s1"_s});
}

// The reference date and the zone are view inputs, because both decide where a day begins.
// Measured from the 19th at 18:00 UTC, rows at noon on the 19th, 18th and 1st are today, yesterday
// and 18 days back. The sessions are passed out of date order, so the groups must do the ordering.
void TestSidebarListDerivation::dateGroups()
{
    Fixture f;
    f.model.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byDate);
    setSessions(f.model, {listed(u"old"_s, 1), listed(u"today"_s, 19), listed(u"yday"_s, 18)});
    SidebarViewInputs view;
    view.timeGroupingReferenceDate = at(19, 18);
    view.timeZone = QTimeZone::utc();
    const SidebarDerivation d = SidebarListDerivation::derive(f.model, nullptr, nullptr, view);
    QList<SessionTimeBucket> buckets;
    for (const SessionTimeGroup &g : d.timeGroups)
        buckets << g.bucket;
    // No previous-7-days group: that bucket has no rows.
    QCOMPARE(buckets,
             (QList<SessionTimeBucket> {SessionTimeBucket::today, SessionTimeBucket::yesterday,
                                        SessionTimeBucket::previous30Days}));
    QCOMPARE(ids(d.timeGroups[0].recent), QStringList {u"today"_s});

    // Same model and view inputs, so only the organisation changes: no groups are built and all
    // three rows stay in the flat list.
    f.model.sidebarSessions()->setSessionListOrganization(SessionListOrganization::singleList);
    const SidebarDerivation single = SidebarListDerivation::derive(f.model, nullptr, nullptr, view);
    QVERIFY(single.timeGroups.isEmpty() && single.folderGroups.isEmpty());
    QCOMPARE(single.rows.recent.size(), 3);
}

// Changes from the model, the inbox and the deriver itself are merged into one pass, which runs
// when control returns to the event loop. Until then the derivation still shows the old state.
void TestSidebarListDerivation::recomputesOncePerEventLoopTurn()
{
    Fixture f;
    MessagesInboxViewModel inbox(f.clock);
    SidebarListDeriver deriver(f.model, &inbox, nullptr);
    QSignalSpy changed(&deriver, &SidebarListDeriver::derivationChanged);
    // Read after construction, so passes made while the deriver is set up do not count. The checks
    // below compare against this value instead of an absolute number.
    const qint64 before = deriver.passCount();

    setSessions(f.model, {listed(u"s1"_s), listed(u"s2"_s)});
    f.model.setRunningSessionIDs({u"s1"_s});
    inbox.handle(approvalOf(u"r1"_s, u"s2"_s));
    deriver.setHighlightsSelection(false);
    QCOMPARE(deriver.passCount(), before); // nothing recomputed inside the turn
    // Lets the postponed pass run; without this call the counts below would not move.
    QCoreApplication::processEvents();
    QCOMPARE(deriver.passCount(), before + 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(ids(deriver.derivation().rows.inProgress), QStringList {u"s1"_s});
    QVERIFY(deriver.derivation().rows.awaitingApprovalIDs.contains(u"s2"_s));

    // A change that leaves the result as it was announces nothing.
    f.model.setCurrentPendingSessionLocalID(u"p1"_s); // not highlighted
    QCoreApplication::processEvents();
    // The pass did run, but with highlighting off the new pending id does not reach the result.
    // The result equals the previous one, so the signal count stays at one.
    QCOMPARE(deriver.passCount(), before + 2);
    QCOMPARE(changed.count(), 1);
}

// No window is needed, but the last test needs an application object for its event loop, which
// this main provides.
QTEST_GUILESS_MAIN(TestSidebarListDerivation)
#include "tst_sidebar_list_derivation.moc"
