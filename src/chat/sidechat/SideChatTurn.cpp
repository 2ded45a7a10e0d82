// One question-and-answer turn of the side chat: the question goes to the
// engine with its passages and the earlier turns; the answer's events fold
// into the state and the side chat's transcript records. A turn that fails
// before any answer arrived hands the question back to the composer.

#include "chat/sidechat/ConversationSideChatState.h"

#include "chat/model/AgentAvatar.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/planners/ToolEventPairing.h"
#include "chat/streaming/TranscriptHelpers.h"
#include "core/Json.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonWorkPlan.h"
#include "engine/streams/StreamEvent.h"
#include "engine/streams/TurnStream.h"
#include "platform/Defaults.h"
#include "platform/Error.h"

#include <QPointer>
#include <QRegularExpression>

namespace vantor {

namespace {

// Used by send to build the question record's id and by finishTurn to rebuild it and find the
// record again: turn 3 gives "side-u3".
const QString kQuestionPrefix = QStringLiteral("side-u");

// Runs of white space become one space; the ends are trimmed.
QString normalizedText(const QString &text)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    QString normalized = text;
    normalized.replace(whitespace, QStringLiteral(" "));
    return normalized.trimmed();
}

bool isCancellation(const std::exception_ptr &error)
{
    // An exception_ptr can only be inspected by rethrowing it. A cancelled request that is flagged
    // as a timeout does not count as a cancellation, so failTurn still shows an error for it.
    try {
        std::rethrow_exception(error);
    } catch (const StreamCancelledError &) {
        return true;
    } catch (const DaemonTransportError &transport) {
        return transport.networkError() == QNetworkReply::OperationCanceledError
                && !transport.isTimeout();
    } catch (...) {
        return false;
    }
}

} // namespace

// What one turn keeps for itself.
struct ConversationSideChatState::Turn
{
    // The value of m_generation when the turn began. Any other current value means that the turn
    // no longer owns the state.
    qint64 generation = 0;
    QString question;
    // The passages taken out of m_anchors, kept so that finishTurn can put them back.
    QList<MessageTextAnchor> takenAnchors;
    qint64 seq = 0;
    QString agentDisplayName;
    User agentAuthor;
    // Text that was received but is not shown yet; flush moves it on.
    QString pendingText;
    // The whole text of the current reply record. It starts again after a tool event, while
    // m_streamingText spans all segments of the turn.
    QString segmentText;
    // Numbers the reply records within the turn: the second one of turn 3 gets the id "side-a3-2".
    qint64 replyCounter = 0;
    qint64 lastFlushMs = 0;
    QString finalReply;
    // Set by text and tool events; once true, finishTurn no longer hands the question back.
    bool replySeen = false;
};

User ConversationSideChatState::questionAuthor() const
{
    platform::Defaults &defaults =
            m_environment.defaults ? *m_environment.defaults : platform::Defaults::standard();
    User author;
    author.id = QStringLiteral("local");
    const QString name = defaults.value(QStringLiteral("userDisplayName")).toString();
    author.name = name.isEmpty() ? QStringLiteral("You") : name;
    const QString picture = defaults.value(QStringLiteral("userPictureURL")).toString();
    if (!picture.isEmpty()) {
        // Strict parsing makes a malformed address invalid, and the author then simply has no
        // picture.
        const QUrl url(picture, QUrl::StrictMode);
        if (url.isValid())
            author.avatarURL = url;
    }
    author.isOnline = true;
    return author;
}

