/*
 * Follows the project catalogue from an engine status to the list that the store offers:
 * capability tokens decide whether projects are supported, client routes read and edit them, and
 * ProjectsStore loads the list, reloads it after a restart and retries after failures. One stub
 * engine and one client serve the whole class, with the stub reset before each test. Most store
 * tests replace just the listing with FakeLister, so edits still reach the stub. Their usual order
 * is to apply a status, wait until the lister is called, release its answer and then wait for the
 * catalogue phase.
 */
#include "engine/client/DaemonClient.h"
#include "engine/projects/ProjectsStore.h"
#include "engine/records/EngineCapabilities.h"
#include "platform/AsyncGate.h"
#include "platform/Clock.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <deque>

#include "RouteTestText.h"
#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::compact;
using vantor::test::j;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

namespace {

DaemonStatus statusFrom(const QByteArray &text)
{
    return DaemonStatus::fromJson(engine::parseEngineObject(text));
}

// Sets the fields that drive the store: the capabilities switch support on or off, while version
// and uptime together reveal a restart.
DaemonStatus status(const QStringList &capabilities, const std::optional<QString> &version,
                    double uptime)
{
    DaemonStatus s;
    s.capabilities = capabilities;
    s.version = version;
    s.uptime = uptime;
    return s;
}

// The one token that turns project support on. It must match in full, as "project_entity_v2" is
// shown below not to count.
const QStringList supported {u"project_entity_v1"_qs};

// updatedSeconds is an offset from a fixed moment, so a larger number means a more recent change
// and an earlier place in the store's list.
ProjectEntity project(const QString &id, const QString &name, qint64 updatedSeconds,
                      qint64 sessions = 0)
{
    ProjectEntity p;
    p.id = id;
    p.name = name;
    p.description = u"about "_qs + name;
    p.color = u"blue"_qs;
    p.createdAt = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    p.updatedAt = QDateTime::fromSecsSinceEpoch(1700000000 + updatedSeconds, Qt::UTC);
    p.sessionCount = sessions;
    return p;
}

QStringList ids(const QList<ProjectEntity> &projects)
{
    QStringList out;
    for (const ProjectEntity &p : projects)
        out.append(p.id);
    return out;
}

// A catalogue lister whose answers the test releases one by one.
class FakeLister : public ProjectCatalogListing
{
public:
    // One open request. The result has to be filled in before the gate opens; if it is still empty
    // by then, the request fails.
    struct Call
    {
        std::shared_ptr<platform::AsyncGate> answer = std::make_shared<platform::AsyncGate>();
        std::optional<QList<ProjectEntity>> projects;
    };
    // Requests not answered yet, oldest first, whereas count below is the total ever started. Both
    // are mutable because listProjects is const.
    mutable std::deque<std::shared_ptr<Call>> calls;
    mutable int count = 0;

    // Registers the call before it suspends, so a test that sees count rise can answer straight
    // away. The local shared pointer keeps the call alive after answer() has taken it off the
    // queue.
    QCoro::Task<QList<ProjectEntity>> listProjects() const override
    {
        ++count;
        auto call = std::make_shared<Call>();
        calls.push_back(call);
        co_await *call->answer;
        // An empty result becomes a 503 error, which is how the tests play a failing engine.
        if (!call->projects)
            throw DaemonClientError::serverError(503, u"catalogue unavailable"_qs);
        co_return *call->projects;
    }

    // Answers the oldest open call.
    void answer(std::optional<QList<ProjectEntity>> projects)
    {
        // Leaves the helper when no call is open, since front() on an empty deque is undefined.
        QVERIFY(!calls.empty());
        const std::shared_ptr<Call> call = calls.front();
        calls.pop_front();
        // Stored before the gate opens, because the waiting coroutine reads it as soon as it
        // resumes.
        call->projects = std::move(projects);
        call->answer->open();
    }
};

} // namespace

