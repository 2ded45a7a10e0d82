#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

struct Message;

// A message that reached a busy session from outside the application (a
// messaging channel) and waits for the running turn.
struct ExternalQueuedMessage
{
    QString id;
    // Where it came from, as the engine names it.
    QString source;
    QString sender;
    QString text;
    // When the application learnt of it.
    QDateTime receivedAt;

    bool operator==(const ExternalQueuedMessage &) const = default;
};

// The mark of a message injected into a running turn, as it comes back in the
// session's stored history.
namespace InjectedMessagePrefix {

// "[New message from user]\n"
QString value();
// `text` without one leading prefix; nothing is trimmed.
QString strip(const QString &text);

} // namespace InjectedMessagePrefix

// The waiting messages of each session, oldest first, at most
// maxItemsPerSession() each. A value: operations change the caller's copy.
class ExternalQueuedMessageStore
{
public:
    // A bound below 1 keeps one message per session.
    explicit ExternalQueuedMessageStore(qint64 maxItemsPerSession);

    const QHash<QString, QList<ExternalQueuedMessage>> &itemsBySessionID() const
    {
        return m_itemsBySessionID;
    }
    qint64 maxItemsPerSession() const { return m_maxItemsPerSession; }

    QList<ExternalQueuedMessage> messages(const std::optional<QString> &sessionID) const;
    // Appends the message, or replaces the queued one with the same id in
    // place; the oldest messages go when the queue is full. Ignored for an
    // absent or empty session id, an empty message id or an empty text.
    void enqueue(const ExternalQueuedMessage &message, const std::optional<QString> &sessionID);
    void removeAll(const std::optional<QString> &sessionID);
    // Drops the queued messages that the user's own messages in `messages`
    // already hold (the engine delivered them).
    void reconcile(const std::optional<QString> &sessionID, const QList<Message> &messages);

    // Trimmed, without a leading prefix, trimmed again.
    static QString normalizedText(const QString &text);
    // Whether one of `committedTexts` (normalised texts of the user's messages)
    // is the message's text, whole or as one of its blocks. Texts that are
    // canonically equivalent count as equal.
    static bool isDelivered(const ExternalQueuedMessage &message,
                            const QStringList &committedTexts);

    bool operator==(const ExternalQueuedMessageStore &) const = default;

private:
    QHash<QString, QList<ExternalQueuedMessage>> m_itemsBySessionID;
    qint64 m_maxItemsPerSession = 1;
};

} // namespace vantor
