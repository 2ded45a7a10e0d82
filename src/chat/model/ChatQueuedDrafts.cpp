// Queued drafts the user edits, deletes or takes back while a turn runs, put
// back into the composer or retracted from the running turn.

#include "chat/model/ChatQueuedDrafts.h"

#include "chat/model/DaemonChatViewModel.h"
#include "chat/transcript/ConversationReplyPrompt.h"
#include "core/DraftStorage.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "platform/Error.h"
#include "platform/Log.h"

#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace vantor {

VANTOR_DECLARE_LOG(lcChatModel)

namespace {

using QueuedDraftStore = DaemonChatViewModel::QueuedDraftStore;
using ReplyAnchorInjection = DaemonChatViewModelTypes::ReplyAnchorInjection;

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

// `addition` after `existing` with a blank line between (none before it
// when there is nothing yet).
QString withBlankLineBetween(const QString &existing, const QString &addition)
{
    if (existing.isEmpty())
        return addition;
    if (existing.endsWith(u"\n\n"))
        return existing + addition;
    return existing + (existing.endsWith(u'\n') ? u"\n" : u"\n\n") + addition;
}

} // namespace

ChatQueuedDrafts::ChatQueuedDrafts(DaemonChatViewModel &model)
    : m_model(model)
{
}

ChatQueuedDrafts::~ChatQueuedDrafts() = default;

void ChatQueuedDrafts::restoreQueuedDraftsToComposer(const QList<QueuedDraftMessage> &drafts)
{
    if (drafts.isEmpty())
        return;
    const OptionalString key = m_model.currentDraftKey();
    const QString current = key ? m_model.composerDrafts()->sessionDrafts().value(*key) : QString();
    QStringList texts;
    QList<Attachment> attachments;
    QList<MessageTextAnchor> anchors;
    for (const QueuedDraftMessage &draft : drafts) {
        // The passages travel as anchors; the block would show them twice.
        texts.append(ConversationReplyPrompt::stripReplies(draft.text));
        attachments.append(draft.attachments);
        anchors.append(draft.replyAnchors);
    }
    m_model.composerDrafts()->setComposerInjection(
            ComposerTextInjection::create(QueuedDraftJoinPlanner::join(texts, current)));
    m_model.composerDrafts()->setAttachmentInjection(
            attachments.isEmpty() ? std::optional<ComposerAttachmentInjection>()
                                  : ComposerAttachmentInjection::create(attachments));
    m_model.composerDrafts()->setReplyAnchorInjection(
            anchors.isEmpty() ? ChatComposerDrafts::OptionalReplyAnchorInjection()
                              : ReplyAnchorInjection::create(anchors));
}

QCoro::Task<std::optional<ChatQueuedDrafts::QueuedDraftMessage>>
ChatQueuedDrafts::takeQueuedDraftForEditing(QString draftID)
{
    const OptionalString key = m_model.currentSessionScopeKey();
    QList<QueuedDraftMessage> queue = m_model.queuedDraftMessageStore().items(key);
    const auto found = std::find_if(queue.cbegin(), queue.cend(),
                                    [&](const QueuedDraftMessage &d) { return d.id == draftID; });
    if (found == queue.cend())
        co_return std::nullopt;
    const QueuedDraftMessage draft = *found;
    queue.erase(found);
    m_model.updateQueuedDraftMessageStore(
            [&](QueuedDraftStore &store) { store.setItems(queue, key); });
    if (queue.isEmpty())
        m_model.queuedDraftDrainCoordinator().clearReady(key);

    QPointer<ChatQueuedDrafts> self(this);
    const QList<QueuedDraftMessage> taken {draft};
    QCoro::Task<StringSet> retracting = retractQueuedDrafts(taken);
    const StringSet committed = co_await std::move(retracting);
    if (!self || committed.contains(draft.id))
        co_return std::nullopt;
    co_return draft;
}

