// Sessions not on screen: their bounded status and scope tables, the request
// rows that tie approvals and questions to a conversation, and the
// bookkeeping when a turn or a background run finishes.

#include "chat/model/DaemonChatViewModel.h"

#include "core/Json.h"
#include "engine/history/SessionIdentityRegistry.h"

namespace vantor {

// ---- Background tables.

void DaemonChatViewModel::rememberTaskScope(const QString &sessionID,
                                            const OptionalString &agentName)
{
    // An unknown scope neither replaces a stored one nor renews the session's place in the order.
    const SessionScope scope = SessionScope::parse(agentName);
    if (scope.kind() == SessionScope::Case::unknown)
        return;
    // The map is written only when the scope is new or different, while the place in the order is
    // renewed every time.
    const auto stored = m_backgroundTaskScopes.constFind(sessionID);
    if (stored == m_backgroundTaskScopes.cend() || !(*stored == scope))
        updateBackgroundTaskScopes(
                [&](SessionScopeMap &scopes) { scopes.insert(sessionID, scope); });
    // The order list runs from oldest to newest and holds an id once. With a, b, c stored,
    // remembering a again gives b, c, a, so b is the next to go.
    m_backgroundTaskScopeOrder.removeAll(sessionID);
    m_backgroundTaskScopeOrder.append(sessionID);
    // Ends when the table fits its cap or the order runs out, so an entry missing from the order
    // cannot make it loop forever. An id without a scope is simply passed over.
    while (m_backgroundTaskScopes.size() > backgroundTaskScopesCap
           && !m_backgroundTaskScopeOrder.isEmpty()) {
        const QString oldest = m_backgroundTaskScopeOrder.takeFirst();
        if (m_backgroundTaskScopes.contains(oldest))
            updateBackgroundTaskScopes([&](SessionScopeMap &scopes) { scopes.remove(oldest); });
    }
}

// Stores the latest status and makes this session the newest, then evicts from the front of the
// order until the table is within its cap.
void DaemonChatViewModel::setBackgroundStatus(const QString &sessionID,
                                              const StreamingStatus &status)
{
    updateBackgroundStreamingStatuses(
            [&](StreamingStatusMap &statuses) { statuses.insert(sessionID, status); });
    m_backgroundStatusOrder.removeAll(sessionID);
    m_backgroundStatusOrder.append(sessionID);
    while (m_backgroundStreamingStatuses.size() > backgroundStatusesCap
           && !m_backgroundStatusOrder.isEmpty()) {
        // The oldest session leaves every table in one step.
        const QString oldest = m_backgroundStatusOrder.takeFirst();
        if (m_backgroundStreamingStatuses.contains(oldest))
            updateBackgroundStreamingStatuses(
                    [&](StreamingStatusMap &statuses) { statuses.remove(oldest); });
        if (m_backgroundTaskScopes.contains(oldest))
            updateBackgroundTaskScopes([&](SessionScopeMap &scopes) { scopes.remove(oldest); });
        // The scope order must lose the id together with the scope, or the stale id would stay in
        // that list.
        m_backgroundTaskScopeOrder.removeAll(oldest);
        // Runs after the status is removed: finding none, it takes the evicted session out of the
        // activity set.
        syncBackgroundActivity(oldest);
    }
    syncBackgroundActivity(sessionID);
}

// The activity set is derived from the status table, so this must follow a change to a session's
// status. A session without a status counts as not live.
void DaemonChatViewModel::syncBackgroundActivity(const QString &sessionID)
{
    const auto status = m_backgroundStreamingStatuses.constFind(sessionID);
    const bool live =
            status != m_backgroundStreamingStatuses.cend() && statusShowsLiveActivity(*status);
    // Most calls that only refresh a status end here, which leaves the set unwritten while the
    // answer stays the same.
    if (m_backgroundActivitySessionIDs.contains(sessionID) == live)
        return;
    updateBackgroundActivitySessionIDs([&](StringSet &ids) {
        if (live)
            ids.insert(sessionID);
        else
            ids.remove(sessionID);
    });
}

bool DaemonChatViewModel::hasBackgroundActivity(const QString &sessionID) const
{
    // The conversation on screen shows its own status.
    if (m_currentSessionID && *m_currentSessionID == sessionID)
        return false;
    return m_backgroundActivitySessionIDs.contains(sessionID);
}

// Removes the session from both tables and both order lists. The activity sync comes last because
// it reads the status table, and would otherwise still see the old status.
void DaemonChatViewModel::clearBackgroundState(const QString &sessionID)
{
    updateBackgroundStreamingStatuses(
            [&](StreamingStatusMap &statuses) { statuses.remove(sessionID); });
    updateBackgroundTaskScopes([&](SessionScopeMap &scopes) { scopes.remove(sessionID); });
    m_backgroundTaskScopeOrder.removeAll(sessionID);
    m_backgroundStatusOrder.removeAll(sessionID);
    syncBackgroundActivity(sessionID);
}

// One sign is enough: a running tool, a cloud agent not yet completed, or a run state other than
// Active. Active with no such tool or agent is therefore not live.
bool DaemonChatViewModel::statusShowsLiveActivity(const StreamingStatus &status)
{
    const bool toolRunning = std::any_of(
            status.toolStatuses.cbegin(), status.toolStatuses.cend(),
            [](const ToolStatusEntry &e) { return e.status == ToolRunStatus::running; });
    // Only the exact word counts as finished.
    const bool cloudWorking =
            std::any_of(status.cloudAgents.cbegin(), status.cloudAgents.cend(),
                        [](const CloudAgentEntry &agent) { return agent.status != u"completed"; });
    return toolRunning || cloudWorking
            || !std::holds_alternative<RunState::Active>(status.runState.value);
}

// Any other word, an empty one included, is taken as running.
DaemonChatViewModel::ToolRunStatus DaemonChatViewModel::toolRunStatus(const QString &word)
{
    if (word == u"completed")
        return ToolRunStatus::completed;
    if (word == u"denied")
        return ToolRunStatus::denied;
    return ToolRunStatus::running;
}

// ---- Lookups.

QString DaemonChatViewModel::sessionDisplayTitle(const QString &sessionID,
                                                 const OptionalString &agentName) const
{
    // The title is looked for in steps: the sidebar row, the pending conversation, the agent of
    // the given scope, then the selected agent. A row that is found but has a blank title ends its
    // own loop and lets the next step try.
    for (const DaemonSession &session : sidebarSessionPager().sessions) {
        if (session.id != sessionID)
            continue;
        if (const QString title = session.title.trimmed(); !title.isEmpty())
            return title;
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
    // A named agent that is not in the loaded list is shown by its raw name.
    case SessionScope::Case::named:
        for (const AgentItem &agent : m_agents) {
            if (agent.name == scope.agentName())
                return agent.displayName;
        }
        return scope.agentName();
    case SessionScope::Case::default_:
        for (const AgentItem &agent : m_agents) {
            if (agent.id.isEmpty())
                return agent.displayName;
        }
        return qtTrId("Default");
    // Without a usable scope the selected agent lends its name, and the fixed text is left for
    // when there is no selection.
    case SessionScope::Case::unknown:
        break;
    }
    return m_selectedAgent ? m_selectedAgent->displayName : QStringLiteral("Vantor");
}

bool DaemonChatViewModel::isSessionInBackground(const OptionalString &sessionID) const
{
    const QString id = sessionID.value_or(QString()).trimmed();
    // With no current session the comparison is also unequal, so any non-blank id then counts as
    // background. A blank id, or the id of the current session, leaves the decision to whether the
    // messages view is visible.
    if (!id.isEmpty() && m_currentSessionID != id)
        return true;
    return !m_isMessagesViewVisible;
}

DaemonChatViewModel::OptionalString DaemonChatViewModel::agentDisplayName(const QString &name) const
{
    for (const AgentItem &agent : m_agents) {
        if (agent.name == name)
            return agent.displayName;
    }
    return std::nullopt;
}

// The agent recorded for the open session takes precedence over the selected one, which may differ
// from it.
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
    const QList<DaemonSession> &sessions = sidebarSessionPager().sessions;
    const auto found = std::find_if(sessions.cbegin(), sessions.cend(),
                                    [&](const DaemonSession &s) { return s.id == sessionID; });
    // A missing flag is read as not in progress, so such a row is left alone and the list is not
    // replaced.
    if (found == sessions.cend() || !found->inProgress.value_or(false))
        return;
    // The pager's list is read only, so a copy is changed at the same index and handed over whole.
    QList<DaemonSession> updated = sessions;
    updated[found - sessions.cbegin()] = found->withInProgress(false);
    replaceSidebarSessions(updated);
}

