// Stream bookkeeping around a running turn: the cancel request, drafts
// injected into the turn, and the drain of a conversation's queued drafts
// into one message once its turn has ended.

#include "chat/model/ChatTurnRunner.h"

#include "chat/model/DaemonChatViewModel.h"

#include "chat/model/ChatQueuedDrafts.h"
#include "chat/planners/QueueForceSendPlanner.h"
#include "engine/client/DaemonClient.h"

#include <QLoggingCategory>
#include <QPointer>

namespace vantor {

bool ChatTurnRunner::isCurrentScopeKey(const QString &key) const
{
    const OptionalString current = m_model.currentSessionScopeKey();
    return current && *current == key;
}

bool ChatTurnRunner::isCloudDelegationRunning(const QList<ToolStatusEntry> &rows)
{
    return std::any_of(rows.cbegin(), rows.cend(), [](const ToolStatusEntry &row) {
        return row.name == u"cloud_delegate" && row.status == ToolRunStatus::running;
    });
}

QString ChatTurnRunner::defaultDesktopRouteKey()
{
    return u"default:desktop:" + DaemonClient::dadezizChannel.toString();
}

QCoro::Task<> ChatTurnRunner::sendCancel(OptionalString sessionID, DaemonClient client,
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

QCoro::Task<bool> ChatTurnRunner::injectQueuedDraft(QueuedDraftMessage draft,
                                                    OptionalString agentName,
                                                    OptionalString sessionID,
                                                    OptionalString workFolder)
{
    QPointer<ChatTurnRunner> self(this);
    // The request outlives the model if it has to.
    const DaemonClient client = m_model.client();
    try {
        co_await client.injectMessage(draft.text.trimmed(), draft.id, draft.contentBlocks,
                                      agentName, sessionID, workFolder);
    } catch (const std::exception &failure) {
        qInfo("[DaemonChatViewModel] injecting a queued draft failed: %s", failure.what());
        co_return true;
    }
    co_return !self;
}

std::optional<ChatTurnRunner::QueuedDraftDrainTarget>
ChatTurnRunner::currentQueuedDraftDrainTarget() const
{
    const OptionalString key = m_model.currentSessionScopeKey();
    if (!m_model.selectedAgent() || !key)
        return std::nullopt;
    QueuedDraftDrainTarget target;
    target.agent = *m_model.selectedAgent();
    target.queueKey = *key;
    target.sessionID = m_model.currentSessionID();
    target.pendingLocalID = m_model.currentPendingSessionLocalID();
    target.sessionAgent = m_model.currentSessionAgent();
    target.workFolderSelection = m_model.workFolderSelection();
    target.resumedFromSidebar = m_model.resumedFromSidebar();
    return target;
}

void ChatTurnRunner::evaluateQueuedDraftDrain(const QString &key, bool withoutDone)
{
    if (withoutDone && !m_model.queuedDraftMessageStore().items(key).isEmpty())
        m_drainAfterUnfinishedTurn.insert(key);
    else if (!withoutDone)
        m_drainAfterUnfinishedTurn.remove(key);
    const QueuedDraftDrainAction action = m_model.queuedDraftDrainCoordinator().noteTurnEnded(
            key, m_model.currentSessionScopeKey(),
            !m_model.queuedDraftMessageStore().items(key).isEmpty(),
            m_streams.hasActiveStream(key));
    performQueuedDraftDrainAction(action);
}

void ChatTurnRunner::performQueuedDraftDrainAction(const QueuedDraftDrainAction &action)
{
    if (action.kind != QueuedDraftDrainAction::Kind::drainNow)
        return;
    std::optional<QueuedDraftDrainTarget> target = currentQueuedDraftDrainTarget();
    if (!target || target->queueKey != action.sessionKey)
        return;
    // Runs on its own; it holds the model weakly.
    drainQueuedDrafts(std::move(target));
}

QCoro::Task<SendOutcome>
ChatTurnRunner::drainQueuedDrafts(std::optional<QueuedDraftDrainTarget> target,
                                  bool senderGivesBack)
{
    // Nothing to send, or the queue keeps its drafts for later: the drafts
    // are not lost either way.
    if (!target)
        target = currentQueuedDraftDrainTarget();
    if (!target)
        co_return SendOutcome::success();
    const QString key = target->queueKey;
    QList<QueuedDraftMessage> queued = m_model.queuedDraftMessageStore().items(key);
    if (queued.isEmpty()) {
        m_drainAfterUnfinishedTurn.remove(key);
        co_return SendOutcome::success();
    }
    // The user has moved to another conversation: sending now would put the
    // reply into the transcript on screen. The queue waits until its
    // conversation is shown again.
    if (!isCurrentScopeKey(key)) {
        m_model.queuedDraftDrainCoordinator().readySessionKeys.insert(key);
        co_return SendOutcome::success();
    }
    if (m_drainAfterUnfinishedTurn.remove(key)) {
        // The turn was stopped or broke off: what the engine took of the
        // drafts injected into it is in that turn, and must not go twice.
        QPointer<ChatTurnRunner> self(this);
        QCoro::Task<QSet<QString>> retracting =
                m_model.queuedDrafts()->retractInjectedDrafts(queued, target->sessionID);
        const QSet<QString> committed = co_await std::move(retracting);
        if (!self)
            co_return SendOutcome::success();
        for (const QString &id : committed)
            m_model.updateQueuedDraftMessageStore([&](QueuedDraftStore &store) {
                store.removeFirstMatching(
                        [&](const QueuedDraftMessage &draft) { return draft.id == id; });
            });
        queued = m_model.queuedDraftMessageStore().items(key);
        if (queued.isEmpty())
            co_return SendOutcome::success();
        // Meanwhile the person went elsewhere, or a new turn began, whose
        // end drains the queue in its turn.
        if (!isCurrentScopeKey(key)) {
            m_model.queuedDraftDrainCoordinator().readySessionKeys.insert(key);
            co_return SendOutcome::success();
        }
        if (m_model.isSending() || m_streams.hasActiveStream(key))
            co_return SendOutcome::success();
        target = currentQueuedDraftDrainTarget();
        if (!target || target->queueKey != key)
            co_return SendOutcome::success();
    }
    const auto plan =
            QueueForceSendPayloadPlanner::plan<QueuedDraftMessage, Attachment, ContentBlockPayload>(
                    queued, QString(), QList<Attachment>(), std::nullopt,
                    [](const QueuedDraftMessage &draft) { return draft.text; },
                    [](const QueuedDraftMessage &draft) { return draft.attachments; },
                    [](const QueuedDraftMessage &draft) { return draft.contentBlocks; });
    m_model.updateQueuedDraftMessageStore([&](QueuedDraftStore &store) { store.removeItems(key); });
    m_model.queuedDraftDrainCoordinator().clearReady(key);
    if (!plan.hasPayload())
        co_return SendOutcome::success();

    m_model.setSelectedAgent(target->agent);
    m_model.setCurrentSessionID(target->sessionID);
    m_model.setCurrentPendingSessionLocalID(target->pendingLocalID);
    m_model.setCurrentSessionAgent(target->sessionAgent);
    m_model.setWorkFolderSelection(target->workFolderSelection);
    m_model.setResumedFromSidebar(target->resumedFromSidebar);
    const std::optional<bool> newSession =
            target->sessionID ? std::optional(false) : std::optional<bool>();
    QPointer<ChatTurnRunner> self(this);
    QCoro::Task<SendOutcome> sending =
            sendMessage(plan.promptText, plan.attachments, plan.contentBlocks, newSession);
    SendOutcome outcome = co_await std::move(sending);
    if (self && outcome.error)
        keepRefusedDrain(outcome, queued, key, senderGivesBack);
    co_return outcome;
}

void ChatTurnRunner::keepRefusedDrain(const SendOutcome &outcome,
                                      const QList<QueuedDraftMessage> &drafts, const QString &key,
                                      bool senderGivesBack)
{
    // The engine took nothing of the message (it refused it, or was not
    // there): it left the transcript, and the turn said why. Unless the
    // composer that sent it takes it back, the drafts go back where they
    // came from: into the composer of their conversation, else into its
    // queue, to go when it is shown again.
    if (outcome.notTaken) {
        if (senderGivesBack)
            return;
        if (isCurrentScopeKey(key)) {
            m_model.queuedDrafts()->restoreQueuedDraftsToComposer(drafts);
        } else {
            m_model.updateQueuedDraftMessageStore([&](QueuedDraftStore &store) {
                store.setItems(drafts + store.items(key), key);
            });
            m_model.queuedDraftDrainCoordinator().readySessionKeys.insert(key);
        }
        return;
    }
    // Only a send refused before it began: a turn that began has the
    // message in its transcript, with the turn's own end.
    std::optional<MessageNotSentError::Reason> reason;
    try {
        std::rethrow_exception(outcome.error);
    } catch (const MessageNotSentError &refused) {
        reason = refused.reason();
    } catch (...) {
    }
    if (!reason)
        return;
    if (*reason == MessageNotSentError::Reason::sendInProgress) {
        // Another send is starting: the drafts wait for its turn to end.
        m_model.updateQueuedDraftMessageStore(
                [&](QueuedDraftStore &store) { store.setItems(drafts + store.items(key), key); });
        return;
    }
    if (!isCurrentScopeKey(key))
        return;
    m_model.queuedDrafts()->restoreQueuedDraftsToComposer(drafts);
    m_model.setFailure(describeError(outcome.error), outcome.error);
}

} // namespace vantor