QCoro::Task<ChatQueuedDrafts::QueuedDraftRemoval>
ChatQueuedDrafts::removeQueuedDraft(QString draftID)
{
    std::optional<QueuedDraftMessage> removed;
    m_model.updateQueuedDraftMessageStore([&](QueuedDraftStore &store) {
        removed = store.removeFirstMatching(
                [&](const QueuedDraftMessage &draft) { return draft.id == draftID; });
    });
    if (!removed)
        co_return QueuedDraftRemoval::notQueued;
    const OptionalString key = m_model.currentSessionScopeKey();
    if (key && m_model.queuedDraftMessageStore().items(key).isEmpty())
        m_model.queuedDraftDrainCoordinator().clearReady(key);

    QPointer<ChatQueuedDrafts> self(this);
    const DaemonClient client = m_model.client();
    const OptionalString agent = m_model.activeAgentName();
    auto retracting = retractOne(client, removed->id, removed->injectRouteSessionID, agent);
    const auto answer = co_await std::move(retracting);
    if (answer.second != InjectRetractOutcome::alreadyCommitted)
        co_return QueuedDraftRemoval::removed;
    // The running turn already took the message: deleting it here cannot
    // take it back, and the user must not believe it was never sent.
    if (self)
        m_model.setError(EventTextHelpers::localized(
                "Conversation.QueuedDraft.AlreadySent",
                u"That message had already reached the agent, so it could not be deleted."));
    co_return QueuedDraftRemoval::alreadySent;
}

