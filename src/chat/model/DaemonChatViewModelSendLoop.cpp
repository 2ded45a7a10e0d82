// The per-turn event loop: reads a turn's stream event by event, tests
// whether the turn still owns its conversation and whether that conversation
// is on screen, and folds each event into the shown transcript and into the
// conversation's saved state.

#include "chat/model/DaemonChatViewModel.h"

#include "chat/planners/StreamOwnershipPlanner.h"
#include "core/WindowProbe.h"
#include "design/markdown/MarkdownCache.h"
#include "engine/streams/TurnStream.h"

namespace vantor {

// Reads one event at a time from a turn's stream and hands it to dispatchTurnEvent, which
// refreshes the turn's owner and visible flags and routes the event to a handler. A false result,
// a read error or the end of the stream ends the loop. The end counts as success only once
// turn.doneReceived is set; otherwise the turn fails with PrematureStreamTerminationError. Text is
// folded into two places: the view's own members while the turn is visible, and the entry of
// m_inFlightSessionStates under turn.loopKey whenever one exists.
QCoro::Task<> DaemonChatViewModel::runTurnEventLoop(TurnContext &turn,
                                                    std::shared_ptr<SSEEventStream> stream)
{
    // A model that goes cancels its streams; the turn then only returns.
    QPointer<DaemonChatViewModel> self(this);
    while (true) {
        std::optional<SSEEvent> event;
        std::exception_ptr readError;
        try {
            auto reading = stream->next();
            event = co_await std::move(reading);
        } catch (...) {
            readError = std::current_exception();
        }
        // Tested before readError, because failTurn is a member call and the model may have been
        // destroyed while the read was suspended.
        if (!self)
            co_return;
        if (readError) {
            failTurn(turn, readError);
            co_return;
        }
        // No event means the stream ended. applyTurnError also sets doneReceived, so a stream that
        // closes after an error event is finalized here and not reported a second time as cut
        // short.
        if (!event) {
            if (turn.doneReceived) {
                releaseMovedPendingBinding(turn);
                finalizeStream(turn.token, turn.candidateKeys);
            } else {
                failTurn(turn, std::make_exception_ptr(PrematureStreamTerminationError()));
            }
            co_return;
        }
        auto dispatching = dispatchTurnEvent(turn, std::move(*event));
        const bool goOn = co_await std::move(dispatching);
        if (!self || !goOn)
            co_return;
    }
}

// Returns whether the loop reads on. Only a failure event, or the loss of the model during the
// done handling, gives false. A done event gives true, so the loop ends with the stream and not
// with the reply, and an event dropped while stopping gives true as well.
QCoro::Task<bool> DaemonChatViewModel::dispatchTurnEvent(TurnContext &turn, SSEEvent event)
{
    if (m_streamCancellationTracker.isCancelling(turn.token)
        && isDroppedWhileStopping(event.kind()))
        co_return true;

    // Worked out afresh for each event that passes the filter above, since the conversation may
    // get another stream, or the user may open another one, between two events. Visible implies
    // owner: a turn that owns its key while another key is on screen updates saved state only.
    turn.owner = isCurrentStreamToken(turn.loopKey, turn.token);
    const OptionalString currentKey = currentSessionScopeKey();
    turn.visible = turn.owner && currentKey && *currentKey == turn.loopKey;
    noteForegroundStreamEvent(turn.loopKey);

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
        // There is no owner test here because applyTurnError does its own: a turn that lost its
        // conversation must still record its failure and be marked as done.
        applyTurnError(turn, event.as<SSEEvent::ErrorText>()->message);
        break;
    case SSEEvent::Kind::failure:
        failTurn(turn, std::make_exception_ptr(event.as<SSEEvent::Failure>()->error));
        co_return false;
    case SSEEvent::Kind::done: {
        QPointer<DaemonChatViewModel> self(this);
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

// While a cloud delegation runs, the text is split into an activity line and the part that belongs
// to the reply. The shown buffer takes only the kept part; the saved state is given both the raw
// and the kept text.
void DaemonChatViewModel::applyTurnDelta(TurnContext &turn, const QString &text)
{
    std::optional<QString> activity;
    QString plain = text;
    if (m_streamingStatus && isCloudDelegationRunning(m_streamingStatus->toolStatuses)) {
        auto [line, kept] = splitDelegateProgress(text);
        activity = std::move(line);
        plain = std::move(kept);
    }
    if (turn.visible) {
        appendCappedText(plain, m_deltaBuffer, countedDeltaBufferBytes());
        noteDeltaBufferCounted();
        if (!hasDeltaBufferAuthor())
            setDeltaBufferAuthor(
                    turnRowAuthor(turn.agentDisplayName(), turn.agentAtSend, turn.agentAvatarURL));
        Q_EMIT streamedTextChanged();
        const qint64 now = clock().monotonicMs();
        // Only the activity line is throttled; the text is buffered and signalled for each visible
        // delta. The timestamp also moves when a delta carries no activity, so an activity that
        // follows within the interval is not shown.
        if (now - m_lastStreamingUIUpdate > streamingUIUpdateIntervalMs) {
            m_lastStreamingUIUpdate = now;
            if (activity) {
                if (m_streamingStatus && m_streamingStatus->activityLine != *activity) {
                    ++m_streamingStatusUpdateCount;
                    updateStreamingStatus([&](OptionalStreamingStatus &status) {
                        status->activityLine = *activity;
                    });
                }
                updateIslandSession(turn.loopKey, turn.islandAgentName(), activity);
            }
        }
        // The first visible delta turns the status active. The test keeps later deltas from
        // updating the status again for nothing.
        if (m_streamingStatus && !m_streamingStatus->isActive) {
            ++m_streamingStatusUpdateCount;
            updateStreamingStatus([](OptionalStreamingStatus &status) { status->isActive = true; });
        }
        // A pre-parse starts only for the turn that m_preparseStreamToken names, once a first tick
        // exists and more than preparseIntervalMs has passed since it. The cache key must be built
        // exactly as in applyTurnError, which invalidates the entry by the same string.
        if (StreamOwnershipPlanner::tokensMatch(turn.token, m_preparseStreamToken)
            && m_lastPreparseTick && now - *m_lastPreparseTick > preparseIntervalMs
            && !m_deltaBuffer.isEmpty() && m_preparseStreamKey) {
            m_lastPreparseTick = now;
            ++m_preparseStartCount;
            const QString cacheKey = u"streaming-" + *m_preparseStreamKey + u'-'
                    + m_preparseStreamToken->toString(QUuid::WithoutBraces);
            // Runs on its own; the loop does not wait for it.
            preparseMarkdown(cacheKey, m_deltaBuffer);
        }
    }
    // Outside the visible block on purpose: a conversation that is off screen keeps collecting its
    // text here.
    const auto state = m_inFlightSessionStates.find(turn.loopKey);
    if (state != m_inFlightSessionStates.end())
        applyDeltaToInFlightState(*state, text, plain);
}

// The island preview changes even when the turn is off screen. The text then goes to the shown
// transcript, the saved state or both, each under its own condition.
void DaemonChatViewModel::applyTurnAssistantText(TurnContext &turn, const QString &text)
{
    updateIslandSession(turn.loopKey, turn.islandAgentName(), firstLinePreview(text, 100));
    if (turn.visible) {
        const QDateTime now = clock().now();
        updateMessages([&](MessageList &messages) {
            appendPreamble(
                    messages, text,
                    turnRowAuthor(turn.agentDisplayName(), turn.agentAtSend, turn.agentAvatarURL),
                    now);
        });
        requestScroll(QString::fromLatin1(scrollToBottomAnchor));
    }
    const auto state = m_inFlightSessionStates.find(turn.loopKey);
    if (state != m_inFlightSessionStates.end())
        appendPreambleToInFlightState(*state, text, turn.agentDisplayName(), turn.agentAtSend);
}

void DaemonChatViewModel::applyTurnError(TurnContext &turn, const QString &message)
{
    if (StreamOwnershipPlanner::tokensMatch(turn.token, m_preparseStreamToken)
        && m_preparseStreamKey)
        m_markdownCache->invalidate(u"streaming-" + *m_preparseStreamKey + u'-'
                                    + m_preparseStreamToken->toString(QUuid::WithoutBraces));
    // Both answers depend on the token, so they are taken before releaseStreamToken gives it up
    // below.
    const bool owner = isCurrentStreamToken(turn.loopKey, turn.token);
    const bool shown = isStreamForCurrentSession(turn.loopKey, turn.token);
    const QDateTime now = clock().now();
    // A cancellation text is not a failure: it records no turn.failure, shows no error and skips
    // the pending session's reconcile. The streaming state is cleared all the same.
    const bool cancelled = isCancellationErrorText(message);
    if (!cancelled)
        turn.failure = std::make_exception_ptr(TurnErrorRecordError(message));
    if (owner)
        markTurnIslandFailed(turn.loopKey,
                             cancelled || m_streamCancellationTracker.isCancelling(turn.token));
    if (shown) {
        updateMessages([&](MessageList &messages) { endTrailingToolBlock(messages, now); });
        setStreamingStatus(std::nullopt);
        clearDeltaBuffer();
        if (!cancelled)
            setError(message);
    }
    // Tied to ownership and not to visibility, so a background conversation does not stay marked
    // as sending after its turn failed.
    if (owner) {
        const auto state = m_inFlightSessionStates.find(turn.loopKey);
        if (state != m_inFlightSessionStates.end()) {
            endTrailingToolBlock(state->messages, now);
            state->streamingStatus.reset();
            state->deltaBuffer.clear();
            state->isSending = false;
            state->isStreamActive = false;
        }
    }
    releaseStreamToken(turn.loopKey, turn.token);
    if (!cancelled)
        reconcilePendingSessionIfResolved(turn.loopKey);
    refreshStreamingState(false);
    turn.doneReceived = true;
}

} // namespace vantor
