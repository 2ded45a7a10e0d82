// The engine's global events in the chat session model: the dispatch and its
// live statuses, the island feed, approvals and questions from the engine,
// run results, schedules, heartbeats and channel messages, skill
// recommendations, share tasks and prompt suggestions. The engine calls and
// the end-to-end cases run against orlo-stub.

#include "ChatModelFixture.h"
#include "RecordingIsland.h"
#include "chat/sharing/SessionShareError.h"
#include "engine/records/DaemonClientError.h"
#include "engine/streams/EventStreamClient.h"
#include "engine/streams/StreamEvent.h"
#include "engine/streams/TurnStream.h"
#include "platform/AppNotifications.h"
#include "platform/SystemSleep.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using namespace vantor::chattest;

namespace {

using E = DaemonEvent;

// The shared fixture with a recording island and notifier attached.
struct Events : Fixture
{
    // Tests read this object directly: the model writes into it through the pointer handed over in
    // the constructor, so its lists show what the island was told, in order of arrival.
    RecordingIsland island;
    RecordingNotifier notifier;

    // The base Fixture is built before this body runs, so model already exists here. Both
    // recorders are attached before a test can dispatch its first event, so nothing the model
    // reports goes unrecorded.
    Events()
    {
        model.setIslandAgentSink(&island);
        model.notifications()->setSystemNotifier(&notifier);
    }
    // Puts a session on screen with "writer" as the selected agent. Tests that never call this
    // leave every session in the background, which is why "s-bg" below lands in the background
    // tables. Agent and session both matter: an error of another agent in the same session, for
    // example, is not shown.
    void on(const QString &sessionID)
    {
        model.setAgents({Model::AgentItem::defaultAgent(), agent(u"writer"_qs)});
        model.setSelectedAgent(agent(u"writer"_qs));
        model.setCurrentSessionID(sessionID);
        model.setIsMessagesViewVisible(true);
    }
    // Hands the event straight to the model's handler on the caller's stack, with no stream or
    // event loop in between. A test can therefore assert on the next line, except for work the
    // model puts on the fixture's clock, which needs clock.advance().
    void dispatch(E::Value value)
    {
        model.engineEvents()->handleDaemonEvent(DaemonEvent {std::move(value)});
    }
};

// Calls off the engine requests made while it is installed whose address
// contains `path`, as a request abandoned by its caller ends.
class RequestCanceller : public QObject
{
public:
    // Finds requests without access to the network manager: a QNetworkReply is created as a child
    // of its manager, so an event filter on the application sees it arrive as a ChildAdded event.
    // Create the canceller before the request starts, or the reply is never noted. Filters on the
    // application object see events of main-thread objects only.
    explicit RequestCanceller(QString path)
        : m_path(std::move(path))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    // Removing the filter by hand ends the recording with the scope, so requests made after the
    // block are left alone.
    ~RequestCanceller() override { QCoreApplication::instance()->removeEventFilter(this); }
    // True once a matching request was out and is now called off.
    bool cancelOne()
    {
        // Makes the call safe to poll: after the first hit it answers true without searching
        // again, so one canceller ends at most one request.
        if (m_cancelled)
            return true;
        // Entries are QPointers because many noted children are gone by now; a destroyed one reads
        // as null and the cast below fails on it. The type is tested here and not in the filter,
        // since the child is a complete QNetworkReply only after its constructor has run.
        for (const QPointer<QObject> &object : std::as_const(m_made)) {
            auto *reply = qobject_cast<QNetworkReply *>(object.data());
            // A finished reply is skipped, because there is nothing left to call off and counting
            // it would report a cancellation that never took place. The path is matched as a
            // substring, so a prefix before the route does no harm.
            if (reply && !reply->isFinished() && reply->url().path().contains(m_path)) {
                // abort() emits finished() before it returns, so code waiting for the reply may
                // run inside this call and create new children, which the filter appends to
                // m_made. The loop must not go on after that, hence the return two lines down.
                reply->abort();
                m_cancelled = true;
                return true;
            }
        }
        // False tells the polling caller that no matching request is out yet; it lets the event
        // loop run and asks again.
        return false;
    }

protected:
    // Observes without consuming: the base implementation returns false, so the watched object
    // still gets its event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ChildAdded is sent from the QObject constructor, when the derived part of the child does
        // not exist yet. Storing the bare pointer is all that can be done with it at this point.
        if (event->type() == QEvent::ChildAdded)
            m_made.append(static_cast<QChildEvent *>(event)->child());
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_path;
    // Holds every child noted in the application while the filter is installed, not just replies.
    // The guarded pointers turn null when their objects die, so old entries stay in the list
    // without dangling.
    QList<QPointer<QObject>> m_made;
    bool m_cancelled = false;
};

// Leaves args and isError at their defaults; tests that need them set them on the result. Without
// a use id the model has no id to match reports by, and a later report of the same tool then finds
// its running row by name.
E::ToolStatus tool(const QString &session, const QString &name, const QString &status,
                   const std::optional<QString> &useID = std::nullopt)
{
    E::ToolStatus t;
    t.name = name;
    t.status = status;
    t.toolUseId = useID;
    t.sessionID = session;
    return t;
}

// Agent and tool are fixed, so the card's label can be predicted: "writer wants to run bash".
// Leaving out the source stands for a request of the app itself, while a channel name such as
// "slack" changes who is told about it.
E::ApprovalRequest approval(const QString &requestID, const std::optional<QString> &session,
                            const std::optional<QString> &source = std::nullopt)
{
    E::ApprovalRequest a;
    a.requestID = requestID;
    a.sessionID = session;
    a.agent = u"writer"_qs;
    a.tool = u"bash"_qs;
    a.args = u"{}"_qs;
    a.source = source;
    return a;
}

// Carries just the routing fields. The tests using it look at where the card goes and who is told,
// not at the question's text.
E::QuestionRequest question(const QString &requestID, const std::optional<QString> &session,
                            const std::optional<QString> &source = std::nullopt)
{
    E::QuestionRequest q;
    q.requestID = requestID;
    q.sessionID = session;
    q.source = source;
    return q;
}

// Builds an offer that is still open. The expiry is written as UTC text in whole seconds, so the
// fraction is dropped: 60 seconds after 12:00:00.700 becomes 12:01:00Z, 59.3 seconds away.
// Advancing the clock by the full interval therefore reaches the expiry for certain.
SkillRecommendation recommendation(const QString &id, const QString &session,
                                   const QDateTime &expiresAt)
{
    SkillRecommendation r;
    r.schemaVersion = 1;
    r.recommendationID = id;
    r.sessionID = session;
    r.state = u"offered"_qs;
    r.continuationToken = u"token-1"_qs;
    r.expiresAt = expiresAt.toUTC().toString(Qt::ISODate);
    return r;
}

// Keeps order and duplicates, so comparing the result with an expected list also catches a card
// inserted twice or in the wrong place.
QStringList messageIDs(const QList<Message> &messages)
{
    QStringList out;
    for (const Message &m : messages)
        out.append(m.id);
    return out;
}

QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

// One stub engine process serves the whole run, while tests that need a model build their own
// Events. Model state, recorders and the fixture's clock thus start fresh per test and per data
// row, and what the engine holds is reset in init().
class TestGlobalEvents : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;

