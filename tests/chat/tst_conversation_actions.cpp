// The chat session model's conversation actions against the stand-in engine:
// queued drafts edited, deleted and taken back, draft hydration, session
// rename, pin, favourite, move and delete, agents, search and branching.
#include "chat/ChatModelFixture.h"
#include "chat/model/AgentDisplayNameError.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/model/SessionActionFailure.h"
#include "chat/transcript/ConversationReplyPrompt.h"
#include "core/DraftStorage.h"
#include "engine/agents/AgentRecords.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vantor;
using Model = DaemonChatViewModel;
using chattest::agent;
using OptionalString = std::optional<QString>;

namespace {

// Runs the real chat view model against a separate stub engine process and checks two sides of
// each action: the state the model shows and the requests the engine recorded. init() builds a
// fresh engine, storage and model for each test and cleanup() takes them down, so nothing queued
// or seeded carries over. Rows seeded into the engine and rows put into the sidebar are
// independent, so tests that send changes usually set up both. Actions return tasks: waiting for
// one shows the final state, while holding it back lets a test look at the state in between.
// Failures and delays must be ordered from the stub before the request they are meant for.
const QString kUnfiled = QStringLiteral("__vantor_unfiled_project__");

// The stub records the body as text inside its own JSON, so it is parsed a second time. A missing
// or malformed body gives an empty object, whose fields read as "" or false.
QJsonObject bodyOf(const QJsonValue &request)
{
    return QJsonDocument::fromJson(request.toObject().value(u"body"_qs).toString().toUtf8())
            .object();
}

// The target is the path together with its query, whereas requests() is asked by path alone; use
// this to check parameters such as "agent=".
QStringList targetsOf(const QJsonArray &requests)
{
    QStringList targets;
    for (const QJsonValue &request : requests)
        targets.append(request.toObject().value(u"target"_qs).toString());
    return targets;
}

// Leaving out `agentName` gives a session without any agent, which is not the same as an empty
// name: see agentRouteOfASession().
DaemonSession row(const QString &id, const QString &title, const OptionalString &agentName = {})
{
    DaemonSession s = chattest::session(id, title);
    s.agent = agentName;
    return s;
}

MessageTextAnchor anchor(const QString &id, const QString &text)
{
    MessageTextAnchor a;
    a.id = id;
    a.messageId = u"m1"_qs;
    a.selectedText = text;
    return a;
}

// `routeSession` is the session that a retract request names as "session_id", so it should match
// the queue key the draft is stored under.
Model::QueuedDraftMessage draft(const QString &id, const QString &text,
                                const OptionalString &routeSession = u"S"_qs)
{
    Model::QueuedDraftMessage d;
    d.id = id;
    d.text = text;
    d.injectRouteSessionID = routeSession;
    return d;
}

} // namespace

class TestConversationActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_engineHome;
    std::unique_ptr<test::StubEngineProcess> m_stub;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<platform::ManualClock> m_clock;
    std::unique_ptr<SessionHistory> m_history;
    std::unique_ptr<DraftStorage> m_drafts;
    // Declared last so that it is destroyed first: the model keeps plain pointers to the history,
    // drafts, defaults and clock above.
    std::unique_ptr<Model> m_model;

    test::StubEngineProcess &stub() { return *m_stub; }
    Model &model() { return *m_model; }

    // Adds the session to the engine only. The model does not learn of it until it loads something
    // or a test sets the matching row.
    void seed(const QJsonObject &session)
    {
        stub().controlCall("POST", u"/control/sessions"_qs, QJsonDocument(session).toJson());
    }
    // Makes the engine treat the message with this id as already taken into a turn, so that a
    // later attempt to retract it comes too late.
    void commitInjected(const QString &id)
    {
        stub().controlCall("POST", u"/control/inject/commit"_qs,
                           QJsonDocument(QJsonObject {{u"client_message_id"_qs, id}}).toJson());
    }
    // The writer's conversation "S" on screen.
    void showWriterSession()
    {
        model().setAgents({Model::AgentItem::defaultAgent(), agent(u"writer"_qs)});
        model().setSelectedAgent(agent(u"writer"_qs));
        model().setCurrentSessionID(u"S"_qs);
    }

