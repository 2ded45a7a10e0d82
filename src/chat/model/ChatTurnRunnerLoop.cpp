// The per-turn event loop: reads a turn's stream event by event, tests
// whether the turn still owns its conversation and whether that conversation
// is on screen, and folds each event into the shown transcript and into the
// conversation's saved state.

#include "chat/model/ChatTurnRunner.h"

#include "chat/model/InterruptedTurns.h"

#include "chat/model/DaemonChatViewModel.h"

#include "chat/planners/StreamOwnershipPlanner.h"
#include "core/WindowProbe.h"
#include "design/markdown/MarkdownCache.h"
#include "engine/streams/TurnStream.h"

namespace vantor {

QCoro::Task<> ChatTurnRunner::runTurnEventLoop(TurnContext &turn,
                                               std::shared_ptr<SSEEventStream> stream)
{
    // A model that goes cancels its streams; the turn then only returns.
    QPointer<ChatTurnRunner> self(this);
    while (true) {
        std::optional<SSEEvent> event;
        std::exception_ptr readError;
        try {
            auto reading = stream->next();
            event = co_await std::move(reading);
        } catch (...) {
            readError = std::current_exception();
        }
        if (!self)
            co_return;
        if (readError) {
            failTurn(turn, readError);
            drainAfterTurnError(turn);
            co_return;
        }
        if (!event) {
            if (turn.doneReceived) {
                releaseMovedPendingBinding(turn);
                finalizeStream(turn.token, turn.candidateKeys);
            } else {
                failTurn(turn, std::make_exception_ptr(PrematureStreamTerminationError()));
            }
            drainAfterTurnError(turn);
            co_return;
        }
        auto dispatching = dispatchTurnEvent(turn, std::move(*event));
        const bool goOn = co_await std::move(dispatching);
        if (!self || !goOn)
            co_return;
    }
}

QCoro::Task<bool> ChatTurnRunner::dispatchTurnEvent(TurnContext &turn, SSEEvent event)
{
    if (m_streams.isCancelling(turn.token) && isDroppedWhileStopping(event.kind()))
        co_return true;

    turn.owner = m_streams.isCurrentStreamToken(turn.loopKey, turn.token);
    const OptionalString currentKey = m_model.currentSessionScopeKey();
    turn.visible = turn.owner && currentKey && *currentKey == turn.loopKey;
    m_model.noteForegroundStreamEvent(turn.loopKey);

    switch (event.kind()) {
    case SSEEvent::Kind::tool:
        if (turn.owner)
            handleTurnToolEvent(turn, *event.as<SSEEvent::Tool>());
        break;
    case SSEEvent::Kind::delta:
        if (windowprobe::enabled())
            windowprobe::mark("delta",
                              QByteArray::number(event.as<SSEEvent::Delta>()->text.size()));
        if (turn.owner)
            applyTurnDelta(turn, event.as<SSEEvent::Delta>()->text);
        break;
    case SSEEvent::Kind::assistantText:
        if (turn.owner)
            applyTurnAssistantText(turn, event.as<SSEEvent::AssistantText>()->text);
        break;
    case SSEEvent::Kind::approval:
        if (turn.owner)
            handleTurnApprovalEvent(turn, *event.as<SSEEvent::Approval>());
        break;
    case SSEEvent::Kind::question:
        if (turn.owner)
            handleTurnQuestionEvent(turn, *event.as<SSEEvent::Question>());
        break;
    case SSEEvent::Kind::error:
        applyTurnError(turn, event.as<SSEEvent::ErrorText>()->message);
        break;
    case SSEEvent::Kind::failure:
        failTurn(turn, std::make_exception_ptr(event.as<SSEEvent::Failure>()->error));
        co_return false;
    case SSEEvent::Kind::done: {
        QPointer<ChatTurnRunner> self(this);
        MessageReply reply = event.as<SSEEvent::Done>()->reply;
        auto handling = handleTurnDone(turn, std::move(reply));
        co_await std::move(handling);
        if (!self)
            co_return false;
        break;
    }
    case SSEEvent::Kind::injectedCommitted:
        commitInjectedMessage(event.as<SSEEvent::InjectedCommitted>()->messageID, turn.loopKey,
                              turn.token);
        break;
    case SSEEvent::Kind::sessionStarted:
        handleTurnSessionStarted(turn, event.as<SSEEvent::SessionStarted>()->sessionID);
        break;
    case SSEEvent::Kind::cloudAgent:
        if (turn.owner)
            handleTurnCloudAgentEvent(turn, *event.as<SSEEvent::CloudAgent>());
        break;
    case SSEEvent::Kind::cloudProgress:
        if (turn.owner)
            handleTurnCloudProgressEvent(turn, *event.as<SSEEvent::CloudProgress>());
        break;
    case SSEEvent::Kind::cloudPlan:
        if (turn.owner)
            handleTurnCloudPlanEvent(turn, *event.as<SSEEvent::CloudPlan>());
        break;
    case SSEEvent::Kind::injected:
        break;
    }
    co_return true;
}

void ChatTurnRunner::applyTurnDelta(TurnContext &turn, const QString &text)
{
    std::optional<QString> activity;
    QString plain = text;
    if (m_model.streamingStatus()
        && isCloudDelegationRunning(m_model.streamingStatus()->toolStatuses)) {
        auto [line, kept] = splitDelegateProgress(text);
        activity = std::move(line);
        plain = std::move(kept);
    }
    if (turn.visible) {
        m_streams.appendDelta(plain, [&] {
            return turnRowAuthor(turn.agentDisplayName(), turn.agentAtSend, turn.agentAvatarURL);
        });
        Q_EMIT m_model.streamedTextChanged();
        const qint64 now = m_model.clock().monotonicMs();
        if (m_streams.takeStreamingStatusTick(now)) {
            if (activity) {
                if (m_model.streamingStatus()
                    && m_model.streamingStatus()->activityLine != *activity) {
                    m_streams.noteStreamingStatusUpdate();
                    m_model.updateStreamingStatus([&](OptionalStreamingStatus &status) {
                        status->activityLine = *activity;
                    });
                }
                m_model.notifications()->updateIslandSession(turn.loopKey, turn.islandAgentName(),
                                                             activity);
            }
        }
        if (m_model.streamingStatus() && !m_model.streamingStatus()->isActive) {
            m_streams.noteStreamingStatusUpdate();
            m_model.updateStreamingStatus(
                    [](OptionalStreamingStatus &status) { status->isActive = true; });
        }
        // Runs on its own; the loop does not wait for it.
        if (const OptionalString cacheKey = m_streams.takePreparseTick(turn.token, now))
            m_host.preparseMarkdown(*cacheKey, m_streams.deltaBuffer());
    }
    InFlightSessionState *const state = m_host.savedLiveState(turn.loopKey);
    if (state)
        applyDeltaToInFlightState(*state, text, plain);
}

void ChatTurnRunner::applyTurnAssistantText(TurnContext &turn, const QString &text)
{
    m_model.notifications()->updateIslandSession(turn.loopKey, turn.islandAgentName(),
                                                 firstLinePreview(text, 100));
    if (turn.visible) {
        const QDateTime now = m_model.clock().now();
        m_model.updateMessages([&](MessageList &messages) {
            appendPreamble(
                    messages, text,
                    turnRowAuthor(turn.agentDisplayName(), turn.agentAtSend, turn.agentAvatarURL),
                    now);
        });
        m_model.requestScroll(QString::fromLatin1(m_model.scrollToBottomAnchor));
    }
    InFlightSessionState *const state = m_host.savedLiveState(turn.loopKey);
    if (state)
        appendPreambleToInFlightState(*state, text, turn.agentDisplayName(), turn.agentAtSend);
}

void ChatTurnRunner::applyTurnError(TurnContext &turn, const QString &message)
{
    if (const OptionalString cacheKey = m_streams.preparseCacheKeyFor(turn.token))
        m_model.markdownCache()->invalidate(*cacheKey);
    const bool owner = m_streams.isCurrentStreamToken(turn.loopKey, turn.token);
    const bool shown = isStreamForCurrentSession(turn.loopKey, turn.token);
    const QDateTime now = m_model.clock().now();
    const bool cancelled = isCancellationErrorText(message);
    if (!cancelled)
        turn.failure = std::make_exception_ptr(TurnErrorRecordError(message));
    if (owner)
        markTurnIslandFailed(turn.loopKey, cancelled || m_streams.isCancelling(turn.token));
    // The token goes below, so the stream's end no longer finds the turn
    // owning its conversation: it is told here that the queue may go.
    if (owner && !cancelled)
        turn.endedWithError = true;
    // The turn the engine ended with its reason did not finish: it says so
    // where it ended, as a turn cut off does, also once the reason's banner
    // has gone and when the conversation is read again.
    const bool marked = owner && !cancelled && !m_streams.isCancelling(turn.token);
    const TurnRowAuthor author =
            turnRowAuthor(turn.agentDisplayName(), turn.agentAtSend, turn.agentAvatarURL);
    if (shown) {
        const QString streamed = m_streams.deltaBuffer();
        m_model.updateMessages([&](MessageList &messages) {
            endTrailingToolBlock(messages, now);
            if (marked)
                appendTurnEndMarker(messages, streamed, author, qtTrId("Interrupted"), now);
        });
        m_model.setStreamingStatus(std::nullopt);
        m_streams.clearDeltaBuffer();
        if (!cancelled)
            m_model.setError(message);
    }
    if (marked) {
        // Nor does anything it asked wait any longer.
        withdrawConversationRequests(turn.loopKey);
        const OptionalString sessionID = m_model.resolveSessionID(turn.loopKey);
        if (sessionID && !sessionID->isEmpty() && !turn.sentText.trimmed().isEmpty())
            recordInterruptedTurn(m_model.defaults(), *sessionID, turn.sentText,
                                  turn.localEcho.timestamp, now);
    }
    if (owner) {
        InFlightSessionState *const state = m_host.savedLiveState(turn.loopKey);
        if (state) {
            if (!shown && marked)
                appendTurnEndMarker(state->messages, state->deltaBuffer, author,
                                    qtTrId("Interrupted"), now);
            endTrailingToolBlock(state->messages, now);
            state->streamingStatus.reset();
            state->deltaBuffer.clear();
            state->isSending = false;
            state->isStreamActive = false;
        }
    }
    // Where the conversation's queue is drained from: a first turn's
    // conversation on screen moves to the engine's key as it is reconciled.
    const bool queueOnScreen = isCurrentScopeKey(turn.loopKey)
            || (!turn.engineSessionID.isEmpty()
                && m_model.currentSessionID() == turn.engineSessionID);
    releaseStreamToken(turn.loopKey, turn.token);
    if (!cancelled)
        reconcilePendingSessionIfResolved(turn.loopKey);
    m_model.refreshStreamingState(false);
    turn.doneReceived = true;
    if (cancelled || !owner)
        return;
    // The turn is over, and so is its work plan, whatever step it was at.
    m_model.workPlans()->markWorkPlanLocallyClosed(m_model.resolveSessionID(turn.loopKey));
    // The engine ended the turn with its reason, and keeps it as far as it
    // came: read back as it kept it, its message can be tried again or
    // edited at once, as after a restart; and the turn has settled, so what
    // was queued behind it goes now.
    if (shown && m_model.currentSessionID()) {
        m_model.sessionWindows()->expectStoppedTurnReadBack(*m_model.currentSessionID());
        m_model.scheduleCurrentSessionRefresh();
    }
    evaluateQueuedDraftDrain(queueOnScreen ? m_model.currentSessionScopeKey().value_or(turn.loopKey)
                                           : turn.loopKey,
                             true);
}

void ChatTurnRunner::drainAfterTurnError(TurnContext &turn)
{
    // Failed, the turn has settled: the queue behind it does not wait for a
    // turn that will never end (the drafts injected into it are retracted
    // first, as after a stop).
    if (!turn.endedWithError)
        return;
    turn.endedWithError = false;
    evaluateQueuedDraftDrain(turn.loopKey, true);
}

} // namespace vantor