QCoro::Task<> ConversationSideChatState::send(QString text, DaemonChatViewModel *chat)
{
    const QString question = text.trimmed();
    // Nothing is changed when a precondition fails. The sending flag is raised before the first
    // wait, so a second call made while a turn is waiting ends here.
    if (question.isEmpty() || m_isSending || !m_messageIndex || !m_sourceSessionID || !chat)
        co_return;
    Turn turn;
    // Raising the counter makes an older turn that is still waiting drop out at its next check.
    turn.generation = ++m_generation;
    turn.question = question;
    turn.takenAnchors = m_anchors;
    setAnchors({});
    const QString wireText = composeWireText(question, turn.takenAnchors);
    // Taken before the new question is appended; otherwise the engine would receive it twice, as
    // history and as the wire text.
    const QList<SideChatHistoryMessage> earlier = history(m_messages);
    {
        QList<ConversationSideChatMessage> messages = m_messages;
        messages.append({QUuid::createUuid(), QStringLiteral("user"), question, wireText});
        setMessages(std::move(messages));
    }

    const auto &selected = chat->selectedAgent();
    turn.agentDisplayName = selected ? selected->displayName : QStringLiteral("Vantor");
    turn.agentAuthor.id = QStringLiteral("agent-side");
    turn.agentAuthor.name = turn.agentDisplayName;
    if (selected)
        turn.agentAuthor.avatarURL = agentAvatarRemoteURL(selected->avatar);
    turn.agentAuthor.isOnline = true;

    turn.seq = ++m_messageSeq;
    // Without a current id, the first text of this turn opens a new record instead of overwriting
    // the previous turn's answer.
    m_currentReplyID.reset();

    Message record;
    record.id = kQuestionPrefix + QString::number(turn.seq);
    record.channelID = turn.agentDisplayName;
    record.author = questionAuthor();
    record.content = question;
    record.timestamp = clock().now();
    if (!turn.takenAnchors.isEmpty()) {
        QList<ConversationAnnotation> annotations;
        for (const MessageTextAnchor &anchor : std::as_const(turn.takenAnchors))
            annotations.append({anchor.selectedText, QString()});
        record.conversationAnnotations = annotations;
    }
    {
        QList<Message> records = m_webMessages;
        records.append(record);
        setWebMessages(std::move(records));
    }

    // The flush interval is measured in monotonic time, so a change of the wall clock can neither
    // stall nor hurry it. Record timestamps use the wall clock.
    turn.lastFlushMs = clock().monotonicMs();
    setIsSending(true);
    setStreamingText(QString());
    setErrorMessage(std::nullopt);
    setPendingApproval(std::nullopt);

    // The question already shows at this point. As no answer was seen, failTurn ends in finishTurn
    // removing the question again and restoring the draft and its passages.
    if (!chat->supportsConversationContextActions()) {
        failTurn(turn,
                 std::make_exception_ptr(DaemonClientError::serverError(
                         0, QStringLiteral("Side chat is unavailable"))));
        co_return;
    }

    std::optional<QString> agent = chat->activeAgentName();
    // An empty agent name is sent as no name at all.
    if (agent && agent->isEmpty())
        agent.reset();
    // The coroutine does not touch chat after this line, so none of the waits below depends on
    // that pointer.
    const DaemonClient client = chat->client();
    // A stop while the engine has not answered yet ends the request at once.
    const auto delegate = std::make_shared<DaemonClient::DataTaskCapturingDelegate>();
    m_cancelStream = [delegate] { delegate->cancel(); };

    // The object can be destroyed during a wait. The pointer then reads null and has to be tested
    // before any member, m_generation included.
    QPointer<ConversationSideChatState> self(this);
    std::optional<DaemonClient::StreamHandle> handle;
    std::exception_ptr failure;
    try {
        QCoro::Task<DaemonClient::StreamHandle> request = client.streamSideChat(
                *m_sourceSessionID, *m_messageIndex, wireText, earlier, agent, delegate);
        handle = co_await std::move(request);
    } catch (...) {
        // Only stored here, so that the ownership check below comes first for success and failure
        // alike.
        failure = std::current_exception();
    }
    if (!self || m_generation != turn.generation) {
        // The stream opened after the turn had lost the state. Its cancel function was never
        // stored in m_cancelStream, so it has to be called here.
        if (handle)
            handle->cancel();
        co_return;
    }
    if (failure) {
        failTurn(turn, failure);
        co_return;
    }
    // From here on a stop has to end the open stream, no longer the request that opened it.
    m_cancelStream = handle->cancel;

    const std::shared_ptr<SSEEventStream> stream = handle->stream;
    for (;;) {
        std::optional<SSEEvent> event;
        try {
            event = co_await stream->next();
        } catch (...) {
            failure = std::current_exception();
        }
        // Stopped, reset or superseded: whoever did it owns the state now.
        if (!self || m_generation != turn.generation)
            co_return;
        if (failure) {
            failTurn(turn, failure);
            co_return;
        }
        // Only the end of the stream leaves the loop normally. A done event merely stores the
        // final reply, and reading goes on after it.
        if (!event)
            break;
        applyEvent(turn, *event);
    }
    endOfStream(turn);
}

