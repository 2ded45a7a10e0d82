/*
 * Runs a SchedulesViewModel over HTTP against a stub engine process and checks what the model
 * lists, selects, reports and sends. One stub, one client and one manual clock serve the whole
 * class; init() resets the stub before each test, and a test then seeds it and builds its own
 * model. The model's calls return coroutine tasks, which a test either waits for at once or keeps
 * while the stub holds or delays an answer, to look at the state in between. The pause before an
 * event-driven reload passes only when the test advances the manual clock, whereas the event
 * stream itself runs on the system clock.
 */
#include "app/schedules/SchedulesViewModel.h"

#include "app/schedules/CronPattern.h"
#include "app/shell/AppSetup.h"
#include "engine/streams/EventStreamClient.h"
#include "support/FreePort.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include "support/WaitTask.h"

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// An empty agent is sent as "" and not left out. The prompt is derived from the id, so "u1" gets
// "Run u1", and the schedule is enabled, so toggling it as it stands means pausing it.
QJsonObject scheduleJson(const QString &id, const QString &createdAt, const QString &agent = {})
{
    return {{u"id"_qs, id},
            {u"agent"_qs, agent},
            {u"cron"_qs, u"0 9 * * *"_qs},
            {u"prompt"_qs, QString(u"Run "_qs + id)},
            {u"enabled"_qs, true},
            {u"sync_status"_qs, u"synced"_qs},
            {u"created_at"_qs, createdAt}};
}

// Sets just the two fields the sorting test needs; the rest of the schedule keeps its defaults.
Schedule schedule(const QString &id, const QDateTime &createdAt)
{
    Schedule s;
    s.id = id;
    s.createdAt = createdAt;
    return s;
}

DaemonAgent agentNamed(const QString &name)
{
    DaemonAgent agent;
    agent.name = name;
    return agent;
}

// Keeps the order of the list, so one comparison checks both which schedules are there and how
// they are sorted.
QStringList idsOf(const QList<Schedule> &schedules)
{
    QStringList out;
    for (const Schedule &s : schedules)
        out.append(s.id);
    return out;
}

