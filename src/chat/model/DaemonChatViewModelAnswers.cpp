// The switch to another agent, the settling of a pending conversation whose
// first turn stopped, and the small operations the turn code uses around a
// finished turn.

#include "chat/model/DaemonChatViewModel.h"

#include "chat/planners/PendingCancelCleanupPlanner.h"
#include "core/CloudAgent.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "platform/AppNotifications.h"
#include "platform/ClockSleep.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace vantor {

namespace {

// Resumes the coroutine from the event loop, after the work queued before it.
struct MainThreadYield
{
    // Suspends even when nothing else is queued, so the code after the co_await runs in a later
    // pass of the event loop.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // Posted to the application object, so the coroutine resumes on that object's thread. The
        // handle is captured by value because this call returns before the lambda runs.
        QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept { }
};

} // namespace

void DaemonChatViewModel::adoptAnsweredQuestions(const ConvertedSessionHistory &history)
{
    m_requestAnswers->adoptAnsweredQuestions(history);
}
// ---- The agent switch.

QCoro::Task<> DaemonChatViewModel::selectAgent(OptionalAgent agent)
{
    if (m_editingAgent)
        setEditingAgent(std::nullopt);
    // Cleared before the comparison below, so choosing the agent that is already selected also
    // empties the active approvals.
    m_requestAnswers->active(RequestTable::approvals).clear();
    if (agent == m_selectedAgent) {
        // Choosing the default agent again, given as no agent or as one with an empty id, starts a
        // new session; choosing a named agent again changes nothing more.
        if (!agent || agent->id.isEmpty())
            startNewSession();
        co_return;
    }
    // Two counters guard the suspension below. This one detects a newer agent switch: if switch 1
    // is waiting when switch 2 starts, switch 1 resumes, finds 2 instead of its own 1 and leaves.
    // The other detects a conversation opened meanwhile under the same switch.
    const qint64 generation = ++m_selectAgentGeneration;
    const qint64 loadGeneration = beginConversationSwitch();

    setSelectedAgent(agent);
    setCurrentSessionID(std::nullopt);
    setCurrentPendingSessionLocalID(std::nullopt);
    m_pendingNewSession = false;
    m_currentSessionAgent.reset();
    applyAgentDefaultWorkFolder(agent.value_or(AgentItem::defaultAgent()));
    setResumedFromSidebar(false);
    m_messageCitations.clear();
    setMessages({});
    resetStreamingPresentation();
    // Marked before the loading flag, so that nothing watching both ever
    // sees this switch as a session being opened.
    setIsSwitchingAgent(true);
    setIsLoading(true);

    // The model may be destroyed while the coroutine is suspended, so no member may be touched
    // after the wait until this pointer has been checked.
    QPointer<DaemonChatViewModel> self(this);
    co_await MainThreadYield {};
    // A newer switch owns the screen and the loading state now.
    if (!self || m_selectAgentGeneration != generation)
        co_return;

    if (m_sessionLoadGeneration != loadGeneration) {
        // Another conversation was opened meanwhile: it stays on screen.
    } else if (agent && !agent->id.isEmpty()) {
        // A named agent opens on the compose view for a new task. The default agent goes back to
        // its first pending conversation or, if there is none, gets a fresh one.
        prepareNewTaskCompose();
    } else if (!m_pendingSessions.isEmpty()) {
        const QString localID = m_pendingSessions.first().id;
        activatePendingSession(localID);
        // The in-flight state of a pending conversation is stored under the prefixed key, the same
        // form that reconcilePendingStreamKey takes apart.
        restoreInFlightState(kPendingLocalPrefix + localID);
        resumeQueuedDraftDrainIfReady();
    } else {
        createPendingSession();
    }
    // Runs on its own; it holds the model weakly.
    m_starterPrompts->loadAgentGuidePromptsIfNeeded();
    // Only the newest switch lowers the flags; an older one would end the loading state while its
    // successor is still at work.
    if (m_selectAgentGeneration == generation) {
        setIsLoading(false);
        setIsSwitchingAgent(false);
    }
}

// ---- A stopped pending turn.

