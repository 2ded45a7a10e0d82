// The task sidebar's view object over the real chat session model against
// orlo-stub, with the manual clock: its four list states, the search switch,
// the start-up task (back-off, no pause after the last agent load, the
// watchdog, one session load for two quick appearances), the organisation
// task (catalogue refresh, the day and time-zone check), every row action
// with its notices and alerts, and the group and paging inputs.
#include "app/sidebar/DaemonSidebarView.h"

#include "chat/ChatModelFixture.h"
#include "chat/SessionFileWriter.h"
#include "design/feedback/ToastManager.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

using namespace vantor;
using namespace vantor::chattest;
using namespace Qt::StringLiterals;
using State = DaemonSidebarView::ListState;

namespace {

// Builds the JSON of one stored session. `cwd` and `agent` are left out when empty, so the record
// lacks the key instead of carrying "". The creation time counts back from a fixed moment, noon
// UTC on 2 January 2025, which keeps the order of sessions the same on every run: `minutesAgo` 5
// gives 11:55, 30 gives 11:30.
QJsonObject storedSession(const QString &id, const QString &cwd = {}, const QString &agentName = {},
                          int minutesAgo = 0)
{
    QJsonObject s {{u"id"_s, id},
                   {u"title"_s, QString(u"Title "_s + id)},
                   {u"msg_count"_s, 1},
                   {u"created_at"_s,
                    QJsonValue(QDateTime(QDate(2025, 1, 2), QTime(12, 0), Qt::UTC)
                                       .addSecs(-60 * minutesAgo)
                                       .toString(Qt::ISODate))}};
    if (!cwd.isEmpty())
        s.insert(u"cwd"_s, cwd);
    if (!agentName.isEmpty())
        s.insert(u"agent"_s, agentName);
    return s;
}

// Lets the event loop run until `done`, for at most `ms` of real time.
template<typename Done>
bool spin(Done &&done, int ms = 20000)
{
    // `done` is tested before the first pass and once more for the result, so a condition that
    // already holds returns without handling any event, and one met during the last pass still
    // counts. It therefore runs at least twice and must have no side effects. The limit is real
    // time and has nothing to do with the manual clock.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// A catalogue that counts its loads.
class CountingCatalog final : public ProjectCatalogListing
{
public:
    // Mutable because `listProjects()` is const in the interface and still has to count.
    mutable int loads = 0;
    QCoro::Task<QList<ProjectEntity>> listProjects() const override
    {
        ++loads;
        co_return QList<ProjectEntity> {};
    }
};

} // namespace

class TestSidebarView : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;
    // Valid only between `init()` and `cleanup()`, while `m_stub` is set.
    test::StubEngineProcess &stub() { return *m_stub; }

    void seed(const QJsonObject &session)
    {
        stub().controlCall("POST", u"/control/sessions"_s, QJsonDocument(session).toJson());
    }
    // Counts the recorded requests for a path that used the given method. The method matters
    // because one path can serve several: `/sessions/s1` takes both PATCH and DELETE in these
    // tests.
    int requestCount(const QString &path, const QString &method = u"GET"_s)
    {
        int n = 0;
        for (const QJsonValue &r : stub().requests(path)) {
            if (r.toObject().value(u"method"_s).toString() == method)
                ++n;
        }
        return n;
    }

    // One model, project store, clock and view, wired together as a test needs them. `f` and
    // `projects` stand before `view` because the view's environment holds pointers into both:
    // members are destroyed in reverse order, so the view goes first. The callbacks capture
    // `this`, so a harness has to stay where it was built.
    struct Harness
    {
        Fixture f;
        ProjectsFixture projects;
        QStringList navigations;
        // Read through a callback at each query, so a test changes the system's time zone simply
        // by assigning here.
        QByteArray zone = "UTC";
        std::unique_ptr<DaemonSidebarView> view;
        design::ToastManager toasts;

        Harness()
        {
            // The model and the view are given the same project store, so a change to it reaches
            // both.
            f.model.setProjectsStore(&projects.store);
            DaemonSidebarView::Environment env;
            env.model = &f.model;
            env.projects = &projects.store;
            env.clock = &f.clock;
            env.onNavigateToChat = [this] { navigations << u"chat"_s; };
            env.systemTimeZoneID = [this] { return zone; };
            view = std::make_unique<DaemonSidebarView>(std::move(env));
            view->setToastManager(&toasts);
        }
        DaemonChatViewModel &m() { return f.model; }
        // The derived rows as they stand now. They can trail behind the model, which is why tests
        // spin on a row before they use it.
        const SidebarRows &rows() { return view->deriver().derivation().rows; }
        // Looks through drafts, then sessions in progress, then recent ones, and returns the first
        // match. The result is a copy, so it stays usable after the rows are derived again;
        // `renameAndDelete()` relies on that for its stale row. Callers that dereference the
        // result directly must already know that the row exists.
        std::optional<SessionRow> row(const QString &id)
        {
            for (const auto *list : {&rows().drafts, &rows().inProgress, &rows().recent}) {
                for (const SessionRow &r : *list) {
                    if (r.id == id)
                        return r;
                }
            }
            return std::nullopt;
        }
        // The texts of the notices now held, in the manager's order; tests read the newest with
        // `last()`.
        QStringList toastTexts() const
        {
            QStringList out;
            for (const design::ToastItem &item : toasts.items())
                out << item.message;
            return out;
        }
    };