    // A stored session the stand-in engine knows.
    void seedSession(const QString &id, const QString &title)
    {
        // Goes through the stub's control port and not through the model, so the model learns
        // nothing of the session from this call. Sharing needs it: a session unknown to the engine
        // ends in the notFound state.
        m_stub->controlCall("POST", u"/control/sessions"_qs,
                            QJsonDocument(QJsonObject {{u"id"_qs, id}, {u"title"_qs, title}})
                                    .toJson(QJsonDocument::Compact));
    }
    void emitEvent(const QString &name, const QJsonObject &data)
    {
        // The event comes back over the engine's event stream, so it reaches a model only through
        // a started and subscribed client. It arrives some time after this call, and the caller
        // has to wait for its effect.
        m_stub->controlCall("POST", u"/control/events/emit"_qs,
                            QJsonDocument(QJsonObject {{u"event"_qs, name}, {u"data"_qs, data}})
                                    .toJson(QJsonDocument::Compact));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        // The port is known only once the stub runs, so this follows start(). It has to be set
        // before a test builds an engine client without an address, such as the DaemonClient in
        // engineEventsReachTheModel.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
    }
    // Qt Test calls this before each test function and each data row. The process is started once,
    // so this reset is what keeps scripted turns and prepared failures of one test out of the
    // next.
    void init() { m_stub->reset(); }
    void cleanupTestCase()
    {
        m_stub.reset();
        // The variable belongs to the whole process, and after the stub is gone its port leads
        // nowhere.
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    // ---- Live status of sessions and the island feed.

    void runStatusGivesRunStates_data()
    {
        // The expected column packs the state and its number into one string, such as "soft:42",
        // so a failed comparison shows both at once.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("expected");
        QTest::newRow("soft idle with seconds")
                << u"idle_soft"_qs << u"idle for 42s"_qs << u"soft:42"_qs;
        // The text does contain a number, 12, but not in the "for 42s" form, so the elapsed time
        // falls back to 0. This keeps the parser from taking any number it meets.
        QTest::newRow("soft idle without match")
                << u"idle_soft"_qs << u"waiting 12s"_qs << u"soft:0"_qs;
        QTest::newRow("hard idle") << u"idle_hard"_qs << QString() << u"hard"_qs;
        // The attempt is the first number, 3, and not the total of 5. Without a number, as in the
        // next row, a retry counts as attempt 1.
        QTest::newRow("retry with attempt")
                << u"llm_retry"_qs << u"attempt 3 of 5"_qs << u"retry:3"_qs;
        QTest::newRow("retry without attempt") << u"llm_retry"_qs << u"again"_qs << u"retry:1"_qs;
        QTest::newRow("compaction started")
                << u"compaction_started"_qs << QString() << u"compacting"_qs;
        // Codes are matched by exact case. A capitalised one is treated like an unknown code and
        // gives the plain active state.
        QTest::newRow("capitalised compaction")
                << u"Compaction_started"_qs << QString() << u"active"_qs;
        QTest::newRow("unknown code") << u"thinking"_qs << QString() << u"active"_qs;
    }
    void runStatusGivesRunStates()
    {
        QFETCH(QString, code);
        QFETCH(QString, detail);
        QFETCH(QString, expected);
        Events f;
        // No session is on screen here, so the status is stored in the background table under
        // "s-bg".
        f.dispatch(E::RunStatus {code, detail, u"s-bg"_qs});
        // The state is copied out of the temporary that value() returns. The std::get_if pointers
        // below need this local copy to point into.
        const auto state = f.model.engineEvents()
                                   ->backgroundStreamingStatuses()
                                   .value(u"s-bg"_qs)
                                   .runState.value;
        QString got;
        // Turns the variant back into the table's string form. Alternatives without a branch of
        // their own read as "active", so a row expecting that proves just that none of the four
        // named states was set.
        if (const auto *soft = std::get_if<Model::RunState::SoftIdle>(&state))
            got = u"soft:"_qs + QString::number(soft->baseElapsed);
        else if (std::holds_alternative<Model::RunState::HardIdle>(state))
            got = u"hard"_qs;
        else if (const auto *retry = std::get_if<Model::RunState::Retrying>(&state))
            got = u"retry:"_qs + QString::number(retry->attempt);
        else if (std::holds_alternative<Model::RunState::Compacting>(state))
            got = u"compacting"_qs;
        else
            got = u"active"_qs;
        QCOMPARE(got, expected);
    }

    void idleNeverReplacesCompacting()
    {
        Events f;
        // Compaction has priority over idling: both idle reports that follow leave the state
        // alone, though each would replace an ordinary running state.
        f.dispatch(E::RunStatus {u"compaction_started"_qs, {}, u"s-bg"_qs});
        f.dispatch(E::RunStatus {u"idle_soft"_qs, u"for 3s"_qs, u"s-bg"_qs});
        f.dispatch(E::RunStatus {u"idle_hard"_qs, {}, u"s-bg"_qs});
        QVERIFY(std::holds_alternative<Model::RunState::Compacting>(
                f.model.engineEvents()
                        ->backgroundStreamingStatuses()
                        .value(u"s-bg"_qs)
                        .runState.value));
        // The finish report has to come first. Once it has released the compacting state, the same
        // hard idle that was ignored above takes effect.
        f.dispatch(E::RunStatus {u"compaction_finished"_qs, {}, u"s-bg"_qs});
        f.dispatch(E::RunStatus {u"idle_hard"_qs, {}, u"s-bg"_qs});
        QVERIFY(std::holds_alternative<Model::RunState::HardIdle>(
                f.model.engineEvents()
                        ->backgroundStreamingStatuses()
                        .value(u"s-bg"_qs)
                        .runState.value));
    }

    void backgroundProgressCreatesStatusOncePerChange()
    {
        Events f;
        // The first report for an unknown session creates its status: 3 of 10 steps, a line of
        // activity text, and one update to the island.
        f.dispatch(E::CloudProgress {3, 10, u"s-bg"_qs});
        const Model::StreamingStatus status =
                f.model.engineEvents()->backgroundStreamingStatuses().value(u"s-bg"_qs);
        QCOMPARE(status.taskProgress->completed, 3);
        QCOMPARE(status.taskProgress->total, 10);
        QVERIFY(!status.activityLine.isEmpty());
        QCOMPARE(f.island.updates.size(), 1);
        QCOMPARE(f.island.updates.at(0).taskCompleted, 3);
        // The progress report names no agent, so the owner passed to the island is no more than a
        // guess and is marked so. A schedule run, which names its agent, is sent as authoritative.
        QVERIFY(!f.island.updates.at(0).ownerIsAuthoritative);
        // The same report again changes nothing and publishes nothing.
        f.dispatch(E::CloudProgress {3, 10, u"s-bg"_qs});
        QCOMPARE(f.island.updates.size(), 1);
        // Progress without a session is dropped.
        f.dispatch(E::CloudProgress {1, 2, std::nullopt});
        // Still the one entry for "s-bg": the report without a session neither created an entry
        // nor changed the count.
        QCOMPARE(f.model.engineEvents()->backgroundStreamingStatuses().size(), 1);
    }

    void toolEventsFoldIntoTheToolList()
    {
        Events f;
        // The same report twice, with the same use id "t1": the second one updates the existing
        // row, so the list stays at one.
        f.dispatch(tool(u"s-bg"_qs, u"grep"_qs, u"running"_qs, u"t1"_qs));
        f.dispatch(tool(u"s-bg"_qs, u"grep"_qs, u"running"_qs, u"t1"_qs));
        QCOMPARE(f.model.engineEvents()
                         ->backgroundStreamingStatuses()
                         .value(u"s-bg"_qs)
                         .toolStatuses.size(),
                 1);
        // A denied completion with empty arguments keeps the old ones.
        E::ToolStatus running = tool(u"s-bg"_qs, u"bash"_qs, u"running"_qs);
        // This call has no use id. The completion below is matched to it by tool name, which is
        // why the list holds two rows afterwards, grep and bash, and not three.
        running.args = u"ls"_qs;
        f.dispatch(running);
        E::ToolStatus failed = tool(u"s-bg"_qs, u"bash"_qs, u"completed"_qs);
        // A completed report with the error flag set is what becomes the denied status; the word
        // "completed" alone gives a finished row.
        failed.isError = true;
        failed.args = QString();
        f.dispatch(failed);
        const auto tools = f.model.engineEvents()
                                   ->backgroundStreamingStatuses()
                                   .value(u"s-bg"_qs)
                                   .toolStatuses;
        // Rows keep their order of arrival: grep at index 0, still running, and bash at index 1,
        // now denied.
        QCOMPARE(tools.size(), 2);
        QCOMPARE(tools.at(1).status, Model::ToolRunStatus::denied);
        QCOMPARE(tools.at(1).args, u"ls"_qs);
        // The island names the newest running tool, with its arguments.
        QCOMPARE(f.island.updates.last().detail, u"grep"_qs);
        // grep is still running, but read started later and takes its place on the island. With
        // arguments the detail joins name and arguments with a middle dot.
        E::ToolStatus reading = tool(u"s-bg"_qs, u"read"_qs, u"running"_qs);
        reading.args = u"notes.md"_qs;
        f.dispatch(reading);
        QCOMPARE(f.island.updates.last().detail, u"read · notes.md"_qs);
        // A finished report of a tool never seen running adds a finished row.
        f.dispatch(tool(u"s-bg"_qs, u"write"_qs, u"completed"_qs, u"t9"_qs));
        // The same id reported as running after it has finished does not reopen the finished row
        // but adds a new one. That makes five: grep, bash, read, the finished write and the
        // running write.
        f.dispatch(tool(u"s-bg"_qs, u"write"_qs, u"running"_qs, u"t9"_qs));
        QCOMPARE(f.model.engineEvents()
                         ->backgroundStreamingStatuses()
                         .value(u"s-bg"_qs)
                         .toolStatuses.size(),
                 5);
        // Work plans have their own event.
        f.dispatch(tool(u"s-bg"_qs, u"set_work_plan"_qs, u"running"_qs));
        // The count stays at five, so a work plan reported as a tool is not listed.
        QCOMPARE(f.model.engineEvents()
                         ->backgroundStreamingStatuses()
                         .value(u"s-bg"_qs)
                         .toolStatuses.size(),
                 5);
        // A browser tool with an unknown word only sets the browser flag.
        f.dispatch(tool(u"s-bg"_qs, u"playwright_click"_qs, u"queued"_qs));
        // "queued" is not a status the list knows, so no row is added. The flag depends on the
        // tool's name and is set all the same.
        const auto status = f.model.engineEvents()->backgroundStreamingStatuses().value(u"s-bg"_qs);
        QCOMPARE(status.toolStatuses.size(), 5);
        QVERIFY(status.browserToolUsedThisTurn);
    }

    void liveListsStayBounded()
    {
        Events f;
        // The names differ and there are no use ids, so each report adds a row. The 501st pushes
        // out the oldest, t0, and the list then begins with t1.
        for (int i = 0; i < 501; ++i)
            f.dispatch(tool(u"s-bg"_qs, u"t"_qs + QString::number(i), u"running"_qs));
        auto tools = f.model.engineEvents()
                             ->backgroundStreamingStatuses()
                             .value(u"s-bg"_qs)
                             .toolStatuses;
        QCOMPARE(tools.size(), 500);
        QCOMPARE(tools.first().name, u"t1"_qs);
        // The same bound for cloud agents: 501 distinct ids, a0 dropped, a1 first.
        for (int i = 0; i < 501; ++i)
            f.dispatch(E::CloudAgent {u"a"_qs + QString::number(i), u"started"_qs, std::nullopt,
                                      u"s-bg"_qs});
        const auto agents =
                f.model.engineEvents()->backgroundStreamingStatuses().value(u"s-bg"_qs).cloudAgents;
        QCOMPARE(agents.size(), 500);
        QCOMPARE(agents.first().agentID, u"a1"_qs);
        // Twenty background statuses at most.
        for (int i = 0; i < 25; ++i)
            f.dispatch(E::CloudProgress {1, 2, u"s"_qs + QString::number(i)});
        // "s-bg" is in the table already, so 25 more sessions make 26. Six must leave, oldest
        // first: "s-bg" and then s0 to s4. That is why s4 is the one checked.
        QCOMPARE(f.model.engineEvents()->backgroundStreamingStatuses().size(), 20);
        QVERIFY(!f.model.engineEvents()->backgroundStreamingStatuses().contains(u"s4"_qs));
    }

    void sessionOnScreenRefreshesInsteadOfListingTools()
    {
        Events f;
        f.on(u"s1"_qs);
        // While the app itself is sending, a global tool event for the session on screen must not
        // create a status; the turn's own stream is responsible for it.
        f.model.setIsSending(true);
        f.dispatch(tool(u"s1"_qs, u"bash"_qs, u"running"_qs));
        QVERIFY(!f.model.streamingStatus());
        f.model.setIsSending(false);
        // With nothing being sent, the event shows that the session is busy. The status has the
        // browser flag but no tool rows and no owner, because the details come from refreshing the
        // session and not from this event.
        f.dispatch(tool(u"s1"_qs, u"browser_open"_qs, u"running"_qs));
        QVERIFY(f.model.streamingStatus());
        QVERIFY(f.model.streamingStatus()->toolStatuses.isEmpty());
        QVERIFY(f.model.streamingStatus()->browserToolUsedThisTurn);
        QCOMPARE(f.model.streamingStatus()->ownerSessionID, std::nullopt);
        QVERIFY(f.model.engineEvents()->backgroundProcessing());
        // Assistant text gives a status owned by the session.
        f.model.setStreamingStatus(std::nullopt);
        f.dispatch(E::AssistantText {u"Thinking"_qs, std::nullopt, u"s1"_qs});
        QCOMPARE(f.model.streamingStatus()->ownerSessionID, u"s1"_qs);
        // A cloud report changes an existing status on screen and names the owner.
        f.dispatch(E::CloudProgress {1, 4, u"s1"_qs});
        QCOMPARE(f.model.streamingStatus()->taskProgress->total, 4);
        // Not one event of the session on screen has left an entry in the background table. A
        // session is tracked in one place or the other, not in both.
        QVERIFY(f.model.engineEvents()->backgroundStreamingStatuses().isEmpty());
    }

    void ownTurnStreamKeepsItsEvents()
    {
        Events f;
        f.on(u"s1"_qs);
        // A status has to exist beforehand: the plan and the usage below are checked as changes to
        // it, and with none the test would dereference an empty optional.
        f.model.setStreamingStatus(Model::StreamingStatus {});
        // Notes an event of the turn's own stream under the conversation's scope key, "session:"
        // and the id. For a while after such an event the stream counts as live.
        f.model.noteForegroundStreamEvent(u"session:s1"_qs);
        // The window is 2000 ms with the end excluded: at 1900 the stream is live, and the 100 ms
        // added further down bring it to exactly 2000, where it no longer is.
        f.clock.advance(1900);
        QVERIFY(f.model.isForegroundStreamLive(u"s1"_qs));
        QVERIFY(!f.model.isForegroundStreamLive(u"s2"_qs));
        // The own stream is live and brings its own plan, so the global copy is dropped. Applying
        // both would show the same plan twice.
        f.dispatch(E::CloudPlan {u"research"_qs, u"plan"_qs, true, u"s1"_qs});
        QVERIFY(!f.model.streamingStatus()->pendingPlan);
        // Usage is applied even while the own stream is live.
        f.dispatch(E::Usage {5, 6, 0, 0, 0.1, 1, u"m"_qs, u"s1"_qs});
        QCOMPARE(f.model.streamingStatus()->usage->outputTokens, 6);
        f.clock.advance(100);
        QVERIFY(!f.model.isForegroundStreamLive(u"s1"_qs));
        // A token of the key counts at any age; another key does not.
        f.model.streamRegistry()->setStreamingToken(u"session:s1"_qs, QUuid::createUuid());
        QVERIFY(f.model.isForegroundStreamLive(u"s1"_qs));
        f.model.streamRegistry()->setStreamingToken(u"session:s1"_qs, std::nullopt);
        // Liveness belongs to one key. A fresh event of another conversation must not make this
        // one look live, or its global events would be lost.
        f.model.noteForegroundStreamEvent(u"session:other"_qs);
        QVERIFY(!f.model.isForegroundStreamLive(u"s1"_qs));
    }

    void islandOwnerFallsBackToTheRememberedScope()
    {
        Events f;
        // An event that names its agent does two things: it tells the island the owner, and it
        // stores the owner for later events of the session that name none.
        f.dispatch(E::AssistantText {u"hi"_qs, u"writer"_qs, u"s-bg"_qs});
        QCOMPARE(f.island.updates.last().agent, u"writer"_qs);
        // Events without an agent take the remembered one.
        f.dispatch(E::CloudProgress {1, 3, u"s-bg"_qs});
        QCOMPARE(f.island.updates.last().agent, u"writer"_qs);
        // "default" in any case is no explicit owner, and it is remembered as
        // the default agent's session.
        f.dispatch(E::AssistantText {u"again"_qs, u" DEFAULT "_qs, u"s-bg"_qs});
        QCOMPARE(f.island.updates.last().agent, std::nullopt);
        QCOMPARE(f.island.updates.last().line, u"again"_qs);
    }

    // ---- Suggestions, titles and deliverables.

    void suggestionsTitlesAndDeliverables()
    {
        Events f;
        // Only a truly empty suggestion is dropped. The single blank sent next is stored as it is,
        // so the check is for emptiness and the text is not trimmed.
        f.dispatch(E::SuggestionReady {u"s1"_qs, u"writer"_qs, QString()});
        QVERIFY(f.island.suggestedReplies.isEmpty());
        f.dispatch(E::SuggestionReady {u"s1"_qs, u"writer"_qs, u" "_qs});
        QCOMPARE(f.model.starterPrompts()->sessionPromptSuggestions().value(u"session:s1"_qs),
                 u" "_qs);
        QCOMPARE(f.island.suggestedReplies.size(), 1);

        // The sidebar has to hold s1 beforehand, because a title update changes the row that is
        // there. The lambda is called on the spot and merely builds the pager.
        f.model.sidebarSessions()->setSidebarSessionPager([] {
            SidebarSessionPager pager;
            pager.sessions = {session(u"s1"_qs, u"Old"_qs)};
            return pager;
        }());
        f.on(u"s1"_qs);
        f.dispatch(E::SessionTitleUpdated {u"s1"_qs, u"Trip plan"_qs});
        QCOMPARE(f.model.currentSessionTitle(), u"Trip plan"_qs);
        QCOMPARE(f.model.sidebarSessions()->sidebarSessionPager().sessions.first().title,
                 u"Trip plan"_qs);
        // For titles blank does count as empty, unlike for suggestions: two spaces leave "Trip
        // plan" in place.
        f.dispatch(E::SessionTitleUpdated {u"s1"_qs, u"  "_qs});
        QCOMPARE(f.model.currentSessionTitle(), u"Trip plan"_qs);

        // Only a canonical absolute path of a regular file becomes a link.
        QFile file(f.dir.filePath(u"report.png"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        // The temporary directory may itself be reached through a symbolic link, so the path must
        // be resolved before it is sent. canonicalFilePath() gives an empty string for a missing
        // file, which is why the file is written first.
        const QString path = QFileInfo(file).canonicalFilePath();
        E::Deliverable d;
        d.sessionID = u"s1"_qs;
        d.id = u"d1"_qs;
        d.path = path;
        d.title = u"Report"_qs;
        d.mime = u"image/png"_qs;
        // Four ways to fail: a relative path, an absolute one that goes through "..", a directory,
        // and a file that does not exist. The second names the real file, so the spelling of the
        // path alone is what rejects it.
        const QStringList rejectedPaths {u"report.png"_qs,
                                         QString(f.dir.path() + u"/../"_qs
                                                 + QFileInfo(f.dir.path()).fileName()
                                                 + u"/report.png"_qs),
                                         f.dir.path(), f.dir.filePath(u"missing.png"_qs)};
        for (const QString &bad : rejectedPaths) {
            E::Deliverable rejected = d;
            rejected.path = bad;
            f.dispatch(rejected);
        }
        // The tick counts accepted reports, so zero shows that none of the four got as far as
        // being stored.
        QCOMPARE(f.model.deliverables()->deliverableTick(), 0);
        // The newest message on screen is what an arriving deliverable is tied to, so it has to be
        // there before the dispatch.
        f.model.setMessages({message(u"s1-3"_qs, u"Here it is"_qs)});
        f.dispatch(d);
        QCOMPARE(f.model.deliverables()->deliverableTick(), 1);
        QList<SessionResource> live = f.model.deliverables()->currentLiveDeliverables();
        QCOMPARE(live.size(), 1);
        QCOMPARE(live.first().kind, SessionResource::Kind::image);
        QCOMPARE(live.first().messageID, u"s1-3"_qs);
        QCOMPARE(QUrl(live.first().url).toLocalFile(), path);
        // A repeat keeps the message it was tied to; a new id appends.
        f.model.setMessages({});
        // The kind follows the leading type. "image/png" after the semicolon is a mere parameter,
        // so the repeat turns the entry from an image into a file.
        d.mime = u"text/plain; image/png"_qs;
        f.dispatch(d);
        d.id = u"d2"_qs;
        f.dispatch(d);
        live = f.model.deliverables()->currentLiveDeliverables();
        // The repeat of d1 replaced its entry in place and d2 was added, so there are two entries.
        // The tick counts reports and not entries: one before and two now make three.
        QCOMPARE(live.size(), 2);
        QCOMPARE(live.first().messageID, u"s1-3"_qs);
        QCOMPARE(live.first().kind, SessionResource::Kind::file);
        QCOMPARE(f.model.deliverables()->deliverableTick(), 3);
    }

    // ---- Approvals and questions from the engine.

    void approvalCardsGoWhereTheRequestWaits()
    {
        Events f;
        f.on(u"s1"_qs);
        f.dispatch(approval(u"r1"_qs, u"s1"_qs));
        // A repeated request is known by its id: one card, one island approval, and no second
        // entry for the waiting row.
        f.dispatch(approval(u"r1"_qs, u"s1"_qs));
        QCOMPARE(messageIDs(f.model.messages()), QStringList {u"approval-r1"_qs});
        QCOMPARE(f.model.messages().first().agentAction->label, u"writer wants to run bash"_qs);
        QCOMPARE(f.island.approvals.size(), 1);
        // The user is looking at the conversation, so a system notification would tell them
        // nothing new.
        QVERIFY(f.notifier.posted.isEmpty());
        QVERIFY(f.model.engineEvents()->awaitingApprovalRowIDs().contains(u"s1"_qs));
        // The dispatch never adds to the decisions being posted.
        QVERIFY(f.model.requestAnswers()->pendingApprovalRequestIDs().isEmpty());

        // Another session: its saved state, the island and a notification.
        f.island.playsSounds = true;
        // The island announces sounds of its own now, so the notification for s2 is posted
        // silently; two sounds for one request would be too many.
        f.dispatch(approval(u"r2"_qs, u"s2"_qs));
        // The card cannot go on screen, so it is kept in the saved state of s2 and appears when
        // that conversation is opened.
        QCOMPARE(messageIDs(f.model.savedLiveStates()
                                    ->inFlightSessionStates()
                                    .value(u"session:s2"_qs)
                                    .messages),
                 QStringList {u"approval-r2"_qs});
        QCOMPARE(f.notifier.posted.size(), 1);
        QCOMPARE(f.notifier.posted.first().identifier, u"approval-r2"_qs);
        QCOMPARE(f.notifier.posted.first().sound, platform::NotificationRequest::Sound::none);
        QCOMPARE(f.notifier.posted.first().userInfo.value(u"sessionID"_qs), u"s2"_qs);
        QCOMPARE(f.notifier.unreadMarks, 1);

        // A channel's approval: a card, but no island and no notification.
        f.dispatch(approval(u"r3"_qs, u"s3"_qs, u"slack"_qs));
        // For approvals the app's own source is matched by exact case. The capitalised spelling
        // counts as a channel and is handled like "slack". Questions are more lenient, as
        // questionsAndResolutions shows.
        f.dispatch(approval(u"r4"_qs, u"s3"_qs, u"Dadeziz"_qs));
        QVERIFY(f.model.savedLiveStates()->inFlightSessionStates().contains(u"session:s3"_qs));
        // Both counts are unchanged: the two island approvals are r1 and r2, and the one
        // notification is r2's.
        QCOMPARE(f.island.approvals.size(), 2);
        QCOMPARE(f.notifier.posted.size(), 1);

        // Without a session it is shown only beside a live turn (here the
        // undecided card r1 on screen).
        f.dispatch(approval(u"r5"_qs, std::nullopt));
        QVERIFY(f.model.containsMessage(u"approval-r5"_qs));
        // Removing the cards also removes the sign of a live turn, since r1 was what stood for it.
        // The next request without a session then has nowhere to go and is dropped.
        f.model.setMessages({});
        f.dispatch(approval(u"r6"_qs, std::nullopt));
        QVERIFY(!f.model.containsMessage(u"approval-r6"_qs));
    }

    void approvalOfTheOwnTurnIsNotShownTwice()
    {
        Events f;
        f.on(u"s1"_qs);
        // The turn's own stream has already shown this request. The global copy finds the card by
        // request id and adds neither a second card nor an island entry.
        f.model.setMessages({approvalCard(u"r1"_qs)});
        f.dispatch(approval(u"r1"_qs, u"s1"_qs));
        QCOMPARE(f.model.messages().size(), 1);
        QVERIFY(f.island.approvals.isEmpty());
        // Without a session, a live turn on screen places it.
        f.model.setIsStreamActive(true);
        f.dispatch(approval(u"r9"_qs, std::nullopt));
        QVERIFY(f.model.containsMessage(u"approval-r9"_qs));
        // The island needs some session to file the request under, so one is made up from the
        // request id: "request-" and "r9".
        QCOMPARE(f.island.approvals.last().sessionID, u"request-r9"_qs);
    }

    // The global copy of a new task's request can come before its turn names
    // the session: no notification for the task on screen, one for another.
    void requestsBeforeANewTaskNamesItsSession()
    {
        Events f;
        f.on(u"s1"_qs);
        // A turn is running but its session is not known yet. A request for s1 may belong to it or
        // to another conversation, so the decision to notify is put off.
        f.model.setCurrentSessionID(std::nullopt);
        f.model.setIsStreamActive(true);
        f.dispatch(approval(u"r1"_qs, u"s1"_qs));
        f.dispatch(question(u"q1"_qs, u"s1"_qs));
        // The running turn turns out to be s1, the session of both requests. When the delay ends
        // they are in view and nothing is posted.
        f.model.setCurrentSessionID(u"s1"_qs);
        f.clock.advance(DaemonChatViewModel::kUnnamedTurnNotificationDelayMs);
        QVERIFY(f.notifier.posted.isEmpty());

        // The turn on screen names another session: the request is out of view.
        f.model.setCurrentSessionID(std::nullopt);
        f.dispatch(approval(u"r2"_qs, u"s2"_qs));
        // Still silent at this point: the notification is postponed, not dropped, and is decided
        // when the delay runs out.
        QVERIFY(f.notifier.posted.isEmpty());
        // The turn names s3 while the request belongs to s2. At the end of the delay the request
        // counts as out of view and its notification goes out.
        f.model.setCurrentSessionID(u"s3"_qs);
        f.clock.advance(DaemonChatViewModel::kUnnamedTurnNotificationDelayMs);
        QCOMPARE(f.notifier.posted.size(), 1);
        QCOMPARE(f.notifier.posted.first().identifier, u"approval-r2"_qs);

        // Decided in the meantime: nothing to tell.
        f.model.setCurrentSessionID(std::nullopt);
        f.dispatch(approval(u"r4"_qs, u"s4"_qs));
        // Resolved before the delay ends. The postponed check looks at whether the request is
        // still waiting, so the count stays at one.
        f.dispatch(E::ApprovalResolved {u"r4"_qs, u"allow"_qs, u"dadeziz"_qs});
        f.clock.advance(DaemonChatViewModel::kUnnamedTurnNotificationDelayMs);
        QCOMPARE(f.notifier.posted.size(), 1);

        // A named turn on screen: another session's request is told at once.
        f.model.setCurrentSessionID(u"s1"_qs);
        // The turn on screen has a name now, so it is known at once that s5 is another
        // conversation. The second notification comes without advancing the clock.
        f.dispatch(approval(u"r5"_qs, u"s5"_qs));
        QCOMPARE(f.notifier.posted.size(), 2);
    }

    void questionsAndResolutions()
    {
        Events f;
        f.on(u"s1"_qs);
        // Shown without a session and without a turn; a capitalised source is
        // still the app's own for questions.
        f.dispatch(question(u"q1"_qs, std::nullopt, u"Dadeziz"_qs));
        QVERIFY(f.model.containsMessage(u"question-q1"_qs));
        QCOMPARE(f.island.interactions.size(), 1);
        // A question from a channel gets its card in the saved state of s2, while the island and
        // the notifier hear nothing: the channel is where it will be answered.
        f.dispatch(question(u"q2"_qs, u"s2"_qs, u"slack"_qs));
        QVERIFY(f.model.savedLiveStates()->inFlightSessionStates().contains(u"session:s2"_qs));
        QCOMPARE(f.island.interactions.size(), 1);
        QVERIFY(f.notifier.posted.isEmpty());

        // A background status of s2 goes with its last request.
        f.dispatch(E::CloudProgress {1, 2, u"s2"_qs});
        f.dispatch(approval(u"r2"_qs, u"s2"_qs));
        f.dispatch(E::QuestionResolved {u"q2"_qs, u"answer"_qs, u"slack"_qs, std::nullopt});
        // q2 is settled but r2 still waits, so the status must stay; removing it here would make a
        // waiting conversation look idle.
        QVERIFY(f.model.engineEvents()->backgroundStreamingStatuses().contains(u"s2"_qs));
        f.dispatch(E::ApprovalResolved {u"r2"_qs, u"allow"_qs, u"dadeziz"_qs});
        QVERIFY(!f.model.engineEvents()->backgroundStreamingStatuses().contains(u"s2"_qs));
        // Answered elsewhere: the cards stay, answered, with the decision the
        // engine reports.
        QCOMPARE(messageIDs(f.model.savedLiveStates()
                                    ->inFlightSessionStates()
                                    .value(u"session:s2"_qs)
                                    .messages),
                 (QStringList {u"question-q2"_qs, u"approval-r2"_qs}));
        QCOMPARE(f.model.requestAnswers()->approvalDecisions().value(u"r2"_qs), u"allow"_qs);
        QVERIFY(f.model.requestAnswers()->resolvedRequestIDs().contains(u"r2"_qs));
        QVERIFY(!f.model.engineEvents()->awaitingApprovalRowIDs().contains(u"s2"_qs));
        // The island is told of q2 as well, though it never showed that question. The order is
        // that of the resolutions.
        QCOMPARE(f.island.resolvedRequests, (QStringList {u"q2"_qs, u"r2"_qs}));
        // Resolved requests are never shown again.
        f.dispatch(question(u"q2"_qs, u"s2"_qs));
        f.dispatch(approval(u"r2"_qs, u"s2"_qs));
        QCOMPARE(f.model.savedLiveStates()
                         ->inFlightSessionStates()
                         .value(u"session:s2"_qs)
                         .messages.size(),
                 2);
    }

    // An engine started again asks nothing of what the one before it
    // asked: every request of every conversation waits no longer, each
    // card goes, each row and the island stop waiting, and each is told
    // settled once; a late repeat of one shows nothing.
    void engineStartedAgainWithdrawsEveryRequest()
    {
        Events f;
        // The three requests lie in different places: r1 on screen, r2 and q3 in saved states of
        // conversations in the background. Withdrawing has to reach all of them.
        f.on(u"s1"_qs);
        f.dispatch(approval(u"r1"_qs, u"s1"_qs));
        f.dispatch(approval(u"r2"_qs, u"s2"_qs));
        f.dispatch(question(u"q3"_qs, u"s3"_qs));
        QCOMPARE(f.model.engineEvents()->awaitingApprovalRowIDs().size(), 3);
        // Attached after the requests came in, so it records nothing but what the withdrawal
        // itself settles.
        QSignalSpy settled(f.model.engineEvents(), &ChatEngineEvents::requestSettled);
        f.model.engineEvents()->withdrawAllRequests();
        QVERIFY(f.model.engineEvents()->awaitingApprovalRowIDs().isEmpty());
        QVERIFY(!f.model.containsMessage(u"approval-r1"_qs));
        for (const QString &key : {u"session:s2"_qs, u"session:s3"_qs}) {
            const auto saved = f.model.savedLiveStates()->inFlightSessionStates().value(key);
            // Passes as well when the whole saved state is gone, since value() then gives an empty
            // one. What counts is that no request card is left behind.
            QVERIFY(std::none_of(saved.messages.cbegin(), saved.messages.cend(),
                                 [](const Message &m) { return m.agentAction.has_value(); }));
        }
        QStringList told;
        for (const QList<QVariant> &args : settled)
            told.append(args.at(0).toString());
        // Comparing the whole list proves both that each request is settled once and that the
        // order holds. The island gets the same list.
        QCOMPARE(told, (QStringList {u"r1"_qs, u"r2"_qs, u"q3"_qs}));
        QCOMPARE(f.island.resolvedRequests, (QStringList {u"r1"_qs, u"r2"_qs, u"q3"_qs}));
        // Withdrawn ids count as settled, so an event of the old engine that arrives late cannot
        // bring a card back or mark a row as waiting.
        f.dispatch(approval(u"r1"_qs, u"s1"_qs));
        f.dispatch(question(u"q3"_qs, u"s3"_qs));
        QVERIFY(f.model.engineEvents()->awaitingApprovalRowIDs().isEmpty());
        QVERIFY(!f.model.containsMessage(u"approval-r1"_qs));
    }

    void approvalNoticesArePlainText_data()
    {
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<std::optional<QString>>("tool");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        // The tool's name contains format placeholders on purpose. They must come out unchanged,
        // so the name is not run through a second round of formatting. The engine's message "m" is
        // not used, as this code has a text of its own.
        QTest::newRow("persist failed") << std::optional<QString>(u"persist_failed"_qs)
                                        << std::optional<QString>(u"bash %1 %@"_qs) << u"m"_qs
                                        << u"bash %1 %@ allowed for this session, but saving to "
                                           "config failed — you may be asked again after a "
                                           "daemon restart."_qs;
        // An unknown code shows the engine's message as it came, markup included and not
        // interpreted.
        QTest::newRow("unknown code")
                << std::optional<QString>(u"other"_qs) << std::optional<QString>()
                << u"Engine says <b>hi</b>"_qs << u"Engine says <b>hi</b>"_qs;
        // With no code, tool or message there is nothing to say, and no notice is sent at all; the
        // test ends early for this row.
        QTest::newRow("empty") << std::optional<QString>() << std::optional<QString>() << QString()
                               << QString();
    }
    void approvalNoticesArePlainText()
    {
        QFETCH(std::optional<QString>, code);
        QFETCH(std::optional<QString>, tool);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        Events f;
        // The notification centre is shared by the whole process. A new spy per row, created
        // before the dispatch, counts that row's notices alone.
        QSignalSpy notices(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdApprovalNotice);
        f.dispatch(E::ApprovalNotice {u"error"_qs, code, tool, message});
        if (expected.isEmpty()) {
            QCOMPARE(notices.size(), 0);
            return;
        }
        QCOMPARE(notices.size(), 1);
        const QVariantMap info = notices.first().first().toMap();
        QCOMPARE(info.value(u"message"_qs).toString(), expected);
        QCOMPARE(info.value(u"severity"_qs).toString(), u"error"_qs);
    }

    // ---- Run results, schedules, heartbeats and channel messages.

    void scheduledRunIsAnnouncedOnce()
    {
        Events f;
        // The engine announces the run itself. The model posts that notice and remembers that s7
        // has been announced.
        f.dispatch(E::Notification {u"Daily digest"_qs, u"Ready"_qs, u"s7"_qs, u"writer"_qs,
                                    u"schedule"_qs, true});
        QCOMPARE(f.notifier.posted.size(), 1);
        QCOMPARE(f.notifier.posted.first().userInfo.value(u"kind"_qs), u"schedule"_qs);
        f.dispatch(E::AgentReply {u"writer"_qs, u"schedule"_qs, u"s7"_qs, u"done"_qs, std::nullopt,
                                  std::nullopt});
        QCOMPARE(f.notifier.posted.size(), 1);
        // The reply used up the remembered notice, so the entry is gone. Were it left, the next
        // run of the same session would stay silent.
        QVERIFY(f.model.engineEvents()->scheduleRunAgentNotified().isEmpty());
        QCOMPARE(f.island.finishes.last().kind, RecordingIsland::Finish::Kind::done);
        QCOMPARE(f.island.finishes.last().kind_, u"schedule"_qs);
        QVERIFY(f.model.sessionResultMarks()->completedUnreadSessionIDs().contains(u"s7"_qs));

        // Without the engine's notice the app posts one: the first 100
        // characters, partial by the failure code.
        const QString text = QString(150, u'x');
        // No notice came before this reply, so the app posts its own. Of 150 characters 100
        // remain, with no ellipsis. No explicit partial flag is given, and the iteration_limit
        // code makes the result partial.
        f.dispatch(E::AgentReply {u"writer"_qs, u"schedule"_qs, u"s8"_qs, text, std::nullopt,
                                  u"iteration_limit"_qs});
        QCOMPARE(f.notifier.posted.size(), 2);
        QCOMPARE(f.notifier.posted.last().body, QString(100, u'x'));
        QCOMPARE(f.island.finishes.last().kind, RecordingIsland::Finish::Kind::partial);
        QVERIFY(f.model.sessionResultMarks()->partialSessionIDs().contains(u"s8"_qs));

        // A failure is announced even after the engine's notice.
        f.dispatch(E::Notification {u"Digest"_qs, QString(), u"s9"_qs, std::nullopt, u"schedule"_qs,
                                    false});
        f.dispatch(E::AgentError {u"writer"_qs, QString(250, u'e'), std::nullopt, u"schedule"_qs,
                                  u"s9"_qs});
        // Two from before, one for the engine's notice about s9 and one for the error make four.
        // Unlike a reply, an error is not held back by the earlier notice.
        QCOMPARE(f.notifier.posted.size(), 4);
        const platform::NotificationRequest failed = f.notifier.posted.last();
        // Error text is cut at 200 characters, twice the length allowed for a reply.
        QCOMPARE(failed.body, QString(200, u'e'));
        QCOMPARE(failed.sound, platform::NotificationRequest::Sound::standard);
        QCOMPARE(failed.userInfo,
                 (QVariantMap {{u"sessionID"_qs, u"s9"_qs},
                               {u"agent"_qs, u"writer"_qs},
                               {u"kind"_qs, u"schedule"_qs}}));
    }

    void agentErrorsTouchOnlyTheirConversation()
    {
        Events f;
        f.on(u"s1"_qs);
        // The selected agent, but another session: the island only.
        f.dispatch(E::AgentError {u"writer"_qs, u"boom"_qs, u"rate_limited"_qs, std::nullopt,
                                  u"s2"_qs});
        QCOMPARE(f.model.error(), std::nullopt);
        QCOMPARE(f.island.finishes.last().kind, RecordingIsland::Finish::Kind::failed);
        // The code rate_limited is turned into a text for the user, so the raw "boom" must not
        // reach the island.
        QVERIFY(f.island.finishes.last().text != u"boom"_qs);
        // The selected agent and the session on screen both match now, and there is no code to
        // translate, so the raw message becomes the model's error.
        f.dispatch(E::AgentError {u"writer"_qs, u"boom"_qs, std::nullopt, std::nullopt, u"s1"_qs});
        QCOMPARE(f.model.error(), u"boom"_qs);
        f.model.setError(std::nullopt);
        // The session is right but the agent is not the selected one, and the error stays unset.
        // Both conditions have to hold.
        f.dispatch(E::AgentError {u"other"_qs, u"boom"_qs, std::nullopt, std::nullopt, u"s1"_qs});
        QCOMPARE(f.model.error(), std::nullopt);
    }

    void replyOfTheSessionOnScreen_data()
    {
        QTest::addColumn<bool>("ownStreamShowedIt");
        QTest::newRow("shown by the own stream") << true;
        QTest::newRow("not shown yet") << false;
    }
    void replyOfTheSessionOnScreen()
    {
        QFETCH(bool, ownStreamShowedIt);
        Events f;
        f.on(u"s1"_qs);
        f.model.sidebarSessions()->setSidebarSessionPager([] {
            SidebarSessionPager pager;
            pager.sessions = {session(u"s1"_qs)};
            return pager;
        }());
        // updateStreamingStatus() works on an existing status, and the lambda dereferences it, so
        // one is set first.
        f.model.setStreamingStatus(Model::StreamingStatus {});
        f.model.updateStreamingStatus([](Model::OptionalStreamingStatus &status) {
            status->usage = Model::UsageSnapshot {10, 5, 2, 0.5, u"m"_qs};
        });
        // Marks the session as one whose end the app's own stream has already shown. The reply
        // event uses the mark up, so the set is empty afterwards in both rows.
        if (ownStreamShowedIt)
            f.model.engineEvents()->noteStreamDoneSession(u"s1"_qs);
        // The fixture may have calls waiting already, so the difference is measured and not the
        // total.
        const int before = f.clock.pendingCalls();
        f.dispatch(E::AgentReply {u"writer"_qs, u"telegram"_qs, u"s1"_qs, u"ok"_qs, false,
                                  u"iteration_limit"_qs});
        QVERIFY(!f.model.streamingStatus());
        // The status goes away with the reply, but its usage must not: it is kept for the session
        // so that it can be put on the assistant's message. The total is 10 + 5 = 15.
        QCOMPARE(f.model.pendingAssistantUsageBySession().value(u"s1"_qs).totalTokens, 15);
        QVERIFY(f.model.engineEvents()->recentSSEDoneSessions().isEmpty());
        // Only a reply the app's own stream did not show reloads the transcript
        // (the sidebar's head reconcile is scheduled either way).
        QCOMPARE(f.clock.pendingCalls() - before, ownStreamShowedIt ? 1 : 2);
        // The reply says explicitly that it is not partial, and this outweighs the iteration_limit
        // code. The same code without an explicit flag gives a partial result in
        // scheduledRunIsAnnouncedOnce.
        QCOMPARE(f.island.finishes.last().kind, RecordingIsland::Finish::Kind::done);
        // The user saw the reply arrive on screen, so it is not marked as unread.
        QVERIFY(!f.model.sessionResultMarks()->completedUnreadSessionIDs().contains(u"s1"_qs));
    }

    void channelMessagesAreHandledOnce()
    {
        Events f;
        // Agent, session and sender stay fixed, so calls differ just in what decides about
        // duplicates: the id, the text, the source and whether the message is queued.
        const auto received = [&](const std::optional<QString> &id, const QString &text,
                                  const QString &source = u"telegram"_qs, bool queued = true) {
            f.dispatch(E::MessageReceived {u"writer"_qs, source, u"s5"_qs, u"ana"_qs, text, id,
                                           queued});
        };
        received(u"m1"_qs, u"first"_qs);
        // The same id again is the same message, so the queue holds one.
        received(u"m1"_qs, u"first"_qs);
        QCOMPARE(f.model.externalQueuedMessageStore().messages(u"s5"_qs).size(), 1);
        // Without an id, two different messages of one session both count.
        received(std::nullopt, u"second"_qs);
        received(std::nullopt, u"third"_qs);
        // Without an id the content tells messages apart. "third" sent twice counts once, and
        // together with "first" and "second" that makes three.
        received(std::nullopt, u"third"_qs);
        QCOMPARE(f.model.externalQueuedMessageStore().messages(u"s5"_qs).size(), 3);
        // Queued from the app's own source: not queued, but handled.
        received(u"m9"_qs, u"x"_qs, u"dadeziz"_qs);
        QCOMPARE(f.model.externalQueuedMessageStore().messages(u"s5"_qs).size(), 3);
        QVERIFY(f.model.engineEvents()->handledMessageReceivedIDs().contains(u"m9"_qs));
        // Not queued: the island shows the prompt.
        received(u"m10"_qs, u"Line one\nline two"_qs, u"slack"_qs, false);
        // The island has room for one line, so the prompt is cut at the first line break.
        QCOMPARE(f.island.updates.last().userPrompt, u"Line one"_qs);
        // The reply clears the queue.
        f.dispatch(E::AgentReply {u"writer"_qs, u"telegram"_qs, u"s5"_qs, u"ok"_qs, std::nullopt,
                                  std::nullopt});
        QVERIFY(f.model.externalQueuedMessageStore().messages(u"s5"_qs).isEmpty());
        for (int i = 0; i < 150; ++i)
            received(u"k"_qs + QString::number(i), u"t"_qs);
        // The memory of handled ids is bounded: 150 new ones leave 100.
        QCOMPARE(f.model.engineEvents()->handledMessageReceivedIDs().size(), 100);
    }

    void heartbeatOfTheSelectedAgentOpensItsSession()
    {
        Events f;
        f.on(u"s1"_qs);
        // The alert is for another session of the selected agent, so besides the notice the model
        // moves on to s2.
        f.dispatch(E::HeartbeatAlert {u"writer"_qs, u"Check this"_qs, u"s2"_qs});
        QCOMPARE(f.notifier.posted.size(), 1);
        QCOMPARE(f.notifier.posted.first().body, u"Check this"_qs);
        // The resume is a task of its own, after the notice.
        QVERIFY(!f.model.resumedFromSidebar());
        // Advancing by zero runs what is due at once. It shows that the resume was scheduled and
        // did not run inside the dispatch.
        f.clock.advance(0);
        QVERIFY(f.model.resumedFromSidebar());
        // Another agent's alert only notifies.
        Events g;
        g.on(u"s1"_qs);
        g.dispatch(E::HeartbeatAlert {u"other"_qs, u"x"_qs, u"s3"_qs});
        g.clock.advance(0);
        QVERIFY(!g.model.resumedFromSidebar());
        QCOMPARE(g.notifier.posted.size(), 1);
    }

    // The island's summary of a reply is its body without the sources
    // section, its lines kept, so the island can strip heading and bullet
    // marks that a one-line join would leave in the middle of the text.
    void replySummaryForTheIsland()
    {
        Events f;
        const QString reply = u"Prices rose.\n\n## Details\n- one\n\n## Sources\n"
                              u"[1] Pricing (https://example.com/p)"_qs;
        f.dispatch(E::AgentReply {u"writer"_qs, u"schedule"_qs, u"s9"_qs, reply, std::nullopt,
                                  std::nullopt});
        // The heading of the details and the list mark are kept with their line breaks; just the
        // part from the sources heading on is gone, together with the blank line before it.
        QCOMPARE(f.island.finishes.last().text, u"Prices rose.\n\n## Details\n- one"_qs);
        // Long replies are still cut at 220 characters.
        f.dispatch(E::AgentReply {u"writer"_qs, u"schedule"_qs, u"s10"_qs, QString(300, u'y'),
                                  std::nullopt, std::nullopt});
        // 300 characters become 220 and an ellipsis, 221 in all.
        QCOMPARE(f.island.finishes.last().text, QString(220, u'y') + QChar(0x2026));
    }

    void scheduleRunPhases()
    {
        Events f;
        // Names just the fields that vary; schedule id and agent are fixed. The error text and the
        // failure code are separate, since a run may succeed and still carry a code.
        const auto run = [](const QString &session, const QString &phase,
                            const std::optional<QString> &error = std::nullopt,
                            const std::optional<QString> &failureCode = std::nullopt) {
            return E::ScheduleRun {u"sc"_qs, session,      u"writer"_qs, phase,
                                   error,    std::nullopt, failureCode,  std::nullopt};
        };
        f.dispatch(run(u"s4"_qs, u"started"_qs));
        QCOMPARE(f.island.updates.last().kind, u"schedule"_qs);
        QVERIFY(f.island.updates.last().ownerIsAuthoritative);
        // The run succeeded but hit the iteration limit, so the island shows it as partly done.
        f.dispatch(run(u"s4"_qs, u"succeeded"_qs, std::nullopt, u"iteration_limit"_qs));
        QCOMPARE(f.island.finishes.last().kind, RecordingIsland::Finish::Kind::partial);
        f.dispatch(run(u"s4"_qs, u"failed"_qs, u"oops"_qs));
        QCOMPARE(f.island.finishes.last().text, u"oops"_qs);
        f.dispatch(run(QString(), u"failed"_qs));
        // The finishes are those of the two s4 runs above. A phase without a session cannot be
        // tied to a row and is ignored.
        QCOMPARE(f.island.finishes.size(), 2);
    }

    // ---- Skill recommendations.

    void staleRecommendationErrors_data()
    {
        // Errors travel as exception_ptr, so one column can hold engine errors and foreign
        // exception types alike.
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<bool>("stale");
        const auto server = [](int status, const QString &message) {
            return std::make_exception_ptr(DaemonClientError::serverError(status, message));
        };
        // Status 409 is ambiguous, so the text decides. It is compared without regard to case but
        // otherwise exactly: the leading blank in the next row makes it no match.
        QTest::newRow("409 listed, other case")
                << server(409, u"Recommendation Expired"_qs) << true;
        QTest::newRow("409 with a leading space")
                << server(409, u" recommendation expired"_qs) << false;
        QTest::newRow("409 other text") << server(409, u"conflict"_qs) << false;
        // The same text with status 400 is not stale. The text matters for 409 alone, while 404
        // and 410 are stale whatever the text says.
        QTest::newRow("400 listed text") << server(400, u"recommendation expired"_qs) << false;
        QTest::newRow("404") << server(404, QString()) << true;
        QTest::newRow("410") << server(410, QString()) << true;
        // For validation errors the code decides and the message is ignored. The row after this
        // one has the right words in the message but another code and is not stale.
        QTest::newRow("validation code") << std::make_exception_ptr(
                DaemonClientError::validation(u"skill_recommendation_expired"_qs, u"whatever"_qs))
                                         << true;
        QTest::newRow("validation other code") << std::make_exception_ptr(
                DaemonClientError::validation(u"bad"_qs, u"recommendation expired"_qs))
                                               << false;
        QTest::newRow("other error")
                << std::make_exception_ptr(std::runtime_error("network")) << false;
    }
    void staleRecommendationErrors()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(bool, stale);
        QCOMPARE(ChatSkillRecommendations::isStaleSkillRecommendationError(error), stale);
    }

    void recommendationPhasesAndExpiry()
    {
        Events f;
        const SkillRecommendation r =
                recommendation(u"rec-1"_qs, u"s1"_qs, f.clock.now().addSecs(60));
        f.dispatch(E::SkillRecommendation {r});
        QCOMPARE(f.model.skillRecommendations()->skillRecommendationPhases().value(u"rec-1"_qs),
                 Model::SkillRecommendationPhase::offered);
        QVERIFY(f.model.skillRecommendations()->hasSkillRecommendationExpiryTask(u"rec-1"_qs));
        // Continue is refused while a message is being sent.
        f.model.setIsSending(true);
        // Refused because a turn is on its way: a continuation would be a second one in the same
        // conversation.
        QVERIFY(!f.model.skillRecommendations()->beginSkillRecommendationContinue(r));
        f.model.setIsSending(false);
        QVERIFY(f.model.skillRecommendations()->beginSkillRecommendationContinue(r));
        // The first call has moved it to its continuing phase, so a second tap is turned down and
        // cannot start another stream.
        QVERIFY(!f.model.skillRecommendations()->beginSkillRecommendationContinue(r));
        f.model.skillRecommendations()->markSkillRecommendationAwaitingCompletion(r);
        // An expiry while awaiting completion keeps it.
        f.clock.advance(61 * 1000);
        QVERIFY(f.model.skillRecommendations()->skillRecommendationsBySession().contains(u"s1"_qs));
        // The desktop's reply ends it.
        f.dispatch(E::AgentReply {u"writer"_qs, u"dadeziz"_qs, u"s1"_qs, u"done"_qs, std::nullopt,
                                  std::nullopt});
        QVERIFY(f.model.skillRecommendations()->skillRecommendationsBySession().isEmpty());
        QVERIFY(f.model.skillRecommendations()->skillRecommendationPhases().isEmpty());

        // An offered one expires on time; a re-sent one keeps its phase.
        const SkillRecommendation r2 =
                recommendation(u"rec-2"_qs, u"s2"_qs, f.clock.now().addSecs(30));
        f.dispatch(E::SkillRecommendation {r2});
        // Status 500 is no sign of staleness, so the recommendation is kept and put into the phase
        // passed last, here failed.
        f.model.skillRecommendations()->updateSkillRecommendationPhase(
                std::make_exception_ptr(DaemonClientError::serverError(500, u"x"_qs)), r2,
                Model::SkillRecommendationPhase::failed);
        // The engine sends the same recommendation once more. Setting it back to offered would
        // hide the failure from the user.
        f.dispatch(E::SkillRecommendation {r2});
        QCOMPARE(f.model.skillRecommendations()->skillRecommendationPhases().value(u"rec-2"_qs),
                 Model::SkillRecommendationPhase::failed);
        f.clock.advance(30 * 1000);
        QVERIFY(f.model.skillRecommendations()->skillRecommendationsBySession().isEmpty());
        // An expired offer never enters; an unreadable expiry never expires.
        f.dispatch(E::SkillRecommendation {
                recommendation(u"rec-3"_qs, u"s3"_qs, f.clock.now().addSecs(-1))});
        QVERIFY(f.model.skillRecommendations()->skillRecommendationsBySession().isEmpty());
        SkillRecommendation undated = recommendation(u"rec-4"_qs, u"s4"_qs, f.clock.now());
        // With an expiry that cannot be read there is no time to schedule for, so no timer is set
        // and the offer stays until something replaces it.
        undated.expiresAt = u"soon"_qs;
        f.dispatch(E::SkillRecommendation {undated});
        QVERIFY(!f.model.skillRecommendations()->hasSkillRecommendationExpiryTask(u"rec-4"_qs));
        // A new one of the same session replaces it.
        f.dispatch(E::SkillRecommendation {
                recommendation(u"rec-5"_qs, u"s4"_qs, f.clock.now().addSecs(30))});
        // One recommendation per session: rec-5 pushes out rec-4, and the phase of rec-4 goes as
        // well, so no entry is left without its card.
        QVERIFY(!f.model.skillRecommendations()->skillRecommendationPhases().contains(u"rec-4"_qs));
    }

    void wakeRechecksExpiries()
    {
        Events f;
        const SkillRecommendation r =
                recommendation(u"rec-1"_qs, u"s1"_qs, f.clock.now().addSecs(600));
        f.dispatch(E::SkillRecommendation {r});
        // Suspended for an hour: the wall clock jumps, the timer did not run.
        f.clock.setWallTime(f.clock.now().addSecs(3600));
        QVERIFY(f.model.skillRecommendations()->skillRecommendationsBySession().contains(u"s1"_qs));
        // Waking compares expiries with the wall clock again. The monitor is shared by the process
        // and the handler has finished when this call returns.
        platform::SystemSleepMonitor::shared().reportWake();
        QVERIFY(f.model.skillRecommendations()->skillRecommendationsBySession().isEmpty());
        // The pending timer must go together with the offer, or it would fire later for something
        // that is no longer there.
        QVERIFY(!f.model.skillRecommendations()->hasSkillRecommendationExpiryTask(u"rec-1"_qs));
    }

    void accountChangesClearRecommendations()
    {
        Events f;
        f.on(u"s1"_qs);
        // Everything but the id is filler; the id is what the model compares to notice another
        // account.
        const auto signedIn = [](const QString &id) {
            AuthSnapshot snapshot;
            snapshot.state = AuthState::SignedIn;
            snapshot.user = AuthUser {id, id + u"@x"_qs, true, std::nullopt, std::nullopt};
            return E::AuthStateChanged {snapshot};
        };
        const SkillRecommendation r =
                recommendation(u"rec-1"_qs, u"s1"_qs, f.clock.now().addSecs(60));
        f.dispatch(E::SkillRecommendation {r});
        // A first sign-in clears nothing.
        f.dispatch(signedIn(u"u1"_qs));
        QVERIFY(f.model.skillRecommendations()->skillRecommendationsBySession().contains(u"s1"_qs));
        // Puts the continuation into its busy state, which gives the session on screen a streaming
        // status. The change of account below has to undo that too.
        QVERIFY(f.model.skillRecommendations()->beginSkillRecommendationContinue(r));
        QVERIFY(f.model.streamingStatus());
        // Another account: everything goes, the busy state too.
        f.dispatch(signedIn(u"u2"_qs));
        QVERIFY(f.model.skillRecommendations()->skillRecommendationsBySession().isEmpty());
        QVERIFY(f.model.skillRecommendations()->skillRecommendationPhases().isEmpty());
        QVERIFY(!f.model.streamingStatus());
        QVERIFY(!f.model.engineEvents()->backgroundProcessing());
        QVERIFY(!f.model.skillRecommendations()->hasSkillRecommendationExpiryTask(u"rec-1"_qs));
        QCOMPARE(f.model.skillRecommendations()->skillRecommendationAccountID(), u"u2"_qs);
        // A default snapshot carries no user, so the remembered account is cleared as well.
        f.dispatch(E::AuthStateChanged {AuthSnapshot {}});
        QCOMPARE(f.model.skillRecommendations()->skillRecommendationAccountID(), std::nullopt);
    }

    void continuationStreamFeedsTheDispatch()
    {
        Events f;
        f.on(u"s1"_qs);
        // One scripted turn with three events. The approval names no session, so it is the running
        // continuation that places it in s1.
        m_stub->scriptTurns(QJsonArray {
                QJsonObject {{u"event"_qs, u"tool"_qs},
                             {u"data"_qs,
                              QJsonObject {{u"tool"_qs, u"web_search"_qs},
                                           {u"status"_qs, u"running"_qs}}}},
                QJsonObject {{u"event"_qs, u"approval"_qs},
                             {u"data"_qs,
                              QJsonObject {{u"request_id"_qs, u"cr1"_qs},
                                           {u"tool"_qs, u"install"_qs},
                                           {u"args"_qs, u"{}"_qs}}}},
                QJsonObject {{u"event"_qs, u"done"_qs},
                             {u"data"_qs,
                              QJsonObject {{u"reply"_qs, u"Installed"_qs},
                                           {u"session_id"_qs, u"s1"_qs},
                                           {u"agent"_qs, u"default"_qs},
                                           {u"failure_code"_qs, u"iteration_limit"_qs}}}}});
        // Set to writer so that the change can be seen: the scripted "done" names the default
        // agent, which the model holds as no agent.
        f.model.setCurrentSessionAgent(u"writer"_qs);
        // These offers are dated a day ahead of the system clock, so they stay open however long
        // the stub takes to answer.
        const SkillRecommendation r =
                recommendation(u"rec-1"_qs, u"s1"_qs, QDateTime::currentDateTimeUtc().addDays(1));
        f.dispatch(E::SkillRecommendation {r});
        test::wait(f.model.skillRecommendations()->continueSkillRecommendation(r));
        QVERIFY(f.model.containsMessage(u"approval-cr1"_qs));
        QCOMPARE(f.island.finishes.last().kind, RecordingIsland::Finish::Kind::partial);
        QCOMPARE(f.model.currentSessionAgent(), std::nullopt);
        QVERIFY(f.model.skillRecommendations()->skillRecommendationsBySession().isEmpty());
        QVERIFY(!f.model.streamingStatus());
        // The session is noted as shown by the app's own stream. The global reply event for the
        // same turn then knows that it need not reload the transcript.
        QVERIFY(f.model.engineEvents()->recentSSEDoneSessions().contains(u"s1"_qs));

        // A stream that ends without done fails the recommendation.
        m_stub->scriptTurns(QJsonArray {QJsonObject {
                {u"event"_qs, u"delta"_qs}, {u"data"_qs, QJsonObject {{u"text"_qs, u"x"_qs}}}}});
        const SkillRecommendation r2 =
                recommendation(u"rec-2"_qs, u"s1"_qs, QDateTime::currentDateTimeUtc().addDays(1));
        f.dispatch(E::SkillRecommendation {r2});
        test::wait(f.model.skillRecommendations()->continueSkillRecommendation(r2));
        QCOMPARE(f.model.skillRecommendations()->skillRecommendationPhases().value(u"rec-2"_qs),
                 Model::SkillRecommendationPhase::failed);
        QVERIFY(!f.model.engineEvents()->backgroundProcessing());

        // An account switch while a continuation streams ends the busy state
        // at once; the stream's late end brings nothing back.
        m_stub->scriptTurns(QJsonArray {
                QJsonObject {{u"delay_ms"_qs, 300}},
                QJsonObject {
                        {u"event"_qs, u"done"_qs},
                        {u"data"_qs,
                         QJsonObject {{u"reply"_qs, u"late"_qs}, {u"session_id"_qs, u"s1"_qs}}}}});
        const SkillRecommendation r3 =
                recommendation(u"rec-3"_qs, u"s1"_qs, QDateTime::currentDateTimeUtc().addDays(1));
        f.dispatch(E::SkillRecommendation {r3});
        // A QCoro task starts running when it is called, so the busy state is already set on the
        // next line. The task is kept so that its end can be awaited later.
        QCoro::Task<> continuing = f.model.skillRecommendations()->continueSkillRecommendation(r3);
        QVERIFY(f.model.engineEvents()->backgroundProcessing());
        AuthSnapshot signedOut;
        f.dispatch(E::AuthStateChanged {signedOut});
        QVERIFY(!f.model.engineEvents()->backgroundProcessing());
        QVERIFY(!f.model.streamingStatus());
        // Lets the delayed "done" arrive and the task finish. The checks after it show that its
        // clean-up finds the account changed and restores neither status nor phase.
        test::wait(std::move(continuing));
        QVERIFY(!f.model.engineEvents()->backgroundProcessing());
        QVERIFY(!f.model.streamingStatus());
        QVERIFY(f.model.skillRecommendations()->skillRecommendationPhases().isEmpty());
        // The sign-out removed all recommendations, so rec-2 is offered again to have something to
        // dismiss.
        f.dispatch(E::SkillRecommendation {r2});

        // A stale answer to Dismiss removes it.
        m_stub->failNext("POST", u"/skill-recommendations/rec-2/dismiss"_qs, 410, "{}");
        test::wait(f.model.skillRecommendations()->dismissSkillRecommendation(r2));
        QVERIFY(f.model.skillRecommendations()->skillRecommendationsBySession().isEmpty());
    }

    void dismissThroughTheEngine()
    {
        Events f;
        f.on(u"s1"_qs);
        const SkillRecommendation r =
                recommendation(u"rec-9"_qs, u"s1"_qs, QDateTime::currentDateTimeUtc().addDays(1));
        f.dispatch(E::SkillRecommendation {r});
        const QString route = u"/skill-recommendations/rec-9/dismiss"_qs;

        // A refused dismiss keeps the card, marked so it can be tried again.
        m_stub->failNext("POST", route, 500, "{}");
        test::wait(f.model.skillRecommendations()->dismissSkillRecommendation(r));
        QCOMPARE(f.model.skillRecommendations()->skillRecommendationPhases().value(u"rec-9"_qs),
                 Model::SkillRecommendationPhase::dismissFailed);
        QCOMPARE(f.model.skillRecommendations()->currentSkillRecommendation()->recommendationID,
                 u"rec-9"_qs);

        // The second try reaches the engine and the card goes.
        test::wait(f.model.skillRecommendations()->dismissSkillRecommendation(r));
        // The refused request counts as well: one failed and one accepted.
        QCOMPARE(m_stub->requests(route).size(), 2);
        QVERIFY(f.model.skillRecommendations()->skillRecommendationsBySession().isEmpty());
        QVERIFY(f.model.skillRecommendations()->skillRecommendationPhases().isEmpty());
        QVERIFY(!f.model.skillRecommendations()->currentSkillRecommendation());
        QVERIFY(!f.model.skillRecommendations()->hasSkillRecommendationExpiryTask(u"rec-9"_qs));

        // A dismiss of what is no longer offered sends nothing.
        test::wait(f.model.skillRecommendations()->dismissSkillRecommendation(r));
        QCOMPARE(m_stub->requests(route).size(), 2);
    }

    // ---- Share tasks, suggestions and project counts.

    void shareTasks()
    {
        Events f;
        seedSession(u"share-s1"_qs, u"Shareable"_qs);
        // Two taps while the first request is out send one request.
        m_stub->delayNext("POST", u"/sessions/share-s1/share"_qs, 200);
        QCoro::Task<> first = f.model.shareTasks()->startSessionShare(u"share-s1"_qs, u"writer"_qs);
        test::wait(f.model.shareTasks()->startSessionShare(u"share-s1"_qs, u"writer"_qs));
        // The second call has returned but nothing is stored yet: the state is written when the
        // first request is answered, so the table shows no half-started share.
        QVERIFY(!f.model.shareTasks()->shareTaskStates().contains(u"share-s1"_qs));
        test::wait(std::move(first));
        QCOMPARE(m_stub->requests(u"/sessions/share-s1/share"_qs).size(), 1);
        const ShareTaskState accepted =
                f.model.shareTasks()->shareTaskStates().value(u"share-s1"_qs);
        QVERIFY(!accepted.taskID.isEmpty());
        QCOMPARE(accepted.phase, SharePhase::accepted);
        QCOMPARE(accepted.agent, u"writer"_qs);

        // Progress of another task or with an unknown phase changes nothing.
        f.model.shareTasks()->applyShareProgress(u"other"_qs, u"share-s1"_qs, u"completed"_qs,
                                                 u"u"_qs, {}, {});
        // The right task but a phase word that is not known. The state is compared as a whole
        // afterwards, so no single field may have changed either.
        f.model.shareTasks()->applyShareProgress(accepted.taskID, u"share-s1"_qs, u"done"_qs,
                                                 u"u"_qs, {}, {});
        QCOMPARE(f.model.shareTasks()->shareTaskStates().value(u"share-s1"_qs), accepted);
        // Completed while the sheet is open: no notice; closed: a new notice each time.
        f.model.shareTasks()->setSessionsWithActiveShareSheet({u"share-s1"_qs});
        // The open sheet shows the result itself, so a notice on top would be redundant.
        f.model.shareTasks()->applyShareProgress(accepted.taskID, u"share-s1"_qs, u"completed"_qs,
                                                 u"u1"_qs, u"up"_qs, {});
        QVERIFY(!f.model.shareTasks()->shareCompletedNotice());
        f.model.shareTasks()->setSessionsWithActiveShareSheet({});
        // Completed without an address gives no notice, as there is nothing to open. The stored
        // address is overwritten too, so "u1" from before is gone.
        f.model.shareTasks()->applyShareProgress(accepted.taskID, u"share-s1"_qs, u"completed"_qs,
                                                 std::nullopt, {}, {});
        QVERIFY(!f.model.shareTasks()->shareCompletedNotice());
        QCOMPARE(f.model.shareTasks()->shareTaskStates().value(u"share-s1"_qs).url, std::nullopt);
        f.model.shareTasks()->applyShareProgress(accepted.taskID, u"share-s1"_qs, u"completed"_qs,
                                                 u"u1"_qs, {}, {});
        const auto notice = f.model.shareTasks()->shareCompletedNotice();
        QVERIFY(notice);
        f.model.shareTasks()->applyShareProgress(accepted.taskID, u"share-s1"_qs, u"completed"_qs,
                                                 u"u1"_qs, {}, {});
        // The content is the same, but a new id lets a view tell the second notice from the first
        // and show it again.
        QVERIFY(f.model.shareTasks()->shareCompletedNotice()->id != notice->id);

        // A session the engine does not know: a failed state with the user's text.
        test::wait(f.model.shareTasks()->startSessionShare(u"missing"_qs, std::nullopt));
        const ShareTaskState failed = f.model.shareTasks()->shareTaskStates().value(u"missing"_qs);
        QCOMPARE(failed.phase, SharePhase::failed);
        // The request was refused, so the engine never gave out a task id. The failed state is
        // stored under the session all the same, so that its error can be shown.
        QCOMPARE(failed.taskID, QString());
        QCOMPARE(failed.error,
                 SessionShareError::of(SessionShareError::Case::notFound).localizedMessage());

        // Twenty-one sessions: the least recently stored leaves.
        for (int i = 0; i < 21; ++i)
            f.model.shareTasks()->storeShareTaskState(u"x"_qs + QString::number(i),
                                                      ShareTaskState {});
        QCOMPARE(f.model.shareTasks()->shareTaskStates().size(), 20);
        QVERIFY(!f.model.shareTasks()->shareTaskStates().contains(u"share-s1"_qs));
        QSignalSpy changes(f.model.shareTasks(), &ChatShareTasks::shareTaskStatesChanged);
        // Removing an unknown session announces a change even so; the spy pins down one signal per
        // call.
        f.model.shareTasks()->removeShareTaskState(u"nothing"_qs);
        QCOMPARE(changes.size(), 1);
    }

    // A start called off while its request is out stores nothing: the table
    // keeps what it held, and the next start sends a request again.
    void shareStartCalledOff()
    {
        Events f;
        seedSession(u"share-c1"_qs, u"Called off"_qs);
        const QString route = u"/sessions/share-c1/share"_qs;
        // Two rounds: once with an empty table and once with a failure stored earlier, which a
        // cancelled start must neither remove nor alter.
        for (const bool heldFailure : {false, true}) {
            const QString row = heldFailure ? u"after a failure"_qs : u"first start"_qs;
            ShareTaskState earlier;
            earlier.phase = SharePhase::failed;
            earlier.error = u"earlier"_qs;
            if (heldFailure)
                f.model.shareTasks()->storeShareTaskState(u"share-c1"_qs, earlier);
            // Created after the earlier failure is stored, so that this change is not counted.
            QSignalSpy changes(f.model.shareTasks(), &ChatShareTasks::shareTaskStatesChanged);
            {
                // Installed before the request is made, because the reply is noted at the moment
                // it is created. The block ends before the next start, so that one runs
                // undisturbed.
                RequestCanceller canceller(route);
                // Five seconds keep the request open long enough to be found and aborted before an
                // answer can come.
                m_stub->delayNext("POST", route, 5000);
                QCoro::Task<> start =
                        f.model.shareTasks()->startSessionShare(u"share-c1"_qs, u"writer"_qs);
                // The request may leave only after a few rounds of the event loop, so the
                // canceller is polled until it has hit one.
                QTRY_VERIFY2_WITH_TIMEOUT(canceller.cancelOne(), qPrintable(row), 20000);
                // Waits for the start to see the abort and finish. Only then does the unchanged
                // table say anything.
                test::wait(std::move(start));
            }
            QVERIFY2(changes.isEmpty(), qPrintable(row));
            QCOMPARE(f.model.shareTasks()->shareTaskStates().contains(u"share-c1"_qs), heldFailure);
            if (heldFailure)
                QCOMPARE(f.model.shareTasks()->shareTaskStates().value(u"share-c1"_qs), earlier);
            // Called off, the start no longer counts as running.
            test::wait(f.model.shareTasks()->startSessionShare(u"share-c1"_qs, u"writer"_qs));
            const ShareTaskState accepted =
                    f.model.shareTasks()->shareTaskStates().value(u"share-c1"_qs);
            QCOMPARE(accepted.phase, SharePhase::accepted);
            QVERIFY2(!accepted.taskID.isEmpty(), qPrintable(row));
            f.model.shareTasks()->removeShareTaskState(u"share-c1"_qs);
        }
        // The engine restarts while a start is out: the start ends cancelled,
        // whatever the old engine answers.
        m_stub->delayNext("POST", route, 300);
        QCoro::Task<> start = f.model.shareTasks()->startSessionShare(u"share-c1"_qs, u"writer"_qs);
        // Marks running starts as cancelled at once, without waiting for their requests. The agent
        // given to the start is kept in the stored state.
        f.model.shareTasks()->cancelRunningShareTasks();
        QCOMPARE(f.model.shareTasks()->shareTaskStates().value(u"share-c1"_qs).phase,
                 SharePhase::cancelled);
        QCOMPARE(f.model.shareTasks()->shareTaskStates().value(u"share-c1"_qs).agent, u"writer"_qs);
        // The answer arrives about 300 ms later and would normally set the accepted phase. The
        // phase checked below shows that a cancelled start does not write any more.
        test::wait(std::move(start));
        QCOMPARE(f.model.shareTasks()->shareTaskStates().value(u"share-c1"_qs).phase,
                 SharePhase::cancelled);
    }

    void shareErrors_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        // The expected case is stored as an int, so the column needs no meta type for the enum.
        QTest::addColumn<int>("expected");
        using C = SessionShareError::Case;
        const auto server = [](int status, const QString &message) {
            return std::make_exception_ptr(DaemonClientError::serverError(status, message));
        };
        QTest::newRow("401") << server(401, {}) << int(C::authFailed);
        QTest::newRow("404") << server(404, {}) << int(C::notFound);
        QTest::newRow("413") << server(413, {}) << int(C::tooLarge);
        // For 503 the text tells a permanent cause from a passing one, again without regard to
        // case. With other words, as in the next row, it is transient and worth trying again.
        QTest::newRow("503 not configured")
                << server(503, u"Cloud Not Configured"_qs) << int(C::cloudNotConfigured);
        QTest::newRow("503 other") << server(503, u"busy"_qs) << int(C::transient);
        QTest::newRow("502") << server(502, u"bad gateway"_qs) << int(C::transient);
        QTest::newRow("418") << server(418, u"teapot"_qs) << int(C::unknown);
        // No answer came at all. A refused connection and a timeout mean the same to the user: the
        // engine cannot be reached.
        QTest::newRow("refused") << std::make_exception_ptr(
                DaemonTransportError(QNetworkReply::ConnectionRefusedError, {}))
                                 << int(C::daemonOffline);
        QTest::newRow("timed out")
                << std::make_exception_ptr(DaemonTransportError(QNetworkReply::TimeoutError, {}))
                << int(C::daemonOffline);
        // A validation error has no case of its own here and ends as unknown, like an unlisted
        // status.
        QTest::newRow("validation")
                << std::make_exception_ptr(DaemonClientError::validation(u"c"_qs, u"m"_qs))
                << int(C::unknown);
    }
    void shareErrors()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(int, expected);
        const SessionShareError mapped = SessionShareError::from(error);
        QCOMPARE(int(mapped.errorCase()), expected);
        // Every case in the table needs some text for the user; the wording is not fixed here.
        QVERIFY(!mapped.localizedMessage().isEmpty());
    }