QCoro::Task<ChatQueuedDrafts::StringSet>
ChatQueuedDrafts::retractQueuedDrafts(QList<QueuedDraftMessage> drafts)
{
    StringSet committed;
    if (drafts.isEmpty())
        co_return committed;
    const OptionalString agent = m_model.activeAgentName();
    const DaemonClient client = m_model.client();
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

QCoro::Task<QList<ChatQueuedDrafts::QueuedDraftMessage>> ChatQueuedDrafts::takeBackQueuedDrafts()
{
    const OptionalString key = m_model.currentSessionScopeKey();
    const QList<QueuedDraftMessage> queue = m_model.queuedDraftMessageStore().items(key);
    if (queue.isEmpty())
        co_return QList<QueuedDraftMessage>();
    // Emptied before the engine is asked, so the drain cannot send them.
    m_model.updateQueuedDraftMessageStore([&](QueuedDraftStore &store) { store.removeItems(key); });
    m_model.queuedDraftDrainCoordinator().clearReady(key);
    const StringSet committed = co_await retractQueuedDrafts(queue);
    QList<QueuedDraftMessage> returned;
    for (const QueuedDraftMessage &draft : queue) {
        if (!committed.contains(draft.id))
            returned.append(draft);
    }
    co_return returned;
}

QCoro::Task<ChatQueuedDrafts::StringSet>
ChatQueuedDrafts::retractInjectedDrafts(QList<QueuedDraftMessage> drafts, OptionalString sessionID)
{
    // Each draft on its own: one failure must not keep the others in the turn.
    // A failed request counts as not committed, so the draft is sent again.
    const auto retractOne = [](DaemonClient &client, QString messageID,
                               OptionalString session) -> QCoro::Task<InjectRetractOutcome> {
        try {
            co_return co_await client.retractInjectedMessage(messageID, session);
        } catch (const std::exception &error) {
            qCInfo(lcChatModel).noquote()
                    << platform::LogLine(QStringLiteral("chat"), QStringLiteral("retract failed"))
                               .kv(u"message", messageID)
                               .kv(u"reason", describeError(error))
                               .text();
        }
        co_return InjectRetractOutcome::unknown;
    };
    std::vector<QCoro::Task<InjectRetractOutcome>> running;
    for (const QueuedDraftMessage &draft : drafts) {
        // The draft was injected into the turn of its own route.
        running.push_back(
                retractOne(m_model.client(), draft.id,
                           draft.injectRouteSessionID ? draft.injectRouteSessionID : sessionID));
    }
    StringSet committed;
    for (qsizetype i = 0; i < qsizetype(running.size()); ++i) {
        const InjectRetractOutcome outcome = co_await running[size_t(i)];
        if (outcome == InjectRetractOutcome::alreadyCommitted)
            committed.insert(drafts.at(i).id);
    }
    co_return committed;
}

QString ChatQueuedDrafts::composerDraftKeyOfQueue(const QString &queueKey,
                                                  const QList<QueuedDraftMessage> &drafts,
                                                  const OptionalString &realSessionID)
{
    static constexpr QStringView sessionPrefix = u"session:";
    if (queueKey.startsWith(sessionPrefix) && queueKey.size() > sessionPrefix.size())
        return ComposerDraftKey::session(queueKey.mid(sessionPrefix.size()));
    if (realSessionID && !realSessionID->isEmpty())
        return ComposerDraftKey::session(*realSessionID);
    for (const QueuedDraftMessage &draft : drafts) {
        if (draft.injectRouteSessionID && !draft.injectRouteSessionID->isEmpty())
            return ComposerDraftKey::session(*draft.injectRouteSessionID);
    }
    return ComposerDraftKey::pendingNewTask();
}

void ChatQueuedDrafts::noteSendAwaitingEngine(const QUuid &token, const QString &scopeKey,
                                              const QString &text)
{
    noteSendAnswered(token);
    m_awaitingSends.append(AwaitingSend {token, scopeKey, text});
    // Sends an engine broke off stay noted; the oldest go past a bound.
    while (m_awaitingSends.size() > maxAwaitingSends)
        m_awaitingSends.removeFirst();
}

void ChatQueuedDrafts::noteSendAnswered(const QUuid &token)
{
    m_awaitingSends.removeIf([&](const AwaitingSend &send) { return send.token == token; });
}

void ChatQueuedDrafts::keepQueuedDraftsAsComposerDrafts()
{
    const QHash<QString, QList<QueuedDraftMessage>> queues =
            m_model.queuedDraftMessageStore().itemsByKey;
    const QList<AwaitingSend> unanswered = std::exchange(m_awaitingSends, {});
    if (queues.isEmpty() && unanswered.isEmpty())
        return;
    // The words each composer draft takes, in the order they were written:
    // the sends the engine never answered first (what was queued behind them
    // came later), then the queues of the conversations in the order their
    // first draft was queued, so that queues that end in the one new-task
    // draft keep the order they were written in.
    QStringList draftKeys;
    QHash<QString, QStringList> additions;
    const auto add = [&](const QString &draftKey, const QString &words) {
        if (words.isEmpty())
            return;
        if (!additions.contains(draftKey))
            draftKeys.append(draftKey);
        additions[draftKey].append(words);
    };
    static constexpr QStringView pendingLocalPrefix = u"pending-local:";
    const auto draftKeyOf = [&](const QString &scopeKey, const QList<QueuedDraftMessage> &queue) {
        OptionalString realID;
        if (scopeKey.startsWith(pendingLocalPrefix))
            realID = m_model.sessionIdentityRegistry()->realID(
                    scopeKey.mid(pendingLocalPrefix.size()));
        return composerDraftKeyOfQueue(scopeKey, queue, realID);
    };
    // The person's words; the passages travelled beside them.
    for (const AwaitingSend &send : unanswered)
        add(draftKeyOf(send.scopeKey, {}), ConversationReplyPrompt::stripReplies(send.text));
    QStringList keys;
    for (auto it = queues.cbegin(); it != queues.cend(); ++it) {
        if (!it.value().isEmpty())
            keys.append(it.key());
    }
    std::sort(keys.begin(), keys.end(), [&](const QString &a, const QString &b) {
        const QDateTime first = queues.value(a).first().enqueuedAt;
        const QDateTime second = queues.value(b).first().enqueuedAt;
        return first != second ? first < second : a < b;
    });
    qsizetype queued = 0;
    for (const QString &key : std::as_const(keys)) {
        const QList<QueuedDraftMessage> &queue = queues[key];
        const QString draftKey = draftKeyOf(key, queue);
        for (const QueuedDraftMessage &draft : queue)
            add(draftKey, ConversationReplyPrompt::stripReplies(draft.text));
        queued += queue.size();
    }
    // Ahead of what the composer holds: that was written after them (a send
    // and a queued message each emptied the composer), as were the words a
    // killed engine's turn gave back to it.
    for (const QString &draftKey : std::as_const(draftKeys)) {
        QString text;
        for (const QString &words : std::as_const(additions[draftKey]))
            text = withBlankLineBetween(text, words);
        const QString written = m_model.composerDrafts()->draftText(draftKey).value_or(QString());
        if (!written.isEmpty())
            text = withBlankLineBetween(text, written);
        m_model.composerDrafts()->setDraftText(text, draftKey);
    }
    // Out of the queues: whatever still runs before the process ends
    // cannot send them as well.
    m_model.updateQueuedDraftMessageStore(
            [](QueuedDraftStore &store) { store.itemsByKey.clear(); });
    m_model.queuedDraftDrainCoordinator().readySessionKeys.clear();
    qCInfo(lcChatModel).noquote()
            << platform::LogLine(QStringLiteral("chat"),
                                 QStringLiteral("queued drafts kept as composer drafts"))
                       .kv(u"conversations", qint64(draftKeys.size()))
                       .kv(u"drafts", qint64(queued))
                       .kv(u"unanswered", qint64(unanswered.size()))
                       .text();
}

} // namespace vantor