void DaemonChatViewModel::reconcilePendingStreamKey(const OptionalString &key)
{
    // Only keys with the pending prefix are handled. What follows the prefix is the local id that
    // the pending list and the registry use.
    if (!key || !key->startsWith(kPendingLocalPrefix))
        return;
    const QString localID = key->mid(kPendingLocalPrefix.size());
    const OptionalString realID = m_sessionIdentityRegistry->realID(localID);
    // Read before the row is removed below: the title is needed again when a promoted conversation
    // gets its sidebar row, and whether it exists tells if the conversation was listed.
    const OptionalString title = pendingSessionTitle(localID);
    const bool listed = title.has_value();
    const bool onScreen = m_currentPendingSessionLocalID == localID;
    const PendingCancelCleanupPlan plan = PendingCancelCleanupPlanner::plan(
            localID, realID, listed, onScreen, m_currentSessionID);
    const auto dropRunningMarks = [&] {
        if (m_runningPendingSessionIDs.contains(localID))
            updateRunningPendingSessionIDs([&](StringSet &ids) { ids.remove(localID); });
        m_streams->forgetSubmittedPendingSession(localID);
    };
    using Kind = PendingCancelCleanupPlan::Kind;
    if (plan.kind == Kind::skip)
        return;
    // Only the running marks go here. Requests, the pending list and the in-flight state are left
    // as they are.
    if (plan.kind == Kind::ignoreStaleOrphan) {
        dropRunningMarks();
        return;
    }
    // A request may be tied to the local id or to the real one, so both are passed.
    m_engineEvents->clearSessionRequests(localID, realID);
    if (listed)
        updatePendingSessions([&](PendingSessionList &sessions) {
            sessions.removeIf([&](const PendingSession &pending) { return pending.id == localID; });
        });
    dropRunningMarks();

    // The queued drafts and their ready mark follow the screen to its new key.
    const auto moveQueueToCurrentKey = [&](const OptionalString &from) {
        // Computed at the time of the call, so callers take the old key first, then change the
        // current ids, and only then call this. Called any earlier, both keys would be the same
        // and nothing would move.
        const OptionalString to = currentSessionScopeKey();
        if (!m_queuedDraftMessageStore.items(from).isEmpty())
            updateQueuedDraftMessageStore(
                    [&](QueuedDraftStore &store) { store.moveItems(from, to); });
        m_queuedDraftDrainCoordinator.transferReady(from, to);
    };

    switch (plan.kind) {
    case Kind::discardPendingDraft:
        // Drafts queued behind the stopped turn go back into the composer
        // rather than being lost with the conversation.
        if (plan.discardCurrent)
            returnQueuedDraftsToComposer(*key);
        discardPendingSessionState(localID);
        if (plan.discardCurrent) {
            setCurrentPendingSessionLocalID(std::nullopt);
            setCurrentSessionID(std::nullopt);
            m_messageCitations.clear();
            resetTranscriptRenderState();
            setMessages({});
            // Having no selected agent counts as a named one here and leads to the compose view;
            // only the default agent gets a new pending conversation.
            if (!m_selectedAgent || !m_selectedAgent->id.isEmpty())
                prepareNewTaskCompose();
            else
                createPendingSession();
        }
        return;
    case Kind::detachStalePendingMarker: {
        const OptionalString from = currentSessionScopeKey();
        // Only the pending marker is dropped; the current session id stays, and the queue moves to
        // whatever key results.
        setCurrentPendingSessionLocalID(std::nullopt);
        moveQueueToCurrentKey(from);
        forgetInFlightState(key);
        return;
    }
    case Kind::promoteToReal: {
        const QString real = plan.realID;
        // The state under the pending key goes even when the conversation is off screen; the ids
        // and the queue change only when it is on screen.
        forgetInFlightState(key);
        if (onScreen) {
            const OptionalString from = currentSessionScopeKey();
            setCurrentPendingSessionLocalID(std::nullopt);
            setCurrentSessionID(real);
            moveQueueToCurrentKey(from);
        }
        // Guards against a second row for the same session when the sidebar has already loaded it.
        const bool listedInSidebar =
                std::any_of(m_sidebarSessions->sidebarSessionPager().sessions.cbegin(),
                            m_sidebarSessions->sidebarSessionPager().sessions.cend(),
                            [&](const DaemonSession &session) { return session.id == real; });
        // The row is added by hand only while the default agent is selected and the sidebar shows
        // that agent's sessions, whose agent name is empty.
        if (m_selectedAgent && m_selectedAgent->id.isEmpty()
            && m_sidebarSessions->sidebarShowsSessionOfAgent(QString()) && !listedInSidebar) {
            DaemonSession row;
            row.id = real;
            row.title = title.value_or(QStringLiteral("New Session"));
            row.createdAt = clock().now();
            // Counts at least one message: an empty transcript gives 1, five messages give 5.
            row.msgCount = std::max<qint64>(1, m_messages.size());
            row.source = QStringLiteral("dadeziz");
            row.inProgress = false;
            row.agent = QString();
            QList<DaemonSession> sessions = m_sidebarSessions->sidebarSessionPager().sessions;
            sessions.prepend(row);
            replaceSidebarSessions(sessions);
        }
        m_sessionIdentityRegistry->unbindReal(real);
        m_sidebarSessions->scheduleSidebarHeadReconcile();
        return;
    }
    // The two kinds not listed above have already returned before the switch.
    default:
        return;
    }
}

