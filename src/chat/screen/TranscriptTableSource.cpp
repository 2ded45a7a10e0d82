/*
 * Supplies the native table with the pane's messages, their parsed markdown and the actions of
 * their cards. A change in the pane's list runs refresh, which numbers the change and starts
 * publish; publish parses new or altered content, waits for it, and swaps the list in only if its
 * number is still the latest. Actions and checks find the web view model anew on each call and do
 * nothing, or answer false or empty, when the pane, the model or the callback is missing.
 */
#include "chat/screen/TranscriptTableSource.h"

#include "chat/screen/DaemonMessagesPane.h"
#include "chat/transcript/MessageWebViewModel.h"

namespace vantor {

TranscriptTableSource::TranscriptTableSource(QObject *parent)
    : MessageTableDataSource(parent)
{
    QPointer<TranscriptTableSource> self(this);
    // The cards answer through the page's own callbacks; the answer counts
    // as taken once handed over, as the page's cards do.
    m_approvalAction = new ApprovalAction(
            [self](QString requestID, QString decision) -> QCoro::Task<bool> {
                MessageWebViewModel *model = self ? self->webModel() : nullptr;
                // False tells the card that nobody took the answer.
                if (!model || !model->onApproval)
                    co_return false;
                model->onApproval(requestID, decision);
                if (self)
                    self->announceAnswers();
                co_return true;
            },
            this);
    m_questionAction = new QuestionAction(
            [self](QString requestID, QString action,
                   QuestionAnswerList answers) -> QCoro::Task<bool> {
                MessageWebViewModel *model = self ? self->webModel() : nullptr;
                if (!model || !model->onQuestion)
                    co_return false;
                QList<PageActions::QuestionAnswer> pageAnswers;
                // The callback takes the page's own answer type, so each id and its values are
                // copied into one.
                for (const auto &[id, values] : std::as_const(answers))
                    pageAnswers.append({id, values});
                model->onQuestion(requestID, action, pageAnswers);
                if (self)
                    self->announceAnswers();
                co_return true;
            },
            this);
    // A check answers only when asked; announceAnswers emits its changed signal so that it is
    // asked again.
    m_approvalCheck = new ApprovalResolvedCheck(
            [this](const QString &requestID) { return isApprovalResolved(requestID); }, this);
    m_questionCheck = new QuestionResolvedCheck(
            [this](const QString &requestID) {
                MessageWebViewModel *model = webModel();
                // Without a provider the question counts as unresolved.
                return model && model->questionResolvedProvider
                        && model->questionResolvedProvider(requestID);
            },
            this);
    m_retry = new RetryMessageAction(
            [this](const Message &message) {
                if (MessageWebViewModel *model = webModel(); model && model->onRetry)
                    model->onRetry(message.id);
            },
            [this](const Message &message) {
                MessageWebViewModel *model = webModel();
                return model && model->canRetryProvider && model->canRetryProvider(message.id);
            },
            this);
    m_edit = new EditMessageAction(
            [this](const Message &message, const QString &text) {
                if (MessageWebViewModel *model = webModel(); model && model->onEdit)
                    model->onEdit(message.id, text);
            },
            [this](const Message &message) {
                // Editing is offered where retrying is: a stored message.
                MessageWebViewModel *model = webModel();
                // onEdit is tested as well, so editing is not offered where the edited text would
                // go nowhere.
                return model && model->onEdit && model->canRetryProvider
                        && model->canRetryProvider(message.id);
            },
            this);
}

void TranscriptTableSource::setPane(DaemonMessagesPane *pane)
{
    if (m_pane == pane)
        return;
    // Must come before m_pane is overwritten, or the old pane's changes would go on triggering
    // refresh.
    if (m_pane)
        disconnect(m_pane, nullptr, this, nullptr);
    m_pane = pane;
    if (pane)
        connect(pane, &DaemonMessagesPane::messagesChanged, this, &TranscriptTableSource::refresh);
    Q_EMIT paneChanged();
    // Runs for a null pane too and then publishes an empty list, which takes the old pane's
    // messages out of the table.
    refresh();
}

void TranscriptTableSource::returnKeyboard()
{
    if (MessageWebViewModel *model = webModel(); model && model->onKeyboardReturned)
        model->onKeyboardReturned();
}

MessageWebViewModel *TranscriptTableSource::webModel() const
{
    return m_pane ? m_pane->webViewModel() : nullptr;
}

// Returns null while a message has no parsed result. The pointer leads into m_renderedCopies,
// where an insert for another message may move the entries and publish clears them, so it is for
// immediate use and not for keeping.
const ParsedMarkdown *TranscriptTableSource::renderedContent(const QString &messageID) const
{
    // Copies come before the cache: publish invalidates a changed message's cache entry before its
    // new parse is ready, and until the list is swapped a copy already made still serves the old
    // row.
    const auto kept = m_renderedCopies.constFind(messageID);
    if (kept != m_renderedCopies.cend())
        return &*kept;
    std::optional<ParsedMarkdown> parsed = m_markdownCache.parsed(messageID);
    if (!parsed)
        return nullptr;
    return &*m_renderedCopies.insert(messageID, std::move(*parsed));
}

QList<ParsedCitation> TranscriptTableSource::citations(const QString &messageID) const
{
    MessageWebViewModel *model = webModel();
    return model && model->citationsProvider ? model->citationsProvider(messageID)
                                             : QList<ParsedCitation>();
}

bool TranscriptTableSource::isApprovalResolved(const QString &requestID) const
{
    MessageWebViewModel *model = webModel();
    return model && model->approvalResolvedProvider && model->approvalResolvedProvider(requestID);
}

void TranscriptTableSource::announceAnswers()
{
    // Three signals, because the table and the two checks are listened to separately.
    Q_EMIT approvalsChanged();
    Q_EMIT m_approvalCheck->changed();
    Q_EMIT m_questionCheck->changed();
}

void TranscriptTableSource::refresh()
{
    // A variant that holds some other type gives an empty list here.
    const QList<Message> next =
            m_pane ? m_pane->messagesVariant().value<QList<Message>>() : QList<Message>();
    // The number goes up before publish starts, which makes any publish still waiting out of date:
    // if change 5 arrives while 4 is parsing, 4 resumes, finds m_generation at 5 and stops.
    publish(next, ++m_generation);
}

QCoro::Task<> TranscriptTableSource::publish(QList<Message> messages, quint64 generation)
{
    QPointer<TranscriptTableSource> self(this);
    QList<MessageCacheEntry> entries;
    for (const Message &message : std::as_const(messages)) {
        // Unchanged content is skipped only if the cache also has its result. The content is
        // recorded below before its parse has finished, so equal text alone does not prove that
        // there is anything to show.
        const auto parsed = m_parsedContent.constFind(message.id);
        if (parsed != m_parsedContent.cend() && *parsed == message.content
            && m_markdownCache.parsed(message.id))
            continue;
        m_markdownCache.invalidate(message.id);
        m_parsedContent.insert(message.id, message.content);
        entries.append({message.id, message.content});
    }
    // With nothing to parse there is no wait, and the list is published before refresh returns.
    if (!entries.isEmpty()) {
        auto prepare = m_markdownCache.prepare(std::move(entries));
        co_await prepare;
    }
    // self is tested first because m_generation belongs to an object that may have been destroyed
    // during the wait.
    if (!self || generation != m_generation)
        co_return;
    // The old copies go and the new list is in place before the signal, because its receivers read
    // messages() and renderedContent() in response.
    m_renderedCopies.clear();
    m_messages = std::move(messages);
    Q_EMIT messagesChanged();
    // Answers may have changed with the list.
    announceAnswers();
    // The table shows what it is given at once: the render the model waits
    // for (the page's, in the web transcript) is done.
    if (MessageWebViewModel *model = webModel(); model && model->onContentRendered)
        model->onContentRendered(model->contentRenderGeneration);
}

} // namespace vantor
