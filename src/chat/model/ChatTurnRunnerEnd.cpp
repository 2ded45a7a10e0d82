// The two ends of a turn on the chat model's side: the completion after the
// final reply, and the failure (with the single retry after a credit refill).

#include "chat/model/ChatTurnRunner.h"

#include "chat/model/DaemonChatViewModel.h"
#include "chat/model/InterruptedTurns.h"

#include "design/feedback/ErrorPresenter.h"
#include "design/markdown/MarkdownCache.h"
#include "engine/history/SessionIdentityRegistry.h"

#include <algorithm>

namespace vantor {

namespace {

// True of every failure: the engine may have stopped, or answered with its
// reason (which the conversation shows), or refused the message.
QString failedRowText()
{
    return EventTextHelpers::localized("island.row.failed", u"This task didn't finish.");
}

// A message the engine refused never became a task: nothing stopped.
QString notTakenRowText()
{
    //: The island row of a message the engine refused before its task began.
    return qtTrId("The engine couldn't take this message.");
}

// A message the engine refused says so, with the engine's reason: its
// class's words alone ("Engine unavailable" for any status of the 500s)
// would say the engine is gone when it answered. The class and the whole
// text stay, for the toast's repeats, details and copy.
design::PresentedError notTakenPresentation(const DaemonClientError &failure,
                                            const QString &description)
{
    design::PresentedError presented = design::ErrorPresenter::present(failure);
    const QString reason = failure.text().trimmed();
    if (reason.isEmpty() || presented.originalText.isEmpty())
        return presented;
    //: A message the engine refused; the engine's own reason follows. The
    //: message's words are back in the composer.
    presented.title = qtTrId("The engine couldn't take this message: %1").arg(reason);
    presented.originalText = description;
    return presented;
}

} // namespace

bool ChatTurnRunner::isStreamForCurrentSession(const QString &key, const QUuid &token) const
{
    const OptionalString current = m_model.currentSessionScopeKey();
    return current && *current == key && m_streams.isCurrentStreamToken(key, token);
}

void ChatTurnRunner::bindPendingStreamKey(const QString &key, const QString &realSessionID)
{
    if (realSessionID.isEmpty() || !key.startsWith(kPendingLocalPrefix))
        return;
    m_model.sessionIdentityRegistry()->bind(key.mid(kPendingLocalPrefix.size()), realSessionID);
}

void ChatTurnRunner::reconcilePendingSessionIfResolved(const QString &key)
{
    if (!key.startsWith(kPendingLocalPrefix))
        return;
    if (m_model.sessionIdentityRegistry()->realID(key.mid(kPendingLocalPrefix.size())))
        m_host.promotePendingSession(key);
}

bool ChatTurnRunner::releaseStreamToken(const QString &key, const QUuid &token)
{
    if (!m_streams.isCurrentStreamToken(key, token))
        return false;
    m_streams.setStreamingToken(key, std::nullopt);
    m_model.refreshRunningSessionIDs();
    return true;
}

void ChatTurnRunner::finalizeStream(const QUuid &token, const QStringList &candidateKeys)
{
    // The handle is dropped, never called: the stream has ended.
    m_streams.forgetStreamStop(token);

    for (const QString &key : m_streams.releaseOwnedKeys(token, candidateKeys)) {
        InFlightSessionState *state = m_model.savedLiveStates()->find(key);
        if (!state)
            continue;
        state->resetStreamingFields();
        // A conversation that still waits for the user, or whose failure the
        // user has not seen yet, keeps its saved state.
        if (m_model.requestAnswers()->hasUnresolvedApproval(state->messages)
            || m_model.requestAnswers()->hasUnresolvedQuestion(state->messages) || state->error
            || state->creditsError)
            continue;
        m_model.savedLiveStates()->removeInFlightState(key);
    }
    m_model.refreshRunningSessionIDs();
    m_streams.forgetPreparse(token);
    m_model.refreshStreamingState(false);
    refreshIsCancelling();
}

bool ChatTurnRunner::shouldRequestNewSession(const QString &agentID,
                                             const OptionalString &localID) const
{
    if (!agentID.isEmpty())
        return m_model.pendingNewSession();
    if (!localID)
        return false;
    // Only the first turn of a new conversation asks for a session.
    return !m_streams.submittedPendingSessionIDs().contains(*localID);
}

void ChatTurnRunner::markTurnIslandFailed(const QString &loopKey, bool stopped, bool notTaken)
{
    const OptionalString sessionID = m_model.resolveSessionID(loopKey);
    if (!sessionID || sessionID->isEmpty() || !m_model.islandAgentSink())
        return;
    // The engine did not stop a turn the person stopped: its row says so,
    // and it is nothing to attend to.
    if (stopped)
        m_model.islandAgentSink()->markSessionStopped(*sessionID, qtTrId("Stopped"));
    else
        m_model.islandAgentSink()->markSessionFailed(*sessionID,
                                                     notTaken ? notTakenRowText() : failedRowText(),
                                                     std::nullopt, std::nullopt);
}

void ChatTurnRunner::withdrawConversationRequests(const QString &key)
{
    const OptionalString localID = key.startsWith(kPendingLocalPrefix)
            ? OptionalString(key.mid(kPendingLocalPrefix.size()))
            : std::nullopt;
    const OptionalString sessionID = m_model.resolveSessionID(key);
    if (sessionID && !sessionID->isEmpty())
        m_model.engineEvents()->clearSessionRequests(*sessionID, localID);
    else if (localID && !localID->isEmpty())
        m_model.engineEvents()->clearSessionRequests(*localID, std::nullopt);
}

void ChatTurnRunner::settleCutTurn(const QString &key, const OptionalString &sessionID)
{
    // What the turn asked the person went with it: no answer reaches a
    // request of a turn that is over, so its cards go (the conversation
    // read again shows what the engine kept of the call), its island row
    // and its sidebar row no longer wait for one, and Home stops counting it.
    withdrawConversationRequests(key);
    // Nor does its work plan go on: it reads as closed, as the plan of a
    // turn that ended before the engine finished it does.
    m_model.workPlans()->markWorkPlanLocallyClosed(sessionID);
}

void ChatTurnRunner::completeTurn(TurnContext &turn, const MessageReply &reply, bool visible,
                                  const std::optional<PendingTurnSession> &pendingSession,
                                  const QString &finalMessageID, const QString &body,
                                  const QList<ParsedCitation> &citations,
                                  const QString &replyAgentName)
{
    const QDateTime now = m_model.clock().now();
    const OptionalString replyAgent =
            reply.agent && !reply.agent->isEmpty() ? reply.agent : OptionalString();
    Message finalMessage =
            agentMessage(finalMessageID,
                         // The author id keeps the engine's name, as the turn's other rows do.
                         TurnRowAuthor {replyAgent.value_or(turn.agentAtSend.name.isEmpty()
                                                                    ? replyAgentName
                                                                    : turn.agentAtSend.name),
                                        replyAgentName,
                                        m_model.chatAgents()->agentAvatarURL(
                                                replyAgent, replyAgentName, turn.agentAtSend)},
                         body, now);
    finalMessage.channelID = turn.agentDisplayName();
    finalMessage.usage = reply.usage;

    if (visible) {
        QString mergedInto;
        bool merged = false;
        m_model.updateMessages([&](MessageList &messages) {
            mergedInto = messages.isEmpty() ? QString() : messages.constLast().id;
            merged = mergeFinalReply(messages, body, finalMessage, now);
        });
        if (!citations.isEmpty())
            m_host.setMessageCitations(merged ? mergedInto : finalMessageID, citations);
        m_model.setStreamingStatus(std::nullopt);
        m_streams.clearDeltaBuffer();
        m_model.requestScroll(QString::fromLatin1(m_model.scrollToBottomAnchor));
        m_model.saveInFlightState(turn.loopKey, true);
    }
    if (InFlightSessionState *const state = m_host.savedLiveState(turn.loopKey)) {
        commitFinalReplyToInFlightState(*state, body, reply, citations, finalMessage,
                                        finalMessageID);
        resetInFlightStreamState(*state, visible);
    }
    m_model.engineEvents()->noteStreamDoneSession(reply.sessionId);

    const QList<SessionMessage> records =
            sessionMessagesForTurn(turn.sentText, turn.localEcho.timestamp, reply.reply, now);
    // A window read after the engine stored the turn already holds it.
    if (!m_model.sessionWindows()->cachedWindowHoldsTurn(reply.sessionId, turn.requestAgentName,
                                                         records))
        m_model.sessionWindows()->appendToCachedSessionWindow(records, reply.sessionId,
                                                              turn.requestAgentName);
    m_model.scheduleCurrentSessionRefresh();

    if (pendingSession) {
        m_model.updatePendingSessions([&](PendingSessionList &sessions) {
            sessions.removeIf([&](const PendingSession &pending) {
                return pending.id == pendingSession->localID;
            });
        });
        StringSet running = m_model.runningPendingSessionIDs();
        running.remove(pendingSession->localID);
        m_model.setRunningPendingSessionIDs(std::move(running));
        m_streams.forgetSubmittedPendingSession(pendingSession->localID);
    }
    m_model.sessionIdentityRegistry()->unbindReal(reply.sessionId);

    QList<DaemonSession> sessions = m_model.sidebarSessions()->sidebarSessionPager().sessions;
    const OptionalString pendingTitle = pendingSession ? pendingSession->title : std::nullopt;
    if (const auto index = firstIndexByID(sessions, reply.sessionId)) {
        const DaemonSession row = sessions.takeAt(*index);
        m_model.replaceSidebarSessions(sessions);
        const QString title = resolvedSessionTitle(row.title, pendingTitle, turn.sentText);
        sessions.prepend(row.withTitleAndMessageCount(title, row.msgCount + records.size()));
        m_model.replaceSidebarSessions(sessions);
    } else if (sidebarAdmitsAgent(turn.agentAtSend.name)) {
        DaemonSession row;
        row.id = reply.sessionId;
        row.title = resolvedSessionTitle(std::nullopt, pendingTitle, turn.sentText);
        row.cwd = pendingSession ? pendingSession->cwd : std::nullopt;
        row.createdAt = now;
        row.updatedAt = now;
        row.msgCount = records.size();
        row.source = QStringLiteral("dadeziz");
        if (!turn.agentAtSend.id.isEmpty())
            row.agent = turn.agentAtSend.name;
        sessions.prepend(row);
        m_model.replaceSidebarSessions(sessions);
    }
    m_model.sidebarSessions()->scheduleSidebarHeadReconcile();
    m_model.refreshStreamingState(false);
    evaluateQueuedDraftDrain(turn.loopKey);
}

void ChatTurnRunner::failTurn(TurnContext &turn, std::exception_ptr error)
{
    std::optional<DaemonClientError> clientError;
    // Nothing listened on the engine's port: the message never left.
    bool nothingListened = false;
    QString description;
    try {
        std::rethrow_exception(error);
    } catch (const DaemonClientError &failure) {
        clientError = failure;
        description = failure.errorDescription();
    } catch (const DaemonTransportError &failure) {
        nothingListened = failure.networkError() == QNetworkReply::ConnectionRefusedError;
        description = failure.message();
    } catch (const std::exception &failure) {
        description = QString::fromUtf8(failure.what());
    } catch (...) {
        description = qtTrId("Unknown error");
    }

    const bool cancelled = m_streams.isCancelling(turn.token);
    if (const OptionalString cacheKey = m_streams.preparseCacheKeyFor(turn.token))
        m_model.markdownCache()->invalidate(*cacheKey);
    const bool currentToken = m_streams.isCurrentStreamToken(turn.loopKey, turn.token);
    const bool shown = isStreamForCurrentSession(turn.loopKey, turn.token);
    // Where the conversation's queue is drained from: a first turn's
    // conversation on screen moves from its pending key to the engine's as
    // the end (or the stop before it) reconciles it, and its queue with it.
    const bool queueOnScreen = isCurrentScopeKey(turn.loopKey)
            || (!turn.engineSessionID.isEmpty()
                && m_model.currentSessionID() == turn.engineSessionID);
    m_streams.clearCancelling(turn.token);
    const QDateTime now = m_model.clock().now();

    // A turn cut off (the stream broke, the engine went away) ends with a
    // marker after what it had streamed; a refused turn shows its banner.
    const bool refused = clientError
            && (clientError->errorCase() == DaemonClientError::Case::quotaExceeded
                || clientError->errorCase() == DaemonClientError::Case::creditsExhausted);
    // The engine answered the message with a refusal (it cannot keep it, it
    // is busy, it found it invalid) before the turn began: it took nothing,
    // so nothing of it may read as part of the conversation. The message
    // leaves the transcript, and the send says so (SendOutcome::notTaken).
    // So did an engine that was not there to take it (it had stopped, or was
    // starting again): the words would read as sent, and be gone from the
    // conversation once it is read again.
    const bool notTaken = !cancelled && !refused && !turn.streamOpened
            && ((clientError
                 && (clientError->errorCase() != DaemonClientError::Case::serverError
                     || clientError->status() > 399))
                || nothingListened);
    // Every failed turn that still owns its conversation marks its island row
    // failed, on screen or not; a stopped one too (its row must not stay
    // working).
    if (currentToken)
        markTurnIslandFailed(turn.loopKey, cancelled, notTaken);
    // The engine keeps a turn it broke off as far as it came (with the mark
    // of a stopped one when it could end it): the app remembers that this
    // one was cut, for the conversation read again, on screen or not, and
    // when (the engine took the message in between).
    const bool cut = !cancelled && !refused && turn.streamOpened;
    if (cut) {
        const OptionalString sessionID = m_model.resolveSessionID(turn.loopKey);
        if (sessionID && !sessionID->isEmpty() && !turn.sentText.trimmed().isEmpty())
            recordInterruptedTurn(m_model.defaults(), *sessionID, turn.sentText,
                                  turn.localEcho.timestamp, now);
        if (currentToken)
            settleCutTurn(turn.loopKey, sessionID);
    }
    if (shown) {
        const QString streamed = m_streams.deltaBuffer();
        m_model.updateMessages([&](MessageList &messages) {
            endTrailingToolBlock(messages, now);
            if (!cancelled && !refused && !notTaken)
                appendTurnEndMarker(messages, streamed,
                                    turnRowAuthor(turn.agentDisplayName(), turn.agentAtSend,
                                                  turn.agentAvatarURL),
                                    qtTrId("Interrupted"), now);
        });
        m_model.setIsSending(false);
        m_model.setIsStreamActive(false);
        m_model.setStreamingStatus(std::nullopt);
        m_streams.clearDeltaBuffer();
    }

    InFlightSessionState *state = nullptr;
    if (currentToken) {
        state = m_host.savedLiveState(turn.loopKey);
    }
    // A failure the user did not see is kept with its conversation.
    const auto keepOffScreen = [&](auto &&store) {
        if (!shown && !cancelled && state)
            store(*state);
    };

    bool rolledBack = false;
    if (clientError) {
        bool takenOut = false;
        switch (clientError->errorCase()) {
        case DaemonClientError::Case::quotaExceeded:
            if (shown)
                m_model.setQuotaError(clientError->quotaError());
            keepOffScreen([&](InFlightSessionState &s) {
                s.error = description;
                s.failure = error;
            });
            break;
        case DaemonClientError::Case::creditsExhausted: {
            const CreditsError credits = clientError->creditsError().value_or(CreditsError {});
            if (shown) {
                RetryTarget target {
                        m_model.currentSessionID(), m_model.currentPendingSessionLocalID(),
                        m_model.selectedAgent() ? m_model.selectedAgent()->id : QString(),
                        turn.loopKey, credits};
                QPointer<ChatTurnRunner> self(this);
                const TurnContext retried = turn;
                RetryAction retry = [self, retried, target]() -> QCoro::Task<> {
                    return retryIntoConversation(self, retried, target);
                };
                if (m_model.scheduleRetryAfterRefill(credits, std::move(retry))) {
                    m_model.setMessages(turn.snapshotMessages);
                    m_host.replaceMessageCitations(turn.snapshotCitations);
                    rolledBack = true;
                } else {
                    m_model.setCreditsError(credits);
                }
            }
            keepOffScreen([&](InFlightSessionState &s) { s.creditsError = credits; });
            break;
        }
        default:
            if (shown && notTaken)
                m_model.setFailure(description, notTakenPresentation(*clientError, description));
            else if (shown && !cancelled)
                m_model.setFailure(description, error);
            keepOffScreen([&](InFlightSessionState &s) {
                s.error = description;
                s.failure = error;
            });
            if (notTaken) {
                // Out of the transcript: the engine took nothing of it. The
                // words are the sender's to give back (the composer it was
                // typed in emptied itself as it sent).
                if (shown) {
                    m_model.setMessages(turn.snapshotMessages);
                    m_host.replaceMessageCitations(turn.snapshotCitations);
                }
                turn.notTaken = true;
                takenOut = true;
            }
            break;
        }
        // A refill retry sends the message again by itself.
        if (!cancelled && !rolledBack)
            turn.failure = error;
        if (state)
            state->resetStreamingFieldsReplacing(rolledBack || takenOut, turn.snapshotMessages,
                                                 turn.snapshotCitations);
        if (!cancelled)
            reconcilePendingSessionIfResolved(turn.loopKey);
        m_model.refreshStreamingState(false);
        refreshIsCancelling();
    } else {
        if (state && notTaken)
            state->resetStreamingFieldsReplacing(true, turn.snapshotMessages,
                                                 turn.snapshotCitations);
        else if (state)
            endTrailingToolBlock(state->messages, now);
        keepOffScreen([&](InFlightSessionState &s) {
            s.error = description;
            s.failure = error;
        });
        if (notTaken) {
            // Out of the transcript, as a refused message is; the sender
            // gives the words back.
            if (shown) {
                m_model.setMessages(turn.snapshotMessages);
                m_host.replaceMessageCitations(turn.snapshotCitations);
            }
            turn.notTaken = true;
        }
        if (!cancelled) {
            turn.failure = error;
            if (shown)
                m_model.setFailure(description, error);
            reconcilePendingSessionIfResolved(turn.loopKey);
        }
        if (notTaken) {
            // Out of the transcript, as a refused message is: the sender
            // gives the words back.
            if (shown) {
                m_model.setMessages(turn.snapshotMessages);
                m_host.replaceMessageCitations(turn.snapshotCitations);
            }
            if (state)
                state->resetStreamingFieldsReplacing(true, turn.snapshotMessages,
                                                     turn.snapshotCitations);
            turn.notTaken = true;
        }
        refreshIsCancelling();
    }
    // A message the engine did not take named nothing: the conversation it
    // was to begin keeps the name it had (the header and the sidebar would
    // otherwise show the refused words over the next message's turn).
    if (turn.notTaken && turn.namedPendingSession) {
        // Named copies: a lambda cannot capture a structured binding on
        // every compiler this builds with.
        const QString localID = turn.namedPendingSession->first;
        const QString before = turn.namedPendingSession->second;
        const QString given = firstCharacters(turn.displayText.trimmed(), 50);
        m_model.updatePendingSessions([&](PendingSessionList &sessions) {
            for (PendingSession &pending : sessions)
                if (pending.id == localID && pending.title == given)
                    pending.title = before;
        });
    }
    releaseMovedPendingBinding(turn);
    finalizeStream(turn.token, turn.candidateKeys);
    // The engine keeps a stopped turn as far as it came: reading it back
    // gives its messages the ids the engine addresses them by (Edit and
    // Retry need them) in place of the local ones. A stopped first turn has
    // by now moved its conversation on screen under the engine's id.
    const bool movedOnScreen = !turn.engineSessionID.isEmpty()
            && m_model.currentSessionID() == turn.engineSessionID
            && !m_model.currentPendingSessionLocalID();
    // So does a turn the engine was cut off in: what it kept of it can be
    // tried again or edited at once, as after a restart, with no need to wait
    // for the engine (its files are read directly).
    if ((cancelled || cut) && (shown || movedOnScreen) && m_model.currentSessionID()) {
        m_model.sessionWindows()->expectStoppedTurnReadBack(*m_model.currentSessionID());
        m_model.scheduleCurrentSessionRefresh();
    }
    // Stopped or failed, the turn has settled: what was queued behind it
    // goes now (or when its conversation is shown again), not after a turn
    // that will never end. A refill retry sends the message again, and its
    // own end drains the queue; a stop that freed the conversation at once
    // (the force send) has taken the queue itself.
    if (currentToken && !rolledBack)
        evaluateQueuedDraftDrain(queueOnScreen
                                         ? m_model.currentSessionScopeKey().value_or(turn.loopKey)
                                         : turn.loopKey,
                                 true);
}

QCoro::Task<> ChatTurnRunner::retryIntoConversation(QPointer<ChatTurnRunner> runner,
                                                    TurnContext turn, RetryTarget target)
{
    if (!runner)
        co_return;
    const bool stillCurrent = runner->m_model.currentSessionID() == target.sessionID
            && runner->m_model.currentPendingSessionLocalID() == target.pendingLocalID
            && runner->m_model.selectedAgent()
            && runner->m_model.selectedAgent()->id == target.agentID;
    if (!stillCurrent) {
        // The user moved on. Sending now would put the message into the
        // conversation on screen, and dropping it would lose what the user
        // wrote (the transcript was rolled back): it waits in its own
        // conversation's queue, with its attachments, and goes out when that
        // conversation is shown again.
        runner->queueForItsConversation(turn, target);
        co_return;
    }
    auto resending = resendMessageTask(runner, std::move(turn));
    co_await std::move(resending);
}

void ChatTurnRunner::queueForItsConversation(const TurnContext &turn, const RetryTarget &target)
{
    QueuedDraftMessage draft =
            QueuedDraftMessage::create(turn.sentText, turn.attachments, turn.contentBlocks,
                                       m_model.clock().now(), target.sessionID);
    m_model.updateQueuedDraftMessageStore([&](QueuedDraftStore &store) {
        QList<QueuedDraftMessage> items = store.items(target.key);
        items.append(std::move(draft));
        store.setItems(items, target.key);
    });
    m_model.queuedDraftDrainCoordinator().readySessionKeys.insert(target.key);
}

void ChatTurnRunner::refreshIsCancelling()
{
    m_model.setIsCancelling(
            m_streams.isCancelling(m_streams.tokenFor(m_model.currentSessionScopeKey())));
}

} // namespace vantor