// Shows the pending text. The streaming text grows by the new piece, while the reply record is
// rewritten with the whole segment.
void ConversationSideChatState::flush(Turn &turn)
{
    // Without this exit, a tool event that follows no text would create an empty reply record.
    if (turn.pendingText.isEmpty())
        return;
    setStreamingText(m_streamingText + turn.pendingText);
    turn.segmentText += turn.pendingText;
    turn.pendingText.clear();
    upsertReplyMessage(turn, turn.segmentText);
}

// Rewrites the record named by m_currentReplyID, or appends a new one when no id is set or that
// record is gone. Callers reset the id to force a new record.
void ConversationSideChatState::upsertReplyMessage(Turn &turn, const QString &text)
{
    if (m_currentReplyID) {
        for (qsizetype i = 0; i < m_webMessages.size(); ++i) {
            if (m_webMessages.at(i).id != *m_currentReplyID)
                continue;
            // Equal text causes no write and is not counted in m_replyRecordWrites.
            if (m_webMessages.at(i).content != text) {
                QList<Message> records = m_webMessages;
                records[i].content = text;
                setWebMessages(std::move(records));
                ++m_replyRecordWrites;
            }
            return;
        }
    }
    closeTrailingToolBlock();
    turn.replyCounter += 1;
    Message reply;
    reply.id = QStringLiteral("side-a") + QString::number(turn.seq) + u'-'
            + QString::number(turn.replyCounter);
    reply.channelID = turn.agentDisplayName;
    reply.author = turn.agentAuthor;
    reply.content = text;
    reply.timestamp = clock().now();
    QList<Message> records = m_webMessages;
    records.append(reply);
    setWebMessages(std::move(records));
    ++m_replyRecordWrites;
    m_currentReplyID = reply.id;
}

void ConversationSideChatState::applyEvent(Turn &turn, const SSEEvent &event)
{
    switch (event.kind()) {
    case SSEEvent::Kind::delta: {
        turn.replySeen = true;
        turn.pendingText += event.as<SSEEvent::Delta>()->text;
        // Text of a reply record that already shows waits for the window
        // to pass; the first text of a record shows at once.
        const qint64 now = clock().monotonicMs();
        // With a flush at 1000 ms, deltas at 1060 and 1120 only collect; one at 1150 shows all
        // three, as 150 is not below the interval. Text held back goes out with a later delta,
        // with an assistantText, tool or approval event, or in endOfStream.
        if (m_currentReplyID && now - turn.lastFlushMs < replyFlushIntervalMs)
            return;
        flush(turn);
        turn.lastFlushMs = now;
        return;
    }
    case SSEEvent::Kind::assistantText: {
        const QString &text = event.as<SSEEvent::AssistantText>()->text;
        turn.replySeen = true;
        flush(turn);
        // The event carries the segment's full text, which replaces what was streamed of it. With
        // "Intro. Helo" showing, the segment "Helo" and the text "Hello", four characters are cut
        // and the result is "Intro. Hello". The min keeps the cut within the string, as chopped
        // requires.
        if (!turn.segmentText.isEmpty()) {
            setStreamingText(m_streamingText.chopped(
                                     std::min(turn.segmentText.size(), m_streamingText.size()))
                             + text);
        } else {
            // Nothing of this segment was streamed, so the text joins as a new paragraph after the
            // earlier segments.
            setStreamingText(m_streamingText.isEmpty()
                                     ? text
                                     : m_streamingText + QStringLiteral("\n\n") + text);
        }
        upsertReplyMessage(turn, text);
        // Later deltas extend the replaced text, not the streamed one.
        turn.segmentText = text;
        return;
    }
    case SSEEvent::Kind::tool:
        turn.replySeen = true;
        // Flushing comes before the reset because the pending text still belongs to the current
        // record. Text after the tool call then opens a record of its own below it.
        flush(turn);
        m_currentReplyID.reset();
        turn.segmentText.clear();
        applyTool(turn, event);
        return;
    case SSEEvent::Kind::approval: {
        const SSEEvent::Approval *approval = event.as<SSEEvent::Approval>();
        // Shows the text that led up to the call before the user is asked about it.
        flush(turn);
        setPendingApproval(
                SideChatApprovalRequest {approval->requestID, approval->tool, approval->args});
        return;
    }
    case SSEEvent::Kind::error:
        // An error event does not end the turn. The message stays set, and finishTurn weighs it
        // against replySeen when the stream is over.
        setErrorMessage(event.as<SSEEvent::ErrorText>()->message);
        return;
    case SSEEvent::Kind::failure:
        setErrorMessage(event.as<SSEEvent::Failure>()->error.errorDescription());
        return;
    case SSEEvent::Kind::done:
        // endOfStream prefers this reply to the streamed text unless it is empty.
        turn.finalReply = event.as<SSEEvent::Done>()->reply.reply;
        return;
    case SSEEvent::Kind::question:
    case SSEEvent::Kind::injectedCommitted:
    case SSEEvent::Kind::sessionStarted:
    case SSEEvent::Kind::cloudAgent:
    case SSEEvent::Kind::cloudProgress:
    case SSEEvent::Kind::cloudPlan:
    case SSEEvent::Kind::injected:
        return;
    }
}

