// Queued drafts the user edits, deletes or takes back while a turn runs, the
// send action that queues them, and the one-time hydration of composer drafts
// from the draft store.

#include "chat/model/DaemonChatViewModel.h"

#include "chat/transcript/ConversationReplyPrompt.h"
#include "core/DraftStorage.h"
#include "engine/client/DaemonClient.h"
#include "platform/Error.h"

#include <QPointer>

#include <vector>

namespace vantor {

namespace {

// One retraction; the client never throws for this route, and the client is
// held by value so the request outlives the model if it has to.
QCoro::Task<std::pair<QString, InjectRetractOutcome>> retractOne(DaemonClient client,
                                                                 QString draftID,
                                                                 std::optional<QString> sessionID,
                                                                 std::optional<QString> agent)
{
    const InjectRetractOutcome outcome =
            co_await client.retractInjectedMessage(draftID, sessionID, agent);
    co_return std::pair(draftID, outcome);
}

} // namespace

void DaemonChatViewModel::restoreQueuedDraftsToComposer(const QList<QueuedDraftMessage> &drafts)
{
    if (drafts.isEmpty())
        return;
    const OptionalString key = currentDraftKey();
    const QString current = key ? m_composerDrafts->sessionDrafts().value(*key) : QString();
    QStringList texts;
    QList<Attachment> attachments;
    QList<MessageTextAnchor> anchors;
    for (const QueuedDraftMessage &draft : drafts) {
        // The passages travel as anchors; the block would show them twice.
        texts.append(ConversationReplyPrompt::stripReplies(draft.text));
        attachments.append(draft.attachments);
        anchors.append(draft.replyAnchors);
    }
    m_composerDrafts->setComposerInjection(
            ComposerTextInjection::create(QueuedDraftJoinPlanner::join(texts, current)));
    m_composerDrafts->setAttachmentInjection(
            attachments.isEmpty() ? std::optional<ComposerAttachmentInjection>()
                                  : ComposerAttachmentInjection::create(attachments));
    m_composerDrafts->setReplyAnchorInjection(anchors.isEmpty()
                                                      ? ChatComposerDrafts::OptionalReplyAnchorInjection()
                                                      : ReplyAnchorInjection::create(anchors));
}

QCoro::Task<std::optional<DaemonChatViewModel::QueuedDraftMessage>>
DaemonChatViewModel::takeQueuedDraftForEditing(QString draftID)
{
    const OptionalString key = currentSessionScopeKey();
    QList<QueuedDraftMessage> queue = m_queuedDraftMessageStore.items(key);
    const auto found = std::find_if(queue.cbegin(), queue.cend(),
                                    [&](const QueuedDraftMessage &d) { return d.id == draftID; });
    if (found == queue.cend())
        co_return std::nullopt;
    const QueuedDraftMessage draft = *found;
    queue.erase(found);
    updateQueuedDraftMessageStore([&](QueuedDraftStore &store) { store.setItems(queue, key); });
    if (queue.isEmpty())
        m_queuedDraftDrainCoordinator.clearReady(key);

    QPointer<DaemonChatViewModel> self(this);
    const QList<QueuedDraftMessage> taken {draft};
    QCoro::Task<StringSet> retracting = retractQueuedDrafts(taken);
    const StringSet committed = co_await std::move(retracting);
    if (!self || committed.contains(draft.id))
        co_return std::nullopt;
    co_return draft;
}

QCoro::Task<DaemonChatViewModel::QueuedDraftRemoval>
DaemonChatViewModel::removeQueuedDraft(QString draftID)
{
    std::optional<QueuedDraftMessage> removed;
    updateQueuedDraftMessageStore([&](QueuedDraftStore &store) {
        removed = store.removeFirstMatching(
                [&](const QueuedDraftMessage &draft) { return draft.id == draftID; });
    });
    if (!removed)
        co_return QueuedDraftRemoval::notQueued;
    const OptionalString key = currentSessionScopeKey();
    if (key && m_queuedDraftMessageStore.items(key).isEmpty())
        m_queuedDraftDrainCoordinator.clearReady(key);

    QPointer<DaemonChatViewModel> self(this);
    const DaemonClient client = *m_client;
    const OptionalString agent = activeAgentName();
    auto retracting = retractOne(client, removed->id, removed->injectRouteSessionID, agent);
    const auto answer = co_await std::move(retracting);
    if (answer.second != InjectRetractOutcome::alreadyCommitted)
        co_return QueuedDraftRemoval::removed;
    // The running turn already took the message: deleting it here cannot
    // take it back, and the user must not believe it was never sent.
    if (self)
        setError(EventTextHelpers::localized(
                "Conversation.QueuedDraft.AlreadySent",
                u"That message had already reached the agent, so it could not be deleted."));
    co_return QueuedDraftRemoval::alreadySent;
}

QCoro::Task<DaemonChatViewModel::StringSet>
DaemonChatViewModel::retractQueuedDrafts(QList<QueuedDraftMessage> drafts)
{
    StringSet committed;
    if (drafts.isEmpty())
        co_return committed;
    const OptionalString agent = activeAgentName();
    const DaemonClient client = *m_client;
    // All requests are under way before the first answer is awaited.
    std::vector<QCoro::Task<std::pair<QString, InjectRetractOutcome>>> running;
    running.reserve(size_t(drafts.size()));
    for (const QueuedDraftMessage &draft : std::as_const(drafts))
        running.push_back(retractOne(client, draft.id, draft.injectRouteSessionID, agent));
    for (auto &task : running) {
        const auto answer = co_await task;
        if (answer.second == InjectRetractOutcome::alreadyCommitted)
            committed.insert(answer.first);
    }
    co_return committed;
}

QCoro::Task<QList<DaemonChatViewModel::QueuedDraftMessage>>
DaemonChatViewModel::takeBackQueuedDrafts()
{
    const OptionalString key = currentSessionScopeKey();
    const QList<QueuedDraftMessage> queue = m_queuedDraftMessageStore.items(key);
    if (queue.isEmpty())
        co_return QList<QueuedDraftMessage>();
    // Emptied before the engine is asked, so the drain cannot send them.
    updateQueuedDraftMessageStore([&](QueuedDraftStore &store) { store.removeItems(key); });
    m_queuedDraftDrainCoordinator.clearReady(key);
    const StringSet committed = co_await retractQueuedDrafts(queue);
    QList<QueuedDraftMessage> returned;
    for (const QueuedDraftMessage &draft : queue) {
        if (!committed.contains(draft.id))
            returned.append(draft);
    }
    co_return returned;
}

} // namespace vantor
