#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

struct QueuedDraftDrainAction
{
    enum class Kind { drainNow, none };

    Kind kind = Kind::none;
    QString sessionKey; // drainNow only

    static QueuedDraftDrainAction drainNow(QString sessionKey)
    {
        return {Kind::drainNow, std::move(sessionKey)};
    }
    static QueuedDraftDrainAction none() { return {}; }

    bool operator==(const QueuedDraftDrainAction &other) const
    {
        return kind == other.kind && (kind == Kind::none || sessionKey == other.sessionKey);
    }
};

// Which conversations have queued drafts that go out once they become current.
// An absent or empty key is always ignored and never marked.
struct QueuedDraftDrainCoordinator
{
    QSet<QString> readySessionKeys;

    // A conversation's turn has ended.
    QueuedDraftDrainAction noteTurnEnded(const std::optional<QString> &sessionKey,
                                         const std::optional<QString> &currentSessionKey,
                                         bool hasQueuedDrafts, bool hasActiveStream);
    // The current conversation changed to this key.
    QueuedDraftDrainAction drainIfReady(const std::optional<QString> &sessionKey,
                                        bool hasQueuedDrafts, bool hasActiveStream);
    void clearReady(const std::optional<QString> &sessionKey);
    // A pending conversation's key was replaced by its real session's key.
    void transferReady(const std::optional<QString> &fromKey, const std::optional<QString> &toKey);
    bool isReady(const std::optional<QString> &sessionKey) const;

    bool operator==(const QueuedDraftDrainCoordinator &) const = default;
};

namespace QueuedDraftJoinPlanner {
// The composer text when queued drafts are taken back for editing.
QString join(const QStringList &queuedTexts, const QString &currentText);
} // namespace QueuedDraftJoinPlanner

} // namespace vantor