    void promptSuggestions()
    {
        Events f;
        f.model.setSelectedAgent(Model::AgentItem::defaultAgent());
        f.model.createPendingSession();
        // A conversation the engine does not know yet has a scope key of its own. Dereferencing is
        // sound because createPendingSession() has just made it the current one.
        const QString pendingKey = *f.model.currentSessionScopeKey();
        f.model.starterPrompts()->updateSessionPromptSuggestions(
                [&](Model::PromptSuggestionStore &store) {
                    store.setValue(u"Next?"_qs, pendingKey);
                });
        // A conversation without an engine session keeps its suggestion.
        QCOMPARE(test::wait(f.model.starterPrompts()->acceptPromptSuggestion()), std::nullopt);
        QCOMPARE(f.model.starterPrompts()->sessionPromptSuggestions().value(pendingKey),
                 u"Next?"_qs);
        // Dismissing is a local matter and works without an engine session.
        f.model.starterPrompts()->dismissPromptSuggestion();
        QCOMPARE(f.model.starterPrompts()->sessionPromptSuggestions().value(pendingKey),
                 std::nullopt);

        // The pending id has to be cleared before the session id counts, so that the scope key
        // becomes "session:s1", the one the event below stores under.
        f.model.setCurrentPendingSessionLocalID(std::nullopt);
        f.model.setCurrentSessionID(u"s1"_qs);
        f.dispatch(E::SuggestionReady {u"s1"_qs, QString(), u"Go on"_qs});
        QCOMPARE(test::wait(f.model.starterPrompts()->acceptPromptSuggestion()), u"Go on"_qs);
        // The first accept has taken the suggestion out of the store, so the second finds none and
        // sends no request either.
        QCOMPARE(test::wait(f.model.starterPrompts()->acceptPromptSuggestion()), std::nullopt);
        const QJsonArray accepts = m_stub->requests(u"/sessions/s1/suggestion/accept"_qs);
        QCOMPARE(accepts.size(), 1);
        QCOMPARE(f.island.clearedSuggestedReplies, QStringList {u"s1"_qs});
        // An engine that refuses does not undo it.
        f.dispatch(E::SuggestionReady {u"s1"_qs, QString(), u"More"_qs});
        m_stub->failNext("POST", u"/sessions/s1/suggestion/accept"_qs, 500, "{}");
        // The text is already in the user's hands, so the refusal by the engine is not passed on.
        QCOMPARE(test::wait(f.model.starterPrompts()->acceptPromptSuggestion()), u"More"_qs);
    }