private Q_SLOTS:
    void init()
    {
        m_engineHome = std::make_unique<QTemporaryDir>();
        m_stub = std::make_unique<test::StubEngineProcess>();
        // The engine has to run before the model is built below. If it does not start, QVERIFY
        // returns here and Qt Test skips the test body, so no test meets a null model.
        QVERIFY(m_stub->startAsEngine(m_engineHome->path()));
        m_dir = std::make_unique<QTemporaryDir>();
        m_defaults = std::make_unique<platform::Defaults>(m_dir->filePath(u"defaults.ini"_qs));
        m_clock = std::make_unique<platform::ManualClock>();
        // Reads the same folder the stub engine writes to, which is how the search test can also
        // find sessions through their files.
        m_history = std::make_unique<SessionHistory>(m_engineHome->path());
        DraftStorage::Configuration config;
        config.fileURL = QUrl::fromLocalFile(m_dir->filePath(u"drafts.json"_qs));
        m_drafts = std::make_unique<DraftStorage>(config);
        // The model gets bare pointers and owns none of these objects; they must outlive it.
        m_model = std::make_unique<Model>(
                nullptr, m_history.get(), m_drafts.get(), nullptr,
                Model::Environment {m_defaults.get(), m_clock.get(), u"/home/u/Dadeziz"_qs, {}});
    }
    // The model goes first because it points at the drafts and talks to the engine. The remaining
    // members are replaced by the next init(), when no model uses them any more.
    void cleanup()
    {
        m_model.reset();
        m_drafts.reset();
        m_stub.reset();
        // The environment belongs to the whole test process, so the port of a stopped engine must
        // not stay in it.
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    // ---- Queued drafts.

    void queueingWhileATurnRuns()
    {
        Model &m = model();
        showWriterSession();
        // Only the model believes that a turn is running; the stub engine has none. That is enough
        // to choose the path that queues.
        m.setIsSending(true);
        m.composerDrafts()->setSessionDraft(u"session:S"_qs, u"typed"_qs);
        // The same text is put both in the composer's memory and in the file storage, since
        // queueing has to clear both.
        m_drafts->setDraft(u"typed"_qs, u"session:S"_qs);

        // Blank text without attachments queues nothing and keeps the draft.
        test::wait(m.turnRunner()->enqueueDraftMessage(u"  \n "_qs));
        QVERIFY(m.queuedDraftMessageStore().itemsByKey.isEmpty());
        QCOMPARE(m.composerDrafts()->draftText(u"session:S"_qs), OptionalString(u"typed"_qs));

        // Created after the blank attempt, so it counts the change made by one queued draft: one
        // signal for one append.
        QSignalSpy queueChanges(&m, &Model::queuedDraftMessageStoreChanged);
        test::wait(m.turnRunner()->enqueueDraftMessage(u"  word\n"_qs));
        QCOMPARE(queueChanges.size(), 1);
        const auto queued = m.queuedDraftMessageStore().items(u"session:S"_qs);
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().text, u"word"_qs);
        QVERIFY(queued.first().id.startsWith(u"local-"_qs));
        QCOMPARE(queued.first().injectRouteSessionID, OptionalString(u"S"_qs));
        QVERIFY(!m.composerDrafts()->sessionDrafts().contains(u"session:S"_qs));
        QVERIFY(m_drafts->draft(u"session:S"_qs).isEmpty());
        // Handed to the running turn as an injection.
        QTRY_COMPARE_WITH_TIMEOUT(stub().requests(u"/message"_qs).size(), 1, 20000);
        const QJsonObject injected = bodyOf(stub().requests(u"/message"_qs).first());
        QCOMPARE(injected.value(u"text"_qs).toString(), u"word"_qs);
        QVERIFY(injected.value(u"inject_only"_qs).toBool());

        // An image without text still queues, with an empty text.
        Attachment image;
        image.id = u"img"_qs;
        // The turn still counts as running, so this draft joins the first one instead of being
        // sent as an ordinary message.
        test::wait(m.turnRunner()->enqueueDraftMessage(QString(), {image}));
        QCOMPARE(m.queuedDraftMessageStore().items(u"session:S"_qs).size(), 2);
        QCOMPARE(m.queuedDraftMessageStore().items(u"session:S"_qs).last().text, QString());
    }

    // Nothing marks a turn as running here, so enqueueDraftMessage() passes the draft through the
    // queue and out again before its task ends. The request itself may reach the engine a little
    // later, hence the wait.
    void queueingWithoutARunningTurnDrains()
    {
        Model &m = model();
        showWriterSession();
        test::wait(m.turnRunner()->enqueueDraftMessage(u"now"_qs));
        QVERIFY(m.queuedDraftMessageStore().itemsByKey.isEmpty());
        // Drained into one ordinary send of the conversation.
        QTRY_COMPARE_WITH_TIMEOUT(stub().requests(u"/message"_qs).size(), 1, 20000);
        const QJsonObject sent = bodyOf(stub().requests(u"/message"_qs).first());
        QCOMPARE(sent.value(u"text"_qs).toString(), u"now"_qs);
        // toBool() is false for a field that is absent as well as for an explicit false; both mean
        // an ordinary send.
        QVERIFY(!sent.value(u"inject_only"_qs).toBool());
    }

    // Taking back asks the engine about each queued draft and returns only those it had not used
    // yet, in queue order.
    void takingDraftsBack()
    {
        Model &m = model();
        showWriterSession();
        // Nothing queued: nothing returned, nothing asked.
        QVERIFY(test::wait(m.queuedDrafts()->takeBackQueuedDrafts()).isEmpty());
        QVERIFY(stub().requests(u"/inject/retract"_qs).isEmpty());

        m.updateQueuedDraftMessageStore([](Model::QueuedDraftStore &store) {
            store.setItems({draft(u"d1"_qs, u"one"_qs), draft(u"d2"_qs, u"two"_qs),
                            draft(u"d3"_qs, u"three"_qs)},
                           u"session:S"_qs);
        });
        // The engine has used d2 already. Returning it to the composer as well would let the
        // person send the same text twice.
        commitInjected(u"d2"_qs);
        const QList<Model::QueuedDraftMessage> back =
                test::wait(m.queuedDrafts()->takeBackQueuedDrafts());
        QCOMPARE(back.size(), 2);
        QCOMPARE(back.at(0).id, u"d1"_qs);
        QCOMPARE(back.at(1).id, u"d3"_qs);
        // The queue is empty although only two drafts came back: the delivered one is dropped too.
        QVERIFY(m.queuedDraftMessageStore().itemsByKey.isEmpty());
        const QJsonArray retracts = stub().requests(u"/inject/retract"_qs);
        // One request per queued draft, d2 included, because only the engine's answer tells that
        // it is too late.
        QCOMPARE(retracts.size(), 3);
        const QJsonObject first = bodyOf(retracts.first());
        QCOMPARE(first.value(u"session_id"_qs).toString(), u"S"_qs);
        QCOMPARE(first.value(u"agent"_qs).toString(), u"writer"_qs);
    }

    // Queued texts go in front of what is already typed, one per line, and attachments and reply
    // anchors return through injections of their own.
    void restoringDraftsIntoTheComposer()
    {
        Model &m = model();
        showWriterSession();
        m.composerDrafts()->setSessionDraft(u"session:S"_qs, u"C"_qs);
        Model::QueuedDraftMessage a = draft(u"a"_qs, QString());
        a.replyAnchors = {anchor(u"x"_qs, u"quoted"_qs)};
        // A queued text carries the quoted passage inside it. Restoring has to take that wrapping
        // off again, so the composer gets the plain "A" and the passage comes back as an anchor.
        a.text = ConversationReplyPrompt::composeFromAnchors(u"A"_qs, a.replyAnchors);
        Attachment file;
        file.id = u"f"_qs;
        a.attachments = {file};
        const Model::QueuedDraftMessage b = draft(u"b"_qs, u"B"_qs);
        m.queuedDrafts()->restoreQueuedDraftsToComposer({a, b});
        // Queue order first, then the typed "C". With the quote left in, the first line would not
        // be a bare "A".
        QCOMPARE(m.composerDrafts()->composerInjection()->text, u"A\nB\nC"_qs);
        QCOMPARE(m.composerDrafts()->attachmentInjection()->attachments.size(), 1);
        QCOMPARE(m.composerDrafts()->replyAnchorInjection()->anchors, a.replyAnchors);

        // Into an empty composer; no attachments or anchors clear those.
        const QUuid before = m.composerDrafts()->composerInjection()->id;
        m.composerDrafts()->setSessionDraft(u"session:S"_qs, QString());
        // Two drafts with the same text are both kept, giving "B\nB", and the empty composer adds
        // no line break at the end.
        m.queuedDrafts()->restoreQueuedDraftsToComposer({b, draft(u"c"_qs, u"B"_qs)});
        QCOMPARE(m.composerDrafts()->composerInjection()->text, u"B\nB"_qs);
        // Each restore gets a new id, by which one injection can be told from the one before it.
        QVERIFY(m.composerDrafts()->composerInjection()->id != before);
        QVERIFY(!m.composerDrafts()->attachmentInjection());
        QVERIFY(!m.composerDrafts()->replyAnchorInjection());
    }

    // Both editing and deleting must first get the draft back from the engine, so the outcome
    // depends on whether the engine has already used it.
    void editingAndDeletingQueuedDrafts()
    {
        Model &m = model();
        showWriterSession();
        m.updateQueuedDraftMessageStore([](Model::QueuedDraftStore &store) {
            store.setItems({draft(u"d1"_qs, u"one"_qs), draft(u"d2"_qs, u"two"_qs)},
                           u"session:S"_qs);
            // A queue for a conversation that is not on screen; o1 is later removed by its id
            // alone.
            store.setItems({draft(u"o1"_qs, u"other"_qs, u"T"_qs)}, u"session:T"_qs);
        });
        commitInjected(u"d1"_qs);
        // The engine already took d1: gone from the queue, nothing to edit.
        QVERIFY(!test::wait(m.queuedDrafts()->takeQueuedDraftForEditing(u"d1"_qs)));
        // Only d2 is left: a draft the engine has taken leaves the queue even though the caller
        // gets nothing to edit.
        QCOMPARE(m.queuedDraftMessageStore().items(u"session:S"_qs).size(), 1);
        QVERIFY(!test::wait(m.queuedDrafts()->takeQueuedDraftForEditing(u"missing"_qs)));

        // Editing the last one clears the conversation's drain readiness.
        m.queuedDraftDrainCoordinator().readySessionKeys.insert(u"session:S"_qs);
        const auto edited = test::wait(m.queuedDrafts()->takeQueuedDraftForEditing(u"d2"_qs));
        QVERIFY(edited);
        QCOMPARE(edited->text, u"two"_qs);
        QVERIFY(m.queuedDraftMessageStore().items(u"session:S"_qs).isEmpty());
        // Readiness was set by hand above. It has to go with the last draft, or it would outlive
        // the queue it was meant for.
        QVERIFY(!m.queuedDraftDrainCoordinator().isReady(u"session:S"_qs));

        // Deleting another conversation's draft; a delivered one is said so.
        QCOMPARE(test::wait(m.queuedDrafts()->removeQueuedDraft(u"o1"_qs)),
                 ChatQueuedDrafts::QueuedDraftRemoval::removed);
        QVERIFY(m.queuedDraftMessageStore().itemsByKey.isEmpty());
        QVERIFY(!m.error());
        // The same id a second time: no queue holds it now, which is reported as a result of its
        // own and not as a removal.
        QCOMPARE(test::wait(m.queuedDrafts()->removeQueuedDraft(u"o1"_qs)),
                 ChatQueuedDrafts::QueuedDraftRemoval::notQueued);
        // The stub still counts d1 as used from the commit at the start of this test, so queueing
        // the same id again leads to alreadySent.
        m.updateQueuedDraftMessageStore([](Model::QueuedDraftStore &store) {
            store.setItems({draft(u"d1"_qs, u"one"_qs)}, u"session:S"_qs);
        });
        QCOMPARE(test::wait(m.queuedDrafts()->removeQueuedDraft(u"d1"_qs)),
                 ChatQueuedDrafts::QueuedDraftRemoval::alreadySent);
        QVERIFY(m.queuedDraftMessageStore().itemsByKey.isEmpty());
        // The draft is gone either way, so the error line has to tell the person that the text was
        // sent and not deleted.
        QVERIFY(m.error() && m.error()->contains(u"already"_qs));
    }

    void hydratingDraftsOnce()
    {
        Model &m = model();
        m_drafts->setDraft(u"kept"_qs, u"session:X"_qs);
        // Keys beginning with "transient:" may be in the storage, but hydration has to pass them
        // over: only "session:X" arrives in memory.
        m_drafts->setDraft(u"transient"_qs, u"transient:_no-session"_qs);
        m.composerDrafts()->hydrateDraftsIfNeeded();
        QVERIFY(m.composerDrafts()->didHydrateDrafts());
        QCOMPARE(m.composerDrafts()->sessionDrafts(),
                 (QHash<QString, QString> {{u"session:X"_qs, u"kept"_qs}}));
        // The store itself keeps the transient draft; a second call reads nothing.
        QCOMPARE(m_drafts->draft(u"transient:_no-session"_qs), u"transient"_qs);
        // Written behind the model's back after the first hydration, so it would show up if the
        // second call read the storage again.
        m_drafts->setDraft(u"later"_qs, u"session:Y"_qs);
        m.composerDrafts()->hydrateDraftsIfNeeded();
        QVERIFY(!m.composerDrafts()->sessionDrafts().contains(u"session:Y"_qs));
    }

    // ---- Session actions.

    void renamingSessions()
    {
        Model &m = model();
        // The PATCH requests below need a session of this id in the engine; the sidebar row set
        // afterwards is only the model's view of it.
        seed({{u"id"_qs, u"s1"_qs}, {u"title"_qs, u"One"_qs}, {u"agent"_qs, u"writer"_qs}});
        m.setAgents({Model::AgentItem::defaultAgent(), agent(u"writer"_qs)});
        m.setSelectedAgent(agent(u"writer"_qs));
        const DaemonSession one = row(u"s1"_qs, u"One"_qs, u"writer"_qs);
        m.replaceSidebarSessions({one});
        m.setCurrentSessionID(u"s1"_qs);

        // Only whitespace differs: nothing is sent.
        QVERIFY(test::wait(m.sessionActions()->renameSession(one, u"  One \n"_qs)));
        // The new title is trimmed before it is compared, so "  One \n" equals "One". The call
        // still reports success.
        QVERIFY(stub().requests(u"/sessions/s1"_qs).isEmpty());

        // Kept without waiting: the new title and the in-flight mark must appear during the call
        // itself, before the engine has answered.
        auto running = m.sessionActions()->renameSession(one, u" Renamed "_qs);
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().title, u"Renamed"_qs);
        QCOMPARE(m.currentSessionTitle(), OptionalString(u"Renamed"_qs));
        QVERIFY(m.sessionActions()->isRenameInFlight(u"s1"_qs));
        QVERIFY(test::wait(std::move(running)));
        QVERIFY(!m.sessionActions()->isRenameInFlight(u"s1"_qs));
        const QJsonValue patch = stub().lastRequest(u"/sessions/s1"_qs);
        // The agent in the query comes from the row, so the engine looks the session up under its
        // owner.
        QCOMPARE(patch.toObject().value(u"target"_qs).toString(), u"/sessions/s1?agent=writer"_qs);
        // Compared as a whole object, which also proves that no other field of the session is sent
        // along.
        QCOMPARE(bodyOf(patch), (QJsonObject {{u"title"_qs, u"Renamed"_qs}}));

        // "New Session" changes the row but not the current title.
        test::wait(m.sessionActions()->renameSession(
                m.sidebarSessions()->sidebarSessionPager().sessions.first(), u"New Session"_qs));
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().title,
                 u"New Session"_qs);
        QCOMPARE(m.currentSessionTitle(), OptionalString(u"Renamed"_qs));

        // A failure reverts while the row still shows the failed title; a
        // newer rename already shown stays.
        stub().failNext(u"PATCH"_qs, u"/sessions/s1"_qs, 500, "{\"error\":\"disk full\"}");
        // A copy of the row titled "New Session", which is the title a failed rename has to go
        // back to.
        const DaemonSession current = m.sidebarSessions()->sidebarSessionPager().sessions.first();
        QVERIFY(!test::wait(m.sessionActions()->renameSession(current, u"Broken"_qs)));
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().title,
                 u"New Session"_qs);
        QVERIFY(m.error());
        // The first rename fails late, after the second was answered (late
        // enough for that also in a sanitizer build).
        const QJsonObject lateFailure {
                {u"method"_qs, u"PATCH"_qs}, {u"path"_qs, u"/sessions/s1"_qs},
                {u"status"_qs, 500},         {u"body"_qs, u"{\"error\":\"late\"}"_qs},
                {u"delay_ms"_qs, 1500},      {u"count"_qs, 1}};
        stub().controlCall("POST", u"/control/fail"_qs, QJsonDocument(lateFailure).toJson());
        // Earlier steps of this test have sent requests to the same path, so the wait below counts
        // from this number and not from zero.
        const qsizetype patches = stub().requests(u"/sessions/s1"_qs).size();
        auto first = m.sessionActions()->renameSession(current, u"First"_qs);
        // The two requests travel on their own connections: the second goes
        // only once the first has arrived, so the late failure is the first's.
        QTRY_COMPARE_WITH_TIMEOUT(stub().requests(u"/sessions/s1"_qs).size(), patches + 1, 20000);
        // Starts from the row as shown now, which already reads "First" while that rename is still
        // waiting for its answer.
        auto second = m.sessionActions()->renameSession(
                m.sidebarSessions()->sidebarSessionPager().sessions.first(), u"Second"_qs);
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().title, u"Second"_qs);
        // Awaited in reverse order: the second is answered at once, while the first is held back
        // by the stub for 1500 ms and then fails.
        QVERIFY(test::wait(std::move(second)));
        QVERIFY(!test::wait(std::move(first)));
        // The late failure finds "Second" where it had put "First", so it must not bring "New
        // Session" back over the newer title.
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().title, u"Second"_qs);
        // The engine's "late" becomes a sentence of its own: first letter raised, full stop added.
        QCOMPARE(m.error(), OptionalString(u"Couldn't rename this conversation. Late."_qs));
        // The mark is looked up per session and must be cleared only when both overlapping renames
        // are over.
        QVERIFY(!m.sessionActions()->isRenameInFlight(u"s1"_qs));
    }

    // Three cases have to stay apart: a named agent is used as it is, an empty name means the
    // default agent and gives no route, and a missing name falls back to the selected agent.
    void agentRouteOfASession()
    {
        Model &m = model();
        m.setSelectedAgent(agent(u"writer"_qs));
        QCOMPARE(m.sessionActions()->sessionAgentRoute(row(u"a"_qs, {}, u"coder"_qs)),
                 OptionalString(u"coder"_qs));
        // An empty agent is the default agent: no fallback to the selection.
        QCOMPARE(m.sessionActions()->sessionAgentRoute(row(u"a"_qs, {}, u""_qs)), OptionalString());
        QCOMPARE(m.sessionActions()->sessionAgentRoute(row(u"a"_qs, {})),
                 OptionalString(u"writer"_qs));
        m.setSelectedAgent(Model::AgentItem::defaultAgent());
        // The fallback finds the default agent selected, which is again expressed as no route at
        // all.
        QCOMPARE(m.sessionActions()->sessionAgentRoute(row(u"a"_qs, {})), OptionalString());
    }

    void pinningAndFavourites()
    {
        Model &m = model();
        seed({{u"id"_qs, u"s1"_qs}, {u"title"_qs, u"One"_qs}});
        DaemonSession one = row(u"s1"_qs, u"One"_qs);
        one.cwd = u"/w/a"_qs;
        one.pinned = true;
        m.replaceSidebarSessions({one});
        // A paging position in the middle of the list: 20 of 45 rows read and s1 among those
        // already consumed, so a reset is visible in each field.
        const auto cursor = [] {
            SidebarSessionPager::Cursor c;
            c.nextOffset = 20;
            c.total = 45;
            c.hasMore = true;
            c.consumedIDs = {u"s1"_qs};
            return c;
        };
        // The folder cursor is stored under the session's own cwd, "/w/a", which is how the action
        // finds the one to reset.
        m.sidebarSessions()->updateSidebarSessionPager([&](SidebarSessionPager &pager) {
            pager.globalCursor = cursor();
            pager.projectCursors.insert(u"/w/a"_qs, cursor());
        });

        // Unpinning resets the global and the folder cursor.
        QVERIFY(test::wait(m.sessionActions()->togglePinned(one)));
        // An explicit false, not an empty optional: the row now carries a mark saying it is
        // unpinned.
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().pinned,
                 std::optional(false));
        QCOMPARE(bodyOf(stub().lastRequest(u"/sessions/s1"_qs)),
                 (QJsonObject {{u"pinned"_qs, false}}));
        for (const auto &reset :
             {m.sidebarSessions()->sidebarSessionPager().globalCursor,
              m.sidebarSessions()->sidebarSessionPager().projectCursors.value(u"/w/a"_qs)}) {
            QCOMPARE(reset.nextOffset, 0);
            // A reset rewinds the offset and forgets the consumed ids but keeps the known total;
            // with 0 of 45 read there is more to load.
            QCOMPARE(reset.total, 45);
            QVERIFY(reset.hasMore);
            QVERIFY(reset.consumedIDs.isEmpty());
        }
        // Pinning resets nothing.
        m.sidebarSessions()->updateSidebarSessionPager(
                [&](SidebarSessionPager &pager) { pager.globalCursor = cursor(); });
        QVERIFY(test::wait(m.sessionActions()->togglePinned(
                m.sidebarSessions()->sidebarSessionPager().sessions.first())));
        // Still 20: the row was toggled from false to true, and that direction leaves the position
        // alone.
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().globalCursor.nextOffset, 20);

        // A failed pin of a row without a mark leaves it unpinned.
        DaemonSession bare = row(u"s1"_qs, u"One"_qs);
        m.replaceSidebarSessions({bare});
        stub().failNext(u"PATCH"_qs, u"/sessions/s1"_qs, 500, "{\"error\":\"nope\"}");
        QVERIFY(!test::wait(m.sessionActions()->togglePinned(bare)));
        // value_or() accepts both an empty mark and an explicit false, as either means unpinned.
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().pinned.value_or(false),
                 false);
        // The message names the attempted direction, "pin", because the row had no mark before the
        // toggle.
        QCOMPARE(m.error(), OptionalString(u"Couldn't pin this conversation. Nope."_qs));

        // Favourites send only their mark, and clear the error on success.
        QVERIFY(test::wait(m.sessionActions()->toggleFavorite(bare)));
        QCOMPARE(bodyOf(stub().lastRequest(u"/sessions/s1"_qs)),
                 (QJsonObject {{u"favorite"_qs, true}}));
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().favorite,
                 std::optional(true));
        // No error is left although the failed pin had set one just before.
        QVERIFY(!m.error());
        stub().failNext(u"PATCH"_qs, u"/sessions/s1"_qs, 500, "{\"error\":\"nope\"}");
        QVERIFY(!test::wait(m.sessionActions()->toggleFavorite(
                m.sidebarSessions()->sidebarSessionPager().sessions.first())));
        // This toggle tried to go from true to false; the failure has to bring the true back.
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().favorite,
                 std::optional(true));
    }

    // A move changes two lists, so the paging positions of the old and the new project start over
    // while those of other projects stay.
    void movingToAProject()
    {
        Model &m = model();
        seed({{u"id"_qs, u"s1"_qs}, {u"title"_qs, u"One"_qs}});
        DaemonSession one = row(u"s1"_qs, u"One"_qs);
        one.projectId = u"p1"_qs;
        m.replaceSidebarSessions({one});
        SidebarSessionPager::Cursor used;
        used.nextOffset = 5;
        // With a total of zero a reset cursor has nothing more to load, unlike the one in
        // pinningAndFavourites() with its total of 45.
        used.total = 0;
        m.sidebarSessions()->updateSidebarSessionPager([&](SidebarSessionPager &pager) {
            pager.entityCursors.insert(u"p1"_qs, used);
            // Sessions without a project have a cursor too, kept under this reserved key because
            // the map needs some id for them.
            pager.entityCursors.insert(kUnfiled, used);
            pager.entityCursors.insert(u"p2"_qs, used);
        });
        // An empty project id takes the session out of its project. It is sent as "" and not left
        // out, since a missing field would say nothing about the project.
        QVERIFY(test::wait(m.sessionActions()->moveSessionToProject(one, QString())));
        QCOMPARE(bodyOf(stub().lastRequest(u"/sessions/s1"_qs)),
                 (QJsonObject {{u"project_id"_qs, u""_qs}}));
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().projectId,
                 OptionalString(u""_qs));
        QCOMPARE(
                m.sidebarSessions()->sidebarSessionPager().entityCursors.value(u"p1"_qs).nextOffset,
                0);
        QCOMPARE(
                m.sidebarSessions()->sidebarSessionPager().entityCursors.value(kUnfiled).nextOffset,
                0);
        QVERIFY(!m.sidebarSessions()->sidebarSessionPager().entityCursors.value(kUnfiled).hasMore);
        QCOMPARE(
                m.sidebarSessions()->sidebarSessionPager().entityCursors.value(u"p2"_qs).nextOffset,
                5);

        // Set beforehand to show that a failing move replaces an older message instead of leaving
        // it on screen.
        m.setError(u"earlier"_qs);
        stub().failNext(u"PATCH"_qs, u"/sessions/s1"_qs, 500, "{\"error\":\"nope\"}");
        QVERIFY(!test::wait(m.sessionActions()->moveSessionToProject(one, u"p2"_qs)));
        QCOMPARE(m.error(), OptionalString(u"Couldn't move this conversation. Nope."_qs));
        // The row keeps the "" it showed before the attempt, not the "p1" still held by the older
        // copy `one` that was passed in.
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().projectId,
                 OptionalString(u""_qs));
    }

    // Deletes first a conversation in the background, then fails once, then deletes the one on
    // screen. Only the last may change the transcript and the current session.
    void deletingSessions()
    {
        Model &m = model();
        seed({{u"id"_qs, u"s1"_qs}, {u"title"_qs, u"One"_qs}, {u"agent"_qs, u"writer"_qs}});
        seed({{u"id"_qs, u"s2"_qs}, {u"title"_qs, u"Two"_qs}, {u"agent"_qs, u"writer"_qs}});
        showWriterSession();
        m.setCurrentSessionID(u"s1"_qs);
        m.setMessages({chattest::message(u"s1-0"_qs, u"hello"_qs)});
        m.replaceSidebarSessions(
                {row(u"s1"_qs, u"One"_qs, u"writer"_qs), row(u"s2"_qs, u"Two"_qs, u"writer"_qs)});
        m.updateQueuedDraftMessageStore([](Model::QueuedDraftStore &store) {
            store.setItems({draft(u"d"_qs, u"x"_qs)}, u"session:s2"_qs);
        });
        m.composerDrafts()->setSessionDraft(u"session:s2"_qs, u"typed"_qs);
        m_drafts->setDraft(u"typed"_qs, u"session:s2"_qs);
        // The fourth place that knows s2, after the queue, the typed text and the stored draft.
        // Left behind, these would refer to a session that no longer exists.
        m.sessionResultMarks()->setPartialSessionIDs({u"s2"_qs});

        // Not the current one: its stores go, the transcript stays.
        QVERIFY(test::wait(
                m.sessionActions()->deleteSession(row(u"s2"_qs, u"Two"_qs, u"writer"_qs))));
        QCOMPARE(stub().lastRequest(u"/sessions/s2"_qs).value(u"method"_qs).toString(),
                 u"DELETE"_qs);
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.size(), 1);
        QVERIFY(m.queuedDraftMessageStore().itemsByKey.isEmpty());
        QVERIFY(!m.composerDrafts()->sessionDrafts().contains(u"session:s2"_qs));
        QVERIFY(m_drafts->draft(u"session:s2"_qs).isEmpty());
        QVERIFY(m.sessionResultMarks()->partialSessionIDs().isEmpty());
        // The transcript belongs to s1, so it must survive the deletion of s2.
        QCOMPARE(m.messages().size(), 1);
        QVERIFY(!m.replacesDeletedConversation());

        // A failure removes nothing.
        stub().failNext(u"DELETE"_qs, u"/sessions/s1"_qs, 500, "{\"error\":\"locked\"}");
        QVERIFY(!test::wait(
                m.sessionActions()->deleteSession(row(u"s1"_qs, u"One"_qs, u"writer"_qs))));
        QCOMPARE(m.error(), OptionalString(u"Couldn't delete this conversation. Locked."_qs));
        // The row leaves the sidebar only after the engine has agreed, so a refusal keeps it.
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.size(), 1);

        // The current one, with a named agent selected: the new-task state.
        QVERIFY(test::wait(
                m.sessionActions()->deleteSession(row(u"s1"_qs, u"One"_qs, u"writer"_qs))));
        QVERIFY(!m.currentSessionID());
        QVERIFY(m.messages().isEmpty());
        QVERIFY(m.sidebarSessions()->sidebarSessionPager().sessions.isEmpty());
        // "pending-local:" is 14 characters long. What follows it is not checked; it is enough
        // that the scope is now a local one for a task without a session.
        QCOMPARE(m.currentSessionScopeKey().value_or(QString()).left(14), u"pending-local:"_qs);
        // That task stands where the deleted one was (its composer leaves the
        // keyboard where the person is) until another task is opened.
        QVERIFY(m.replacesDeletedConversation());
        m.startNewSession();
        QVERIFY(!m.replacesDeletedConversation());
    }

    // Only the model's own state changes: the call returns no task, and its effects are checked
    // directly after it.
    void forgettingADeletedProject()
    {
        Model &m = model();
        showWriterSession();
        DaemonSession a = row(u"a"_qs, u"A"_qs);
        a.projectId = u"P"_qs;
        DaemonSession b = row(u"b"_qs, u"B"_qs);
        m.replaceSidebarSessions({a, b});
        m.setComposeProjectID(u"P"_qs);
        // Nothing for an empty id.
        m.sessionActions()->removeProjectSessionsLocally(QString());
        // An empty id must not be read as "sessions without a project", or b would be removed
        // here.
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.size(), 2);

        // Session a is both in the project and on screen, so removing the project has to close the
        // conversation as well.
        m.setCurrentSessionID(u"a"_qs);
        m.setMessages({chattest::message(u"a-0"_qs)});
        m.sessionActions()->removeProjectSessionsLocally(u"P"_qs);
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.size(), 1);
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().id, u"b"_qs);
        // The project chosen for the next new task was the same one and would otherwise point at
        // something that is gone.
        QVERIFY(!m.composeProjectID());
        QVERIFY(!m.currentSessionID());
        QVERIFY(m.messages().isEmpty());
    }

    // ---- Agents.

    void creatingAndDeletingAgents()
    {
        Model &m = model();
        // Counts changes of the model's error line, to show below that a refused name is reported
        // in the result alone.
        QSignalSpy errors(&m, &Model::errorChanged);
        const ChatAgents::CreateAgentResult created =
                test::wait(m.chatAgents()->createAgent(u"Helper Bot"_qs, u"Be helpful"_qs));
        QVERIFY(created.succeeded);
        // The engine name is made from the display name: lower case, with the space turned into a
        // hyphen.
        QCOMPARE(created.name, OptionalString(u"helper-bot"_qs));
        QJsonObject sent;
        // The list of agents is fetched from the same path, so the creating request has to be
        // picked out by its method.
        for (const QJsonValue &request : stub().requests(u"/agents"_qs)) {
            if (request.toObject().value(u"method"_qs).toString() == u"POST")
                sent = bodyOf(request);
        }
        QCOMPARE(sent.value(u"display_name"_qs).toString(), u"Helper Bot"_qs);
        // Only an MCP scope that inherits none of the global servers; the
        // engine keeps it, so the editor opens on an agent without servers.
        const QJsonObject noServers {{u"mcp_servers"_qs, QJsonObject {{u"inherit"_qs, false}}}};
        QCOMPARE(sent.value(u"config"_qs), QJsonValue(noServers));
        // Asked of the engine again instead of trusting the request, which proves that the setting
        // was stored.
        const AgentDetail stored = test::wait(m.client().agentDetail(u"helper-bot"_qs));
        QVERIFY(stored.config && stored.config->mcpServers);
        QCOMPARE(stored.config->mcpServers->inherit, std::optional(false));
        // Absent, not an empty list: only the refusal to inherit was sent.
        QCOMPARE(stored.config->mcpServers->servers, std::nullopt);
        QVERIFY(std::any_of(m.agents().cbegin(), m.agents().cend(),
                            [](const Model::AgentItem &a) { return a.name == u"helper-bot"; }));

        // The engine refuses the name: the localized text, and no error line.
        const int errorWrites = errors.size();
        const ChatAgents::CreateAgentResult taken =
                test::wait(m.chatAgents()->createAgent(u"Helper Bot"_qs, u"again"_qs));
        QVERIFY(!taken.succeeded);
        QCOMPARE(taken.message,
                 OptionalString(
                         localizedAgentDisplayNameError(u"display_name_taken"_qs, QString())));
        // The text is chosen by the error code, so the engine's own English wording must not come
        // through.
        QVERIFY(taken.message != OptionalString(u"display name is taken"_qs));
        QCOMPARE(errors.size(), errorWrites);
        // A store that fails: the engine's reason in words, not the wire's
        // "Daemon error (500): ".
        stub().failNext(u"POST"_qs, u"/agents"_qs, 500, "{\"error\":\"cannot store the agent\"}");
        const ChatAgents::CreateAgentResult refused =
                test::wait(m.chatAgents()->createAgent(u"Night Bot"_qs, u"again"_qs));
        QVERIFY(!refused.succeeded);
        QCOMPARE(refused.message,
                 OptionalString(qtTrId("Agent.Create.Failed").arg(u"cannot store the agent"_qs)));

        // Deleting the selected agent selects the first of the reloaded list
        // and closes the editor only once the engine confirmed.
        m.setSelectedAgent(agent(u"helper-bot"_qs));
        m.setEditingAgent(u"helper-bot"_qs);
        // Applies to one request only: the first delete below fails, and the same call repeated
        // after it succeeds.
        stub().failNext(u"DELETE"_qs, u"/agents/helper-bot"_qs, 500, "{\"error\":\"busy\"}");
        test::wait(m.chatAgents()->deleteAgent(u"helper-bot"_qs));
        QCOMPARE(m.editingAgent(), OptionalString(u"helper-bot"_qs));
        // Deleting shows the client's raw error text, unlike creating, where the reason is put
        // into a translated sentence.
        QCOMPARE(m.error(), OptionalString(u"Daemon error (500): busy"_qs));
        test::wait(m.chatAgents()->deleteAgent(u"helper-bot"_qs));
        QVERIFY(!m.editingAgent());
        QVERIFY(!m.error());
        // Compared with the list as it is after the reload, since the deleted agent can no longer
        // be the selection.
        QCOMPARE(m.selectedAgent()->name, m.agents().first().name);
        QVERIFY(std::none_of(m.agents().cbegin(), m.agents().cend(),
                             [](const Model::AgentItem &a) { return a.name == u"helper-bot"; }));
    }

    // An agent with a web address as avatar uses that address, the default agent has none, and
    // others get a drawn picture as a data URL, which is cached.
    void generatedAvatarURLs()
    {
        Model &m = model();
        Model::AgentItem remote = agent(u"r"_qs);
        remote.avatar = u"https://example.com/a.png"_qs;
        QCOMPARE(m.chatAgents()->generatedAgentAvatarURL(remote),
                 std::optional(QUrl(u"https://example.com/a.png"_qs)));
        QVERIFY(!m.chatAgents()->generatedAgentAvatarURL(Model::AgentItem::defaultAgent()));

        const std::optional<QUrl> first =
                m.chatAgents()->generatedAgentAvatarURL(agent(u"coder"_qs, u"Coder"_qs));
        QVERIFY(first);
        QVERIFY(first->toString().startsWith(u"data:image/png;base64,"_qs));
        // The same label, index and monogram share one entry.
        Model::AgentItem twin = agent(u"coder"_qs, u"Coder"_qs);
        // The id is not part of the cache key, so two agents that would look the same share one
        // picture.
        twin.id = u"other-id"_qs;
        QCOMPARE(m.chatAgents()->generatedAgentAvatarURL(twin), first);
        // One entry for two agents; the web address above took none, as there was nothing to draw.
        QCOMPARE(m.chatAgents()->generatedAgentAvatarDataURLCache().size(), 1);
        Model::AgentItem hearted = agent(u"coder"_qs, u"Coder"_qs);
        // The same label with another avatar value gives a different picture and so a second
        // entry.
        hearted.avatar = u"vantor-heart://3"_qs;
        QVERIFY(m.chatAgents()->generatedAgentAvatarURL(hearted));
        QCOMPARE(m.chatAgents()->generatedAgentAvatarDataURLCache().size(), 2);
    }

    void displayNameErrorTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("localized");
        QTest::newRow("required") << u"display_name_required"_qs << true;
        QTest::newRow("too long") << u"display_name_too_long"_qs << true;
        QTest::newRow("invalid") << u"display_name_invalid_chars"_qs << true;
        QTest::newRow("taken") << u"display_name_taken"_qs << true;
        // For an unknown code the engine's own text is passed through, so a new kind of refusal is
        // still explained.
        QTest::newRow("other") << u"display_name_weird"_qs << false;
        // Codes are compared with case, so this one counts as unknown.
        QTest::newRow("case") << u"DISPLAY_NAME_TAKEN"_qs << false;
    }
    void displayNameErrorTexts()
    {
        QFETCH(QString, code);
        QFETCH(bool, localized);
        const QString text = localizedAgentDisplayNameError(code, u"engine says"_qs);
        // Compares two booleans: the engine's text must come back exactly in the rows that have no
        // translation, and must not in the others.
        QCOMPARE(text == u"engine says", !localized);
        QVERIFY(!text.isEmpty());
    }

    // A refused change to a conversation reads as what failed and why, in
    // words; never as a bare status line.
    void sessionActionFailureTexts_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("kind"); // 0 engine answer, 1 unreachable, 2 timeout
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("engineText");
        QTest::addColumn<QString>("expected");
        // The action is stored as an int because the column is one; sessionActionFailureTexts()
        // casts it back.
        const auto add = [](const char *name, SessionAction action, int kind, int status,
                            const QString &engineText, const QString &expected) {
            QTest::newRow(name) << int(action) << kind << status << engineText << expected;
        };
        add("rename gone", SessionAction::rename, 0, 404, u"session not found"_qs,
            u"Couldn't rename this conversation. The engine no longer has this conversation; "
            u"it may have been deleted."_qs);
        add("move gone", SessionAction::move, 0, 404, u"session not found"_qs,
            u"Couldn't move this conversation. The engine no longer has this conversation; "
            u"it may have been deleted."_qs);
        // Also a 404, as in the row before, but the engine's text says that the project is
        // missing. The status alone cannot tell the two apart.
        add("move to a gone project", SessionAction::move, 0, 404, u"project not found"_qs,
            u"Couldn't move this conversation. That project no longer exists. "
            u"Choose another one."_qs);
        add("delete gone", SessionAction::remove, 0, 404, u"session not found"_qs,
            u"Couldn't delete this conversation. The engine no longer has this conversation; "
            u"it may have been deleted."_qs);
        // A reason given by the engine is used in place of a general sentence, with its first
        // letter raised and a full stop added.
        add("engine's reason", SessionAction::unpin, 0, 409, u"session is busy"_qs,
            u"Couldn't unpin this conversation. Session is busy."_qs);
        // With an empty reason the status picks a general sentence, so the person never sees a
        // bare 500.
        add("no reason", SessionAction::favorite, 0, 500, QString(),
            u"Couldn't add this conversation to favorites. The engine ran into a problem. "
            u"Try again."_qs);
        // A request that got no answer has no status and no engine text; 0 and an empty string
        // only fill the columns.
        add("engine away", SessionAction::pin, 1, 0, QString(),
            u"Couldn't pin this conversation. The engine isn't answering. Check that it is "
            u"running, then try again."_qs);
        add("engine slow", SessionAction::unfavorite, 2, 0, QString(),
            u"Couldn't remove this conversation from favorites. The engine took too long to "
            u"answer. Try again."_qs);
    }
    void sessionActionFailureTexts()
    {
        QFETCH(int, action);
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QString, engineText);
        QFETCH(QString, expected);
        // Takes the base class, so sessionActionFailureText() has to recognise the kind of error
        // itself. The temporaries passed below live until the call has returned.
        const auto text = [&](const std::exception &error) {
            return sessionActionFailureText(SessionAction(action), error);
        };
        if (kind == 0)
            QCOMPARE(text(DaemonClientError::serverError(status, engineText)), expected);
        else if (kind == 1)
            QCOMPARE(text(DaemonTransportError(QNetworkReply::ConnectionRefusedError,
                                               u"Connection refused"_qs)),
                     expected);
        else
            QCOMPARE(text(DaemonTransportError(QNetworkReply::TimeoutError, u"timed out"_qs, true)),
                     expected);
    }

    // ---- Search.

    void searchingSessions()
    {
        Model &m = model();
        // The word occurs in the question and in the answer, in different case, so one session
        // gives two hits.
        seed({{u"id"_qs, u"s1"_qs},
              {u"title"_qs, u"One"_qs},
              {u"agent"_qs, u"writer"_qs},
              {u"turns"_qs,
               QJsonArray {QJsonObject {{u"user"_qs, u"find the needle"_qs},
                                        {u"reply"_qs, u"a NEEDLE again"_qs}}}}});
        seed({{u"id"_qs, u"s2"_qs},
              {u"title"_qs, u"Two"_qs},
              {u"turns"_qs,
               QJsonArray {QJsonObject {{u"user"_qs, u"needle"_qs}, {u"reply"_qs, u"x"_qs}}}}});

        // Only blanks: emptied without asking the engine.
        m.sessionSearch()->setSearchResults({SearchResult()});
        // A result was put in just before, so that emptying the list can be seen; blanks count as
        // no query.
        m.sessionSearch()->setSearchQuery(u" \t "_qs);
        test::wait(m.sessionSearch()->searchSessions());
        QVERIFY(m.sessionSearch()->searchResults().isEmpty());
        QVERIFY(stub().requests(u"/sessions/search"_qs).isEmpty());

        // Two hits in s1 give one result; s2 is found in its file too.
        m.sessionSearch()->setSearchQuery(u" needle "_qs);
        test::wait(m.sessionSearch()->searchSessions());
        // Three hits, two sessions: results are merged per session.
        QCOMPARE(m.sessionSearch()->searchResults().size(), 2);
        QVERIFY(!m.sessionSearch()->isSearching());
        QStringList found;
        for (const SearchResult &r : m.sessionSearch()->searchResults())
            found.append(r.sessionId);
        // Sorted because the order of the results is not part of what is checked here.
        found.sort();
        QCOMPARE(found, (QStringList {u"s1"_qs, u"s2"_qs}));
        // The query went out trimmed: " needle " became "needle".
        QVERIFY(targetsOf(stub().requests(u"/sessions/search"_qs))
                        .first()
                        .contains(u"q=needle"_qs));

        // The default agent as filter: the agent-scoped search without a name.
        stub().clearRequests();
        m.sidebarSessions()->setSidebarAgentFilter(Model::AgentItem::defaultAgent());
        test::wait(m.sessionSearch()->searchSessions());
        // The requests were cleared before this search, so first() is the one made with the
        // filter. The default agent is expressed by sending neither a name nor the scope of all
        // agents.
        const QString target = targetsOf(stub().requests(u"/sessions/search"_qs)).first();
        QVERIFY2(!target.contains(u"agent="_qs), qPrintable(target));
        QVERIFY2(!target.contains(u"scope=all"_qs), qPrintable(target));

        // Status filter "completed": running or unread sessions stay out.
        m.sidebarSessions()->setSidebarAgentFilter(std::nullopt);
        m.sidebarSessions()->setSidebarStatusFilter(SidebarSessionStatusFilter::completed);
        // Running is a state the model keeps, not the engine, so the filter has to be applied to
        // the answer on this side.
        m.setRunningSessionIDs({u"s1"_qs});
        test::wait(m.sessionSearch()->searchSessions());
        QCOMPARE(m.sessionSearch()->searchResults().size(), 1);
        QCOMPARE(m.sessionSearch()->searchResults().first().sessionId, u"s2"_qs);
        m.setRunningSessionIDs({});
        // Now s2 has a result nobody has read. It is finished, yet left out of "completed", and s1
        // comes back because it no longer runs.
        m.sessionResultMarks()->setCompletedUnreadSessionIDs({u"s2"_qs});
        test::wait(m.sessionSearch()->searchSessions());
        QCOMPARE(m.sessionSearch()->searchResults().size(), 1);
        QCOMPARE(m.sessionSearch()->searchResults().first().sessionId, u"s1"_qs);
        // The same unread mark is what brings s2 under this filter.
        m.sidebarSessions()->setSidebarStatusFilter(SidebarSessionStatusFilter::needsAttention);
        test::wait(m.sessionSearch()->searchSessions());
        QCOMPARE(m.sessionSearch()->searchResults().first().sessionId, u"s2"_qs);

        // A failed search shows nothing and no error.
        m.sidebarSessions()->setSidebarStatusFilter(SidebarSessionStatusFilter::all);
        stub().failNext(u"GET"_qs, u"/sessions/search"_qs, 500, "{\"error\":\"down\"}");
        test::wait(m.sessionSearch()->searchSessions());
        // The search before this one had a result, so an empty list shows that the failure removed
        // it.
        QVERIFY(m.sessionSearch()->searchResults().isEmpty());
        QVERIFY(!m.sessionSearch()->isSearching());
        QVERIFY(!m.error());
    }

    // Two searches overlap and the older one is answered last. Its answer must neither fill the
    // list nor change the searching state.
    void onlyTheNewestSearchCounts()
    {
        Model &m = model();
        seed({{u"id"_qs, u"s1"_qs},
              {u"title"_qs, u"One"_qs},
              {u"turns"_qs,
               QJsonArray {QJsonObject {{u"user"_qs, u"alpha beta"_qs}, {u"reply"_qs, u"x"_qs}}}}});
        // Bound to the query "alpha", so only the first search is held back for 400 ms, whichever
        // request arrives first.
        stub().delayNext(u"GET"_qs, u"/sessions/search"_qs, 400,
                         QJsonObject {{u"q"_qs, u"alpha"_qs}});
        m.sessionSearch()->setSearchQuery(u"alpha"_qs);
        auto slow = m.sessionSearch()->searchSessions();
        // "zzz" matches nothing, while "alpha" would find s1. Any result in the list could
        // therefore only come from the outdated search.
        m.sessionSearch()->setSearchQuery(u"zzz"_qs);
        auto fast = m.sessionSearch()->searchSessions();
        test::wait(std::move(fast));
        QVERIFY(m.sessionSearch()->searchResults().isEmpty());
        // False although the older request is still on its way: only the newest search decides
        // this state.
        QVERIFY(!m.sessionSearch()->isSearching());
        // Waits for the outdated answer to be handled; without this the check below would run
        // before it could do any harm.
        test::wait(std::move(slow));
        // The older answer arrived last and was dropped.
        QVERIFY(m.sessionSearch()->searchResults().isEmpty());
    }

    // ---- Branching.

    void theRecommendationCard()
    {
        Model &m = model();
        SkillRecommendation r;
        r.recommendationID = u"rec-1"_qs;
        r.sessionID = u"S"_qs;
        m.skillRecommendations()->setSkillRecommendationsBySession({{u"S"_qs, r}});
        // A recommendation exists, but no session is open yet, and the card is looked up by the
        // current one.
        QVERIFY(!m.skillRecommendations()->currentSkillRecommendation());
        m.setCurrentSessionID(u"S"_qs);
        QCOMPARE(m.skillRecommendations()->currentSkillRecommendation()->recommendationID,
                 u"rec-1"_qs);
        // Phases are stored by recommendation id, not by session. While completion is awaited the
        // card is hidden; after a failure it returns, so that it can be tried again.
        m.skillRecommendations()->setSkillRecommendationPhases(
                {{u"rec-1"_qs, Model::SkillRecommendationPhase::awaitingCompletion}});
        QVERIFY(!m.skillRecommendations()->currentSkillRecommendation());
        m.skillRecommendations()->setSkillRecommendationPhases(
                {{u"rec-1"_qs, Model::SkillRecommendationPhase::failed}});
        QVERIFY(m.skillRecommendations()->currentSkillRecommendation());
    }

    // Branching is allowed from an answer of the current session whose id ends in a number, that
    // carries no tool block and is followed by the user or by nothing.
    void whoMayBeBranched()
    {
        Model &m = model();
        m.setCurrentSessionID(u"S"_qs);
        Message user = chattest::message(u"S-0"_qs);
        // This author id is what marks a message as the user's; the other messages keep the author
        // the helper gives them.
        user.author.id = u"local"_qs;
        Message tool = chattest::message(u"S-1"_qs);
        tool.toolBlock = ToolBlockSnapshot();
        // Each message but one of the last two fails a single condition: S-0 is the user's, S-1 a
        // tool block, S-2 and S-3 have another answer behind them.
        m.setMessages({user, tool, chattest::message(u"S-2"_qs), chattest::message(u"S-3"_qs),
                       chattest::message(u"other-4"_qs), user});
        QVERIFY(!m.branching()->canBranchConversation(u"S-0"_qs));
        QVERIFY(!m.branching()->canBranchConversation(u"S-1"_qs));
        // Followed by another answer: no; the last answer before the user: yes.
        QVERIFY(!m.branching()->canBranchConversation(u"S-2"_qs));
        QVERIFY(!m.branching()->canBranchConversation(u"S-3"_qs));
        // It stands directly before the user, so its place is right; it is refused because its id
        // does not begin with the current session.
        QVERIFY(!m.branching()->canBranchConversation(u"other-4"_qs));
        QVERIFY(!m.branching()->canBranchConversation(u"missing"_qs));
        m.setMessages({user, chattest::message(u"S-12"_qs)});
        // Last in the list and with a number of two digits: the end of the transcript counts like
        // a following user message.
        QVERIFY(m.branching()->canBranchConversation(u"S-12"_qs));
        m.setMessages({chattest::message(u"S-x"_qs)});
        // The right prefix, but "x" is no number, so no position in the conversation could be sent
        // to the engine.
        QVERIFY(!m.branching()->canBranchConversation(u"S-x"_qs));
    }

    // Opens a real conversation from the engine, branches it at the first answer and follows the
    // model into the new session.
    void branchingAConversation()
    {
        Model &m = model();
        QJsonArray turns;
        for (int i = 0; i < 3; ++i)
            turns.append(QJsonObject {{u"user"_qs, QString(u"question " + QString::number(i))},
                                      {u"reply"_qs, QString(u"Answer " + QString::number(i))}});
        seed({{u"id"_qs, u"S"_qs},
              {u"title"_qs, u"Main"_qs},
              {u"created_at"_qs, u"2025-01-02T12:00:00Z"_qs},
              {u"msg_count"_qs, 6},
              {u"turns"_qs, turns}});
        m.setAgents({Model::AgentItem::defaultAgent(), agent(u"writer"_qs)});
        m.setSelectedAgent(Model::AgentItem::defaultAgent());
        test::wait(m.sessionWindows()->resumeSession(u"S"_qs, SessionScope::defaultScope()));
        // Three turns of question and answer make six messages, numbered S-0 to S-5, so S-1 is the
        // first answer.
        QCOMPARE(m.messages().size(), 6);
        m.setMessages(m.messages().mid(0, 3));

        // Without the capability nothing happens.
        test::wait(m.branching()->branchConversation(u"S-1"_qs));
        QVERIFY(stub().requests(u"/sessions/S/fork"_qs).isEmpty());

        m.setSupportsConversationContextActions(true);
        // The engine refuses: its conversation text, the session stays.
        stub().failNext(u"POST"_qs, u"/sessions/S/fork"_qs, 404,
                        "{\"error\":\"gone\",\"code\":\"agent_not_found\"}");
        test::wait(m.branching()->branchConversation(u"S-1"_qs, u"ghost"_qs));
        // The code "agent_not_found" selects the sentence; the engine's own "gone" is not shown.
        QCOMPARE(m.error(), OptionalString(u"That agent no longer exists."_qs));
        QCOMPARE(m.currentSessionID(), OptionalString(u"S"_qs));

        // Forgets the refused attempt, so the requests checked below belong to the successful
        // branch.
        stub().clearRequests();
        test::wait(m.branching()->branchConversation(u"S-1"_qs));
        const QJsonObject body = bodyOf(stub().lastRequest(u"/sessions/S/fork"_qs));
        // The id S-1 has the zero-based position 1, and the engine is sent how many messages to
        // keep: 1 + 1 = 2. Without a target the field is left out altogether.
        QCOMPARE(body, (QJsonObject {{u"message_index"_qs, 2}}));
        // The branch opens with the messages up to the chosen answer.
        QVERIFY(m.currentSessionID() && m.currentSessionID()->startsWith(u"S-fork-"_qs));
        // The question and the chosen answer; the third message that was on screen is not part of
        // the branch.
        QCOMPARE(m.messages().size(), 2);
        QCOMPARE(m.messages().last().content, u"Answer 0"_qs);
        QCOMPARE(m.currentSessionTitle(), OptionalString(u"Fork of Main"_qs));
        // The list of sessions was loaded again after the requests were cleared, so the branch can
        // appear in the sidebar.
        QVERIFY(!stub().requests(u"/sessions"_qs).isEmpty());

        // An empty target is the default agent.
        m.setCurrentSessionID(u"S"_qs);
        m.setMessages({chattest::message(u"S-1"_qs)});
        test::wait(m.branching()->branchConversation(u"S-1"_qs, u""_qs));
        QCOMPARE(bodyOf(stub().lastRequest(u"/sessions/S/fork"_qs)),
                 (QJsonObject {{u"message_index"_qs, 2}, {u"target_agent"_qs, u"default"_qs}}));
    }
};

// Generated avatars draw their monogram: fonts need the GUI application.
QTEST_MAIN(TestConversationActions)
#include "tst_conversation_actions.moc"