// ---- A finished turn.

void DaemonChatViewModel::attachLiveDeliverables(const QString &messageID, const QString &sessionID)
{
    const auto stored = m_liveDeliverables.constFind(sessionID);
    if (stored == m_liveDeliverables.cend())
        return;
    QList<SessionResource> resources = *stored;
    bool changed = false;
    for (SessionResource &resource : resources) {
        // A resource that already names a message keeps it. Of three resources with one already
        // attached, only the other two get this message id, and a later call finds nothing left to
        // attach.
        if (!resource.messageID.isEmpty())
            continue;
        resource.messageID = messageID;
        changed = true;
    }
    if (!changed)
        return;
    updateLiveDeliverables([&](DeliverableMap &map) { map.insert(sessionID, resources); });
    // Moves only when at least one resource was attached, so an idle call gives observers of the
    // tick nothing to react to.
    setDeliverableTick(m_deliverableTick + 1);
}

void DaemonChatViewModel::scheduleCurrentSessionRefresh()
{
    // The closure runs only while the model is alive.
    scheduleCurrentSessionRefresh([this] { refreshCurrentSession(); });
}

void DaemonChatViewModel::promotePendingSession(const QString &key)
{
    // An operation set from outside takes over completely; the model's own reconciling runs only
    // when there is none.
    if (m_sessionListOperations.promotePendingSession)
        m_sessionListOperations.promotePendingSession(key);
    else
        reconcilePendingStreamKey(key);
}

