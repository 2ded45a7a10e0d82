// The chat session model's conversation state: saved live states, pending
// sessions, the new-task compose state, stream bookkeeping and the drain of
// queued drafts, the page's load state, lookups, answers, the agent switch,
// the clean-up after a stopped turn and the result marks. The engine calls
// run against orlo-stub.

#include "ChatModelFixture.h"
#include "SessionFileWriter.h"
#include "core/DraftStorage.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "platform/AppNotifications.h"
#include "platform/WorkerPool.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

using namespace vantor;
using namespace vantor::chattest;
using vantor::chattest::writeSessionFile;

namespace {

// Stands in for the island and keeps nothing but the ids of resolved requests. The getters return
// empty tables and the setters and activity updates drop their input, so a test can observe the
// resolve path and no other.
class FakeIsland final : public IslandAgentSink
{
public:
    // Filled in call order without removing duplicates, so comparing it with a one-element list
    // also shows that an answer was not reported twice.
    QStringList resolved;
    QHash<QString, QString> agentDisplayNames() const override { return {}; }
    void setAgentDisplayNames(const QHash<QString, QString> &) override { }
    QHash<QString, Model::AgentItem> agentItems() const override { return {}; }
    void setAgentItems(const QHash<QString, Model::AgentItem> &) override { }
    void updateActivity(const IslandActivityUpdate &) override { }
    void resolveRequest(const QString &requestID) override { resolved.append(requestID); }
};

// Reduces a transcript to its ids in display order, so that one comparison covers which rows are
// there, their order and any duplicates.
QStringList ids(const QList<Message> &messages)
{
    QStringList out;
    for (const Message &m : messages)
        out.append(m.id);
    return out;
}

Model::AgentItem defaultAgent()
{
    return Model::AgentItem::defaultAgent();
}

// The creation time is a constant, so no draft depends on the wall clock. The text is passed on as
// given, blank or padded with spaces, because several tests need such drafts.
Model::QueuedDraftMessage draft(const QString &text)
{
    return Model::QueuedDraftMessage::create(text, {}, std::nullopt,
                                             QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
}

// Appends to what the key already holds: the list is read, extended and written back inside one
// store update. Blank texts are not filtered here, which lets a test see how the drain treats
// them.
void queue(Model &m, const QString &key, const QStringList &texts)
{
    m.updateQueuedDraftMessageStore([&](Model::QueuedDraftStore &store) {
        QList<Model::QueuedDraftMessage> items = store.items(key);
        for (const QString &text : texts)
            items.append(draft(text));
        store.setItems(items, key);
    });
}

// The default agent selected with a pending conversation on screen.
QString showNewPendingSession(Model &m)
{
    m.setSelectedAgent(defaultAgent());
    m.createPendingSession();
    // The id is dereferenced unchecked, so this relies on createPendingSession having made the new
    // session the current one by the time it returns.
    return *m.currentPendingSessionLocalID();
}

} // namespace

// One stub process serves all the tests, and its port reaches the model through the environment.
// Each test builds its own Fixture, so model state never carries over, while the stub's recorded
// requests are cleared before each test. Keys tie the tests together: "session:" plus a real id,
// or "pending-local:" plus a local id, names a conversation in the queue, the saved states and the
// stream table alike.
class TestConversationState : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;

    // Gives the JSON body of the newest request recorded for the path. The stub reports a body as
    // a string inside its own JSON record, hence the second parse. With no request, or a body that
    // is not a JSON object, the result is an empty object, so a comparison fails instead of
    // crashing.
    QJsonObject lastBody(const QString &path)
    {
        const QJsonArray requests = m_stub->requests(path);
        if (requests.isEmpty())
            return {};
        return QJsonDocument::fromJson(
                       requests.last().toObject().value(u"body").toString().toUtf8())
                .object();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        // Set after the start, when the port can be asked for, and before any test builds a model
        // that talks to the engine.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
    }
    // Tests compare absolute request counts, such as one "/message" after the first drain, so
    // requests left from an earlier test would break them.
    void init() { m_stub->reset(); }
    void cleanupTestCase()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    // ---- Page load state and utilities.

    void renderReportsAndWatchdog()
    {
        Fixture f;
        Model &m = f.model;
        m.setIsAwaitingContentRender(true);
        m.setDidWebContentLoadFail(true);
        // A report without a generation and one from the generation before are both ignored; the
        // wait ends when a report carries the current generation. That also clears the earlier
        // load failure.
        m.transcriptDidRender(std::nullopt);
        m.transcriptDidRender(m.sessionLoadGeneration() - 1);
        QVERIFY(m.isAwaitingContentRender());
        m.transcriptDidRender(m.sessionLoadGeneration());
        QVERIFY(!m.isAwaitingContentRender());
        QVERIFY(!m.didWebContentLoadFail());

        // The failed document is a flag of its own, apart from the failed web content above: it is
        // set here and taken back by clearDocumentLoadFailure.
        m.markDocumentLoadFailed();
        QVERIFY(m.didDocumentLoadFail());
        // Nothing to render: no wait.
        m.clearDocumentLoadFailure();
        QVERIFY(!m.didDocumentLoadFail());
        QVERIFY(!m.isAwaitingContentRender());
        // No call is scheduled at all. Checking the flags alone would not tell a missing watchdog
        // from one that has yet to fire.
        QCOMPARE(f.clock.pendingCalls(), 0);

        m.setMessages({message(u"m1"_qs)});
        m.clearDocumentLoadFailure();
        QVERIFY(m.isAwaitingContentRender());
        // With one message there is something to render, so the clear above started both the wait
        // and a 10000 ms limit. At 9999 ms nothing has failed; the next millisecond turns the wait
        // into a failure.
        f.clock.advance(9999);
        QVERIFY(!m.didWebContentLoadFail());
        f.clock.advance(1);
        QVERIFY(m.didWebContentLoadFail());
        QVERIFY(!m.isAwaitingContentRender());

        // Another conversation opened within the 10 s cancels the outcome.
        m.setDidWebContentLoadFail(false);
        // Starts a second wait. The bump that follows makes its generation stale, so when the full
        // 10 s have passed the timeout leaves the failure flag alone.
        m.clearDocumentLoadFailure();
        m.bumpSessionLoadGeneration();
        f.clock.advance(10000);
        QVERIFY(!m.didWebContentLoadFail());
    }

