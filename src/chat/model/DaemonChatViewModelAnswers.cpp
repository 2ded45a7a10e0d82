// The user's answers to approvals and questions, the switch to another agent,
// the settling of a pending conversation whose first turn stopped, and the
// small operations the turn code uses around a finished turn.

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
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept { }
};

} // namespace

// ---- Answers.

QCoro::Task<DaemonChatViewModel::AnswerOutcome>
DaemonChatViewModel::respondToApproval(QString requestID, QString decision)
{
    const OptionalString tool = approvalToolName(requestID);
    m_requestAnswers->pending(RequestTable::approvals).insert(requestID);
    QPointer<DaemonChatViewModel> self(this);
    const DaemonClient client = *m_client;
    AnswerOutcome outcome;
    try {
        co_await client.resolveApproval(requestID, decision);
    } catch (const std::exception &failure) {
        outcome.error = std::current_exception();
        if (self)
            setFailure(failure);
    }
    if (!self)
        co_return outcome;
    if (outcome.succeeded()) {
        // The island's row waits on this request too; the engine's own
        // settled event may come late or not at all (a turn that ends right
        // away), and the row would stay waiting on a decided request.
        if (m_islandAgentSink)
            m_islandAgentSink->resolveRequest(requestID);
        rememberAnsweredApproval(requestID, decision);
        m_engineEvents->releaseApprovalRequestRow(requestID);
        keepAnsweredApprovalCard(requestID, decision);
        if (ApprovalPresentation::isComputerUseAlwaysAllow(tool, decision))
            Q_EMIT platform::AppNotifications::shared().vdComputerUsePermissionChanged(true);
    }
    m_requestAnswers->pending(RequestTable::approvals).remove(requestID);
    co_return outcome;
}

QCoro::Task<DaemonChatViewModel::AnswerOutcome>
DaemonChatViewModel::answerQuestion(QString requestID, QString action,
                                    QList<std::pair<QString, QStringList>> answers)
{
    m_requestAnswers->pending(RequestTable::questions).insert(requestID);
    QPointer<DaemonChatViewModel> self(this);
    const DaemonClient client = *m_client;
    AnswerOutcome outcome;
    try {
        co_await client.answerQuestion(requestID, action, answers);
    } catch (const std::exception &failure) {
        outcome.error = std::current_exception();
        if (self)
            setFailure(failure);
    }
    if (!self)
        co_return outcome;
    if (outcome.succeeded()) {
        if (m_islandAgentSink)
            m_islandAgentSink->resolveRequest(requestID);
        m_requestAnswers->active(RequestTable::questions).remove(requestID);
        m_engineEvents->releaseQuestionRequestRow(requestID);
        m_requestAnswers->noteResolvedQuestionRequestID(requestID);
        keepAnsweredQuestionCard(requestID,
                                 action == u"decline" ? QuestionAnswers {} : std::move(answers));
    }
    m_requestAnswers->pending(RequestTable::questions).remove(requestID);
    co_return outcome;
}

// The card of an answered request stays in the transcript in its answered
// state, with what was decided, so the conversation keeps what was asked and
// chosen. Its request is recorded as resolved, which ends its buttons.
void DaemonChatViewModel::keepAnsweredApprovalCard(const QString &requestID,
                                                   const OptionalString &decision)
{
    m_requestAnswers->recordApprovalDecision(requestID, decision);
    republishIfShown(u"approval-" + requestID);
}

void DaemonChatViewModel::keepAnsweredQuestionCard(const QString &requestID,
                                                   const std::optional<QuestionAnswers> &answers)
{
    m_requestAnswers->recordQuestionAnswers(requestID, answers);
    republishIfShown(u"question-" + requestID);
}

// The session file keeps only the call the person decided on; the app keeps
// what was asked and decided, so that the card comes back with the session.
void DaemonChatViewModel::rememberAnsweredApproval(const QString &requestID,
                                                   const QString &decision)
{
    const auto findCard = [&](const QList<Message> &messages) -> std::optional<ApprovalInfo> {
        for (const Message &message : messages)
            if (message.agentAction && message.agentAction->approval
                && message.agentAction->approval->requestID == requestID)
                return message.agentAction->approval;
        return std::nullopt;
    };
    const OptionalString rowID = m_engineEvents->approvalRequestRowIDs().contains(requestID)
            ? OptionalString(m_engineEvents->approvalRequestRowIDs().value(requestID))
            : std::nullopt;
    OptionalString sessionID = rowID ? resolveSessionID(rowID) : std::nullopt;
    std::optional<ApprovalInfo> approval;
    if (sessionID) {
        if (const InFlightSessionState *state = m_savedLiveStates->find(u"session:" + *sessionID))
            approval = findCard(state->messages);
    }
    if (!approval && (!sessionID || sessionID == m_currentSessionID)) {
        approval = findCard(messages());
        sessionID = m_currentSessionID;
    }
    if (!approval || !sessionID || sessionID->isEmpty() || decision.isEmpty())
        return;
    recordAnsweredApproval(defaults(),
                           {*sessionID, requestID, approval->tool, approval->args, decision, {}});
}

void DaemonChatViewModel::adoptAnsweredQuestions(const ConvertedSessionHistory &history)
{
    m_requestAnswers->adoptAnsweredQuestions(history);
}

void DaemonChatViewModel::admitEngineApprovalRequest(const QString &requestID)
{
    if (!m_requestAnswers->admitEngineApprovalRequest(requestID))
        return;
    republishIfShown(u"approval-" + requestID);
}

void DaemonChatViewModel::republishIfShown(const QString &cardID)
{
    // The card's text does not change, only its answered state: the page
    // draws the transcript again to show it.
    if (containsMessage(cardID))
        setTranscriptPublishRevision(m_transcriptPublishRevision + 1);
}

