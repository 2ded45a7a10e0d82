// The turn-streaming core of the chat session model: keys and the stream
// registry, saved live states, request rows, background tables, result
// marks, the delayed refresh, the island row of a turn and notifications.
// Scripted sequences of registry calls on a model with fakes for the island,
// the notifier and the clock.
#include "chat/ChatModelFixture.h"
#include "chat/SessionFileWriter.h"
#include "chat/model/DaemonChatViewModel.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "support/QueuedWork.h"
#include "support/WaitTask.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace vantor;
using Model = DaemonChatViewModel;

namespace {

// Stands in for the island and records what the model sends. The getters return empty hashes and
// the setters drop their argument, so nothing written here ever comes back to the model. Tests
// read the list of updates directly, in the order the calls arrived.
class FakeIsland final : public IslandAgentSink
{
public:
    QList<IslandActivityUpdate> updates;

    QHash<QString, QString> agentDisplayNames() const override { return {}; }
    void setAgentDisplayNames(const QHash<QString, QString> &) override { }
    QHash<QString, Model::AgentItem> agentItems() const override { return {}; }
    void setAgentItems(const QHash<QString, Model::AgentItem> &) override { }
    void updateActivity(const IslandActivityUpdate &update) override { updates.append(update); }
    QStringList resolvedRequests;
    void resolveRequest(const QString &requestID) override { resolvedRequests.append(requestID); }
};

// Keeps two records of one post: the short text in the call list gives the order relative to the
// unread marks, and the full request lets a test check title, body, sound and user info.
class FakeNotifier final : public SystemNotifier
{
public:
    // "post:<identifier>" and "unread", in call order.
    QStringList calls;
    QList<platform::NotificationRequest> posted;

    void post(const platform::NotificationRequest &request) override
    {
        posted.append(request);
        calls.append(u"post:" + request.identifier);
    }
    void markUnread() override { calls.append(u"unread"_qs); }
};

// The shared fixture with a fake island and notifier attached.
struct Fixture : chattest::Fixture
{
    FakeIsland island;
    FakeNotifier notifier;

    Fixture()
    {
        // The model belongs to the base fixture, so it is already built when this body runs. Both
        // fakes are handed over as plain pointers to members of this object, so a test can look at
        // them directly after driving the model.
        model.setIslandAgentSink(&island);
        model.notifications()->setSystemNotifier(&notifier);
    }
    // A named agent selected, so the conversation on screen has a key.
    void showSession(const QString &sessionID)
    {
        model.setSelectedAgent(agent(u"writer"_qs, u"Writer"_qs));
        model.setCurrentSessionID(sessionID);
    }
    static Model::AgentItem agent(const QString &name, const QString &displayName)
    {
        // The namespace must be spelled out. An unqualified call would find this static member
        // first and recurse without end.
        return chattest::agent(name, displayName);
    }
};

using chattest::approvalCard;
using chattest::message;
using chattest::questionCard;

// Builds a state with messages and nothing else; the sending flag, stream flag, status and buffer
// keep their defaults. Whether such a state counts as waiting therefore depends on its cards
// alone, which is what the test with eleven waiting conversations relies on.
Model::InFlightSessionState saved(QList<Message> messages)
{
    Model::InFlightSessionState state;
    state.messages = std::move(messages);
    return state;
}

Model::InFlightSessionState streamingState(QList<Message> messages)
{
    // Gives each streaming field a value that differs from the cleared one, so a test can see that
    // a reset really touched it. The status is a default-built value, but assigning it still makes
    // the optional engaged, and a check for an absent status would fail until it is reset.
    Model::InFlightSessionState state;
    state.messages = std::move(messages);
    state.streamingStatus = Model::StreamingStatus {};
    state.deltaBuffer = u"partial"_qs;
    state.isSending = true;
    state.isStreamActive = true;
    return state;
}

using chattest::session;

SessionMessage stored(const QString &role, const QString &content)
{
    // Builds a message of the session file kind, not the on-screen kind used for transcripts and
    // saved states. Only role and text are set, which is enough for the cached window checks on
    // size, order and last content.
    SessionMessage m;
    m.role = role;
    m.content = content;
    return m;
}

using OptionalString = std::optional<QString>;

} // namespace

// Qt Test keeps the values of a data table as QVariant, so a custom column type must be declared
// as a metatype before addColumn and QFETCH can use it. The macro specialises a Qt template and
// has to stand at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(SessionScope::Case)
Q_DECLARE_METATYPE(DaemonChatViewModel::StreamingStatus)

class TestTurnStreamingCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- Keys and the stream registry.

    void sessionScopeKeys_data()
    {
        // The rows pin the order of precedence. A non-empty pending id wins even over a session
        // id: S with L gives pending-local:L. An empty pending id or an empty session id is passed
        // over. Last comes the agent, where absent and empty differ: absent gives pending:default,
        // empty gives the bare prefix pending: with nothing after it.
        QTest::addColumn<OptionalString>("sessionID");
        QTest::addColumn<OptionalString>("agent");
        QTest::addColumn<OptionalString>("pendingID");
        QTest::addColumn<QString>("expected");
        const OptionalString none;
        QTest::newRow("pending first") << OptionalString(u"S"_qs) << none << OptionalString(u"L"_qs)
                                       << u"pending-local:L"_qs;
        QTest::newRow("empty pending")
                << OptionalString(u"S"_qs) << none << OptionalString(u""_qs) << u"session:S"_qs;
        QTest::newRow("no ids, no agent") << none << none << none << u"pending:default"_qs;
        QTest::newRow("empty agent") << none << OptionalString(u""_qs) << none << u"pending:"_qs;
        QTest::newRow("agent") << OptionalString(u""_qs) << OptionalString(u"w"_qs) << none
                               << u"pending:w"_qs;
    }

    void sessionScopeKeys()
    {
        QFETCH(OptionalString, sessionID);
        QFETCH(OptionalString, agent);
        QFETCH(OptionalString, pendingID);
        QFETCH(QString, expected);
        QCOMPARE(Model::sessionScopeKey(sessionID, agent, pendingID), expected);
    }

    void resolvingKeysToSessions()
    {
        Fixture f;
        Model &m = f.model;
        // A bare session prefix yields an engaged optional holding an empty string, not an absent
        // one, so callers must test both. A slot key such as pending:x carries no id and comes
        // back whole.
        QCOMPARE(m.resolveSessionID(u"session:"_qs), OptionalString(u""_qs));
        QCOMPARE(m.resolveSessionID(u"session:S1"_qs), OptionalString(u"S1"_qs));
        QCOMPARE(m.resolveSessionID(u"pending:x"_qs), OptionalString(u"pending:x"_qs));
        QCOMPARE(m.resolveSessionID(u"pending-local:L"_qs), OptionalString(u"L"_qs));
        // The same key resolves differently once the registry knows the real id: L before the
        // binding, R after it. A resolved id should therefore not be kept across a binding.
        m.sessionIdentityRegistry()->bind(u"L"_qs, u"R"_qs);
        QCOMPARE(m.resolveSessionID(u"pending-local:L"_qs), OptionalString(u"R"_qs));
        // No key: the conversation on screen, session first.
        QVERIFY(!m.resolveSessionID(std::nullopt));
        // An empty key is treated like an absent one and falls back to the screen. With only a
        // pending conversation set the answer is P; after a session id is set as well it is C.
        m.setCurrentPendingSessionLocalID(u"P"_qs);
        QCOMPARE(m.resolveSessionID(QString()), OptionalString(u"P"_qs));
        m.setCurrentSessionID(u"C"_qs);
        QCOMPARE(m.resolveSessionID(std::nullopt), OptionalString(u"C"_qs));
    }

    // After a newer turn took the key, the older turn leaves it alone.
    void olderTurnNeverDisturbsANewerOne()
    {
        Fixture f;
        Model &m = f.model;
        const QString key = u"session:S"_qs;
        const QUuid older = QUuid::createUuid();
        const QUuid newer = QUuid::createUuid();
        // Both calls use the same key, so the second token replaces the first. The older turn is
        // still unaware of that when it later tries to clean up, which is the race this test
        // replays.
        m.streamRegistry()->setStreamingToken(key, older);
        m.streamRegistry()->setStreamingToken(key, newer);
        m.savedLiveStates()->storeInFlightSessionState(key, streamingState({message(u"m1"_qs)}));
        // The running ids are derived from the registry. The test writes the registry directly, so
        // it asks for the recomputation itself before it looks at the set.
        m.refreshRunningSessionIDs();

        // The older turn names the key in its cleanup list but no longer owns it. The token, the
        // live saved state and its place in the order must all survive, otherwise the newer turn
        // would lose its stream while it is still running.
        m.turnRunner()->finalizeStream(older, {key});
        QCOMPARE(m.streamRegistry()->streamingTokensBySession().value(key), newer);
        QVERIFY(m.savedLiveStates()->inFlightSessionStates().value(key).isStreamActive);
        QVERIFY(m.savedLiveStates()->inFlightSessionOrder().contains(key));
        // The return value tells whether this caller owned the key. The older token gets false and
        // changes nothing; the newer one gets true and the running set changes once; a repeat gets
        // false because the key is already free.
        QVERIFY(!m.turnRunner()->releaseStreamToken(key, older));
        QCOMPARE(m.runningSessionIDs(), QSet<QString> {u"S"_qs});
        QVERIFY(m.streamRegistry()->isCurrentStreamToken(key, newer));

        QSignalSpy running(&m, &Model::runningSessionIDsChanged);
        QVERIFY(m.turnRunner()->releaseStreamToken(key, newer));
        QVERIFY(m.runningSessionIDs().isEmpty());
        QCOMPARE(running.count(), 1);
        QVERIFY(!m.turnRunner()->releaseStreamToken(key, newer));
    }

    void finalizingATurn()
    {
        Fixture f;
        Model &m = f.model;
        // One turn holds two keys here, a pending conversation and a session, while a third key
        // belongs to a different turn. The state for session A is saved but not part of the turn
        // at all, so it shows whether cleanup stays within the keys it was given.
        const QUuid token = QUuid::createUuid();
        const QString waiting = u"pending-local:L"_qs;
        const QString done = u"session:B"_qs;
        const QString other = u"session:C"_qs;
        m.streamRegistry()->setStreamingToken(waiting, token);
        m.streamRegistry()->setStreamingToken(done, token);
        m.streamRegistry()->setStreamingToken(other, QUuid::createUuid());
        m.savedLiveStates()->storeInFlightSessionState(u"session:A"_qs, {});
        m.savedLiveStates()->storeInFlightSessionState(waiting,
                                                       streamingState({approvalCard(u"r1"_qs)}));
        m.savedLiveStates()->storeInFlightSessionState(done, streamingState({message(u"m"_qs)}));
        m.refreshRunningSessionIDs();
        int cancelled = 0;
        // The handle is registered first, so marking the token as cancelling calls it at once and
        // the counter goes to 1. Finalizing must then only forget the handle; calling it again
        // would cancel a turn that has already ended.
        m.streamRegistry()->registerStreamCancelHandle(token, [&] { ++cancelled; });
        m.streamRegistry()->markStreamCancelling(token);
        QCOMPARE(cancelled, 1);
        m.streamRegistry()->startPreparse(waiting, token, m.clock().monotonicMs());

        // The list holds a duplicate and a key owned by another turn on purpose. The duplicate
        // must do no harm, and the foreign key must keep its token, so C is the one key left in
        // the registry and the one id still running.
        m.turnRunner()->finalizeStream(token, {waiting, done, waiting, other});
        QCOMPARE(cancelled, 1); // dropped, not called again
        QVERIFY(!m.streamRegistry()->hasStreamCancelHandle(token));
        QVERIFY(!m.streamRegistry()->streamCancellationTracker().isCancelling(token));
        QVERIFY(!m.streamRegistry()->preparseStreamToken());
        QCOMPARE(m.streamRegistry()->streamingTokensBySession().keys(), QStringList {other});
        QCOMPARE(m.runningSessionIDs(), QSet<QString> {u"C"_qs});
        QVERIFY(m.runningPendingSessionIDs().isEmpty());
        // The state that waits for the user stays in place, reset.
        const Model::InFlightSessionState kept =
                m.savedLiveStates()->inFlightSessionStates().value(waiting);
        // The pending state holds an unanswered approval card, so it is kept with its message
        // while the streaming fields are cleared. The state of B holds only a plain message and is
        // removed. The order shows that the kept entry did not move: A first, then the pending
        // one.
        QCOMPARE(kept.messages.size(), 1);
        QVERIFY(!kept.isSending && !kept.isStreamActive && !kept.streamingStatus);
        QVERIFY(kept.deltaBuffer.isEmpty());
        QCOMPARE(m.savedLiveStates()->inFlightSessionOrder(),
                 (QStringList {u"session:A"_qs, waiting}));
        QVERIFY(!m.savedLiveStates()->inFlightSessionStates().contains(done));

        // A second finalization only recomputes.
        m.turnRunner()->finalizeStream(token, {waiting, done});
        QCOMPARE(m.savedLiveStates()->inFlightSessionOrder(),
                 (QStringList {u"session:A"_qs, waiting}));
    }

    void cancelBeforeTheStreamRegisters()
    {
        Fixture f;
        Model &m = f.model;
        const QUuid token = QUuid::createUuid();
        // No handle exists yet, so the cancellation is parked under the token. Registering the
        // handle consumes the parked entry and calls the handle immediately; without that step a
        // cancel issued before the stream starts would be lost.
        m.streamRegistry()->markStreamCancelling(token);
        QVERIFY(m.streamRegistry()->pendingStreamCancellations().contains(token));
        int cancelled = 0;
        m.streamRegistry()->registerStreamCancelHandle(token, [&] { ++cancelled; });
        QCOMPARE(cancelled, 1);
        QVERIFY(m.streamRegistry()->pendingStreamCancellations().isEmpty());
        // An empty key list is valid. The cancelling mark belongs to the token and not to a key,
        // so it is still cleared.
        m.turnRunner()->finalizeStream(token, {});
        QVERIFY(!m.streamRegistry()->streamCancellationTracker().isCancelling(token));
    }

    void flagsOfTheConversationOnScreen()
    {
        Fixture f;
        Model &m = f.model;
        // No key at all: everything idle.
        m.setIsSending(true);
        m.setIsStreamActive(true);
        m.setStreamingStatus(Model::StreamingStatus {});
        m.streamRegistry()->setDeltaBuffer(u"x"_qs);
        m.refreshStreamingState(false);
        QVERIFY(!m.isSending() && !m.isStreamActive() && !m.streamingStatus());
        QVERIFY(m.streamRegistry()->deltaBuffer().isEmpty());

        f.showSession(u"S"_qs);
        const QUuid token = QUuid::createUuid();
        m.streamRegistry()->setStreamingToken(u"session:S"_qs, token);
        QSignalSpy sending(&m, &Model::isSendingChanged);
        QSignalSpy cancelling(&m, &Model::isCancellingChanged);
        // The second refresh finds the same values and must stay silent, which is why one change
        // signal is expected for two calls.
        m.refreshStreamingState(false);
        m.refreshStreamingState(false);
        QVERIFY(m.isSending() && m.isStreamActive());
        QCOMPARE(sending.count(), 1);
        // The check needs both parts to fit: the token must hold the key, and the key must be that
        // of the conversation on screen. The same token asked about another session gives false.
        QVERIFY(m.turnRunner()->isStreamForCurrentSession(u"session:S"_qs, token));
        QVERIFY(!m.turnRunner()->isStreamForCurrentSession(u"session:T"_qs, token));
        m.streamRegistry()->markStreamCancelling(token);
        m.turnRunner()->refreshIsCancelling();
        QVERIFY(m.isCancelling());
        // The idle reset touches only the three flags.
        m.setStreamingStatus(Model::StreamingStatus {});
        // The token is still registered at this point, yet the flags go idle, so the argument
        // overrides what the registry says. The status set just before must remain. Each spy ends
        // at 2: one change to true and one back to false.
        m.refreshStreamingState(true);
        QVERIFY(!m.isSending() && !m.isStreamActive() && !m.isCancelling());
        QVERIFY(m.streamingStatus());
        QCOMPARE(sending.count(), 2);
        QCOMPARE(cancelling.count(), 2);
    }

    void newSessionRequestFlag()
    {
        Fixture f;
        Model &m = f.model;
        // The answer depends on three things. Without the new-session flag a local id is not
        // enough. With the flag, either an agent name or a local id will do, but an empty agent
        // and no local id give false.
        QVERIFY(!m.turnRunner()->shouldRequestNewSession(u"writer"_qs, u"L"_qs));
        m.setPendingNewSession(true);
        QVERIFY(m.turnRunner()->shouldRequestNewSession(u"writer"_qs, std::nullopt));
        QVERIFY(!m.turnRunner()->shouldRequestNewSession(QString(), std::nullopt));
        QVERIFY(m.turnRunner()->shouldRequestNewSession(QString(), u"L"_qs));
        // Once the local id is noted as submitted the same question turns false, so a further
        // message in that conversation does not ask for another new session.
        m.streamRegistry()->noteSubmittedPendingSession(u"L"_qs);
        QVERIFY(!m.turnRunner()->shouldRequestNewSession(QString(), u"L"_qs));
    }

    void rekeyingAPendingConversation()
    {
        Fixture f;
        Model &m = f.model;
        // Collects the keys handed to the promotion callback, so the test can tell a promotion
        // that was skipped from one that happened, and would also see one that ran twice.
        QStringList promoted;
        m.setSessionListOperations({[&](const QString &key) { promoted.append(key); }});

        // Two calls that must bind nothing: a slot key has no local id to bind from, and an empty
        // real id gives nothing to bind to. A reconcile before a real binding must not promote
        // either.
        m.turnRunner()->bindPendingStreamKey(u"pending:writer"_qs, u"R"_qs);
        m.turnRunner()->bindPendingStreamKey(u"pending-local:L"_qs, QString());
        QVERIFY(m.sessionIdentityRegistry()->pendingToReal().isEmpty());
        m.turnRunner()->reconcilePendingSessionIfResolved(u"pending-local:L"_qs);
        QVERIFY(promoted.isEmpty());
        m.turnRunner()->bindPendingStreamKey(u"pending-local:L"_qs, u"R"_qs);
        QCOMPARE(m.sessionIdentityRegistry()->realID(u"L"_qs), OptionalString(u"R"_qs));
        // Only the pending key leads to a promotion. The session key names the real conversation
        // already, so reconciling it adds nothing to the list.
        m.turnRunner()->reconcilePendingSessionIfResolved(u"session:R"_qs);
        m.turnRunner()->reconcilePendingSessionIfResolved(u"pending-local:L"_qs);
        QCOMPARE(promoted, QStringList {u"pending-local:L"_qs});

        m.setCurrentPendingSessionLocalID(u"L2"_qs);
        // Rows a1 and q1 share L2 but sit in different tables, and a2 sits alone on X. That lets
        // the steps below move one table at a time and see what stays behind.
        m.engineEvents()->bindApprovalRequestRow(u"a1"_qs, u"L2"_qs);
        m.engineEvents()->bindQuestionRequestRow(u"q1"_qs, u"L2"_qs);
        m.engineEvents()->bindApprovalRequestRow(u"a2"_qs, u"X"_qs);
        QCOMPARE(m.engineEvents()->awaitingApprovalRowIDs(), (QSet<QString> {u"L2"_qs, u"X"_qs}));

        QSignalSpy awaiting(m.engineEvents(), &ChatEngineEvents::awaitingApprovalRowIDsChanged);
        // Same ids, a slot key, or nothing to move: no change.
        m.rebindRequestRows(u"pending-local:L2"_qs, u"session:L2"_qs,
                            Model::RequestTable::approvals);
        m.rebindRequestRows(u"pending:writer"_qs, u"session:R2"_qs, Model::RequestTable::approvals);
        m.rebindRequestRows(u"pending-local:X"_qs, u"session:R2"_qs,
                            Model::RequestTable::questions);
        QCOMPARE(awaiting.count(), 0);
        QVERIFY(m.engineEvents()->awaitingApprovalRowIDs().contains(u"X"_qs));

        // Only the named table is rewritten: a1 goes to R2 while q1 still says L2. The waiting
        // mark moves along with this first call, so the later move of the questions finds R2
        // already marked and the signal count stays at 1.
        m.rebindRequestRows(u"pending-local:L2"_qs, u"session:R2"_qs,
                            Model::RequestTable::approvals);
        QCOMPARE(m.engineEvents()->approvalRequestRowIDs().value(u"a1"_qs), u"R2"_qs);
        QCOMPARE(m.engineEvents()->questionRequestRowIDs().value(u"q1"_qs), u"L2"_qs);
        QCOMPARE(m.engineEvents()->awaitingApprovalRowIDs(), (QSet<QString> {u"R2"_qs, u"X"_qs}));
        m.rebindRequestRows(u"pending-local:L2"_qs, u"session:R2"_qs,
                            Model::RequestTable::questions);
        QCOMPARE(m.engineEvents()->questionRequestRowIDs().value(u"q1"_qs), u"R2"_qs);
        QCOMPARE(awaiting.count(), 1);
    }

    void keyIDsPendingLookupsAndDraftCarry()
    {
        Fixture f;
        Model &m = f.model;
        // The callback runs only for keys that carry an id. Out of five keys it sees S and L; the
        // slot key, the session prefix with nothing after it and the unknown key are skipped
        // without a call.
        QStringList seen;
        for (const QString &key :
             {u"session:S"_qs, u"pending-local:L"_qs, u"pending:w"_qs, u"session:"_qs, u"other"_qs})
            Model::withSessionKeyID(key, key,
                                    [&](const QString &, const QString &id) { seen.append(id); });
        QCOMPARE(seen, (QStringList {u"S"_qs, u"L"_qs}));

        // L has a title and a working folder, M has a title but no folder. A missing folder and an
        // unknown id both give an absent value, so a caller cannot tell the two apart from the
        // folder lookup alone.
        m.setPendingSessions({{u"L"_qs, u"Trip"_qs, f.clock.now(), u"/w"_qs, std::nullopt},
                              {u"M"_qs, u"Other"_qs, f.clock.now(), std::nullopt, std::nullopt}});
        QCOMPARE(m.pendingSessionTitle(u"L"_qs), OptionalString(u"Trip"_qs));
        QCOMPARE(m.pendingSessionCWD(u"L"_qs), OptionalString(u"/w"_qs));
        QVERIFY(!m.pendingSessionCWD(u"M"_qs));
        QVERIFY(!m.pendingSessionTitle(u"Z"_qs));

        // With no agent selected the request is ignored and no carry is recorded. After an agent
        // is selected the same call records a move from the new-task draft key to the key of
        // session S.
        m.authorizeNewTaskDraftCarry(u"S"_qs);
        QVERIFY(!m.composerDrafts()->authorizedComposerDraftCarry());
        m.setSelectedAgent(Fixture::agent(u"writer"_qs, u"Writer"_qs));
        m.authorizeNewTaskDraftCarry(u"S"_qs);
        QVERIFY(m.composerDrafts()->authorizedComposerDraftCarry());
        QCOMPARE(m.composerDrafts()->authorizedComposerDraftCarry()->from,
                 OptionalString(u"pending:new-task"_qs));
        QCOMPARE(m.composerDrafts()->authorizedComposerDraftCarry()->to, u"session:S"_qs);
    }

    void echoOfOurOwnTurn()
    {
        Fixture f;
        Model &m = f.model;
        // A message counts as our own echo when its source matches and its session has a running
        // turn. The two refusals change one of these at a time: another source for the same
        // session, then the right source for a session that is not running.
        m.streamRegistry()->setStreamingToken(u"session:S"_qs, QUuid::createUuid());
        m.refreshRunningSessionIDs();
        QVERIFY(m.engineEvents()->isDadezizLocalEcho(u"S"_qs, u"dadeziz"_qs, u"writer"_qs));
        QVERIFY(!m.engineEvents()->isDadezizLocalEcho(u"S"_qs, u"slack"_qs, u"writer"_qs));
        QVERIFY(!m.engineEvents()->isDadezizLocalEcho(u"T"_qs, u"dadeziz"_qs, u"writer"_qs));
        // The real id of a pending conversation whose turn runs.
        m.streamRegistry()->setStreamingToken(u"pending-local:L"_qs, QUuid::createUuid());
        m.refreshRunningSessionIDs();
        m.sessionIdentityRegistry()->bind(u"L"_qs, u"T"_qs);
        QVERIFY(m.engineEvents()->isDadezizLocalEcho(u"T"_qs, u"dadeziz"_qs, u"writer"_qs));
        // The conversation on screen while its stream is live.
        f.showSession(u"V"_qs);
        // V has no token, so being on screen is not enough. A noted stream event makes it count as
        // live for a while, and after 2000 ms on the fake clock that has lapsed. Without the time
        // limit, later messages for V would still be taken for our own.
        QVERIFY(!m.engineEvents()->isDadezizLocalEcho(u"V"_qs, u"dadeziz"_qs, u"writer"_qs));
        m.noteForegroundStreamEvent(u"session:V"_qs);
        QVERIFY(m.engineEvents()->isDadezizLocalEcho(u"V"_qs, u"dadeziz"_qs, u"writer"_qs));
        f.clock.advance(2000);
        QVERIFY(!m.engineEvents()->isDadezizLocalEcho(u"V"_qs, u"dadeziz"_qs, u"writer"_qs));
    }

    // ---- Saved live states.

    void whatIsWorthSaving()
    {
        Fixture f;
        Model &m = f.model;
        QVERIFY(!m.hasLiveStateToSave(u"session:S"_qs));
        // The same plain message gives different answers by kind of key: nothing to save for a
        // session, but something to save for a pending conversation.
        m.setMessages({message(u"m1"_qs)});
        QVERIFY(!m.hasLiveStateToSave(u"session:S"_qs));
        QVERIFY(m.hasLiveStateToSave(u"pending-local:L"_qs));
        // An open card is worth saving until its request id is noted as resolved. Questions and
        // approvals have separate memories of resolved ids, so each kind is checked with its own
        // call.
        m.setMessages({questionCard(u"q1"_qs)});
        QVERIFY(m.hasLiveStateToSave(u"session:S"_qs));
        m.requestAnswers()->noteResolvedQuestionRequestID(u"q1"_qs);
        QVERIFY(!m.hasLiveStateToSave(u"session:S"_qs));
        m.setMessages({approvalCard(u"a1"_qs)});
        QVERIFY(m.hasLiveStateToSave(u"session:S"_qs));
        m.requestAnswers()->noteResolvedRequestID(u"a1"_qs);
        QVERIFY(!m.hasLiveStateToSave(u"session:S"_qs));
        // A stream token counts only for its own key, so T is still refused. The sending flag
        // belongs to the model and not to a key, so once it is set even T has something to save.
        m.streamRegistry()->setStreamingToken(u"session:S"_qs, QUuid::createUuid());
        QVERIFY(m.hasLiveStateToSave(u"session:S"_qs));
        QVERIFY(!m.hasLiveStateToSave(u"session:T"_qs));
        m.setIsSending(true);
        QVERIFY(m.hasLiveStateToSave(u"session:T"_qs));
    }

    void unansweredCards()
    {
        Fixture f;
        Model &m = f.model;
        // An empty list and a list without cards both count as having nothing open.
        QVERIFY(!m.requestAnswers()->hasUnresolvedApproval({}));
        QVERIFY(!m.requestAnswers()->hasUnresolvedQuestion({message(u"m"_qs)}));
        // Every question counts while none is known resolved.
        QVERIFY(m.requestAnswers()->hasUnresolvedQuestion({questionCard(u"q1"_qs)}));
        // Resolving q1 silences that card alone. A list that also holds q2 still has an open
        // question, so one answered card must not hide another.
        m.requestAnswers()->noteResolvedQuestionRequestID(u"q1"_qs);
        QVERIFY(!m.requestAnswers()->hasUnresolvedQuestion({questionCard(u"q1"_qs)}));
        QVERIFY(m.requestAnswers()->hasUnresolvedQuestion(
                {questionCard(u"q1"_qs), questionCard(u"q2"_qs)}));
        // This message still has its action block but no approval inside it. There is no request
        // to answer, so it must not hold a conversation open.
        Message bare = approvalCard(u"a1"_qs);
        bare.agentAction->approval.reset();
        QVERIFY(!m.requestAnswers()->hasUnresolvedApproval({bare}));
        QVERIFY(m.requestAnswers()->hasUnresolvedApproval({approvalCard(u"a1"_qs)}));
    }

    void trimmingKeepsWhatStreamsOrWaits()
    {
        Fixture f;
        Model &m = f.model;
        // Eleven states, the oldest plain: it goes.
        for (int i = 0; i < 11; ++i)
            m.savedLiveStates()->storeInFlightSessionState(
                    u"session:" + QString::number(i),
                    i == 0 ? Model::InFlightSessionState {}
                           : streamingState({approvalCard(QString::number(i))}));
        // The limit is 10, and the eleventh store goes over it. State 0 is both the oldest and the
        // only one that neither streams nor waits, so it is the one to leave; the other ten carry
        // a live stream and a card.
        QCOMPARE(m.savedLiveStates()->inFlightSessionStates().size(), 10);
        QVERIFY(!m.savedLiveStates()->inFlightSessionStates().contains(u"session:0"_qs));
    }

    void elevenWaitingConversationsAreAllKept()
    {
        Fixture f;
        Model &m = f.model;
        // Here the limit of 10 gives way. Each state holds an unanswered approval, and dropping
        // one would lose a card the user still has to answer, so all eleven stay in the order they
        // were stored.
        QStringList keys;
        for (int i = 0; i < 11; ++i) {
            keys.append(u"session:" + QString::number(i));
            m.savedLiveStates()->storeInFlightSessionState(
                    keys.last(), saved({approvalCard(QString::number(i))}));
        }
        QCOMPARE(m.savedLiveStates()->inFlightSessionStates().size(), 11);
        QCOMPARE(m.savedLiveStates()->inFlightSessionOrder(), keys);
        // An order entry without a state and without a stream just leaves.
        m.savedLiveStates()->removeInFlightState(u"session:3"_qs);
        m.savedLiveStates()->storeInFlightSessionState(u"session:11"_qs,
                                                       saved({questionCard(u"q"_qs)}));
        QCOMPARE(m.savedLiveStates()->inFlightSessionStates().size(), 11);
        keys.removeOne(u"session:3"_qs);
        keys.append(u"session:11"_qs);
        QCOMPARE(m.savedLiveStates()->inFlightSessionOrder(), keys);
    }

    void savingAndAppending()
    {
        Fixture f;
        Model &m = f.model;
        const QString key = u"session:S"_qs;
        m.setMessages({message(u"m1"_qs)});
        // The second argument forces the save. One plain message is not live, so the unforced call
        // stores nothing and the forced one stores it. The next unforced call then deletes that
        // copy along with its order entry, so an unforced save can also remove.
        m.saveInFlightState(key, false);
        QVERIFY(!m.savedLiveStates()->inFlightSessionStates().contains(key));
        m.saveInFlightState(key, true);
        QCOMPARE(m.savedLiveStates()->inFlightSessionStates().value(key).messages.size(), 1);
        // Not forced and nothing live: what the key had saved goes.
        m.saveInFlightState(key, false);
        QVERIFY(!m.savedLiveStates()->inFlightSessionStates().contains(key));
        QVERIFY(!m.savedLiveStates()->inFlightSessionOrder().contains(key));

        // The sending flag alone makes the conversation live, so now the unforced call stores it,
        // together with the partial text held in the stream buffer.
        m.setIsSending(true);
        m.streamRegistry()->setDeltaBuffer(u"abc"_qs);
        m.saveInFlightState(key, false);
        QCOMPARE(m.savedLiveStates()->inFlightSessionStates().value(key).deltaBuffer, u"abc"_qs);
        QVERIFY(m.savedLiveStates()->inFlightSessionStates().value(key).isSending);

        // T is stored first so that S is no longer the newest entry. Appending then has to move S
        // to the end of the order. The same card is appended twice but added once: m1 plus one
        // card makes two messages.
        m.savedLiveStates()->storeInFlightSessionState(u"session:T"_qs, {});
        m.savedLiveStates()->appendMessageToInFlightState(approvalCard(u"a1"_qs), key);
        m.savedLiveStates()->appendMessageToInFlightState(approvalCard(u"a1"_qs), key);
        QCOMPARE(m.savedLiveStates()->inFlightSessionStates().value(key).messages.size(), 2);
        QCOMPARE(m.savedLiveStates()->inFlightSessionOrder().last(), key);
        // Appending to a key with no saved state creates one that holds only this message and is
        // idle. A message arriving alone must not make the conversation look as if it were
        // streaming.
        m.savedLiveStates()->appendMessageToInFlightState(message(u"n"_qs), u"session:U"_qs);
        const Model::InFlightSessionState fresh =
                m.savedLiveStates()->inFlightSessionStates().value(u"session:U"_qs);
        QCOMPARE(fresh.messages.size(), 1);
        QVERIFY(!fresh.isSending && !fresh.isStreamActive && !fresh.streamingStatus);

        Model::InFlightSessionState state;
        // Adding a sent message turns on both live flags, and a repeat of the same message is not
        // added again.
        state.appendSentMessage(message(u"e"_qs));
        state.appendSentMessage(message(u"e"_qs));
        QCOMPARE(state.messages.size(), 1);
        QVERIFY(state.isSending && state.isStreamActive);
        // With false as the first argument the streaming fields are cleared and the messages stay.
        // With true the messages are replaced too, here by an empty list.
        state.resetStreamingFieldsReplacing(false, {}, {});
        QCOMPARE(state.messages.size(), 1);
        QVERIFY(!state.isSending);
        state.resetStreamingFieldsReplacing(true, {}, {});
        QVERIFY(state.messages.isEmpty());
    }

    void releasingAStream()
    {
        Fixture f;
        Model &m = f.model;
        f.showSession(u"S"_qs);
        const QString key = u"session:S"_qs;
        const QUuid token = QUuid::createUuid();
        // The stream is live in three places: the registry, the flags on screen and the saved
        // copy. One release must clear all three, because a flag left in any of them would show a
        // turn that no longer exists. The saved message itself has to remain.
        m.streamRegistry()->setStreamingToken(key, token);
        m.refreshStreamingState(false);
        m.setStreamingStatus(Model::StreamingStatus {});
        m.savedLiveStates()->storeInFlightSessionState(key, streamingState({message(u"m"_qs)}));
        m.releaseStream(key, token);
        QVERIFY(!m.streamRegistry()->hasActiveStream(key));
        QVERIFY(!m.isSending() && !m.isStreamActive() && !m.streamingStatus());
        const Model::InFlightSessionState state =
                m.savedLiveStates()->inFlightSessionStates().value(key);
        QVERIFY(!state.isSending && !state.streamingStatus && state.deltaBuffer.isEmpty());
        QCOMPARE(state.messages.size(), 1);
    }

    // A matched pair keeps what either copy holds: the saved copy's fields
    // first (its text, action and tool block are what was on screen), the
    // stored copy's where the saved one has none. The result keeps the
    // order of the transcript.
    void mergingASavedTranscript()
    {
        // A fixed UTC time keeps the comparison independent of the clock and the time zone. The
        // two pictures differ only in their file path, and the usages in their totals of 7 and 9,
        // so each check below can tell which copy a field came from.
        const QDateTime stored = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        Attachment picture;
        picture.id = u"pic"_qs;
        picture.kind = Attachment::Kind::image;
        picture.filename = u"cat.png"_qs;
        Attachment storedPicture = picture;
        storedPicture.filePath = u"/stored/cat.png"_qs;
        UsageInfo liveUsage;
        liveUsage.totalTokens = 7;
        UsageInfo diskUsage;
        diskUsage.totalTokens = 9;
        const QList<ConversationAnnotation> notes {{u"passage"_qs, u"why?"_qs}};
        ToolBlockSnapshot block;
        block.id = u"tb"_qs;

        // The local echo of a picture sent with a remark on a passage; its
        // stored copy carries what the engine recorded.
        Message echo = message(u"echo-1"_qs, u"see this"_qs);
        echo.author.id = u"local"_qs;
        echo.attachments = QList {picture};
        Message echoStored = message(u"S-1"_qs, u"see this"_qs);
        echoStored.author.id = u"local"_qs;
        echoStored.timestamp = stored;
        echoStored.attachments = QList {storedPicture};
        echoStored.conversationAnnotations = notes;
        // The reply: its usage and tool block only on disk.
        Message live = message(u"live-2"_qs, u"answer"_qs);
        // This list is engaged but empty, which differs from an absent one. It must not count as a
        // value held by the saved copy, or the picture on the stored side would be lost.
        live.attachments = QList<Attachment> {};
        Message disk = message(u"S-2"_qs, u"answer"_qs);
        disk.timestamp = stored;
        disk.toolBlock = block;
        disk.usage = diskUsage;
        disk.conversationAnnotations = QList<ConversationAnnotation> {};
        disk.attachments = QList {storedPicture};
        // A later reply whose saved copy has its own usage: that one stays.
        Message lateLive = message(u"live-3"_qs, u"more"_qs);
        lateLive.usage = liveUsage;
        Message lateDisk = message(u"S-3"_qs, u"more"_qs);
        lateDisk.usage = diskUsage;
        // This message exists only on disk, with no saved partner. It stands between two matched
        // replies, so its place in the result shows whether the transcript order is kept.
        const Message extra = message(u"S-5"_qs, u"later"_qs);

        // When one side is empty the other comes back with its own ids, so there is no need to
        // test for that before merging.
        QCOMPARE(ChatSavedLiveStates::mergeInFlightTranscript({}, {live}).constFirst().id,
                 u"live-2"_qs);
        QCOMPARE(ChatSavedLiveStates::mergeInFlightTranscript({disk}, {}).constFirst().id,
                 u"S-2"_qs);

        const QList<Message> merged = ChatSavedLiveStates::mergeInFlightTranscript(
                {echoStored, disk, extra, lateDisk}, {echo, live, approvalCard(u"a"_qs), lateLive});
        // Matched pairs keep the saved id, so S-1, S-2 and S-3 appear as echo-1, live-2 and
        // live-3. S-5 has no partner and keeps its own id. The approval card exists only in the
        // saved copy and goes right behind live-2, its predecessor there, and so ahead of S-5.
        QStringList ids;
        for (const Message &message : merged)
            ids.append(message.id);
        QCOMPARE(ids,
                 (QStringList {u"echo-1"_qs, u"live-2"_qs, u"approval-a"_qs, u"S-5"_qs,
                               u"live-3"_qs}));

        const Message &user = merged.at(0);
        QCOMPARE(user.author.id, u"local"_qs);
        QCOMPARE(user.content, u"see this"_qs);
        QCOMPARE(user.timestamp, stored);
        // Both copies have a picture and the saved one wins, so the stored file path must not
        // appear. The remark comes from disk because the saved copy has none, and the usage is
        // absent because neither side has one.
        QCOMPARE(user.attachments, std::optional(QList {picture}));
        QCOMPARE(user.conversationAnnotations, std::optional(notes));
        QVERIFY(!user.usage);

        const Message &reply = merged.at(1);
        QCOMPARE(reply.timestamp, stored);
        QCOMPARE(reply.toolBlock->id, u"tb"_qs);
        QCOMPARE(reply.usage->totalTokens, 9);
        // An empty list holds nothing: the stored copy's attachments stay.
        QCOMPARE(reply.attachments, std::optional(QList {storedPicture}));
        // The stored copy's empty annotation list is not carried over as a value; the merged field
        // stays absent.
        QVERIFY(!reply.conversationAnnotations);

        // Both copies carry a usage here, and the total of 7 shows that the saved one is kept. In
        // the reply before it the saved copy had none, so the 9 from disk was taken.
        QCOMPARE(merged.at(4).usage->totalTokens, 7);
    }

    // ---- Request rows.

    void requestRowsAndWaitingMarks()
    {
        Fixture f;
        Model &m = f.model;
        m.setCurrentPendingSessionLocalID(u"L"_qs);
        // With L bound to S, a row given as L is stored under S. Rows are thus kept under the real
        // id once it is known. An empty request id or an empty row id is ignored, so the table
        // still has one entry.
        m.sessionIdentityRegistry()->bind(u"L"_qs, u"S"_qs);
        m.engineEvents()->bindApprovalRequestRow(u"a1"_qs, u"L"_qs);
        QCOMPARE(m.engineEvents()->approvalRequestRowIDs().value(u"a1"_qs), u"S"_qs);
        m.engineEvents()->bindApprovalRequestRow(QString(), u"L"_qs);
        m.engineEvents()->bindApprovalRequestRow(u"a9"_qs, QString());
        QCOMPARE(m.engineEvents()->approvalRequestRowIDs().size(), 1);

        // A request that moves clears its old row only when nothing else names it.
        m.engineEvents()->bindApprovalRequestRow(u"a2"_qs, u"A"_qs);
        // The approval a2 and the question q2 share row A. Moving a2 to B must leave A marked,
        // because the question still waits there; only after q2 has moved as well does A lose its
        // mark. Both tables have to be consulted before a mark is cleared.
        m.engineEvents()->bindQuestionRequestRow(u"q2"_qs, u"A"_qs);
        m.engineEvents()->bindApprovalRequestRow(u"a2"_qs, u"B"_qs);
        QVERIFY(m.engineEvents()->awaitingApprovalRowIDs().contains(u"A"_qs));
        m.engineEvents()->bindQuestionRequestRow(u"q2"_qs, u"B"_qs);
        QVERIFY(!m.engineEvents()->awaitingApprovalRowIDs().contains(u"A"_qs));
        QVERIFY(m.engineEvents()->isRowAwaitingInteraction(u"B"_qs));
        QVERIFY(!m.engineEvents()->isRowAwaitingInteraction(u"A"_qs));

        QSignalSpy awaiting(m.engineEvents(), &ChatEngineEvents::awaitingApprovalRowIDsChanged);
        // Setting a mark that is already there and clearing one that is not both leave the set as
        // it was, so neither may emit a signal.
        m.engineEvents()->setAwaitingApproval(u"B"_qs, true);
        m.engineEvents()->setAwaitingApproval(u"Z"_qs, false);
        QCOMPARE(awaiting.count(), 0);
    }

    void promotedConversationDropsItsRequests()
    {
        Fixture f;
        Model &m = f.model;
        m.setPendingSessions({{u"L"_qs, u"New Session"_qs, f.clock.now(), {}, {}}});
        // The requests sit on three rows: a1 on the local id, q1 on the real id and a3 on an
        // unrelated one. This shows that both ids of the promoted conversation are cleared and the
        // third row is left alone.
        m.engineEvents()->bindApprovalRequestRow(u"a1"_qs, u"L"_qs);
        m.engineEvents()->bindQuestionRequestRow(u"q1"_qs, u"S"_qs);
        m.engineEvents()->bindApprovalRequestRow(u"a3"_qs, u"Third"_qs);
        m.setMessages({message(u"m"_qs), approvalCard(u"a1"_qs), questionCard(u"q1"_qs),
                       approvalCard(u"a3"_qs)});
        // The saved state has a key that is neither L nor S. Its cards must go all the same, since
        // they are matched by request id and not by the conversation they are stored under.
        m.savedLiveStates()->storeInFlightSessionState(
                u"session:X"_qs, saved({approvalCard(u"a1"_qs), questionCard(u"q1"_qs)}));

        m.engineEvents()->clearSessionRequests(u"L"_qs, u"S"_qs);
        QCOMPARE(m.engineEvents()->approvalRequestRowIDs().keys(), QStringList {u"a3"_qs});
        QVERIFY(m.engineEvents()->questionRequestRowIDs().isEmpty());
        // Dropped requests are also noted as resolved, each in the memory of its own kind, so a
        // copy of the card that turns up later does not count as open. On screen four messages
        // become two: the plain one and the card for a3.
        QVERIFY(m.requestAnswers()->resolvedRequestIDs().contains(u"a1"_qs));
        QVERIFY(m.requestAnswers()->resolvedQuestionRequestIDs().contains(u"q1"_qs));
        QCOMPARE(m.engineEvents()->awaitingApprovalRowIDs(), QSet<QString> {u"Third"_qs});
        QCOMPARE(m.messages().size(), 2);
        QCOMPARE(m.messages().at(1).id, u"approval-a3"_qs);
        QVERIFY(m.savedLiveStates()
                        ->inFlightSessionStates()
                        .value(u"session:X"_qs)
                        .messages.isEmpty());
    }

    void pendingSessionsOfThisApp()
    {
        Fixture f;
        Model &m = f.model;
        QVERIFY(!m.engineEvents()->isKnownPendingSession(u"S"_qs));
        // An id counts as pending for three separate reasons, one per id: P is in the pending
        // list, R has a running turn under a pending key, and C is the pending conversation on
        // screen.
        m.setPendingSessions({{u"P"_qs, u"t"_qs, f.clock.now(), {}, {}}});
        m.streamRegistry()->setStreamingToken(u"pending-local:R"_qs, QUuid::createUuid());
        m.refreshRunningSessionIDs();
        m.setCurrentPendingSessionLocalID(u"C"_qs);
        for (const QString &id : {u"P"_qs, u"R"_qs, u"C"_qs})
            QVERIFY(m.engineEvents()->isKnownPendingSession(id));

        // Three calls that must not bind: an id to itself, a first id that is not a known pending
        // session, and an empty real id. The fourth call below meets all the conditions and binds
        // P to S.
        m.engineEvents()->bindPendingSessionIfNeeded(u"P"_qs, u"P"_qs);
        m.engineEvents()->bindPendingSessionIfNeeded(u"S"_qs, u"P"_qs);
        m.engineEvents()->bindPendingSessionIfNeeded(u"P"_qs, QString());
        QVERIFY(m.sessionIdentityRegistry()->pendingToReal().isEmpty());
        m.engineEvents()->bindPendingSessionIfNeeded(u"P"_qs, u"S"_qs);
        QCOMPARE(m.sessionIdentityRegistry()->realID(u"P"_qs), OptionalString(u"S"_qs));

        m.createPendingSession();
        QCOMPARE(m.pendingSessions().size(), 2);
        // A new pending session goes to the front of the list and becomes the current one at once.
        // Its id must parse as a UUID.
        const Model::PendingSession created = m.pendingSessions().constFirst();
        QCOMPARE(created.title, u"New Session"_qs);
        QCOMPARE(m.currentPendingSessionLocalID(), OptionalString(created.id));
        QVERIFY(!QUuid::fromString(created.id).isNull());
    }

    void openingASessionForAnAgent_data()
    {
        QTest::addColumn<OptionalString>("agent");
        QTest::addColumn<SessionScope::Case>("scope");
        // The name is trimmed and compared without regard to case for the default agent. An absent
        // name is a case of its own, in which the scope has to be found from the files, although
        // here it ends at the same agent as the first row.
        QTest::newRow("default any case")
                << OptionalString(u" DeFault "_qs) << SessionScope::Case::default_;
        QTest::newRow("no name") << OptionalString() << SessionScope::Case::unknown;
        QTest::newRow("named") << OptionalString(u" writer "_qs) << SessionScope::Case::named;
    }

    void openingASessionForAnAgent()
    {
        QFETCH(OptionalString, agent);
        QFETCH(SessionScope::Case, scope);
        Fixture f;
        Model &m = f.model;
        // The file is written to the default folder in each row, with two messages. The rows that
        // resolve to the default agent must show both, and the named row must fail to find it.
        chattest::writeSessionFile(f.history.engineHome(), {}, u"S"_qs, 2);
        test::wait(m.sessionWindows()->resumeSessionForAgent(u"S"_qs, agent));
        // No name: the scope is looked up in the files (the default folder).
        QCOMPARE(m.currentSessionID(), OptionalString(u"S"_qs));
        QVERIFY(m.selectedAgent());
        // The name arrives trimmed, and the session becomes current even though its history cannot
        // be read. In that case the transcript holds a single error message whose id is built from
        // the session id.
        if (scope == SessionScope::Case::named) {
            QCOMPARE(m.selectedAgent()->name, u"writer"_qs);
            // The session lives in the default folder: nothing to read as "writer".
            QCOMPARE(m.messages().size(), 1);
            QCOMPARE(m.messages().constFirst().id, u"error-S"_qs);
        } else {
            QCOMPARE(m.selectedAgent()->id, QString());
            QCOMPARE(m.messages().size(), 2);
        }
    }

    // ---- Background tables.

    void backgroundStatusesKeepTheNewest()
    {
        Fixture f;
        Model &m = f.model;
        Model::StreamingStatus running;
        // A running tool makes each status count as live, so the activity marks fill up along with
        // the statuses and scopes, and the eviction can be checked in all three.
        running.toolStatuses = {Model::ToolStatusEntry::create(u"bash"_qs)};
        for (int i = 0; i < 20; ++i) {
            m.engineEvents()->setBackgroundStatus(QString::number(i), running);
            m.engineEvents()->rememberTaskScope(QString::number(i), u"writer"_qs);
        }
        // Storing again moves a session to the newest end.
        m.engineEvents()->setBackgroundStatus(u"0"_qs, running);
        m.engineEvents()->setBackgroundStatus(u"20"_qs, running);
        QCOMPARE(m.engineEvents()->backgroundStreamingStatuses().size(), 20);
        QVERIFY(m.engineEvents()->backgroundStreamingStatuses().contains(u"0"_qs));
        // The least recent loses status, scope and activity mark in one step.
        QVERIFY(!m.engineEvents()->backgroundStreamingStatuses().contains(u"1"_qs));
        QVERIFY(!m.engineEvents()->backgroundTaskScopes().contains(u"1"_qs));
        QVERIFY(!m.engineEvents()->backgroundActivitySessionIDs().contains(u"1"_qs));
        QVERIFY(!m.engineEvents()->backgroundTaskScopeOrder().contains(u"1"_qs));
        QCOMPARE(m.engineEvents()->backgroundActivitySessionIDs().size(), 20);
        QCOMPARE(m.engineEvents()->backgroundStatusOrder().last(), u"20"_qs);
    }

    void taskScopes()
    {
        Fixture f;
        Model &m = f.model;
        QSignalSpy scopes(m.engineEvents(), &ChatEngineEvents::backgroundTaskScopesChanged);
        // Without an agent there is no scope to remember, and the order list must stay empty too,
        // so the map and its order never disagree.
        m.engineEvents()->rememberTaskScope(u"s"_qs, std::nullopt);
        QVERIFY(m.engineEvents()->backgroundTaskScopes().isEmpty());
        QVERIFY(m.engineEvents()->backgroundTaskScopeOrder().isEmpty());
        m.engineEvents()->rememberTaskScope(u"s"_qs, u"Default"_qs);
        // The unknown scope is passed as the fallback, so a missing entry shows up as a mismatch.
        // Names are trimmed, and the default agent's name is recognised in any case.
        QVERIFY(m.engineEvents()->backgroundTaskScopes().value(u"s"_qs, SessionScope::unknown())
                == SessionScope::defaultScope());
        m.engineEvents()->rememberTaskScope(u"t"_qs, u"  writer "_qs);
        QVERIFY(m.engineEvents()->backgroundTaskScopes().value(u"t"_qs, SessionScope::unknown())
                == SessionScope::named(u"writer"_qs));
        QCOMPARE(scopes.count(), 2);
        // The same scope again: no write, but the order moves.
        m.engineEvents()->rememberTaskScope(u"s"_qs, u"default"_qs);
        QCOMPARE(scopes.count(), 2);
        QCOMPARE(m.engineEvents()->backgroundTaskScopeOrder(), (QStringList {u"t"_qs, u"s"_qs}));

        // The table holds s and t when forty more scopes arrive, 42 in all for a limit of 40, so
        // the two oldest, t and s, have to leave. The status of t stays: evicting a scope does not
        // touch the status table, while evicting a status does take the scope with it.
        m.engineEvents()->setBackgroundStatus(u"t"_qs, {});
        for (int i = 0; i < 40; ++i)
            m.engineEvents()->rememberTaskScope(QString::number(i), u"w"_qs);
        QCOMPARE(m.engineEvents()->backgroundTaskScopes().size(), 40);
        QVERIFY(!m.engineEvents()->backgroundTaskScopes().contains(u"t"_qs));
        QVERIFY(m.engineEvents()->backgroundStreamingStatuses().contains(u"t"_qs));
    }

    void liveActivity_data()
    {
        QTest::addColumn<Model::StreamingStatus>("status");
        QTest::addColumn<bool>("live");
        Model::StreamingStatus idle;
        QTest::newRow("fresh") << idle << false;
        Model::StreamingStatus tool = idle;
        // A tool entry starts out as running, so creating one is enough to make the status live;
        // it has to be completed explicitly to become idle again.
        tool.toolStatuses = {Model::ToolStatusEntry::create(u"a"_qs)};
        QTest::newRow("running tool") << tool << true;
        tool.toolStatuses[0].status = Model::ToolRunStatus::completed;
        QTest::newRow("finished tool") << tool << false;
        Model::StreamingStatus cloud = idle;
        // The comparison is case-sensitive. A cloud agent with a capitalised Completed does not
        // count as done and keeps the status live, while the lower-case word ends it.
        cloud.cloudAgents = {Model::CloudAgentEntry::create(u"c"_qs, u"Completed"_qs, {}, {})};
        QTest::newRow("cloud capital") << cloud << true;
        cloud.cloudAgents[0].status = u"completed"_qs;
        QTest::newRow("cloud done") << cloud << false;
        Model::StreamingStatus retry = idle;
        // With no tools and no cloud agents the run state alone decides; retrying and compacting
        // both count as activity.
        retry.runState = Model::RunState::retrying(2);
        QTest::newRow("retrying") << retry << true;
        retry.runState = Model::RunState::compacting();
        QTest::newRow("compacting") << retry << true;
    }

    void liveActivity()
    {
        QFETCH(Model::StreamingStatus, status);
        QFETCH(bool, live);
        QCOMPARE(ChatEngineEvents::statusShowsLiveActivity(status), live);
        Fixture f;
        // The background mark is derived from the stored status, so it must agree with the static
        // check for the same value in each row.
        f.model.engineEvents()->setBackgroundStatus(u"s"_qs, status);
        QCOMPARE(f.model.engineEvents()->hasBackgroundActivity(u"s"_qs), live);
        // The session on screen shows its own status, never a background mark.
        f.model.setCurrentSessionID(u"s"_qs);
        QVERIFY(!f.model.engineEvents()->hasBackgroundActivity(u"s"_qs));
    }

    void activityFollowsTheLatestStatus()
    {
        Fixture f;
        Model &m = f.model;
        Model::StreamingStatus status;
        status.toolStatuses = {Model::ToolStatusEntry::create(u"bash"_qs)};
        m.engineEvents()->setBackgroundStatus(u"s"_qs, status);
        QVERIFY(m.engineEvents()->backgroundActivitySessionIDs().contains(u"s"_qs));
        QSignalSpy activity(m.engineEvents(),
                            &ChatEngineEvents::backgroundActivitySessionIDsChanged);
        // Storing an equal status again leaves the marks unchanged and silent. Once the tool is
        // completed, the same session loses its mark without any separate call to clear it.
        m.engineEvents()->setBackgroundStatus(u"s"_qs, status);
        QCOMPARE(activity.count(), 0);
        status.toolStatuses[0].status = Model::ToolRunStatus::completed;
        m.engineEvents()->setBackgroundStatus(u"s"_qs, status);
        QVERIFY(m.engineEvents()->backgroundActivitySessionIDs().isEmpty());

        status.runState = Model::RunState::hardIdle();
        m.engineEvents()->setBackgroundStatus(u"s"_qs, status);
        m.engineEvents()->rememberTaskScope(u"s"_qs, u"w"_qs);
        // Clearing takes the status, the scope, both order entries and the mark together. An order
        // entry left behind would take up room in a bounded table for a session that is no longer
        // there.
        m.engineEvents()->clearBackgroundState(u"s"_qs);
        QVERIFY(m.engineEvents()->backgroundStreamingStatuses().isEmpty());
        QVERIFY(m.engineEvents()->backgroundTaskScopes().isEmpty());
        QVERIFY(m.engineEvents()->backgroundStatusOrder().isEmpty()
                && m.engineEvents()->backgroundTaskScopeOrder().isEmpty());
        QVERIFY(m.engineEvents()->backgroundActivitySessionIDs().isEmpty());
    }

    // The setters the turn code writes most announce only a real change.
    void observedSettersCompareFirst()
    {
        Fixture f;
        Model &m = f.model;
        QSignalSpy status(&m, &Model::streamingStatusChanged);
        Model::StreamingStatus value;
        value.toolStatuses = {Model::ToolStatusEntry::create(u"bash"_qs)};
        m.setStreamingStatus(value);
        // A separate but equal copy must be seen as no change, so the comparison goes by value.
        // The three signals are the first status, the changed activity line and the removal; the
        // second removal is silent.
        m.setStreamingStatus(Model::StreamingStatus(value));
        QCOMPARE(status.count(), 1);
        value.activityLine = u"reading"_qs;
        m.setStreamingStatus(value);
        m.setStreamingStatus(std::nullopt);
        m.setStreamingStatus(std::nullopt);
        QCOMPARE(status.count(), 3);

        QSignalSpy filter(m.sidebarSessions(), &ChatSidebarSessions::sidebarAgentFilterChanged);
        m.sidebarSessions()->setSidebarAgentFilter(Fixture::agent(u"w"_qs, u"W"_qs));
        m.sidebarSessions()->setSidebarAgentFilter(Fixture::agent(u"w"_qs, u"W"_qs));
        // The name is the same as before and only the display name differs. It still counts as a
        // change, so comparing agents by name alone would leave the sidebar with an old label.
        m.sidebarSessions()->setSidebarAgentFilter(Fixture::agent(u"w"_qs, u"Writer"_qs));
        QCOMPARE(filter.count(), 2);

        QSignalSpy anchors(m.composerDrafts(), &ChatComposerDrafts::replyAnchorInjectionChanged);
        Model::ReplyAnchorInjection injection = Model::ReplyAnchorInjection::create({});
        m.composerDrafts()->setReplyAnchorInjection(injection);
        m.composerDrafts()->setReplyAnchorInjection(injection);
        // The same injection is sent again with only its anchors filled in. The setter has to
        // compare the anchors too, or this update would be taken for a repeat and dropped.
        injection.anchors = {MessageTextAnchor {u"a"_qs, u"m"_qs, u"text"_qs, 0, 4, {}}};
        m.composerDrafts()->setReplyAnchorInjection(injection);
        QCOMPARE(anchors.count(), 2);
    }

    void toolStatusWords()
    {
        // Words are matched exactly and in lower case. Anything not recognised, including a
        // capitalised word or the word error, falls back to running.
        QCOMPARE(ChatEngineEvents::toolRunStatus(u"completed"_qs), Model::ToolRunStatus::completed);
        QCOMPARE(ChatEngineEvents::toolRunStatus(u"denied"_qs), Model::ToolRunStatus::denied);
        QCOMPARE(ChatEngineEvents::toolRunStatus(u"Completed"_qs), Model::ToolRunStatus::running);
        QCOMPARE(ChatEngineEvents::toolRunStatus(u"error"_qs), Model::ToolRunStatus::running);
    }

    // ---- Result marks, titles and finished turns.

    void resultMarkKeys_data()
    {
        // The column is a QVariant so that a row can express three cases: an invalid variant means
        // no setting at all, while a variant holding an empty string is valid and means the
        // setting exists but is empty. The first gives the suffix .anonymous, the second only a
        // dot.
        QTest::addColumn<QVariant>("email");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("absent") << QVariant() << u".anonymous"_qs;
        QTest::newRow("empty") << QVariant(QString()) << u"."_qs;
        QTest::newRow("mixed case") << QVariant(u"Ana@Example.COM"_qs) << u".ana@example.com"_qs;
    }

    void resultMarkKeys()
    {
        QFETCH(QVariant, email);
        QFETCH(QString, suffix);
        Fixture f;
        Model &m = f.model;
        if (email.isValid())
            f.defaults.setValue(u"userEmail"_qs, email.toString());
        // The expected key is put together here from the bundle identifier, so the test checks the
        // stored name itself. Marks are kept per account: the lower-cased address is part of the
        // key, and another account reads another list.
        const QString key =
                platform::Paths::bundleIdentifier() + u".daemonChat.partialSessions"_qs + suffix;
        m.sessionResultMarks()->recordSessionResult(u"s1"_qs, true, true);
        QCOMPARE(f.defaults.value(key).toStringList(), QStringList {u"s1"_qs});
        QCOMPARE(m.accountScopedDefaultsKey(u"base"_qs), QString(u"base" + suffix));
    }

    void resultMarksSurviveARestart()
    {
        Fixture f;
        f.defaults.setValue(u"userEmail"_qs, u"a@x.org"_qs);
        // Ids s0 to s100 make 101 results for a limit of 100, so the oldest, s0, drops out of the
        // partial list.
        for (int i = 0; i < 101; ++i)
            f.model.sessionResultMarks()->recordSessionResult(u"s" + QString::number(i), i % 2 == 1,
                                                              true);
        QCOMPARE(f.model.sessionResultMarks()->partialSessionIDs().size(), 100);
        QVERIFY(!f.model.sessionResultMarks()->partialSessionIDs().contains(u"s0"_qs));
        // The last argument is what puts a session in the partial list. Recording s99 again with
        // false takes it out, so the list goes from 100 to 99, and the same call puts it at the
        // head of the unread list.
        f.model.sessionResultMarks()->recordSessionResult(u"s99"_qs, false, false);
        QCOMPARE(f.model.sessionResultMarks()->partialSessionIDs().size(), 99);
        QVERIFY(!f.model.sessionResultMarks()->partialSessionIDs().contains(u"s99"_qs));
        QCOMPARE(f.model.sessionResultMarks()->completedUnreadSessionIDs().first(), u"s99"_qs);

        // The second model has no services and shares only the settings and the clock with the
        // first. Whatever it knows after the restore must have come from the settings, and the
        // order of both lists has to match as well.
        Model restarted(nullptr, nullptr, nullptr, nullptr,
                        Model::Environment {&f.defaults, &f.clock, {}, {}});
        restarted.sessionResultMarks()->restoreSessionResultMarks();
        QCOMPARE(restarted.sessionResultMarks()->partialSessionIDs(),
                 f.model.sessionResultMarks()->partialSessionIDs());
        QCOMPARE(restarted.sessionResultMarks()->completedUnreadSessionIDs(),
                 f.model.sessionResultMarks()->completedUnreadSessionIDs());
    }

    void displayTitles()
    {
        Fixture f;
        Model &m = f.model;
        // With nothing known about the session the title is the application's name. An agent name
        // that is not in the list is shown as given, and the default agent's name is recognised in
        // any case.
        QCOMPARE(m.sessionDisplayTitle(u"s"_qs, std::nullopt), u"Vantor"_qs);
        QCOMPARE(m.sessionDisplayTitle(u"s"_qs, u"ghost"_qs), u"ghost"_qs);
        QCOMPARE(m.sessionDisplayTitle(u"s"_qs, u"DEFAULT"_qs), qtTrId("Default"));
        m.setAgents({Model::AgentItem::defaultAgent(), Fixture::agent(u"w"_qs, u"Writer"_qs)});
        // Once the agents are loaded, a name is trimmed and replaced by its display name. An empty
        // name means the default agent, while an absent one falls back to the selected agent.
        QCOMPARE(m.sessionDisplayTitle(u"s"_qs, u" w "_qs), u"Writer"_qs);
        QCOMPARE(m.sessionDisplayTitle(u"s"_qs, QString()), u"Default"_qs);
        m.setSelectedAgent(Fixture::agent(u"w"_qs, u"Writer"_qs));
        QCOMPARE(m.sessionDisplayTitle(u"s"_qs, std::nullopt), u"Writer"_qs);
        // A pending title that is still the placeholder, after trimming and ignoring case, says
        // nothing and is passed over for the agent. A real pending title wins over the agent, and
        // a sidebar title wins over both.
        m.setPendingSessions({{u"s"_qs, u"  new session "_qs, f.clock.now(), {}, {}}});
        QCOMPARE(m.sessionDisplayTitle(u"s"_qs, u"ghost"_qs), u"ghost"_qs);
        m.setPendingSessions({{u"s"_qs, u" Trip "_qs, f.clock.now(), {}, {}}});
        QCOMPARE(m.sessionDisplayTitle(u"s"_qs, u"ghost"_qs), u"Trip"_qs);
        m.replaceSidebarSessions({session(u"s"_qs, u" Sidebar title "_qs)});
        QCOMPARE(m.sessionDisplayTitle(u"s"_qs, u"ghost"_qs), u"Sidebar title"_qs);

        QCOMPARE(m.chatAgents()->agentDisplayName(u"w"_qs), OptionalString(u"Writer"_qs));
        // This lookup is case-sensitive, unlike the check for the default agent's name. The
        // capital W finds nothing.
        QVERIFY(!m.chatAgents()->agentDisplayName(u"W"_qs));
        QCOMPARE(m.activeAgentName(), OptionalString(u"w"_qs));
        // The agent recorded for the session takes precedence over the one selected in the
        // interface.
        m.setCurrentSessionAgent(u"other"_qs);
        QCOMPARE(m.activeAgentName(), OptionalString(u"other"_qs));
    }

    void backgroundTest()
    {
        Fixture f;
        Model &m = f.model;
        m.setCurrentSessionID(u"s"_qs);
        m.setIsMessagesViewVisible(true);
        // The id is trimmed before it is compared, and a blank or absent id is not in the
        // background while the messages are visible. With the view hidden even the current session
        // is, and so is an absent id.
        QVERIFY(!m.isSessionInBackground(u" s "_qs));
        QVERIFY(m.isSessionInBackground(u"t"_qs));
        QVERIFY(!m.isSessionInBackground(u"  "_qs));
        QVERIFY(!m.isSessionInBackground(std::nullopt));
        m.setIsMessagesViewVisible(false);
        QVERIFY(m.isSessionInBackground(u"s"_qs));
        QVERIFY(m.isSessionInBackground(std::nullopt));
    }

    void finishedTurnBookkeeping()
    {
        Fixture f;
        Model &m = f.model;
        // One resource already names its message and the other does not. Attaching may fill in
        // only the missing one, since a resource tied to an earlier reply must not move to a later
        // one.
        SessionResource tied;
        tied.id = u"r1"_qs;
        tied.messageID = u"earlier"_qs;
        SessionResource loose;
        loose.id = u"r2"_qs;
        m.deliverables()->setLiveDeliverables({{u"s"_qs, {tied, loose}}});
        m.deliverables()->attachLiveDeliverables(u"reply"_qs, u"s"_qs);
        QCOMPARE(m.deliverables()->liveDeliverables().value(u"s"_qs).at(0).messageID,
                 u"earlier"_qs);
        QCOMPARE(m.deliverables()->liveDeliverables().value(u"s"_qs).at(1).messageID, u"reply"_qs);
        QCOMPARE(m.deliverables()->deliverableTick(), 1);
        // By now no resource of s is left without a message, and the second session has none at
        // all. Neither call changes anything, so the tick that announces changes stays at 1.
        m.deliverables()->attachLiveDeliverables(u"again"_qs, u"s"_qs);
        m.deliverables()->attachLiveDeliverables(u"again"_qs, u"none"_qs);
        QCOMPARE(m.deliverables()->deliverableTick(), 1);

        QCOMPARE(ChatSessionWindows::cachedSessionWindowKey(u"s"_qs, std::nullopt),
                 u"_default::s"_qs);
        QCOMPARE(ChatSessionWindows::cachedSessionWindowKey(u"s"_qs, u"w"_qs), u"w::s"_qs);
        // Nothing is cached for this session yet, and appending does not create a window, so the
        // cache must still be empty.
        m.sessionWindows()->appendToCachedSessionWindow({stored(u"user"_qs, u"x"_qs)}, u"s"_qs,
                                                        u"w"_qs);
        QVERIFY(m.sessionWindows()->cachedSessionWindows().isEmpty());
        Model::CachedSessionWindow window;
        // The window starts one below its limit of 200 messages. Adding two keeps the newest 200,
        // while the total still counts 201, so the two numbers differ from here on. The optimistic
        // count of 2 is the number of messages added this way.
        for (int i = 0; i < 199; ++i)
            window.messages.append(stored(u"user"_qs, QString::number(i)));
        window.totalCount = 199;
        m.sessionWindows()->storeCachedSessionWindow(window, u"s"_qs, u"w"_qs);
        m.sessionWindows()->appendToCachedSessionWindow(
                {stored(u"user"_qs, u"a"_qs), stored(u"assistant"_qs, u"b"_qs)}, u"s"_qs, u"w"_qs);
        const Model::CachedSessionWindow grown =
                m.sessionWindows()->cachedSessionWindows().value(u"w::s"_qs);
        QCOMPARE(grown.messages.size(), 200);
        QCOMPARE(grown.messages.last().content, u"b"_qs);
        QCOMPARE(grown.totalCount, 201);
        QCOMPARE(grown.optimisticCount, 2);

        DaemonSession running = session(u"s"_qs);
        running.inProgress = true;
        m.replaceSidebarSessions({session(u"a"_qs), running});
        QSignalSpy pager(m.sidebarSessions(), &ChatSidebarSessions::sidebarSessionPagerChanged);
        // Session a is not in progress, so clearing it must not touch the list. For the running
        // one the flag becomes an explicit false and not an absent value.
        m.clearSidebarSessionInProgress(u"a"_qs);
        QCOMPARE(pager.count(), 0);
        m.clearSidebarSessionInProgress(u"s"_qs);
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.at(1).inProgress,
                 std::optional(false));
    }

    // A burst of requests reloads once, 0.5 s after the last; a switch cancels.
    void delayedRefreshOfTheConversationOnScreen()
    {
        Fixture f;
        Model &m = f.model;
        chattest::writeSessionFile(f.history.engineHome(), {}, u"s"_qs, 2);
        // The counter is atomic because the history may be read on another thread while the test
        // thread checks the value.
        std::atomic<int> reads = 0;
        f.history.setReadObserver([&](const QString &) { ++reads; });
        m.setCurrentSessionID(u"s"_qs);
        // Requests come at 0, 200 and 400 ms, and the loop ends at 600, so only 200 ms have passed
        // since the last one. The further 300 complete the half second. A timer that did not
        // restart with each request would already have fired at 500.
        for (int i = 0; i < 3; ++i) {
            m.scheduleCurrentSessionRefresh();
            f.clock.advance(200);
        }
        QCOMPARE(reads.load(), 0);
        f.clock.advance(300);
        // The delay runs on the fake clock, but the read itself is real work, so it is awaited in
        // real time. The refresh must also have finished before the next one is scheduled, or the
        // two would overlap.
        QTRY_COMPARE_WITH_TIMEOUT(reads.load(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!m.sessionWindows()->isRefreshingCurrentSession(), 20000);
        m.scheduleCurrentSessionRefresh();
        // The switch comes while a refresh is still due. The clock then goes well past the due
        // time and queued work is run, so a reload that had not been cancelled would show up as a
        // second read.
        m.setCurrentSessionID(u"t"_qs);
        f.clock.advance(1000);
        test::runQueuedWork();
        QCOMPARE(reads.load(), 1);
    }

    // ---- The island row of a turn and notifications.

    void islandRowOfATurn()
    {
        Fixture f;
        Model &m = f.model;
        // No row can be named in either call: the first has no key and nothing on screen, the
        // second a key with an empty id. Both must be dropped without an update.
        m.notifications()->updateIslandSession(std::nullopt, u"w"_qs, u"line"_qs);
        m.notifications()->updateIslandSession(u"session:"_qs, u"w"_qs, u"line"_qs);
        QVERIFY(f.island.updates.isEmpty());

        m.setAgents({Fixture::agent(u"w"_qs, u"Writer"_qs)});
        m.sessionIdentityRegistry()->bind(u"L"_qs, u"R"_qs);
        m.notifications()->updateIslandSession(u"pending-local:L"_qs, u"w"_qs, std::nullopt,
                                               u"detail"_qs, u"prompt"_qs, 1, 3);
        QCOMPARE(f.island.updates.size(), 1);
        // This is a reference into the fake's list, so it must be read before the next update is
        // appended, which may move the elements.
        const IslandActivityUpdate &update = f.island.updates.constFirst();
        // The row is named by the real id R although the turn still uses its pending key. The
        // session has no title of its own, so the agent's display name is used. The kind and the
        // line were not given and stay absent.
        QCOMPARE(update.sessionID, u"R"_qs);
        QCOMPARE(update.title, u"Writer"_qs);
        QCOMPARE(update.agent, OptionalString(u"w"_qs));
        QVERIFY(update.ownerIsAuthoritative);
        QVERIFY(!update.kind && !update.line);
        QCOMPARE(update.detail, OptionalString(u"detail"_qs));
        QCOMPARE(update.userPrompt, OptionalString(u"prompt"_qs));
        QCOMPARE(update.taskCompleted, std::optional<qint64>(1));
        QCOMPARE(update.taskTotal, std::optional<qint64>(3));

        // No key: the conversation on screen.
        m.replaceSidebarSessions({session(u"C"_qs, u"Shown"_qs)});
        m.setCurrentSessionID(u"C"_qs);
        // With neither key nor agent given, the id and the title both come from the session on
        // screen, here its sidebar title.
        m.notifications()->updateIslandSession(std::nullopt, std::nullopt, u"working"_qs);
        QCOMPARE(f.island.updates.last().sessionID, u"C"_qs);
        QCOMPARE(f.island.updates.last().title, u"Shown"_qs);
    }

    void notificationsRaiseTheBadge()
    {
        Fixture f;
        const QVariantMap info {{u"sessionID"_qs, u"s"_qs}};
        f.model.notifications()->postSystemNotification(
                u"reply-s-1"_qs, u"Done"_qs, u"<b>x</b>"_qs,
                ChatNotifications::defaultNotificationSound(), info);
        f.model.notifications()->postSystemNotification(u"approval-r"_qs, u"Approve"_qs, {},
                                                        platform::NotificationRequest::Sound::none,
                                                        {});
        // Each post is followed by its own unread mark, in that order, and this also holds for a
        // notification with no body and no sound.
        QCOMPARE(f.notifier.calls,
                 (QStringList {u"post:reply-s-1"_qs, u"unread"_qs, u"post:approval-r"_qs,
                               u"unread"_qs}));
        const platform::NotificationRequest &first = f.notifier.posted.constFirst();
        QCOMPARE(first.title, u"Done"_qs);
        QCOMPARE(first.body, u"<b>x</b>"_qs); // escaped by the service, not here
        QCOMPARE(first.userInfo, info);
        QCOMPARE(first.sound, platform::NotificationRequest::Sound::standard);
        QCOMPARE(f.notifier.posted.last().sound, platform::NotificationRequest::Sound::none);

        // Without a notifier nothing is posted and nothing fails.
        Model alone(nullptr, nullptr, nullptr, nullptr,
                    Model::Environment {&f.defaults, &f.clock, {}, {}});
        alone.notifications()->postSystemNotification(
                u"x"_qs, u"t"_qs, u"b"_qs, ChatNotifications::defaultNotificationSound(), {});
    }

    // ---- Reliability.

    // 10,000 distinct ids through every bounded table and memory: each keeps
    // its cap, and nothing else grows.
    void boundedTablesUnderAFlood()
    {
        Fixture f;
        Model &m = f.model;
        Model::StreamingStatus live;
        // A retrying state counts as live activity, so the activity marks are put under the same
        // pressure as the statuses.
        live.runState = Model::RunState::retrying(1);
        for (int i = 0; i < 10000; ++i) {
            const QString id = u"id-" + QString::number(i);
            m.engineEvents()->setBackgroundStatus(id, live);
            // Scopes of sessions with a status leave with the status.
            m.engineEvents()->rememberTaskScope(u"scope-" + id, u"w"_qs);
            m.engineEvents()->noteStreamDoneSession(id);
            m.requestAnswers()->noteResolvedQuestionRequestID(id);
            m.engineEvents()->noteScheduleRunAgentNotified(id);
            m.engineEvents()->noteHandledMessageReceivedID(id);
            m.dropApprovalCard(id);
            m.sessionResultMarks()->recordSessionResult(id, false, true);
            m.shareTasks()->storeShareTaskState(id, {});
            m.sessionWindows()->storeCachedSessionWindow({}, id, std::nullopt);
            // Each of these states is idle and holds only a plain message, so nothing protects it
            // and the limit of 10 applies strictly, unlike with conversations that wait for an
            // answer.
            m.savedLiveStates()->appendMessageToInFlightState(message(id), u"session:" + id);
        }
        QCOMPARE(m.engineEvents()->backgroundStreamingStatuses().size(), 20);
        QCOMPARE(m.engineEvents()->backgroundStatusOrder().size(), 20);
        QCOMPARE(m.engineEvents()->backgroundActivitySessionIDs().size(), 20);
        QCOMPARE(m.engineEvents()->backgroundTaskScopes().size(), 40);
        // The order lists are checked as well as the tables. A list that kept the ids of evicted
        // entries would grow to 10,000 while the table itself looked correct.
        QCOMPARE(m.engineEvents()->backgroundTaskScopeOrder().size(), 40);
        QCOMPARE(m.engineEvents()->recentSSEDoneSessions().size(), 300);
        QCOMPARE(m.requestAnswers()->resolvedQuestionRequestIDs().size(), 300);
        QCOMPARE(m.requestAnswers()->resolvedRequestIDs().size(), 300);
        QCOMPARE(m.requestAnswers()->resolvedRequestIDOrder().size(), 300);
        QCOMPARE(m.engineEvents()->scheduleRunAgentNotified().size(), 256);
        QCOMPARE(m.engineEvents()->handledMessageReceivedIDs().size(), 100);
        QCOMPARE(m.sessionResultMarks()->partialSessionIDs().size(), 100);
        QCOMPARE(m.sessionResultMarks()->completedUnreadSessionIDs().size(), 100);
        QCOMPARE(m.shareTasks()->shareTaskStates().size(), 20);
        QCOMPARE(m.sessionWindows()->cachedSessionWindows().size(), 6);
        QCOMPARE(m.savedLiveStates()->inFlightSessionStates().size(), 10);
        QCOMPARE(m.savedLiveStates()->inFlightSessionOrder().size(), 10);
        // The newest survive.
        QVERIFY(m.engineEvents()->backgroundStreamingStatuses().contains(u"id-9999"_qs));
        QCOMPARE(m.sessionResultMarks()->partialSessionIDs().first(), u"id-9999"_qs);
        // Nothing else grew.
        QVERIFY(m.streamRegistry()->streamingTokensBySession().isEmpty());
        QVERIFY(m.engineEvents()->awaitingApprovalRowIDs().isEmpty());
        QVERIFY(m.engineEvents()->approvalRequestRowIDs().isEmpty()
                && m.engineEvents()->questionRequestRowIDs().isEmpty());
        QVERIFY(m.runningSessionIDs().isEmpty());
        QVERIFY(m.sessionIdentityRegistry()->pendingToReal().isEmpty());
        QVERIFY(m.streamRegistry()->pendingStreamCancellations().isEmpty());
        // However many ids went through, the settings hold two entries. The result marks are
        // written as whole lists and not as one entry per session.
        QCOMPARE(f.defaults.keys().size(), 2);
    }
};

// Runs the tests with a core application and no GUI. The event loop it provides is needed for
// queued work and for the waits that poll a condition.
QTEST_GUILESS_MAIN(TestTurnStreamingCore)
#include "tst_turn_streaming_core.moc"
