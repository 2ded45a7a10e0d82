// The model's side of the live streams: how a key resolves to an engine
// session, the end of a turn, and the flags of the conversation on screen
// that follow from ChatStreamRegistry's tables.

#include "chat/model/DaemonChatViewModel.h"

#include "chat/planners/StreamOwnershipPlanner.h"
#include "core/DraftStorage.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "engine/streams/LocalEchoSuppressor.h"

namespace vantor {

namespace {

const QString kSessionPrefix = QStringLiteral("session:");

// The first pending session with the local id, or null.
const DaemonChatViewModel::PendingSession *
findPending(const DaemonChatViewModel::PendingSessionList &sessions, const QString &localID)
{
    const auto found = std::find_if(
            sessions.cbegin(), sessions.cend(),
            [&](const DaemonChatViewModel::PendingSession &s) { return s.id == localID; });
    return found != sessions.cend() ? &*found : nullptr;
}

} // namespace

QString DaemonChatViewModel::sessionScopeKey(const OptionalString &sessionID,
                                             const OptionalString &agentName,
                                             const OptionalString &pendingLocalID)
{
    if (pendingLocalID && !pendingLocalID->isEmpty())
        return kPendingLocalPrefix + *pendingLocalID;
    if (sessionID && !sessionID->isEmpty())
        return kSessionPrefix + *sessionID;
    return u"pending:" + agentName.value_or(QStringLiteral("default"));
}

DaemonChatViewModel::OptionalString DaemonChatViewModel::bareSessionKeyID(const QString &key)
{
    if (key.startsWith(kSessionPrefix))
        return key.mid(kSessionPrefix.size());
    if (key.startsWith(kPendingLocalPrefix))
        return key.mid(kPendingLocalPrefix.size());
    return std::nullopt;
}

DaemonChatViewModel::OptionalString
DaemonChatViewModel::resolveSessionID(const OptionalString &streamKey) const
{
    if (streamKey && !streamKey->isEmpty()) {
        if (streamKey->startsWith(kSessionPrefix))
            return streamKey->mid(kSessionPrefix.size());
        if (streamKey->startsWith(kPendingLocalPrefix)) {
            const QString localID = streamKey->mid(kPendingLocalPrefix.size());
            const OptionalString real = m_sessionIdentityRegistry->resolvedIDIfPresent(localID);
            return real && !real->isEmpty() ? *real : localID;
        }
        return streamKey;
    }
    if (m_currentSessionID && !m_currentSessionID->isEmpty())
        return m_currentSessionID;
    if (m_currentPendingSessionLocalID && !m_currentPendingSessionLocalID->isEmpty())
        return m_currentPendingSessionLocalID;
    return std::nullopt;
}

bool DaemonChatViewModel::isStreamForCurrentSession(const QString &key, const QUuid &token) const
{
    const OptionalString current = currentSessionScopeKey();
    return current && *current == key && m_streams->isCurrentStreamToken(key, token);
}

bool DaemonChatViewModel::releaseStreamToken(const QString &key, const QUuid &token)
{
    if (!m_streams->isCurrentStreamToken(key, token))
        return false;
    m_streams->setStreamingToken(key, std::nullopt);
    refreshRunningSessionIDs();
    return true;
}

void DaemonChatViewModel::finalizeStream(const QUuid &token, const QStringList &candidateKeys)
{
    // The handle is dropped, never called: the stream has ended.
    m_streams->forgetStreamStop(token);

    for (const QString &key : m_streams->releaseOwnedKeys(token, candidateKeys)) {
        InFlightSessionState *state = m_savedLiveStates->find(key);
        if (!state)
            continue;
        state->resetStreamingFields();
        // A conversation that still waits for the user, or whose failure the
        // user has not seen yet, keeps its saved state.
        if (m_requestAnswers->hasUnresolvedApproval(state->messages)
            || m_requestAnswers->hasUnresolvedQuestion(state->messages) || state->error
            || state->creditsError)
            continue;
        m_savedLiveStates->removeInFlightState(key);
    }
    refreshRunningSessionIDs();
    m_streams->forgetPreparse(token);
    refreshStreamingState(false);
    m_turnRunner->refreshIsCancelling();
}

void DaemonChatViewModel::refreshStreamingState(bool cancelled)
{
    if (cancelled) {
        m_isStreamActive = false;
        setIsSending(false);
        setIsCancelling(false);
        return;
    }
    const OptionalString key = currentSessionScopeKey();
    const bool active = key && m_streams->hasActiveStream(*key);
    m_isStreamActive = active;
    setIsSending(active);
    if (!active) {
        if (m_streamingStatus)
            setStreamingStatus(std::nullopt);
        m_streams->clearDeltaBuffer();
    }
    m_turnRunner->refreshIsCancelling();
}

void DaemonChatViewModel::refreshRunningSessionIDs()
{
    StringSet sessions;
    StringSet pending;
    const ChatStreamRegistry::StreamTokens &tokens = m_streams->streamingTokensBySession();
    for (auto it = tokens.cbegin(); it != tokens.cend(); ++it) {
        if (it.key().startsWith(kSessionPrefix))
            sessions.insert(it.key().mid(kSessionPrefix.size()));
        else if (it.key().startsWith(kPendingLocalPrefix))
            pending.insert(it.key().mid(kPendingLocalPrefix.size()));
    }
    setRunningSessionIDs(std::move(sessions));
    setRunningPendingSessionIDs(std::move(pending));
}

bool DaemonChatViewModel::shouldRequestNewSession(const QString &agentID,
                                                  const OptionalString &localID) const
{
    if (!agentID.isEmpty())
        return m_pendingNewSession;
    if (!localID)
        return false;
    // Only the first turn of a new conversation asks for a session.
    return !m_streams->submittedPendingSessionIDs().contains(*localID);
}

void DaemonChatViewModel::bindPendingStreamKey(const QString &key, const QString &realSessionID)
{
    if (realSessionID.isEmpty() || !key.startsWith(kPendingLocalPrefix))
        return;
    m_sessionIdentityRegistry->bind(key.mid(kPendingLocalPrefix.size()), realSessionID);
}

void DaemonChatViewModel::rebindRequestRows(const QString &oldKey, const QString &newKey,
                                            RequestTable table)
{
    const OptionalString oldID = bareSessionKeyID(oldKey);
    const OptionalString newID = bareSessionKeyID(newKey);
    if (!oldID || !newID || oldID->isEmpty() || newID->isEmpty() || *oldID == *newID)
        return;
    m_engineEvents->moveRequestRows(table, *oldID, *newID);
}

void DaemonChatViewModel::reconcilePendingSessionIfResolved(const QString &key)
{
    if (!key.startsWith(kPendingLocalPrefix))
        return;
    if (m_sessionIdentityRegistry->realID(key.mid(kPendingLocalPrefix.size())))
        promotePendingSession(key);
}

DaemonChatViewModel::OptionalString
DaemonChatViewModel::pendingSessionTitle(const QString &localID) const
{
    const PendingSession *pending = findPending(m_pendingSessions, localID);
    return pending ? OptionalString(pending->title) : std::nullopt;
}

DaemonChatViewModel::OptionalString
DaemonChatViewModel::pendingSessionCWD(const QString &localID) const
{
    const PendingSession *pending = findPending(m_pendingSessions, localID);
    return pending ? pending->cwd : std::nullopt;
}

void DaemonChatViewModel::authorizeNewTaskDraftCarry(const QString &sessionID)
{
    const QString newTaskKey = ComposerDraftKey::pendingNewTask();
    if (currentDraftKey() != newTaskKey)
        return;
    m_composerDrafts->authorizeDraftCarry(
            ChatComposerDrafts::DraftCarry {newTaskKey, ComposerDraftKey::session(sessionID)});
}

bool DaemonChatViewModel::isDadezizLocalEcho(const QString &sessionID, const QString &source,
                                             const QString &agentName) const
{
    DadezizLocalEchoSuppressionState state;
    state.source = source;
    state.agent = agentName;
    state.eventSessionID = sessionID;
    state.selectedAgentIsDefault = m_selectedAgent && m_selectedAgent->id.isEmpty();
    state.currentSessionID = m_currentSessionID;
    state.currentPendingSessionLocalID = m_currentPendingSessionLocalID;
    state.pendingAliasForEventSession = m_sessionIdentityRegistry->pendingID(sessionID);
    state.runningSessionIDs = m_runningSessionIDs;
    state.runningPendingSessionIDs = m_runningPendingSessionIDs;
    state.sessionsContainEventSession =
            std::any_of(m_sidebarSessions->sidebarSessionPager().sessions.cbegin(),
                        m_sidebarSessions->sidebarSessionPager().sessions.cend(),
                        [&](const DaemonSession &session) { return session.id == sessionID; });
    state.isForegroundStreamActive = isForegroundStreamLive();
    return DadezizLocalEchoSuppressor::shouldSuppress(state);
}

} // namespace vantor
