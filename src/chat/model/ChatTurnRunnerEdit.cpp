// Edit and resend: the user changes one of their stored messages, the
// transcript is cut after it and the engine regenerates the conversation from
// there as a stream of its own, applied to the transcript on screen, to the
// conversation's saved state and to the island.

#include "chat/model/ChatTurnRunner.h"

#include "chat/model/DaemonChatViewModel.h"

#include "chat/model/ChatComposerDrafts.h"
#include "chat/model/ChatQueuedDrafts.h"
#include "chat/model/ChatSessionWindows.h"
#include "chat/model/InterruptedTurns.h"

#include "chat/streaming/AgentFailureTexts.h"
#include "chat/transcript/ConversationReplyPrompt.h"
#include "design/markdown/MarkdownCache.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonWorkPlan.h"
#include "engine/streams/TurnStream.h"

#include <QPointer>

namespace vantor {

namespace {

bool isStreamCancellation(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const StreamCancelledError &) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

bool ChatTurnRunner::isDroppedWhileStopping(SSEEvent::Kind kind)
{
    switch (kind) {
    case SSEEvent::Kind::assistantText:
    // A step the engine sent before it heard the stop would stand after the
    // turn's "Stopped"; what the engine kept of it is read back once the
    // turn has ended.
    case SSEEvent::Kind::tool:
    case SSEEvent::Kind::approval:
    case SSEEvent::Kind::question:
    case SSEEvent::Kind::error:
    case SSEEvent::Kind::failure:
        return true;
    default:
        return false;
    }
}

bool ChatTurnRunner::isCancellationErrorText(const QString &message)
{
    return message.contains(u"context canceled");
}

void ChatTurnRunner::appendCappedDelta(InFlightSessionState &state, const QString &text)
{
    // Other code may have replaced or cleared the buffer since it was counted.
    if (state.deltaBuffer.size() != state.deltaBufferCountedLength
        || state.deltaBuffer.constData() != state.deltaBufferCountedData)
        state.deltaBufferBytes = TranscriptHelpers::utf8ByteCount(state.deltaBuffer);
    appendCappedText(text, state.deltaBuffer, state.deltaBufferBytes);
    state.deltaBufferCountedLength = state.deltaBuffer.size();
    state.deltaBufferCountedData = state.deltaBuffer.constData();
}

void ChatTurnRunner::applyFinalReply(InFlightSessionState &state, const QString &messageID,
                                     const Message &finalMessage,
                                     const QList<ParsedCitation> &citations, const QDateTime &now)
{
    endTrailingToolBlock(state.messages, now);
    const bool present = std::any_of(state.messages.cbegin(), state.messages.cend(),
                                     [&](const Message &m) { return m.id == messageID; });
    if (!present)
        state.messages.append(finalMessage);
    if (!citations.isEmpty())
        state.messageCitations.insert(messageID, citations);
}

TurnRowAuthor ChatTurnRunner::editRowAuthor(const EditStream &edit) const
{
    return {edit.agentName.value_or(QStringLiteral("edit")), edit.agentDisplayName,
            edit.agentAvatar};
}

// ---- Start.

QCoro::Task<> ChatTurnRunner::editMessageAndResend(Message message, QString newText)
{
    QCoro::Task<bool> editing = startEditAndResend(std::move(message), std::move(newText));
    co_await std::move(editing);
}

QCoro::Task<bool> ChatTurnRunner::startEditAndResend(Message message, QString newText)
{
    if (message.author.id != u"local" || !m_model.currentSessionID())
        co_return false;
    const QString sessionID = *m_model.currentSessionID();
    // Only messages read from the session's stored history carry the number
    // the engine knows them by.
    const std::optional<qint64> messageIndex = numberedSuffix(message.id, sessionID);
    if (!messageIndex)
        co_return false;
    if (const OptionalString key = m_model.currentSessionScopeKey();
        key && m_streams.hasActiveStream(*key))
        co_return false;

    const OptionalString agentName = m_model.activeAgentName();
    const bool textUnchanged = newText == message.content;
    const QString textToSend = ConversationReplyPrompt::compose(
            newText, message.conversationAnnotations.value_or(QList<ConversationAnnotation>()));
    const std::optional<QList<ContentBlockPayload>> contentBlocks =
            m_model.contentBlocksFromAttachments(message.attachments);
    const QUuid token = QUuid::createUuid();
    const OptionalString streamKey = m_model.currentSessionScopeKey();
    if (!streamKey)
        co_return false;

    EditStream edit;
    edit.message = message;
    edit.newText = newText;
    edit.sessionID = sessionID;
    edit.messageIndex = *messageIndex;
    edit.streamKey = *streamKey;
    edit.token = token;
    edit.agentName = agentName;
    edit.savedMessages = m_model.messages();
    edit.savedCitations = m_model.messageCitations();
    edit.startedAt = m_model.clock().now();
    edit.draftKey = m_model.currentDraftKey();

    m_streams.setStreamingToken(edit.streamKey, token);
    m_model.refreshRunningSessionIDs();

    const auto edited = std::find_if(m_model.messages().cbegin(), m_model.messages().cend(),
                                     [&](const Message &m) { return m.id == message.id; });
    if (edited != m_model.messages().cend()) {
        const qsizetype at = edited - m_model.messages().cbegin();
        m_model.updateMessages([&](MessageList &messages) {
            messages.resize(at + 1);
            if (textUnchanged)
                return;
            Message &replaced = messages[at];
            replaced.content = newText;
            replaced.usage.reset();
            replaced.toolBlock.reset();
        });
    }

    m_model.setIsSending(true);
    m_model.setIsStreamActive(true);
    m_model.setStreamingStatus(StreamingStatus {});
    m_streams.clearDeltaBuffer();
    if (m_model.error())
        m_model.setError(std::nullopt);
    m_model.saveInFlightState(edit.streamKey, true);
    m_model.refreshStreamingState(false);
    m_model.notifications()->updateIslandSession(edit.streamKey, agentName.value_or(QString()),
                                                 std::nullopt, std::nullopt,
                                                 firstLinePreview(newText, islandPreviewLimit));

    QPointer<ChatTurnRunner> self(this);
    std::shared_ptr<SSEEventStream> stream;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::shared_ptr<SSEEventStream>> opening = m_model.client().editMessageStream(
                sessionID, *messageIndex, textToSend, contentBlocks, agentName);
        stream = co_await std::move(opening);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return true;
    if (failure) {
        failEdit(edit, failure, false);
        endEdit(edit);
        co_return true;
    }
    // The stop of the conversation's turn reaches this stream too; a stop
    // asked for while the request was under way runs at once.
    std::weak_ptr<SSEEventStream> weakStream = stream;
    m_streams.registerStreamCancelHandle(token, [weakStream]() {
        if (const auto live = weakStream.lock())
            live->cancel();
    });
    // The name the reply is signed with ("Vantor" for the default agent):
    // rows of one turn under two names would show two headers until the
    // conversation is read again.
    edit.agentDisplayName = m_model.selectedAgent()
            ? m_model.chatAgents()->assistantDisplayName(std::nullopt, m_model.selectedAgent())
            : QStringLiteral("Agent");
    edit.agentAvatar = m_model.chatAgents()->agentAvatarURL(agentName, edit.agentDisplayName,
                                                            m_model.selectedAgent());

    while (true) {
        std::optional<SSEEvent> event;
        try {
            QCoro::Task<std::optional<SSEEvent>> reading = stream->next();
            event = co_await std::move(reading);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return true;
        if (failure) {
            failEdit(edit, failure, true);
            break;
        }
        // An end without a done event is a normal end here.
        if (!event)
            break;
        if (m_streams.isCancelling(token) && isDroppedWhileStopping(event->kind()))
            continue;
        if (const auto *failed = event->as<SSEEvent::Failure>()) {
            failEdit(edit, std::make_exception_ptr(failed->error), true);
            break;
        }
        if (const auto *done = event->as<SSEEvent::Done>()) {
            QCoro::Task<> finishing = applyEditDone(edit, done->reply);
            co_await std::move(finishing);
            if (!self)
                co_return true;
            continue;
        }
        applyEditEvent(edit, *event);
    }
    endEdit(edit);
    co_return true;
}

// ---- Events.

void ChatTurnRunner::applyEditEvent(EditStream &edit, const SSEEvent &event)
{
    const bool current = m_model.currentSessionScopeKey() == edit.streamKey;
    m_model.noteForegroundStreamEvent(edit.streamKey);
    // Looked up when used: a change on screen notifies observers, which may
    // touch the saved states.
    const auto savedState = [this, &edit]() -> InFlightSessionState * {
        return m_host.savedLiveState(edit.streamKey);
    };
    const QDateTime now = m_model.clock().now();

    switch (event.kind()) {
    case SSEEvent::Kind::tool: {
        const auto &tool = *event.as<SSEEvent::Tool>();
        if (tool.name == DaemonWorkPlan::setWorkPlanToolName)
            return;
        const ::vantor::ToolRunStatus status = toolRunStatusForEvent(tool.status, tool.isError);
        m_model.notifications()->updateIslandSession(
                edit.streamKey, edit.agentName.value_or(QString()), std::nullopt,
                toolActivityText(tool.name, tool.args));
        const TurnRowAuthor author = editRowAuthor(edit);
        const auto apply = [&](QList<Message> &messages) {
            applyToolEvent(messages, tool.name, status, tool.elapsed, tool.isError, tool.args,
                           tool.preview, tool.toolUseId, author, now);
        };
        if (current) {
            m_model.updateMessages(apply);
            m_model.requestScroll(scrollToBottom());
        }
        if (InFlightSessionState *state = savedState())
            apply(state->messages);
        return;
    }
    case SSEEvent::Kind::delta: {
        const QString &text = event.as<SSEEvent::Delta>()->text;
        if (current) {
            m_streams.appendDelta(text, [&] { return editRowAuthor(edit); });
            Q_EMIT m_model.streamedTextChanged();
        }
        if (InFlightSessionState *state = savedState())
            appendCappedDelta(*state, text);
        return;
    }
    case SSEEvent::Kind::assistantText: {
        const QString &text = event.as<SSEEvent::AssistantText>()->text;
        m_model.notifications()->updateIslandSession(edit.streamKey,
                                                     edit.agentName.value_or(QString()),
                                                     firstLinePreview(text, islandPreviewLimit));
        // Interim text of an edit is always authored "agent-edit".
        const TurnRowAuthor author {QStringLiteral("edit"), edit.agentDisplayName,
                                    edit.agentAvatar};
        if (current) {
            m_model.updateMessages(
                    [&](MessageList &messages) { appendPreamble(messages, text, author, now); });
            m_model.requestScroll(scrollToBottom());
        }
        if (InFlightSessionState *state = savedState())
            appendPreamble(state->messages, text, author, now);
        return;
    }
    case SSEEvent::Kind::approval:
    case SSEEvent::Kind::question: {
        const auto *approval = event.as<SSEEvent::Approval>();
        const auto *question = event.as<SSEEvent::Question>();
        const QString requestID = approval ? approval->requestID : question->requestID;
        const bool isNew =
                m_host.markRequestActive(approval ? ChatTurnRunnerHost::RequestTable::approvals
                                                  : ChatTurnRunnerHost::RequestTable::questions,
                                         requestID);
        m_model.withSessionKeyID(
                requestID, edit.streamKey, [&](const QString &request, const QString &rowID) {
                    if (approval)
                        m_model.engineEvents()->bindApprovalRequestRow(request, rowID);
                    else
                        m_model.engineEvents()->bindQuestionRequestRow(request, rowID);
                });
        const User author = cardAuthor(u"agent-" + edit.agentDisplayName, edit.agentDisplayName,
                                       edit.agentAvatar);
        const Message card = approval ? approvalCard(requestID, approval->tool, approval->args,
                                                     approval->flags, approval->tool, author, now)
                                      : questionCard(requestID, question->questions,
                                                     question->autoResolutionMs, author, now);
        // One card a request: the engine's global copy of it, which may have
        // come first, or an earlier event of the same request gives way to
        // this one, placed where the edit has come to and under its speaker.
        // Two would stand for one question, and the stored conversation read
        // after the edit could never match what is on screen.
        const auto place = [&](MessageList &messages) {
            messages.removeIf([&](const Message &shown) { return shown.id == card.id; });
            messages.append(card);
        };
        if (current) {
            m_model.updateMessages(place);
            m_model.requestScroll(scrollToBottom());
        }
        if (InFlightSessionState *state = savedState())
            place(state->messages);
        if (m_model.islandAgentSink()) {
            IslandInteractionRequest request;
            request.sessionID = edit.sessionID;
            request.title = edit.agentDisplayName;
            if (approval)
                request.interaction =
                        ApprovalInfo {requestID, approval->tool, approval->args, approval->flags};
            else
                request.interaction =
                        QuestionInfo {requestID, question->questions, question->autoResolutionMs};
            request.agent = edit.agentName.value_or(QString());
            request.authoritative = true;
            m_model.islandAgentSink()->presentInteraction(request);
        }
        if (isNew && m_model.isSessionInBackground(edit.sessionID)) {
            if (approval)
                postApprovalNotification(requestID, edit.agentDisplayName, approval->tool,
                                         edit.sessionID, edit.agentName);
            else
                postQuestionNotification(requestID, edit.agentDisplayName, question->questions,
                                         edit.sessionID, edit.agentName);
        }
        return;
    }
    case SSEEvent::Kind::error: {
        const QString &message = event.as<SSEEvent::ErrorText>()->message;
        if (releaseStreamToken(edit.streamKey, edit.token)) {
            m_host.clearInFlightStreaming(edit.streamKey);
            m_model.refreshStreamingState(false);
        }
        // A stopped edit keeps what it streamed and says nothing.
        if (isCancellationErrorText(message))
            return;
        if (current)
            m_model.setError(message);
        restoreEditTranscript(edit, current);
        return;
    }
    case SSEEvent::Kind::injectedCommitted:
        commitInjectedMessage(event.as<SSEEvent::InjectedCommitted>()->messageID, edit.streamKey,
                              edit.token);
        return;
    case SSEEvent::Kind::sessionStarted:
        if (current) {
            m_model.setCurrentSessionID(event.as<SSEEvent::SessionStarted>()->sessionID);
            m_model.setCurrentPendingSessionLocalID(std::nullopt);
        }
        return;
    case SSEEvent::Kind::failure:
    case SSEEvent::Kind::done:
        // The loop handles both.
        return;
    case SSEEvent::Kind::cloudAgent:
    case SSEEvent::Kind::cloudProgress:
    case SSEEvent::Kind::cloudPlan:
    case SSEEvent::Kind::injected:
        return;
    }
}

QCoro::Task<> ChatTurnRunner::applyEditDone(EditStream &edit, MessageReply reply)
{
    // Taken on arrival and kept across the markdown wait below.
    const bool current = m_model.currentSessionScopeKey() == edit.streamKey;
    m_model.noteForegroundStreamEvent(edit.streamKey);

    // The cached window of the session no longer matches its file.
    const QString cacheKey =
            m_model.sessionWindows()->cachedSessionWindowKey(edit.sessionID, edit.agentName);
    m_model.sessionWindows()->forgetWindow(cacheKey);

    const bool released = releaseStreamToken(edit.streamKey, edit.token);
    const SourcesParser::Result parsed = SourcesParser::parse(reply.reply);
    const QString finalID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!parsed.body.trimmed().isEmpty()) {
        if (!parsed.citations.isEmpty())
            m_host.setMessageCitations(finalID, parsed.citations);
        m_model.deliverables()->attachLiveDeliverables(finalID, reply.sessionId);
        if (!m_model.markdownCache()->parsed(finalID)) {
            QPointer<ChatTurnRunner> self(this);
            QList<MessageCacheEntry> entries;
            entries.append(MessageCacheEntry {finalID, parsed.body});
            QCoro::Task<> preparing = m_model.markdownCache()->prepare(std::move(entries));
            co_await std::move(preparing);
            if (!self)
                co_return;
        }
        const QString replyName =
                replyAgentName(reply.agent.value_or(QString()), m_model.selectedAgent());
        Message finalMessage;
        finalMessage.id = finalID;
        finalMessage.channelID = replyName;
        finalMessage.author = cardAuthor(u"agent-" + replyName, replyName,
                                         m_model.chatAgents()->agentAvatarURL(
                                                 reply.agent, replyName, m_model.selectedAgent()));
        finalMessage.content = parsed.body;
        finalMessage.usage = reply.usage;
        const QDateTime now = m_model.clock().now();
        finalMessage.timestamp = now;
        if (current) {
            m_model.updateMessages([&](MessageList &messages) {
                endTrailingToolBlock(messages, now);
                messages.append(finalMessage);
            });
            m_model.setStreamingStatus(std::nullopt);
            m_streams.clearDeltaBuffer();
            m_model.requestScroll(scrollToBottom());
        }
        if (InFlightSessionState *const state = m_host.savedLiveState(edit.streamKey))
            applyFinalReply(*state, finalID, finalMessage, parsed.citations, now);
    } else {
        const QDateTime now = m_model.clock().now();
        if (current) {
            m_model.updateMessages(
                    [&](MessageList &messages) { endTrailingToolBlock(messages, now); });
            m_model.setStreamingStatus(std::nullopt);
            m_streams.clearDeltaBuffer();
        }
        if (InFlightSessionState *const state = m_host.savedLiveState(edit.streamKey))
            endTrailingToolBlock(state->messages, now);
    }
    if (released)
        m_host.clearInFlightStreaming(edit.streamKey);
    if (!reply.sessionId.isEmpty()) {
        m_model.engineEvents()->noteStreamDoneSession(reply.sessionId);
        // The island row the edit set working finishes as a turn's does; left
        // alone it would stay working, counted as running, for good.
        if (m_model.islandAgentSink()) {
            const QString preview =
                    ChatNotifications::islandReplyPreview(reply.reply, islandDonePreviewLimit);
            if (reply.isPartial())
                m_model.islandAgentSink()->markSessionPartial(
                        reply.sessionId, preview,
                        localizedAgentPartialText(reply.failureCode,
                                                  EventTextHelpers::localized("island.row.partial",
                                                                              u"Partial result")),
                        edit.agentName, std::nullopt);
            else
                m_model.islandAgentSink()->markSessionDone(reply.sessionId, preview, edit.agentName,
                                                           std::nullopt);
        }
        m_model.sessionResultMarks()->recordSessionResult(
                reply.sessionId, current && m_model.isMessagesViewVisible(), reply.isPartial());
        postReplyNotification(reply);
    }
    m_model.scheduleCurrentSessionRefresh();
    m_model.sidebarSessions()->promoteSessionInSidebar(edit.sessionID,
                                                       edit.agentName.value_or(QString()));
}

// ---- Failure and end.

void ChatTurnRunner::restoreEditTranscript(const EditStream &edit, bool current)
{
    if (current) {
        m_model.setMessages(edit.savedMessages);
        m_host.replaceMessageCitations(edit.savedCitations);
    }
    // The engine never applied the cut and edited transcript: the saved
    // state must not keep it either.
    if (InFlightSessionState *const state = m_host.savedLiveState(edit.streamKey)) {
        state->messages = edit.savedMessages;
        state->messageCitations = edit.savedCitations;
    }
}

void ChatTurnRunner::endFailedEdit(const EditStream &edit, bool current, bool taken)
{
    const QDateTime now = m_model.clock().now();
    if (!taken) {
        restoreEditTranscript(edit, current);
        // The words the person typed into the editor go back where they can
        // be sent again (the editor closed as it sent them).
        if (edit.newText == edit.message.content)
            return;
        if (m_model.currentDraftKey() == edit.draftKey) {
            m_model.queuedDrafts()->restoreQueuedDraftsToComposer({QueuedDraftMessage::create(
                    edit.newText, {}, std::nullopt, now, edit.sessionID)});
        } else if (edit.draftKey) {
            const QString existing =
                    m_model.composerDrafts()->draftText(*edit.draftKey).value_or(QString());
            m_model.composerDrafts()->setDraftText(
                    QueuedDraftJoinPlanner::join({edit.newText}, existing), *edit.draftKey);
        }
        return;
    }
    // The engine took the edit and keeps it as far as it came, as it does a
    // turn it was cut off in: the conversation reads on as the engine holds
    // it, with the edited words and what came of them, not as before the
    // edit, and its message can be tried again at once.
    const auto end = [&](MessageList &messages, const QString &streamed) {
        endTrailingToolBlock(messages, now);
        appendTurnEndMarker(messages, streamed, editRowAuthor(edit), qtTrId("Interrupted"), now);
    };
    if (current) {
        const QString streamed = m_streams.deltaBuffer();
        m_model.updateMessages([&](MessageList &messages) { end(messages, streamed); });
        m_model.setStreamingStatus(std::nullopt);
        m_streams.clearDeltaBuffer();
    } else if (InFlightSessionState *const state = m_host.savedLiveState(edit.streamKey)) {
        end(state->messages, state->deltaBuffer);
    }
    recordInterruptedTurn(m_model.defaults(), edit.sessionID, edit.newText.trimmed(),
                          edit.startedAt, now);
    // As a turn sent afresh that the engine was cut off in.
    settleCutTurn(edit.streamKey, edit.sessionID);
    if (current) {
        m_model.sessionWindows()->expectStoppedTurnReadBack(edit.sessionID);
        m_model.scheduleCurrentSessionRefresh();
    }
}

void ChatTurnRunner::failEdit(EditStream &edit, std::exception_ptr error, bool taken)
{
    // A stopped edit ends silently (its island row says so as it ends).
    if (m_streams.isCancelling(edit.token) || isStreamCancellation(error))
        return;
    const bool current = m_model.currentSessionScopeKey() == edit.streamKey;
    // Its island row tells how it ended, as a sent turn's does.
    markTurnIslandFailed(edit.streamKey, false, !taken);
    const auto keepOffScreen = [&](const OptionalString &text,
                                   const std::optional<CreditsError> &credits) {
        InFlightSessionState *const state = m_host.savedLiveState(edit.streamKey);
        if (current || !state)
            return;
        if (text)
            state->error = text;
        if (credits)
            state->creditsError = credits;
    };
    try {
        std::rethrow_exception(error);
    } catch (const DaemonClientError &failure) {
        if (const auto &quota = failure.quotaError()) {
            if (current)
                m_model.setQuotaError(*quota);
            restoreEditTranscript(edit, current);
        } else if (const auto &credits = failure.creditsError()) {
            restoreEditTranscript(edit, current);
            keepOffScreen(std::nullopt, credits);
            if (current) {
                const CreditsError refused = *credits;
                QPointer<ChatTurnRunner> self(this);
                const Message message = edit.message;
                const QString newText = edit.newText;
                const EditRetryTarget target {edit.sessionID, edit.streamKey,
                                              m_model.currentDraftKey(), refused};
                RetryAction retry = [self, message, newText, target]() {
                    return retryEditAfterRefill(self, message, newText, target);
                };
                if (!m_model.scheduleRetryAfterRefill(refused, std::move(retry)))
                    m_model.setCreditsError(refused);
            }
        } else {
            if (current)
                m_model.setFailure(failure);
            keepOffScreen(failure.errorDescription(), std::nullopt);
            endFailedEdit(edit, current, taken);
        }
    } catch (const std::exception &failure) {
        if (current)
            m_model.setFailure(failure);
        keepOffScreen(describeError(failure), std::nullopt);
        endFailedEdit(edit, current, taken);
    } catch (...) {
        //: A message's edit failed without a reason.
        const QString text = qtTrId("Edit request failed");
        if (current)
            m_model.setError(text);
        keepOffScreen(text, std::nullopt);
        endFailedEdit(edit, current, taken);
    }
}

QCoro::Task<> ChatTurnRunner::retryEditAfterRefill(QPointer<ChatTurnRunner> runner, Message message,
                                                   QString newText, EditRetryTarget target)
{
    if (!runner)
        co_return;
    // The edit is started only in its own conversation: started anywhere
    // else it would be refused, and its refusal would land on the
    // conversation now on screen.
    if (runner->showsEditTarget(target)) {
        QCoro::Task<bool> editing = runner->startEditAndResend(message, newText);
        const bool started = co_await std::move(editing);
        if (started || !runner)
            co_return;
    }
    runner->keepRefusedEdit(newText, target);
}

bool ChatTurnRunner::showsEditTarget(const EditRetryTarget &target) const
{
    return m_model.currentSessionID() == target.sessionID
            && m_model.currentSessionScopeKey() == target.key;
}

void ChatTurnRunner::keepRefusedEdit(const QString &newText, const EditRetryTarget &target)
{
    // The transcript was rolled back to the stored message, so the edited
    // text lives nowhere else: it goes into the conversation's composer,
    // after anything the user had typed there, to be sent or edited again.
    // Repeating the edit unseen later would cut whatever the conversation
    // gained meanwhile.
    if (showsEditTarget(target)) {
        // The composer on screen holds its own copy of the draft.
        m_model.appendToComposer(newText);
        m_model.setCreditsError(target.credits);
        return;
    }
    const QString existing =
            m_model.composerDrafts()->draftText(target.draftKey).value_or(QString());
    if (existing.isEmpty() || !existing.endsWith(newText))
        m_model.composerDrafts()->setDraftText(
                ChatComposerDrafts::draftWithAddition(existing, newText), target.draftKey);
    // The refusal shows when the conversation is shown again, once.
    const InFlightSessionState *saved = m_host.savedLiveState(target.key);
    InFlightSessionState state = saved ? *saved : InFlightSessionState();
    state.creditsError = target.credits;
    m_model.savedLiveStates()->storeInFlightSessionState(target.key, std::move(state));
}

void ChatTurnRunner::endEdit(EditStream &edit)
{
    // An edit the person stopped finishes its island row as stopped.
    if (m_streams.isCancelling(edit.token))
        markTurnIslandFailed(edit.streamKey, true);
    m_streams.forgetStreamStop(edit.token);
    m_model.releaseStream(edit.streamKey, edit.token);
    refreshIsCancelling();
}

} // namespace vantor
