// Task-window requests carried out by the task surface store against
// orlo-stub: the agent chosen for each intent, the compose context and the
// first message of a new task, resuming a session with or without a message,
// and the faults: requests interleaving, an agent list left over from a failed
// load, a cancelled handling.

#include "app/TaskSurfaceFixture.h"
#include "support/QueuedWork.h"
#include "support/WaitTask.h"

#include <QGuiApplication>

using namespace vantor;
using namespace vantor::apptest;
using Model = DaemonChatViewModel;
using Intent = app::TaskWindowRequest::Intent;
using OptionalString = std::optional<QString>;
using app::NewSessionInput;
using app::NewSessionPayload;

// Hands task-window requests to the store and judges each outcome from two sides: the state left
// in the chat model, and the HTTP requests the stub engine recorded. Most tests build a fixture,
// bring the model into a known state, wait for the handling to finish and then compare both sides.
// Handling is a coroutine, so the last tests can also keep two requests under way at once and
// check their order and their cancellation. The metatype declaration allows a SessionScope column
// in a data table.
Q_DECLARE_METATYPE(vantor::SessionScope)

namespace {

// One string fills id, name and display name. The item is built here, not taken from the model, so
// it can be selected before any agent list is loaded.
Model::AgentItem namedAgent(const QString &name)
{
    Model::AgentItem item;
    item.id = item.name = item.displayName = name;
    return item;
}

// The list's own entry of that agent.
Model::AgentItem listed(const Model &m, const QString &name)
{
    for (const Model::AgentItem &agent : m.agents()) {
        if (agent.name == name)
            return agent;
    }
    // Reached when the model has no such entry. An empty name normally matches the default entry,
    // whose name is empty.
    return namedAgent(name);
}

// Appends the name once the task has completed, so the list shows the order of completion. Task
// and name are taken by value because they must live in the coroutine frame across the await; the
// list is held by pointer and must outlive the coroutine.
QCoro::Task<> tracked(QCoro::Task<> task, QString name, QStringList *finished)
{
    co_await std::move(task);
    finished->append(name);
}

// The recorded body is a string that holds JSON, hence the second parse. A body that does not
// parse gives an empty object, so comparisons with expected text fail on an empty string.
QJsonObject bodyOf(const QJsonValue &request)
{
    return QJsonDocument::fromJson(request.toObject().value(u"body").toString().toUtf8()).object();
}

app::TaskWindowRequest newSession(const NewSessionPayload &payload,
                                  QList<Attachment> attachments = {})
{
    return app::TaskWindowRequest::newSession({payload, std::move(attachments), std::nullopt});
}

// Without a text the request only opens the session; with one, the text is to be sent once the
// session is open.
app::TaskWindowRequest resume(const QString &id, SessionScope scope,
                              OptionalString text = std::nullopt)
{
    app::TaskWindowRequest request = app::TaskWindowRequest::resumeSession(id, scope);
    request.autoSendText = std::move(text);
    return request;
}

} // namespace

