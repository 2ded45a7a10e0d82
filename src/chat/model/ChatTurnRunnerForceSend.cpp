// The send-now action of the queued drafts: every draft of the conversation on
// screen and the composer's text go out as one new turn, in place of the turn
// that is running.

#include "chat/model/ChatTurnRunner.h"

#include "chat/model/DaemonChatViewModel.h"
#include "chat/planners/PendingCancelCleanupPlanner.h"
#include "chat/planners/QueueForceSendPlanner.h"
#include "core/DraftStorage.h"

#include <QPointer>

namespace vantor {

namespace {

using Model = DaemonChatViewModel;

// Called twice by the function below: first with every queued draft, to learn whether there is
// anything to send at all, then with the drafts left after the retraction. Sharing the call keeps
// both decisions on the same rule; the three lambdas tell the planner how to read a draft.
auto forceSendPayload(const QList<Model::QueuedDraftMessage> &items, const QString &text,
                      const QList<Attachment> &attachments,
                      const std::optional<QList<ContentBlockPayload>> &contentBlocks)
{
    return QueueForceSendPayloadPlanner::plan<Model::QueuedDraftMessage, Attachment,
                                              ContentBlockPayload>(
            items, text, attachments, contentBlocks,
            [](const Model::QueuedDraftMessage &draft) { return draft.text; },
            [](const Model::QueuedDraftMessage &draft) { return draft.attachments; },
            [](const Model::QueuedDraftMessage &draft) { return draft.contentBlocks; });
}

} // namespace

QCoro::Task<SendOutcome>
ChatTurnRunner::forceSendQueuedDrafts(QString text, QList<Attachment> attachments,
                                      std::optional<QList<ContentBlockPayload>> contentBlocks)
{
    using Reason = MessageNotSentError::Reason;
    // Each refusal down to the payload check returns before anything is changed, so the composer's
    // draft, the queue and the running turn stay as they were.
    if (!m_model.selectedAgent())
        co_return SendOutcome::failure(MessageNotSentError(Reason::noAgent));
    if (isConversationUnreadable())
        co_return SendOutcome::failure(MessageNotSentError(Reason::unreadableConversation));
    // The runner can go away during either wait below, so no member may be touched after a wait
    // until this pointer has been tested.
    QPointer<ChatTurnRunner> self(this);

    // The conversation as it was when the user pressed send-now; the stop
    // below changes it, and it is put back before the new turn goes out.
    const AgentItem agent = *m_model.selectedAgent();
    const OptionalString scopeKey = m_model.currentSessionScopeKey();
    const OptionalString sessionID = m_model.currentSessionID();
    const OptionalString pendingID = m_model.currentPendingSessionLocalID();
    const OptionalString sessionAgent = m_model.currentSessionAgent();
    const WorkFolderSelection workFolder = m_model.workFolderSelection();
    const bool resumed = m_model.resumedFromSidebar();
    QList<Message> transcript = m_model.messages();
    // Only the local copy is changed here; the transcript on screen keeps its open tool block
    // until the copy is put back.
    endTrailingToolBlock(transcript, m_model.clock().now());
    const QHash<QString, QList<ParsedCitation>> citations = m_model.messageCitations();
    std::optional<PendingSession> pendingRecord;
    StringSet pendingIDs;
    // Collects the id of every pending session, but keeps the full record only of the first one
    // that matches the conversation on screen.
    for (const PendingSession &pending : m_model.pendingSessions()) {
        pendingIDs.insert(pending.id);
        if (pendingID && pending.id == *pendingID && !pendingRecord)
            pendingRecord = pending;
    }
    const bool pendingSubmitted =
            pendingID && m_streams.submittedPendingSessionIDs().contains(*pendingID);

    // Without a scope key there is no queue to read, and the composer's text can still go out
    // alone.
    const QList<QueuedDraftMessage> items = scopeKey
            ? m_model.queuedDraftMessageStore().items(scopeKey)
            : QList<QueuedDraftMessage>();
    // Tested before the composer's draft is dropped: with no drafts and nothing in the composer,
    // the action ends here without touching the running turn.
    if (!forceSendPayload(items, text, attachments, contentBlocks).hasPayload())
        co_return SendOutcome::failure(MessageNotSentError(Reason::nothingToSend));

    // The stored draft can go because its text and attachments live on in this coroutine's own
    // parameters, which are passed by value.
    if (const OptionalString draftKey = m_model.currentDraftKey()) {
        m_model.composerDrafts()->dropDraftInMemory(*draftKey);
        if (m_model.draftStorage())
            m_model.draftStorage()->removeDraft(*draftKey);
    }

    // The retraction comes before the stop, while the turn still runs, because its answer decides
    // whether that turn has to be stopped at all.
    QCoro::Task<StringSet> retracting =
            m_model.queuedDrafts()->retractInjectedDrafts(items, sessionID);
    const StringSet committed = co_await std::move(retracting);
    if (!self)
        co_return SendOutcome::failure(PrematureStreamTerminationError());
    QList<QueuedDraftMessage> kept;
    for (const QueuedDraftMessage &item : items) {
        if (!committed.contains(item.id))
            kept.append(item);
    }
    // Planned again, since the retraction may have shrunk the list. With drafts A, B and C and B
    // committed, A and C remain; with A alone, committed, and an empty composer, nothing remains.
    const auto plan = forceSendPayload(kept, text, attachments, contentBlocks);
    if (!plan.hasPayload()) {
        // The engine already took everything into the running turn, which
        // goes on; only the committed drafts leave the queue.
        for (const QString &id : committed) {
            // Removes by id instead of emptying the queue, so a draft queued during the wait
            // stays.
            m_model.updateQueuedDraftMessageStore([&](QueuedDraftStore &store) {
                store.removeFirstMatching(
                        [&](const QueuedDraftMessage &draft) { return draft.id == id; });
            });
        }
        co_return SendOutcome::success();
    }

    QCoro::Task<> stopping = stopCurrentTurn(true, false, true);
    co_await std::move(stopping);
    if (!self)
        co_return SendOutcome::failure(PrematureStreamTerminationError());

    m_model.setSelectedAgent(agent);
    // Takes the ids from before the stop and the ones current now; the steps below use its result,
    // not the captured ids.
    const auto restored = PendingCancelCleanupPlanner::restoreSession(
            sessionID, pendingID, m_model.currentSessionID(),
            m_model.currentPendingSessionLocalID());
    m_model.setCurrentSessionID(restored.sessionID);
    m_model.setCurrentPendingSessionLocalID(restored.pendingLocalID);
    m_model.setCurrentSessionAgent(sessionAgent);
    m_model.setWorkFolderSelection(workFolder);
    m_model.setResumedFromSidebar(resumed);
    m_model.restoreInterruptedConversation(restored.sessionID, restored.pendingLocalID, pendingID,
                                           transcript, citations, pendingRecord, pendingIDs);

    // The key from before the stop and the key after the restore can differ, so the planner is
    // given both. Emptying the queue and its ready mark before the send keeps the drain from
    // sending again what the plan already carries.
    for (const QString &key : PendingCancelCleanupPlanner::queueKeysToClear(
                 scopeKey, m_model.currentSessionScopeKey())) {
        m_model.updateQueuedDraftMessageStore(
                [&](QueuedDraftStore &store) { store.setItems({}, key); });
        m_model.queuedDraftDrainCoordinator().clearReady(key);
    }

    // Worked out from the ids before and after the restore, and from whether the pending session
    // had been submitted when the action began.
    const std::optional<bool> newSession = PendingCancelCleanupPlanner::replacementNewSession(
            sessionID, pendingID, restored.sessionID, restored.pendingLocalID, pendingSubmitted);
    QCoro::Task<SendOutcome> sending =
            sendMessage(plan.promptText, plan.attachments, plan.contentBlocks, newSession);
    co_return co_await std::move(sending);
}

} // namespace vantor
