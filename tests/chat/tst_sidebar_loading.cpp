// The chat session model's sidebar list against the stand-in engine: first
// and next pages, folder and project pages, retries, late answers, the head
// refresh, the organisation and filter operations and the agent refresh.
#include "chat/ChatModelFixture.h"
#include "chat/model/DaemonChatViewModel.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vantor;
using Model = DaemonChatViewModel;
using chattest::agent;
using chattest::Fixture;

namespace {

// Drives the model's sidebar coroutines against a stub engine process and checks both the
// resulting list and the exact requests sent. init() starts a fresh stub for each case and puts
// its port in the environment; seed() stores sessions in it, and sessionTargets() reads back which
// pages were asked for. Network answers arrive in real time through the event loop, while retry
// and refresh delays run on the fixture's manual clock, so a case must advance that clock or use
// drive(). Failures and delays are ordered from the stub before the call that should meet them.
const QString kUnlinked = SessionProjectGrouping::unlinkedProjectKey;
// Key of the group of sessions that belong to no project. It is written out here, so it has to
// stay equal to the key that the model uses.
const QString kUnfiled = QStringLiteral("__vantor_unfiled_project__");

// Keeps the maps that the model hands over and returns them when asked, which lets the model
// compare new values with the old.
class FakeIsland final : public IslandAgentSink
{
public:
    QHash<QString, QString> names;
    QHash<QString, Model::AgentItem> items;
    // Counts the hand-overs of names, so agentRefresh can tell an unchanged map that was kept back
    // from an equal one written again.
    int nameWrites = 0;

    QHash<QString, QString> agentDisplayNames() const override { return names; }
    void setAgentDisplayNames(const QHash<QString, QString> &value) override
    {
        names = value;
        ++nameWrites;
    }
    QHash<QString, Model::AgentItem> agentItems() const override { return items; }
    void setAgentItems(const QHash<QString, Model::AgentItem> &value) override { items = value; }
    void updateActivity(const IslandActivityUpdate &) override { }
    void resolveRequest(const QString &) override { }
};

// Records each call with its whole list of addresses instead of loading images.
class FakePrefetcher final : public AgentAvatarPrefetcher
{
public:
    QList<QList<QUrl>> calls;
    void prefetch(const QList<QUrl> &addresses) override { calls.append(addresses); }
};

// Session n is n minutes older than the newest.
QJsonObject storedSession(int n, const QString &cwd = {}, const QString &agentName = {},
                          const QString &projectID = {})
{
    // Ids are padded to two digits: 5 gives "s05", and -1 gives "s-1", a session one minute newer
    // than s00. Times count back from 12:00 UTC, so session 44 was made at 11:16.
    QJsonObject s {{u"id"_qs, QStringLiteral("s%1").arg(n, 2, 10, QLatin1Char('0'))},
                   {u"title"_qs, QStringLiteral("Task %1").arg(n)},
                   {u"msg_count"_qs, 1},
                   {u"created_at"_qs,
                    QDateTime(QDate(2025, 1, 2), QTime(12, 0), Qt::UTC)
                            .addSecs(-60 * n)
                            .toString(Qt::ISODate)}};
    // Empty arguments leave their key out of the JSON altogether, so the session reads as having
    // no folder, agent or project.
    if (!cwd.isEmpty())
        s.insert(u"cwd"_qs, cwd);
    if (!agentName.isEmpty())
        s.insert(u"agent"_qs, agentName);
    if (!projectID.isEmpty())
        s.insert(u"project_id"_qs, projectID);
    return s;
}

QStringList idsOf(const QList<DaemonSession> &sessions)
{
    QStringList ids;
    for (const DaemonSession &s : sessions)
        ids.append(s.id);
    return ids;
}

// Runs a model operation to its end, moving the manual clock on by a second
// whenever the model waits on it.
template<typename T>
void drive(QCoro::Task<T> task, platform::ManualClock &clock, T *result = nullptr)
{
    bool done = false;
    // The coroutine refers to this lambda's captures while it is suspended, so the lambda is a
    // named local that lives as long as the loop below.
    auto body = [&]() -> QCoro::Task<> {
        // A task with a value needs a result pointer, since it is written to without a check; only
        // void tasks may leave it out.
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            *result = co_await task;
        done = true;
    };
    auto running = body();
    QElapsedTimer timer;
    timer.start();
    // Two clocks are at work: real time bounds the loop at 20 seconds and lets answers arrive, and
    // the manual clock moves only when a call waits on it. A load that fails three times needs two
    // such steps.
    while (!done && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!done && clock.pendingCalls() > 0)
            clock.advance(1000);
    }
    // A failure marks the running case as failed but returns only from this helper.
    QVERIFY2(done, "the operation did not end");
}

} // namespace

class TestSidebarLoading : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;

    test::StubEngineProcess &stub() { return *m_stub; }
    // Stores a session in the stub through its control route, which does not add to the /sessions
    // requests that the cases count.
    void seed(const QJsonObject &session)
    {
        stub().controlCall("POST", u"/control/sessions"_qs, QJsonDocument(session).toJson());
    }
    // Path and query of every /sessions request since the stub started or was last cleared, in
    // order of arrival. Comparing the whole list also catches requests that should not have been
    // sent.
    QStringList sessionTargets()
    {
        QStringList targets;
        for (const QJsonValue &request : stub().requests(u"/sessions"_qs))
            targets.append(request.toObject().value(u"target").toString());
        return targets;
    }
    // 45 sessions: every third in /w/a, the others without a folder; with
    // `agents`, the odd ones belong to "coder", the even ones to "main".
    void seedList(bool agents = false)
    {
        // Gives 15 sessions in /w/a, from 0 to 42 in steps of three, and 30 without a folder. With
        // agents, 22 belong to "coder" and 23 to "main". The page counts in the cases rest on
        // these numbers.
        for (int n = 0; n < 45; ++n)
            seed(storedSession(n, n % 3 == 0 ? u"/w/a"_qs : QString(),
                               agents ? (n % 2 ? u"coder"_qs : u"main"_qs) : QString()));
    }