// One engine process serves all tests and is reset before each of them, while every test makes its
// own fixture, so no selection, draft or open session passes from one test to the next.
class TestTaskWindowRequests : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;
    // The engine and every fixture's store are given this same directory as engine home. It is
    // destroyed before m_stub would be, so cleanupTestCase ends the engine first.
    QTemporaryDir m_engineHome;

    // The agent list is not loaded yet and nothing is selected. Tests that count loads of the list
    // start from here.
    std::unique_ptr<StoreFixture> fixture()
    {
        return std::make_unique<StoreFixture>(m_stub->port(), m_engineHome.path());
    }
    // A fixture whose agent list is loaded ("writer" and "coder").
    std::unique_ptr<StoreFixture> loadedFixture()
    {
        auto f = fixture();
        // The load is awaited and then wiped from the stub's record, so that a test counts only
        // the requests its own handling causes. Loading selects no agent.
        test::wait(f->model().chatAgents()->loadAgents());
        m_stub->clearRequests();
        return f;
    }
    int requestCount(const QString &path) { return int(m_stub->requests(path).size()); }
    QJsonArray sent() { return m_stub->requests(u"/message"_qs); }
    void handle(app::TaskSurfaceStore &store, app::TaskWindowRequest request)
    {
        // Returns when the handling is done, so model state can be checked right after. Work that
        // the handling starts without awaiting it may still be queued then.
        test::wait(store.handle(std::move(request)));
    }
    void storeSession(const QString &id, const OptionalString &agent)
    {
        QJsonObject session {{u"id"_qs, id},
                             {u"title"_qs, QString(u"Stored "_qs + id)},
                             {u"turns"_qs,
                              QJsonArray {QJsonObject {{u"user"_qs, u"question"_qs},
                                                       {u"reply"_qs, u"Answer"_qs}}}}};
        // A session stored without this field belongs to the default agent; chat-d is opened that
        // way.
        if (agent)
            session.insert(u"agent"_qs, *agent);
        m_stub->controlCall("POST", u"/control/sessions"_qs, QJsonDocument(session).toJson());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->startAsEngine(m_engineHome.path()));
        for (const QString &name : {u"writer"_qs, u"coder"_qs})
            m_stub->controlCall("POST", u"/control/agents"_qs,
                                QJsonDocument(QJsonObject {{u"name"_qs, name}}).toJson());
        // The resume tests open these two by id, so they have to survive the reset that runs
        // before each test, as do the two agents above.
        storeSession(u"chat-1"_qs, u"writer"_qs);
        storeSession(u"chat-d"_qs, std::nullopt);
    }
    void init() { m_stub->reset(); }
    void cleanupTestCase()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    void openHomeChangesNothing()
    {
        auto f = fixture();
        // The spies are attached after the fixture is built, so signals from its construction do
        // not count. The three counts are added up: a single signal of any kind fails the test.
        QSignalSpy agents(&f->model(), &Model::agentsChanged);
        QSignalSpy selected(&f->model(), &Model::selectedAgentChanged);
        QSignalSpy messages(&f->model(), &Model::messagesChanged);
        handle(f->store, app::TaskWindowRequest::make(Intent::openHome));
        QCOMPARE(agents.count() + selected.count() + messages.count(), 0);
        QVERIFY(m_stub->requests().isEmpty());
    }

    void openTasksPreparesTheSurface()
    {
        // Nothing selected: the list is loaded and the default agent chosen.
        auto f = fixture();
        test::wait(f->store.prepareTasksSurface());
        QCOMPARE(requestCount(u"/agents"_qs), 1);
        // The default agent is told by its empty id. The first half of the check matters as well,
        // since an empty optional would mean that nothing was chosen.
        QVERIFY(f->model().selectedAgent() && f->model().selectedAgent()->id.isEmpty());

        // A selection is never replaced; a loaded list is not loaded again.
        f->model().setSelectedAgent(namedAgent(u"writer"_qs));
        // The count stays at 1, the load made by prepareTasksSurface above.
        handle(f->store, app::TaskWindowRequest::make(Intent::openTasks));
        QCOMPARE(requestCount(u"/agents"_qs), 1);
        QCOMPARE(f->model().selectedAgent()->name, u"writer"_qs);

        // A selection made before the list was loaded stays too.
        auto g = fixture();
        g->model().setSelectedAgent(namedAgent(u"coder"_qs));
        handle(g->store, app::TaskWindowRequest::make(Intent::openTasks));
        // The two stored agents and the default entry make three, which shows that the list was
        // loaded although an agent was already selected.
        QVERIFY(g->model().agents().size() >= 3);
        QCOMPARE(g->model().selectedAgent()->name, u"coder"_qs);
    }

    void newSessionChoosesTheAgent_data()
    {
        QTest::addColumn<QString>("selected"); // "-" none, "" default, or a name
        QTest::addColumn<OptionalString>("agentName");
        QTest::addColumn<QString>("expected");
        // Tells whether the handling must move selectAgentGeneration; the next column tells
        // whether it must clear the project being composed.
        QTest::addColumn<bool>("selects");
        QTest::addColumn<bool>("startsNew");
        const OptionalString none;
        QTest::newRow("no name keeps the selection")
                << u"writer"_qs << none << u"writer"_qs << false << true;
        QTest::newRow("the selected agent")
                << u"writer"_qs << OptionalString(u"writer"_qs) << u"writer"_qs << false << true;
        // The only row in which the marker project survives: going from writer to coder is a
        // selection, without the fresh start of the other rows.
        QTest::newRow("another known agent")
                << u"writer"_qs << OptionalString(u"coder"_qs) << u"coder"_qs << true << false;
        QTest::newRow("unknown name over a named agent")
                << u"writer"_qs << OptionalString(u"nobody"_qs) << QString() << true << true;
        QTest::newRow("empty name counts as unknown")
                << u"writer"_qs << OptionalString(u""_qs) << QString() << true << true;
        // The unknown name leads to the default agent, which is already selected, so nothing is
        // selected again and only the fresh start remains.
        QTest::newRow("unknown name over the default agent")
                << QString() << OptionalString(u"nobody"_qs) << QString() << false << true;
        // The same name as in the row above, but here even the default agent has to be selected
        // first, so the generation moves.
        QTest::newRow("unknown name, nothing selected")
                << u"-"_qs << OptionalString(u"nobody"_qs) << QString() << true << true;
        // "Writer" differs from the stored "writer" in case alone and still counts as unknown, so
        // the default agent stays.
        QTest::newRow("names compare exactly")
                << QString() << OptionalString(u"Writer"_qs) << QString() << false << true;
    }

    void newSessionChoosesTheAgent()
    {
        QFETCH(QString, selected);
        QFETCH(OptionalString, agentName);
        QFETCH(QString, expected);
        QFETCH(bool, selects);
        QFETCH(bool, startsNew);
        auto f = loadedFixture();
        Model &m = f->model();
        // Skipping this leaves the model without any selection, while an empty string selects the
        // default entry.
        if (selected != u"-")
            m.setSelectedAgent(listed(m, selected));
        // Only a fresh start clears the project being composed.
        m.setComposeProjectID(u"marker"_qs);
        // Read after the setup, so that only the handling can account for a change.
        const qint64 selections = m.selectAgentGeneration();

        NewSessionPayload payload;
        payload.agentName = agentName;
        handle(f->store, newSession(payload));
        QVERIFY(m.selectedAgent());
        QCOMPARE(m.selectedAgent()->name, expected);
        QCOMPARE(m.selectAgentGeneration() != selections, selects);
        QCOMPARE(!m.composeProjectID().has_value(), startsNew);
        // Whichever way the agent was chosen, no stored session may be open afterwards.
        QVERIFY(!m.currentSessionID());
    }

    // Fault: a failed load leaves only the default entry, which still counts
    // as a loaded list; a named agent must not silently become Default.
    void unresolvedNameReloadsTheAgentsOnce()
    {
        auto f = fixture();
        // Only the next load fails. The one after it is answered normally, and that is how the
        // reload below can find writer.
        m_stub->failNext(u"GET"_qs, u"/agents"_qs, 500, "{\"error\":\"busy\"}");
        test::wait(f->store.prepareTasksSurface());
        QCOMPARE(f->model().agents().size(), 1);
        QCOMPARE(f->model().selectedAgent()->displayName, u"Default"_qs);

        NewSessionPayload payload;
        payload.agentName = u"writer"_qs;
        handle(f->store, newSession(payload));
        // The failed load and one reload make 2.
        QCOMPARE(requestCount(u"/agents"_qs), 2);
        QCOMPARE(f->model().selectedAgent()->name, u"writer"_qs);

        // A name that is really unknown costs one reload, then Default.
        payload.agentName = u"nobody"_qs;
        handle(f->store, newSession(payload));
        // One more reload makes 3. It brings no agent called nobody, so the handling settles for
        // the default agent and does not ask again.
        QCOMPARE(requestCount(u"/agents"_qs), 3);
        QVERIFY(f->model().selectedAgent()->id.isEmpty());
        // An empty name never asks.
        payload.agentName = u""_qs;
        handle(f->store, newSession(payload));
        QCOMPARE(requestCount(u"/agents"_qs), 3);
    }

    void newSessionSetsTheComposeContext()
    {
        // One row of the table below. An empty payload means a request without any
        // newSessionInput, which differs from a payload with no fields set. In the other
        // optionals, empty means that the model must hold no such value. The name is the failure
        // message, since all cases run in one loop.
        struct Case
        {
            const char *name;
            std::optional<NewSessionPayload> payload;
            OptionalString folder; // the ad-hoc folder chosen, if any
            OptionalString project;
            std::optional<ForegroundHint> hint;
            std::optional<Model::ComposerSeed> seed;
        };
        const auto payload = [](auto fill) {
            NewSessionPayload p;
            fill(p);
            return p;
        };
        // A new task that sends nothing still leaves a seed, even when there is neither text nor
        // placeholder to put in it.
        const Model::ComposerSeed emptySeed {std::nullopt, std::nullopt, true};
        const QList<Case> cases = {
                {"no input at all", std::nullopt, {}, {}, {}, emptySeed},
                {"folder and project",
                 payload([](NewSessionPayload &p) {
                     p.cwd = u"/work/site"_qs;
                     p.projectID = u"p-1"_qs;
                 }),
                 u"/work/site"_qs,
                 u"p-1"_qs,
                 {},
                 emptySeed},
                {"empty folder and project are ignored",
                 payload([](NewSessionPayload &p) {
                     p.cwd = u""_qs;
                     p.projectID = u""_qs;
                 }),
                 {},
                 {},
                 {},
                 emptySeed},
                {"process id alone is a hint",
                 payload([](NewSessionPayload &p) { p.foregroundPID = 42; }),
                 {},
                 {},
                 ForegroundHint {42, std::nullopt, std::nullopt},
                 emptySeed},
                {"application with its bundle",
                 payload([](NewSessionPayload &p) {
                     p.foregroundApp = u"Editor"_qs;
                     p.foregroundBundleID = u"org.editor"_qs;
                 }),
                 {},
                 {},
                 ForegroundHint {std::nullopt, u"Editor"_qs, u"org.editor"_qs},
                 emptySeed},
                {"a bundle alone is no hint",
                 payload([](NewSessionPayload &p) { p.foregroundBundleID = u"org.editor"_qs; }),
                 {},
                 {},
                 {},
                 emptySeed},
                {"prompt and placeholder seed the composer",
                 payload([](NewSessionPayload &p) {
                     // The blanks around the text must survive: the seed expected below is " draft
                     // ", not "draft".
                     p.prompt = u" draft "_qs;
                     p.placeholder = u"Ask anything"_qs;
                 }),
                 {},
                 {},
                 {},
                 Model::ComposerSeed {u" draft "_qs, u"Ask anything"_qs, true}},
                {"an empty placeholder is dropped",
                 payload([](NewSessionPayload &p) { p.placeholder = u""_qs; }),
                 {},
                 {},
                 {},
                 emptySeed},
                {"sending without a prompt seeds instead",
                 payload([](NewSessionPayload &p) {
                     // An absent prompt is not an empty one: here there is nothing to send and the
                     // composer is seeded, while an empty prompt takes the send path, as
                     // newSessionSendsItsFirstMessage shows.
                     p.autoSend = true;
                     p.placeholder = u"Ask"_qs;
                 }),
                 {},
                 {},
                 {},
                 Model::ComposerSeed {std::nullopt, u"Ask"_qs, true}},
        };
        for (const Case &c : cases) {
            // Each case gets its own fixture, so a folder, project or seed from an earlier case
            // cannot pass for this one's result.
            auto f = loadedFixture();
            Model &m = f->model();
            // No payload in the table names an agent, so writer must still be selected after every
            // case.
            m.setSelectedAgent(namedAgent(u"writer"_qs));
            // Left over from an earlier request: replaced or cleared every time.
            m.taskRequests()->setPendingForegroundHint(ForegroundHint {7, u"Old"_qs, std::nullopt});
            app::TaskWindowRequest request = app::TaskWindowRequest::make(Intent::newSession);
            if (c.payload)
                request.newSessionInput = NewSessionInput {*c.payload, {}, std::nullopt};
            // A new task ignores the request's own auto-send fields.
            request.autoSendText = u"ignored"_qs;
            handle(f->store, request);
            QVERIFY2(m.selectedAgent()->name == u"writer", c.name);
            // The origin must be adHoc exactly when a folder is expected. The path is compared
            // only then, because without a chosen folder this test makes no claim about it.
            QVERIFY2((m.workFolderSelection().origin == Model::WorkFolderOrigin::adHoc)
                             == c.folder.has_value(),
                     c.name);
            if (c.folder)
                QVERIFY2(m.workFolderSelection().path == c.folder, c.name);
            QVERIFY2(m.composeProjectID() == c.project, c.name);
            QVERIFY2(m.taskRequests()->pendingForegroundHint() == c.hint, c.name);
            QVERIFY2(m.composerDrafts()->pendingComposerSeed() == c.seed, c.name);
            // Had the request's own auto-send text been used, its message would be recorded here.
            QVERIFY2(sent().isEmpty(), c.name);
        }
    }

    // The prompt goes out exactly as given, with the new task's agent; the
    // composer is not seeded and the foreground hint travels with it.
    void newSessionSendsItsFirstMessage()
    {
        auto f = loadedFixture();
        Model &m = f->model();
        // Writer is selected while the payload asks for coder, so the agent in the sent body
        // proves that the switch happens before the message goes out.
        m.setSelectedAgent(namedAgent(u"writer"_qs));
        NewSessionPayload payload;
        payload.prompt = u"  plan my week \n"_qs;
        payload.autoSend = true;
        payload.agentName = u"coder"_qs;
        payload.foregroundApp = u"Editor"_qs;
        handle(f->store, newSession(payload));
        const QJsonArray messages = sent();
        QCOMPARE(messages.size(), 1);
        const QJsonObject body = bodyOf(messages.first());
        QCOMPARE(body.value(u"text"_qs).toString(), u"  plan my week \n"_qs);
        QCOMPARE(body.value(u"agent"_qs).toString(), u"coder"_qs);
        // The hint is used up by the send. Left pending, it could be attached to a later,
        // unrelated message.
        QVERIFY(!m.taskRequests()->pendingForegroundHint());
        QVERIFY(!m.composerDrafts()->pendingComposerSeed());
        QCOMPARE(m.selectedAgent()->name, u"coder"_qs);

        // An empty prompt counts as given: the send path gets it, nothing is seeded.
        payload.prompt = u""_qs;
        // With no name given, the handling keeps the current selection, which is coder by now.
        payload.agentName.reset();
        handle(f->store, newSession(payload));
        QVERIFY(!m.composerDrafts()->pendingComposerSeed());
    }

    void resumeWithoutASessionDoesNothing()
    {
        auto f = loadedFixture();
        for (const OptionalString &id : {OptionalString(), OptionalString(u""_qs)}) {
            // Built field by field because the resume helper takes a plain string and cannot
            // express an absent id.
            app::TaskWindowRequest request = app::TaskWindowRequest::make(Intent::resumeSession);
            request.sessionID = id;
            request.autoSendText = u"hello"_qs;
            handle(f->store, request);
        }
        // The fixture has cleared the record of its own load, so any request at all, even one for
        // the agent list, would show up here.
        QVERIFY(m_stub->requests().isEmpty());
        QVERIFY(!f->model().currentSessionID());
        QVERIFY(!f->model().selectedAgent());
    }

    // A task started here that the engine has not created yet opens under the
    // default agent, and nothing is sent into it.
    void resumeAPendingSession()
    {
        auto f = loadedFixture();
        Model &m = f->model();
        m.setSelectedAgent(Model::AgentItem::defaultAgent());
        // The pending session is created under the default agent. Selecting writer and clearing
        // the pending id then moves the model away from it, so the handling has to find the
        // session again by its local id.
        m.createPendingSession();
        const QString local = *m.currentPendingSessionLocalID();
        m.setSelectedAgent(namedAgent(u"writer"_qs));
        m.setCurrentPendingSessionLocalID(std::nullopt);

        // The scope names writer on purpose: the agent the session was started under takes
        // precedence over the one in the request.
        handle(f->store, resume(local, SessionScope::named(u"writer"_qs), u"hello"_qs));
        QVERIFY(m.selectedAgent()->id.isEmpty());
        QCOMPARE(m.currentPendingSessionLocalID(), OptionalString(local));
        QVERIFY(!m.currentSessionID());
        QVERIFY(sent().isEmpty());
    }

    void resumeWithAMessage_data()
    {
        QTest::addColumn<OptionalString>("text");
        QTest::addColumn<OptionalString>("sentText");
        QTest::newRow("no text") << OptionalString() << OptionalString();
        QTest::newRow("only blanks and a line break")
                << OptionalString(u"  \n "_qs) << OptionalString();
        // A resumed message is trimmed, unlike the prompt of a new task: "  continue \n" goes out
        // as "continue". By the same rule the text of the row above shrinks to nothing, so nothing
        // is sent.
        QTest::newRow("a word wrapped in blanks")
                << OptionalString(u"  continue \n"_qs) << OptionalString(u"continue"_qs);
    }

    void resumeWithAMessage()
    {
        QFETCH(OptionalString, text);
        QFETCH(OptionalString, sentText);
        auto f = loadedFixture();
        Model &m = f->model();
        const QString key = Model::sessionScopeKey(u"chat-1"_qs, std::nullopt, std::nullopt);
        // Pins the form of the key, which resumeThatFailsSendsNothing writes out by hand.
        QCOMPARE(key, u"session:chat-1"_qs);
        // Planted so that both outcomes leave a trace: sending must remove the suggestion and
        // report it to the engine once, while merely opening the session must leave it alone.
        m.starterPrompts()->updateSessionPromptSuggestions(
                [&](Model::PromptSuggestionStore &s) { s.setValue(u"continue"_qs, key); });

        handle(f->store, resume(u"chat-1"_qs, SessionScope::named(u"writer"_qs), text));
        QCOMPARE(m.currentSessionID(), OptionalString(u"chat-1"_qs));
        QCOMPARE(m.selectedAgent()->name, u"writer"_qs);
        const QString accept = u"/agents/writer/sessions/chat-1/suggestion/accept"_qs;
        if (!sentText) {
            QVERIFY(sent().isEmpty());
            QCOMPARE(m.starterPrompts()->sessionPromptSuggestions().value(key), OptionalString(u"continue"_qs));
            // The accept request is not part of the awaited handling. Without running the queue
            // first, a count of 0 would prove nothing.
            test::runQueuedWork();
            QCOMPARE(requestCount(accept), 0);
            return;
        }
        QVERIFY(!m.starterPrompts()->sessionPromptSuggestions().value(key));
        // Polled because the request may leave only after the handling has returned.
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(accept), 1, 20000);
        const QJsonArray messages = sent();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(bodyOf(messages.first()).value(u"text"_qs).toString(), *sentText);
        QCOMPARE(bodyOf(messages.first()).value(u"session_id"_qs).toString(), u"chat-1"_qs);
    }

    // A session that does not open gets no message, and its suggestion stays.
    void resumeThatFailsSendsNothing()
    {
        auto f = loadedFixture();
        Model &m = f->model();
        const QString key = u"session:missing"_qs;
        m.starterPrompts()->updateSessionPromptSuggestions(
                [&](Model::PromptSuggestionStore &s) { s.setValue(u"go on"_qs, key); });
        // The engine stores no session with this id, so opening it fails although the request
        // itself is well formed.
        handle(f->store, resume(u"missing"_qs, SessionScope::defaultScope(), u"go on"_qs));
        QVERIFY(sent().isEmpty());
        QCOMPARE(m.starterPrompts()->sessionPromptSuggestions().value(key), OptionalString(u"go on"_qs));
        test::runQueuedWork();
        // For the default agent the path has no agent part, unlike the one for chat-1 under
        // writer.
        QCOMPARE(requestCount(u"/sessions/missing/suggestion/accept"_qs), 0);
    }

    // Only a named scope whose agent is missing from the list loads the agents first.
    void resumeLoadsTheAgentsForAMissingNamedAgent_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<SessionScope>("scope");
        QTest::addColumn<int>("loads");
        // The fixture has loaded no list, so writer cannot be found and one load is due.
        QTest::newRow("named, not listed")
                << u"chat-1"_qs << SessionScope::named(u"writer"_qs) << 1;
        // Neither this scope nor the unknown one names an agent to look up, so the session opens
        // without the list.
        QTest::newRow("default") << u"chat-d"_qs << SessionScope::defaultScope() << 0;
        QTest::newRow("unknown") << u"chat-d"_qs << SessionScope::unknown() << 0;
    }

    void resumeLoadsTheAgentsForAMissingNamedAgent()
    {
        QFETCH(QString, session);
        QFETCH(SessionScope, scope);
        QFETCH(int, loads);
        auto f = fixture();
        handle(f->store, resume(session, scope));
        QCOMPARE(requestCount(u"/agents"_qs), loads);
        QCOMPARE(f->model().currentSessionID(), OptionalString(session));
    }

    // Fault: two requests at once interleave at their awaits, and the first
    // one's message lands in the second one's new task.
    void concurrentRequestsRunOneAtATimeInArrivalOrder()
    {
        // The first request waits for the agent list, answered late; the
        // second would otherwise overtake it meanwhile.
        auto f = fixture();
        // Holds up the first request only: the resume needs the list because this fixture has not
        // loaded it. Using loadedFixture here would take away the delay that the test depends on.
        m_stub->delayNext(u"GET"_qs, u"/agents"_qs, 700);
        QStringList finished;
        NewSessionPayload fresh;
        fresh.agentName = u"coder"_qs;
        fresh.prompt = u"second"_qs;
        fresh.autoSend = true;
        // QCoro tasks start running when they are called, so the order of these two calls is the
        // order of arrival. Both are pending before either is waited for.
        QCoro::Task<> first = f->store.handle(
                resume(u"chat-1"_qs, SessionScope::named(u"writer"_qs), u"first"_qs));
        QCoro::Task<> second = f->store.handle(newSession(fresh));
        QCoro::Task<> firstTracked = tracked(std::move(first), u"resume"_qs, &finished);
        QCoro::Task<> secondTracked = tracked(std::move(second), u"new"_qs, &finished);
        // The later request is waited for first, so the order in the list comes from the store and
        // not from the order of waiting.
        test::wait(std::move(secondTracked));
        test::wait(std::move(firstTracked));

        QCOMPARE(finished, (QStringList {u"resume"_qs, u"new"_qs}));
        const QJsonArray messages = sent();
        QCOMPARE(messages.size(), 2);
        const QJsonObject resumed = bodyOf(messages.at(0));
        QCOMPARE(resumed.value(u"text"_qs).toString(), u"first"_qs);
        // Text, session and agent are checked together: had the requests interleaved, "first"
        // could have gone out with coder or into the new task.
        QCOMPARE(resumed.value(u"session_id"_qs).toString(), u"chat-1"_qs);
        QCOMPARE(resumed.value(u"agent"_qs).toString(), u"writer"_qs);
        const QJsonObject started = bodyOf(messages.at(1));
        QCOMPARE(started.value(u"text"_qs).toString(), u"second"_qs);
        QCOMPARE(started.value(u"agent"_qs).toString(), u"coder"_qs);
        QVERIFY(started.value(u"session_id"_qs).toString() != u"chat-1");
    }

    // A cancelled handling stops before it sends or seeds; requests waiting
    // behind it are dropped; later ones run as usual.
    void cancelledHandlingSendsNothing()
    {
        auto f = loadedFixture();
        NewSessionPayload sending;
        sending.agentName = u"coder"_qs;
        sending.prompt = u"never"_qs;
        sending.autoSend = true;
        NewSessionPayload seeding;
        seeding.prompt = u"seed"_qs;
        QCoro::Task<> running = f->store.handle(newSession(sending));
        QCoro::Task<> waiting = f->store.handle(newSession(seeding));
        // Called without going back to the event loop, so the first handling is still unfinished
        // and the second has not had its turn.
        f->store.cancelRequestHandling();
        // Both tasks must still complete after the cancel, so that a caller awaiting either of
        // them is not left hanging.
        test::wait(std::move(running));
        test::wait(std::move(waiting));
        QVERIFY(sent().isEmpty());
        // The waiting request would have left "seed" here if it had merely been delayed and not
        // dropped.
        QVERIFY(!f->model().composerDrafts()->pendingComposerSeed());

        seeding.prompt = u"later"_qs;
        handle(f->store, newSession(seeding));
        QCOMPARE(f->model().composerDrafts()->pendingComposerSeed()->fill,
                 OptionalString(u"later"_qs));
    }
};

int main(int argc, char **argv)
{
    // Created before the tests because awaited replies and queued work need its event loop.
    QGuiApplication app(argc, argv);
    TestTaskWindowRequests test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_task_window_requests.moc"