    // Loads the stand-in's sessions into the model and waits for their rows.
    void loadSessions(Harness &h, const QString &expectedID)
    {
        // Two waits are needed: the first ends when the model has its sessions, the second when
        // the deriver has turned them into rows. Reading `row()` after the first alone could still
        // find nothing.
        QVERIFY(test::wait(h.m().sidebarSessions()->reloadSidebarSessions()));
        QVERIFY(spin([&] { return h.row(expectedID).has_value(); }));
    }

private Q_SLOTS:
    // The port is put in the environment before the test body builds its `Harness`, so the client
    // side can find this test's own process.
    void init()
    {
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
    }
    // The variable is removed too, so that no later code picks up the port of a process that has
    // ended.
    void cleanup()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    // The rows together fix an order of precedence. A non-empty search wins over everything, then
    // a failed session list. After that, a lone default agent without sessions shows the
    // placeholder until the agent load is complete, and then the error if there is one. With a
    // second agent or any session the list is shown, even beside an error.
    void listStates_data()
    {
        QTest::addColumn<int>("agents");
        QTest::addColumn<bool>("sessions");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("listFailed");
        QTest::addColumn<int>("state");
        QTest::newRow("nothing yet")
                << 1 << false << false << false << u""_s << false << int(State::loading);
        QTest::newRow("nothing, an error, still loading")
                << 1 << false << false << true << u""_s << false << int(State::loading);
        QTest::newRow("nothing and an error")
                << 1 << false << true << true << u""_s << false << int(State::error);
        QTest::newRow("nothing, no error")
                << 1 << false << true << false << u""_s << false << int(State::list);
        QTest::newRow("two agents while loading")
                << 2 << false << false << true << u""_s << false << int(State::list);
        QTest::newRow("sessions and an error")
                << 1 << true << true << true << u""_s << false << int(State::list);
        // The query is not trimmed for this decision: one space is not empty, so it counts as a
        // search.
        QTest::newRow("a single space searches")
                << 2 << false << false << false << u" "_s << false << int(State::searchResults);
        // A list that could not be loaded says so beside the agents too, and
        // gives way to a search.
        QTest::newRow("two agents, the list could not load")
                << 2 << false << true << true << u""_s << true << int(State::error);
        QTest::newRow("the list could not load, a search")
                << 2 << false << true << true << u"a"_s << true << int(State::searchResults);
    }
    // Sets the model's state directly and never calls `appear()`, so no start-up task runs and no
    // request can change the state under test.
    void listStates()
    {
        QFETCH(int, agents);
        QFETCH(bool, sessions);
        QFETCH(bool, loaded);
        QFETCH(bool, error);
        QFETCH(QString, search);
        QFETCH(bool, listFailed);
        QFETCH(int, state);
        Harness h;
        // The default agent is always in the list, so `agents` 1 means that it stands alone and 2
        // adds "writer".
        DaemonChatViewModel::AgentList list {DaemonChatViewModel::AgentItem::defaultAgent()};
        if (agents > 1)
            list << agent(u"writer"_s);
        h.m().setAgents(list);
        if (sessions) {
            SidebarSessionPager pager;
            pager.sessions = {session(u"s1"_s)};
            h.m().sidebarSessions()->setSidebarSessionPager(pager);
        }
        h.m().setIsInitialAgentLoadComplete(loaded);
        if (error)
            h.m().setError(u"Daemon: down"_s);
        h.m().sidebarSessions()->setSessionListFailed(listFailed);
        h.m().sessionSearch()->setSearchQuery(search);
        // Read right after the setters, with no event loop pass between: the state has to follow
        // the model at once and not wait for a derivation.
        QCOMPARE(int(h.view->listState()), state);
        // The failed list has its own fixed text, and it wins over the model's error. The row with
        // two agents and a failed list sets both, and expects "Could not load sessions", not
        // "Daemon: down".
        if (state == int(State::error))
            QCOMPARE(h.view->errorText(),
                     listFailed ? u"Could not load sessions"_s : u"Daemon: down"_s);
    }

    void searchSwitchedOffClearsTheSearch()
    {
        Harness h;
        DaemonChatViewModel &m = h.m();
        // Every value is first moved away from its default, so that each check below proves a
        // reset and not merely an untouched field. The index 3 needs no matching entry; it only
        // has to differ from 0.
        m.sessionSearch()->setSearchQuery(u"report"_s);
        m.sessionSearch()->setSearchMatchIDs({u"m1"_s});
        m.sessionSearch()->setSearchMatchIndex(3);
        m.sessionSearch()->setActiveSearchQuery(u"report"_s);
        h.view->setSearchEnabled(false);
        QCOMPARE(m.sessionSearch()->searchQuery(), QString());
        QVERIFY(m.sessionSearch()->searchResults().isEmpty());
        QVERIFY(m.sessionSearch()->searchMatchIDs().isEmpty());
        QCOMPARE(m.sessionSearch()->searchMatchIndex(), 0);
        QVERIFY(!m.sessionSearch()->activeSearchQuery());
        // Back on, nothing is touched.
        m.sessionSearch()->setSearchQuery(u"x"_s);
        // Switching on must not share the clearing path, or a query already typed would be lost.
        h.view->setSearchEnabled(true);
        QCOMPARE(m.sessionSearch()->searchQuery(), u"x"_s);
    }

