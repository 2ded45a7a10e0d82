/*
 * Holds the messages waiting for each session and drops them once they show up in that session's
 * history. Enqueuing fills a bounded queue, and reconciling gathers the normalised texts of the
 * local author's messages and removes each queued message found among them. Both sides pass
 * through the same normalisation, so the prefix and surrounding white space do not affect a match.
 * The queues change only in the store that is called, with no locking.
 */
#include "core/ExternalQueuedMessages.h"

#include "core/Message.h"

#include <algorithm>

namespace vantor {

namespace {

const QString kPrefix = QStringLiteral("[New message from user]\n");

// The form texts are compared in: the same text however its accents or
// compositions were encoded.
QString comparable(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

bool present(const std::optional<QString> &sessionID)
{
    return sessionID && !sessionID->isEmpty();
}

} // namespace

namespace InjectedMessagePrefix {

QString value()
{
    return kPrefix;
}

QString strip(const QString &text)
{
    return text.startsWith(kPrefix) ? text.mid(kPrefix.size()) : text;
}

} // namespace InjectedMessagePrefix

ExternalQueuedMessageStore::ExternalQueuedMessageStore(qint64 maxItemsPerSession)
    : m_maxItemsPerSession(std::max<qint64>(1, maxItemsPerSession))
{
}

QString ExternalQueuedMessageStore::normalizedText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(kPrefix))
        return trimmed;
    return trimmed.mid(kPrefix.size()).trimmed();
}

QList<ExternalQueuedMessage>
ExternalQueuedMessageStore::messages(const std::optional<QString> &sessionID) const
{
    if (!present(sessionID))
        return {};
    return m_itemsBySessionID.value(*sessionID);
}

void ExternalQueuedMessageStore::enqueue(const ExternalQueuedMessage &message,
                                         const std::optional<QString> &sessionID)
{
    if (!present(sessionID) || message.id.isEmpty() || normalizedText(message.text).isEmpty())
        return;
    QList<ExternalQueuedMessage> queue = m_itemsBySessionID.value(*sessionID);
    const auto same = std::find_if(queue.begin(), queue.end(), [&](const ExternalQueuedMessage &m) {
        return m.id == message.id;
    });
    // Replacing keeps the message's place and the queue's length; only an append can push out an
    // older message.
    if (same != queue.end())
        *same = message;
    else
        queue.append(message);
    // With a bound of 3, a fourth message removes one from the front.
    if (qint64(queue.size()) > m_maxItemsPerSession)
        queue.remove(0, queue.size() - m_maxItemsPerSession);
    m_itemsBySessionID.insert(*sessionID, queue);
}

void ExternalQueuedMessageStore::removeAll(const std::optional<QString> &sessionID)
{
    if (present(sessionID))
        m_itemsBySessionID.remove(*sessionID);
}

bool ExternalQueuedMessageStore::isDelivered(const ExternalQueuedMessage &message,
                                             const QStringList &committedTexts)
{
    const QString text = comparable(normalizedText(message.text));
    for (const QString &committed : committedTexts) {
        const QString whole = comparable(committed);
        // A text that itself holds a blank line can match only here, since the split below would
        // cut it up.
        if (whole == text)
            return true;
        // With "a", a blank line, then the prefix and "b" committed, a queued "b" matches the
        // second block once its prefix is stripped.
        const QStringList blocks = whole.split(QStringLiteral("\n\n"));
        for (const QString &block : blocks) {
            // A block may carry the prefix, itself normalised: compare likewise.
            if (comparable(normalizedText(block)) == text)
                return true;
        }
    }
    return false;
}

void ExternalQueuedMessageStore::reconcile(const std::optional<QString> &sessionID,
                                           const QList<Message> &messages)
{
    if (!present(sessionID))
        return;
    const auto it = m_itemsBySessionID.find(*sessionID);
    if (it == m_itemsBySessionID.end() || it->isEmpty())
        return;

    QStringList committed;
    for (const Message &message : messages) {
        // The same text from another author does not count as delivery.
        if (message.author.id != u"local")
            continue;
        const QString text = normalizedText(message.content);
        if (!text.isEmpty())
            committed.append(text);
    }

    // Matching is by text alone, so one committed text drops every queued message with that text.
    QList<ExternalQueuedMessage> remaining;
    for (const ExternalQueuedMessage &queued : std::as_const(*it)) {
        if (!isDelivered(queued, committed))
            remaining.append(queued);
    }
    // A session with nothing left loses its entry, so the store compares equal to one that never
    // held it.
    if (remaining.isEmpty())
        m_itemsBySessionID.erase(it);
    else
        *it = remaining;
}

} // namespace vantor
