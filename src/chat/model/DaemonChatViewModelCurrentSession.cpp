// Values the chat screen derives from the conversation on screen, the
// transcript's publication with the page's render state, and the reload it
// offers when the transcript page failed to render.

#include "chat/model/DaemonChatViewModel.h"
#include "core/Capabilities.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "platform/Log.h"

namespace vantor {

// Derives what the chat screen shows about the current session and keeps the flags around
// rendering its transcript. The derived values ask their sources in a fixed order and stop at the
// first that can answer, with the sidebar row reached through one shared lookup. Publishing or
// reloading a transcript that has messages raises the awaiting-render flag and starts the
// watchdog; a reported failure or a reset lowers the flag again. Session changes elsewhere matter
// here because ownership checks compare stored session IDs with the current one.
VANTOR_DEFINE_LOG(lcSessionIsolation, "chat.isolation")

namespace {

// The result points into the pager's own list, so it must not be kept past a change to that list.
// Null means the row is not among those loaded, which callers take as no information rather than
// as an error.
const DaemonSession *sidebarRow(const SidebarSessionPager &pager, const QString &sessionID)
{
    for (const DaemonSession &session : pager.sessions) {
        if (session.id == sessionID)
            return &session;
    }
    return nullptr;
}

// Pairs beyond this are forgotten all at once; they only pace a log line.
constexpr qsizetype maxSessionIsolationLogPairs = 64;

} // namespace

DaemonChatViewModel::OptionalString DaemonChatViewModel::currentSessionProjectID() const
{
    if (!m_currentSessionID)
        return m_composeProjectID;
    // An unset project on the row falls through to the next source, while an empty one ends the
    // search.
    if (const DaemonSession *row =
                sidebarRow(m_sidebarSessions->sidebarSessionPager(), *m_currentSessionID);
        row && row->projectId) {
        // An empty project on the row means "no project", whatever else says so.
        return row->projectId->isEmpty() ? OptionalString() : row->projectId;
    }
    // The remembered project counts only for the session it was stored with; without the ID check
    // it would show up on other conversations.
    if (m_resumedSessionProject && m_resumedSessionProject->sessionID == *m_currentSessionID)
        return m_resumedSessionProject->project;
    return m_composeProjectID;
}

bool DaemonChatViewModel::isCurrentSessionRunning() const
{
    if (!m_currentSessionID)
        return false;
    if (m_streamingStatus)
        return true;
    if (m_runningSessionIDs.contains(*m_currentSessionID))
        return true;
    // The set is asked a second time under the ID the registry resolves, so a run listed under
    // that ID is found too.
    if (m_runningSessionIDs.contains(m_sessionIdentityRegistry->resolvedID(*m_currentSessionID)))
        return true;
    const DaemonSession *row =
            sidebarRow(m_sidebarSessions->sidebarSessionPager(), *m_currentSessionID);
    return row && row->inProgress.value_or(false);
}

DaemonChatViewModel::OptionalStreamingStatus DaemonChatViewModel::visibleStreamingStatus() const
{
    if (!m_streamingStatus || !m_streamingStatus->ownerSessionID)
        return m_streamingStatus;
    const QString owner = *m_streamingStatus->ownerSessionID;
    if (m_currentSessionID && *m_currentSessionID == owner)
        return m_streamingStatus;

    // Views ask per frame: one line per owner and session and interval.
    const QString current = m_currentSessionID.value_or(QStringLiteral("absent"));
    // The separator keeps pairs distinct: without it, owner "ab" with current "c" and owner "a"
    // with current "bc" would share one key.
    const QString pair = owner + QChar(0x0001) + current;
    const qint64 now = clock().monotonicMs();
    const auto logged = m_sessionIsolationLoggedAt.constFind(pair);
    if (logged == m_sessionIsolationLoggedAt.cend()
        || now - *logged >= sessionIsolationLogIntervalMs) {
        // At 64 entries the map is emptied before the next insert, so it never grows past that.
        // The iterator found above must not be used after this point, since clearing invalidates
        // it.
        if (m_sessionIsolationLoggedAt.size() >= maxSessionIsolationLogPairs)
            m_sessionIsolationLoggedAt.clear();
        m_sessionIsolationLoggedAt.insert(pair, now);
        qCInfo(lcSessionIsolation).noquote()
                << QStringLiteral("[session-isolation] blocked stale HUD: owner=%1 current=%2")
                           .arg(owner, current);
    }
    return std::nullopt;
}
bool DaemonChatViewModel::isCurrentSessionFromMessagingChannel() const
{
    if (!m_currentSessionID)
        return false;
    const DaemonSession *row =
            sidebarRow(m_sidebarSessions->sidebarSessionPager(), *m_currentSessionID);
    if (!row || !row->source || row->source->isEmpty())
        return false;
    // There is no default label, so a compiler that checks enum switches can point here when a
    // bucket is added.
    switch (classifyChannelBucket(row->source)) {
    case ChannelBucket::slack:
    case ChannelBucket::wecom:
    case ChannelBucket::other:
        return true;
    case ChannelBucket::all:
    case ChannelBucket::favorite:
    case ChannelBucket::scheduled:
    case ChannelBucket::direct:
        break;
    }
    return false;
}

// An ID counts as persisted when a numbered suffix can be read from it for the given session; with
// no session, or an empty one, the answer is no.
bool DaemonChatViewModel::isPersistedMessageID(const QString &id, const OptionalString &sessionID)
{
    if (!sessionID || sessionID->isEmpty())
        return false;
    return numberedSuffix(id, sessionID).has_value();
}

// Resets the load state under a new generation and returns that number to the caller. An empty
// transcript has nothing to render, so neither the flag nor the watchdog starts.
qint64 DaemonChatViewModel::reloadTranscript()
{
    const qint64 generation = bumpSessionLoadGeneration();
    m_sessionWindows->resetLoadState();
    setDidWebContentLoadFail(false);
    if (!m_messages.isEmpty()) {
        setIsAwaitingContentRender(true);
        startContentRenderWatchdog();
    }
    return generation;
}

// ---- The transcript a window load publishes.

void DaemonChatViewModel::publishTranscript(QList<Message> messages)
{
    // The flags are settled before the messages go in, so code reacting to the new list already
    // finds the matching render state. This test must also stay ahead of the move below.
    if (!messages.isEmpty()) {
        setIsAwaitingContentRender(true);
        setDidWebContentLoadFail(false);
        startContentRenderWatchdog();
    } else {
        resetTranscriptRenderState();
    }
    setMessages(std::move(messages));
    // Goes up once per publication, even when the new list equals the old one.
    setTranscriptPublishRevision(m_transcriptPublishRevision + 1);
}

void DaemonChatViewModel::resetTranscriptRenderState()
{
    setIsAwaitingContentRender(false);
    setDidWebContentLoadFail(false);
}

void DaemonChatViewModel::markContentLoadFailed(ContentLoadFailure failure)
{
    setIsAwaitingContentRender(false);
    if (failure == ContentLoadFailure::webContent)
        setDidWebContentLoadFail(true);
    else
        setDidDocumentLoadFail(true);
}

void DaemonChatViewModel::addMessageCitations(const Citations &citations)
{
    for (auto it = citations.cbegin(); it != citations.cend(); ++it)
        m_messageCitations.insert(it.key(), it.value());
}

void DaemonChatViewModel::dropPendingAssistantUsage(const QString &sessionID,
                                                    const UsageInfo &usage)
{
    const auto stored = m_pendingAssistantUsageBySession.constFind(sessionID);
    // Erased only while the stored figure still equals the given one, so usage stored in the
    // meantime survives.
    if (stored != m_pendingAssistantUsageBySession.cend() && *stored == usage)
        m_pendingAssistantUsageBySession.erase(stored);
}

} // namespace vantor