private Q_SLOTS:
    // A new engine for each case, so that sessions, recorded requests and ordered failures do not
    // carry over. The port is set before any fixture is made.
    void init()
    {
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
    }
    void cleanup()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    void pagesOfTheWholeList()
    {
        seedList();
        Fixture f;
        Model &m = f.model;
        m.setSupportsFolderGrouping(true);
        QSignalSpy pagerChanges(m.sidebarSessions(),
                                &ChatSidebarSessions::sidebarSessionPagerChanged);
        QVERIFY(test::wait(m.sidebarSessions()->reloadSidebarSessions()));
        // A page is applied in one step: one change signal for rows, cursors and folder summaries
        // together.
        QCOMPARE(pagerChanges.size(), 1);
        QCOMPARE(sessionTargets(), QStringList {u"/sessions?scope=all&limit=20&offset=0"_qs});
        // A reference to the live pager, not a copy, so the checks after the next loads see the
        // new rows through it.
        const SidebarSessionPager &pager = m.sidebarSessions()->sidebarSessionPager();
        QCOMPARE(pager.sessions.size(), 20);
        QCOMPARE(pager.globalCursor.nextOffset, 20);
        QCOMPARE(pager.globalCursor.total, 45);
        QVERIFY(pager.globalCursor.hasMore);
        // The folder summaries reach the options: /w/a and the unlinked group.
        QCOMPARE(m.sidebarSessions()->availableSessionProjects().size(), 2);
        QCOMPARE(m.sidebarSessions()->sessionProjectOptions().size(), 2);

        stub().clearRequests();
        // Each load starts where the last one ended: 20 rows, then 20 more from offset 20, then
        // the last 5 from offset 40, which makes 45.
        test::wait(m.sidebarSessions()->loadMoreSidebarSessions());
        test::wait(m.sidebarSessions()->loadMoreSidebarSessions());
        QCOMPARE(sessionTargets(),
                 (QStringList {u"/sessions?scope=all&limit=20&offset=20"_qs,
                               u"/sessions?scope=all&limit=20&offset=40"_qs}));
        QCOMPARE(pager.sessions.size(), 45);
        QCOMPARE(idsOf(pager.sessions).first(), u"s00"_qs);
        QVERIFY(!pager.globalCursor.hasMore);
        QVERIFY(!m.sidebarSessions()->isLoadingMoreSessions());
        // With no more pages the call returns without a request, so the count of targets stays at
        // 2.
        test::wait(m.sidebarSessions()->loadMoreSidebarSessions());
        QCOMPARE(sessionTargets().size(), 2);
    }

    void folderPages()
    {
        seedList();
        Fixture f;
        Model &m = f.model;
        m.setSupportsFolderGrouping(true);
        QVERIFY(test::wait(m.sidebarSessions()->reloadSidebarSessions()));
        // The first page brought 7 of the folder's 15 sessions.
        QCOMPARE(m.sidebarSessions()
                         ->sidebarSessionPager()
                         .projectCursors.value(u"/w/a"_qs)
                         .nextOffset,
                 7);
        QVERIFY(m.sidebarSessions()->canLoadMoreProjectSessions(u"/w/a"_qs));
        QVERIFY(!m.sidebarSessions()->isProjectAwaitingFirstPage(u"/w/a"_qs));
        // A folder that the engine never mentioned has no pages to load.
        QVERIFY(!m.sidebarSessions()->canLoadMoreProjectSessions(u"/w/none"_qs));

        stub().clearRequests();
        test::wait(m.sidebarSessions()->loadMoreProjectSessions(u"/w/a"_qs));
        test::wait(m.sidebarSessions()->loadMoreProjectSessions(kUnlinked));
        // The first page held 7 sessions of the folder and 13 without one, which gives the two
        // offsets. The folder's path is percent-encoded, and the group without a folder is asked
        // for by an empty project_cwd.
        QCOMPARE(sessionTargets(),
                 (QStringList {u"/sessions?scope=all&limit=20&offset=7&project_cwd=%2Fw%2Fa"_qs,
                               u"/sessions?scope=all&limit=20&offset=13&project_cwd="_qs}));
        const SidebarSessionPager &pager = m.sidebarSessions()->sidebarSessionPager();
        QCOMPARE(pager.projectCursors.value(u"/w/a"_qs).nextOffset, 15);
        QVERIFY(!m.sidebarSessions()->canLoadMoreProjectSessions(u"/w/a"_qs));
        QCOMPARE(pager.projectCursors.value(kUnlinked).nextOffset, 30);
        // The 20 rows of the first page, 8 more from the folder and 17 without a folder make up
        // the whole list, with no session listed twice.
        QCOMPARE(pager.sessions.size(), 45);
        // Folder pages do not move the whole list's offset.
        QCOMPARE(pager.globalCursor.nextOffset, 20);
        QVERIFY(m.sidebarSessions()->loadingProjectIDs().isEmpty());

        // A failed page keeps its message for the group until the next try.
        m.sidebarSessions()->updateSidebarSessionPager(
                [](SidebarSessionPager &p) { p.projectCursors[u"/w/a"_qs].hasMore = true; });
        stub().failNext(u"GET"_qs, u"/sessions"_qs, 500, R"({"error":"disk on fire"})");
        test::wait(m.sidebarSessions()->loadMoreProjectSessions(u"/w/a"_qs));
        QVERIFY(m.sidebarSessions()->projectLoadErrors().contains(u"/w/a"_qs));
        QVERIFY(m.sidebarSessions()->loadingProjectIDs().isEmpty());
        // The ordered failure was for one request only, so this try succeeds and clears the
        // folder's message.
        test::wait(m.sidebarSessions()->loadMoreProjectSessions(u"/w/a"_qs));
        QVERIFY(!m.sidebarSessions()->projectLoadErrors().contains(u"/w/a"_qs));

        // Without folder support there are no folder pages.
        m.setSupportsFolderGrouping(false);
        stub().clearRequests();
        QVERIFY(!m.sidebarSessions()->canLoadMoreProjectSessions(kUnlinked));
        test::wait(m.sidebarSessions()->loadMoreProjectSessions(kUnlinked));
        QVERIFY(sessionTargets().isEmpty());
    }

    void projectPages()
    {
        // Odd sessions go to p1 and even ones to no project, 15 each, so every page of 20 splits
        // evenly.
        for (int n = 0; n < 30; ++n)
            seed(storedSession(n, {}, {}, n % 2 ? u"p1"_qs : QString()));
        Fixture f;
        Model &m = f.model;
        chattest::ProjectsFixture projects;
        ProjectEntity p1;
        p1.id = u"p1"_qs;
        p1.name = u"Launch"_qs;
        p1.sessionCount = 15;
        projects.catalog->projects = {p1};
        m.setProjectsStore(&projects.store);
        QVERIFY(test::wait(m.sidebarSessions()->reloadSidebarSessions()));
        // While the store does not support projects, a reload makes no project cursors, and the
        // unfiled group cannot be loaded either.
        QVERIFY(m.sidebarSessions()->sidebarSessionPager().entityCursors.isEmpty());
        QVERIFY(!m.sidebarSessions()->canLoadMoreProjectEntitySessions(kUnfiled));

        projects.setSupported(true);
        // The store fetches its projects after support is switched on, so the case waits for them
        // before it reloads.
        QTRY_COMPARE_WITH_TIMEOUT(projects.store.projects().size(), 1, 20000);
        QCOMPARE(m.sidebarSessions()->projectEntitySessionCounts(),
                 (QHash<QString, qint64> {{u"p1"_qs, 15}}));
        // The earlier reload ran without project support, so the list is loaded again to give each
        // project group its cursor.
        QVERIFY(test::wait(m.sidebarSessions()->reloadSidebarSessions()));
        // The first page brought 10 of the project's 15 sessions; the unfiled
        // group goes on as the page said.
        QCOMPARE(
                m.sidebarSessions()->sidebarSessionPager().entityCursors.value(u"p1"_qs).nextOffset,
                10);
        QVERIFY(m.sidebarSessions()->canLoadMoreProjectEntitySessions(u"p1"_qs));
        QVERIFY(!m.sidebarSessions()->isProjectEntityAwaitingFirstPage(u"p1"_qs));
        QVERIFY(m.sidebarSessions()->canLoadMoreProjectEntitySessions(kUnfiled));
        stub().clearRequests();
        // Each group has 5 of its 15 sessions left. The requests go on from offset 10, and the
        // unfiled group is asked for by an empty project_id.
        test::wait(m.sidebarSessions()->loadMoreProjectEntitySessions(u"p1"_qs));
        test::wait(m.sidebarSessions()->loadMoreProjectEntitySessions(kUnfiled));
        QCOMPARE(sessionTargets(),
                 (QStringList {u"/sessions?scope=all&limit=20&offset=10&project_id=p1"_qs,
                               u"/sessions?scope=all&limit=20&offset=10&project_id="_qs}));
        const SidebarSessionPager &pager = m.sidebarSessions()->sidebarSessionPager();
        QCOMPARE(pager.entityCursors.value(u"p1"_qs).nextOffset, 15);
        QVERIFY(!m.sidebarSessions()->canLoadMoreProjectEntitySessions(u"p1"_qs));
        QCOMPARE(pager.entityCursors.value(kUnfiled).nextOffset, 15);
        QVERIFY(!pager.entityCursors.value(kUnfiled).hasMore);
        QCOMPARE(pager.sessions.size(), 30);
        // The group pages added 10 rows, yet the offset of the whole list stays where its own
        // first page left it.
        QCOMPARE(pager.globalCursor.nextOffset, 20);

        // Reopens the finished cursor so that the failing request is really sent. The flag stays
        // set after the failure, and the filter checks below rely on that.
        m.sidebarSessions()->updateSidebarSessionPager(
                [](SidebarSessionPager &p) { p.entityCursors[u"p1"_qs].hasMore = true; });
        stub().failNext(u"GET"_qs, u"/sessions"_qs, 500, R"({"error":"no"})");
        test::wait(m.sidebarSessions()->loadMoreProjectEntitySessions(u"p1"_qs));
        QVERIFY(m.sidebarSessions()->projectEntityLoadErrors().contains(u"p1"_qs));
        QVERIFY(m.sidebarSessions()->loadingProjectEntityIDs().isEmpty());

        // An agent filter switches every group load off; so does a store
        // that no longer supports projects.
        m.sidebarSessions()->setSidebarAgentFilter(agent(u"main"_qs));
        QVERIFY(!m.sidebarSessions()->canLoadMoreProjectEntitySessions(u"p1"_qs));
        // Lifting the filter makes the group loadable again at once: the filter only held the load
        // back and did not touch the cursor.
        m.sidebarSessions()->setSidebarAgentFilter(std::nullopt);
        QVERIFY(m.sidebarSessions()->canLoadMoreProjectEntitySessions(u"p1"_qs));
        projects.setSupported(false);
        QVERIFY(!m.sidebarSessions()->canLoadMoreProjectEntitySessions(u"p1"_qs));
        QVERIFY(m.sidebarSessions()->projectEntitySessionCounts().isEmpty());
    }

    // The four flags follow the engine's status; a failed status keeps them.
    void capabilityFlags()
    {
        // The two raw strings join into one JSON text, split only for length.
        stub().controlCall("POST", u"/control/status"_qs,
                           R"({"capabilities":["sessions_scope_all","session_projects_v1",)"
                           R"("agent_default_cwd_v1","conversation_context_actions_v1"]})");
        Fixture f;
        Model &m = f.model;
        // loadAgents asks for the agents first and then for the status, which sets the flags;
        // agentRefresh shows that a failed first request leaves the second out.
        test::wait(m.chatAgents()->loadAgents());
        QVERIFY(m.supportsGlobalScope());
        QVERIFY(m.supportsFolderGrouping());
        QVERIFY(m.supportsAgentDefaultCWD());
        QVERIFY(m.supportsConversationContextActions());

        stub().failNext(u"GET"_qs, u"/status"_qs, 500, R"({"error":"no"})");
        // The agents still load while the status fails, so the flags from the last good answer
        // stay as they were.
        test::wait(m.chatAgents()->loadAgents());
        QVERIFY(m.supportsFolderGrouping());

        // Tokens compare whole and exactly.
        stub().controlCall("POST", u"/control/status"_qs,
                           R"({"capabilities":["Session_projects_v1","session_projects_v2",)"
                           R"("sessions_scope_all "]})");
        // None of the three tokens matches: one differs in its capital letter, one in its version
        // and one by a trailing space. A good status without the known tokens switches the flags
        // off, unlike a failed one.
        test::wait(m.chatAgents()->loadAgents());
        QVERIFY(!m.supportsGlobalScope());
        QVERIFY(!m.supportsFolderGrouping());
        QVERIFY(!m.supportsAgentDefaultCWD());
        QVERIFY(!m.supportsConversationContextActions());
    }

    // Three attempts one second apart; the message only for an empty list.
    void firstPageRetries()
    {
        seedList();
        Fixture f;
        Model &m = f.model;
        stub().failNext(u"GET"_qs, u"/sessions"_qs, 500, R"({"error":"busy"})", 3);
        bool applied = true;
        // Started without waiting for its end, so that the case can step the clock between the
        // attempts.
        auto reload = m.sidebarSessions()->reloadSidebarSessions();
        QTRY_COMPARE_WITH_TIMEOUT(f.clock.pendingCalls(), 1,
                                  20000); // the first attempt failed and waits
        QCOMPARE(stub().requests(u"/sessions"_qs).size(), 1);
        // One millisecond short of the delay. Queued work is run so that a retry sent too early
        // would show up in the count.
        f.clock.advance(999);
        test::runQueuedWork();
        QCOMPARE(stub().requests(u"/sessions"_qs).size(), 1);
        // This completes 1000 ms, and the second attempt goes out.
        f.clock.advance(1);
        QTRY_COMPARE_WITH_TIMEOUT(stub().requests(u"/sessions"_qs).size(), 2, 20000);
        // Takes over the load already under way and moves the clock through the remaining wait to
        // the third and last attempt.
        drive(std::move(reload), f.clock, &applied);
        QVERIFY(!applied);
        QCOMPARE(stub().requests(u"/sessions"_qs).size(), 3);
        QCOMPARE(m.error(), std::optional(u"Could not load sessions"_qs));
        QVERIFY(m.sidebarSessions()->sessionListFailed());

        // Two failures and an answer: applied.
        m.setError(std::nullopt);
        stub().failNext(u"GET"_qs, u"/sessions"_qs, 500, R"({"error":"busy"})", 2);
        drive(m.sidebarSessions()->reloadSidebarSessions(), f.clock, &applied);
        QVERIFY(applied);
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.size(), 20);
        QVERIFY(!m.sidebarSessions()->sessionListFailed());

        // A list that shows sessions keeps them, without a message.
        stub().failNext(u"GET"_qs, u"/sessions"_qs, 500, R"({"error":"busy"})", 3);
        drive(m.sidebarSessions()->reloadSidebarSessions(), f.clock, &applied);
        QVERIFY(!applied);
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.size(), 20);
        QVERIFY(!m.error());

        // A failed next page is silent and leaves the cursor.
        stub().failNext(u"GET"_qs, u"/sessions"_qs, 500, R"({"error":"busy"})", 3);
        drive(m.sidebarSessions()->loadMoreSidebarSessions(), f.clock);
        // The offset still points at the first row not loaded, so the same page can be asked for
        // again later.
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().globalCursor.nextOffset, 20);
        QVERIFY(!m.error());
        QVERIFY(!m.sidebarSessions()->isLoadingMoreSessions());
    }

    // A model torn down while a failed load waits to try again (the window
    // closing after the engine stopped) ends the load instead of leaving it
    // waiting on a clock that will never move again.
    void loadEndsWithTheModel_data()
    {
        QTest::addColumn<bool>("agentFiltered");
        QTest::newRow("whole list") << false;
        QTest::newRow("agent filter") << true;
    }
    void loadEndsWithTheModel()
    {
        QFETCH(bool, agentFiltered);
        seedList(true);
        // Held by pointer so that the model and its clock can be destroyed in the middle of the
        // case.
        auto f = std::make_unique<Fixture>();
        if (agentFiltered)
            f->model.sidebarSessions()->setSidebarAgentFilter(agent(u"coder"_qs));
        stub().failNext(u"GET"_qs, u"/sessions"_qs, 500, R"({"error":"busy"})", 3);
        // Stays empty until the load has ended, so a load that returned false can be told from one
        // that never returned.
        std::optional<bool> applied;
        // Captures nothing: the task and the pointer are parameters, which the coroutine keeps in
        // its own frame while it is suspended.
        auto body = [](QCoro::Task<bool> load, std::optional<bool> *out) -> QCoro::Task<> {
            *out = co_await std::move(load);
        };
        auto running = body(f->model.sidebarSessions()->reloadSidebarSessions(), &applied);
        // One call waiting on the clock means that the first attempt has failed and the load is
        // now between two tries.
        QTRY_COMPARE_WITH_TIMEOUT(f->clock.pendingCalls(), 1, 20000);
        f.reset();
        // Checked without running the event loop, so the load has to end, with false, while the
        // model is being destroyed.
        QCOMPARE(applied, std::optional(false));
    }

    void lateAnswersAreDropped()
    {
        seedList(true);
        Fixture f;
        Model &m = f.model;
        m.setSupportsFolderGrouping(true);

        // A reload started while another waits: the older answer comes last
        // and is dropped.
        stub().delayNext(u"GET"_qs, u"/sessions"_qs, 700);
        QSignalSpy pagerChanges(m.sidebarSessions(),
                                &ChatSidebarSessions::sidebarSessionPagerChanged);
        auto older = m.sidebarSessions()->reloadSidebarSessions();
        // Waits until the older request has reached the stub; otherwise the delay could fall on
        // the newer one.
        QTRY_COMPARE_WITH_TIMEOUT(stub().requests(u"/sessions"_qs).size(), 1, 20000);
        QVERIFY(test::wait(m.sidebarSessions()->reloadSidebarSessions()));
        // This one change comes from the newer reload. The older answer below returns false and
        // must not add a second.
        QCOMPARE(pagerChanges.size(), 1);
        QVERIFY(!test::wait(std::move(older)));
        QCOMPARE(pagerChanges.size(), 1);

        // The folder filter changes while a page is on its way.
        stub().delayNext(u"GET"_qs, u"/sessions"_qs, 300);
        auto beforeFolder = m.sidebarSessions()->reloadSidebarSessions();
        // The answer on its way was asked for without this folder, so its rows would not belong to
        // the list now wanted.
        m.sidebarSessions()->setSidebarProjectFilterID(u"/w/a"_qs);
        QVERIFY(!test::wait(std::move(beforeFolder)));
        QCOMPARE(pagerChanges.size(), 1);
        // Setting or clearing a filter this way sends no request; it only makes answers already on
        // their way outdated.
        m.sidebarSessions()->setSidebarProjectFilterID(std::nullopt);

        // An agent filter set while a page is on its way.
        stub().delayNext(u"GET"_qs, u"/sessions"_qs, 300);
        auto beforeAgent = m.sidebarSessions()->reloadSidebarSessions();
        m.sidebarSessions()->setSidebarAgentFilter(agent(u"coder"_qs));
        QVERIFY(!test::wait(std::move(beforeAgent)));
        QCOMPARE(pagerChanges.size(), 1);
        m.sidebarSessions()->setSidebarAgentFilter(std::nullopt);

        // A next page whose offset the list has left meanwhile.
        QVERIFY(test::wait(m.sidebarSessions()->reloadSidebarSessions()));
        // The delay applies only to a request with offset 20, the next page.
        stub().delayNext(u"GET"_qs, u"/sessions"_qs, 300, {{u"offset"_qs, u"20"_qs}});
        auto more = m.sidebarSessions()->loadMoreSidebarSessions();
        // Removing a listed session shortens the list to 19 rows and moves its offset from 20 to
        // 19. The page asked for at 20 no longer continues the list, so its rows are dropped and
        // only the 19 remain.
        m.sidebarSessions()->updateSidebarSessionPager(
                [](SidebarSessionPager &p) { p.removeSession(u"s05"_qs); });
        test::wait(std::move(more));
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.size(), 19);
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().globalCursor.nextOffset, 19);
    }

    void agentFilteredList()
    {
        seedList(true);
        Fixture f;
        Model &m = f.model;
        m.setSupportsFolderGrouping(true);
        test::wait(m.sidebarSessions()->setSidebarAgentFilterAndReload(agent(u"coder"_qs)));
        // A filtered list comes in one piece: the request has no limit or offset, and all 22 of
        // the agent's sessions arrive at once.
        QCOMPARE(sessionTargets(), QStringList {u"/sessions?agent=coder"_qs});
        const SidebarSessionPager &pager = m.sidebarSessions()->sidebarSessionPager();
        QCOMPARE(pager.sessions.size(), 22);
        QVERIFY(!pager.globalCursor.hasMore);
        // No load-more of any kind under an agent filter.
        stub().clearRequests();
        test::wait(m.sidebarSessions()->loadMoreSidebarSessions());
        QVERIFY(!m.sidebarSessions()->canLoadMoreProjectSessions(u"/w/a"_qs));
        test::wait(m.sidebarSessions()->loadMoreProjectSessions(u"/w/a"_qs));
        QVERIFY(sessionTargets().isEmpty());

        // The same agent (by id) again does not reload.
        test::wait(m.sidebarSessions()->setSidebarAgentFilterAndReload(
                agent(u"coder"_qs, u"Coder 2"_qs)));
        QVERIFY(sessionTargets().isEmpty());
        // Agents are compared by id, so the second call changes nothing, and the filter keeps the
        // display name it was first given.
        QCOMPARE(m.sidebarSessions()->sidebarAgentFilter()->displayName, u"coder"_qs);

        // The default agent sends no agent; the folder filter in force goes along.
        m.sidebarSessions()->setSidebarProjectFilterID(kUnlinked);
        test::wait(m.sidebarSessions()->setSidebarAgentFilterAndReload(
                Model::AgentItem::defaultAgent()));
        QCOMPARE(sessionTargets(), QStringList {u"/sessions?project_cwd="_qs});

        // Three failures with an empty list show the message.
        m.replaceSidebarSessions({});
        stub().failNext(u"GET"_qs, u"/sessions"_qs, 500, R"({"error":"busy"})", 3);
        bool applied = true;
        drive(m.sidebarSessions()->reloadSidebarSessions(), f.clock, &applied);
        QVERIFY(!applied);
        QCOMPARE(m.error(), std::optional(u"Could not load sessions"_qs));
    }

    void headRefresh()
    {
        seedList(true);
        Fixture f;
        Model &m = f.model;
        QVERIFY(test::wait(m.sidebarSessions()->reloadSidebarSessions()));
        stub().clearRequests();

        // Ten promotions within 0.2 s: one refresh, of the newest page.
        for (int i = 0; i < 10; ++i)
            m.sidebarSessions()->promoteSessionInSidebar(u"s10"_qs, u"main"_qs);
        // The session moves to the top at once, before any request is sent.
        QCOMPARE(idsOf(m.sidebarSessions()->sidebarSessionPager().sessions).first(), u"s10"_qs);
        // One minute newer than s00, so it belongs on the newest page and shows whether the
        // refresh merged that page in.
        seed(storedSession(-1));
        // The delay ends after 200 ms: nothing may go out at 199, and the next millisecond sends
        // the single request.
        f.clock.advance(199);
        test::runQueuedWork();
        QVERIFY(sessionTargets().isEmpty());
        f.clock.advance(1);
        QTRY_COMPARE_WITH_TIMEOUT(sessionTargets(),
                                  QStringList {u"/sessions?scope=all&limit=20&offset=0"_qs}, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
                idsOf(m.sidebarSessions()->sidebarSessionPager().sessions).contains(u"s-1"_qs),
                20000);
        // A copy, so the three checks read one state. The new session raises the total from 45 to
        // 46, but the refresh does not move the paging of older rows.
        const SidebarSessionPager::Cursor global =
                m.sidebarSessions()->sidebarSessionPager().globalCursor;
        QCOMPARE(global.total, 46);
        QCOMPARE(global.nextOffset, 20); // not moved
        QVERIFY(global.hasMore);

        // The first session promoted again still refreshes.
        stub().clearRequests();
        const QString first = idsOf(m.sidebarSessions()->sidebarSessionPager().sessions).first();
        m.sidebarSessions()->promoteSessionInSidebar(first, std::nullopt);
        // The order of the list does not change here, but a refresh is still waiting on the clock.
        QCOMPARE(f.clock.pendingCalls(), 1);
        // A reload meanwhile drops the refresh of the older generation.
        m.sidebarSessions()->bumpSidebarLoadGeneration();
        f.clock.advance(200);
        test::runQueuedWork();
        QVERIFY(sessionTargets().isEmpty());

        // Under an agent filter an unlisted session of another agent does
        // nothing; one of the filtered agent refreshes the filtered list.
        m.sidebarSessions()->setSidebarAgentFilter(agent(u"coder"_qs));
        m.sidebarSessions()->promoteSessionInSidebar(u"elsewhere"_qs, u"main"_qs);
        // Nothing is even scheduled, since a session of "main" could not appear in a list limited
        // to "coder".
        QCOMPARE(f.clock.pendingCalls(), 0);
        m.sidebarSessions()->promoteSessionInSidebar(u"elsewhere"_qs, u"coder"_qs);
        f.clock.advance(200);
        QTRY_COMPARE_WITH_TIMEOUT(sessionTargets(), QStringList {u"/sessions?agent=coder"_qs},
                                  20000);
        // The request reaching the stand-in is not its answer applied.
        QTRY_VERIFY_WITH_TIMEOUT(!m.sidebarSessions()->sidebarSessionPager().globalCursor.hasMore,
                                 20000);

        // A failed refresh is quiet.
        stub().failNext(u"GET"_qs, u"/sessions"_qs, 500, R"({"error":"busy"})");
        m.sidebarSessions()->promoteSessionInSidebar(u"elsewhere"_qs, u"coder"_qs);
        f.clock.advance(200);
        // The targets were not cleared, so the failed request is the second in the list.
        QTRY_COMPARE_WITH_TIMEOUT(sessionTargets().size(), 2, 20000);
        test::runQueuedWork();
        QVERIFY(!m.error());
    }

    // A list that could not be loaded comes back at the next refresh (a turn
    // that ends, a session promoted), loaded whole with its cursors, and
    // counts as the sidebar's first load; so does the person's Try Again.
    void failedListComesBackAtTheNextRefresh_data()
    {
        QTest::addColumn<bool>("byTryAgain");
        QTest::newRow("head refresh") << false;
        QTest::newRow("try again") << true;
    }
    void failedListComesBackAtTheNextRefresh()
    {
        QFETCH(bool, byTryAgain);
        seedList();
        Fixture f;
        Model &m = f.model;
        stub().failNext(u"GET"_qs, u"/sessions"_qs, 500, R"({"error":"busy"})", 3);
        bool applied = true;
        drive(m.sidebarSessions()->reloadSidebarSessions(), f.clock, &applied);
        QVERIFY(!applied);
        QVERIFY(m.sidebarSessions()->sessionListFailed());
        // A load that failed in all its attempts does not count as the first load.
        QVERIFY(!m.sidebarSessions()->didInitialSidebarLoad());

        QSignalSpy pager(m.sidebarSessions(), &ChatSidebarSessions::sidebarSessionPagerChanged);
        if (byTryAgain) {
            drive(m.sidebarSessions()->retrySidebarSessions(), f.clock);
        } else {
            // Takes the same delayed path as a promoted session, with its 200 ms, but without
            // needing a session in the list.
            m.sidebarSessions()->scheduleSidebarHeadReconcile();
            f.clock.advance(200);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!m.sidebarSessions()->sessionListFailed(), 20000);
        const SidebarSessionPager &now = m.sidebarSessions()->sidebarSessionPager();
        QCOMPARE(now.sessions.size(), 20);
        // An ordinary refresh leaves the offset alone. After a failed load it would stay at the
        // start, so here the page is applied as a full first page with its own cursor.
        QCOMPARE(now.globalCursor.nextOffset, 20);
        QVERIFY(now.globalCursor.hasMore);
        QVERIFY(m.sidebarSessions()->didInitialSidebarLoad());
    }

    // A session made after the first page raises the total above the offset,
    // but a head page that holds the whole list leaves nothing earlier.
    void headRefreshOfAShortList()
    {
        seed(storedSession(1));
        seed(storedSession(2));
        Fixture f;
        Model &m = f.model;
        QVERIFY(test::wait(m.sidebarSessions()->reloadSidebarSessions()));
        QVERIFY(!m.sidebarSessions()->sidebarSessionPager().globalCursor.hasMore);
        // Newer than both listed sessions, so the refreshed page starts with it.
        seed(storedSession(0));
        stub().clearRequests();
        m.sidebarSessions()->promoteSessionInSidebar(u"s01"_qs, std::nullopt);
        f.clock.advance(200);
        QTRY_COMPARE_WITH_TIMEOUT(m.sidebarSessions()->sidebarSessionPager().sessions.size(), 3,
                                  20000);
        const SidebarSessionPager::Cursor &cursor =
                m.sidebarSessions()->sidebarSessionPager().globalCursor;
        // Judged by numbers alone, an offset of 2 under a total of 3 would promise another page,
        // but the refreshed page already held all three.
        QCOMPARE(cursor.total, 3);
        QCOMPARE(cursor.nextOffset, 2);
        QVERIFY(!cursor.hasMore);
    }

    // One session whose creation date reads "yesterday" (and so does its
    // folder's last change): that session and folder are left out, the
    // rest of the page shows.
    void oneUnreadableSessionHidesNothingElse()
    {
        seedList();
        // The only session in /w/b, so that folder's summary takes its time from the same
        // unreadable text.
        QJsonObject damaged = storedSession(50, u"/w/b"_qs);
        damaged.insert(u"created_at"_qs, u"yesterday"_qs);
        seed(damaged);
        Fixture f;
        Model &m = f.model;
        QVERIFY(test::wait(m.sidebarSessions()->reloadSidebarSessions()));
        const QStringList listed = idsOf(m.sidebarSessions()->sidebarSessionPager().sessions);
        // The stand-in sorts "yesterday" first: the page's other nineteen show.
        QCOMPARE(listed.size(), 19);
        QCOMPARE(listed.first(), u"s00"_qs);
        QVERIFY(!listed.contains(u"s50"_qs));
        QVERIFY(!m.sidebarSessions()->sessionListFailed());
        QVERIFY(!m.error());
    }

    void refreshWithoutFolderSupport()
    {
        seedList();
        Fixture f;
        Model &m = f.model;
        m.setSupportsFolderGrouping(true);
        QVERIFY(test::wait(m.sidebarSessions()->reloadSidebarSessions()));
        // Filter and error are set while folders are supported; support is withdrawn afterwards,
        // so the refresh meets leftovers that no longer apply.
        m.sidebarSessions()->setSidebarProjectFilterID(u"/w/a"_qs);
        m.sidebarSessions()->setProjectLoadErrors({{u"/w/a"_qs, u"old"_qs}});
        m.setSupportsFolderGrouping(false);
        stub().clearRequests();
        // The refresh clears the filter before it asks for the list, so the request below has no
        // project_cwd.
        test::wait(m.sidebarSessions()->refreshSidebarSessions());
        QVERIFY(!m.sidebarSessions()->sidebarProjectFilterID());
        QVERIFY(m.sidebarSessions()->availableSessionProjects().isEmpty());
        QVERIFY(m.sidebarSessions()->projectLoadErrors().isEmpty());
        QCOMPARE(sessionTargets(), QStringList {u"/sessions?scope=all&limit=20&offset=0"_qs});
        // Cursors may remain, but none may offer another page, as folder pages cannot be requested
        // any more.
        for (const auto &cursor : m.sidebarSessions()->sidebarSessionPager().projectCursors)
            QVERIFY(!cursor.hasMore);
    }

    void folderFilterAndPinning()
    {
        seedList();
        Fixture f;
        Model &m = f.model;
        const QString filterKey = m.sidebarSessions()->sidebarPreferenceKey(u"projectFilter"_qs);
        // Without folder support the choice is ignored completely: it is not set, not stored and
        // causes no request.
        test::wait(m.sidebarSessions()->setSidebarProjectFilter(u"/w/a"_qs));
        QVERIFY(!m.sidebarSessions()->sidebarProjectFilterID());
        QVERIFY(!f.defaults.contains(filterKey));
        QVERIFY(sessionTargets().isEmpty());

        m.setSupportsFolderGrouping(true);
        test::wait(m.sidebarSessions()->setSidebarProjectFilter(u"/w/a"_qs));
        QCOMPARE(f.defaults.string(filterKey), std::optional(u"/w/a"_qs));
        QCOMPARE(sessionTargets(),
                 QStringList {u"/sessions?scope=all&limit=20&offset=0&project_cwd=%2Fw%2Fa"_qs});
        // All 15 sessions of the folder fit on one page of 20.
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.size(), 15);
        // Choosing the filter already in force does nothing, so the count of requests stays at 1.
        test::wait(m.sidebarSessions()->setSidebarProjectFilter(u"/w/a"_qs));
        QCOMPARE(sessionTargets().size(), 1);
        test::wait(m.sidebarSessions()->setSidebarProjectFilter(kUnlinked));
        QCOMPARE(sessionTargets().last(), u"/sessions?scope=all&limit=20&offset=0&project_cwd="_qs);
        // Removing the filter deletes the stored key instead of storing an empty value.
        test::wait(m.sidebarSessions()->setSidebarProjectFilter(std::nullopt));
        QVERIFY(!f.defaults.contains(filterKey));

        const QString pinnedKey = m.sidebarSessions()->sidebarPreferenceKey(u"pinnedProjects"_qs);
        // Pinned in the order b, a but stored as a, b: the ids are held in an unordered set, so
        // they are sorted for storage and the saved value does not vary.
        m.sidebarSessions()->togglePinnedProject(u"/w/b"_qs);
        m.sidebarSessions()->togglePinnedProject(u"/w/a"_qs);
        QCOMPARE(f.defaults.value(pinnedKey).toStringList(),
                 (QStringList {u"/w/a"_qs, u"/w/b"_qs}));
        // Pinned folders come first among the options.
        QVERIFY(m.sidebarSessions()->sessionProjectOptions().first().isPinned);
        m.sidebarSessions()->togglePinnedProject(u"/w/b"_qs);
        QCOMPARE(m.sidebarSessions()->pinnedProjectIDs(), QSet<QString> {u"/w/a"_qs});
        QCOMPARE(f.defaults.value(pinnedKey).toStringList(), QStringList {u"/w/a"_qs});
    }

    void agentRefresh()
    {
        // An agent with an avatar and one command but no display name, to show what the model
        // fills in by itself.
        stub().controlCall(
                "POST", u"/control/agents"_qs,
                QJsonDocument(QJsonObject {{u"name"_qs, u"coder"_qs},
                                           {u"avatar"_qs, u"https://img.test/c.png"_qs},
                                           {u"builtin"_qs, false},
                                           {u"override"_qs, false},
                                           {u"has_memory"_qs, false},
                                           {u"has_config"_qs, false},
                                           {u"commands"_qs,
                                            QJsonObject {{u"review"_qs, u"Review it"_qs}}}})
                        .toJson());
        Fixture f;
        Model &m = f.model;
        FakeIsland island;
        FakePrefetcher prefetcher;
        m.setIslandAgentSink(&island);
        m.chatAgents()->setAgentAvatarPrefetcher(&prefetcher);
        // The selection and the filter start with outdated display names, so the case can see both
        // replaced from the loaded list.
        m.setSelectedAgent(agent(u"main"_qs, u"Old name"_qs));
        m.sidebarSessions()->setSidebarAgentFilter(agent(u"coder"_qs, u"Old coder"_qs));
        test::wait(m.chatAgents()->loadAgents());

        // The default agent, which the model puts first by itself, then the stored "coder" and the
        // stub's own "main".
        QCOMPARE(m.agents().size(), 3);
        QCOMPARE(m.agents().first(), Model::AgentItem::defaultAgent());
        // Engine order; an agent without a display name shows its name.
        QCOMPARE(m.agents().at(1).name, u"coder"_qs);
        QCOMPARE(m.agents().at(1).displayName, u"coder"_qs);
        QCOMPARE(m.agents().at(1).commandCount, 1);
        QCOMPARE(m.agents().at(2).displayName, u"Main"_qs);
        // The island gets the engine agents only.
        QCOMPARE(island.names,
                 (QHash<QString, QString> {{u"coder"_qs, u"coder"_qs}, {u"main"_qs, u"Main"_qs}}));
        QCOMPARE(island.items.size(), 2);
        // One call with one address: the agents without an avatar are left out of the list.
        QCOMPARE(prefetcher.calls,
                 QList<QList<QUrl>> {QList<QUrl> {QUrl(u"https://img.test/c.png"_qs)}});
        // The selection and the filter follow the list without a reload.
        QCOMPARE(m.selectedAgent()->displayName, u"Main"_qs);
        QCOMPARE(m.sidebarSessions()->sidebarAgentFilter()->displayName, u"coder"_qs);
        QVERIFY(sessionTargets().isEmpty());
        const int nameWrites = island.nameWrites;
        test::wait(m.chatAgents()->loadAgents());
        QCOMPARE(island.nameWrites, nameWrites); // unchanged maps are not handed over again

        // A vanished selection stays; a vanished filter is cleared and reloads.
        m.setSelectedAgent(agent(u"gone"_qs));
        m.sidebarSessions()->setSidebarAgentFilter(agent(u"gone"_qs));
        test::wait(m.chatAgents()->loadAgents());
        QCOMPARE(m.selectedAgent(), std::optional(agent(u"gone"_qs)));
        QVERIFY(!m.sidebarSessions()->sidebarAgentFilter());
        QCOMPARE(sessionTargets(), QStringList {u"/sessions?scope=all&limit=20&offset=0"_qs});

        // A failed agent request leaves the default agent and skips the status.
        stub().clearRequests();
        stub().failNext(u"GET"_qs, u"/agents"_qs, 500, R"({"error":"down"})");
        test::wait(m.chatAgents()->loadAgents());
        // The agents loaded before are dropped instead of kept, and the message names the daemon
        // as its source.
        QCOMPARE(m.agents(), Model::AgentList {Model::AgentItem::defaultAgent()});
        QVERIFY(m.error() && m.error()->startsWith(u"Daemon: "));
        QVERIFY(stub().requests(u"/status"_qs).isEmpty());
    }

    void agentMatching_data()
    {
        // No value means no filter or no recorded agent. An empty filter string stands for the
        // default agent and is turned into it by the case below.
        QTest::addColumn<std::optional<QString>>("filter");
        QTest::addColumn<std::optional<QString>>("session");
        QTest::addColumn<bool>("shown");
        const auto none = std::optional<QString>();
        const auto some = [](const char *s) {
            return std::optional<QString>(QString::fromUtf8(s));
        };
        QTest::newRow("no filter") << none << some("coder") << true;
        // A session stored under the name "default" and one without an agent both count as the
        // default agent's.
        QTest::newRow("default filter, default session") << some("") << some("default") << true;
        QTest::newRow("default filter, no agent") << some("") << none << true;
        QTest::newRow("default filter, named") << some("") << some("coder") << false;
        QTest::newRow("named filter, default session") << some("coder") << some("default") << false;
        QTest::newRow("named filter, same") << some("coder") << some("coder") << true;
        QTest::newRow("named filter, Default is a name")
                << some("coder") << some("Default") << false;
    }

    void agentMatching()
    {
        QFETCH(std::optional<QString>, filter);
        QFETCH(std::optional<QString>, session);
        QFETCH(bool, shown);
        Fixture f;
        Model &m = f.model;
        if (filter)
            m.sidebarSessions()->setSidebarAgentFilter(
                    filter->isEmpty() ? Model::AgentItem::defaultAgent() : agent(*filter));
        QCOMPARE(m.sidebarSessions()->sidebarShowsSessionOfAgent(session), shown);
        // The same rule against the selected agent; nothing selected: false.
        QVERIFY(!m.chatAgents()->sessionBelongsToSelectedAgent(session));
        if (filter) {
            // Selects the same agent that filters the list; both questions must then give the same
            // answer.
            m.setSelectedAgent(m.sidebarSessions()->sidebarAgentFilter());
            QCOMPARE(m.chatAgents()->sessionBelongsToSelectedAgent(session), shown);
        }
    }

    void rowLookups()
    {
        Fixture f;
        Model &m = f.model;
        m.setAgents({Model::AgentItem::defaultAgent(), agent(u"coder"_qs, u"Coder"_qs)});
        // No agent and an empty name both give the default tag. A name missing from the list is
        // shown as it is, so its sessions keep a readable label.
        QCOMPARE(m.chatAgents()->sidebarAgentTag(std::nullopt), qtTrId("Sidebar.DefaultAgentTag"));
        QCOMPARE(m.chatAgents()->sidebarAgentTag(u""_qs), qtTrId("Sidebar.DefaultAgentTag"));
        QCOMPARE(m.chatAgents()->sidebarAgentTag(u"coder"_qs), u"Coder"_qs);
        QCOMPARE(m.chatAgents()->sidebarAgentTag(u"stranger"_qs), u"stranger"_qs);

        QCOMPARE(m.chatAgents()->sidebarAgentItem(u"coder"_qs).displayName, u"Coder"_qs);
        QCOMPARE(m.chatAgents()->sidebarAgentItem(u"stranger"_qs),
                 Model::AgentItem::defaultAgent());
        // The default agent is returned even when the list does not contain it, so a row always
        // has an agent to show.
        m.setAgents({agent(u"coder"_qs)});
        QCOMPARE(m.chatAgents()->sidebarAgentItem(std::nullopt), Model::AgentItem::defaultAgent());

        m.setSupportsFolderGrouping(true);
        m.sidebarSessions()->setAvailableSessionProjects(
                {{u"/w/a/app"_qs, QDateTime::currentDateTimeUtc(), 1}});
        // The trailing slash is ignored when the folder is matched with the options. As the only
        // folder named "app" it needs no more than its last part.
        QCOMPARE(m.sidebarSessions()->sessionProjectTitle(u"/w/a/app/"_qs), u"app"_qs);
        // Not among the options: named among them, so equal names tell apart.
        QCOMPARE(m.sidebarSessions()->sessionProjectTitle(u"/w/b/app"_qs), u"b/app"_qs);
        // A session without a folder gets the translated title of the unlinked group.
        QCOMPARE(m.sidebarSessions()->sessionProjectTitle(std::nullopt),
                 qtTrId("Sidebar.Project.Unlinked"));
    }
};

// A core application is enough: the cases need an event loop for the network and timers, but no
// window.
QTEST_GUILESS_MAIN(TestSidebarLoading)
#include "tst_sidebar_loading.moc"