class TestProjects : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Created in initTestCase, since the stub's port is known only once the stub has started.
    std::unique_ptr<DaemonClient> m_client;

    // A store over a fake lister; its engine client points at the stand-in.
    struct FakeStore
    {
        std::shared_ptr<FakeLister> lister = std::make_shared<FakeLister>();
        // The store keeps a pointer to this clock, so the clock is declared before the store and
        // outlives it.
        platform::ManualClock clock;
        std::unique_ptr<ProjectsStore> store;

        // A load still waiting for the lister holds the lister, which holds
        // the open call the load waits on: the calls a test left open are
        // failed once the store is gone, so that those loads end.
        ~FakeStore()
        {
            // Goes first, so that the failed answers below find no store left to start another
            // load.
            store.reset();
            if (lister->calls.empty())
                return;
            while (!lister->calls.empty())
                lister->answer(std::nullopt);
            // Runs the event loop briefly so that the released loads can finish while the lister
            // still exists.
            QTest::qWait(20);
        }
    };
    // The result lives on the heap because the store points into it: moving a FakeStore by value
    // would leave the clock pointer behind.
    std::unique_ptr<FakeStore> fakeStore()
    {
        auto out = std::make_unique<FakeStore>();
        out->store = std::make_unique<ProjectsStore>(*m_client, out->lister, &out->clock);
        return out;
    }

