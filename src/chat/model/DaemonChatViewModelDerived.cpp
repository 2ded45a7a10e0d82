// The derived values and small operations of the chat session model.

#include "chat/model/DaemonChatViewModel.h"

#include "chat/model/AgentAvatar.h"
#include "core/DraftStorage.h"
#include "engine/agents/AgentConfigCoordinator.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "engine/records/EngineCapabilities.h"
#include "platform/Log.h"

#include <QPointer>

#include <limits>

namespace vantor {

// Works out titles, scope keys, draft keys and the work folder for the selected agent and session,
// and carries out small state changes through the model's setters. Replacing the sidebar rows or
// switching sessions looks the title up again. The keys need a selected agent and are absent
// without one. The work folder is set at once from what is already loaded, then possibly again
// when an asynchronous refresh returns.
VANTOR_DEFINE_LOG(lcChatModel, "chat.model")

void DaemonChatViewModel::replaceSidebarSessions(const QList<DaemonSession> &sessions)
{
    m_sidebarSessions->updateSidebarSessionPager([&](SidebarSessionPager &pager) {
        pager.sessions = SidebarSessionPager::deduplicatedByID(sessions);
    });
    if (!m_currentSessionID)
        return;
    // The title changes only when one is found, so a new list that lacks the current session does
    // not wipe the title on screen.
    if (const OptionalString title = sessionTitle(*m_currentSessionID))
        setCurrentSessionTitle(title);
}

// Asks the sidebar, then the search results, then the pending sessions. A matching entry without a
// meaningful title ends the search of its own list but not the lookup, which goes on to the next
// source.
DaemonChatViewModel::OptionalString
DaemonChatViewModel::sessionTitle(const QString &sessionID) const
{
    for (const DaemonSession &session : m_sidebarSessions->sidebarSessionPager().sessions) {
        if (session.id != sessionID)
            continue;
        if (const auto title = meaningfulSessionTitle(session.title))
            return title;
        break;
    }
    for (const SearchResult &result : m_sessionSearch->searchResults()) {
        if (result.sessionId != sessionID)
            continue;
        if (const auto title = meaningfulSessionTitle(result.sessionTitle))
            return title;
        break;
    }
    // Pending sessions are stored under their own IDs, so the registry has to translate the
    // session ID first.
    if (const auto pendingID = m_sessionIdentityRegistry->pendingID(sessionID)) {
        for (const PendingSession &pending : m_pendingSessions) {
            if (pending.id != *pendingID)
                continue;
            if (const auto title = meaningfulSessionTitle(pending.title))
                return title;
            break;
        }
    }
    return std::nullopt;
}

void DaemonChatViewModel::currentSessionIDDidChange(const OptionalString &previous)
{
    if (m_currentSessionID == previous)
        return;
    // Unlike a sidebar update, a switch clears the title when none is found; otherwise the
    // previous session's title would stay on screen.
    setCurrentSessionTitle(m_currentSessionID ? sessionTitle(*m_currentSessionID) : std::nullopt);
}

// For an agent with an ID, session "s1" gives "session:s1"; without a session, local ID "p1" gives
// "pending-local:p1", and failing both the agent's name is used, as in "pending:writer". The
// prefixes keep equal IDs of different kinds apart.
DaemonChatViewModel::OptionalString DaemonChatViewModel::currentSessionScopeKey() const
{
    if (!m_selectedAgent)
        return std::nullopt;
    const bool hasSession = m_currentSessionID && !m_currentSessionID->isEmpty();
    if (!m_selectedAgent->id.isEmpty()) {
        if (hasSession)
            return QString(u"session:" + *m_currentSessionID);
        if (m_currentPendingSessionLocalID && !m_currentPendingSessionLocalID->isEmpty())
            return QString(u"pending-local:" + *m_currentPendingSessionLocalID);
        return QString(u"pending:" + m_selectedAgent->name);
    }
    // For an agent without an ID the order turns round: the local pending ID comes before the
    // session, and there is no fallback to the name.
    if (m_currentPendingSessionLocalID)
        return QString(u"pending-local:" + *m_currentPendingSessionLocalID);
    if (hasSession)
        return QString(u"session:" + *m_currentSessionID);
    return std::nullopt;
}

DaemonChatViewModel::OptionalString DaemonChatViewModel::currentDraftKey() const
{
    if (!m_selectedAgent)
        return std::nullopt;
    return ComposerDraftKey::resolve(m_selectedAgent->id.isEmpty(), m_selectedAgent->name,
                                     m_currentSessionID);
}

// ---- Composing context.

void DaemonChatViewModel::applySessionAgentName(const OptionalString &agentName)
{
    // An unknown scope leaves the session's agent as it was, while the default scope clears it.
    const SessionScope scope = SessionScope::parse(agentName);
    switch (scope.kind()) {
    case SessionScope::Case::unknown:
        return;
    case SessionScope::Case::default_:
        m_currentSessionAgent.reset();
        return;
    case SessionScope::Case::named:
        m_currentSessionAgent = scope.agentName();
        return;
    }
}

void DaemonChatViewModel::applyAgentDefaultWorkFolder(const AgentItem &agent)
{
    const WorkFolderSelection standard {defaultWorkFolderPath(), WorkFolderOrigin::standard};
    if (!m_supportsAgentDefaultCWD || agent.id.isEmpty() || !m_agentConfigCoordinator) {
        setWorkFolderSelection(standard);
        return;
    }
    // The state already loaded is used first, so a folder is in place without waiting for the
    // refresh.
    const PersistedAgentCWDState state = m_agentConfigCoordinator->state(agent.name);
    if (state.isLoaded() && state.path())
        setWorkFolderSelection({state.path(), WorkFolderOrigin::agentDefault});
    else
        setWorkFolderSelection(standard);

    // Refresh the stored folder; apply it only while the same agent is
    // selected and nobody picked a folder meanwhile.
    auto refresh = [](QPointer<DaemonChatViewModel> model, QString name,
                      QDateTime now) -> QCoro::Task<> {
        // The coroutine takes all it needs as by-value parameters and the lambda captures nothing,
        // because the closure is destroyed when the enclosing method returns, possibly before the
        // wait ends.
        if (!model || !model->m_agentConfigCoordinator)
            co_return;
        QPointer<AgentConfigCoordinator> coordinator = model->m_agentConfigCoordinator;
        co_await coordinator->ensurePersistedCWDState(name, now);
        // Either object may be destroyed during the wait, so both guarded pointers are checked
        // again before use.
        if (!model || !coordinator)
            co_return;
        // The standard origin is the sign that no other folder has been set since; any other
        // origin is left alone.
        if (!model->m_selectedAgent || model->m_selectedAgent->name != name
            || model->m_workFolderSelection.origin != WorkFolderOrigin::standard)
            co_return;
        const PersistedAgentCWDState refreshed = coordinator->state(name);
        if (refreshed.isLoaded() && refreshed.path())
            model->setWorkFolderSelection({refreshed.path(), WorkFolderOrigin::agentDefault});
    };
    // The task is not awaited: QCoro starts it right away and it finishes on its own.
    refresh(this, agent.name, clock().now());
}

void DaemonChatViewModel::applyComposeProjectID(const OptionalString &projectID)
{
    setComposeProjectID(projectID);
}

void DaemonChatViewModel::syncPendingSessionProjectID()
{
    if (!m_currentPendingSessionLocalID)
        return;
    const QString localID = *m_currentPendingSessionLocalID;
    const auto found = std::find_if(m_pendingSessions.cbegin(), m_pendingSessions.cend(),
                                    [&](const PendingSession &s) { return s.id == localID; });
    if (found == m_pendingSessions.cend())
        return;
    // An index is carried into the update instead of the iterator, which is const and would not
    // survive the list detaching.
    const qsizetype at = found - m_pendingSessions.cbegin();
    updatePendingSessions(
            [&](PendingSessionList &sessions) { sessions[at].projectID = m_composeProjectID; });
}

void DaemonChatViewModel::rememberResumedSessionProject(const QString &sessionID,
                                                        const OptionalString &project)
{
    // A project made only of spaces counts as none.
    const QString trimmed = project.value_or(QString()).trimmed();
    if (!trimmed.isEmpty()) {
        setResumedSessionProject(ResumedSessionProject {sessionID, trimmed});
        return;
    }
    // A blank project forgets the remembered one only if it belongs to this session, so another
    // session's entry is kept.
    if (m_resumedSessionProject && m_resumedSessionProject->sessionID == sessionID)
        setResumedSessionProject(std::nullopt);
}

bool DaemonChatViewModel::isForegroundStreamLive() const
{
    if (m_isStreamActive)
        return true;
    if (!m_lastForegroundSSEEventAt)
        return false;
    // The stream still counts as live shortly after its last event: with an event at 10000 ms, the
    // answer is true at 11999 and false at 12000.
    return clock().monotonicMs() - *m_lastForegroundSSEEventAt < 2000;
}

void DaemonChatViewModel::requestScroll(const OptionalString &messageID)
{
    if (!messageID) {
        m_scrollAnchorID.reset();
        return;
    }
    if (*messageID == QLatin1StringView(scrollToBottomAnchor))
        return;
    // Set before the signal goes out, so a listener already finds the new anchor. A request
    // without an ID and one for the bottom anchor both return earlier and announce nothing.
    m_scrollAnchorID = messageID;
    // Unsigned: wraps at the top of the range; announced for every request.
    m_scrollTrigger += 1;
    Q_EMIT scrollTriggerChanged();
}
} // namespace vantor
