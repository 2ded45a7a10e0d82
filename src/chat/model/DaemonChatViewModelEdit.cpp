// Edit and resend: the user changes one of their stored messages, the
// transcript is cut after it and the engine regenerates the conversation from
// there as a stream of its own, applied to the transcript on screen, to the
// conversation's saved state and to the island.

#include "chat/model/DaemonChatViewModel.h"

#include "chat/streaming/AgentFailureTexts.h"
#include "chat/transcript/ConversationReplyPrompt.h"
#include "design/markdown/MarkdownCache.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonWorkPlan.h"
#include "engine/streams/TurnStream.h"

#include <QPointer>

namespace vantor {

namespace {

QString scrollToBottom()
{
    return QString::fromLatin1(DaemonChatViewModel::scrollToBottomAnchor);
}

// Rethrowing is the only standard way to look at the type inside an exception_ptr. The pointer
// must not be null, as rethrowing a null one is undefined; callers pass a caught or freshly made
// exception.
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

// Once a stop is requested, new text, cards and errors are no longer wanted. Tool rows, deltas and
// the done event still pass, so a reply that finishes despite the stop is applied in full.
bool DaemonChatViewModel::isDroppedWhileStopping(SSEEvent::Kind kind)
{
    switch (kind) {
    case SSEEvent::Kind::assistantText:
    case SSEEvent::Kind::approval:
    case SSEEvent::Kind::question:
    case SSEEvent::Kind::error:
    case SSEEvent::Kind::failure:
        return true;
    default:
        return false;
    }
}

// The match is a case-sensitive search anywhere in the text, so "stream: context canceled" counts,
// while "Context canceled" does not.
bool DaemonChatViewModel::isCancellationErrorText(const QString &message)
{
    return message.contains(u"context canceled");
}

// The byte count is cached beside the buffer so that a long stream is not measured again for each
// delta. The cached count is trusted only while both length and data pointer are those noted after
// the last append; otherwise the buffer is counted afresh. The two notes must be renewed after the
// append, which can change both.
void DaemonChatViewModel::appendCappedDelta(InFlightSessionState &state, const QString &text)
{
    // Other code may have replaced or cleared the buffer since it was counted.
    if (state.deltaBuffer.size() != state.deltaBufferCountedLength
        || state.deltaBuffer.constData() != state.deltaBufferCountedData)
        state.deltaBufferBytes = TranscriptHelpers::utf8ByteCount(state.deltaBuffer);
    appendCappedText(text, state.deltaBuffer, state.deltaBufferBytes);
    state.deltaBufferCountedLength = state.deltaBuffer.size();
    state.deltaBufferCountedData = state.deltaBuffer.constData();
}

// The tool block has to be ended before the reply is appended, because it is found as the trailing
// one. The row is added only if no message has this ID, so a saved state that already holds the
// reply does not get it twice; the citations are stored in either case.
void DaemonChatViewModel::applyFinalReply(InFlightSessionState &state, const QString &messageID,
                                          const Message &finalMessage,
                                          const QList<ParsedCitation> &citations,
                                          const QDateTime &now)
{
    endTrailingToolBlock(state.messages, now);
    const bool present = std::any_of(state.messages.cbegin(), state.messages.cend(),
                                     [&](const Message &m) { return m.id == messageID; });
    if (!present)
        state.messages.append(finalMessage);
    if (!citations.isEmpty())
        state.messageCitations.insert(messageID, citations);
}

// The display name and avatar are filled in only after the stream has opened, so this is meant for
// the events read from it.
TurnRowAuthor DaemonChatViewModel::editRowAuthor(const EditStream &edit) const
{
    return {edit.agentName.value_or(QStringLiteral("edit")), edit.agentDisplayName,
            edit.agentAvatar};
}

// ---- Start.

QCoro::Task<> DaemonChatViewModel::editMessageAndResend(Message message, QString newText)
{
    QCoro::Task<bool> editing = startEditAndResend(std::move(message), std::move(newText));
    co_await std::move(editing);
}

// False means the edit was refused before anything in the model changed. True means it was
// started, even if it then failed, was stopped or outlived the model. retryEditAfterRefill relies
// on this: it keeps the user's text only on false.
QCoro::Task<bool> DaemonChatViewModel::startEditAndResend(Message message, QString newText)
{
    if (message.author.id != u"local" || !m_currentSessionID)
        co_return false;
    const QString sessionID = *m_currentSessionID;
    // Only messages read from the session's stored history carry the number
    // the engine knows them by.
    const std::optional<qint64> messageIndex = numberedSuffix(message.id, sessionID);
    if (!messageIndex)
        co_return false;
    if (const OptionalString key = currentSessionScopeKey(); key && hasActiveStream(*key))
        co_return false;

    // Everything the request needs is gathered before the transcript is touched. The engine gets
    // the new text composed with the message's annotations, while the row on screen gets the plain
    // new text.
    const OptionalString agentName = activeAgentName();
    const bool textUnchanged = newText == message.content;
    const QString textToSend = ConversationReplyPrompt::compose(
            newText, message.conversationAnnotations.value_or(QList<ConversationAnnotation>()));
    const std::optional<QList<ContentBlockPayload>> contentBlocks =
            contentBlocksFromAttachments(message.attachments);
    const QUuid token = QUuid::createUuid();
    const OptionalString streamKey = currentSessionScopeKey();
    if (!streamKey)
        co_return false;

    // The key, token and unedited transcript are fixed here for the whole stream. Later steps
    // compare the conversation on screen with this key, as the user may switch while the edit
    // runs. The saved copies must be taken before the cut below, since a failed edit is rolled
    // back to them.
    EditStream edit;
    edit.message = message;
    edit.newText = newText;
    edit.sessionID = sessionID;
    edit.messageIndex = *messageIndex;
    edit.streamKey = *streamKey;
    edit.token = token;
    edit.agentName = agentName;
    edit.savedMessages = m_messages;
    edit.savedCitations = m_messageCitations;

    setStreamingToken(edit.streamKey, token);
    refreshRunningSessionIDs();

    const auto edited = std::find_if(m_messages.cbegin(), m_messages.cend(),
                                     [&](const Message &m) { return m.id == message.id; });
    if (edited != m_messages.cend()) {
        const qsizetype at = edited - m_messages.cbegin();
        // Everything after the edited message goes: with six messages and the third one edited, at
        // is 2 and three remain. If the text is unchanged, the row keeps its usage and tool block;
        // otherwise both belong to the old text and are reset.
        updateMessages([&](MessageList &messages) {
            messages.resize(at + 1);
            if (textUnchanged)
                return;
            Message &replaced = messages[at];
            replaced.content = newText;
            replaced.usage.reset();
            replaced.toolBlock.reset();
        });
    }

    setIsSending(true);
    m_isStreamActive = true;
    setStreamingStatus(StreamingStatus {});
    clearDeltaBuffer();
    if (m_error)
        setError(std::nullopt);
    // The state is saved after the cut and the cleared buffer, so the saved conversation starts
    // from the same point as the one on screen. From here on events are applied to both.
    saveInFlightState(edit.streamKey, true);
    refreshStreamingState(false);
    updateIslandSession(edit.streamKey, agentName.value_or(QString()), std::nullopt, std::nullopt,
                        firstLinePreview(newText, islandPreviewLimit));

    // The model can be destroyed during any await below. The exception is therefore only stored in
    // the handler, and self is tested before failEdit or any member is used.
    QPointer<DaemonChatViewModel> self(this);
    std::shared_ptr<SSEEventStream> stream;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::shared_ptr<SSEEventStream>> opening = m_client->editMessageStream(
                sessionID, *messageIndex, textToSend, contentBlocks, agentName);
        stream = co_await std::move(opening);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return true;
    if (failure) {
        failEdit(edit, failure);
        endEdit(edit);
        co_return true;
    }
    // The stop of the conversation's turn reaches this stream too; a stop
    // asked for while the request was under way runs at once.
    std::weak_ptr<SSEEventStream> weakStream = stream;
    registerStreamCancelHandle(token, [weakStream]() {
        if (const auto live = weakStream.lock())
            live->cancel();
    });
    // The name the reply is signed with ("Vantor" for the default agent):
    // rows of one turn under two names would show two headers until the
    // conversation is read again.
    edit.agentDisplayName = m_selectedAgent ? assistantDisplayName(std::nullopt, m_selectedAgent)
                                            : QStringLiteral("Agent");
    edit.agentAvatar = agentAvatarURL(agentName, edit.agentDisplayName, m_selectedAgent);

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
            failEdit(edit, failure);
            break;
        }
        // An end without a done event is a normal end here.
        if (!event)
            break;
        // A dropped event only skips to the next read. The loop goes on until the stream ends, so
        // the closing events of a stopped edit are still seen.
        if (m_streamCancellationTracker.isCancelling(token)
            && isDroppedWhileStopping(event->kind()))
            continue;
        // A failure carried as an event takes the same path as one thrown by the read, so both get
        // the same rollback and messages.
        if (const auto *failed = event->as<SSEEvent::Failure>()) {
            failEdit(edit, std::make_exception_ptr(failed->error));
            break;
        }
        // Reading continues after the reply is applied; the end of the stream is what leads to
        // endEdit.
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

void DaemonChatViewModel::applyEditEvent(EditStream &edit, const SSEEvent &event)
{
    // Each event may have two destinations: the transcript on screen, if this conversation is the
    // one shown, and its saved state, if there is one. Updating the saved state even while the
    // conversation is shown lets the user leave and come back without losing rows.
    const bool current = currentSessionScopeKey() == edit.streamKey;
    noteForegroundStreamEvent(edit.streamKey);
    // Looked up when used: a change on screen notifies observers, which may
    // touch the saved states.
    const auto savedState = [this, &edit]() -> InFlightSessionState * {
        const auto state = m_inFlightSessionStates.find(edit.streamKey);
        return state == m_inFlightSessionStates.end() ? nullptr : &*state;
    };
    const QDateTime now = clock().now();

    switch (event.kind()) {
    case SSEEvent::Kind::tool: {
        const auto &tool = *event.as<SSEEvent::Tool>();
        // The work plan tool gets no row in the transcript and no island activity.
        if (tool.name == DaemonWorkPlan::setWorkPlanToolName)
            return;
        const ::vantor::ToolRunStatus status = toolRunStatusForEvent(tool.status, tool.isError);
        updateIslandSession(edit.streamKey, edit.agentName.value_or(QString()), std::nullopt,
                            activityText(tool.name, tool.args));
        const TurnRowAuthor author = editRowAuthor(edit);
        // One function serves both lists, with the same author and time, so the row on screen and
        // the saved row cannot differ.
        const auto apply = [&](QList<Message> &messages) {
            applyToolEvent(messages, tool.name, status, tool.elapsed, tool.isError, tool.args,
                           tool.preview, tool.toolUseId, author, now);
        };
        if (current) {
            updateMessages(apply);
            requestScroll(scrollToBottom());
        }
        if (InFlightSessionState *state = savedState())
            apply(state->messages);
        return;
    }
    case SSEEvent::Kind::delta: {
        const QString &text = event.as<SSEEvent::Delta>()->text;
        // Streamed text collects in a buffer and is not yet a message row. The author is set by
        // the first delta that finds none and kept for those that follow.
        if (current) {
            appendCappedText(text, m_deltaBuffer, countedDeltaBufferBytes());
            noteDeltaBufferCounted();
            if (!hasDeltaBufferAuthor())
                setDeltaBufferAuthor(editRowAuthor(edit));
            Q_EMIT streamedTextChanged();
        }
        if (InFlightSessionState *state = savedState())
            appendCappedDelta(*state, text);
        return;
    }
    case SSEEvent::Kind::assistantText: {
        const QString &text = event.as<SSEEvent::AssistantText>()->text;
        updateIslandSession(edit.streamKey, edit.agentName.value_or(QString()),
                            firstLinePreview(text, islandPreviewLimit));
        // Interim text of an edit is always authored "agent-edit".
        const TurnRowAuthor author {QStringLiteral("edit"), edit.agentDisplayName,
                                    edit.agentAvatar};
        if (current) {
            updateMessages(
                    [&](MessageList &messages) { appendPreamble(messages, text, author, now); });
            requestScroll(scrollToBottom());
        }
        if (InFlightSessionState *state = savedState())
            appendPreamble(state->messages, text, author, now);
        return;
    }
    case SSEEvent::Kind::approval:
    case SSEEvent::Kind::question: {
        // Exactly one of the two pointers is set, depending on the kind, and the rest of the
        // branch chooses by approval.
        const auto *approval = event.as<SSEEvent::Approval>();
        const auto *question = event.as<SSEEvent::Question>();
        const QString requestID = approval ? approval->requestID : question->requestID;
        StringSet &active = approval ? m_activeRequestIDs : m_activeQuestionRequestIDs;
        // This must be read before the insert, after which contains would be true for every
        // request. A request ID that arrives again therefore posts no second notification.
        const bool isNew = !active.contains(requestID);
        active.insert(requestID);
        withSessionKeyID(requestID, edit.streamKey,
                         [&](const QString &request, const QString &rowID) {
                             if (approval)
                                 bindApprovalRequestRow(request, rowID);
                             else
                                 bindQuestionRequestRow(request, rowID);
                         });
        const User author = cardAuthor(u"agent-" + edit.agentDisplayName, edit.agentDisplayName,
                                       edit.agentAvatar);
        const Message card = approval ? approvalCard(requestID, approval->tool, approval->args,
                                                     approval->flags, approval->tool, author, now)
                                      : questionCard(requestID, question->questions,
                                                     question->autoResolutionMs, author, now);
        if (current) {
            updateMessages([&](MessageList &messages) { messages.append(card); });
            requestScroll(scrollToBottom());
        }
        if (InFlightSessionState *state = savedState())
            state->messages.append(card);
        if (m_islandAgentSink) {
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
            m_islandAgentSink->presentInteraction(request);
        }
        if (isNew && isSessionInBackground(edit.sessionID)) {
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
        // The streaming state is cleared only if the release reports success. This comes before
        // the cancellation test, so a stopped edit gives up its token too.
        if (releaseStreamToken(edit.streamKey, edit.token)) {
            clearInFlightStreaming(edit.streamKey);
            refreshStreamingState(false);
        }
        // A stopped edit keeps what it streamed and says nothing.
        if (isCancellationErrorText(message))
            return;
        if (current)
            setError(message);
        // An engine error rolls both transcripts back to the messages from before the edit. The
        // text is shown only if the conversation is on screen.
        restoreEditTranscript(edit, current);
        return;
    }
    case SSEEvent::Kind::injectedCommitted:
        commitInjectedMessage(event.as<SSEEvent::InjectedCommitted>()->messageID, edit.streamKey,
                              edit.token);
        return;
    case SSEEvent::Kind::sessionStarted:
        // These setters change the conversation on screen, so the event is ignored when another
        // one is shown. Once the session has a real ID, the pending local one is dropped.
        if (current) {
            setCurrentSessionID(event.as<SSEEvent::SessionStarted>()->sessionID);
            setCurrentPendingSessionLocalID(std::nullopt);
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

// The reply becomes a new row under a fresh ID, on screen and in the saved state. If nothing but
// blank text remains once the sources are parsed out, no row is added, but the tool block is still
// ended. The island, results and notifications are handled only if the reply names a session.
QCoro::Task<> DaemonChatViewModel::applyEditDone(EditStream &edit, MessageReply reply)
{
    // Taken on arrival and kept across the markdown wait below.
    const bool current = currentSessionScopeKey() == edit.streamKey;
    noteForegroundStreamEvent(edit.streamKey);

    // The cached window of the session no longer matches its file.
    const QString cacheKey = cachedSessionWindowKey(edit.sessionID, edit.agentName);
    m_sessionWindows->forgetWindow(cacheKey);

    // The token is released on arrival, before the markdown wait, and the answer is kept: the
    // saved streaming state is cleared only further down, when the final row is in place.
    const bool released = releaseStreamToken(edit.streamKey, edit.token);
    const SourcesParser::Result parsed = SourcesParser::parse(reply.reply);
    const QString finalID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!parsed.body.trimmed().isEmpty()) {
        if (!parsed.citations.isEmpty())
            m_messageCitations.insert(finalID, parsed.citations);
        attachLiveDeliverables(finalID, reply.sessionId);
        if (!m_markdownCache->parsed(finalID)) {
            // The text is parsed before the row is shown. The wait can outlast the model, so no
            // member may be used after it until self has been tested.
            QPointer<DaemonChatViewModel> self(this);
            QList<MessageCacheEntry> entries;
            entries.append(MessageCacheEntry {finalID, parsed.body});
            QCoro::Task<> preparing = m_markdownCache->prepare(std::move(entries));
            co_await std::move(preparing);
            if (!self)
                co_return;
        }
        const QString replyName = replyAgentName(reply.agent.value_or(QString()), m_selectedAgent);
        Message finalMessage;
        finalMessage.id = finalID;
        finalMessage.channelID = replyName;
        finalMessage.author = cardAuthor(u"agent-" + replyName, replyName,
                                         agentAvatarURL(reply.agent, replyName, m_selectedAgent));
        finalMessage.content = parsed.body;
        finalMessage.usage = reply.usage;
        const QDateTime now = clock().now();
        finalMessage.timestamp = now;
        if (current) {
            // The finished row replaces the streamed text, so the buffer is cleared in the same
            // step; left in place, the reply would appear twice.
            updateMessages([&](MessageList &messages) {
                endTrailingToolBlock(messages, now);
                messages.append(finalMessage);
            });
            setStreamingStatus(std::nullopt);
            clearDeltaBuffer();
            requestScroll(scrollToBottom());
        }
        // The lookup has to come after the wait: an iterator taken earlier could be invalid by now
        // if states were added or removed meanwhile.
        if (const auto state = m_inFlightSessionStates.find(edit.streamKey);
            state != m_inFlightSessionStates.end())
            applyFinalReply(*state, finalID, finalMessage, parsed.citations, now);
    } else {
        const QDateTime now = clock().now();
        if (current) {
            updateMessages([&](MessageList &messages) { endTrailingToolBlock(messages, now); });
            setStreamingStatus(std::nullopt);
            clearDeltaBuffer();
        }
        if (const auto state = m_inFlightSessionStates.find(edit.streamKey);
            state != m_inFlightSessionStates.end())
            endTrailingToolBlock(state->messages, now);
    }
    if (released)
        clearInFlightStreaming(edit.streamKey);
    if (!reply.sessionId.isEmpty()) {
        noteStreamDoneSession(reply.sessionId);
        // The island row the edit set working finishes as a turn's does; left
        // alone it would stay working, counted as running, for good.
        if (m_islandAgentSink) {
            // A partial reply also ends the island row, but with a text derived from its failure
            // code and "Partial result" as the fallback.
            const QString preview = collapsedPreview(reply.reply, islandDonePreviewLimit);
            if (reply.isPartial())
                m_islandAgentSink->markSessionPartial(
                        reply.sessionId, preview,
                        localizedAgentPartialText(reply.failureCode,
                                                  EventTextHelpers::localized("island.row.partial",
                                                                              u"Partial result")),
                        edit.agentName, std::nullopt);
            else
                m_islandAgentSink->markSessionDone(reply.sessionId, preview, edit.agentName,
                                                   std::nullopt);
        }
        // A result counts as seen only if the conversation was on screen when the reply arrived
        // and the messages view is visible now.
        recordSessionResult(reply.sessionId, current && m_isMessagesViewVisible, reply.isPartial());
        postReplyNotification(reply);
    }
    scheduleCurrentSessionRefresh();
    promoteSessionInSidebar(edit.sessionID, edit.agentName.value_or(QString()));
}

// ---- Failure and end.

void DaemonChatViewModel::restoreEditTranscript(const EditStream &edit, bool current)
{
    // The screen is restored only if it shows this conversation; otherwise another conversation's
    // messages would be overwritten. Citations go back together with the messages they belong to.
    if (current) {
        setMessages(edit.savedMessages);
        m_messageCitations = edit.savedCitations;
    }
    // The engine never applied the cut and edited transcript: the saved
    // state must not keep it either.
    if (const auto state = m_inFlightSessionStates.find(edit.streamKey);
        state != m_inFlightSessionStates.end()) {
        state->messages = edit.savedMessages;
        state->messageCitations = edit.savedCitations;
    }
}

// The kind of error decides what the user sees, but each branch rolls the transcript back. For a
// conversation off screen, the error text or credits refusal is put into its saved state; a quota
// error is shown only on screen. Call this before endEdit, which clears the cancelling mark tested
// first.
void DaemonChatViewModel::failEdit(EditStream &edit, std::exception_ptr error)
{
    // A stopped edit ends silently.
    if (m_streamCancellationTracker.isCancelling(edit.token) || isStreamCancellation(error))
        return;
    const bool current = currentSessionScopeKey() == edit.streamKey;
    const auto keepOffScreen = [&](const OptionalString &text,
                                   const std::optional<CreditsError> &credits) {
        const auto state = m_inFlightSessionStates.find(edit.streamKey);
        if (current || state == m_inFlightSessionStates.end())
            return;
        if (text)
            state->error = text;
        if (credits)
            state->creditsError = credits;
    };
    try {
        // Handlers are tried in order, so the client's own error type comes first: only there can
        // quota and credits refusals be told from other failures.
        std::rethrow_exception(error);
    } catch (const DaemonClientError &failure) {
        if (const auto &quota = failure.quotaError()) {
            if (current)
                setQuotaError(*quota);
            restoreEditTranscript(edit, current);
        } else if (const auto &credits = failure.creditsError()) {
            restoreEditTranscript(edit, current);
            keepOffScreen(std::nullopt, credits);
            if (current) {
                // The retry may run long after this handler and the edit's coroutine are gone, so
                // it captures copies of the message, text and target, and the model only weakly.
                // The draft key is read now, while this conversation is still the one on screen.
                const CreditsError refused = *credits;
                QPointer<DaemonChatViewModel> self(this);
                const Message message = edit.message;
                const QString newText = edit.newText;
                const EditRetryTarget target {edit.sessionID, edit.streamKey, currentDraftKey(),
                                              refused};
                RetryAction retry = [self, message, newText, target]() {
                    return retryEditAfterRefill(self, message, newText, target);
                };
                // If no retry could be scheduled, the refusal is shown at once.
                if (!scheduleRetryAfterRefill(refused, std::move(retry)))
                    setCreditsError(refused);
            }
        } else {
            if (current)
                setFailure(failure);
            keepOffScreen(failure.errorDescription(), std::nullopt);
            restoreEditTranscript(edit, current);
        }
    } catch (const std::exception &failure) {
        if (current)
            setFailure(failure);
        keepOffScreen(describeError(failure), std::nullopt);
        restoreEditTranscript(edit, current);
    } catch (...) {
        //: A message's edit failed without a reason.
        const QString text = qtTrId("Edit request failed");
        if (current)
            setError(text);
        keepOffScreen(text, std::nullopt);
        restoreEditTranscript(edit, current);
    }
}

// This runs without an object of its own and takes its arguments by value, so it stays valid if
// the model is destroyed before or during the retry. The user's text takes one of two ways: the
// edit starts again, or keepRefusedEdit stores it.
QCoro::Task<> DaemonChatViewModel::retryEditAfterRefill(QPointer<DaemonChatViewModel> model,
                                                        Message message, QString newText,
                                                        EditRetryTarget target)
{
    if (!model)
        co_return;
    // The edit is started only in its own conversation: started anywhere
    // else it would be refused, and its refusal would land on the
    // conversation now on screen.
    if (model->showsEditTarget(target)) {
        QCoro::Task<bool> editing = model->startEditAndResend(message, newText);
        const bool started = co_await std::move(editing);
        // A started edit handles its own outcome. If it was refused and the model still exists,
        // control falls through to the line that keeps the text.
        if (started || !model)
            co_return;
    }
    model->keepRefusedEdit(newText, target);
}

void DaemonChatViewModel::keepRefusedEdit(const QString &newText, const EditRetryTarget &target)
{
    // The transcript was rolled back to the stored message, so the edited
    // text lives nowhere else: it goes into the conversation's composer,
    // after anything the user had typed there, to be sent or edited again.
    // Repeating the edit unseen later would cut whatever the conversation
    // gained meanwhile.
    if (showsEditTarget(target)) {
        // The composer on screen holds its own copy of the draft.
        appendToComposer(newText);
        setCreditsError(target.credits);
        return;
    }
    // A draft that already ends with the edited text is left alone, so a repeated refusal does not
    // add it twice. For example, "note" stays "note" when the edit was "note", while an empty
    // draft receives the text.
    const QString existing = draftText(target.draftKey).value_or(QString());
    if (existing.isEmpty() || !existing.endsWith(newText))
        setDraftText(draftWithAddition(existing, newText), target.draftKey);
    // The refusal shows when the conversation is shown again, once.
    InFlightSessionState state = m_inFlightSessionStates.value(target.key);
    state.creditsError = target.credits;
    storeInFlightSessionState(target.key, std::move(state));
}

// Every path that opened or failed to open the stream ends here, unless the model is gone. The
// cancel handle, pending stop and cancelling mark are all filed under the token and would
// otherwise stay behind. The cancelling display is refreshed last, once the mark and the stream
// are released.
void DaemonChatViewModel::endEdit(EditStream &edit)
{
    m_streamCancelHandles.remove(edit.token);
    m_pendingStreamCancellations.remove(edit.token);
    m_streamCancellationTracker.clearCancelling(edit.token);
    releaseStream(edit.streamKey, edit.token);
    refreshIsCancelling();
}

} // namespace vantor
