// Session start and the final reply of a turn: moving the turn from its
// provisional key to the engine session, the sidebar row, the island's done
// or partial row, the result marks, the reply notification and the final
// reply's preparation.

#include "chat/model/ChatTurnRunner.h"

#include "chat/model/DaemonChatViewModel.h"

#include "chat/streaming/AgentFailureTexts.h"
#include "design/markdown/MarkdownCache.h"
#include "design/markdown/SourcesParser.h"
#include "engine/history/SessionIdentityRegistry.h"

#include <utility>

namespace vantor {

namespace {

} // namespace

// Hands everything filed under the turn's old key to the new one: saved state, queued drafts,
// ready mark, token and request rows. It reads the old key from turn.loopKey and leaves that field
// alone, so the caller must assign the new key afterwards, not before.
void ChatTurnRunner::moveTurnToKey(TurnContext &turn, const QString &newKey,
                                   const QString &sessionID, bool keepToken)
{
    const QString oldKey = turn.loopKey;
    // The state is copied out before the old entry is removed, because the pointer must not be
    // relied on after the removal.
    if (InFlightSessionState *const state = m_host.savedLiveState(oldKey)) {
        InFlightSessionState moved = *state;
        m_model.savedLiveStates()->removeInFlightState(oldKey);
        m_model.savedLiveStates()->storeInFlightSessionState(newKey, std::move(moved));
    }
    m_model.updateQueuedDraftMessageStore(
            [&](QueuedDraftStore &store) { store.moveItems(oldKey, newKey); });
    // The ready mark travels with the drafts; left under the old key, it would no longer belong to
    // the queue it speaks of.
    m_model.queuedDraftDrainCoordinator().transferReady(oldKey, newKey);
    m_streams.setStreamingToken(oldKey, std::nullopt);
    // Session start passes true, since the turn goes on and its later events must find it as the
    // owner of the new key. The final reply passes false, since the turn gives up its token right
    // after the move.
    if (keepToken)
        m_streams.setStreamingToken(newKey, turn.token);
    bindPendingStreamKey(oldKey, sessionID);
    m_model.rebindRequestRows(oldKey, newKey, DaemonChatViewModel::RequestTable::approvals);
    m_model.rebindRequestRows(oldKey, newKey, DaemonChatViewModel::RequestTable::questions);
    // The event loop hands the candidate keys to finalizeStream when the stream ends, so the new
    // key has to be among them.
    turn.addCandidateKey(newKey);
}

// Gives a running turn its engine session as soon as the id is known. The id is taken up only
// while the turn's conversation is on screen; otherwise the turn keeps its key, and handleTurnDone
// makes the move when the reply arrives.
void ChatTurnRunner::handleTurnSessionStarted(TurnContext &turn, const QString &sessionID)
{
    if (sessionID.isEmpty() || !isStreamForCurrentSession(turn.loopKey, turn.token))
        return;
    turn.engineSessionID = sessionID;
    // Read before the binding and the change of current session below, so that the rename of the
    // island's row starts from the id the turn had until now.
    const OptionalString oldID = m_model.resolveSessionID(turn.loopKey);
    // The registry is given the local id without its prefix: a key made of the prefix and "42"
    // binds "42" to the engine's id.
    if (turn.loopKey.startsWith(kPendingLocalPrefix))
        m_model.sessionIdentityRegistry()->bind(turn.loopKey.mid(kPendingLocalPrefix.size()),
                                                sessionID);
    // Comes before the current session changes, here and in handleTurnDone; keep that order.
    m_model.authorizeNewTaskDraftCarry(sessionID);
    m_model.setCurrentSessionID(sessionID);
    if (oldID && *oldID != sessionID && m_model.islandAgentSink())
        m_model.islandAgentSink()->renameSession(
                *oldID, sessionID, m_model.sessionDisplayTitle(*oldID, std::nullopt), std::nullopt);
    // The scope key is read only now because it has to reflect the session id just set. If it is
    // absent or unchanged, there is nothing to move and no sidebar row is added.
    const OptionalString newKey = m_model.currentSessionScopeKey();
    if (!newKey || *newKey == turn.loopKey)
        return;
    moveTurnToKey(turn, *newKey, sessionID, true);
    m_model.refreshRunningSessionIDs();
    // The binding stays while the turn runs: an approval or question the turn
    // waits on names the engine's id, and the sidebar's row of the new
    // conversation keeps its local id. The turn's end releases it.
    if (turn.loopKey.startsWith(kPendingLocalPrefix))
        turn.movedPendingBinding =
                std::pair(turn.loopKey.mid(kPendingLocalPrefix.size()), sessionID);
    // Assigned only after the move and the binding pair, which both read the old key. From here on
    // the loop looks up the turn's ownership and saved state under the new key.
    turn.loopKey = *newKey;

    // An agent without an id gives an empty name, not an absent one.
    const OptionalString rowAgent = turn.agentAtSend.id.isEmpty()
            ? OptionalString(QString())
            : OptionalString(turn.agentAtSend.name);
    // A session already listed is not added a second time, and an agent the sidebar does not admit
    // gets no row.
    if (!firstIndexByID(m_model.sidebarSessions()->sidebarSessionPager().sessions, sessionID)
        && sidebarAdmitsAgent(turn.agentAtSend.name)) {
        const QDateTime now = m_model.clock().now();
        DaemonSession row;
        row.id = sessionID;
        // With neither a listed nor a pending title passed in, the sent text is the only source
        // for the row's title.
        row.title = resolvedSessionTitle(std::nullopt, std::nullopt, turn.sentText);
        row.cwd = m_model.workFolderSelection().path;
        row.createdAt = now;
        row.updatedAt = now;
        row.msgCount = 0;
        row.source = QStringLiteral("dadeziz");
        row.agent = rowAgent;
        QList<DaemonSession> sessions = m_model.sidebarSessions()->sidebarSessionPager().sessions;
        sessions.prepend(row);
        m_model.replaceSidebarSessions(sessions);
    }
}

// Called by the event loop when the stream ends after the turn was marked done. If the turn bound
// "a" to "s1" and "a" now leads to "s2", the comparison fails and nothing is unbound.
void ChatTurnRunner::releaseMovedPendingBinding(TurnContext &turn)
{
    if (!turn.movedPendingBinding)
        return;
    // The exchange empties the field as it reads it, so a second call does nothing.
    const auto [localID, sessionID] = *std::exchange(turn.movedPendingBinding, std::nullopt);
    // Only the pair this turn made: a later binding of either id is not ours.
    if (m_model.sessionIdentityRegistry()->realID(localID) == sessionID)
        m_model.sessionIdentityRegistry()->unbindReal(sessionID);
}

// Settles the turn in one of three ways: a reply without a session id, a turn that no longer owns
// its key, or the full completion. Each sets doneReceived, without which the event loop would
// treat the end of the stream as a premature termination. The one exit that leaves it unset is the
// runner going away during the markdown wait.
QCoro::Task<> ChatTurnRunner::handleTurnDone(TurnContext &turn, MessageReply reply)
{
    // Both answers are taken before the token is cleared further down, since they depend on it;
    // the rest of the method works with these saved values.
    const bool owner = m_streams.isCurrentStreamToken(turn.loopKey, turn.token);
    const bool visible = isStreamForCurrentSession(turn.loopKey, turn.token);

    if (reply.sessionId.isEmpty()) {
        // No session to file the reply under: the text still reaches the
        // conversation (without the session bookkeeping), or the turn says
        // it failed, so a reply is never dropped silently.
        const QString body = SourcesParser::parse(reply.reply).body;
        if (owner) {
            m_streams.setStreamingToken(turn.loopKey, std::nullopt);
            m_model.refreshRunningSessionIDs();
        }
        const QDateTime now = m_model.clock().now();
        const QString replyAgent = reply.agent.value_or(QString());
        const QString signature = replyAgentName(replyAgent, turn.agentAtSend);
        // The author id keeps the engine's name, as the turn's other rows do.
        const QString engineName = !replyAgent.isEmpty() ? replyAgent
                : !turn.agentAtSend.name.isEmpty()       ? turn.agentAtSend.name
                                                         : signature;
        Message finalMessage =
                agentMessage(QUuid::createUuid().toString(QUuid::WithoutBraces),
                             TurnRowAuthor {engineName, signature, turn.agentAvatarURL}, body, now);
        finalMessage.channelID = turn.agentDisplayName();
        finalMessage.usage = reply.usage;
        // A body of nothing but spaces or line breaks counts as empty: the conversation on screen
        // then shows an error instead of a blank message.
        const bool hasText = !body.trimmed().isEmpty();
        if (visible) {
            if (hasText)
                m_model.updateMessages([&](MessageList &messages) {
                    mergeFinalReply(messages, body, finalMessage, now);
                });
            else
                m_model.setError(EventTextHelpers::localized("turn.error.emptyReply",
                                                             u"The agent sent no reply."));
            m_model.setStreamingStatus(std::nullopt);
            m_streams.clearDeltaBuffer();
        }
        // The saved state gets the same message, with the same id, as the transcript on screen.
        // Its streaming fields are reset even when there is no text to merge.
        if (owner) {
            InFlightSessionState *const state = m_host.savedLiveState(turn.loopKey);
            if (state) {
                if (hasText)
                    mergeFinalReply(state->messages, body, finalMessage, now);
                state->resetStreamingFields();
            }
        }
        m_model.refreshStreamingState(false);
        turn.doneReceived = true;
        co_return;
    }

    // A turn that lost its key must not touch the conversation, which may belong to another turn
    // by now. It clears just its own cancelling mark and counts as done.
    if (!owner) {
        m_streams.clearCancelling(turn.token);
        turn.doneReceived = true;
        co_return;
    }

    // Kept from before the token is cleared and the turn completed; the cache entry it names, made
    // while the text was streaming, is dropped further down.
    const OptionalString capturedPreparseKey =
            m_streams.preparseCacheKeyFor(m_streams.preparseStreamToken());
    const QString sessionID = reply.sessionId;
    const QString newKey = m_model.sessionScopeKey(sessionID, turn.requestAgentName, std::nullopt);
    std::optional<PendingTurnSession> pendingSession;
    // Has to run before the move, because the local id is cut out of the provisional key that the
    // move replaces.
    if (turn.loopKey.startsWith(kPendingLocalPrefix)) {
        const QString localID = turn.loopKey.mid(kPendingLocalPrefix.size());
        pendingSession = PendingTurnSession {localID, m_model.pendingSessionTitle(localID),
                                             m_model.pendingSessionCWD(localID)};
    }
    const OptionalString oldID = m_model.resolveSessionID(turn.loopKey);
    // Skipped when session start has already brought the turn to this key.
    if (turn.loopKey != newKey) {
        moveTurnToKey(turn, newKey, sessionID, false);
        turn.loopKey = newKey;
    }
    // Clears the token under the final key, which covers both a turn that was moved and one that
    // was there already.
    m_streams.setStreamingToken(turn.loopKey, std::nullopt);
    m_streams.clearCancelling(turn.token);
    m_model.refreshRunningSessionIDs();
    m_model.engineEvents()->clearBackgroundState(sessionID);
    if (oldID && *oldID != sessionID && m_model.islandAgentSink())
        m_model.islandAgentSink()->renameSession(
                *oldID, sessionID, m_model.sessionDisplayTitle(*oldID, std::nullopt), std::nullopt);
    m_model.workPlans()->markWorkPlanLocallyClosed(sessionID);

    const QString preview =
            ChatNotifications::islandReplyPreview(reply.reply, islandDonePreviewLimit);
    const bool partial = reply.isPartial();
    if (m_model.islandAgentSink()) {
        if (partial) {
            const QString fallback =
                    EventTextHelpers::localized("island.row.partial", u"Partial result");
            m_model.islandAgentSink()->markSessionPartial(
                    sessionID, preview, localizedAgentPartialText(reply.failureCode, fallback),
                    turn.islandAgentName(), std::nullopt);
        } else {
            m_model.islandAgentSink()->markSessionDone(sessionID, preview, turn.islandAgentName(),
                                                       std::nullopt);
        }
    }
    // The second argument is true only if the conversation was on screen and the messages view was
    // showing.
    m_model.sessionResultMarks()->recordSessionResult(
            sessionID, visible && m_model.isMessagesViewVisible(), partial);
    postReplyNotification(reply);

    if (capturedPreparseKey)
        m_model.markdownCache()->invalidate(*capturedPreparseKey);

    if (visible) {
        // The move above covered the turn's own key. The conversation on screen may still have its
        // scope under another session id, so the queue and its ready mark follow that change as
        // well.
        if (!m_model.currentSessionID() || *m_model.currentSessionID() != sessionID) {
            const OptionalString oldScope = m_model.currentSessionScopeKey();
            m_model.authorizeNewTaskDraftCarry(sessionID);
            m_model.setCurrentSessionID(sessionID);
            const OptionalString newScope = m_model.currentSessionScopeKey();
            m_model.updateQueuedDraftMessageStore(
                    [&](QueuedDraftStore &store) { store.moveItems(oldScope, newScope); });
            m_model.queuedDraftDrainCoordinator().transferReady(oldScope, newScope);
        }
        m_model.setCurrentPendingSessionLocalID(std::nullopt);
        const OptionalString pendingTitle = pendingSession ? pendingSession->title : std::nullopt;
        m_model.applySessionTitleIfCurrent(
                resolvedSessionTitle(listedSessionTitle(sessionID), pendingTitle, turn.sentText),
                sessionID);
        m_model.applySessionAgentName(reply.agent);
    }

    const QString agentName = replyAgentName(reply.agent.value_or(QString()), turn.agentAtSend);
    // One id is made for the final message and shared by its citations, deliverables, prepared
    // markdown and the completion below, so they all refer to the same message.
    const QString finalMessageID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const SourcesParser::Result parsed = SourcesParser::parse(reply.reply);
    // A blank body skips the preparation, yet the turn is still completed below with that body.
    if (!parsed.body.trimmed().isEmpty()) {
        if (!parsed.citations.isEmpty())
            m_host.setMessageCitations(finalMessageID, parsed.citations);
        m_model.deliverables()->attachLiveDeliverables(finalMessageID, sessionID);
        // The markdown is parsed before the message is put in place, so the cache can already hold
        // it by then. This is the method's only wait, hence the guard here.
        if (!m_model.markdownCache()->parsed(finalMessageID)) {
            QPointer<ChatTurnRunner> self(this);
            QList<MessageCacheEntry> entries;
            entries.append(MessageCacheEntry {finalMessageID, parsed.body});
            auto prepared = m_model.markdownCache()->prepare(std::move(entries));
            co_await prepared;
            if (!self)
                co_return;
        }
    }
    // The wait for the markdown let other work run: the user may have left
    // the conversation, and the transcript on screen is then another one's.
    const bool stillVisible = visible && m_model.currentSessionScopeKey() == turn.loopKey;
    completeTurn(turn, reply, stillVisible, pendingSession, finalMessageID, parsed.body,
                 parsed.citations, agentName);
    // Set last. The loop waits for this method before it reads on, so it cannot meet the end of
    // the stream with the flag still unset.
    turn.doneReceived = true;
}

// Posts a system notification for a reply that arrives in the background, unless the engine has
// announced the run or the island hides completion notifications.
void ChatTurnRunner::postReplyNotification(const MessageReply &reply)
{
    const QString &sessionID = reply.sessionId;
    if (sessionID.isEmpty())
        return;
    // Asked before the background check, so that the record of the announced run is used up for a
    // conversation on screen too and does not linger for a later reply.
    if (m_model.engineEvents()->forgetEngineAnnouncedRun(sessionID))
        return;
    if (!m_model.isSessionInBackground(sessionID))
        return;
    if (m_model.islandAgentSink() && m_model.islandAgentSink()->shouldHideCompletionNotifications())
        return;
    const QString title = reply.isPartial()
            ? EventTextHelpers::localized("notification.reply.partial.title",
                                          u"Partial result ready")
            : EventTextHelpers::localized("notification.reply.title", u"Reply ready");
    QVariantMap userInfo;
    userInfo.insert(QStringLiteral("sessionID"), sessionID);
    if (reply.agent && !reply.agent->isEmpty())
        userInfo.insert(QStringLiteral("agent"), *reply.agent);
    // When the island plays sounds itself, the notification stays silent, so that one reply does
    // not sound twice.
    const bool islandSounds =
            m_model.islandAgentSink() && m_model.islandAgentSink()->shouldPlaySounds();
    // The fresh id at the end gives two replies of the same session different identifiers. The
    // body is cut to its limit, and the session id in the user info tells which conversation the
    // notification belongs to.
    m_model.notifications()->postSystemNotification(
            u"reply-" + sessionID + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces),
            title, firstCharacters(reply.reply, replyNotificationBodyLimit),
            islandSounds ? platform::NotificationRequest::Sound::none
                         : m_model.notifications()->defaultNotificationSound(),
            userInfo);
}

} // namespace vantor
