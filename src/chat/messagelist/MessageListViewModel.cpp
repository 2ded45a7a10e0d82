/*
 * Fetches and sends messages in coroutines and publishes a list only after the markdown of its
 * entries has been prepared. Loading and sending both pass the provider's answer through
 * splitSources first, so the text given to the cache is the text the list holds. A generation
 * counter decides which of several overlapping loads may publish. The model can be destroyed
 * during any wait, so each coroutine checks a QPointer before it touches members again.
 */
#include "chat/messagelist/MessageListViewModel.h"

#include "core/DemoConversation.h"
#include "platform/Log.h"

#include <QPointer>

#include <algorithm>

VANTOR_DEFINE_LOG(lcMessageList, "chat.messagelist")

namespace vantor {

MessageListViewModel::MessageListViewModel(MessageProvider &provider, QObject *parent)
    : MessageTableDataSource(parent)
    , m_provider(provider)
{
}

// Null means the cache has no parsed form for this id. A miss is not remembered, so the next call
// asks the cache again.
const ParsedMarkdown *MessageListViewModel::renderedContent(const QString &messageID) const
{
    const auto kept = m_renderedCopies.constFind(messageID);
    if (kept != m_renderedCopies.cend())
        return &*kept;
    std::optional<ParsedMarkdown> parsed = m_markdownCache.parsed(messageID);
    if (!parsed)
        return nullptr;
    // The cache hands its result out by value; storing it here gives the returned pointer
    // something to point at.
    return &*m_renderedCopies.insert(messageID, std::move(*parsed));
}

QList<ParsedCitation> MessageListViewModel::citations(const QString &messageID) const
{
    return m_citations.value(messageID);
}

bool MessageListViewModel::isApprovalResolved(const QString &) const
{
    return false;
}

// Has to run before the markdown is prepared, since the cache must parse the body without its
// sources. The citations are kept on the side under the message id.
Message MessageListViewModel::splitSources(const Message &message)
{
    SourcesParser::Result split = SourcesParser::parse(message.content);
    if (!split.citations.isEmpty())
        m_citations.insert(message.id, split.citations);
    if (split.body == message.content)
        return message;
    Message shortened = message;
    shortened.content = split.body;
    return shortened;
}

// The copies go first: rows refill on messagesChanged and would otherwise get the old parse of an
// id that is in both lists.
void MessageListViewModel::setMessages(QList<Message> messages)
{
    m_renderedCopies.clear();
    // Message equality leaves out fields a row shows; any new list is
    // announced so the table compares what it shows itself.
    m_messages = std::move(messages);
    Q_EMIT messagesChanged();
}

void MessageListViewModel::setIsLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void MessageListViewModel::setLoadFailed(bool failed)
{
    if (m_loadFailed == failed)
        return;
    m_loadFailed = failed;
    Q_EMIT loadFailedChanged();
}

// The id is taken by value because the coroutine outlives the caller's string.
QCoro::Task<> MessageListViewModel::load(QString channelID)
{
    QPointer<MessageListViewModel> self(this);
    setIsLoading(true);
    // If load A takes 1 and load B then takes 2, A finds 1 != 2 when it resumes and leaves without
    // touching the list.
    const qint64 generation = ++m_loadGeneration;
    Q_EMIT loadGenerationChanged();
    m_citations.clear();

    QList<Message> fetched;
    bool failed = false;
    try {
        auto fetch = m_provider.fetchMessages(channelID);
        fetched = co_await fetch;
    } catch (const std::exception &error) {
        qCWarning(lcMessageList) << "Messages of a channel could not be loaded:" << error.what();
        failed = true;
    }
    // The failure was only noted above, so that a dead model or an outdated load leaves before any
    // state changes.
    if (!self)
        co_return;
    if (generation != m_loadGeneration)
        co_return; // a newer load owns the list and the loading state
    if (failed) {
        setMessages({});
        setLoadFailed(true);
        setIsLoading(false);
        co_return;
    }

    QList<Message> next;
    next.reserve(fetched.size());
    QList<MessageCacheEntry> entries;
    entries.reserve(fetched.size());
    for (const Message &message : std::as_const(fetched)) {
        next.append(splitSources(message));
        entries.append({next.last().id, next.last().content});
    }
    auto prepare = m_markdownCache.prepare(std::move(entries));
    co_await prepare;
    // Preparing is a second wait, so both conditions are tested again. A newer load has by then
    // cleared the citations stored above.
    if (!self || generation != m_loadGeneration)
        co_return;
    // The loading state ends last, so whoever reacts to isLoadingChanged finds the final list and
    // failure flag.
    setLoadFailed(false);
    setMessages(std::move(next));
    setIsLoading(false);
}

QCoro::Task<bool> MessageListViewModel::send(QString text, QString channelID)
{
    QPointer<MessageListViewModel> self(this);
    Message created;
    bool failed = false;
    try {
        auto sending = m_provider.sendMessage(text, channelID);
        created = co_await sending;
    } catch (const std::exception &error) {
        qCWarning(lcMessageList) << "A message could not be sent:" << error.what();
        failed = true;
    }
    if (failed || !self)
        co_return false;
    const Message shown = splitSources(created);
    QList<MessageCacheEntry> entries {{shown.id, shown.content}};
    auto prepare = m_markdownCache.prepare(std::move(entries));
    co_await prepare;
    if (!self)
        co_return false;
    // Copied only after both waits, so that changes made to the list in the meantime are kept. A
    // replaced entry stays at its position.
    QList<Message> next = m_messages;
    const auto existing = std::find_if(next.begin(), next.end(),
                                       [&](const Message &m) { return m.id == shown.id; });
    if (existing != next.end())
        *existing = shown;
    else
        next.append(shown);
    setMessages(std::move(next));
    co_return true;
}

void MessageListViewModel::startLoad(const QString &channelID)
{
    load(channelID);
}

void MessageListViewModel::startSend(const QString &text, const QString &channelID)
{
    QPointer<MessageListViewModel> self(this);
    // The lambda captures nothing on purpose: parameters are copied into the coroutine's frame,
    // whereas captures would die with the temporary closure at the first suspension.
    [](QPointer<MessageListViewModel> model, QString text, QString channel) -> QCoro::Task<> {
        auto sending = model->send(text, channel);
        const bool sent = co_await sending;
        if (model)
            Q_EMIT model->sendFinished(sent, text);
    }(self, text, channelID);
}

} // namespace vantor