void DaemonChatViewModel::restoreInterruptedConversation(
        const OptionalString &restoredSessionID, const OptionalString &restoredPendingLocalID,
        const OptionalString &snapshotPendingLocalID, const QList<Message> &snapshot,
        const QHash<QString, QList<ParsedCitation>> &citations,
        const std::optional<PendingSession> &pendingSnapshot, const StringSet &protectedIDs)
{
    if (PendingCancelCleanupPlanner::shouldRestoreTranscript(
                snapshotPendingLocalID, restoredSessionID, restoredPendingLocalID)) {
        setMessages(snapshot);
        m_messageCitations = citations;
        // The pending row returns only when it is the very conversation being restored. Any row
        // with its id is removed first, so putting it at the front cannot list it twice.
        if (pendingSnapshot && restoredPendingLocalID
            && pendingSnapshot->id == *restoredPendingLocalID)
            updatePendingSessions([&](PendingSessionList &sessions) {
                sessions.removeIf([&](const PendingSession &pending) {
                    return pending.id == pendingSnapshot->id;
                });
                sessions.prepend(*pendingSnapshot);
            });
    }
    // Collected after the row above is put back, so the planner sees the list as it now stands,
    // together with the ids it must protect.
    QList<PendingCancelPendingCandidate> candidates;
    for (const PendingSession &pending : std::as_const(m_pendingSessions))
        candidates.append({pending.id, isPendingSessionUnused(pending.id)});
    const QStringList discardable = PendingCancelCleanupPlanner::discardablePendingIDs(
            protectedIDs, restoredPendingLocalID, candidates);
    if (discardable.isEmpty())
        return;
    updatePendingSessions([&](PendingSessionList &sessions) {
        sessions.removeIf(
                [&](const PendingSession &pending) { return discardable.contains(pending.id); });
    });
}

// ---- Turn support.

void DaemonChatViewModel::clearInFlightSendingFlags(const QString &key)
{
    clearInFlightStreaming(key);
    refreshStreamingState(false);
}

DaemonChatViewModel::OptionalString DaemonChatViewModel::lastAssistantTextMessageID() const
{
    // Searches from the newest message back. With an answer, a tool block and a cancelled
    // placeholder in that order, the last two are skipped and the answer's id is returned.
    for (auto it = m_messages.crbegin(); it != m_messages.crend(); ++it) {
        if (it->author.id == u"local" || it->toolBlock)
            continue;
        const QString text = it->content.trimmed();
        if (text.isEmpty() || text == u"[cancelled before response]")
            continue;
        return it->id;
    }
    return std::nullopt;
}

// An empty list counts as finished, and so does a denied tool; only a running entry holds the
// result back.
bool DaemonChatViewModel::allToolsFinished(const QList<ToolEntrySnapshot> &entries)
{
    return std::none_of(entries.cbegin(), entries.cend(), [](const ToolEntrySnapshot &entry) {
        return entry.status == vantor::ToolRunStatus::running;
    });
}

QCoro::Task<> DaemonChatViewModel::waitThenRetryAfterRefill(qint64 delaySeconds, RetryAction retry)
{
    QPointer<DaemonChatViewModel> self(this);
    // The engine's figure, held to a day: a huge one must not overflow the
    // wait reckoned in milliseconds (and come round as no wait at all).
    constexpr qint64 longestWaitSeconds = 24 * 3600;
    // Zero or a negative delay waits one second, 1000 ms; 100000 seconds is cut to 86400, which is
    // 86400000 ms.
    co_await platform::ClockSleep(clock(),
                                  std::clamp<qint64>(delaySeconds, 1, longestWaitSeconds) * 1000);
    if (!self)
        co_return;
    // A failure derived from std::exception is logged and ends here, so that the retrying flag
    // below is still lowered.
    try {
        co_await retry();
    } catch (const std::exception &failure) {
        qInfo("[DaemonChatViewModel] retry after refill failed: %s", failure.what());
    }
    // Checked again because the retry itself may suspend long enough for the model to go away.
    if (self)
        m_isRetryingAfterRefill = false;
}

} // namespace vantor