void ConversationSideChatState::applyTool(Turn &turn, const SSEEvent &event)
{
    const SSEEvent::Tool &tool = *event.as<SSEEvent::Tool>();
    // The side chat's route says "complete"; the turn stream's word
    // "completed" must not leave a finished call running for ever.
    const ToolRunStatus status = TranscriptHelpers::toolRunStatusForEvent(
            tool.status == u"complete" ? QStringLiteral("completed") : tool.status, tool.isError);
    // Work-plan calls make no tool block.
    if (tool.name == DaemonWorkPlan::setWorkPlanToolName)
        return;
    // Arguments and preview are limited separately, and an absent text stays absent instead of
    // becoming an empty one.
    const auto cut = [](const std::optional<QString> &text) -> std::optional<QString> {
        if (!text)
            return std::nullopt;
        return TranscriptHelpers::truncatedToUTF8Bytes(*text, maxToolTextBytes);
    };
    const std::optional<QString> args = cut(tool.args);
    const std::optional<QString> preview = cut(tool.preview);

    // An open block takes the call first; only without one is a block looked up by the tool's
    // name, status and use id.
    std::optional<qsizetype> target = TranscriptHelpers::lastOpenToolBlockIndex(m_webMessages);
    if (!target)
        target = TranscriptHelpers::runningToolBlockIndex(m_webMessages, tool.name, status,
                                                          tool.toolUseId);
    QList<Message> records = m_webMessages;
    // No block was found, so the call starts one. Block and record share the same id.
    if (!target || !records.at(*target).toolBlock) {
        const QDateTime now = clock().now();
        ToolBlockSnapshot block;
        block.id = QStringLiteral("toolblock-") + json::uuidString(QUuid::createUuid());
        ToolEventPairing::apply(block.tools, tool.name, status, tool.elapsed, tool.isError, args,
                                preview, tool.toolUseId);
        block.startedAt = now;
        Message record;
        record.id = block.id;
        record.channelID = turn.agentDisplayName;
        record.author = turn.agentAuthor;
        record.timestamp = now;
        record.toolBlock = block;
        records.append(record);
        setWebMessages(std::move(records));
        return;
    }
    ToolBlockSnapshot &block = *records[*target].toolBlock;
    ToolEventPairing::apply(block.tools, tool.name, status, tool.elapsed, tool.isError, args,
                            preview, tool.toolUseId);
    // The oldest entries go first: with 503 entries the first three are removed.
    if (block.tools.size() > maxToolEntries)
        block.tools.remove(0, block.tools.size() - maxToolEntries);
    // A block with records after it gets its end time as soon as all its tools have finished. The
    // block in the last record is not ended here.
    if (*target != records.size() - 1 && DaemonChatViewModel::allToolsFinished(block.tools))
        block.endedAt = clock().now();
    setWebMessages(std::move(records));
}

