// Saved live states: what a conversation keeps while another is on screen,
// which of them the bounded table may drop, and how a saved transcript meets
// the stored one when the user comes back.

#include "chat/model/DaemonChatViewModel.h"

#include "chat/planners/TranscriptMergePlanner.h"

namespace vantor {

namespace {

bool isApprovalCard(const Message &message)
{
    return message.agentAction && message.agentAction->type == AgentAction::ActionType::approval
            && message.agentAction->approval;
}

bool isQuestionCard(const Message &message)
{
    return message.agentAction && message.agentAction->type == AgentAction::ActionType::question
            && message.agentAction->question;
}

// The first list that holds something; absent when neither does.
template<typename T>
std::optional<QList<T>> nonEmptyOf(const std::optional<QList<T>> &first,
                                   const std::optional<QList<T>> &second)
{
    if (first && !first->isEmpty())
        return first;
    if (second && !second->isEmpty())
        return second;
    return std::nullopt;
}

} // namespace

bool DaemonChatViewModel::hasLiveStateToSave(const QString &key) const
{
    return m_streams->hasActiveStream(key) || m_streamingStatus || m_isStreamActive || m_isSending
            || hasUnresolvedApproval(m_messages) || hasUnresolvedQuestion(m_messages)
            || (key.startsWith(u"pending-local:") && !m_messages.isEmpty());
}

bool DaemonChatViewModel::hasUnresolvedApproval(const QList<Message> &messages) const
{
    return std::any_of(messages.cbegin(), messages.cend(), [&](const Message &message) {
        return isApprovalCard(message)
                && !m_requestAnswers->resolvedRequestIDs().contains(
                        message.agentAction->approval->requestID);
    });
}

bool DaemonChatViewModel::hasUnresolvedQuestion(const QList<Message> &messages) const
{
    return std::any_of(messages.cbegin(), messages.cend(), [&](const Message &message) {
        return isQuestionCard(message)
                && !m_requestAnswers->resolvedQuestionRequestIDs().contains(
                        message.agentAction->question->requestID);
    });
}

void DaemonChatViewModel::trimInFlightSessionStates()
{
    if (m_inFlightSessionStates.size() <= maxInFlightSessionStates
        || m_inFlightSessionOrder.isEmpty())
        return;
    const qsizetype keys = m_inFlightSessionOrder.size();
    for (qsizetype examined = 0;
         examined < keys && m_inFlightSessionStates.size() > maxInFlightSessionStates
         && !m_inFlightSessionOrder.isEmpty();
         ++examined) {
        const QString key = m_inFlightSessionOrder.takeFirst();
        const auto state = m_inFlightSessionStates.constFind(key);
        const bool waitsForUser = state != m_inFlightSessionStates.cend()
                && (hasUnresolvedApproval(state->messages)
                    || hasUnresolvedQuestion(state->messages));
        if (m_streams->hasActiveStream(key) || waitsForUser)
            m_inFlightSessionOrder.append(key);
        else
            m_inFlightSessionStates.remove(key);
    }
}

QList<Message> DaemonChatViewModel::mergeInFlightTranscript(const QList<Message> &disk,
                                                            const QList<Message> &saved)
{
    if (disk.isEmpty())
        return saved;
    if (saved.isEmpty())
        return disk;
    QStringList savedKeys;
    savedKeys.reserve(saved.size());
    for (const Message &message : saved)
        savedKeys.append(messageMergeSignature(message));
    QStringList diskKeys;
    diskKeys.reserve(disk.size());
    for (const Message &message : disk)
        diskKeys.append(messageMergeSignature(message));

    QList<Message> merged;
    merged.reserve(std::max(saved.size(), disk.size()));
    using Kind = TranscriptMergePlanner::MergeOp::Kind;
    for (const TranscriptMergePlanner::MergeOp &op :
         TranscriptMergePlanner::plan(savedKeys, diskKeys)) {
        switch (op.kind) {
        case Kind::takeState:
            merged.append(saved.at(op.stateIndex));
            break;
        case Kind::takeDisk:
            merged.append(disk.at(op.diskIndex));
            break;
        case Kind::matched: {
            const Message &live = saved.at(op.stateIndex);
            const Message &stored = disk.at(op.diskIndex);
            Message message;
            message.id = live.id;
            message.channelID = live.channelID;
            message.author = live.author;
            message.content = live.content;
            message.threadReplies = live.threadReplies;
            message.agentAction = live.agentAction;
            message.timestamp = stored.timestamp;
            // Neither copy need hold everything: the echo has the pictures
            // the user sent, the stored copy the usage and the remarks the
            // engine recorded. Whatever either holds is kept.
            message.toolBlock = live.toolBlock ? live.toolBlock : stored.toolBlock;
            message.usage = live.usage ? live.usage : stored.usage;
            message.attachments = nonEmptyOf(live.attachments, stored.attachments);
            message.conversationAnnotations =
                    nonEmptyOf(live.conversationAnnotations, stored.conversationAnnotations);
            merged.append(std::move(message));
            break;
        }
        }
    }
    return merged;
}

void DaemonChatViewModel::saveInFlightState(const QString &key, bool force)
{
    if (key.isEmpty())
        return;
    if (!force && !hasLiveStateToSave(key)) {
        removeInFlightState(key);
        return;
    }
    InFlightSessionState state;
    state.messages = m_messages;
    state.streamingStatus = m_streamingStatus;
    state.deltaBuffer = m_streams->deltaBuffer();
    state.isSending = m_isSending;
    state.isStreamActive = m_isStreamActive;
    state.scrollAnchorID = m_scrollAnchorID;
    state.messageCitations = m_messageCitations;
    storeInFlightSessionState(key, std::move(state));
}

void DaemonChatViewModel::removeInFlightState(const QString &key)
{
    m_inFlightSessionStates.remove(key);
    m_inFlightSessionOrder.removeAll(key);
}

DaemonChatViewModel::InFlightSessionState *DaemonChatViewModel::savedLiveState(const QString &key)
{
    const auto state = m_inFlightSessionStates.find(key);
    return state == m_inFlightSessionStates.end() ? nullptr : &*state;
}

void DaemonChatViewModel::clearInFlightStreaming(const QString &key)
{
    if (const auto state = m_inFlightSessionStates.find(key);
        state != m_inFlightSessionStates.end())
        state->resetStreamingFields();
}

void DaemonChatViewModel::releaseStream(const QString &key, const QUuid &token)
{
    releaseStreamToken(key, token);
    if (currentSessionScopeKey() == key) {
        setIsSending(false);
        m_isStreamActive = false;
        setStreamingStatus(std::nullopt);
        m_streams->clearDeltaBuffer();
    }
    clearInFlightStreaming(key);
    refreshStreamingState(false);
}

void DaemonChatViewModel::appendMessageToInFlightState(const Message &message,
                                                       const QString &scopeKey)
{
    if (const auto state = m_inFlightSessionStates.find(scopeKey);
        state != m_inFlightSessionStates.end()) {
        const bool present = std::any_of(state->messages.cbegin(), state->messages.cend(),
                                         [&](const Message &m) { return m.id == message.id; });
        if (present)
            return;
        state->messages.append(message);
    } else {
        InFlightSessionState fresh;
        fresh.messages = {message};
        m_inFlightSessionStates.insert(scopeKey, std::move(fresh));
    }
    m_inFlightSessionOrder.removeAll(scopeKey);
    m_inFlightSessionOrder.append(scopeKey);
    trimInFlightSessionStates();
}

} // namespace vantor