    // The agent a conversation's requests name: the session's own agent,
    // else the selected agent's name, but only for an agent with an id (the
    // default agent has none, whatever its name).
    void activeAgentName_data()
    {
        using Opt = std::optional<QString>;
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        // The optional keeps two cases apart: no value means no agent to name, while an empty
        // string is a value in its own right.
        QTest::addColumn<Opt>("sessionAgent");
        QTest::addColumn<Opt>("expected");
        QTest::newRow("named agent")
                << true << u"w"_qs << u"writer"_qs << Opt() << Opt(u"writer"_qs);
        QTest::newRow("default agent with a name")
                << true << QString() << u"main"_qs << Opt() << Opt();
        // The id decides and the name is not checked: an agent with id "w" and no name yields a
        // present but empty name, not an absent one.
        QTest::newRow("agent with an id and no name")
                << true << u"w"_qs << QString() << Opt() << Opt(QString());
        QTest::newRow("no agent") << false << QString() << QString() << Opt() << Opt();
        QTest::newRow("the session's agent first")
                << true << QString() << u"main"_qs << Opt(u"other"_qs) << Opt(u"other"_qs);
        // The session's agent wins by being present, not by having text: it is empty here and
        // still displaces the selected "writer".
        QTest::newRow("the session's empty agent")
                << true << u"w"_qs << u"writer"_qs << Opt(QString()) << Opt(QString());
    }
    void activeAgentName()
    {
        using Opt = std::optional<QString>;
        QFETCH(bool, selected);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(Opt, sessionAgent);
        QFETCH(Opt, expected);
        Fixture f;
        Model &m = f.model;
        if (selected) {
            // Built field by field because the rows combine id and name freely, including an id
            // without a name and a name without an id.
            Model::AgentItem item;
            item.id = id;
            item.name = name;
            m.setSelectedAgent(item);
        }
        // Left unset when the row has no session agent. Setting an empty one instead would turn
        // the row into the case of the last one, where the selected agent no longer counts.
        if (sessionAgent)
            m.setCurrentSessionAgent(*sessionAgent);
        QCOMPARE(m.activeAgentName(), expected);
    }