// ---- Request rows.

void DaemonChatViewModel::bindRequestRow(StringMap &table, const QString &requestID,
                                         const QString &rowID)
{
    // Ties a request to the row that waits for it. Empty ids are refused, so neither table ever
    // gains an empty key or row through here.
    if (requestID.isEmpty() || rowID.isEmpty())
        return;
    if (const auto bound = table.constFind(requestID); bound != table.cend() && *bound != rowID) {
        // A pending id and the real id it became, in either order.
        const QString previousRow = *bound;
        // Each call does nothing unless its first argument is a known pending conversation. If the
        // request was tied to pending p1 and now names s9, which is not pending, the first call
        // links p1 to s9 and the second has no effect.
        bindPendingSessionIfNeeded(previousRow, rowID);
        bindPendingSessionIfNeeded(rowID, previousRow);
    }
    // Resolved after the linking above, so that a link made just now is already taken into
    // account.
    const QString row = m_sessionIdentityRegistry->resolvedID(rowID);
    const OptionalString previous =
            table.contains(requestID) ? OptionalString(table.value(requestID)) : std::nullopt;
    // The table is updated before the old row is tested; otherwise this request's own entry would
    // still make that row look as if it were waiting.
    table.insert(requestID, row);
    // The old row keeps its mark when another approval or question still names it.
    if (previous && *previous != row && !isRowAwaitingInteraction(*previous))
        setAwaitingApproval(*previous, false);
    setAwaitingApproval(row, true);
}

void DaemonChatViewModel::bindApprovalRequestRow(const QString &requestID, const QString &rowID)
{
    bindRequestRow(m_approvalRequestRowIDs, requestID, rowID);
}

void DaemonChatViewModel::bindQuestionRequestRow(const QString &requestID, const QString &rowID)
{
    bindRequestRow(m_questionRequestRowIDs, requestID, rowID);
}

// The tables are keyed by request, so the rows are searched among the values. A row waits as long
// as either table names it.
bool DaemonChatViewModel::isRowAwaitingInteraction(const QString &rowID) const
{
    const auto names = [&](const StringMap &table) {
        return std::find(table.cbegin(), table.cend(), rowID) != table.cend();
    };
    return names(m_approvalRequestRowIDs) || names(m_questionRequestRowIDs);
}

// Changes a copy and passes the whole set to the setter, so adding a row twice or removing an
// absent one does no harm.
void DaemonChatViewModel::setAwaitingApproval(const QString &rowID, bool awaiting)
{
    StringSet rows = m_awaitingApprovalRowIDs;
    if (awaiting)
        rows.insert(rowID);
    else
        rows.remove(rowID);
    setAwaitingApprovalRowIDs(std::move(rows));
}

