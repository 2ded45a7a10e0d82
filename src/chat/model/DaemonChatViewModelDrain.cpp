// Stream bookkeeping around a running turn: the cancel request, drafts
// injected into the turn, and the drain of a conversation's queued drafts
// into one message once its turn has ended.

#include "chat/model/DaemonChatViewModel.h"

#include "chat/planners/QueueForceSendPlanner.h"
#include "engine/client/DaemonClient.h"

#include <QLoggingCategory>
#include <QPointer>

namespace vantor {

// With no scope key on screen the answer is false for whatever key is passed, so callers need no
// check of their own for that case.
bool DaemonChatViewModel::isCurrentScopeKey(const QString &key) const
{
    const OptionalString current = currentSessionScopeKey();
    return current && *current == key;
}

// Both conditions must hold in the same row. A finished cloud_delegate next to some other running
// tool gives false, and so does an empty list.
bool DaemonChatViewModel::isCloudDelegationRunning(const QList<ToolStatusEntry> &rows)
{
    return std::any_of(rows.cbegin(), rows.cend(), [](const ToolStatusEntry &row) {
        return row.name == u"cloud_delegate" && row.status == ToolRunStatus::running;
    });
}

QString DaemonChatViewModel::defaultDesktopRouteKey()
{
    return u"default:desktop:" + DaemonClient::dadezizChannel.toString();
}

// All three arguments are taken by value, so the coroutine's frame owns them across the await and
// the request does not depend on the model's members. The most specific address wins: the session
// ID, then the agent's name, then the default desktop route. An agent with an empty id counts as
// no agent, even if it has a name.
QCoro::Task<> DaemonChatViewModel::sendCancel(OptionalString sessionID, DaemonClient client,
                                              AgentItem agent)
{
    if (sessionID) {
        co_await client.cancel(sessionID);
    } else if (!agent.id.isEmpty()) {
        co_await client.cancel(std::nullopt, agent.name);
    } else {
        co_await client.cancel(std::nullopt, std::nullopt, defaultDesktopRouteKey());
    }
}

// The result is true if the request threw or the model was destroyed during it, and false only if
// the request went through and the model is still there.
QCoro::Task<bool> DaemonChatViewModel::injectQueuedDraft(QueuedDraftMessage draft,
                                                         OptionalString agentName,
                                                         OptionalString sessionID,
                                                         OptionalString workFolder)
{
    QPointer<DaemonChatViewModel> self(this);
    // The request outlives the model if it has to.
    const DaemonClient client = *m_client;
    try {
        co_await client.injectMessage(draft.text.trimmed(), draft.id, draft.contentBlocks,
                                      agentName, sessionID, workFolder);
    } catch (const std::exception &failure) {
        qInfo("[DaemonChatViewModel] injecting a queued draft failed: %s", failure.what());
        co_return true;
    }
    co_return !self;
}

// This is a snapshot of the conversation on screen, taken as values so that a drain can put the
// same agent, session and folder back later. It is empty unless there is both a selected agent and
// a scope key.
std::optional<DaemonChatViewModel::QueuedDraftDrainTarget>
DaemonChatViewModel::currentQueuedDraftDrainTarget() const
{
    const OptionalString key = currentSessionScopeKey();
    if (!m_selectedAgent || !key)
        return std::nullopt;
    QueuedDraftDrainTarget target;
    target.agent = *m_selectedAgent;
    target.queueKey = *key;
    target.sessionID = m_currentSessionID;
    target.pendingLocalID = m_currentPendingSessionLocalID;
    target.sessionAgent = m_currentSessionAgent;
    target.workFolderSelection = m_workFolderSelection;
    target.resumedFromSidebar = m_resumedFromSidebar;
    return target;
}

// Whether to drain is left to the coordinator, which is told the ended key, the key on screen,
// whether drafts are queued and whether a stream still runs under that key.
void DaemonChatViewModel::evaluateQueuedDraftDrain(const QString &key)
{
    const QueuedDraftDrainAction action = m_queuedDraftDrainCoordinator.noteTurnEnded(
            key, currentSessionScopeKey(), !m_queuedDraftMessageStore.items(key).isEmpty(),
            hasActiveStream(key));
    performQueuedDraftDrainAction(action);
}

void DaemonChatViewModel::performQueuedDraftDrainAction(const QueuedDraftDrainAction &action)
{
    if (action.kind != QueuedDraftDrainAction::Kind::drainNow)
        return;
    // The target describes the conversation on screen, so an action meant for another key is
    // dropped here; its drafts stay in the store.
    std::optional<QueuedDraftDrainTarget> target = currentQueuedDraftDrainTarget();
    if (!target || target->queueKey != action.sessionKey)
        return;
    // Runs on its own; it holds the model weakly.
    drainQueuedDrafts(std::move(target));
}

QCoro::Task<SendOutcome>
DaemonChatViewModel::drainQueuedDrafts(std::optional<QueuedDraftDrainTarget> target)
{
    // Nothing to send, or the queue keeps its drafts for later: the drafts
    // are not lost either way.
    if (!target)
        target = currentQueuedDraftDrainTarget();
    if (!target)
        co_return SendOutcome::success();
    const QString key = target->queueKey;
    const QList<QueuedDraftMessage> queued = m_queuedDraftMessageStore.items(key);
    if (queued.isEmpty())
        co_return SendOutcome::success();
    // The user has moved to another conversation: sending now would put the
    // reply into the transcript on screen. The queue waits until its
    // conversation is shown again.
    if (!isCurrentScopeKey(key)) {
        m_queuedDraftDrainCoordinator.readySessionKeys.insert(key);
        co_return SendOutcome::success();
    }
    // The empty text, attachments and blocks stand where composer input would go: the message is
    // built from the queued drafts alone.
    const auto plan =
            QueueForceSendPayloadPlanner::plan<QueuedDraftMessage, Attachment, ContentBlockPayload>(
                    queued, QString(), QList<Attachment>(), std::nullopt,
                    [](const QueuedDraftMessage &draft) { return draft.text; },
                    [](const QueuedDraftMessage &draft) { return draft.attachments; },
                    [](const QueuedDraftMessage &draft) { return draft.contentBlocks; });
    // The queue is emptied after the plan is built and before the send, so a second drain finds
    // nothing to send twice. There is no await between reading the list and this removal, so no
    // draft can slip in between and be removed unsent.
    updateQueuedDraftMessageStore([&](QueuedDraftStore &store) { store.removeItems(key); });
    m_queuedDraftDrainCoordinator.clearReady(key);
    if (!plan.hasPayload())
        co_return SendOutcome::success();

    // sendMessage is not passed an agent, session or folder, so the model is set to the target's
    // values first.
    setSelectedAgent(target->agent);
    setCurrentSessionID(target->sessionID);
    setCurrentPendingSessionLocalID(target->pendingLocalID);
    m_currentSessionAgent = target->sessionAgent;
    setWorkFolderSelection(target->workFolderSelection);
    setResumedFromSidebar(target->resumedFromSidebar);
    // A known session is stated outright as not new; without one the argument stays empty instead
    // of claiming a new session.
    const std::optional<bool> newSession =
            target->sessionID ? std::optional(false) : std::optional<bool>();
    QCoro::Task<SendOutcome> sending =
            sendMessage(plan.promptText, plan.attachments, plan.contentBlocks, newSession);
    co_return co_await std::move(sending);
}

} // namespace vantor