    void conversationUtilities_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("expected"); // empty: no injection
        // A draft that already ends in a line break gets no further separator.
        QTest::newRow("after a line break") << u"one\n"_qs << u"two"_qs << u"one\ntwo"_qs;
        // The added text is trimmed first and then set off by a blank line: "one" and "  two \n"
        // give "one\n\ntwo".
        QTest::newRow("blank line between") << u"one"_qs << u"  two \n"_qs << u"one\n\ntwo"_qs;
        QTest::newRow("empty composer") << QString() << u"two"_qs << u"two"_qs;
        // Text of nothing but white space is dropped before anything is joined, so the composer is
        // not touched and no injection is made.
        QTest::newRow("blank text") << u"one"_qs << u" \n "_qs << QString();
    }
    void conversationUtilities()
    {
        QFETCH(QString, existing);
        QFETCH(QString, added);
        QFETCH(QString, expected);
        Fixture f;
        Model &m = f.model;
        m.setSelectedAgent(agent(u"writer"_qs));
        m.setCurrentSessionID(u"s1"_qs);
        // Stored under the draft key of session s1, the current one; under another key
        // appendToComposer would find an empty composer and the separator rows would fail.
        m.composerDrafts()->setSessionDraft(u"session:s1"_qs, existing);
        m.appendToComposer(added);
        if (expected.isEmpty())
            QVERIFY(!m.composerDrafts()->composerInjection());
        else
            QCOMPARE(m.composerDrafts()->composerInjection()->text, expected);

        QCOMPARE(m.activeAgentName(), std::optional(u"writer"_qs));
        // From here the conversation has an agent of its own. It is empty, yet it replaces
        // "writer" in the answer.
        m.setCurrentSessionAgent(QString());
        QCOMPARE(m.activeAgentName(), std::optional(QString()));
        QVERIFY(m.isInConversation());
        m.setCurrentSessionID(std::nullopt);
        QVERIFY(!m.isInConversation());
        // A running send is enough to count as a conversation, even though the session id was just
        // removed. A first turn is in this state until it has an id.
        m.setIsSending(true);
        QVERIFY(m.isInConversation());
    }

    // ---- Lookups and search stepping.

    void lookups()
    {
        Fixture f;
        Model &m = f.model;
        m.setCurrentSessionID(u"S"_qs);
        Message tool = message(u"S-4"_qs);
        // An empty tool block is enough to make this a tool row; its index must still count below.
        tool.toolBlock = ToolBlockSnapshot {};
        Message local = message(u"S-5"_qs);
        local.author.id = u"local"_qs;
        m.setMessages({message(u"S-3"_qs), tool, local});
        // The index is the number after the session id. S-5 is passed over because its author is
        // local, and the tool row S-4 counts, so the answer is 4 and not 5 or 3.
        QCOMPARE(m.latestPersistedMessageIndex(), std::optional<qint64>(4));
        // Neither id gives an index: the first belongs to another session and the second has no
        // number behind the dash.
        m.setMessages({message(u"other-3"_qs), message(u"S-x"_qs)});
        QCOMPARE(m.latestPersistedMessageIndex(), std::nullopt);

        SessionResource loose;
        loose.id = u"r1"_qs;
        SessionResource tied;
        tied.id = u"r2"_qs;
        tied.messageID = u"S-3"_qs;
        // One resource names a message and the other does not. The lookup by message holds just
        // the tied one, while the list for the whole session holds both.
        m.deliverables()->setLiveDeliverables({{u"S"_qs, {loose, tied}}});
        QCOMPARE(m.deliverables()->resourcesByMessage().size(), 1);
        QCOMPARE(m.deliverables()->resourcesByMessage().value(u"S-3"_qs).first().id, u"r2"_qs);
        QCOMPARE(m.deliverables()->allSessionResources().size(), 2);

        ShareTaskState share;
        share.phase = SharePhase::listing;
        m.shareTasks()->storeShareTaskState(u"S"_qs, share);
        QVERIFY(m.shareTasks()->isShareInProgress(u"S"_qs));
        // The stored state stays in the table after completion; it is the phase that decides
        // whether a share is in progress. A session with no state at all, such as T, is not
        // sharing either.
        share.phase = SharePhase::completed;
        m.shareTasks()->storeShareTaskState(u"S"_qs, share);
        QVERIFY(!m.shareTasks()->isShareInProgress(u"S"_qs));
        QVERIFY(!m.shareTasks()->isShareInProgress(u"T"_qs));
        QVERIFY(!m.currentWorkPlan());

        m.sessionSearch()->setSearchMatchIDs({u"a"_qs, u"b"_qs, u"c"_qs});
        // Starts on the last of three matches, so that a step forward must wrap from 2 to 0 and a
        // step back from 0 to 2. The scroll anchor has to follow the index both times.
        m.sessionSearch()->setSearchMatchIndex(2);
        m.sessionSearch()->stepSearchMatch(1);
        QCOMPARE(m.sessionSearch()->searchMatchIndex(), 0);
        QCOMPARE(m.scrollAnchorID(), std::optional(u"a"_qs));
        m.sessionSearch()->stepSearchMatch(-1);
        QCOMPARE(m.sessionSearch()->searchMatchIndex(), 2);
        QCOMPARE(m.scrollAnchorID(), std::optional(u"c"_qs));
    }

    // ---- Saved live states.

    void savingAndEviction()
    {
        Fixture f;
        Model &m = f.model;
        m.setSelectedAgent(agent(u"writer"_qs));
        m.setMessages({message(u"m1"_qs)});
        // The transcript holds one plain message and the second argument is false, so there is
        // nothing worth keeping under a "session:" key. The same transcript is kept under the
        // "pending-local:" key below.
        m.saveInFlightState(u"session:idle"_qs, false);
        QVERIFY(!m.savedLiveStates()->inFlightSessionStates().contains(u"session:idle"_qs));
        m.saveInFlightState(u"pending-local:L"_qs, false);
        QVERIFY(m.savedLiveStates()->inFlightSessionStates().contains(u"pending-local:L"_qs));

        // Eleven: the oldest unprotected one leaves.
        Fixture g;
        Model &n = g.model;
        // The open approval card is what protects k0: it is saved with false, like the idle
        // session above that was not kept.
        n.setMessages({approvalCard(u"r0"_qs)});
        n.saveInFlightState(u"session:k0"_qs, false);
        n.setMessages({message(u"m"_qs)});
        // With true, a plain transcript is kept under a session key too. The ten saves bring the
        // table to eleven, one over its limit; k0 is the oldest but has an open card, so k1
        // leaves.
        for (int i = 1; i <= 10; ++i)
            n.saveInFlightState(u"session:k" + QString::number(i), true);
        QCOMPARE(n.savedLiveStates()->inFlightSessionStates().size(), 10);
        QVERIFY(n.savedLiveStates()->inFlightSessionStates().contains(u"session:k0"_qs));
        QVERIFY(!n.savedLiveStates()->inFlightSessionStates().contains(u"session:k1"_qs));
    }

    void restoringMergesCards()
    {
        Fixture f;
        Model &m = f.model;
        m.setSelectedAgent(agent(u"writer"_qs));
        Model::InFlightSessionState state;
        state.messages = {approvalCard(u"decided"_qs), approvalCard(u"open"_qs), message(u"m1"_qs),
                          message(u"m2"_qs)};
        state.isStreamActive = true;
        m.savedLiveStates()->storeInFlightSessionState(u"session:s1"_qs, state);
        // Must come before the restore, which uses the resolved ids to leave out cards that were
        // answered while the conversation was away.
        m.requestAnswers()->noteResolvedRequestID(u"decided"_qs);
        m.setMessages({message(u"m1"_qs)});
        m.restoreInFlightState(u"session:s1"_qs);
        // Worked through: "decided" is dropped as resolved, m1 is on screen already and is not
        // doubled, m2 is added, and the open card goes to the end although it was saved ahead of
        // both messages.
        QCOMPARE(ids(m.messages()), (QStringList {u"m1"_qs, u"m2"_qs, u"approval-open"_qs}));
        QVERIFY(m.isStreamActive()); // not the conversation on screen: saved flags stay

        // A stale state goes without touching the screen.
        m.savedLiveStates()->storeInFlightSessionState(u"session:s2"_qs,
                                                       Model::InFlightSessionState {});
        // The default state has no messages and no active stream, so the restore removes it from
        // the table and leaves the three rows on screen as they were.
        m.restoreInFlightState(u"session:s2"_qs);
        QVERIFY(!m.savedLiveStates()->inFlightSessionStates().contains(u"session:s2"_qs));
        QCOMPARE(m.messages().size(), 3);
    }

    // ---- Pending sessions.

    void openingPendingSessions()
    {
        Fixture f;
        Model &m = f.model;
        // Opening a conversation moves this generation, so an unchanged value shows that an
        // unknown id is turned away before anything is reset.
        const qint64 generation = m.sessionLoadGeneration();
        m.openPendingSession(u"absent"_qs);
        QCOMPARE(m.sessionLoadGeneration(), generation);

        const QString a = showNewPendingSession(m);
        m.createPendingSession();
        const QString b = *m.currentPendingSessionLocalID();
        // The binding has to exist before the open: it lets the pending session a come up with its
        // real id as the current session while its local id stays current as well.
        m.sessionIdentityRegistry()->bind(a, u"real-a"_qs);
        // Session b is on screen at this point, so the message belongs to b and must not show up
        // when a is opened.
        m.setMessages({message(u"typed"_qs)});
        m.openPendingSession(a);
        QCOMPARE(m.currentSessionID(), std::optional(u"real-a"_qs));
        QCOMPARE(m.currentPendingSessionLocalID(), std::optional(a));
        QVERIFY(m.messages().isEmpty());
        // b had messages: kept for its return.
        QVERIFY(m.savedLiveStates()->inFlightSessionStates().contains(u"pending-local:" + b));
        // Opening the session that is open already must neither add an entry nor lose its place at
        // the front.
        m.openPendingSession(a);
        QCOMPARE(m.pendingSessions().size(), 2);
        QCOMPARE(m.pendingSessions().first().id, a);
        // b was never bound, so no session id is current after it is opened. Its message returns
        // from the state saved when a took the screen.
        m.openPendingSession(b);
        QVERIFY(!m.currentSessionID());
        QCOMPARE(ids(m.messages()), QStringList {u"typed"_qs});
    }

    void discardingPendingSessions()
    {
        Fixture f;
        Model &m = f.model;
        const QString a = showNewPendingSession(m);
        m.createPendingSession();
        const QString b = *m.currentPendingSessionLocalID();
        // Drafts can be queued under either form of key for the same id, so both are filled to
        // show that a discard empties both.
        const QString pa = u"pending-local:" + a;
        const QString sa = u"session:" + a;
        queue(m, pa, {u"q"_qs});
        queue(m, sa, {u"q"_qs});
        m.composerDrafts()->setSessionDraft(sa, u"kept"_qs);
        m.starterPrompts()->updateSessionPromptSuggestions(
                [&](Model::PromptSuggestionStore &store) { store.setValue(u"s"_qs, pa); });

        // Not on screen: the view stays.
        m.setMessages({message(u"m"_qs)});
        // b was created last and is on screen, so its id and its message have to survive the
        // removal of a.
        m.discardPendingSession(a);
        QCOMPARE(m.currentPendingSessionLocalID(), std::optional(b));
        QCOMPARE(m.messages().size(), 1);
        QVERIFY(m.queuedDraftMessageStore().items(pa).isEmpty());
        QVERIFY(m.queuedDraftMessageStore().items(sa).isEmpty());
        QVERIFY(!m.starterPrompts()->sessionPromptSuggestions().value(pa));
        // Typed text under the "session:" key outlives the discard; the queues and the prompt
        // suggestions do not.
        QCOMPARE(m.composerDrafts()->draftText(sa), std::optional(u"kept"_qs));

        // The last one, on screen, with the default agent: a fresh one.
        m.discardPendingSession(b);
        QCOMPARE(m.pendingSessions().size(), 1);
        QCOMPARE(m.pendingSessions().first().title, u"New Session"_qs);
        // The count of one would also hold if b had simply stayed, so the id has to differ as
        // well.
        QVERIFY(m.currentPendingSessionLocalID() != std::optional(b));
        QVERIFY(m.messages().isEmpty());

        // A named agent enters the new-task state instead.
        m.setSelectedAgent(agent(u"writer"_qs));
        m.discardPendingSession(*m.currentPendingSessionLocalID());
        QVERIFY(m.pendingSessions().isEmpty());
        // With a named agent the list of pending sessions stays empty. The compose state is a flag
        // together with a local id that has no entry in the list.
        QVERIFY(m.pendingNewSession());
        QVERIFY(m.currentPendingSessionLocalID());
    }

    // ---- New-task compose.

    void newTaskCompose()
    {
        Fixture f;
        Model &m = f.model;
        m.startNewSession(); // no agent: nothing current
        QVERIFY(!m.currentPendingSessionLocalID());
        QCOMPARE(m.workFolderSelection().path, std::optional(u"/home/u/Dadeziz"_qs));

        m.setSelectedAgent(defaultAgent());
        m.startNewSession();
        // The second start finds the pending session of the first unused and takes it again, so
        // there is still one entry.
        m.startNewSession();
        QCOMPARE(m.pendingSessions().size(), 1);

        // A pending conversation whose first turn streams is never reused.
        const QString streaming = *m.currentPendingSessionLocalID();
        // A token in the stream table is what marks the first turn as running. Reusing this
        // session would put the new task into a conversation that is already being answered.
        m.streamRegistry()->setStreamingToken(u"pending-local:" + streaming, QUuid::createUuid());
        m.startNewSession();
        QCOMPARE(m.pendingSessions().size(), 2);
        QVERIFY(m.currentPendingSessionLocalID() != std::optional(streaming));

        // A blank prompt must not use up the title: the next, real prompt still gets to name the
        // session.
        m.applyFirstPromptToPendingSession(u"   "_qs);
        QCOMPARE(m.pendingSessions().first().title, u"New Session"_qs);
        m.applyFirstPromptToPendingSession(u"  two words \n"_qs);
        QCOMPARE(m.pendingSessions().first().title, u"two words"_qs);
        m.openPendingSession(streaming);
        // The open moved this session to the front, so first() below is the streaming one. Its
        // title is cut to the first 50 of 120 characters.
        m.applyFirstPromptToPendingSession(QString(120, u'x'));
        QCOMPARE(m.pendingSessions().first().title, QString(50, u'x'));
        // Position 1 now holds the session titled "two words". Opening it brings it to the front,
        // and the new prompt must not rename it.
        m.openPendingSession(m.pendingSessions().at(1).id);
        m.applyFirstPromptToPendingSession(u"other"_qs); // titled already: only moves
        QCOMPARE(m.pendingSessions().first().title, u"two words"_qs);

        m.setWorkFolderSelection({});
        // Copies the current folder selection into the pending session on screen. The selection
        // was just emptied, so the session ends up without a folder.
        m.syncPendingSessionFolder();
        QCOMPARE(m.pendingSessions().first().cwd, std::nullopt);

        m.setSelectedAgent(agent(u"writer"_qs));
        m.startNewSession();
        QVERIFY(m.pendingNewSession());
        // The key for a named agent's new task is a fixed one and is not built from the local id.
        QCOMPARE(m.currentDraftKey(), std::optional(u"pending:new-task"_qs));
    }

    // ---- Stream bookkeeping and the drain.

    void runningSetsAndOwnership()
    {
        Fixture f;
        Model &m = f.model;
        QSignalSpy sessions(&m, &Model::runningSessionIDsChanged);
        // Kept in a variable because ownership is checked against this exact token further down;
        // the other streams need no more than some token.
        const QUuid token = QUuid::createUuid();
        m.streamRegistry()->setStreamingToken(u"session:A"_qs, token);
        m.streamRegistry()->setStreamingToken(u"pending-local:B"_qs, QUuid::createUuid());
        // This key has neither of the two prefixes followed by an id, so its stream appears in
        // neither running set.
        m.streamRegistry()->setStreamingToken(u"pending:default"_qs, QUuid::createUuid());
        m.refreshRunningSessionIDs();
        QCOMPARE(m.runningSessionIDs(), Model::StringSet {u"A"_qs});
        QCOMPARE(m.runningPendingSessionIDs(), Model::StringSet {u"B"_qs});
        const qsizetype published = sessions.size();
        // Nothing changed in the stream table, so a second refresh must not emit the signal again
        // and wake its listeners for the same set.
        m.refreshRunningSessionIDs();
        QCOMPARE(sessions.size(), published);

        m.setSelectedAgent(agent(u"writer"_qs));
        m.setCurrentSessionID(u"A"_qs);
        // A stream belongs to the screen when its key is the current conversation's and its token
        // is the one registered there. The next two checks break one side each: a fresh token for
        // A, then the key of another conversation.
        QVERIFY(m.turnRunner()->isStreamForCurrentSession(u"session:A"_qs, token));
        QVERIFY(!m.turnRunner()->isStreamForCurrentSession(u"session:A"_qs, QUuid::createUuid()));
        QVERIFY(!m.turnRunner()->isStreamForCurrentSession(u"pending-local:B"_qs, token));
        QCOMPARE(m.currentDraftKey(), std::optional(u"session:A"_qs));
        // The draft key needs an agent. Session A is still set as current, but without a selection
        // there is no key.
        m.setSelectedAgent(std::nullopt);
        QCOMPARE(m.currentDraftKey(), std::nullopt);
    }

    void drainingQueuedDrafts()
    {
        Fixture f;
        Model &m = f.model;
        m.setSelectedAgent(agent(u"writer"_qs));
        m.setCurrentSessionID(u"s1"_qs);
        // The blank draft is dropped and the others are joined by blank lines, so four drafts give
        // "one\n\ntwo\n\nthree" in a single request.
        queue(m, u"session:s1"_qs, {u"one"_qs, u"  "_qs, u"two"_qs, u"three"_qs});
        m.turnRunner()->evaluateQueuedDraftDrain(u"session:s1"_qs);
        // The queue goes out as one message through the real send.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/message"_qs).size(), 1, 20000);
        QCOMPARE(lastBody(u"/message"_qs).value(u"text").toString(), u"one\n\ntwo\n\nthree"_qs);
        QCOMPARE(lastBody(u"/message"_qs).value(u"session_id").toString(), u"s1"_qs);
        // The conversation exists already, so the request carries its id and must not ask for a
        // new one.
        QVERIFY(!lastBody(u"/message"_qs).contains(u"new_session"));
        QVERIFY(m.queuedDraftMessageStore().items(u"session:s1"_qs).isEmpty());
        // Waits for the turn to end before the next step, which would otherwise meet a send in
        // progress and test something else.
        QTRY_VERIFY_WITH_TIMEOUT(!m.isSending(), 20000);

        // Not on screen: marked, sent when shown again.
        queue(m, u"session:s2"_qs, {u"later"_qs});
        m.turnRunner()->evaluateQueuedDraftDrain(u"session:s2"_qs);
        // Gives a send that was wrongly scheduled for s2 the chance to run, so that the unchanged
        // count below means something.
        test::runQueuedWork();
        QCOMPARE(m_stub->requests(u"/message"_qs).size(), 1);
        m.setCurrentSessionID(u"s2"_qs);
        // Showing s2 again is not enough here; this call picks up the drain that was noted while
        // s1 was on screen.
        m.resumeQueuedDraftDrainIfReady();
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/message"_qs).size(), 2, 20000);
        QCOMPARE(lastBody(u"/message"_qs).value(u"text").toString(), u"later"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!m.isSending(), 20000);

        // A drain whose conversation is no longer on screen waits for it.
        queue(m, u"session:s2"_qs, {u"again"_qs});
        // Taken while s2 is current, so the drain below carries a target that no longer matches
        // once s3 is shown.
        const auto target = m.turnRunner()->currentQueuedDraftDrainTarget();
        m.setCurrentSessionID(u"s3"_qs);
        // Runs to its end without sending: the count stays at 2, and the screen stays on s3
        // instead of being pulled back to the drained conversation.
        test::wait(m.turnRunner()->drainQueuedDrafts(target));
        QCOMPARE(m_stub->requests(u"/message"_qs).size(), 2);
        QCOMPARE(m.currentSessionID(), std::optional(u"s3"_qs));
        m.setCurrentSessionID(u"s2"_qs);
        m.resumeQueuedDraftDrainIfReady();
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/message"_qs).size(), 3, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!m.isSending(), 20000);
    }

    // A turn stopped or broken off before its done: the queue behind it goes
    // all the same, without the drafts the engine had already taken into it.
    void drainAfterAnUnfinishedTurn()
    {
        Fixture f;
        Model &m = f.model;
        m.setSelectedAgent(agent(u"writer"_qs));
        m.setCurrentSessionID(u"s1"_qs);
        queue(m, u"session:s1"_qs, {u"taken"_qs, u"left"_qs});
        // The draft's own id is what the engine knows it by, as client_message_id, so it is read
        // from the store before the drain empties the queue.
        const QString taken = m.queuedDraftMessageStore().items(u"session:s1"_qs).first().id;
        // Makes the stub treat this draft as already taken into the running turn, so that it
        // cannot be retracted any more.
        m_stub->controlCall("POST", u"/control/inject/commit"_qs,
                            QJsonDocument(QJsonObject {{u"client_message_id"_qs, taken}}).toJson());
        // The true says that the turn ended without its done. The model then has to ask the engine
        // about each queued draft before it sends any of them again.
        m.turnRunner()->evaluateQueuedDraftDrain(u"session:s1"_qs, true);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/message"_qs).size(), 1, 20000);
        // One retract for each of the two drafts. The one for "taken" comes too late, so only
        // "left" goes out; sending both would give the engine the first draft twice.
        QCOMPARE(m_stub->requests(u"/inject/retract"_qs).size(), 2);
        QCOMPARE(lastBody(u"/message"_qs).value(u"text").toString(), u"left"_qs);
        QVERIFY(m.queuedDraftMessageStore().items(u"session:s1"_qs).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!m.isSending(), 20000);

        // A drain the engine refuses (it cannot keep the message) took
        // nothing: the drafts come back into the composer, with the reason,
        // after a done as after a turn that ended without one.
        for (const bool withoutDone : {false, true}) {
            // Both values are cleared in each round, because the wait below would otherwise be met
            // at once by what the previous round left behind.
            m.composerDrafts()->setComposerInjection(std::nullopt);
            m.setError(std::nullopt);
            queue(m, u"session:s1"_qs, {u"refused one"_qs, u"refused two"_qs});
            // Counted anew because each round adds a request, refused or not: 1 before the first
            // round and 2 before the second.
            const qsizetype sent = m_stub->requests(u"/message"_qs).size();
            m_stub->failNext(u"POST"_qs, u"/message"_qs, 500,
                             "{\"error\":\"cannot store the session: disk full\"}");
            m.turnRunner()->evaluateQueuedDraftDrain(u"session:s1"_qs, withoutDone);
            QTRY_VERIFY_WITH_TIMEOUT(m.composerDrafts()->composerInjection().has_value(), 20000);
            QCOMPARE(m_stub->requests(u"/message"_qs).size(), sent + 1);
            // Drafts that return to the composer are joined by single line breaks, unlike the
            // blank lines of a queue that is sent.
            QCOMPARE(m.composerDrafts()->composerInjection()->text, u"refused one\nrefused two"_qs);
            QVERIFY(m.error() && m.error()->contains(u"disk full"_qs));
            QVERIFY(m.queuedDraftMessageStore().items(u"session:s1"_qs).isEmpty());
            QTRY_VERIFY_WITH_TIMEOUT(!m.isSending(), 20000);
        }
        m.composerDrafts()->setComposerInjection(std::nullopt);

        // A send refused before it began (the conversation's file cannot be
        // read) keeps what was queued: back in the composer, with the reason.
        const QString path = writeSessionFile(f.history.engineHome(), {}, u"S"_qs, 4);
        {
            // The inner block closes the file before the session is resumed. Cutting it to half
            // its length is what makes the conversation unreadable.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(file.size() / 2));
        }
        m.setAgents({defaultAgent()});
        test::wait(m.sessionWindows()->resumeSession(u"S"_qs, SessionScope::defaultScope()));
        QVERIFY(m.turnRunner()->isConversationUnreadable());
        // Asked of the model, so that the queue and the drain use the very key under which the
        // resumed conversation is known.
        const QString key = m.currentSessionScopeKey().value_or(QString());
        queue(m, key, {u"kept"_qs});
        m.turnRunner()->evaluateQueuedDraftDrain(key, true);
        QTRY_VERIFY_WITH_TIMEOUT(m.composerDrafts()->composerInjection().has_value(), 20000);
        QCOMPARE(m.composerDrafts()->composerInjection()->text, u"kept"_qs);
        QVERIFY(m.error().has_value());
        QVERIFY(m.queuedDraftMessageStore().items(key).isEmpty());
        // One message from the first drain and one from each refused round make three, so this
        // last drain never reached the engine.
        QCOMPARE(m_stub->requests(u"/message"_qs).size(), 3);
    }

    void cancelTargets_data()
    {
        QTest::addColumn<std::optional<QString>>("session");
        QTest::addColumn<QString>("agentID");
        QTest::addColumn<QJsonObject>("body");
        // A session id is enough by itself: the agent is named as well, and still does not appear
        // in the body.
        QTest::newRow("session") << std::optional(u"s1"_qs) << u"writer"_qs
                                 << QJsonObject {{u"session_id"_qs, u"s1"_qs}};
        QTest::newRow("named agent") << std::optional<QString>() << u"writer"_qs
                                     << QJsonObject {{u"agent"_qs, u"writer"_qs}};
        // The default agent has no id to send, so without a session the turn is addressed by its
        // route key.
        QTest::newRow("default agent")
                << std::optional<QString>() << QString()
                << QJsonObject {{u"route_key"_qs, u"default:desktop:quillmar"_qs}};
    }
    void cancelTargets()
    {
        QFETCH(std::optional<QString>, session);
        QFETCH(QString, agentID);
        QFETCH(QJsonObject, body);
        Model::AgentItem item = agentID.isEmpty() ? defaultAgent() : agent(agentID);
        // A static call with its own client, so it needs neither a model nor the port from the
        // environment.
        test::wait(ChatTurnRunner::sendCancel(session, DaemonClient(m_stub->port()), item));
        // Compares the whole object, so an extra field fails the test just as a missing one does.
        QCOMPARE(lastBody(u"/cancel"_qs), body);
    }

    void injectingQueuedDrafts()
    {
        Fixture f;
        Model &m = f.model;
        const Model::QueuedDraftMessage queued = draft(u" also "_qs);
        // The result is false when the engine accepted the draft and true after the refused
        // request below, so a true tells the caller that the draft was not delivered.
        QVERIFY(!test::wait(
                m.turnRunner()->injectQueuedDraft(queued, u"writer"_qs, u"s1"_qs, std::nullopt)));
        const QJsonObject body = lastBody(u"/message"_qs);
        QCOMPARE(body.value(u"inject_only"_qs).toBool(), true);
        // The draft was queued as " also " and is sent trimmed, while its id goes out unchanged so
        // that the engine can match a later retract.
        QCOMPARE(body.value(u"text"_qs).toString(), u"also"_qs);
        QCOMPARE(body.value(u"client_message_id"_qs).toString(), queued.id);
        QCOMPARE(body.value(u"session_id"_qs).toString(), u"s1"_qs);
        m_stub->failNext(u"POST"_qs, u"/message"_qs, 500, "{}");
        QVERIFY(test::wait(
                m.turnRunner()->injectQueuedDraft(queued, u"writer"_qs, u"s1"_qs, std::nullopt)));
    }

    // ---- Answers.

    void approvals()
    {
        Fixture f;
        Model &m = f.model;
        m.setSelectedAgent(agent(u"writer"_qs));
        m.setMessages({approvalCard(u"r1"_qs, u"computer_use"_qs), message(u"m"_qs)});
        Model::InFlightSessionState away;
        away.messages = {approvalCard(u"r1"_qs, u"computer_use"_qs)};
        away.isStreamActive = true;
        // The same request sits in a second conversation that is not on screen, to show that one
        // answer reaches the saved states too.
        m.savedLiveStates()->storeInFlightSessionState(u"session:other"_qs, away);
        // The approval and the question are bound to the same row, so answering one of them must
        // not release it.
        m.engineEvents()->bindApprovalRequestRow(u"r1"_qs, u"row"_qs);
        m.engineEvents()->bindQuestionRequestRow(u"q1"_qs, u"row"_qs);
        QSignalSpy permission(&platform::AppNotifications::shared(),
                              &platform::AppNotifications::vdComputerUsePermissionChanged);

        // The first answer is refused. The error is shown, the request is no longer pending, and
        // the card stays unresolved, so the user can answer it again.
        m_stub->failNext(u"POST"_qs, u"/approval"_qs, 500, "{\"error\":\"no\"}");
        QVERIFY(!test::wait(m.requestReplies()->respondToApproval(u"r1"_qs, u"always_allow"_qs)));
        QVERIFY(m.error());
        QVERIFY(m.requestAnswers()->pendingApprovalRequestIDs().isEmpty());
        QCOMPARE(m.messages().size(), 2);
        QVERIFY(!m.requestAnswers()->resolvedRequestIDs().contains(u"r1"_qs));

        // The failure was set for one request, so the same answer now goes through.
        QVERIFY(test::wait(m.requestReplies()->respondToApproval(u"r1"_qs, u"always_allow"_qs)));
        QCOMPARE(
                lastBody(u"/approval"_qs),
                (QJsonObject {{u"request_id"_qs, u"r1"_qs}, {u"decision"_qs, u"always_allow"_qs}}));
        // The answered card stays, with its decision, here and in the saved
        // conversation.
        QCOMPARE(ids(m.messages()), (QStringList {u"approval-r1"_qs, u"m"_qs}));
        QCOMPARE(ids(m.savedLiveStates()
                             ->inFlightSessionStates()
                             .value(u"session:other"_qs)
                             .messages),
                 QStringList {u"approval-r1"_qs});
        QCOMPARE(m.requestAnswers()->approvalDecisions().value(u"r1"_qs), u"always_allow"_qs);
        // The card is still in the transcript, so this must follow the recorded decision and not
        // the mere presence of a card.
        QVERIFY(!m.requestReplies()->isAwaitingUserAnswer());
        QCOMPARE(m.requestAnswers()->resolvedRequestIDOrder().last(), u"r1"_qs);
        QCOMPARE(permission.size(), 1);
        // The signal carries true for a permission that was granted for good.
        QCOMPARE(permission.first().first().toBool(), true);
        // The question still holds the row.
        QVERIFY(m.engineEvents()->awaitingApprovalRowIDs().contains(u"row"_qs));

        m.setMessages({approvalCard(u"r2"_qs, u"computer_use"_qs)});
        // A single "allow" is no lasting permission, so the signal count stays at one although the
        // tool is the same.
        QVERIFY(test::wait(m.requestReplies()->respondToApproval(u"r2"_qs, u"allow"_qs)));
        QCOMPARE(permission.size(), 1);

        // A decision is kept as long as its request is remembered as resolved.
        for (qsizetype i = 0; i < ChatRequestAnswers::maxResolvedRequestIDCount - 1; ++i)
            m.requestAnswers()->noteResolvedRequestID(u"later-"_qs + QString::number(i));
        QVERIFY(!m.requestAnswers()->resolvedRequestIDs().contains(u"r1"_qs));
        QVERIFY(!m.requestAnswers()->approvalDecisions().contains(u"r1"_qs));
        QCOMPARE(m.requestAnswers()->approvalDecisions().value(u"r2"_qs), u"allow"_qs);
    }

    void questions()
    {
        Fixture f;
        Model &m = f.model;
        FakeIsland island;
        m.setIslandAgentSink(&island);
        m.setMessages({questionCard(u"q1"_qs)});
        // No engine event delivered this question, so it is entered by hand; the check further
        // down that the set is empty would otherwise prove nothing.
        m.requestAnswers()->active(ChatRequestAnswers::RequestTable::questions).insert(u"q1"_qs);
        m.engineEvents()->bindQuestionRequestRow(u"q1"_qs, u"row"_qs);
        QVERIFY(m.engineEvents()->awaitingApprovalRowIDs().contains(u"row"_qs));
        // A value is passed along with the refusal on purpose: it must appear neither in the
        // request body nor in the stored answer.
        QVERIFY(test::wait(m.requestReplies()->answerQuestion(u"q1"_qs, u"decline"_qs,
                                                              {{u"a"_qs, {u"x"_qs}}})));
        QCOMPARE(lastBody(u"/question"_qs),
                 (QJsonObject {{u"request_id"_qs, u"q1"_qs}, {u"action"_qs, u"decline"_qs}}));
        // Declined: the card stays answered, with no chosen values.
        QCOMPARE(ids(m.messages()), QStringList {u"question-q1"_qs});
        QCOMPARE(m.requestAnswers()->questionAnswers().value(u"q1"_qs), Model::QuestionAnswers {});
        QVERIFY(m.requestAnswers()->resolvedQuestionRequestIDs().contains(u"q1"_qs));
        QCOMPARE(island.resolved, QStringList {u"q1"_qs});
        QVERIFY(m.requestAnswers()->activeQuestionRequestIDs().isEmpty());
        // The question was the row's sole request, so the mark goes with the answer. In the
        // approvals test the same row stays because a second request holds it.
        QVERIFY(!m.engineEvents()->awaitingApprovalRowIDs().contains(u"row"_qs));

        m.setMessages({questionCard(u"q2"_qs)});
        m_stub->failNext(u"POST"_qs, u"/question"_qs, 500, "{}");
        const Model::AnswerOutcome failed = test::wait(
                m.requestReplies()->answerQuestion(u"q2"_qs, u"answer"_qs, {{u"a"_qs, {u"x"_qs}}}));
        // A failed answer comes back as an outcome with its error. The card is still there and the
        // request is not pending, so it can be answered again.
        QVERIFY(!failed.succeeded());
        QVERIFY(failed.error);
        QCOMPARE(m.messages().size(), 1);
        QVERIFY(m.requestAnswers()->pendingQuestionRequestIDs().isEmpty());
    }

    // ---- The agent switch.

    void selectingAgents()
    {
        Fixture f;
        Model &m = f.model;
        m.setSelectedAgent(agent(u"writer"_qs));
        m.setCurrentSessionID(u"s1"_qs);
        // The open card makes this state worth saving; a plain message in an idle session would be
        // dropped when the switch saves it.
        m.setMessages({approvalCard(u"open"_qs)});
        const qint64 generation = m.selectAgentGeneration();
        // Selecting the agent that is selected already does nothing while a session is open: no
        // new generation and the same session. The default agent behaves differently, as shown
        // below.
        test::wait(m.selectAgent(agent(u"writer"_qs)));
        QCOMPARE(m.selectAgentGeneration(), generation);
        QCOMPARE(m.currentSessionID(), std::optional(u"s1"_qs));

        test::wait(m.selectAgent(defaultAgent()));
        // The live state was saved under the old key.
        QVERIFY(m.savedLiveStates()->inFlightSessionStates().contains(u"session:s1"_qs));
        QCOMPARE(m.pendingSessions().size(), 1);
        QCOMPARE(m.pendingSessions().first().title, u"New Session"_qs);
        QVERIFY(!m.isLoading());
        // The default agent again: a new session (the unused one is reused).
        test::wait(m.selectAgent(defaultAgent()));
        QCOMPARE(m.pendingSessions().size(), 1);

        // Switching to a named agent ends in the compose state: a local id is current, but no real
        // session.
        test::wait(m.selectAgent(agent(u"coder"_qs)));
        QVERIFY(m.pendingNewSession());
        QVERIFY(m.currentPendingSessionLocalID());
        QVERIFY(!m.currentSessionID());
    }

    void overtakenAgentSwitch()
    {
        Fixture f;
        Model &m = f.model;
        m.setSelectedAgent(agent(u"writer"_qs));
        QSignalSpy loading(&m, &Model::isLoadingChanged);
        // A QCoro task starts running when it is called, so both switches have begun before either
        // is waited for, and the second overtakes the first.
        QCoro::Task<> first = m.selectAgent(defaultAgent());
        QCoro::Task<> second = m.selectAgent(agent(u"coder"_qs));
        test::wait(std::move(first));
        test::wait(std::move(second));
        // Only the later switch chose a conversation: the default agent's
        // would have created a pending session.
        QVERIFY(m.pendingSessions().isEmpty());
        QVERIFY(!m.isLoading());
        QCOMPARE(m.selectedAgent()->name, u"coder"_qs);
        QVERIFY(m.pendingNewSession());
        // The later switch takes over the loading state from the earlier one. If the first one
        // ended it on its way out, the signal would come more often and the page would flicker.
        QCOMPARE(loading.size(), 2); // on once, off once
    }

    void switchAndOpenRaces()
    {
        // An open overtaken by an agent switch never writes the screen.
        Fixture f;
        Model &m = f.model;
        writeSessionFile(f.history.engineHome(), {}, u"S"_qs, 30);
        m.setSelectedAgent(defaultAgent());
        // Started but not waited for, so that the agent switch begins while the read of the
        // session file is still under way.
        QCoro::Task<> open =
                m.sessionWindows()->resumeSession(u"S"_qs, SessionScope::defaultScope());
        QCoro::Task<> switching = m.selectAgent(agent(u"coder"_qs));
        test::wait(std::move(open));
        test::wait(std::move(switching));
        // The file holds 30 messages, so a late write by the open would show up here.
        QVERIFY(m.messages().isEmpty());
        QVERIFY(!m.currentSessionID());
        QCOMPARE(m.selectedAgent()->name, u"coder"_qs);
        QVERIFY(!m.isLoading());

        // A switch overtaken by an open leaves the opened conversation alone.
        Fixture g;
        Model &n = g.model;
        writeSessionFile(g.history.engineHome(), {}, u"S"_qs, 30);
        n.setSelectedAgent(agent(u"writer"_qs));
        QCoro::Task<> switched = n.selectAgent(defaultAgent());
        // Set before the switch first suspends, so the screen can tell a switch from a session
        // that loads.
        QVERIFY(n.isSwitchingAgent());
        // The worker is held busy, so that the read of the file cannot end
        // before the open has returned.
        QThreadPool &pool = platform::workerPool();
        // The pool is shared by the whole process, so the old limit is remembered and put back
        // once the checks are done.
        const int threads = pool.maxThreadCount();
        // One thread with a 300 ms job ahead of it makes the read queue up. With more threads
        // another one could take the read at once.
        pool.setMaxThreadCount(1);
        pool.start([] { QThread::msleep(300); });
        QCoro::Task<> opened =
                n.sessionWindows()->resumeSession(u"S"_qs, SessionScope::defaultScope());
        // The loading is the open's now: the screen shows a session loading.
        QVERIFY(n.isLoading());
        QVERIFY(!n.isSwitchingAgent());
        pool.setMaxThreadCount(threads);
        test::wait(std::move(switched));
        test::wait(std::move(opened));
        // A switch to the default agent that ran to its end would have created a pending session,
        // so the empty list shows that it gave way.
        QVERIFY(n.pendingSessions().isEmpty());
        QCOMPARE(n.currentSessionID(), std::optional(u"S"_qs));
        QCOMPARE(n.messages().size(), 30);
        QVERIFY(!n.isLoading());
        QVERIFY(!n.isSwitchingAgent());
    }

    // ---- A stopped pending turn.

    void stoppedPendingTurns()
    {
        Fixture f;
        Model &m = f.model;
        // A key that belongs to no pending session and a missing key must both be accepted without
        // effect.
        m.reconcilePendingStreamKey(u"session:x"_qs);
        m.reconcilePendingStreamKey(std::nullopt);

        // Cancelled before the engine bound a session: a fresh pending one.
        const QString first = showNewPendingSession(m);
        m.setMessages({message(u"m"_qs)});
        // Nothing is bound to this id, so the turn is taken as cancelled before it had a session.
        // The used entry is replaced by a new one with another id and an empty transcript.
        m.reconcilePendingStreamKey(u"pending-local:" + first);
        QCOMPARE(m.pendingSessions().size(), 1);
        QVERIFY(m.pendingSessions().first().id != first);
        QVERIFY(m.messages().isEmpty());

        // Drafts queued behind a cancelled first turn return to the composer.
        const QString second = *m.currentPendingSessionLocalID();
        m.setMessages({message(u"m"_qs)});
        queue(m, u"pending-local:" + second, {u"first"_qs, u"second"_qs});
        // The replacement gets a new id, so drafts left under the old key could never be sent;
        // they go to the composer, one per line.
        m.reconcilePendingStreamKey(u"pending-local:" + second);
        QCOMPARE(m.composerDrafts()->composerInjection()->text, u"first\nsecond"_qs);
        QVERIFY(m.queuedDraftMessageStore().items(u"pending-local:" + second).isEmpty());

        // Bound to R: promoted, queue moved, provisional row.
        const QString local = *m.currentPendingSessionLocalID();
        m.applyFirstPromptToPendingSession(u"Plan the trip"_qs);
        // The binding is what separates this case from the two above. It has to be made before the
        // reconcile, or the turn would count as cancelled and the drafts would return to the
        // composer.
        m.sessionIdentityRegistry()->bind(local, u"R"_qs);
        queue(m, u"pending-local:" + local, {u"queued"_qs});
        m.reconcilePendingStreamKey(u"pending-local:" + local);
        QCOMPARE(m.currentSessionID(), std::optional(u"R"_qs));
        QVERIFY(!m.currentPendingSessionLocalID());
        QVERIFY(m.pendingSessions().isEmpty());
        // The draft moved from the pending key to the key of the real session, where the next
        // drain looks for it.
        QCOMPARE(m.queuedDraftMessageStore().items(u"session:R"_qs).size(), 1);
        const DaemonSession row = m.sidebarSessions()->sidebarSessionPager().sessions.first();
        QCOMPARE(row.id, u"R"_qs);
        QCOMPARE(row.title, u"Plan the trip"_qs);
        QCOMPARE(row.source, std::optional(u"dadeziz"_qs));
        // Present but empty, which stands for the default agent; a missing value would leave the
        // agent unknown.
        QCOMPARE(row.agent, std::optional(QString()));
        QVERIFY(row.msgCount >= 1);
        // The binding has done its work once the session is promoted, so it is removed and the
        // local id no longer leads anywhere.
        QVERIFY(!m.sessionIdentityRegistry()->realID(local));

        // A named agent's new task not listed: only the marks go.
        m.setSelectedAgent(agent(u"writer"_qs));
        m.startNewSession();
        const QString task = *m.currentPendingSessionLocalID();
        // Marks the task as submitted, as a send would, so that there is a mark for the reconcile
        // to remove.
        m.streamRegistry()->noteSubmittedPendingSession(task);
        m.reconcilePendingStreamKey(u"pending-local:" + task);
        // A named agent's task has no entry in the pending list, so there is nothing to replace
        // and the same id stays on screen.
        QCOMPARE(m.currentPendingSessionLocalID(), std::optional(task));
        QVERIFY(!m.streamRegistry()->submittedPendingSessionIDs().contains(task));
    }

    void interruptedConversation()
    {
        Fixture f;
        Model &m = f.model;
        const QString kept = showNewPendingSession(m);
        m.createPendingSession();
        const QString unused = *m.currentPendingSessionLocalID();
        m.createPendingSession();
        const QString streaming = *m.currentPendingSessionLocalID();
        // The running stream is the one thing that saves this session from the clean-up below.
        m.streamRegistry()->setStreamingToken(u"pending-local:" + streaming, QUuid::createUuid());
        m.createPendingSession();
        const QString restored = *m.currentPendingSessionLocalID();
        // Puts the snapshot back on screen and clears out pending sessions left behind. The last
        // argument lists ids to spare.
        m.restoreInterruptedConversation(std::nullopt, restored, restored, {message(u"snap"_qs)},
                                         {}, std::nullopt, Model::StringSet {kept});
        QCOMPARE(ids(m.messages()), QStringList {u"snap"_qs});
        QStringList left;
        for (const Model::PendingSession &pending : m.pendingSessions())
            left.append(pending.id);
        // Newest first: "restored" is the one brought back, "streaming" has a token and "kept" is
        // in the spared set. The session "unused" has none of these and goes.
        QCOMPARE(left, (QStringList {restored, streaming, kept}));
        Q_UNUSED(unused);
    }

    // ---- Result marks and turn support.

    void resultMarksAndTurnSupport()
    {
        Fixture f;
        Model &m = f.model;
        // Recorded before the spy is connected, so the spy counts just what the two clears do.
        m.sessionResultMarks()->recordSessionResult(u"a"_qs, false, true);
        QSignalSpy partial(m.sessionResultMarks(),
                           &ChatSessionResultMarks::partialSessionIDsChanged);
        // An id without marks changes nothing, so no signal may be sent for it.
        m.sessionResultMarks()->clearSessionResultMarks(u"zzz"_qs);
        QCOMPARE(partial.size(), 0);
        m.sessionResultMarks()->clearSessionResultMarks(u"a"_qs);
        QVERIFY(m.sessionResultMarks()->partialSessionIDs().isEmpty());
        QVERIFY(m.sessionResultMarks()->completedUnreadSessionIDs().isEmpty());
        // A restore after the clear must not bring back the marks of "a".
        m.sessionResultMarks()->restoreSessionResultMarks();
        QVERIFY(m.sessionResultMarks()->partialSessionIDs().isEmpty());

        m.setSelectedAgent(agent(u"writer"_qs));
        m.setCurrentSessionID(u"s1"_qs);
        m.setIsMessagesViewVisible(true);

        const QUuid token = QUuid::createUuid();
        m.streamRegistry()->setStreamingToken(u"session:s1"_qs, token);
        m.setIsSending(true);
        // A release has to carry the token registered for the key. Otherwise a late release from
        // an older turn would end the newer stream that took over the same key.
        m.releaseStream(u"session:s1"_qs, QUuid::createUuid());
        QVERIFY(m.streamRegistry()->hasActiveStream(
                u"session:s1"_qs)); // another token: the table stays
        // With the right token the entry goes, and the sending state of the conversation on screen
        // ends with it.
        m.releaseStream(u"session:s1"_qs, token);
        QVERIFY(!m.streamRegistry()->hasActiveStream(u"session:s1"_qs));
        QVERIFY(!m.isSending());

        Message cancelled = message(u"s1-3"_qs, u" [cancelled before response] "_qs);
        Message local = message(u"s1-4"_qs);
        local.author.id = u"local"_qs;
        m.setMessages({message(u"s1-1"_qs), message(u"s1-2"_qs, u"answer"_qs), cancelled, local});
        // Searched from the end: s1-4 is local and s1-3 is just the cancel marker, recognised
        // despite the spaces around it, so s1-2 is the last real answer.
        QCOMPARE(m.lastAssistantTextMessageID(), std::optional(u"s1-2"_qs));

        ToolEntrySnapshot done;
        done.status = ToolRunStatus::completed;
        // Left at its default status, which does not count as finished.
        ToolEntrySnapshot running;
        // An empty list counts as finished, so a turn without tools is not held up.
        QVERIFY(Model::allToolsFinished({}));
        QVERIFY(Model::allToolsFinished({done}));
        QVERIFY(!Model::allToolsFinished({done, running}));

        CreditsError credits;
        credits.autoRefillStarted = true;
        // A delay of zero is raised to one second: the retry has not run at 999 ms and runs at
        // 1000.
        credits.retryAfterSeconds = 0;
        int retried = 0;
        QVERIFY(m.scheduleRetryAfterRefill(credits, [&]() -> QCoro::Task<> {
            ++retried;
            co_return;
        }));
        // Refused because the first retry is still waiting; accepting it would send the same turn
        // twice.
        QVERIFY(!m.scheduleRetryAfterRefill(credits, [&]() -> QCoro::Task<> { co_return; }));
        f.clock.advance(999);
        QCOMPARE(retried, 0);
        f.clock.advance(1);
        QCOMPARE(retried, 1);
        // The waiting state ends when the retry has run, which leaves room for another refill
        // later.
        QVERIFY(!m.isRetryingAfterRefill());
    }
};

// Runs on a QCoreApplication, so no display is needed while the event loop for the waits is there.
// The class is declared in a source file, which is why its moc output is included below.
QTEST_GUILESS_MAIN(TestConversationState)
#include "tst_conversation_state.moc"