void ConversationSideChatState::endOfStream(Turn &turn)
{
    // Has to come first: the text held back by the interval would otherwise be missing from the
    // comparison and from the answer below.
    flush(turn);
    setPendingApproval(std::nullopt);
    closeTrailingToolBlock();
    const QString final = turn.finalReply.isEmpty() ? m_streamingText : turn.finalReply;
    const QString trimmed = final.trimmed();
    if (!trimmed.isEmpty()) {
        // White space is evened out on both sides, and containment is enough. Streamed
        // "First.\n\nSecond  part" with the final reply "Second part" adds no record, since that
        // reply already shows.
        if (!normalizedText(m_streamingText).contains(normalizedText(trimmed))) {
            // The engine's final reply differs from what streamed: shown as a
            // record of its own after it.
            m_currentReplyID.reset();
            upsertReplyMessage(turn, trimmed);
        }
        appendAnswer(final);
        // An answer that was shown and kept is never taken back, even after
        // an error event.
        turn.replySeen = true;
    }
    // Cleared only now, because the steps above still read the streamed text.
    setStreamingText(QString());
    finishTurn(turn);
}

void ConversationSideChatState::failTurn(Turn &turn, std::exception_ptr error)
{
    // What had been shown stays in the history, as a stop keeps it.
    const QString shown = m_streamingText.trimmed();
    if (!shown.isEmpty())
        appendAnswer(shown);
    if (isCancellation(error)) {
        // A cancellation sets no error itself, so finishTurn leaves the question in place unless
        // an earlier event had set one.
        setStreamingText(QString());
    } else {
        try {
            // Handlers are tried from top to bottom, so the narrow type stands before the general
            // ones.
            std::rethrow_exception(error);
        } catch (const DaemonClientError &failure) {
            setErrorMessage(failure.errorCase() == DaemonClientError::Case::validation
                                    ? TranscriptHelpers::conversationErrorMessage(failure.code(),
                                                                                  failure.text())
                                    : failure.errorDescription());
        } catch (const std::exception &failure) {
            setErrorMessage(describeError(failure));
        } catch (...) {
            //: A side chat question failed without a reason.
            setErrorMessage(qtTrId("Side chat request failed"));
        }
    }
    finishTurn(turn);
}

// The common end of completed and failed turns: it releases the running state and decides whether
// the question stays.
void ConversationSideChatState::finishTurn(Turn &turn)
{
    // The setters called before this emit signals, and a connected slot may already have stopped
    // or replaced the turn.
    if (m_generation != turn.generation)
        return;
    setIsSending(false);
    m_cancelStream = {};
    m_currentReplyID.reset();
    setPendingApproval(std::nullopt);
    closeTrailingToolBlock();
    // Handing back needs both an error and the absence of any text or tool event. A turn that ends
    // silently without an error keeps its question.
    if (!m_errorMessage || turn.replySeen)
        return;
    // Nothing of an answer arrived: the question goes back to the composer.
    QList<ConversationSideChatMessage> messages = m_messages;
    // The role check makes sure that only a question is removed, not an answer that happens to be
    // last.
    if (!messages.isEmpty() && messages.last().role == u"user")
        messages.removeLast();
    setMessages(std::move(messages));
    const QString questionID = kQuestionPrefix + QString::number(turn.seq);
    QList<Message> records = m_webMessages;
    records.removeIf([&](const Message &record) { return record.id == questionID; });
    setWebMessages(std::move(records));
    setAnchors(turn.takenAnchors);
    // The plain question returns, not the wire text, because the passages are restored separately.
    setRestoredDraft(turn.question);
}

} // namespace vantor
