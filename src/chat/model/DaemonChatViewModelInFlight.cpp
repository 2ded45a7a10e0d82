// Saved live states of the conversation on screen: whether it has state worth
// keeping when the user leaves it, its save, and the end of its stream; the
// table itself is the saved live states part's (ChatSavedLiveStates).

#include "chat/model/DaemonChatViewModel.h"

namespace vantor {

bool DaemonChatViewModel::hasLiveStateToSave(const QString &key) const
{
    return m_streams->hasActiveStream(key) || m_streamingStatus || m_isStreamActive || m_isSending
            || m_requestAnswers->hasUnresolvedApproval(m_messages)
            || m_requestAnswers->hasUnresolvedQuestion(m_messages)
            || (key.startsWith(u"pending-local:") && !m_messages.isEmpty());
}

void DaemonChatViewModel::saveInFlightState(const QString &key, bool force)
{
    if (key.isEmpty())
        return;
    if (!force && !hasLiveStateToSave(key)) {
        m_savedLiveStates->removeInFlightState(key);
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
    m_savedLiveStates->storeInFlightSessionState(key, std::move(state));
}

void DaemonChatViewModel::releaseStream(const QString &key, const QUuid &token)
{
    m_turnRunner->releaseStreamToken(key, token);
    if (currentSessionScopeKey() == key) {
        setIsSending(false);
        m_isStreamActive = false;
        setStreamingStatus(std::nullopt);
        m_streams->clearDeltaBuffer();
    }
    clearInFlightStreaming(key);
    refreshStreamingState(false);
}

DaemonChatViewModel::InFlightSessionState *DaemonChatViewModel::savedLiveState(const QString &key)
{
    return m_savedLiveStates->find(key);
}

void DaemonChatViewModel::clearInFlightStreaming(const QString &key)
{
    m_savedLiveStates->clearInFlightStreaming(key);
}

} // namespace vantor