    // With the engine failing, the agents are asked 8 times with pauses of
    // 2, 4, 8, 15, 15, 15 and 15 s, and the first session load follows the
    // eighth at once.
    void startupBacksOffAndStopsAfterTheEighthLoad()
    {
        // Only `/agents` is made to fail. `/sessions` keeps answering, which lets the end of the
        // test tell "the agents gave up" apart from "nothing works".
        stub().failNext(u"GET"_s, u"/agents"_s, 500, R"({"error":"not ready"})", 100);
        Harness h;
        h.view->appear();
        QVERIFY(spin([&] { return requestCount(u"/agents"_s) == 1; }));
        const QList<qint64> pauses {2, 4, 8, 15, 15, 15, 15};
        // Each round checks both sides of a pause. In the first, 1999 ms pass and the count must
        // still be 1; one more millisecond brings the second request. The seventh pause brings the
        // count to 8. In all, 74 s pass on the manual clock and hardly any real time.
        for (int i = 0; i < pauses.size(); ++i) {
            // The pause is on the clock once the failure has been taken
            // (which a busy machine delays; other calls may be due meanwhile).
            QVERIFY2(spin([&] { return h.f.clock.hasCallDueIn(pauses[i] * 1000); }),
                     qPrintable(QString::number(i)));
            // Moving the clock before the pause is registered would start the pause from the later
            // time, and the request would then come later than the test expects. That is why the
            // wait for `hasCallDueIn()` stands first.
            h.f.clock.advance(pauses[i] * 1000 - 1);
            // Runs what is already queued, so that a request sent too early would show up in the
            // count below.
            test::runQueuedWork();
            QCOMPARE(requestCount(u"/agents"_s), i + 1);
            h.f.clock.advance(1);
            QVERIFY2(spin([&] { return requestCount(u"/agents"_s) == i + 2; }),
                     qPrintable(QString::number(i)));
        }
        // No pause after the last one: the sessions load without the clock moving.
        QVERIFY(spin([&] { return requestCount(u"/sessions"_s) >= 1; }));
        // The session load completes although no agent load has succeeded; failing agents must not
        // keep the sidebar empty.
        QVERIFY(spin([&] { return h.m().sidebarSessions()->didInitialSidebarLoad(); }));
        QVERIFY(h.m().isInitialAgentLoadComplete());
        // Far longer than the longest pause of 15 s, so a ninth load, had one been scheduled,
        // would fall due here.
        h.f.clock.advance(120'000);
        test::runQueuedWork();
        QCOMPARE(requestCount(u"/agents"_s), 8);
    }

    void watchdogEndsThePlaceholderAtEightSeconds()
    {
        // The agent list never answers in time.
        stub().delayNext(u"GET"_s, u"/agents"_s, 4000);
        Harness h;
        h.view->appear();
        QVERIFY(spin([&] { return requestCount(u"/agents"_s) == 1; }));
        QCOMPARE(h.view->listState(), State::loading);
        // One millisecond short of the limit: the placeholder has to stay.
        h.f.clock.advance(7999);
        QCoreApplication::processEvents();
        QVERIFY(!h.m().isInitialAgentLoadComplete());
        h.f.clock.advance(1);
        QVERIFY(spin([&] { return h.m().isInitialAgentLoadComplete(); }, 20000));
        // The watchdog leaves no error behind, so with one agent and no sessions the state is the
        // plain list, as in the row "nothing, no error" of `listStates_data()`.
        QCOMPARE(h.view->listState(), State::list);
    }

    void quickReappearanceLoadsTheSessionsOnce()
    {
        seed(storedSession(u"s1"_s));
        Harness h;
        // The three calls follow each other without an event loop pass, so the second appearance
        // meets whatever the first has started before any answer can arrive.
        h.view->appear();
        h.view->disappear();
        h.view->appear();
        QVERIFY(spin([&] { return h.m().sidebarSessions()->didInitialSidebarLoad(); }));
        // The spin above ends with the first finished load. Running the queued work gives a second
        // one the chance to show before the count is taken.
        test::runQueuedWork();
        QCOMPARE(requestCount(u"/sessions"_s), 1);
        // A later appearance after the successful load does not load again.
        h.view->disappear();
        // `didInitialSidebarLoad()` is true by now, and that has to keep this appearance from
        // asking for the sessions again, while the agents may be asked anew.
        h.view->appear();
        QVERIFY(spin([&] { return requestCount(u"/agents"_s) >= 2; }));
        test::runQueuedWork();
        QCOMPARE(requestCount(u"/sessions"_s), 1);
    }

    // Builds a second store and a second view, because the harness's own store does not use the
    // counting catalogue. The new view shares the harness's model and clock; the harness's view
    // never appears here, so its tasks do not mix with the ones under test.
    void organisationTask()
    {
        auto catalog = std::make_shared<CountingCatalog>();
        Harness h;
        ProjectsStore store(DaemonClient(1), catalog);
        DaemonChatViewModel &m = h.m();
        m.setProjectsStore(&store);
        DaemonSidebarView::Environment env;
        env.model = &m;
        env.projects = &store;
        env.clock = &h.f.clock;
        env.systemTimeZoneID = [&h] { return h.zone; };
        DaemonSidebarView view(std::move(env));
        // The store loads its catalogue once the engine reports the project capability. That load
        // is waited for and its count taken as the base, so later numbers are relative to
        // `before`.
        DaemonStatus status;
        status.capabilities = QStringList {ProjectsStore::capability.toString()};
        store.applyDaemonStatus(status);
        QVERIFY(spin([&] { return catalog->loads >= 1; }));
        const int before = catalog->loads;

        // By project: every change to it refreshes the catalogue.
        m.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byProject);
        // Appearing while organised by project refreshes once, without any change of the
        // organisation.
        view.appear();
        QVERIFY(spin([&] { return catalog->loads == before + 1; }));
        // Of these two changes only the return to `byProject` may load the catalogue: the count
        // goes from `before + 1` to `before + 2`, not further.
        m.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byFolder);
        m.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byProject);
        QVERIFY(spin([&] { return catalog->loads == before + 2; }));
        // Ends the organisation task, so that the part by date starts from a fresh appearance.
        view.disappear();

        // By date: a manual clock across midnight, then a zone change.
        h.f.clock.setWallTime(QDateTime(QDate(2026, 12, 18), QTime(23, 59, 30), Qt::UTC));
        // Set while the view is away; the `appear()` below then takes the reference date at once,
        // and its signal is cleared so that the counts start at 0.
        m.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byDate);
        QSignalSpy references(&view, &DaemonSidebarView::timeGroupingReferenceDateChanged);
        view.appear();
        QCOMPARE(view.timeGroupingReferenceDate(), h.f.clock.now());
        references.clear();
        // Checks come every 60 s of the manual clock. Only 30 s have passed, so the date change on
        // the wall clock goes unnoticed for now: the view does not react to midnight itself, only
        // to its next check.
        h.f.clock.advance(30'000);
        h.f.clock.setWallTime(h.f.clock.now().addSecs(30)); // 00:00:00
        QCoreApplication::processEvents();
        QCOMPARE(references.size(), 0);
        // Here the wall time has to be set before the clock advances, because the check runs as
        // the 60 s fill up (30 + 30) and reads the time at that moment.
        h.f.clock.setWallTime(h.f.clock.now().addSecs(30));
        h.f.clock.advance(30'000); // the first check: a new day
        QVERIFY(spin([&] { return references.size() == 1; }, 20000));
        QCOMPARE(view.timeGroupingReferenceDate().date(), QDate(2026, 12, 19));
        // The second check finds nothing new and must not signal; otherwise the list would be
        // regrouped every minute.
        h.f.clock.advance(60'000); // same day, same zone
        QCoreApplication::processEvents();
        QCOMPARE(references.size(), 1);
        // Shortly after midnight UTC it is shortly after nine in Tokyo, still 19 December. The
        // date is the same in both zones, so this signal can only come from the change of zone.
        h.zone = "Asia/Tokyo";
        h.f.clock.advance(60'000);
        QVERIFY(spin([&] { return references.size() == 2; }, 20000));
        QCOMPARE(view.deriver().viewInputs().timeZone, QTimeZone("Asia/Tokyo"));
        // Away from byDate the checks end.
        m.sidebarSessions()->setSessionListOrganization(SessionListOrganization::singleList);
        // The zone is changed again so that a check still running would have something to report.
        // 120 s would cover two of them.
        h.zone = "Europe/Paris";
        h.f.clock.advance(120'000);
        QCoreApplication::processEvents();
        QCOMPARE(references.size(), 2);
        view.disappear();
    }

    // Pins down the order in which a row opens: navigate to the chat, mark the session read, then
    // make it current. Each step appends its name to `steps`.
    void openingRows()
    {
        seed(storedSession(u"s1"_s, {}, u"writer"_s));
        Harness h;
        DaemonChatViewModel &m = h.m();
        loadSessions(h, u"s1"_s);
        // Set before the signal is connected, so this write does not enter `steps`.
        m.sessionResultMarks()->setCompletedUnreadSessionIDs({u"s1"_s});
        QStringList steps;
        bool unreadAtNavigation = false;
        h.view->setOnNavigateToChat([&] {
            steps << u"navigate"_s;
            unreadAtNavigation =
                    m.sessionResultMarks()->completedUnreadSessionIDs().contains(u"s1"_s);
        });
        std::optional<bool> openedAtFirstRead;
        connect(m.sessionResultMarks(), &ChatSessionResultMarks::completedUnreadSessionIDsChanged,
                this, [&] {
                    // Only the first change of the marks is judged, hence the optional: it holds
                    // whether the session was already current at that moment. Later changes leave
                    // it alone.
                    steps << u"read"_s;
                    if (!openedAtFirstRead)
                        openedAtFirstRead = m.currentSessionID() == std::optional(u"s1"_s);
                });
        connect(&m, &DaemonChatViewModel::currentSessionIDChanged, this,
                [&] { steps << u"resume"_s; });
        // The file is read on its worker while the chat screen comes up: the
        // read has begun (and is held there) when the navigation runs.
        writeSessionFile(h.f.history.engineHome(), u"writer"_s, u"s1"_s, 3);
        m.setAgents({Model::AgentItem::defaultAgent(), agent(u"writer"_s)});
        // Atomic because the read observer sets it on the history's worker thread while the main
        // thread polls it.
        std::atomic<bool> readBegun = false;
        QSemaphore navigated;
        h.f.history.setReadObserver([&](const QString &) {
            // The flag is raised before the worker blocks; the other way round the navigation
            // would wait in vain for a read that has in fact begun. The worker stays held until
            // the navigation releases it, for at most 5 s, so a navigation that never comes cannot
            // hang the test.
            readBegun = true;
            (void)navigated.tryAcquire(1, 5000);
        });
        bool readingAtNavigation = false;
        h.view->setOnNavigateToChat([&] {
            steps << u"navigate"_s;
            unreadAtNavigation =
                    m.sessionResultMarks()->completedUnreadSessionIDs().contains(u"s1"_s);
            // Polls by sleeping, without running events. The read therefore has to be on its way
            // before the navigation is called; if it depended on a later event loop pass, the flag
            // would still be false after 2 s.
            QElapsedTimer waited;
            waited.start();
            while (!readBegun && waited.elapsed() < 2000)
                QThread::msleep(1);
            // Taken before the release, so it records a read that is still being held.
            readingAtNavigation = readBegun;
            navigated.release();
        });
        // The navigation and its callback run inside this call, so the two flags can be checked
        // straight after it.
        h.view->openRow(*h.row(u"s1"_s));
        QVERIFY(readingAtNavigation);
        QVERIFY(unreadAtNavigation);
        // Marked read before the session starts opening.
        QCOMPARE(openedAtFirstRead, std::optional(false));
        // The session becomes current only once the event loop runs and the held read has
        // finished.
        QVERIFY(spin([&] { return m.currentSessionID() == std::optional(u"s1"_s); }));
        // The signals may fire more than once. Removing duplicates keeps the first occurrence of
        // each name, so the first three entries give the order in which the steps began.
        steps.removeDuplicates();
        QCOMPARE(steps.mid(0, 3), (QStringList {u"navigate"_s, u"read"_s, u"resume"_s}));

        // A row whose target is a pending id opens that draft only.
        m.setPendingSessions({{u"local-1"_s, u"Draft"_s, QDateTime::currentDateTimeUtc(),
                               std::nullopt, std::nullopt}});
        // `openRow()` is meant to meet a known draft, so the test waits until the derivation lists
        // the pending id.
        QVERIFY(spin([&] {
            return h.view->deriver().derivation().rows.pendingSessionIDs.contains(u"local-1"_s);
        }));
        SessionRow pendingRow;
        pendingRow.id = pendingRow.displayTarget = u"local-1"_s;
        // The mark is put on the draft to show that opening leaves it there. The write itself adds
        // "read" to `steps`, so the list has to be cleared after it and not before.
        m.sessionResultMarks()->setCompletedUnreadSessionIDs({u"local-1"_s});
        steps.clear();
        h.view->openRow(pendingRow);
        QCOMPARE(steps.first(), u"navigate"_s);
        QVERIFY(!steps.contains(u"read"_s));
        QCOMPARE(m.currentPendingSessionLocalID(), std::optional(u"local-1"_s));
        QVERIFY(m.sessionResultMarks()->completedUnreadSessionIDs().contains(u"local-1"_s));
    }

    // Covers the two kinds of group a session can be started from. Each start has to navigate
    // exactly once: two from the folder, one from the project and two from the ids that stand for
    // no project make the five at the end.
    void newSessionsInGroups()
    {
        Harness h;
        DaemonChatViewModel &m = h.m();
        SessionProjectGroup folder;
        folder.id = u"/w/a"_s;
        folder.cwd = u"/w/a"_s;
        h.view->newSessionInFolder(folder);
        QCOMPARE(h.navigations.size(), 1);
        QCOMPARE(m.workFolderSelection().path, std::optional(u"/w/a"_s));
        QCOMPARE(m.workFolderSelection().origin, DaemonChatViewModel::WorkFolderOrigin::adHoc);
        // A group without a folder keeps the defaults.
        const auto defaults = [&] {
            // A plain new session, started on the model and so without a navigation, shows what
            // the default selection looks like. It also drops the folder chosen above, which would
            // otherwise still be set.
            m.startNewSession();
            return m.workFolderSelection();
        }();
        // The group's id is still "/w/a"; only `cwd` is empty. So it is the folder path that
        // decides, not the id.
        folder.cwd = u""_s;
        h.view->newSessionInFolder(folder);
        QCOMPARE(m.workFolderSelection(), defaults);

        ProjectEntityGroup project;
        project.id = u"p1"_s;
        h.view->newSessionInProject(project);
        QCOMPARE(m.composeProjectID(), std::optional(u"p1"_s));
        // Both ids mean "no project". The first one follows a session with "p1" set, which shows
        // that the earlier project is cleared and not carried over.
        for (const QString &none : {u"__vantor_unfiled_project__"_s, u""_s}) {
            project.id = none;
            h.view->newSessionInProject(project);
            QCOMPARE(m.composeProjectID(), std::nullopt);
        }
        QCOMPARE(h.navigations.size(), 5);
    }

    // Follows one session through six PATCH requests: pinned, unpinned, made a favourite, a
    // refused favourite change, a refused pin, and a pin without notices. The request counts and
    // notice counts below follow from that order, so a step added in between shifts them.
    void pinAndFavouriteNotices()
    {
        seed(storedSession(u"s1"_s));
        Harness h;
        DaemonChatViewModel &m = h.m();
        loadSessions(h, u"s1"_s);
        // An absent flag counts as false: the action sets it.
        h.view->togglePin(*h.row(u"s1"_s));
        QVERIFY(spin([&] { return h.toastTexts().size() == 1; }));
        QCOMPARE(h.toastTexts(), QStringList {u"Sessions.PinnedToast"_s});
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().pinned,
                 std::optional(true));
        QCOMPARE(stub().lastRequest(u"/sessions/s1"_s).value(u"method"_s).toString(), u"PATCH"_s);
        // The pager already has the new flag, but the row is derived later. The next toggle is
        // given a row, so the test waits until that row shows the pin.
        QVERIFY(spin([&] { return h.row(u"s1"_s) && h.row(u"s1"_s)->isPinned; }));
        h.view->togglePin(*h.row(u"s1"_s));
        QVERIFY(spin([&] { return h.toastTexts().size() == 2; }));
        QCOMPARE(h.toastTexts().last(), u"Sessions.UnpinnedToast"_s);
        h.view->toggleFavorite(*h.row(u"s1"_s));
        QVERIFY(spin([&] { return h.toastTexts().size() == 3; }));
        QCOMPARE(h.toastTexts().last(), u"Sessions.FavoritedToast"_s);

        // Refused: the flag comes back, the model tells the error, no notice.
        stub().failNext(u"PATCH"_s, u"/sessions/s1"_s, 500, R"({"error":"read-only"})");
        QVERIFY(spin([&] { return h.row(u"s1"_s) && h.row(u"s1"_s)->isFavorite; }));
        // The session is a favourite by now, so this tries to remove the flag; after the refusal
        // it must be true again.
        h.view->toggleFavorite(*h.row(u"s1"_s));
        QVERIFY(spin([&] { return m.error().has_value(); }));
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().favorite,
                 std::optional(true));
        // Gives a notice that comes late the chance to appear before the count is checked.
        test::runQueuedWork();
        QCOMPARE(h.toastTexts().size(), 3);
        stub().failNext(u"PATCH"_s, u"/sessions/s1"_s, 500, R"({"error":"read-only"})");
        h.view->togglePin(*h.row(u"s1"_s));
        // `error()` is still set from the refusal before, so it cannot tell when this one has
        // happened. The fifth PATCH does: three that went through, one refused, and this one.
        QVERIFY(spin([&] { return requestCount(u"/sessions/s1"_s, u"PATCH"_s) == 5; }));
        QTRY_COMPARE_WITH_TIMEOUT(
                m.sidebarSessions()->sidebarSessionPager().sessions.first().pinned,
                std::optional(false), 20000);
        QCOMPARE(h.toastTexts().size(), 3);

        // Without a toast manager the change still happens, silently.
        h.view->setToastManager(nullptr);
        // The refused pin left the flag false, so this toggle sets it.
        h.view->togglePin(*h.row(u"s1"_s));
        QVERIFY(spin([&] { return requestCount(u"/sessions/s1"_s, u"PATCH"_s) == 6; }));
        QVERIFY(spin([&] {
            return m.sidebarSessions()->sidebarSessionPager().sessions.first().pinned == true;
        }));
    }

    void renameAndDelete()
    {
        seed(storedSession(u"s1"_s));
        seed(storedSession(u"s2"_s, {}, {}, 5));
        Harness h;
        DaemonChatViewModel &m = h.m();
        loadSessions(h, u"s2"_s);
        // The title is trimmed before it is shown and sent.
        h.view->rename(*h.row(u"s1"_s), u"  Renamed  "_s);
        QVERIFY(spin([&] { return h.row(u"s1"_s) && h.row(u"s1"_s)->title == u"Renamed"; }));
        QVERIFY(spin([&] { return requestCount(u"/sessions/s1"_s, u"PATCH"_s) == 1; }));

        // Cancel leaves the session in place.
        QSignalSpy alert(h.view.get(), &DaemonSidebarView::sessionToDeleteChanged);
        h.view->requestDelete(*h.row(u"s1"_s));
        QVERIFY(h.view->showsDeleteAlert());
        QCOMPARE(h.view->deleteTitle(), h.row(u"s1"_s)->title);
        QVERIFY(!h.view->deleteTitle().isEmpty());
        // Dismissing only forgets the session; the DELETE count shows that nothing was sent.
        h.view->dismissDeleteAlert();
        QVERIFY(!h.view->showsDeleteAlert());
        QCOMPARE(requestCount(u"/sessions/s1"_s, u"DELETE"_s), 0);

        // Delete: exactly once, with the session found at the request.
        h.view->requestDelete(*h.row(u"s1"_s));
        QCOMPARE(h.view->sessionToDelete()->id, u"s1"_s);
        // The first confirmation takes the session out of the alert, so the second finds nothing
        // to delete. This guards against a double click sending two requests.
        h.view->confirmDelete();
        QVERIFY(!h.view->showsDeleteAlert());
        h.view->confirmDelete();
        QVERIFY(spin([&] { return !h.row(u"s1"_s); }));
        // The row can vanish before every queued call has run, so a second DELETE gets its chance
        // before the count.
        test::runQueuedWork();
        QCOMPARE(requestCount(u"/sessions/s1"_s, u"DELETE"_s), 1);

        // A row whose session a refresh removed: no alert, no sheet, nothing changes.
        const SessionRow stale = *h.row(u"s2"_s);
        // Empties the pager behind the view's back, as a refresh would, while `stale` keeps its
        // copy of the row. The actions have to look for the session in the model and do nothing
        // when it is missing.
        m.sidebarSessions()->updateSidebarSessionPager(
                [](SidebarSessionPager &pager) { pager.sessions.clear(); });
        h.view->requestDelete(stale);
        QVERIFY(!h.view->showsDeleteAlert());
        h.view->requestMove(stale);
        QVERIFY(h.view->sessionToMoveID().isEmpty());
        h.view->togglePin(stale);
        h.view->rename(stale, u"Other"_s);
        // A change is sent asynchronously, so a count of 0 means something only after the queued
        // work has run.
        test::runQueuedWork();
        QCOMPARE(requestCount(u"/sessions/s2"_s, u"PATCH"_s), 0);
    }

    void moveSheet()
    {
        seed(storedSession(u"s1"_s));
        Harness h;
        loadSessions(h, u"s1"_s);
        h.view->requestMove(*h.row(u"s1"_s));
        QCOMPARE(h.view->sessionToMoveID(), u"s1"_s);
        QCOMPARE(h.view->sessionToMoveTitle(), u"Title s1"_s);
        // Closing clears both the id and the sheet object; the same session can then be asked for
        // again below.
        h.view->closeMoveSheet();
        QVERIFY(h.view->sessionToMoveID().isEmpty());
        QVERIFY(!h.view->moveSheet());

        // The sheet moves the session and closes itself; the list follows
        // the chat model.
        h.view->requestMove(*h.row(u"s1"_s));
        // The sheet belongs to the view and is deleted while the test still refers to it. A
        // `QPointer` turns null at that point, where a plain pointer would dangle.
        QPointer<app::MoveToProjectSheet> sheet = h.view->moveSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->sessionTitle(), u"Title s1"_s);
        sheet->move(u"P5"_s);
        // The view lets go of the sheet first; the object itself may be destroyed only on a later
        // event loop pass, which is why the last line waits for it separately.
        QVERIFY(spin([&] { return !h.view->moveSheet(); }));
        QVERIFY(h.view->sessionToMoveID().isEmpty());
        QCOMPARE(h.m().sidebarSessions()->sidebarSessionPager().sessions.first().projectId,
                 std::optional<QString>(u"P5"_s));
        QCOMPARE(h.toastTexts().size(), 1);
        QVERIFY(spin([&] { return !sheet; }));
    }

    // The agent for a row's picture is found in steps: the agent the row names, or, when it names
    // none, the agent of the filter. If neither leads to a known agent, the one with the empty id
    // is used, and with no agents at all a synthetic default.
    void agentAvatars()
    {
        Harness h;
        DaemonChatViewModel &m = h.m();
        SessionRow r;
        // No agents known and no filter: the synthetic default.
        QCOMPARE(h.view->agentIconAgent(r).displayName, u"Default"_s);
        m.setAgents({agent(u""_s, u"Main"_s), agent(u"writer"_s, u"Writer"_s)});
        QCOMPARE(h.view->agentIconAgent(r).displayName, u"Main"_s);
        r.agent = u"writer"_s;
        QCOMPARE(h.view->agentIconAgent(r).displayName, u"Writer"_s);
        // A name that is no longer among the agents falls back to the main agent instead of giving
        // an empty picture.
        r.agent = u"gone"_s;
        QCOMPARE(h.view->agentIconAgent(r).displayName, u"Main"_s);
        // Without an agent name, the filter's agent.
        r.agent.reset();
        m.sidebarSessions()->setSidebarAgentFilter(agent(u"writer"_s, u"Writer"_s));
        QCOMPARE(h.view->agentIconAgent(r).displayName, u"Writer"_s);
        // The list takes its pictures through this input, so it must resolve the agent in the same
        // way as `agentIconAgent()`.
        const AvatarAgent icon = h.view->listInputs().agentIcon(r);
        QVERIFY(icon.isSet());
        QCOMPARE(icon.id(), u"writer"_s);
        QCOMPARE(icon.displayName(), u"Writer"_s);
    }

    void groupAndPagingInputs()
    {
        Harness h;
        DaemonChatViewModel &m = h.m();
        m.setSupportsFolderGrouping(true);
        SidebarSessionPager pager;
        // The first number tells how far a group has been read: 0 with more to come means its
        // first page is still missing, and 20 means that a page is already there.
        pager.projectCursors.insert(u"/w/a"_s, {0, 30, true, {}});
        pager.projectCursors.insert(u"/w/b"_s, {20, 30, true, {}});
        pager.entityCursors.insert(u"p1"_s, {0, 5, true, {}});
        pager.globalCursor.hasMore = true;
        m.sidebarSessions()->setSidebarSessionPager(pager);
        h.projects.setSupported(true);
        // `showLoadMore` is a plain value, fixed when the inputs are built, so they are fetched
        // again after each change to the model.
        SessionGroupList::Inputs in = h.view->listInputs();
        QVERIFY(in.projectNeedsInitialLoad(u"/w/a"_s));
        QVERIFY(!in.projectNeedsInitialLoad(u"/w/b"_s)); // past its first page
        QVERIFY(in.projectHasMore(u"/w/b"_s));
        QVERIFY(!in.projectHasMore(u"/w/none"_s)); // no cursor
        QVERIFY(in.entityNeedsInitialLoad(u"p1"_s));
        QVERIFY(in.showLoadMore);
        // Projects not offered: project groups report nothing more.
        h.projects.setSupported(false);
        QVERIFY(!h.view->listInputs().entityHasMore(u"p1"_s));
        // Switched back on so that the refusals below can come from the agent filter alone.
        h.projects.setSupported(true);
        // An agent filter turns all paging off, whatever the cursors say.
        m.sidebarSessions()->setSidebarAgentFilter(agent(u"writer"_s));
        in = h.view->listInputs();
        QVERIFY(!in.projectHasMore(u"/w/b"_s));
        QVERIFY(!in.projectNeedsInitialLoad(u"/w/a"_s));
        QVERIFY(!in.entityHasMore(u"p1"_s));
        QVERIFY(!in.entityNeedsInitialLoad(u"p1"_s));
        QVERIFY(!in.showLoadMore);
        m.sidebarSessions()->setSidebarAgentFilter(std::nullopt);

        // The setters write only a new value; "" replaces an absent one.
        in = h.view->listInputs();
        // Four calls, two writes: absent to "" and "" to "/w/a". The repeated values must not
        // signal. An absent id and an empty one are different states here, so the first call
        // counts as a change.
        QSignalSpy writes(m.sidebarSessions(), &ChatSidebarSessions::expandedProjectIDChanged);
        in.onSetExpandedProject(u""_s);
        QCOMPARE(m.sidebarSessions()->expandedProjectID(), std::optional(u""_s));
        in.onSetExpandedProject(u""_s);
        in.onSetExpandedProject(u"/w/a"_s);
        in.onSetExpandedProject(u"/w/a"_s);
        QCOMPARE(writes.size(), 2);
        in.onSetExpandedTimeBucket(u"today"_s);
        in.onSetExpandedEntity(u"p1"_s);
        QCOMPARE(m.sidebarSessions()->expandedTimeBucket(), std::optional(u"today"_s));
        QCOMPARE(m.sidebarSessions()->expandedProjectEntityID(), std::optional(u"p1"_s));

        // The folder pin twice: as before, the preferences stored twice.
        in.onToggleProjectPin(u"/w/a"_s);
        QVERIFY(m.sidebarSessions()->pinnedProjectIDs().contains(u"/w/a"_s));
        // The same call pins and unpins, depending on whether the folder is in the set.
        in.onToggleProjectPin(u"/w/a"_s);
        QVERIFY(!m.sidebarSessions()->pinnedProjectIDs().contains(u"/w/a"_s));

        // Loading marks and errors are plain lookups.
        m.sidebarSessions()->setLoadingProjectIDs({u"/w/a"_s});
        m.sidebarSessions()->setProjectLoadErrors({{u"/w/b"_s, u"boom"_s}});
        in = h.view->listInputs();
        // A folder without an entry is not an error: the lookup then gives no value, as the last
        // line shows for "/w/a".
        QVERIFY(in.projectIsLoading(u"/w/a"_s));
        QCOMPARE(in.projectLoadError(u"/w/b"_s), std::optional(u"boom"_s));
        QCOMPARE(in.projectLoadError(u"/w/a"_s), std::nullopt);
    }

    // A failed folder page shows its message; "Retry" that succeeds clears
    // it; two quick "Show more" clicks fetch one page.
    void folderPagesFailRetryAndDoNotDouble()
    {
        // The first page holds only /w/b's sessions: /w/a waits for its own.
        for (int n = 0; n < 25; ++n)
            seed(storedSession(QStringLiteral("b%1").arg(n, 2, 10, QLatin1Char('0')), u"/w/b"_s, {},
                               n));
        // These lie 30 to 74 minutes back, all older than the last of /w/b's at 24 minutes, so
        // newest first they come after every one of them. There are 45 so that more is left to
        // fetch after the folder's first page, which the "Show more" part needs. The numbers are
        // padded to two digits, as in "a07".
        for (int n = 0; n < 45; ++n)
            seed(storedSession(QStringLiteral("a%1").arg(n, 2, 10, QLatin1Char('0')), u"/w/a"_s, {},
                               30 + n));
        Harness h;
        DaemonChatViewModel &m = h.m();
        m.setSupportsFolderGrouping(true);
        m.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byFolder);
        // The folder is open before the sessions load, so its group is one that waits for a first
        // page and not one the user still has to open.
        m.sidebarSessions()->setExpandedProjectID(u"/w/a"_s);
        QVERIFY(test::wait(m.sidebarSessions()->reloadSidebarSessions()));
        QVERIFY(m.sidebarSessions()->isProjectAwaitingFirstPage(u"/w/a"_s));
        SessionGroupList &list = *h.view->list();
        QVERIFY(spin([&] { return list.indexOfKey(u"group:folder:/w/a"_s) >= 0; }));
        // Clears the record of the reload above; the counts that follow then start at 0. The
        // failure is planned before `shown()`, because that call sets off the page request.
        stub().clearRequests();
        stub().failNext(u"GET"_s, u"/sessions"_s, 500, R"({"error":"disk on fire"})");
        list.shown();
        // The open group's page comes without a tap; it fails.
        QVERIFY(spin([&] { return list.indexOfKey(u"error:folder:/w/a"_s) >= 0; }));
        // A reference into the list's entries, used at once and before the event loop can rebuild
        // them.
        const auto &entry = list.entries()[list.indexOfKey(u"error:folder:/w/a"_s)];
        QVERIFY(entry.message.contains(u"disk on fire"));
        // The page is asked for by folder, with the path percent-encoded: "/w/a" becomes
        // "%2Fw%2Fa".
        QVERIFY(stub().lastRequest(u"/sessions"_s)
                        .value(u"target"_s)
                        .toString()
                        .contains(u"project_cwd=%2Fw%2Fa"));
        // Retry: loading, then the message is gone.
        list.tapEntry(u"footer:folder:/w/a"_s);
        // The message may go at once with the tap or only after the entries are rebuilt; both are
        // accepted.
        QVERIFY(list.indexOfKey(u"error:folder:/w/a"_s) < 0
                || spin([&] { return list.indexOfKey(u"error:folder:/w/a"_s) < 0; }));
        // Two requests, the failed one and the retry. The empty set of loading marks is needed as
        // well: the count alone shows that the retry was sent, not that its answer was taken in,
        // and a tap during a running load would not count.
        QVERIFY(spin([&] {
            return requestCount(u"/sessions"_s) == 2
                    && m.sidebarSessions()->loadingProjectIDs().isEmpty();
        }));
        QVERIFY(spin([&] { return list.indexOfKey(u"error:folder:/w/a"_s) < 0; }));
        // Two quick "Show more" clicks: one page.
        stub().clearRequests();
        // No events run between the two taps, so the second one arrives while the first page is
        // still loading and has to be dropped.
        list.tapEntry(u"footer:folder:/w/a"_s);
        list.tapEntry(u"footer:folder:/w/a"_s);
        QVERIFY(spin([&] {
            return requestCount(u"/sessions"_s) == 1
                    && m.sidebarSessions()->loadingProjectIDs().isEmpty();
        }));
        // The spin ends as soon as one request is complete. A second that was merely queued would
        // come out here, so the count is checked again.
        test::runQueuedWork();
        QCOMPARE(requestCount(u"/sessions"_s), 1);
    }

    // The services appear under their own names, while the built-in groups go through message
    // keys, which come out unchanged here.
    void channelTitles()
    {
        QCOMPARE(localizedTitle(ChannelBucket::slack), u"Slack"_s);
        QCOMPARE(localizedTitle(ChannelBucket::wecom), u"WeCom"_s);
        QCOMPARE(localizedTitle(ChannelBucket::favorite), u"Channel.Favorites"_s);
        QCOMPARE(localizedTitle(ChannelBucket::scheduled), u"Channel.Scheduled"_s);
    }
};

// The class with `Q_OBJECT` is declared in this source file and not in a header, so the generated
// meta-object code has to be included after it; without that the slots could not be found and the
// test would not link.
QTEST_MAIN(TestSidebarView)
#include "tst_sidebar_view.moc"
