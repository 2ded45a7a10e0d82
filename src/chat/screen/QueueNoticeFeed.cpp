/*
 * Keeps two row lists and a set of texts in step with the chat view model, and carries out the
 * actions of a draft's row. A model signal leads to a refresh, which builds the complete row list
 * from the store and hands it to setRows. Edits and removals go the other way: they ask the model
 * to change its queue and leave the row itself to the refresh that follows a store change.
 */
#include "chat/screen/QueueNoticeFeed.h"

#include "chat/composer/ComposerShortcuts.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/QueueNoticeTexts.h"
#include "platform/Log.h"

#include <QLoggingCategory>

namespace vantor {

VANTOR_DEFINE_LOG(lcQueueNotices, "chat.queue")

namespace {

void logFailure(const char *action, const std::exception &error)
{
    qCWarning(lcQueueNotices).noquote()
            << platform::LogLine(QStringLiteral("queue"), QString::fromLatin1(action))
                       .kv(u"error", QString::fromUtf8(error.what()))
                       .text();
}

} // namespace

QueueNoticeFeed::QueueNoticeFeed(QObject *parent)
    : QObject(parent)
{
    // Bindings get real texts even before a view model is set.
    refreshTexts();
}

DaemonChatViewModel *QueueNoticeFeed::viewModel() const
{
    return m_viewModel;
}

void QueueNoticeFeed::setViewModel(DaemonChatViewModel *viewModel)
{
    DaemonChatViewModel *model = viewModel;
    if (model == m_viewModel)
        return;
    // Without this the previous model would go on triggering refreshes. One already destroyed
    // reads as null here, and Qt has dropped its connections.
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = model;
    if (model) {
        // The external list is keyed by the session id; the drafts by the
        // conversation's scope key, which also follows the agent and the
        // pending conversation.
        for (auto signal : {&DaemonChatViewModel::externalQueuedMessageStoreChanged,
                            &DaemonChatViewModel::currentSessionIDChanged})
            connect(model, signal, this, &QueueNoticeFeed::refreshExternal);
        for (auto signal : {&DaemonChatViewModel::queuedDraftMessageStoreChanged,
                            &DaemonChatViewModel::currentSessionIDChanged,
                            &DaemonChatViewModel::currentPendingSessionLocalIDChanged,
                            &DaemonChatViewModel::selectedAgentChanged})
            connect(model, signal, this, &QueueNoticeFeed::refreshDrafts);
    }
    // The lists still hold the previous model's rows while this signal runs; the two refreshes
    // below replace them, or empty them when the new model is null.
    Q_EMIT viewModelChanged();
    refreshExternal();
    refreshDrafts();
}

void QueueNoticeFeed::refreshExternal()
{
    QList<QueueExternalMessageRow> rows;
    if (m_viewModel) {
        const auto messages =
                m_viewModel->externalQueuedMessageStore().messages(m_viewModel->currentSessionID());
        for (const ExternalQueuedMessage &message : messages)
            rows.append({message.id, message.source, externalChannelLabel(message.source),
                         queueNoticeRowText(message.text)});
    }
    refreshTexts();
    m_externalMessages.setRows(std::move(rows));
}

void QueueNoticeFeed::refreshDrafts()
{
    QList<QueuedDraftRowData> rows;
    if (m_viewModel) {
        const auto drafts =
                m_viewModel->queuedDraftMessageStore().items(m_viewModel->currentSessionScopeKey());
        for (const auto &draft : drafts)
            rows.append({draft.id, draft.text, queuedDraftDisplayText(draft.text)});
    }
    refreshTexts();
    m_queuedDrafts.setRows(std::move(rows));
}

void QueueNoticeFeed::refreshTexts()
{
    QueueNoticeTexts texts = QueueNoticeTexts::current();
    // Compares texts, not locales: going from German to French yields English both times and emits
    // nothing.
    if (texts == m_texts)
        return;
    m_texts = std::move(texts);
    Q_EMIT textsChanged();
}

void QueueNoticeFeed::editDraft(const QString &draftID)
{
    // The returned task is dropped, yet the coroutine goes on by itself. It is static and takes
    // its arguments by value, so it needs neither this feed nor the caller's string after its
    // first suspension.
    editDraftTask(m_viewModel, draftID);
}

void QueueNoticeFeed::retractDraft(const QString &draftID)
{
    retractDraftTask(m_viewModel, draftID);
}

void QueueNoticeFeed::syncComposerKeyState(bool ownsComposerKeyState, bool composerFocused) const
{
    // The qualified name is required: the member function of the same name hides the free one. The
    // draft count comes from the rows shown, not from the store.
    vantor::syncComposerKeyState(ComposerKeyState::shared(), ownsComposerKeyState, composerFocused,
                                 m_queuedDrafts.rows().size());
}

QCoro::Task<> QueueNoticeFeed::editDraftTask(QPointer<DaemonChatViewModel> model, QString draftID)
{
    if (!model)
        co_return;
    std::optional<DaemonChatViewModel::QueuedDraftMessage> draft;
    try {
        auto taking = model->queuedDrafts()->takeQueuedDraftForEditing(std::move(draftID));
        // The model can be destroyed during this wait, so the weak pointer is tested again before
        // the draft goes back to the composer.
        draft = co_await std::move(taking);
    } catch (const std::exception &error) {
        logFailure("edit of a queued draft failed", error);
        co_return;
    }
    // A draft the engine already committed comes back as none: it just
    // leaves the notice.
    if (model && draft)
        model->queuedDrafts()->restoreQueuedDraftsToComposer({*draft});
}

QCoro::Task<> QueueNoticeFeed::retractDraftTask(QPointer<DaemonChatViewModel> model,
                                                QString draftID)
{
    if (!model)
        co_return;
    try {
        auto removing = model->queuedDrafts()->removeQueuedDraft(std::move(draftID));
        co_await std::move(removing);
    } catch (const std::exception &error) {
        logFailure("removal of a queued draft failed", error);
    }
}

} // namespace vantor