private Q_SLOTS:
    // Runs once, before the first test. If the stub does not start, Qt Test skips the others, so
    // they can use the client without checking it.
    void initTestCase()
    {
        QVERIFY(m_stub.start());
        m_client = std::make_unique<DaemonClient>(m_stub.port());
    }

    void init() { m_stub.reset(); }

    // A token counts when it stands in the list exactly as spelled: no trimming, no change of
    // case, no prefix. A missing, null or empty list means that it is not supported, and a
    // repeated token does no harm.
    void capabilityTest_data()
    {
        QTest::addColumn<QByteArray>("capabilities");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("expected");
        const QString token = u"conversation_context_actions_v1"_qs;
        // The fragments are pasted into a status object and therefore begin with a comma; an empty
        // one leaves the member out altogether.
        QTest::newRow("absent") << QByteArray() << token << false;
        QTest::newRow("null") << j(",'capabilities':null") << token << false;
        QTest::newRow("empty") << j(",'capabilities':[]") << token << false;
        QTest::newRow("listed") << j(",'capabilities':['a','conversation_context_actions_v1']")
                                << token << true;
        QTest::newRow("twice") << j(",'capabilities':['conversation_context_actions_v1',"
                                    "'conversation_context_actions_v1']")
                               << token << true;
        QTest::newRow("other version")
                << j(",'capabilities':['conversation_context_actions_v2']") << token << false;
        QTest::newRow("letter case")
                << j(",'capabilities':['Conversation_Context_Actions_V1']") << token << false;
        QTest::newRow("spaces") << j(",'capabilities':[' conversation_context_actions_v1']")
                                << token << false;
        QTest::newRow("prefix") << j(",'capabilities':['conversation_context_actions']") << token
                                << false;
    }

    void capabilityTest()
    {
        QFETCH(QByteArray, capabilities);
        QFETCH(QString, token);
        QFETCH(bool, expected);
        const DaemonStatus s =
                statusFrom(j("{'is_connected':true,'uptime':1") + capabilities + "}");
        QCOMPARE(s.hasCapability(token), expected);
        // The token in the table is this capability's own name, so asking the status directly and
        // asking through the named type must agree.
        QCOMPARE(ConversationContextActionsCapability::isSupported(s), expected);
    }

    // These texts are compared with what the engine announces, so a changed letter would turn a
    // feature off without any error. Without a status, nothing is supported.
    void namedCapabilities()
    {
        QVERIFY(!ConversationContextActionsCapability::isSupported(std::nullopt));
        QCOMPARE(AgentServiceTierCapability::name.toString(), u"agent_service_tier_v1"_qs);
        QCOMPARE(AgentResponseDetailCapability::name.toString(), u"agent_response_detail_v1"_qs);
        QCOMPARE(ConversationContextActionsCapability::name.toString(),
                 u"conversation_context_actions_v1"_qs);
        QCOMPARE(IntegrationConnectBodyCapability::name.toString(),
                 u"integration_connect_body_v1"_qs);
        QCOMPARE(ZopFastProfileCapability::name.toString(), u"zop_fast_profile_v1"_qs);
        QCOMPARE(ZopRealtimeProviderCapability::name.toString(), u"zop_realtime_provider_v1"_qs);
        const DaemonStatus s = status({u"zop_fast_profile_v1"_qs}, std::nullopt, 0);
        QVERIFY(ZopFastProfileCapability::isSupported(s));
        QVERIFY(!ZopRealtimeProviderCapability::isSupported(s));
    }

    void projectRecord()
    {
        // Left without its closing brace so that each case can add its own last members. The
        // second time also covers fractions of a second.
        const QByteArray base = j("{'id':'p1','name':'N','description':'D','color':'green',"
                                  "'created_at':'2025-01-01T00:00:00Z',"
                                  "'updated_at':'2025-01-02T00:00:00.5Z'");
        const ProjectEntity plain = ProjectEntity::fromJson(
                engine::parseEngineObject(QByteArray(base + j(",'session_count':3}"))));
        QVERIFY(!plain.instructions && !plain.memory);
        QCOMPARE(plain.sessionCount, 3);
        const ProjectEntity nulls = ProjectEntity::fromJson(engine::parseEngineObject(
                QByteArray(base + j(",'session_count':3,'instructions':null,'memory':null}"))));
        // An explicit null and a missing member give equal records.
        QCOMPARE(nulls, plain);
        // session_count is required: the record without it is refused, not read as 0.
        QVERIFY_THROWS_EXCEPTION(
                json::DecodeError,
                ProjectEntity::fromJson(engine::parseEngineObject(QByteArray(base + "}"))));
        // The written form reads back as the same record, absent members left out.
        const QJsonObject written = plain.toJson();
        QVERIFY(!written.contains(u"instructions"_qs));
        QCOMPARE(ProjectEntity::fromJson(engine::parseEngineObject(compact(written))), plain);
    }

    // Takes one project through its life against the stub: create, list, read, rename, delete. The
    // later steps use the id that the first returned, so the order matters.
    void projectRoutes()
    {
        const ProjectEntity created = wait(m_client->createProject(
                u"Garden"_qs, u"Plants"_qs, std::nullopt, u"Water daily"_qs));
        QCOMPARE(created.name, u"Garden"_qs);
        QCOMPARE(created.instructions, u"Water daily"_qs);
        // Three members: the colour was passed as nullopt and is left out instead of being sent as
        // null.
        QCOMPARE(QJsonDocument::fromJson(
                         m_stub.lastRequest(u"/projects"_qs)[u"body"_qs].toString().toUtf8())
                         .object(),
                 (QJsonObject {{u"name"_qs, u"Garden"_qs},
                               {u"description"_qs, u"Plants"_qs},
                               {u"instructions"_qs, u"Water daily"_qs}}));

        const QList<ProjectEntity> listed = wait(m_client->listProjects());
        QVERIFY(ids(listed).contains(created.id));
        QCOMPARE(wait(m_client->project(created.id)), created);

        ProjectUpdatePatch rename;
        rename.name = u"Orchard"_qs;
        const ProjectEntity renamed = wait(m_client->updateProject(created.id, rename));
        QCOMPARE(renamed.name, u"Orchard"_qs);
        const QString path = u"/projects/"_qs + created.id;
        QCOMPARE(m_stub.lastRequest(path)[u"body"_qs].toString().toUtf8(), j("{'name':'Orchard'}"));
        // The client sends an empty patch as "{}". The store handles the same patch differently
        // and sends nothing, as storeEdits shows.
        wait(m_client->updateProject(created.id, ProjectUpdatePatch()));
        QCOMPARE(m_stub.lastRequest(path)[u"body"_qs].toString(), u"{}"_qs);
        ProjectUpdatePatch blank;
        // The field holds a value although the string is null, so it is sent as an empty text.
        // That is how a memory is cleared, as opposed to left as it is.
        blank.memory = QString();
        wait(m_client->updateProject(created.id, blank));
        QCOMPARE(m_stub.lastRequest(path)[u"body"_qs].toString().toUtf8(), j("{'memory':''}"));

        wait(m_client->deleteProject(created.id));
        // A deletion carries its confirmation in the query.
        QCOMPARE(m_stub.lastRequest(path)[u"query"_qs].toString(), u"confirm=true"_qs);
        QVERIFY(!ids(wait(m_client->listProjects())).contains(created.id));
    }

    void projectRouteErrors()
    {
        // The delete and session routes ignore a success body, but an error
        // status still reaches the caller as the engine's typed error.
        try {
            wait(m_client->deleteProject(u"missing"_qs));
            QFAIL("deleted a missing project");
        } catch (const DaemonClientError &error) {
            QCOMPARE(error.status(), 404);
        }
        try {
            wait(m_client->setSessionProject(u"nobody"_qs, u"p1"_qs));
            QFAIL("moved a missing session");
        } catch (const DaemonClientError &error) {
            QCOMPARE(error.status(), 404);
        }
        // An id is one segment: "." and ".." are refused before sending.
        QVERIFY_THROWS_EXCEPTION(DaemonClientError, wait(m_client->project(u".."_qs)));
        // One deletion and one session change; the request for ".." never left the client.
        QCOMPARE(m_stub.requests().size(), 2);
    }

    void sessionProject()
    {
        // The id contains a slash on purpose, to show that it still travels as one path segment.
        m_stub.controlCall("POST", u"/control/sessions"_qs,
                           compact({{u"id"_qs, u"a/b"_qs},
                                    {u"title"_qs, u"T"_qs},
                                    {u"agent"_qs, u"main"_qs},
                                    {u"created_at"_qs, u"2025-01-01T00:00:00Z"_qs},
                                    {u"msg_count"_qs, 0}}));
        wait(m_client->setSessionProject(u"a/b"_qs, u"p9"_qs, QString()));
        QJsonObject request = m_stub.lastRequest({});
        QCOMPARE(request[u"method"_qs].toString(), u"PATCH"_qs);
        // Checked on the raw target, where the slash must appear as %2F; written plainly it would
        // split the id into two segments.
        QVERIFY(request[u"target"_qs].toString().startsWith(u"/sessions/a%2Fb"_qs));
        // An empty agent adds no query at all, instead of "agent=" without a value.
        QCOMPARE(request[u"query"_qs].toString(), QString());
        QCOMPARE(request[u"body"_qs].toString().toUtf8(), j("{'project_id':'p9'}"));
        wait(m_client->setSessionProject(u"a/b"_qs, u"p9"_qs, u"main"_qs));
        QCOMPARE(m_stub.lastRequest({})[u"query"_qs].toString(), u"agent=main"_qs);
        // Reads the session back, which shows that the encoded id reached the right session and
        // that the project was stored.
        const DaemonSessionDetail detail = wait(m_client->sessionDetail(u"a/b"_qs));
        QCOMPARE(detail.projectId, u"p9"_qs);
    }

    // ---- The store over a fake lister.

    void firstStatusLoadsOnce()
    {
        auto f = fakeStore();
        ProjectsStore &store = *f->store;
        QSignalSpy supportSpy(&store, &ProjectsStore::isSupportedChanged);
        store.applyDaemonStatus(status(supported, u"1.0"_qs, 10));
        QVERIFY(store.isSupported());
        QCOMPARE(supportSpy.size(), 1);
        // The generation rises as soon as the status is applied, while the call to the lister may
        // come later and is waited for.
        QCOMPARE(store.catalogGeneration(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(f->lister->count, 1, 20000);
        QCOMPARE(store.catalogPhase(), ProjectsCatalogPhase::loading());
        // Statuses while loading start nothing more.
        store.applyDaemonStatus(status(supported, u"1.0"_qs, 11));
        // Gives a wrongly started load the chance to show itself; without this the count would be
        // compared too early to prove anything.
        test::runQueuedWork();
        QCOMPARE(f->lister->count, 1);
        // The third entry repeats "a" with a newer time and another name, and is dropped despite
        // both.
        f->lister->answer(QList {project(u"a"_qs, u"A"_qs, 2), project(u"b"_qs, u"B"_qs, 1),
                                 project(u"a"_qs, u"A again"_qs, 3)});
        QTRY_COMPARE_WITH_TIMEOUT(store.catalogPhase(), ProjectsCatalogPhase::loaded(), 20000);
        // A repeated id keeps its first occurrence in its place.
        QCOMPARE(ids(store.projects()), (QStringList {u"a"_qs, u"b"_qs}));
        QCOMPARE(store.projectName(u"a"_qs), u"A"_qs);
        QVERIFY(!store.projectName(QString()));
        QVERIFY(!store.projectName(u"zzz"_qs));
        // With the catalogue loaded, an ordinary later status must not load it again.
        store.applyDaemonStatus(status(supported, u"1.0"_qs, 12));
        test::runQueuedWork();
        QCOMPARE(f->lister->count, 1);
    }

    // A refresh asked for directly also ends without calling the lister, so the check for support
    // is not limited to incoming statuses.
    void unsupportedEngine()
    {
        auto f = fakeStore();
        ProjectsStore &store = *f->store;
        store.applyDaemonStatus(status({u"project_entity_v2"_qs}, u"1.0"_qs, 10));
        QVERIFY(!store.isSupported());
        wait(store.refresh());
        test::runQueuedWork();
        QCOMPARE(f->lister->count, 0);
        QCOMPARE(store.catalogPhase(), ProjectsCatalogPhase::idle());
        QVERIFY(store.projects().isEmpty());
    }

    void supportDisappears()
    {
        auto f = fakeStore();
        ProjectsStore &store = *f->store;
        store.applyDaemonStatus(status(supported, u"1.0"_qs, 10));
        QTRY_COMPARE_WITH_TIMEOUT(f->lister->count, 1, 20000);
        f->lister->answer(QList {project(u"a"_qs, u"A"_qs, 1)});
        QTRY_COMPARE_WITH_TIMEOUT(store.catalogPhase(), ProjectsCatalogPhase::loaded(), 20000);
        // A reload in flight when support goes: its answer is ignored.
        store.applyDaemonStatus(status(supported, u"2.0"_qs, 1));
        QTRY_COMPARE_WITH_TIMEOUT(f->lister->count, 2, 20000);
        // Withdrawn support empties the list at once, without waiting for the open load.
        store.applyDaemonStatus(status({}, u"2.0"_qs, 2));
        QVERIFY(!store.isSupported());
        QVERIFY(store.projects().isEmpty());
        QCOMPARE(store.catalogPhase(), ProjectsCatalogPhase::idle());
        // The late answer must neither bring projects back nor move the phase away from idle.
        f->lister->answer(QList {project(u"b"_qs, u"B"_qs, 1)});
        test::runQueuedWork();
        QVERIFY(store.projects().isEmpty());
        QCOMPARE(store.catalogPhase(), ProjectsCatalogPhase::idle());
    }

    // A restart is seen when the version differs, including when one appears or disappears, or
    // when the uptime is smaller than before. An equal uptime is no restart: 100 after 100 changes
    // nothing, while 99 after 100 does.
    void restartDetection_data()
    {
        QTest::addColumn<QString>("firstVersion");
        QTest::addColumn<double>("firstUptime");
        QTest::addColumn<QString>("nextVersion");
        QTest::addColumn<double>("nextUptime");
        QTest::addColumn<bool>("restarted");
        // An empty text stands for a status without a version.
        QTest::newRow("smaller uptime") << u"1.0"_qs << 100.0 << u"1.0"_qs << 5.0 << true;
        QTest::newRow("other version") << u"1.0"_qs << 100.0 << u"1.1"_qs << 200.0 << true;
        QTest::newRow("version appears") << QString() << 100.0 << u"1.0"_qs << 200.0 << true;
        QTest::newRow("version goes") << u"1.0"_qs << 100.0 << QString() << 200.0 << true;
        QTest::newRow("same uptime") << u"1.0"_qs << 100.0 << u"1.0"_qs << 100.0 << false;
        QTest::newRow("larger uptime") << u"1.0"_qs << 100.0 << u"1.0"_qs << 101.0 << false;
        QTest::newRow("no versions") << QString() << 100.0 << QString() << 99.0 << true;
    }

    void restartDetection()
    {
        QFETCH(QString, firstVersion);
        QFETCH(double, firstUptime);
        QFETCH(QString, nextVersion);
        QFETCH(double, nextUptime);
        QFETCH(bool, restarted);
        const auto version = [](const QString &v) {
            return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
        };
        auto f = fakeStore();
        ProjectsStore &store = *f->store;
        store.applyDaemonStatus(status(supported, version(firstVersion), firstUptime));
        QTRY_COMPARE_WITH_TIMEOUT(f->lister->count, 1, 20000);
        f->lister->answer(QList {project(u"a"_qs, u"A"_qs, 1)});
        QTRY_COMPARE_WITH_TIMEOUT(store.catalogPhase(), ProjectsCatalogPhase::loaded(), 20000);
        store.applyDaemonStatus(status(supported, version(nextVersion), nextUptime));
        // The first status made generation 1, and a detected restart adds one immediately.
        QCOMPARE(store.catalogGeneration(), restarted ? 2 : 1);
        // A restart keeps the list while it reloads.
        QCOMPARE(ids(store.projects()), QStringList {u"a"_qs});
        test::runQueuedWork();
        // In the restart rows the second load is still open here; the FakeStore destructor ends
        // it.
        QCOMPARE(f->lister->count, restarted ? 2 : 1);
    }

    // After the first, second and third failure in a row the next try is due in 5, 15 and 30
    // seconds; after the fourth none is planned. The clock is moved by hand, so no real time
    // passes. A status is what triggers a due retry, not a timer.
    void retrySchedule()
    {
        auto f = fakeStore();
        ProjectsStore &store = *f->store;
        store.applyDaemonStatus(status(supported, u"1.0"_qs, 1));
        QTRY_COMPARE_WITH_TIMEOUT(f->lister->count, 1, 20000);
        f->lister->answer(QList {project(u"keep"_qs, u"K"_qs, 1)});
        QTRY_COMPARE_WITH_TIMEOUT(store.catalogPhase(), ProjectsCatalogPhase::loaded(), 20000);
        // The first load has ended, not only published: the refresh below
        // starts a load of its own instead of joining that one.
        test::runQueuedWork();
        wait([&]() -> QCoro::Task<> {
            // The refresh has called the lister by the time it returns its task, so the answer can
            // be released before awaiting. Awaiting first would never end, because nobody else
            // would open the gate.
            QCoro::Task<> refreshing = store.refresh();
            f->lister->answer(std::nullopt);
            co_await refreshing;
        }());
        // Raised with every status sent below; a value that fell would look like a restart and
        // start a load outside the schedule.
        double uptime = 2;
        for (const qint64 delay : {5, 15, 30}) {
            QCOMPARE(store.catalogPhase().kind(), ProjectsCatalogPhase::Kind::failed);
            QCOMPARE(store.lastError(), std::optional(store.catalogPhase().message()));
            // The clock has not moved since the failure, so its present time is the moment from
            // which the delay counts.
            QCOMPARE(store.nextAutomaticRetryAt(), std::optional(f->clock.now().addSecs(delay)));
            // Failed loads leave the list from the last good one in place.
            QCOMPARE(ids(store.projects()), QStringList {u"keep"_qs});
            const int before = f->lister->count;
            // Not yet due: nothing.
            f->clock.advance((delay - 1) * 1000);
            store.applyDaemonStatus(status(supported, u"1.0"_qs, uptime++));
            test::runQueuedWork();
            QCOMPARE(f->lister->count, before);
            // Due: the next status reloads.
            f->clock.advance(1000);
            store.applyDaemonStatus(status(supported, u"1.0"_qs, uptime++));
            QTRY_COMPARE_WITH_TIMEOUT(f->lister->count, before + 1, 20000);
            f->lister->answer(std::nullopt);
            // Waits until the failure has been recorded, since the next round reads the new retry
            // time at once. The refresh before the loop was failure 1, so the rounds end at 2, 3
            // and 4.
            QTRY_COMPARE_WITH_TIMEOUT(store.consecutiveLoadFailures(),
                                      (delay == 5            ? 2
                                               : delay == 15 ? 3
                                                             : 4),
                                      20000);
        }
        QVERIFY(!store.nextAutomaticRetryAt());
        // Even an hour later a status starts nothing, as no retry is planned any more.
        f->clock.advance(3600 * 1000);
        store.applyDaemonStatus(status(supported, u"1.0"_qs, uptime++));
        test::runQueuedWork();
        // One first load, one failed refresh and three automatic retries.
        QCOMPARE(f->lister->count, 5);
        QCOMPARE(store.catalogPhase().kind(), ProjectsCatalogPhase::Kind::failed);
        // An explicit refresh still loads, and a success clears the count.
        wait([&]() -> QCoro::Task<> {
            QCoro::Task<> refreshing = store.refresh();
            f->lister->answer(QList<ProjectEntity>());
            co_await refreshing;
        }());
        QCOMPARE(store.consecutiveLoadFailures(), 0);
        QVERIFY(!store.lastError());
    }

    // The second refresh joins the load that the first began. Both callers finish on a single
    // answer, so two is the total: the load from the status and the shared one.
    void concurrentRefreshesShareOneLoad()
    {
        auto f = fakeStore();
        ProjectsStore &store = *f->store;
        store.applyDaemonStatus(status(supported, u"1.0"_qs, 1));
        QTRY_COMPARE_WITH_TIMEOUT(f->lister->count, 1, 20000);
        f->lister->answer(QList<ProjectEntity>());
        QTRY_COMPARE_WITH_TIMEOUT(store.catalogPhase(), ProjectsCatalogPhase::loaded(), 20000);
        test::runQueuedWork(); // the first load has ended, not only published
        int finished = 0;
        auto one = [&]() -> QCoro::Task<> {
            co_await store.refresh();
            ++finished;
        };
        // Each task runs up to its first wait when it is called, so both refreshes are under way
        // before anything is answered.
        QCoro::Task<> first = one();
        QCoro::Task<> second = one();
        QCOMPARE(f->lister->count, 2);
        f->lister->answer(QList {project(u"x"_qs, u"X"_qs, 1)});
        QTRY_COMPARE_WITH_TIMEOUT(finished, 2, 20000);
        QCOMPARE(f->lister->count, 2);
        QCOMPARE(ids(store.projects()), QStringList {u"x"_qs});
    }

    // Projects are kept with the latest update first. No status is applied here, so inserting does
    // not depend on the engine having announced support.
    void upsertOrder()
    {
        auto f = fakeStore();
        ProjectsStore &store = *f->store;
        store.upsert(project(u"old"_qs, u"Old"_qs, 10, 4));
        store.upsert(project(u"new"_qs, u"New"_qs, 30, 1));
        store.upsert(project(u"mid"_qs, u"Mid"_qs, 20));
        QCOMPARE(ids(store.projects()), (QStringList {u"new"_qs, u"mid"_qs, u"old"_qs}));
        // Equal time stamps: in front of the existing one.
        store.upsert(project(u"tie"_qs, u"Tie"_qs, 20));
        QCOMPARE(ids(store.projects()), (QStringList {u"new"_qs, u"tie"_qs, u"mid"_qs, u"old"_qs}));
        // A session count of 0 keeps the stored one; another replaces it.
        store.upsert(project(u"old"_qs, u"Old 2"_qs, 40, 0));
        QCOMPARE(store.projects().first().id, u"old"_qs);
        QCOMPARE(store.projects().first().sessionCount, 4);
        store.upsert(project(u"old"_qs, u"Old 3"_qs, 40, 7));
        QCOMPARE(store.project(u"old"_qs)->sessionCount, 7);
    }

    // ---- The store against the stand-in.

    void storeEdits()
    {
        auto f = fakeStore();
        ProjectsStore &store = *f->store;
        // An empty patch sends nothing and answers what the list holds.
        QVERIFY(!wait(store.updateProject(u"none"_qs, ProjectUpdatePatch())));
        QCOMPARE(m_stub.requests(u"/projects/none"_qs).size(), 0);

        // A created project enters the list from the engine's answer, without a reload.
        const std::optional<ProjectEntity> made =
                wait(store.createProject(u"Trip"_qs, std::nullopt, u"red"_qs));
        QVERIFY(made);
        QCOMPARE(ids(store.projects()), QStringList {made->id});
        // For a project that is in the list, the empty patch returns it unchanged.
        QCOMPARE(wait(store.updateProject(made->id, ProjectUpdatePatch())), made);

        ProjectUpdatePatch patch;
        patch.description = u"Summer"_qs;
        const std::optional<ProjectEntity> changed = wait(store.updateProject(made->id, patch));
        QVERIFY(changed);
        QCOMPARE(changed->description, u"Summer"_qs);

        // A failure keeps the list and reports the engine's text.
        m_stub.failNext(u"PUT"_qs, u"/projects/"_qs + made->id, 500, j("{'error':'disk full'}"));
        // The client's error does not reach the caller as an exception; the store returns nothing
        // and keeps the text in lastError.
        QVERIFY(!wait(store.updateProject(made->id, patch)));
        QVERIFY(store.lastError() && store.lastError()->contains(u"disk full"_qs));
        QCOMPARE(store.projects().size(), 1);

        // Exists in the store alone, to show that deleting the other project takes out just that
        // one.
        store.upsert(project(u"other"_qs, u"O"_qs, 0));
        QVERIFY(wait(store.deleteProject(made->id)));
        // The successful deletion has cleared the error left by the failed update.
        QVERIFY(!store.lastError());
        QCOMPARE(ids(store.projects()), QStringList {u"other"_qs});
        // The engine no longer knows this id, so a second deletion reports failure instead of
        // passing as already done.
        QVERIFY(!wait(store.deleteProject(made->id)));
        QVERIFY(store.lastError());
    }

    void editDuringLoadReloads()
    {
        // A load that began before a create would answer the list without the
        // new project: it is dropped and the catalogue loaded again.
        auto f = fakeStore();
        ProjectsStore &store = *f->store;
        store.applyDaemonStatus(status(supported, u"1.0"_qs, 1));
        QTRY_COMPARE_WITH_TIMEOUT(f->lister->count, 1, 20000);
        const std::optional<ProjectEntity> made = wait(store.createProject(u"Fresh"_qs));
        QVERIFY(made);
        // The create raises the generation while the first load is still open, which is how that
        // load's answer is later recognised as stale.
        QCOMPARE(store.catalogGeneration(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(f->lister->count, 2, 20000);
        // Answers are given to the oldest call first, so this one goes to the load that began
        // before the create. Were it accepted, the empty list would wipe out the new project.
        f->lister->answer(QList<ProjectEntity>()); // the stale answer
        test::runQueuedWork();
        QCOMPARE(ids(store.projects()), QStringList {made->id});
        f->lister->answer(QList {*made});
        QTRY_COMPARE_WITH_TIMEOUT(store.catalogPhase(), ProjectsCatalogPhase::loaded(), 20000);
        QCOMPARE(ids(store.projects()), QStringList {made->id});
        // Takes the project out of the stub again, which the whole class shares.
        wait(m_client->deleteProject(made->id));
    }

    void storeFollowsEngineStatus()
    {
        // The status the stand-in reports, as the supervisor hands it over.
        ProjectsStore store(*m_client);
        // The id "p1" is listed twice, so the loaded catalogue must come down to two projects.
        m_stub.controlCall("POST", u"/control/projects"_qs,
                           compact({{u"projects"_qs,
                                     QJsonArray {project(u"p1"_qs, u"One"_qs, 5).toJson(),
                                                 project(u"p1"_qs, u"Dup"_qs, 6).toJson(),
                                                 project(u"p2"_qs, u"Two"_qs, 1).toJson()}}}));
        m_stub.controlCall("POST", u"/control/status"_qs,
                           compact({{u"version"_qs, u"7.0"_qs}, {u"uptime"_qs, 500}}));
        DaemonStatus read = wait(m_client->status());
        QCOMPARE(read.version, u"7.0"_qs);
        QCOMPARE(read.uptime, 500.0);
        // Empties the request log, so that the counts of catalogue requests below begin with the
        // store's own.
        m_stub.clearRequests();
        store.applyDaemonStatus(read);
        QTRY_COMPARE_WITH_TIMEOUT(store.catalogPhase(), ProjectsCatalogPhase::loaded(), 20000);
        QCOMPARE(ids(store.projects()), (QStringList {u"p1"_qs, u"p2"_qs}));
        QCOMPARE(m_stub.requests(u"/projects"_qs).size(), 1);

        // Restarted: same version, smaller uptime. The list stays while it reloads.
        m_stub.controlCall("POST", u"/control/status"_qs, compact({{u"uptime"_qs, 3}}));
        store.applyDaemonStatus(wait(m_client->status()));
        // 3 is less than 500, so this is a restart although the version stayed "7.0".
        QCOMPARE(store.catalogGeneration(), 2);
        QCOMPARE(store.projects().size(), 2);
        // The second request is awaited before the phase, so that the loaded state of the first
        // load cannot be mistaken for the result of the reload.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/projects"_qs).size(), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(store.catalogPhase(), ProjectsCatalogPhase::loaded(), 20000);

        // The engine stops announcing projects, then lists no capabilities.
        m_stub.controlCall("POST", u"/control/status"_qs,
                           compact({{u"capabilities"_qs, QJsonArray {u"sessions_scope_all"_qs}}}));
        store.applyDaemonStatus(wait(m_client->status()));
        QVERIFY(!store.isSupported());
        QVERIFY(store.projects().isEmpty());
        m_stub.controlCall("POST", u"/control/status"_qs,
                           compact({{u"capabilities"_qs, QJsonValue::Null}}));
        QCOMPARE(wait(m_client->status()).capabilities, std::nullopt);
        // Makes the stub leave the member out, which must read the same as the null before it.
        m_stub.controlCall("POST", u"/control/status"_qs,
                           compact({{u"capabilities"_qs, QJsonObject {{u"omit"_qs, true}}}}));
        QCOMPARE(wait(m_client->status()).capabilities, std::nullopt);
        // Back to the stub's own status, which does announce projects; this also proves that the
        // token the store looks for is the one announced.
        m_stub.controlCall("POST", u"/control/status"_qs, compact({{u"reset"_qs, true}}));
        QVERIFY(wait(m_client->status()).hasCapability(ProjectsStore::capability));
        // Empties the shared stub's catalogue of the seeded projects.
        m_stub.controlCall("POST", u"/control/projects"_qs,
                           compact({{u"projects"_qs, QJsonArray()}}));
    }
};

QTEST_GUILESS_MAIN(TestProjects)
#include "tst_projects.moc"
