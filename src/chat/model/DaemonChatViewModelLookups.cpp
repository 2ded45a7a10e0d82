// Lookups the model's turns, notifications and the island share (how a
// conversation is named, whether it is out of view, the agent of the one on
// screen, the assistant's name and avatar), the bookkeeping of a finished
// turn and of the deliverables a read of a session finds, and the removal of
// a decided request's cards from the transcript and the saved states.

#include "chat/model/DaemonChatViewModel.h"

#include <algorithm>

namespace vantor {

// ---- Lookups.

QString DaemonChatViewModel::sessionDisplayTitle(const QString &sessionID,
                                                 const OptionalString &agentName) const
{
    // Sources are tried from the most to the least specific: the sidebar title, a pending
    // session's title, the agent's name, then the selected agent or the app name. A title of
    // blanks does not count, so the search moves on.
    for (const DaemonSession &session : m_sidebarSessions->sidebarSessionPager().sessions) {
        if (session.id != sessionID)
            continue;
        if (const QString title = session.title.trimmed(); !title.isEmpty())
            return title;
        // The session was found but has no usable title; the rest of the list is not read.
        break;
    }
    for (const PendingSession &pending : m_pendingSessions) {
        if (pending.id != sessionID)
            continue;
        if (const OptionalString title = meaningfulSessionTitle(pending.title))
            return *title;
        break;
    }
    const SessionScope scope = SessionScope::parse(agentName);
    switch (scope.kind()) {
    case SessionScope::Case::named:
        // The scope holds the agent's internal name, while the user should see the display name.
        // An agent missing from the list is shown by the internal name.
        for (const AgentItem &agent : m_agents) {
            if (agent.name == scope.agentName())
                return agent.displayName;
        }
        return scope.agentName();
    case SessionScope::Case::default_:
        // The default agent is recognised by its empty id; the translated word serves only when
        // the list has no such agent.
        for (const AgentItem &agent : m_agents) {
            if (agent.id.isEmpty())
                return agent.displayName;
        }
        return qtTrId("Default");
    case SessionScope::Case::unknown:
        break;
    }
    return m_selectedAgent ? m_selectedAgent->displayName : QStringLiteral("Vantor");
}

// With s1 on screen, a request for s2 is in the background. One for s1, or one without an id, is
// in the background only while the messages view is hidden. If the current session has no id yet,
// any named session counts as background.
bool DaemonChatViewModel::isSessionInBackground(const OptionalString &sessionID) const
{
    const QString id = sessionID.value_or(QString()).trimmed();
    if (!id.isEmpty() && m_currentSessionID != id)
        return true;
    return !m_isMessagesViewVisible;
}

// The agent of the current session takes precedence over the selected one; nullopt stands for the
// default agent or for no selection.
DaemonChatViewModel::OptionalString DaemonChatViewModel::activeAgentName() const
{
    if (m_currentSessionAgent)
        return m_currentSessionAgent;
    // The default agent has no id; its requests name no agent.
    if (m_selectedAgent && !m_selectedAgent->id.isEmpty())
        return m_selectedAgent->name;
    return std::nullopt;
}

void DaemonChatViewModel::clearSidebarSessionInProgress(const QString &sessionID)
{
    const QList<DaemonSession> &sessions = m_sidebarSessions->sidebarSessionPager().sessions;
    const auto found = std::find_if(sessions.cbegin(), sessions.cend(),
                                    [&](const DaemonSession &s) { return s.id == sessionID; });
    // Leaves early if the session is not listed or not in progress, so the sidebar list is not
    // replaced for nothing.
    if (found == sessions.cend() || !found->inProgress.value_or(false))
        return;
    QList<DaemonSession> updated = sessions;
    // The iterator belongs to the original list, so its offset is used to reach the same entry in
    // the copy.
    updated[found - sessions.cbegin()] = found->withInProgress(false);
    replaceSidebarSessions(updated);
}

void DaemonChatViewModel::scheduleCurrentSessionRefresh()
{
    // The closure runs only while the model is alive.
    scheduleCurrentSessionRefresh([this] { m_sessionWindows->refreshCurrentSession(); });
}

void DaemonChatViewModel::promotePendingSession(const QString &key)
{
    // An installed operation takes over completely; the reconciling of the stream key is the
    // fallback without one.
    if (m_sessionListOperations.promotePendingSession)
        m_sessionListOperations.promotePendingSession(key);
    else
        reconcilePendingStreamKey(key);
}

// ---- The live status of the session on screen.

bool DaemonChatViewModel::isForegroundStreamLive(const QString &sessionID) const
{
    // Sessions other than the one on screen are ruled out first, since the stream key used below
    // is that of the current conversation.
    if (!m_currentSessionID || *m_currentSessionID != sessionID)
        return false;
    const OptionalString key = currentSessionScopeKey();
    if (!key)
        return false;
    if (m_streams->hasActiveStream(*key))
        return true;
    // The key is compared as well, so recent events of a conversation shown before are not taken
    // for this one's. An event 1500 ms old still counts as live.
    return m_lastForegroundSSESessionKey == key && m_lastForegroundSSEEventAt
            && clock().monotonicMs() - *m_lastForegroundSSEEventAt < 2000;
}

// ---- Cards of decided requests.

namespace {

// Removes the matching messages; true when any went.
template<typename Match>
bool removeCards(QList<Message> &messages, Match &&match)
{
    return messages.removeIf(match) > 0;
}

} // namespace

// Clears the card from the transcript and from the saved states, because the request may have been
// placed in either.
void DaemonChatViewModel::dropApprovalCard(const QString &requestID)
{
    // Noted even if no card is found, so the decision is on record regardless of where the request
    // was shown.
    m_requestAnswers->noteResolvedRequestID(requestID);
    const QString cardID = u"approval-" + requestID;
    const auto isCard = [&](const Message &message) {
        if (message.id == cardID)
            return true;
        // The card may stand under another message id, so the request id inside its approval is
        // compared too.
        const std::optional<AgentAction> &action = message.agentAction;
        return action && action->type == AgentAction::ActionType::approval && action->approval
                && action->approval->requestID == requestID;
    };
    QList<Message> shown = m_messages;
    // The transcript is set anew only when a card was really removed.
    if (removeCards(shown, isCard))
        setMessages(std::move(shown));
    m_savedLiveStates->updateEach(
            [&](InFlightSessionState &state) { removeCards(state.messages, isCard); });
}

// Goes by the card's id alone, "question-r1" for request r1; unlike dropApprovalCard it records
// nothing about the request.
void DaemonChatViewModel::dropQuestionCard(const QString &requestID)
{
    const QString cardID = u"question-" + requestID;
    const auto isCard = [&](const Message &message) { return message.id == cardID; };
    QList<Message> shown = m_messages;
    if (removeCards(shown, isCard))
        setMessages(std::move(shown));
    m_savedLiveStates->updateEach(
            [&](InFlightSessionState &state) { removeCards(state.messages, isCard); });
}

// ---- What the engine-event part asks of the model.

bool DaemonChatViewModel::isRequestActive(RequestTable table, const QString &requestID) const
{
    return m_requestAnswers->active(table).contains(requestID);
}

void DaemonChatViewModel::noteRequestActive(RequestTable table, const QString &requestID)
{
    m_requestAnswers->active(table).insert(requestID);
}

// Checks and marks in one call: true for the first announcement, false for a repeat while the mark
// stands, so the result can decide whether to show the request.
bool DaemonChatViewModel::markRequestActive(RequestTable table, const QString &requestID)
{
    StringSet &active = m_requestAnswers->active(table);
    if (active.contains(requestID))
        return false;
    active.insert(requestID);
    return true;
}

void DaemonChatViewModel::forgetRequestActive(RequestTable table, const QString &requestID)
{
    m_requestAnswers->active(table).remove(requestID);
}

// Clears the pending mark as well as the active one; forgetRequestActive alone leaves the pending
// mark in place.
void DaemonChatViewModel::forgetRequestMarks(RequestTable table, const QString &requestID)
{
    forgetRequestActive(table, requestID);
    m_requestAnswers->pending(table).remove(requestID);
}

void DaemonChatViewModel::showRequestCard(const Message &card, const QDateTime &now)
{
    updateMessages(
            [&](MessageList &messages) { ChatTurnRunner::placeRequestCard(messages, card, now); });
}

// The decision is used for approvals only. A question's card is kept without one, whatever the
// caller passes.
void DaemonChatViewModel::keepAnsweredCard(RequestTable table, const QString &requestID,
                                           const OptionalString &decision)
{
    if (table == RequestTable::approvals)
        m_requestReplies->keepAnsweredApprovalCard(requestID, decision);
    else
        m_requestReplies->keepAnsweredQuestionCard(requestID, std::nullopt);
}

void DaemonChatViewModel::dropRequestCard(RequestTable table, const QString &requestID)
{
    if (table == RequestTable::approvals)
        dropApprovalCard(requestID);
    else
        dropQuestionCard(requestID);
}

// A title may arrive after the user has moved to another session, so it is applied only if the id
// still matches. One without meaning leaves the present title alone.
void DaemonChatViewModel::applySessionTitleIfCurrent(const OptionalString &title,
                                                     const QString &sessionID)
{
    if (m_currentSessionID != sessionID)
        return;
    if (const OptionalString meaningful = meaningfulSessionTitle(title))
        setCurrentSessionTitle(meaningful);
}

// Searches only the transcript on screen, so nullopt can also mean that the card lies in a saved
// state.
DaemonChatViewModel::OptionalString
DaemonChatViewModel::approvalToolName(const QString &requestID) const
{
    for (const Message &message : m_messages) {
        if (message.agentAction && message.agentAction->approval
            && message.agentAction->approval->requestID == requestID)
            return message.agentAction->approval->tool;
    }
    return std::nullopt;
}

} // namespace vantor