    void projectCountsFollowTheStore()
    {
        Events f;
        ProjectsFixture projects;
        f.model.setProjectsStore(&projects.store);
        // The catalogue is filled before support is switched on, since that is what makes the
        // store load it.
        projects.catalog->projects = {ProjectEntity {}, ProjectEntity {}};
        projects.catalog->projects[0].id = u"p1"_qs;
        projects.catalog->projects[0].sessionCount = 3;
        projects.catalog->projects[1].id = u"p2"_qs;
        projects.catalog->projects[1].sessionCount = 9;
        projects.setSupported(true);
        // Loading is asynchronous, so the store is polled. The counts in the sidebar follow from
        // the same change.
        QTRY_COMPARE_WITH_TIMEOUT(projects.store.projects().size(), 2, 20000);
        QCOMPARE(f.model.sidebarSessions()->projectEntitySessionCounts(),
                 (QHash<QString, qint64> {{u"p1"_qs, 3}, {u"p2"_qs, 9}}));
        // Without project support the table is empty, projects held or not.
        projects.setSupported(false);
        QVERIFY(f.model.sidebarSessions()->projectEntitySessionCounts().isEmpty());
    }

    // ---- The subscription, end to end against the stand-in.

    void engineEventsReachTheModel()
    {
        Events f;
        f.model.sidebarSessions()->setSidebarSessionPager([] {
            SidebarSessionPager pager;
            pager.sessions = {session(u"e2e-1"_qs, u"Before"_qs)};
            return pager;
        }());
        seedSession(u"e2e-1"_qs, u"Before"_qs);
        // Runs on the system clock and not on the fixture's: the stub is a real process, and a
        // clock that stands still would hold up the client's timers.
        EventStreamClient client(m_stub->baseUrl(), u"device"_qs, platform::Clock::system());
        // Subscribed before the stream starts, so the first events cannot be missed.
        f.model.engineEvents()->subscribeToEngineEvents(&client);
        QVERIFY(m_stub->startEventStream([&] { client.start(); }));

        // A run the stand-in starts: its reply, title and live status.
        m_stub->controlCall("POST", u"/control/runs/start"_qs,
                            QJsonDocument(QJsonObject {{u"session_id"_qs, u"e2e-1"_qs},
                                                       {u"agent"_qs, u"writer"_qs},
                                                       {u"title"_qs, u"After"_qs},
                                                       {u"tools"_qs, QJsonArray {u"grep"_qs}},
                                                       {u"reply"_qs, u"All done"_qs}})
                                    .toJson(QJsonDocument::Compact));
        // A finish is the last thing a run reports, so once it is there the title and live status
        // checked below have been handled too.
        QTRY_VERIFY_WITH_TIMEOUT(!f.island.finishes.isEmpty(), 20000);
        QCOMPARE(f.island.finishes.last().text, u"All done"_qs);
        QCOMPARE(f.model.sidebarSessions()->sidebarSessionPager().sessions.first().title,
                 u"After"_qs);
        QVERIFY(!f.island.updates.isEmpty());
        QVERIFY(f.model.sessionResultMarks()->completedUnreadSessionIDs().contains(u"e2e-1"_qs));

        // Its share task reports every phase.
        test::wait(f.model.shareTasks()->startSessionShare(u"e2e-1"_qs, std::nullopt));
        QTRY_COMPARE_WITH_TIMEOUT(f.model.shareTasks()->shareTaskStates().value(u"e2e-1"_qs).phase,
                                  SharePhase::completed, 20000);
        QVERIFY(f.model.shareTasks()->shareCompletedNotice());

        // An approval of a turn and its resolution after "/approval".
        f.on(u"e2e-2"_qs);
        m_stub->scriptTurns(QJsonArray {QJsonObject {{u"event"_qs, u"approval"_qs},
                                                     {u"data"_qs,
                                                      QJsonObject {{u"request_id"_qs, u"ta1"_qs},
                                                                   {u"tool"_qs, u"bash"_qs},
                                                                   {u"args"_qs, u"{}"_qs}}}}});
        // A separate client starts the turn. The model has no stream of its own for it, so the
        // card can reach it only through the global events.
        DaemonClient engine;
        auto handle =
                test::wait(engine.streamMessage(u"hi"_qs, std::nullopt, std::nullopt, u"e2e-2"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(f.model.containsMessage(u"approval-ta1"_qs), 20000);
        test::wait(engine.resolveApproval(u"ta1"_qs, u"allow"_qs));
        // The resolution comes back as an event as well, after the call has returned. The card
        // stays, answered, as for a request settled elsewhere.
        QTRY_VERIFY_WITH_TIMEOUT(f.model.requestAnswers()->resolvedRequestIDs().contains(u"ta1"_qs),
                                 20000);
        QVERIFY(f.model.containsMessage(u"approval-ta1"_qs));
        // The scripted turn is no longer needed; its stream is closed before the rest of the test
        // goes on.
        handle.cancel();

        // Anything else comes through the test-control port.
        QSignalSpy notices(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdApprovalNotice);
        emitEvent(u"approval_notice"_qs,
                  QJsonObject {{u"severity"_qs, u"info"_qs}, {u"message"_qs, u"Saved"_qs}});
        QTRY_COMPARE_WITH_TIMEOUT(notices.size(), 1, 20000);

        // Shutting the client down ends the loop.
        client.shutdown();
        // The loop ends on its own when the client shuts down, without a call to
        // cancelEngineEventSubscription(), but only after the event loop has run.
        QTRY_VERIFY_WITH_TIMEOUT(!f.model.engineEvents()->hasEngineEventSubscription(), 20000);
    }

    // ---- The engine-event part through its own interface.

    void partAnnouncesItsChanges()
    {
        // Whatever the part changes, it announces once under the property's
        // name, in the order of the changes, and a view that reads it through
        // the model in its handler already sees the new value.
        Events f;
        ChatEngineEvents &events = *f.model.engineEvents();
        QStringList partOrder;
        QStringList order;
        // Connects twice per property. The first handler notes that the signal came, the second
        // also compares what the model shows with what the part holds and adds "(stale)" if they
        // differ. The name and the check are captured by value, because the parameters are gone
        // when a signal arrives.
        const auto follow = [&](auto partSignal, auto modelSignal, const QString &name,
                                std::function<bool()> modelShowsIt) {
            QObject::connect(&events, partSignal, &f.model,
                             [&partOrder, name] { partOrder.append(name); });
            QObject::connect(&events, modelSignal, &f.model, [&order, name, modelShowsIt] {
                order.append(modelShowsIt() ? name : name + u" (stale)"_qs);
            });
        };
        follow(&ChatEngineEvents::backgroundStreamingStatusesChanged,
               &ChatEngineEvents::backgroundStreamingStatusesChanged, u"statuses"_qs, [&] {
                   return f.model.engineEvents()->backgroundStreamingStatuses()
                           == events.backgroundStreamingStatuses();
               });
        follow(&ChatEngineEvents::backgroundActivitySessionIDsChanged,
               &ChatEngineEvents::backgroundActivitySessionIDsChanged, u"activity"_qs, [&] {
                   return f.model.engineEvents()->backgroundActivitySessionIDs()
                           == events.backgroundActivitySessionIDs();
               });
        follow(&ChatEngineEvents::backgroundTaskScopesChanged,
               &ChatEngineEvents::backgroundTaskScopesChanged, u"scopes"_qs, [&] {
                   return f.model.engineEvents()->backgroundTaskScopes()
                           == events.backgroundTaskScopes();
               });
        follow(&ChatEngineEvents::awaitingApprovalRowIDsChanged,
               &ChatEngineEvents::awaitingApprovalRowIDsChanged, u"awaiting"_qs, [&] {
                   return f.model.engineEvents()->awaitingApprovalRowIDs()
                           == events.awaitingApprovalRowIDs();
               });

        Model::StreamingStatus running;
        // The running tool is what makes the session count as active. One call to
        // setBackgroundStatus() therefore changes two properties, the statuses and the activity.
        running.toolStatuses = {Model::ToolStatusEntry::create(u"bash"_qs)};
        events.setBackgroundStatus(u"s"_qs, running);
        events.rememberTaskScope(u"s"_qs, u"writer"_qs);
        events.bindApprovalRequestRow(u"r"_qs, u"s"_qs);
        const QStringList expected {u"statuses"_qs, u"activity"_qs, u"scopes"_qs, u"awaiting"_qs};
        // Four entries from three calls. A property announced twice, or before an earlier one,
        // makes the lists differ.
        QCOMPARE(partOrder, expected);
        QCOMPARE(order, expected);
        QVERIFY(f.model.engineEvents()->backgroundActivitySessionIDs().contains(u"s"_qs));
        QVERIFY(f.model.engineEvents()->awaitingApprovalRowIDs().contains(u"s"_qs));

        // A background tool event dispatched to the part lands in the same
        // tables the model shows, and the island hears of it.
        partOrder.clear();
        order.clear();
        // Goes through the full dispatch and not through a setter. The exact set of signals is
        // left open; what must hold is that "statuses" is among them and that no handler saw an
        // old value.
        events.handleDaemonEvent(DaemonEvent {tool(u"t"_qs, u"grep"_qs, u"running"_qs)});
        QVERIFY(f.model.engineEvents()->backgroundStreamingStatuses().contains(u"t"_qs));
        QVERIFY(order.contains(u"statuses"_qs));
        QCOMPARE(order, partOrder);
        QVERIFY(!f.island.updates.isEmpty());
        QCOMPARE(f.island.updates.last().sessionID, u"t"_qs);

        partOrder.clear();
        order.clear();
        // Clears the status and the remembered scope of one session together; the session t from
        // above is not touched by the checks.
        events.clearBackgroundState(u"s"_qs);
        QVERIFY(!f.model.engineEvents()->backgroundStreamingStatuses().contains(u"s"_qs));
        QVERIFY(!f.model.engineEvents()->backgroundTaskScopes().contains(u"s"_qs));
        QVERIFY(!order.isEmpty());
        QCOMPARE(order, partOrder);
    }

    void requestRowsFollowTheirConversation()
    {
        // An approval and a question wait in one conversation; when its id
        // changes both follow, and the row stops waiting only when the last
        // of them is released.
        Events f;
        ChatEngineEvents &events = *f.model.engineEvents();
        using Table = ChatEngineEvents::RequestTable;
        // Two tables feed one set of waiting rows. Row a waits because of both r1 and q1.
        events.bindApprovalRequestRow(u"r1"_qs, u"a"_qs);
        events.bindQuestionRequestRow(u"q1"_qs, u"a"_qs);
        QVERIFY(events.isRowAwaitingInteraction(u"a"_qs));

        // Each table is moved separately, so a caller that changes the id of a conversation has to
        // move both. After the first call alone, q1 would still keep row a waiting.
        events.moveRequestRows(Table::approvals, u"a"_qs, u"b"_qs);
        events.moveRequestRows(Table::questions, u"a"_qs, u"b"_qs);
        QCOMPARE(events.approvalRequestRowIDs().value(u"r1"_qs), u"b"_qs);
        QCOMPARE(events.questionRequestRowIDs().value(u"q1"_qs), u"b"_qs);
        QCOMPARE(f.model.engineEvents()->awaitingApprovalRowIDs(), (QSet<QString> {u"b"_qs}));
        QVERIFY(!events.isRowAwaitingInteraction(u"a"_qs));

        // Moving a row nothing waits in changes nothing.
        QSignalSpy awaiting(f.model.engineEvents(),
                            &ChatEngineEvents::awaitingApprovalRowIDsChanged);
        // Nothing is left in row a, so c must not appear among the waiting rows and no change may
        // be announced.
        events.moveRequestRows(Table::approvals, u"a"_qs, u"c"_qs);
        QCOMPARE(awaiting.size(), 0);

        events.releaseApprovalRequestRow(u"r1"_qs);
        // r1 is released but q1 still waits in b, so the row stays. It leaves the set with the
        // last of its requests.
        QVERIFY(f.model.engineEvents()->awaitingApprovalRowIDs().contains(u"b"_qs));
        events.releaseQuestionRequestRow(u"q1"_qs);
        QVERIFY(f.model.engineEvents()->awaitingApprovalRowIDs().isEmpty());
        QVERIFY(events.approvalRequestRowIDs().isEmpty()
                && events.questionRequestRowIDs().isEmpty());
        // Releasing again, or an unknown request, is harmless.
        events.releaseApprovalRequestRow(u"r1"_qs);
        events.releaseQuestionRequestRow(u"unknown"_qs);
        QVERIFY(f.model.engineEvents()->awaitingApprovalRowIDs().isEmpty());
    }

    void subscribeAndCancelLeaveNothingBehind()
    {
        Events f;
        EventStreamClient client(m_stub->baseUrl(), u"device"_qs, platform::Clock::system());
        // In even rounds the subscription is left in place and the next round subscribes over it;
        // in odd rounds it is cancelled. Both replacing and cancelling are thus repeated fifty
        // times, and the last round, 99, cancels.
        for (int i = 0; i < 100; ++i) {
            f.model.engineEvents()->subscribeToEngineEvents(&client);
            if (i % 2)
                f.model.engineEvents()->cancelEngineEventSubscription();
        }
        QVERIFY(!f.model.engineEvents()->hasEngineEventSubscription());
        f.model.engineEvents()->subscribeToEngineEvents(&client);
        QVERIFY(f.model.engineEvents()->hasEngineEventSubscription());
        f.model.engineEvents()->cancelEngineEventSubscription();
        QVERIFY(!f.model.engineEvents()->hasEngineEventSubscription());
        // The model forgets its subscription at once, while the client's count may need the event
        // loop to fall to zero.
        QTRY_COMPARE_WITH_TIMEOUT(client.subscriberCount(), 0, 20000);
        // Subscription objects are children of the part, so one that was replaced but never
        // deleted would show up here.
        QCOMPARE(f.model.engineEvents()->findChildren<EventStreamSubscription *>().size(), 0);

        // The model going away ends its subscription at once.
        {
            // A model that is destroyed while subscribed, with no cancel before it. The client
            // outlives it and must not be left with a subscriber.
            Events g;
            g.model.engineEvents()->subscribeToEngineEvents(&client);
            QCOMPARE(client.subscriberCount(), 1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(client.subscriberCount(), 0, 20000);
    }
};

// Runs with a QCoreApplication and no display. The moc output is included below because the test
// class with its slots is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestGlobalEvents)
#include "tst_global_events.moc"
