// The streamed rows of a turn applied to the saved state of a conversation
// that keeps streaming while another one is shown, and the history records of
// a finished turn.

#include "chat/model/ChatTurnRunner.h"

#include "chat/model/DaemonChatViewModel.h"

#include "chat/transcript/ConversationReplyPrompt.h"
#include "core/Json.h"

namespace vantor {

namespace {

// A case-sensitive prefix match: "browser_click" and "playwright_open" count, while "browser"
// without the underscore or "Browser_click" does not.
bool isBrowserToolName(const QString &name)
{
    return name.startsWith(u"browser_") || name.startsWith(u"playwright_");
}

// Every streamed change leaves the state streaming.
void markStreaming(ChatTurnRunner::InFlightSessionState &state)
{
    // The optional status is dereferenced without a check, so a caller has to run
    // ensureStreamingStatus on the same state first. Every caller in this file does so at its top.
    state.streamingStatus->isActive = true;
    state.isStreamActive = true;
    state.isSending = true;
}

} // namespace

// Nothing is looked up here: the caller resolves the avatar, and an empty one stays empty in the
// row. The agent's own name and the name shown for it are kept apart.
TurnRowAuthor ChatTurnRunner::turnRowAuthor(const QString &agentDisplayName, const AgentItem &agent,
                                            const std::optional<QUrl> &avatarURL) const
{
    return TurnRowAuthor {agent.name, agentDisplayName, avatarURL};
}

// Adds one or two messages: the partial reply, if there is one, and then the marker as a system
// line. Both carry the same time, so their order rests on the order of the two appends.
void ChatTurnRunner::appendTurnEndMarker(MessageList &messages, const QString &streamedText,
                                         const TurnRowAuthor &speaker, const QString &marker,
                                         const QDateTime &now)
{
    // The text the turn had streamed stays as the agent's message.
    if (!streamedText.trimmed().isEmpty()) {
        // Trimming decides only whether a partial message exists; the text goes in untrimmed.
        // Streamed text of "\n" adds no message, while " half a line" is kept with its leading
        // space.
        Message partial =
                agentMessage(u"partial-" + json::newUuidString(), speaker, streamedText, now);
        messages.append(std::move(partial));
    }
    Message line;
    // A fresh UUID keeps the ids distinct when several turns of one conversation end with the same
    // marker.
    line.id = u"turn-end-" + json::newUuidString();
    line.author = User {QStringLiteral("system"), QStringLiteral("system"), std::nullopt, true};
    line.content = marker;
    line.timestamp = now;
    messages.append(std::move(line));
}

void ChatTurnRunner::ensureStreamingStatus(InFlightSessionState &state)
{
    // Creates a status only where none exists. Replacing a live one would lose the tool statuses,
    // the activity line and the browser mark gathered so far in the turn.
    if (!state.streamingStatus)
        state.streamingStatus = StreamingStatus {};
}

// Works on the messages alone: the streaming status and the sending flags stay as they were,
// unlike in the tool, cloud and delta methods below. It also resolves the avatar itself instead of
// taking it from the caller.
void ChatTurnRunner::appendPreambleToInFlightState(InFlightSessionState &state, const QString &text,
                                                   const QString &agentDisplayName,
                                                   const AgentItem &agent)
{
    const std::optional<QUrl> avatar =
            m_model.chatAgents()->agentAvatarURL(agent.id, agent.name, agent);
    appendPreamble(state.messages, text, turnRowAuthor(agentDisplayName, agent, avatar),
                   m_model.clock().now());
}

void ChatTurnRunner::applyToolEventToInFlightState(
        InFlightSessionState &state, const QString &name, ::vantor::ToolRunStatus status,
        std::optional<double> elapsed, bool isError, const OptionalString &args,
        const OptionalString &preview, const OptionalString &toolUseID,
        const QString &agentDisplayName, const AgentItem &agent,
        const std::optional<QUrl> &avatarURL)
{
    ensureStreamingStatus(state);
    applyToolEvent(state.messages, name, status, elapsed, isError, args, preview, toolUseID,
                   turnRowAuthor(agentDisplayName, agent, avatarURL), m_model.clock().now());
    // The mark is only ever raised here, so a later tool of another kind leaves it set. It goes
    // when resetInFlightStreamState drops the whole status.
    if (isBrowserToolName(name))
        state.streamingStatus->browserToolUsedThisTurn = true;
    markStreaming(state);
}

void ChatTurnRunner::applyCloudAgentToInFlightState(InFlightSessionState &state,
                                                    const QString &agentDisplayName,
                                                    const AgentItem &agent,
                                                    const std::optional<QUrl> &avatarURL,
                                                    const QString &agentID, const QString &status,
                                                    const QString &message)
{
    // Needed ahead of markStreaming, which writes through the status. A cloud event can be the
    // first thing a saved state receives, before any text or tool has created one.
    ensureStreamingStatus(state);
    applyCloudAgentToTranscript(state.messages, turnRowAuthor(agentDisplayName, agent, avatarURL),
                                m_model.clock().now(), agentID, status, message);
    markStreaming(state);
}

void ChatTurnRunner::applyCloudProgressToInFlightState(InFlightSessionState &state,
                                                       const QString &agentDisplayName,
                                                       const AgentItem &agent,
                                                       const std::optional<QUrl> &avatarURL,
                                                       qint64 completed, qint64 total)
{
    ensureStreamingStatus(state);
    applyCloudProgressToTranscript(state.messages,
                                   turnRowAuthor(agentDisplayName, agent, avatarURL),
                                   m_model.clock().now(), completed, total);
    markStreaming(state);
}

void ChatTurnRunner::applyCloudPlanToInFlightState(InFlightSessionState &state,
                                                   const QString &agentDisplayName,
                                                   const AgentItem &agent,
                                                   const std::optional<QUrl> &avatarURL,
                                                   const QString &type, const QString &content,
                                                   bool needsReview)
{
    ensureStreamingStatus(state);
    applyCloudPlanToTranscript(state.messages, turnRowAuthor(agentDisplayName, agent, avatarURL),
                               m_model.clock().now(), type, content, needsReview);
    markStreaming(state);
}

// The caller hands over the same piece of the stream twice: raw in delta and ready to show in
// plainText. Which one is used depends on whether a cloud delegation is running.
void ChatTurnRunner::applyDeltaToInFlightState(InFlightSessionState &state, const QString &delta,
                                               const QString &plainText)
{
    ensureStreamingStatus(state);
    std::optional<QString> activity;
    QString text = plainText;
    // While a delegation runs, plainText is set aside and the raw delta is split into a progress
    // line for the status and the remaining text for the transcript.
    if (isCloudDelegationRunning(state.streamingStatus->toolStatuses)) {
        auto [line, kept] = splitDelegateProgress(delta);
        activity = std::move(line);
        text = std::move(kept);
    }
    appendCappedDelta(state, text);
    // Without a progress line in this delta the previous activity line stays, so it does not blink
    // away between two reports.
    if (activity)
        state.streamingStatus->activityLine = *activity;
    markStreaming(state);
}

// Merges the final reply into the transcript and then files its citations by message id, so that
// they are found under whichever id the shown row has.
void ChatTurnRunner::commitFinalReplyToInFlightState(InFlightSessionState &state,
                                                     const QString &body, const MessageReply &reply,
                                                     const QList<ParsedCitation> &citations,
                                                     const Message &finalMessage,
                                                     const QString &finalMessageID)
{
    Q_UNUSED(reply);
    // Copied before the merge, because mergeFinalReply works on the list and its last element may
    // be a different one afterwards.
    const QString lastID = state.messages.isEmpty() ? QString() : state.messages.constLast().id;
    const bool merged = mergeFinalReply(state.messages, body, finalMessage, m_model.clock().now());
    // Stands after the merge on purpose: a reply without citations still has to reach the
    // transcript.
    if (citations.isEmpty())
        return;
    // If the last row was "a" and the final message is "b", a merge files the citations under both
    // ids; without a merge they go under "b" only.
    if (merged)
        state.messageCitations.insert(lastID, citations);
    state.messageCitations.insert(finalMessageID, citations);
}

void ChatTurnRunner::resetInFlightStreamState(InFlightSessionState &state, bool scrollToBottom)
{
    // Closes a tool block left open at the end of the transcript, so it does not look as if it
    // were still running once the flags below are cleared.
    endTrailingToolBlock(state.messages, m_model.clock().now());
    // Dropped whole instead of being marked inactive: the next streamed change then builds a new
    // status with nothing carried over from this turn.
    state.streamingStatus.reset();
    state.deltaBuffer.clear();
    state.isStreamActive = false;
    state.isSending = false;
    // When no scroll is asked for, an anchor already saved in the state is kept.
    if (scrollToBottom)
        state.scrollAnchorID = QString::fromLatin1(m_model.scrollToBottomAnchor);
}

// Gives one or two records, the user's first. It touches no conversation state, and both times
// come from the caller.
QList<SessionMessage> ChatTurnRunner::sessionMessagesForTurn(const QString &sentText,
                                                             const QDateTime &userTime,
                                                             const QString &replyText,
                                                             const QDateTime &replyTime)
{
    QList<SessionMessage> records;
    SessionMessage user;
    user.role = QStringLiteral("user");
    // Both the content and the annotations are taken from the unstripped sentText. Parsing the
    // stripped content instead would come too late, as the replies are already removed from it.
    user.content = ConversationReplyPrompt::stripReplies(sentText);
    user.timestamp = userTime;
    const QList<ConversationAnnotation> annotations =
            ConversationReplyPrompt::parseAnnotations(sentText);
    // Left unset when there are none, so a record without annotations differs from one with an
    // empty list.
    if (!annotations.isEmpty())
        user.conversationAnnotations = annotations;
    records.append(user);
    // A turn that ended without a reply leaves the user's record alone. The test does not trim, so
    // a reply of blanks still gets a record.
    if (!replyText.isEmpty()) {
        SessionMessage assistant;
        assistant.role = QStringLiteral("assistant");
        assistant.content = replyText;
        assistant.timestamp = replyTime;
        records.append(assistant);
    }
    return records;
}

} // namespace vantor