// Goes by title and not by id, so a renamed session shows up in the comparison.
QStringList titlesOf(const QList<DaemonSession> &sessions)
{
    QStringList out;
    for (const DaemonSession &s : sessions)
        out.append(s.title);
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot it is named after. With Q_OBJECT in a .cpp file, the generated .moc has to be
// included at the end.
class TestSchedulesViewModel : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Null until initTestCase() has started the stub and knows its port; after that every model
    // from model() shares it.
    std::shared_ptr<DaemonClient> m_client;
    // Stands still until a test advances it. init() does not touch it, so a call left pending by
    // one test would still be counted when a later one reads pendingCalls().
    platform::ManualClock m_clock;

    // Replaces the stub's whole list: after seed({}) a load finds no schedules. A model sees the
    // change at its next load.
    void seed(const QJsonArray &schedules)
    {
        m_stub.controlCall("POST", u"/control/schedules"_qs,
                           compact({{u"schedules"_qs, schedules}}));
    }

    // A session that schedule `scheduleID` ran, for `agent`.
    void storeSession(const QString &id, const QString &title, const QString &scheduleID,
                      const QString &agent, const QString &createdAt)
    {
        m_stub.controlCall("POST", u"/control/sessions"_qs,
                           compact({{u"id"_qs, id},
                                    {u"title"_qs, title},
                                    {u"agent"_qs, agent},
                                    {u"schedule_id"_qs, scheduleID},
                                    {u"msg_count"_qs, 2},
                                    {u"created_at"_qs, createdAt}}));
    }

    // Takes capability names with true or false. A switch stays set until init() sends the reset,
    // and a model notices it at its next load, which reads the status again.
    void switchCapabilities(const QJsonObject &switches)
    {
        m_stub.controlCall("POST", u"/control/capabilities"_qs, compact(switches));
    }

    // Each call gives a model with no selection, error or running load from before; the client and
    // the clock are shared.
    std::unique_ptr<SchedulesViewModel> model()
    {
        return std::make_unique<SchedulesViewModel>(m_client, m_clock);
    }

    // The engine's event stream, open.
    std::unique_ptr<EventStreamClient> openStream()
    {
        // Uses the system clock, so the stream does not depend on how far a test has moved
        // m_clock.
        auto stream = std::make_unique<EventStreamClient>(m_stub.baseUrl(), u"test-device"_qs,
                                                          platform::Clock::system());
        // The spy has to exist before start(), or an early opening could go unnoticed and the wait
        // would run out.
        QSignalSpy opened(stream.get(), &EventStreamClient::streamOpened);
        stream->start();
        // QVERIFY only returns from the current function and needs one without a return value, so
        // a helper that returns a pointer ends the whole run here instead.
        if (!opened.wait(60000))
            qFatal("the event stream did not open");
        return stream;
    }

    // Counts what the stub has logged for this path since its log was last emptied, so tests that
    // expect an exact number call clearRequests() first or start from a new log.
    int sessionRequests() { return m_stub.requests(u"/sessions"_qs).size(); }

    // Lets a test see whether a load has ended without waiting for it. Both pointers are used
    // after the coroutine resumes, so the model and the flag must outlive the returned task.
    static QCoro::Task<> loadAndMark(SchedulesViewModel *vm, bool *done)
    {
        QCoro::Task<> loading = vm->load();
        co_await loading;
        *done = true;
    }

    // Walks the log from the newest request back, whatever the path. With no match it returns an
    // empty object, whose fields read as empty strings, so the caller's comparison fails with a
    // readable difference.
    QJsonObject lastRequestWithMethod(const QString &method)
    {
        const QJsonArray all = m_stub.requests();
        for (qsizetype i = all.size() - 1; i >= 0; --i)
            if (all[i].toObject()[u"method"].toString() == method)
                return all[i].toObject();
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tests compare whole English messages, so the translations must be in place before a
        // model produces one.
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.start());
        // Has to follow the start of the stub, which is what settles the port.
        m_client = std::make_shared<DaemonClient>(m_stub.port());
    }

    void init()
    {
        // Capability switches and status overrides get resets of their own after the general one,
        // because some tests leave them changed. The empty seed then makes sure a test sees just
        // the schedules it puts in itself.
        m_stub.reset();
        switchCapabilities({{u"reset"_qs, true}});
        m_stub.controlCall("POST", u"/control/status"_qs, compact({{u"reset"_qs, true}}));
        seed({});
    }

    // ---- Sorting, as tables.

    void sortedSchedules()
    {
        // The input starts with the newest. "first?" lies one second before the ties, at 999
        // against 1000, so it must move from last place to first, while the two ties come out in
        // the order they went in.
        const QDateTime early = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
        const QDateTime late = QDateTime::fromSecsSinceEpoch(2000, Qt::UTC);
        const QList<Schedule> sorted = SchedulesViewModel::sortedSchedules(
                {schedule(u"late"_qs, late), schedule(u"tie-1"_qs, early),
                 schedule(u"tie-2"_qs, early), schedule(u"first?"_qs, early.addSecs(-1))});
        QCOMPARE(idsOf(sorted), (QStringList {u"first?"_qs, u"tie-1"_qs, u"tie-2"_qs, u"late"_qs}));
    }

    void sortedAgents()
    {
        // Capital Z (U+005A) comes before small a (U+0061), so the order is not alphabetical in
        // the everyday sense. In UTF-16 the emoji begins with the surrogate 0xD83D, which is below
        // 0xFF5E; comparing code units would put it before U+FF5E. The second "Zed" shows that
        // duplicates are kept.
        const QList<DaemonAgent> sorted = SchedulesViewModel::sortedAgents(
                {agentNamed(u"alpha"_qs), agentNamed(u"Zed"_qs), agentNamed(u"\U0001F600"_qs),
                 agentNamed(u"\uFF5E"_qs), agentNamed(u"Zed"_qs)});
        QStringList names;
        for (const DaemonAgent &a : sorted)
            names.append(a.name);
        // By code point: an emoji beyond the basic plane sorts last.
        QCOMPARE(names,
                 (QStringList {u"Zed"_qs, u"Zed"_qs, u"alpha"_qs, u"\uFF5E"_qs, u"\U0001F600"_qs}));
    }

    // ---- Load.

    void loadListsOldestFirstAndRepairsTheSelection()
    {
        // Seeded out of order, with "b" and "c" created at the same moment, so the load has to
        // sort and also has to place a tie.
        seed({scheduleJson(u"b"_qs, u"2025-01-02T00:00:00Z"_qs),
              scheduleJson(u"a"_qs, u"2025-01-01T00:00:00Z"_qs),
              scheduleJson(u"c"_qs, u"2025-01-02T00:00:00Z"_qs)});
        auto vm = model();
        // Connected before the load starts, so it catches both changes: one when loading begins
        // and one when it ends.
        QSignalSpy loading(vm.get(), &SchedulesViewModel::isLoadingChanged);
        wait(vm->load());
        QCOMPARE(idsOf(vm->schedules()), (QStringList {u"a"_qs, u"b"_qs, u"c"_qs}));
        // Nothing was selected before, so the load picks the first of the sorted list.
        QCOMPARE(vm->selectedScheduleID(), std::optional(u"a"_qs));
        QCOMPARE(loading.size(), 2);
        QVERIFY(!vm->isLoading());
        QCOMPARE(vm->error(), std::nullopt);

        // A selection that survives stays; one that is gone moves to the oldest.
        vm->setSelectedScheduleID(u"c"_qs);
        wait(vm->load());
        QCOMPARE(vm->selectedScheduleID(), std::optional(u"c"_qs));
        // This id belongs to no schedule in the list. The load that follows finds no match and
        // falls back to "a", the oldest.
        vm->setSelectedScheduleID(u"gone"_qs);
        wait(vm->load());
        QCOMPARE(vm->selectedScheduleID(), std::optional(u"a"_qs));

        // With nothing left to fall back to, the selection becomes empty; the id "a" from the load
        // before must not linger.
        seed({});
        wait(vm->load());
        QVERIFY(vm->schedules().isEmpty());
        QCOMPARE(vm->selectedScheduleID(), std::nullopt);
    }

    void capabilityFlags()
    {
        auto vm = model();
        // The stand-in lists the session filter by default, not the gate.
        wait(vm->load());
        QVERIFY(!vm->supportsBroadcastGate());
        QVERIFY(vm->supportsScheduleSessionFilter());

        // The model asks for the status with every load, so a capability that appears later is
        // picked up without building a new model.
        switchCapabilities({{u"schedule_broadcast_gate"_qs, true}});
        wait(vm->load());
        QVERIFY(vm->supportsBroadcastGate());

        // No capability list at all: neither.
        m_stub.controlCall("POST", u"/control/status"_qs,
                           compact({{u"capabilities"_qs, QJsonObject {{u"omit"_qs, true}}}}));
        // Both flags were true before this load, so the checks below show that a missing list
        // lowers them and does not just leave them unset.
        wait(vm->load());
        QVERIFY(!vm->supportsBroadcastGate());
        QVERIFY(!vm->supportsScheduleSessionFilter());
    }

    void withoutTheFilterTheSessionsAreCleared()
    {
        // The only schedule in the list, so the load selects it and loadSessions() has a target
        // without the test choosing one.
        seed({scheduleJson(u"flt"_qs, u"2025-01-01T00:00:00Z"_qs)});
        storeSession(u"flt-s1"_qs, u"Filtered run"_qs, u"flt"_qs, u""_qs,
                     u"2025-02-01T00:00:00Z"_qs);
        auto vm = model();
        // Must come before loadSessions(), which needs the selection and the filter capability
        // that a load establishes.
        wait(vm->load());
        wait(vm->loadSessions());
        QCOMPARE(titlesOf(vm->sessions()), QStringList {u"Filtered run"_qs});
        QCOMPARE(vm->sessionsScheduleID(), std::optional(u"flt"_qs));

        // The sessions are already on show when the filter goes away. The load alone has to clear
        // them, together with the id they belong to; the checks come before any further call to
        // loadSessions().
        switchCapabilities({{u"schedule_session_filter_v1"_qs, false}});
        wait(vm->load());
        QVERIFY(!vm->supportsScheduleSessionFilter());
        QVERIFY(vm->sessions().isEmpty());
        QCOMPARE(vm->sessionsScheduleID(), std::nullopt);
        QCOMPARE(vm->sessionsError(), std::nullopt);
        // And loadSessions has no target.
        wait(vm->loadSessions());
        // "flt" is still in the list, so it is the lacking capability, not a lacking schedule,
        // that leaves nothing to ask for. The loading flag must not stay raised after such a call.
        QVERIFY(vm->sessions().isEmpty());
        QVERIFY(!vm->isLoadingSessions());
    }

    void schedulesReadFailureKeepsTheLists()
    {
        seed({scheduleJson(u"keep"_qs, u"2025-01-01T00:00:00Z"_qs)});
        auto vm = model();
        wait(vm->load());
        // The rule answers one matching request and is then used up, so the first load got the
        // real list and the last load in this test gets it again.
        m_stub.failNext("GET", u"/schedules"_qs, 500, R"({"error":"disk on fire"})");
        wait(vm->load());
        QVERIFY(vm->error());
        QVERIFY2(vm->error()->startsWith(u"Failed to load schedules: "_qs),
                 qPrintable(*vm->error()));
        // Longer than the fixed words, which means that a reason follows them.
        QVERIFY(vm->error()->size() > u"Failed to load schedules: "_qs.size());
        // The schedules, the selection and the capability flag all keep the values of the load
        // that worked; a failed read must not empty the page.
        QCOMPARE(idsOf(vm->schedules()), QStringList {u"keep"_qs});
        QCOMPARE(vm->selectedScheduleID(), std::optional(u"keep"_qs));
        QVERIFY(vm->supportsScheduleSessionFilter());
        QVERIFY(!vm->isLoading());

        // A later successful load leaves the error for the page to clear.
        wait(vm->load());
        QVERIFY(vm->error());
    }

    void agentsOrStatusFailingLetTheLoadGoOn()
    {
        // Put in so that there is a list to compare when the two other reads fail: it must still
        // arrive.
        seed({scheduleJson(u"go-on"_qs, u"2025-01-01T00:00:00Z"_qs)});
        m_stub.controlCall("POST", u"/control/agents"_qs, compact({{u"name"_qs, u"writer"_qs}}));
        auto vm = model();
        wait(vm->load());
        QVERIFY(!vm->agents().isEmpty());
        // The editor takes the agents whole, in the model's order.
        QStringList listed;
        for (const DaemonAgent &agent : vm->agents())
            listed.append(agent.name);
        QStringList handedOn;
        for (const DaemonAgent &agent : vm->agentsForView().agents)
            handedOn.append(agent.name);
        QCOMPARE(handedOn, listed);
        QVERIFY(listed.contains(u"writer"_qs));

        // The two rules wait for different paths, so the single load below meets both failures.
        m_stub.failNext("GET", u"/agents"_qs, 500, "{}");
        m_stub.failNext("GET", u"/status"_qs, 503, "{}");
        wait(vm->load());
        // Unlike the schedules after a failed read, the agents are emptied, and both capability
        // flags are lowered. The filter flag is the telling one, since the stub lists the filter
        // by default.
        QVERIFY(vm->agents().isEmpty());
        QVERIFY(!vm->supportsBroadcastGate());
        QVERIFY(!vm->supportsScheduleSessionFilter());
        QCOMPARE(idsOf(vm->schedules()), QStringList {u"go-on"_qs});
        // Only the schedules read reports through error(); failures of these two reads stay
        // silent.
        QCOMPARE(vm->error(), std::nullopt);
    }

    void engineDownReportsTheFailure()
    {
        // Counts on nothing listening on port 1, so the connection itself fails and there is no
        // HTTP answer to read a reason from.
        auto closed = std::make_shared<DaemonClient>(1);
        SchedulesViewModel vm(closed, m_clock);
        wait(vm.load());
        QVERIFY(vm.error() && vm.error()->startsWith(u"Failed to load schedules: "_qs));
        QVERIFY(!vm.isLoading());
        // The toast says the engine is not running, whatever the transport's words.
        const design::PresentedError presented = vm.errorPresentation(*vm.error());
        // The toast gets a title of its own class, while originalText still carries the model's
        // message word for word.
        QCOMPARE(presented.classKey, u"daemon.not-running"_qs);
        QCOMPARE(presented.title, u"Engine isn't running — starting it now…"_qs);
        QCOMPARE(presented.originalText, *vm.error());
    }

    // A reload asked for while a load runs is not lost: the running load goes
    // round once more, and the caller waits for that.
    void loadDuringLoadRunsOnceMore()
    {
        auto vm = model();
        // The stub keeps the answer to this request back until release() is called with the same
        // name, so the first load stays in progress for as long as the test needs.
        m_stub.hold(u"list"_qs, u"GET"_qs, u"/schedules"_qs);
        QCoro::Task<> first = vm->load();
        // Wait until the request has reached the stub; only then is the first load certain to be
        // under way when the second call comes.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/schedules"_qs).size(), 1, 20000);
        bool secondDone = false;
        QCoro::Task<> second = loadAndMark(vm.get(), &secondDone);
        // The second call sends nothing while the first runs.
        test::runQueuedWork();
        QCOMPARE(m_stub.requests(u"/schedules"_qs).size(), 1);
        // Changed while the first answer is still held, so the extra round has something new to
        // find.
        seed({scheduleJson(u"new"_qs, u"2025-01-01T00:00:00Z"_qs)});
        m_stub.release(u"list"_qs);
        wait(std::move(first));
        // One request of the first load and one for the extra round. The first task ends after
        // both, so the count is already final here.
        QCOMPARE(m_stub.requests(u"/schedules"_qs).size(), 2);
        // Polled, because the second caller resumes in a coroutine of its own and may get its turn
        // a little after the first task has ended.
        QTRY_VERIFY_WITH_TIMEOUT(secondDone, 20000);
        QCOMPARE(idsOf(vm->schedules()), QStringList {u"new"_qs});
        QVERIFY(!vm->isLoading());
    }

    // ---- Changes.

    void createHoldsSavingThroughTheReload()
    {
        auto vm = model();
        wait(vm->load());
        QSignalSpy saving(vm.get(), &SchedulesViewModel::isSavingChanged);
        // Set after the first load and for GET only: the POST to the same path goes through, and
        // the reload that follows it is the request that gets stuck.
        m_stub.hold(u"reload"_qs, u"GET"_qs, u"/schedules"_qs);
        CreateScheduleRequest request;
        request.cron = u"*/5 * * * *"_qs;
        request.prompt = u"Ping"_qs;
        QCoro::Task<std::optional<Schedule>> creating = vm->createSchedule(request);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/schedules"_qs).size(), 3,
                                  20000); // load, POST, reload
        // The engine has already stored the schedule and the message is out, yet saving lasts
        // until the list is fresh. Otherwise the page could start another change on a stale list.
        QVERIFY(vm->isSaving());
        QCOMPARE(vm->saveMessage(), std::optional(u"Schedule created"_qs));
        // A second create while saving sends nothing.
        QVERIFY(!wait(vm->createSchedule(request)));
        QVERIFY(!wait(vm->updateSchedule(u"x"_qs, {})));
        QCOMPARE(m_stub.requests(u"/schedules"_qs).size(), 3);

        m_stub.release(u"reload"_qs);
        const std::optional<Schedule> created = wait(std::move(creating));
        QVERIFY(created);
        QVERIFY(!vm->isSaving());
        // One change to true and one to false across the POST and the reload; the two refused
        // calls above add none.
        QCOMPARE(saving.size(), 2);
        QCOMPARE(vm->schedules().size(), 1);
        QCOMPARE(vm->schedules().first().cron, u"*/5 * * * *"_qs);
        // The schedule the engine made is the one answered.
        QCOMPARE(created->id, vm->schedules().first().id);
        // The log holds the load's GET at 0, the POST at 1 and the reload's GET at 2, so index 1
        // is the create request.
        const QJsonObject posted = QJsonDocument::fromJson(m_stub.requests(u"/schedules"_qs)[1]
                                                                   .toObject()[u"body"]
                                                                   .toString()
                                                                   .toUtf8())
                                           .object();
        // Compares the whole body, so fields the caller left unset must be absent and not sent as
        // null or empty.
        QCOMPARE(posted,
                 (QJsonObject {{u"cron"_qs, u"*/5 * * * *"_qs}, {u"prompt"_qs, u"Ping"_qs}}));
    }

    // A change the engine refuses says what failed and the engine's reason;
    // nothing is reloaded after it.
    void failedChangesSetTheError_data()
    {
        // "pause" and "resume" both go through toggleSchedule() and the same PATCH; just the
        // stored state of the schedule, and with it the wording, differs.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("error");
        QTest::newRow("create") << u"create"_qs
                                << u"Couldn't create the schedule: cannot store the schedule"_qs;
        QTest::newRow("update") << u"update"_qs
                                << u"Couldn't save the schedule: cannot store the schedule"_qs;
        QTest::newRow("pause") << u"pause"_qs
                               << u"Couldn't pause the schedule: cannot store the schedule"_qs;
        QTest::newRow("resume") << u"resume"_qs
                                << u"Couldn't resume the schedule: cannot store the schedule"_qs;
        QTest::newRow("delete") << u"delete"_qs
                                << u"Couldn't delete the schedule: cannot store the schedule"_qs;
    }
    void failedChangesSetTheError()
    {
        QFETCH(QString, change);
        QFETCH(QString, error);
        QJsonObject stored = scheduleJson(u"f1"_qs, u"2025-01-01T00:00:00Z"_qs);
        // Toggling goes by the present state: "resume" needs a disabled schedule, while in the
        // other rows it is enabled.
        stored.insert(u"enabled"_qs, change != u"resume");
        seed({stored});
        auto vm = model();
        wait(vm->load());
        // Drops the load's own GET from the log, so the count at the end covers the change and
        // whatever follows it.
        m_stub.clearRequests();
        const QByteArray refusal = R"({"error":"cannot store the schedule"})";
        // Starts as true so that the check below passes only if the branch taken really stored a
        // failure.
        bool done = true;
        if (change == u"create") {
            m_stub.failNext("POST", u"/schedules"_qs, 500, refusal);
            CreateScheduleRequest request;
            request.cron = u"0 9 * * *"_qs;
            request.prompt = u"p"_qs;
            done = wait(vm->createSchedule(request)).has_value();
        } else if (change == u"update") {
            m_stub.failNext("PATCH", u"/schedules/f1"_qs, 500, refusal);
            UpdateScheduleRequest request;
            request.prompt = u"q"_qs;
            done = wait(vm->updateSchedule(u"f1"_qs, request));
        } else if (change == u"delete") {
            m_stub.failNext("DELETE", u"/schedules/f1"_qs, 500, refusal);
            done = wait(vm->deleteSchedule(u"f1"_qs));
        } else {
            m_stub.failNext("PATCH", u"/schedules/f1"_qs, 500, refusal);
            done = wait(vm->toggleSchedule(vm->schedules().first()));
        }
        QVERIFY(!done);
        QCOMPARE(vm->error(), std::optional(error));
        // The words are the failure's own, not a class's ("Engine unavailable").
        QCOMPARE(vm->errorPresentation(error).title, error);
        QVERIFY(!vm->isSaving());
        QCOMPARE(vm->saveMessage(), std::nullopt);
        // For "create" the one request is the refused POST itself. The others go to /schedules/f1,
        // which this exact path does not count, so 0 means that no reload followed.
        QCOMPARE(m_stub.requests(u"/schedules"_qs).size(), change == u"create" ? 1 : 0);
    }

    // An engine that gives no reason (it is not there): the words of the
    // failure's kind stand for it.
    void aChangeWithoutTheEngineSaysSo()
    {
        seed({scheduleJson(u"f1"_qs, u"2025-01-01T00:00:00Z"_qs)});
        auto vm = model();
        wait(vm->load());
        // This model has never loaded and its client points at a closed port; the connected one
        // above serves only to supply a schedule.
        auto alone = std::make_unique<SchedulesViewModel>(
                std::make_shared<DaemonClient>(test::closedPort()), m_clock);
        // The schedule to toggle is passed in whole, so it need not be in this model's own list.
        // It is enabled, hence the words about pausing.
        QVERIFY(!wait(alone->toggleSchedule(vm->schedules().first())));
        // Destroys the connected model and puts the other in its place, so the checks below read
        // the error of the one that failed.
        vm = std::move(alone);
        QVERIFY(vm->error());
        QVERIFY2(vm->error()->startsWith(u"Couldn't pause the schedule: "_qs),
                 qPrintable(*vm->error()));
        QVERIFY(vm->error()->size() > u"Couldn't pause the schedule: "_qs.size());
    }

    // A cron text cron would not run is refused with the editor's reason
    // before anything is sent, on create and on update.
    void anUnreadableCronIsNotSent_data()
    {
        QTest::addColumn<QString>("cron");
        QTest::addColumn<bool>("update");
        // Each of the four texts runs once for create and once for update, eight rows in all.
        for (const bool update : {false, true}) {
            const char *how = update ? "update" : "create";
            QTest::addRow("%s, words", how) << u"every day at 9"_qs << update;
            // A lenient number parser would take "+5" as 5.
            QTest::addRow("%s, plus sign", how) << u"+5 3 * * *"_qs << update;
            // The escape takes exactly four hex digits, so this is 0, then U+00A0, then 9.
            // Splitting at any white space would find five good fields both here and in the row
            // with the line break.
            QTest::addRow("%s, no-break space", how) << u"0\u00A09 * * *"_qs << update;
            QTest::addRow("%s, line break", how) << u"0 9\n* * *"_qs << update;
        }
    }

    void anUnreadableCronIsNotSent()
    {
        QFETCH(QString, cron);
        QFETCH(bool, update);
        seed({scheduleJson(u"u1"_qs, u"2025-01-01T00:00:00Z"_qs)});
        auto vm = model();
        wait(vm->load());
        // Without this the GET of the load would be counted as a request of the change.
        m_stub.clearRequests();
        if (update) {
            UpdateScheduleRequest request;
            request.cron = cron;
            QVERIFY(!wait(vm->updateSchedule(u"u1"_qs, request)));
        } else {
            CreateScheduleRequest request;
            request.cron = cron;
            request.prompt = u"p"_qs;
            QVERIFY(!wait(vm->createSchedule(request)));
        }
        // The editor's reason stands alone, with no "Couldn't create the schedule" in front, and
        // create and update give the same text.
        QCOMPARE(vm->error(), std::optional(CronPattern::syntaxError(cron)));
        QVERIFY(vm->error()->startsWith(u"Invalid cron expression"));
        QCOMPARE(vm->saveMessage(), std::nullopt);
        QVERIFY(!vm->isSaving());
        // A create would go to the first path and an update to the second; checking both covers
        // either row.
        QCOMPARE(m_stub.requests(u"/schedules"_qs).size(), 0);
        QCOMPARE(m_stub.requests(u"/schedules/u1"_qs).size(), 0);
    }

    // The stand-in engine refuses what cron refuses, as the engine does: 400
    // with its error body, on create and on update.
    void theEngineRefusesAnUnreadableCron_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("create") << u"POST"_qs;
        QTest::newRow("update") << u"PATCH"_qs;
    }

    void theEngineRefusesAnUnreadableCron()
    {
        QFETCH(QString, method);
        seed({scheduleJson(u"e1"_qs, u"2025-01-01T00:00:00Z"_qs)});
        // Talks to the stub directly, because the model would refuse this text before sending it.
        QNetworkAccessManager network;
        const bool create = method == u"POST";
        QUrl url = m_stub.baseUrl();
        url.setPath(create ? u"/schedules"_qs : u"/schedules/e1"_qs);
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_qs);
        // The create body has a prompt as well, so the cron text is the one thing left to refuse.
        const QByteArray body =
                create ? R"({"cron":"+5 3 * * *","prompt":"p"})" : R"({"cron":"+5 3 * * *"})";
        // The manager is the parent of its replies. Declared after it, the reply is destroyed
        // first and so is not deleted a second time; sendCustomRequest() serves both rows, PATCH
        // included.
        std::unique_ptr<QNetworkReply> reply(
                network.sendCustomRequest(request, method.toLatin1(), body));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 400);
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        QCOMPARE(answer[u"code"].toString(), u"invalid_cron"_qs);
        QCOMPARE(answer[u"error"].toString(),
                 u"invalid cron expression \"+5 3 * * *\": bad minute field"_qs);
    }

    void toggleSendsOnlyEnabled()
    {
        // Seeded as enabled, so the toggle has to send false.
        seed({scheduleJson(u"t1"_qs, u"2025-01-01T00:00:00Z"_qs)});
        auto vm = model();
        wait(vm->load());
        QVERIFY(wait(vm->toggleSchedule(vm->schedules().first())));
        const QJsonObject patch = m_stub.lastRequest(u"/schedules/t1"_qs);
        QCOMPARE(patch[u"method"].toString(), u"PATCH"_qs);
        // The cron and the prompt must not be in the body: sending them along could overwrite a
        // change made elsewhere since the load.
        QCOMPARE(QJsonDocument::fromJson(patch[u"body"].toString().toUtf8()).object(),
                 (QJsonObject {{u"enabled"_qs, false}}));
        // When the task ends, the model's own list already shows the new state. No message goes
        // with it, unlike after a create, an update or a delete.
        QVERIFY(!vm->schedules().first().enabled);
        QCOMPARE(vm->saveMessage(), std::nullopt);
        QVERIFY(!vm->isSaving());
    }

    void updateReportsAndReloads()
    {
        seed({scheduleJson(u"u1"_qs, u"2025-01-01T00:00:00Z"_qs)});
        auto vm = model();
        wait(vm->load());
        UpdateScheduleRequest request;
        request.prompt = u"Changed"_qs;
        QVERIFY(wait(vm->updateSchedule(u"u1"_qs, request)));
        QCOMPARE(vm->saveMessage(), std::optional(u"Schedule updated"_qs));
        // The seeded prompt was "Run u1", so the new text shows that the list has caught up by the
        // time the call returns.
        QCOMPARE(vm->schedules().first().prompt, u"Changed"_qs);
    }

    void deletingTheSelectedSelectsTheOldestLeft()
    {
        // The slash in "d/mid" must travel as %2F. Sent as it is, it would split the id into two
        // path segments.
        seed({scheduleJson(u"d-old"_qs, u"2025-01-01T00:00:00Z"_qs),
              scheduleJson(u"d/mid"_qs, u"2025-01-02T00:00:00Z"_qs),
              scheduleJson(u"d-new"_qs, u"2025-01-03T00:00:00Z"_qs)});
        auto vm = model();
        wait(vm->load());
        // The middle one is selected, so its removal tells falling back to the oldest, "d-old",
        // apart from moving on to the next, "d-new".
        vm->setSelectedScheduleID(u"d/mid"_qs);
        QVERIFY(wait(vm->deleteSchedule(u"d/mid"_qs)));
        QCOMPARE(lastRequestWithMethod(u"DELETE"_qs)[u"target"].toString(),
                 u"/schedules/d%2Fmid?confirm=true"_qs);
        QCOMPARE(vm->saveMessage(), std::optional(u"Schedule deleted"_qs));
        QCOMPARE(idsOf(vm->schedules()), (QStringList {u"d-old"_qs, u"d-new"_qs}));
        QCOMPARE(vm->selectedScheduleID(), std::optional(u"d-old"_qs));
    }

    // ---- Sessions.

    void sessionsOfTheSelectedSchedule()
    {
        // "s-named" is the older one and is selected by the load; its agent goes into the query.
        // "s-default" has an empty agent, and its query must leave the parameter out.
        seed({scheduleJson(u"s-named"_qs, u"2025-01-01T00:00:00Z"_qs, u"X"_qs),
              scheduleJson(u"s-default"_qs, u"2025-01-02T00:00:00Z"_qs)});
        storeSession(u"sn-1"_qs, u"Named run 1"_qs, u"s-named"_qs, u"X"_qs,
                     u"2025-02-01T00:00:00Z"_qs);
        storeSession(u"sn-2"_qs, u"Named run 2"_qs, u"s-named"_qs, u"X"_qs,
                     u"2025-02-02T00:00:00Z"_qs);
        storeSession(u"sd-1"_qs, u"Default run"_qs, u"s-default"_qs, u""_qs,
                     u"2025-02-03T00:00:00Z"_qs);
        auto vm = model();
        wait(vm->load());
        m_stub.clearRequests();
        wait(vm->loadSessions());
        QCOMPARE(m_stub.lastRequest(u"/sessions"_qs)[u"target"].toString(),
                 u"/sessions?agent=X&schedule_id=s-named"_qs);
        // In the engine's order (newest first).
        QCOMPARE(titlesOf(vm->sessions()), (QStringList {u"Named run 2"_qs, u"Named run 1"_qs}));
        QVERIFY(!vm->isLoadingSessions());

        // Reloading the same schedule keeps its list while it loads.
        m_stub.hold(u"same"_qs, u"GET"_qs, u"/sessions"_qs);
        QCoro::Task<> again = vm->loadSessions();
        // The task runs up to its first wait as soon as it is called, so the flag is already up
        // when loadSessions() returns.
        QVERIFY(vm->isLoadingSessions());
        QCOMPARE(vm->sessions().size(), 2);
        m_stub.release(u"same"_qs);
        wait(std::move(again));

        vm->setSelectedScheduleID(u"s-default"_qs);
        wait(vm->loadSessions());
        QCOMPARE(m_stub.lastRequest(u"/sessions"_qs)[u"target"].toString(),
                 u"/sessions?schedule_id=s-default"_qs);
        QCOMPARE(titlesOf(vm->sessions()), QStringList {u"Default run"_qs});

        // A selection that names no schedule: nothing to show.
        vm->setSelectedScheduleID(std::nullopt);
        wait(vm->loadSessions());
        QVERIFY(vm->sessions().isEmpty());
        QCOMPARE(vm->sessionsScheduleID(), std::nullopt);
    }

    void anOlderSelectionsSessionsAreDropped()
    {
        seed({scheduleJson(u"race-a"_qs, u"2025-01-01T00:00:00Z"_qs),
              scheduleJson(u"race-b"_qs, u"2025-01-02T00:00:00Z"_qs)});
        storeSession(u"ra-1"_qs, u"A run"_qs, u"race-a"_qs, u""_qs, u"2025-02-01T00:00:00Z"_qs);
        storeSession(u"rb-1"_qs, u"B run"_qs, u"race-b"_qs, u""_qs, u"2025-02-01T00:00:00Z"_qs);
        auto vm = model();
        wait(vm->load());
        // Delays only the request whose query names "race-a", by 800 ms, so the later request for
        // "race-b" overtakes it.
        m_stub.delayNext("GET", u"/sessions"_qs, 800, {{u"schedule_id"_qs, u"race-a"_qs}});
        // Starts while "race-a" is still selected. The task is kept, so the test can let it finish
        // after the newer one.
        QCoro::Task<> loadingA = vm->loadSessions();
        vm->setSelectedScheduleID(u"race-b"_qs);
        wait(vm->loadSessions());
        QCOMPARE(titlesOf(vm->sessions()), QStringList {u"B run"_qs});
        // The late answer has now arrived. It must change neither the list nor the id it belongs
        // to, and must leave the loading flag down.
        wait(std::move(loadingA));
        QCOMPARE(titlesOf(vm->sessions()), QStringList {u"B run"_qs});
        QCOMPARE(vm->sessionsScheduleID(), std::optional(u"race-b"_qs));
        QVERIFY(!vm->isLoadingSessions());
    }

    void anOlderFailureIsDropped()
    {
        seed({scheduleJson(u"old-fail"_qs, u"2025-01-01T00:00:00Z"_qs)});
        storeSession(u"of-1"_qs, u"Kept run"_qs, u"old-fail"_qs, u""_qs,
                     u"2025-02-01T00:00:00Z"_qs);
        auto vm = model();
        wait(vm->load());
        // Written out as a rule because it has to fail and be late at once: a 500 after 800 ms,
        // for one request.
        const QJsonObject rule {{u"method"_qs, u"GET"_qs}, {u"path"_qs, u"/sessions"_qs},
                                {u"status"_qs, 500},       {u"body"_qs, u"{}"_qs},
                                {u"delay_ms"_qs, 800},     {u"count"_qs, 1}};
        m_stub.controlCall("POST", u"/control/fail"_qs, compact(rule));
        QCoro::Task<> older = vm->loadSessions();
        // The rule hits whichever request comes first, so the older one has to reach the stub
        // before the newer one is sent.
        QTRY_COMPARE_WITH_TIMEOUT(sessionRequests(), 1, 20000);
        // Both requests are for the same schedule, so the schedule id cannot tell them apart; the
        // model has to know which load is the latest.
        wait(vm->loadSessions());
        wait(std::move(older));
        QCOMPARE(titlesOf(vm->sessions()), QStringList {u"Kept run"_qs});
        QCOMPARE(vm->sessionsError(), std::nullopt);
        QVERIFY(!vm->isLoadingSessions());
    }

    void aCurrentFailureIsShown()
    {
        seed({scheduleJson(u"cur-fail"_qs, u"2025-01-01T00:00:00Z"_qs)});
        storeSession(u"cf-1"_qs, u"Some run"_qs, u"cur-fail"_qs, u""_qs,
                     u"2025-02-01T00:00:00Z"_qs);
        auto vm = model();
        wait(vm->load());
        wait(vm->loadSessions());
        QCOMPARE(vm->sessions().size(), 1);
        m_stub.failNext("GET", u"/sessions"_qs, 500, R"({"error":"nope"})");
        wait(vm->loadSessions());
        // A failed sessions read empties the list, whereas a failed schedules read keeps it.
        QVERIFY(vm->sessions().isEmpty());
        QVERIFY(vm->sessionsError());
        QVERIFY2(vm->sessionsError()->startsWith(u"Couldn't load this schedule's sessions: "_qs),
                 qPrintable(*vm->sessionsError()));
        QVERIFY(!vm->isLoadingSessions());
        // The next load clears it.
        wait(vm->loadSessions());
        QCOMPARE(vm->sessionsError(), std::nullopt);
        QCOMPARE(vm->sessions().size(), 1);
    }

    // ---- Engine events.

    void eventsKeepTheSessionsCurrent()
    {
        // "ev" is the older one, so the load selects it, and the events below count as the
        // selected schedule's or not by that.
        seed({scheduleJson(u"ev"_qs, u"2025-01-01T00:00:00Z"_qs),
              scheduleJson(u"ev-other"_qs, u"2025-01-02T00:00:00Z"_qs)});
        storeSession(u"ev-1"_qs, u"First title"_qs, u"ev"_qs, u""_qs, u"2025-02-01T00:00:00Z"_qs);
        storeSession(u"ev-2"_qs, u"Second"_qs, u"ev"_qs, u""_qs, u"2025-02-02T00:00:00Z"_qs);
        auto vm = model();
        std::unique_ptr<EventStreamClient> stream = openStream();
        vm->startEventSubscription(*stream);
        wait(vm->load());
        wait(vm->loadSessions());
        QCOMPARE(titlesOf(vm->sessions()), (QStringList {u"Second"_qs, u"First title"_qs}));
        // This signal is how the test knows that an event has been dealt with, so that it can
        // check effects, or their absence, without guessing at a delay.
        QSignalSpy handled(vm.get(), &SchedulesViewModel::engineEventHandled);

        // A rename changes the title in place.
        m_stub.controlCall("POST", u"/control/events/session-title"_qs,
                           compact({{u"session_id"_qs, u"ev-1"_qs}, {u"title"_qs, u"Renamed"_qs}}));
        QTRY_VERIFY_WITH_TIMEOUT(handled.size() >= 1, 10000);
        QCOMPARE(titlesOf(vm->sessions()), (QStringList {u"Second"_qs, u"Renamed"_qs}));
        QCOMPARE(vm->sessions()[1].id, u"ev-1"_qs);

        // Not an end phase, or another schedule: nothing.
        m_stub.clearRequests();
        // Emptied before the events are sent, so that the rename above is not counted among them.
        handled.clear();
        m_stub.controlCall("POST", u"/control/runs/schedule"_qs,
                           compact({{u"schedule_id"_qs, u"ev"_qs},
                                    {u"session_id"_qs, u"ev-3"_qs},
                                    {u"phase"_qs, u"started"_qs}}));
        m_stub.controlCall("POST", u"/control/runs/schedule"_qs,
                           compact({{u"schedule_id"_qs, u"ev-other"_qs},
                                    {u"session_id"_qs, u"ev-4"_qs},
                                    {u"phase"_qs, u"succeeded"_qs}}));
        // Both events must have been handled before the next two checks say anything: no pause was
        // started and no request was sent.
        QTRY_VERIFY_WITH_TIMEOUT(handled.size() >= 2, 10000);
        QCOMPARE(m_clock.pendingCalls(), 0);
        QCOMPARE(sessionRequests(), 0);

        // The selected schedule's run ends: its sessions reload 200 ms later.
        storeSession(u"ev-3"_qs, u"Third"_qs, u"ev"_qs, u""_qs, u"2025-02-03T00:00:00Z"_qs);
        handled.clear();
        m_stub.controlCall("POST", u"/control/runs/schedule"_qs,
                           compact({{u"schedule_id"_qs, u"ev"_qs},
                                    {u"session_id"_qs, u"ev-3"_qs},
                                    {u"phase"_qs, u"succeeded"_qs}}));
        // The one pending call is the pause the run's end has started; advancing the clock before
        // it is there would have no effect on it.
        QTRY_COMPARE_WITH_TIMEOUT(m_clock.pendingCalls(), 1, 10000);
        // One millisecond short of the pause. After the last one, 199 + 1 = 200, the reload goes
        // out.
        m_clock.advance(199);
        test::runQueuedWork();
        QCOMPARE(sessionRequests(), 0);
        m_clock.advance(1);
        // For a run that ends, the signal comes only after the pause and the reload, so the new
        // list can be checked straight away.
        QTRY_VERIFY_WITH_TIMEOUT(handled.size() >= 1, 10000);
        QCOMPARE(sessionRequests(), 1);
        // The engine's list again: the rename was announced, not stored.
        QCOMPARE(titlesOf(vm->sessions()),
                 (QStringList {u"Third"_qs, u"Second"_qs, u"First title"_qs}));

        // "partial" and "failed" end runs too.
        for (const QString &phase : {u"partial"_qs, u"failed"_qs}) {
            handled.clear();
            m_stub.controlCall("POST", u"/control/runs/schedule"_qs,
                               compact({{u"schedule_id"_qs, u"ev"_qs},
                                        {u"session_id"_qs, u"ev-3"_qs},
                                        {u"phase"_qs, phase}}));
            QTRY_COMPARE_WITH_TIMEOUT(m_clock.pendingCalls(), 1, 10000);
            m_clock.advance(200);
            QTRY_VERIFY_WITH_TIMEOUT(handled.size() >= 1, 10000);
        }
        // One reload for "succeeded" and one each for "partial" and "failed", counted since the
        // log was emptied before the unrelated events.
        QCOMPARE(sessionRequests(), 3);

        // After the page cancels the task nothing more is handled.
        vm->cancelEventSubscription();
        handled.clear();
        m_stub.controlCall("POST", u"/control/events/session-title"_qs,
                           compact({{u"session_id"_qs, u"ev-2"_qs}, {u"title"_qs, u"Late"_qs}}));
        // There is no signal to wait for when nothing should happen, so the event gets some real
        // time to arrive.
        QTest::qWait(300);
        QCOMPARE(handled.size(), 0);
        QVERIFY(!titlesOf(vm->sessions()).contains(u"Late"_qs));
    }

    void theEventStreamEnding()
    {
        auto vm = model();
        std::unique_ptr<EventStreamClient> stream = openStream();
        vm->startEventSubscription(*stream);
        // Held by shared pointer, so the task can still be asked after the model has moved on to
        // another subscription.
        const std::shared_ptr<SchedulesEventTask> task = vm->eventTask();
        QVERIFY(task && !task->isFinished());
        stream->shutdown();
        QTRY_VERIFY_WITH_TIMEOUT(task->isFinished(), 20000);
        // A loop that ends because its stream did is finished but not cancelled; the two states
        // are kept apart.
        QVERIFY(!task->isCancelled());
        // A second subscription replaces and cancels the first.
        std::unique_ptr<EventStreamClient> another = openStream();
        vm->startEventSubscription(*another);
        const std::shared_ptr<SchedulesEventTask> second = vm->eventTask();
        vm->startEventSubscription(*another);
        QVERIFY(second->isCancelled());
        // Cancelling shows at once, but the loop ends only when it next gets to run, hence the
        // polling.
        QTRY_VERIFY_WITH_TIMEOUT(second->isFinished(), 20000);
    }

    // A subscription cancelled (the page left, or replaced) whose loop has
    // not run since, and then the model goes with no event loop after it (as
    // at quit): the loop still ends, with the model, not never.
    void cancelledLoopsEndWithTheModel()
    {
        auto vm = model();
        std::unique_ptr<EventStreamClient> stream = openStream();
        vm->startEventSubscription(*stream);
        const std::shared_ptr<SchedulesEventTask> replaced = vm->eventTask();
        vm->startEventSubscription(*stream);
        const std::shared_ptr<SchedulesEventTask> left = vm->eventTask();
        vm->cancelEventSubscription();
        QVERIFY(replaced->isCancelled() && left->isCancelled());
        // Cancelling only marks the tasks. No event loop may run between the subscriptions and
        // this check, or the loops could end on their own and the case would be lost.
        QVERIFY(!replaced->isFinished() && !left->isFinished());
        // Destroying the model has to end both loops before it returns, so the checks that follow
        // do not poll.
        vm.reset();
        QVERIFY(replaced->isFinished());
        QVERIFY(left->isFinished());
    }

    // The model going away during the pause: no reload, and the task ends.
    void modelDestroyedDuringThePause()
    {
        seed({scheduleJson(u"gone"_qs, u"2025-01-01T00:00:00Z"_qs)});
        auto vm = model();
        std::unique_ptr<EventStreamClient> stream = openStream();
        vm->startEventSubscription(*stream);
        // Keeps the task alive beyond the model, so its end can be observed.
        const std::shared_ptr<SchedulesEventTask> task = vm->eventTask();
        wait(vm->load());
        m_stub.clearRequests();
        m_stub.controlCall("POST", u"/control/runs/schedule"_qs,
                           compact({{u"schedule_id"_qs, u"gone"_qs},
                                    {u"session_id"_qs, u"g-1"_qs},
                                    {u"phase"_qs, u"succeeded"_qs}}));
        // Shows that the pause is running, so the model is destroyed in the middle of it.
        QTRY_COMPARE_WITH_TIMEOUT(m_clock.pendingCalls(), 1, 10000);
        vm.reset();
        QVERIFY(task->isCancelled());
        // The time the pause was waiting for comes when the model no longer exists; whatever still
        // wakes up must not touch it.
        m_clock.advance(200);
        QTRY_VERIFY_WITH_TIMEOUT(task->isFinished(), 20000);
        // Gives a reload that was wrongly queued the chance to go out before the requests are
        // counted.
        test::runQueuedWork();
        QCOMPARE(sessionRequests(), 0);
        // The ended loop must also have left the stream, which lives on here without the model.
        QCOMPARE(stream->subscriberCount(), 0);
    }

    // ---- The views' face.

    void viewProperties()
    {
        // Carries two optional fields but no broadcast field, so the checks can tell a value that
        // is absent from one that is false.
        QJsonObject slack = scheduleJson(u"view"_qs, u"2025-01-01T00:00:00Z"_qs, u"writer"_qs);
        slack.insert(u"created_from_source"_qs, u"slack"_qs);
        slack.insert(u"stateful"_qs, true);
        seed({slack});
        auto vm = model();
        wait(vm->load());
        // Refers into the model's own list, so nothing may reload while it is in use; the steps
        // below change only the selection and the error.
        const Schedule &first = vm->schedules().first();
        QCOMPARE(first.id, u"view"_qs);
        QCOMPARE(first.createdFromSource, std::optional<QString>(u"slack"_qs));
        QCOMPARE(first.stateful, std::optional<bool>(true));
        QCOMPARE(first.broadcast, std::nullopt);
        QVERIFY(vm->errorForView().isNull());
        // The equal-value rule: writing the same text announces nothing.
        QSignalSpy selection(vm.get(), &SchedulesViewModel::selectedScheduleIDChanged);
        vm->setSelectedScheduleIDText(u"view"_qs);
        QCOMPARE(selection.size(), 0);
        // An empty text from the view stands for no selection and becomes nullopt, not an id of
        // "".
        vm->setSelectedScheduleIDText(QString());
        QCOMPARE(selection.size(), 1);
        QCOMPARE(vm->selectedScheduleID(), std::nullopt);
        QSignalSpy errors(vm.get(), &SchedulesViewModel::errorChanged);
        vm->setError(u"x"_qs);
        vm->setError(u"x"_qs);
        // The first write changes the error from nothing to "x"; the second is equal and announces
        // nothing.
        QCOMPARE(errors.size(), 1);
    }
};

// Sets up a QCoreApplication without a GUI, which is enough for the network and the event loop,
// and which initTestCase() needs for its translations.
QTEST_GUILESS_MAIN(TestSchedulesViewModel)
#include "tst_schedules_view_model.moc"
