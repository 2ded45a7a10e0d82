// The model's side of the live streams: how a key resolves to an engine
// session and the flags of the conversation on screen that follow from
// ChatStreamRegistry's tables (the end of a turn is the turn runner's).

#include "chat/model/DaemonChatViewModel.h"

#include "chat/planners/StreamOwnershipPlanner.h"
#include "core/DraftStorage.h"
#include "engine/history/SessionIdentityRegistry.h"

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

void DaemonChatViewModel::rebindRequestRows(const QString &oldKey, const QString &newKey,
                                            RequestTable table)
{
    const OptionalString oldID = bareSessionKeyID(oldKey);
    const OptionalString newID = bareSessionKeyID(newKey);
    if (!oldID || !newID || oldID->isEmpty() || newID->isEmpty() || *oldID == *newID)
        return;
    m_engineEvents->moveRequestRows(table, *oldID, *newID);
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

} // namespace vantor