void DaemonChatViewModel::clearSessionRequests(const QString &sessionID,
                                               const OptionalString &otherID)
{
    // An absent or empty second id is ignored throughout.
    const bool hasOther = otherID && !otherID->isEmpty();
    // The ids are gathered into a list first because the loops below remove entries from the very
    // table scanned here.
    const auto requestsOf = [&](const StringMap &table) {
        QStringList ids;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (it.value() == sessionID || (hasOther && it.value() == *otherID))
                ids.append(it.key());
        }
        // A stable order, independent of hashing.
        ids.sort();
        return ids;
    };
    for (const QString &requestID : requestsOf(m_approvalRequestRowIDs)) {
        m_approvalRequestRowIDs.remove(requestID);
        m_activeRequestIDs.remove(requestID);
        m_pendingApprovalRequestIDs.remove(requestID);
        // This also notes the request as resolved; for questions that is a separate step in the
        // loop below.
        dropApprovalCard(requestID);
    }
    for (const QString &requestID : requestsOf(m_questionRequestRowIDs)) {
        m_questionRequestRowIDs.remove(requestID);
        m_activeQuestionRequestIDs.remove(requestID);
        m_pendingQuestionRequestIDs.remove(requestID);
        // A late repeat of the same question is then ignored.
        noteResolvedQuestionRequestID(requestID);
        dropQuestionCard(requestID);
    }
    // The marks are settled last, once both tables have lost their entries for these rows.
    if (!isRowAwaitingInteraction(sessionID))
        setAwaitingApproval(sessionID, false);
    if (hasOther && !isRowAwaitingInteraction(*otherID))
        setAwaitingApproval(*otherID, false);
}

// A conversation is known if it is on screen, running or listed. A running one thus still counts
// after its row has left the list.
bool DaemonChatViewModel::isKnownPendingSession(const QString &localID) const
{
    if (m_currentPendingSessionLocalID == localID || m_runningPendingSessionIDs.contains(localID))
        return true;
    return std::any_of(m_pendingSessions.cbegin(), m_pendingSessions.cend(),
                       [&](const PendingSession &pending) { return pending.id == localID; });
}

// The order of the arguments matters: the first must be the pending local id, the second the id it
// is to be linked to.
void DaemonChatViewModel::bindPendingSessionIfNeeded(const QString &first, const QString &second)
{
    if (first.isEmpty() || second.isEmpty() || first == second || !isKnownPendingSession(first))
        return;
    m_sessionIdentityRegistry->bind(first, second);
}

namespace {

// Removes the matching messages; true when any went.
template<typename Match>
bool removeCards(QList<Message> &messages, Match &&match)
{
    return messages.removeIf(match) > 0;
}

} // namespace

void DaemonChatViewModel::dropApprovalCard(const QString &requestID)
{
    noteResolvedRequestID(requestID);
    // The card is recognised by its message id, approval-17 for request 17, or by the approval it
    // carries, whatever its message id is.
    const QString cardID = u"approval-" + requestID;
    const auto isCard = [&](const Message &message) {
        if (message.id == cardID)
            return true;
        const std::optional<AgentAction> &action = message.agentAction;
        return action && action->type == AgentAction::ActionType::approval && action->approval
                && action->approval->requestID == requestID;
    };
    // Works on a copy, so the transcript is set again only when a card was really removed.
    QList<Message> shown = m_messages;
    if (removeCards(shown, isCard))
        setMessages(std::move(shown));
    // Conversations in flight keep their own message lists, which would otherwise still hold the
    // card.
    for (InFlightSessionState &state : m_inFlightSessionStates)
        removeCards(state.messages, isCard);
}

// Only removes the card. Unlike its approval counterpart it does not note the request as resolved;
// the caller does that.
void DaemonChatViewModel::dropQuestionCard(const QString &requestID)
{
    const QString cardID = u"question-" + requestID;
    const auto isCard = [&](const Message &message) { return message.id == cardID; };
    QList<Message> shown = m_messages;
    if (removeCards(shown, isCard))
        setMessages(std::move(shown));
    for (InFlightSessionState &state : m_inFlightSessionStates)
        removeCards(state.messages, isCard);
}

void DaemonChatViewModel::markSessionBackgroundProcessing(const QString &sessionID)
{
    // The flag and the streaming status belong to the conversation on screen, so any other session
    // is ignored.
    if (m_currentSessionID != sessionID)
        return;
    m_backgroundProcessing = true;
    // A status already present is kept with its tools and progress; a new one carries nothing but
    // its owner.
    if (!m_streamingStatus) {
        StreamingStatus fresh;
        fresh.ownerSessionID = sessionID;
        setStreamingStatus(fresh);
    }
}

} // namespace vantor