bool DaemonChatViewModel::isAwaitingUserAnswer() const
{
    for (qsizetype i = m_messages.size() - 1; i >= 0; --i) {
        const Message &message = m_messages.at(i);
        if (message.author.id == u"local")
            return false;
        const std::optional<AgentAction> &action = message.agentAction;
        if (!action)
            continue;
        if (action->approval) {
            const QString &id = action->approval->requestID;
            if (!m_requestAnswers->resolvedRequestIDs().contains(id)
                && !m_requestAnswers->pendingApprovalRequestIDs().contains(id))
                return true;
        }
        if (action->question) {
            const QString &id = action->question->requestID;
            if (!m_requestAnswers->resolvedQuestionRequestIDs().contains(id)
                && !m_requestAnswers->pendingQuestionRequestIDs().contains(id))
                return true;
        }
    }
    return false;
}

// ---- The agent switch.

QCoro::Task<> DaemonChatViewModel::selectAgent(OptionalAgent agent)
{
    if (m_editingAgent)
        setEditingAgent(std::nullopt);
    m_requestAnswers->active(RequestTable::approvals).clear();
    if (agent == m_selectedAgent) {
        if (!agent || agent->id.isEmpty())
            startNewSession();
        co_return;
    }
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

    QPointer<DaemonChatViewModel> self(this);
    co_await MainThreadYield {};
    // A newer switch owns the screen and the loading state now.
    if (!self || m_selectAgentGeneration != generation)
        co_return;

    if (m_sessionLoadGeneration != loadGeneration) {
        // Another conversation was opened meanwhile: it stays on screen.
    } else if (agent && !agent->id.isEmpty()) {
        prepareNewTaskCompose();
    } else if (!m_pendingSessions.isEmpty()) {
        const QString localID = m_pendingSessions.first().id;
        activatePendingSession(localID);
        restoreInFlightState(kPendingLocalPrefix + localID);
        resumeQueuedDraftDrainIfReady();
    } else {
        createPendingSession();
    }
    // Runs on its own; it holds the model weakly.
    m_starterPrompts->loadAgentGuidePromptsIfNeeded();
    if (m_selectAgentGeneration == generation) {
        setIsLoading(false);
        setIsSwitchingAgent(false);
    }
}

// ---- A stopped pending turn.

void DaemonChatViewModel::reconcilePendingStreamKey(const OptionalString &key)
{
    if (!key || !key->startsWith(kPendingLocalPrefix))
        return;
    const QString localID = key->mid(kPendingLocalPrefix.size());
    const OptionalString realID = m_sessionIdentityRegistry->realID(localID);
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
    if (plan.kind == Kind::ignoreStaleOrphan) {
        dropRunningMarks();
        return;
    }
    m_engineEvents->clearSessionRequests(localID, realID);
    if (listed)
        updatePendingSessions([&](PendingSessionList &sessions) {
            sessions.removeIf([&](const PendingSession &pending) { return pending.id == localID; });
        });
    dropRunningMarks();

    // The queued drafts and their ready mark follow the screen to its new key.
    const auto moveQueueToCurrentKey = [&](const OptionalString &from) {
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
            if (!m_selectedAgent || !m_selectedAgent->id.isEmpty())
                prepareNewTaskCompose();
            else
                createPendingSession();
        }
        return;
    case Kind::detachStalePendingMarker: {
        const OptionalString from = currentSessionScopeKey();
        setCurrentPendingSessionLocalID(std::nullopt);
        moveQueueToCurrentKey(from);
        forgetInFlightState(key);
        return;
    }
    case Kind::promoteToReal: {
        const QString real = plan.realID;
        forgetInFlightState(key);
        if (onScreen) {
            const OptionalString from = currentSessionScopeKey();
            setCurrentPendingSessionLocalID(std::nullopt);
            setCurrentSessionID(real);
            moveQueueToCurrentKey(from);
        }
        const bool listedInSidebar =
                std::any_of(m_sidebarSessions->sidebarSessionPager().sessions.cbegin(),
                            m_sidebarSessions->sidebarSessionPager().sessions.cend(),
                            [&](const DaemonSession &session) { return session.id == real; });
        if (m_selectedAgent && m_selectedAgent->id.isEmpty()
            && m_sidebarSessions->sidebarShowsSessionOfAgent(QString()) && !listedInSidebar) {
            DaemonSession row;
            row.id = real;
            row.title = title.value_or(QStringLiteral("New Session"));
            row.createdAt = clock().now();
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
        if (pendingSnapshot && restoredPendingLocalID
            && pendingSnapshot->id == *restoredPendingLocalID)
            updatePendingSessions([&](PendingSessionList &sessions) {
                sessions.removeIf([&](const PendingSession &pending) {
                    return pending.id == pendingSnapshot->id;
                });
                sessions.prepend(*pendingSnapshot);
            });
    }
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

// ---- Result marks and turn support.

bool DaemonChatViewModel::isSessionOnScreen(const QString &sessionID) const
{
    return m_currentSessionID == sessionID && m_isMessagesViewVisible;
}

void DaemonChatViewModel::clearInFlightSendingFlags(const QString &key)
{
    clearInFlightStreaming(key);
    refreshStreamingState(false);
}

DaemonChatViewModel::OptionalString DaemonChatViewModel::lastAssistantTextMessageID() const
{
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
    co_await platform::ClockSleep(clock(),
                                  std::clamp<qint64>(delaySeconds, 1, longestWaitSeconds) * 1000);
    if (!self)
        co_return;
    try {
        co_await retry();
    } catch (const std::exception &failure) {
        qInfo("[DaemonChatViewModel] retry after refill failed: %s", failure.what());
    }
    if (self)
        m_isRetryingAfterRefill = false;
}

} // namespace vantor
