/*
 * Decides when a conversation's queued drafts are sent, and joins them into the composer text when
 * they are taken back. A turn that ends in the current conversation drains at once; one that ends
 * elsewhere leaves a mark in readySessionKeys, which drainIfReady uses up later. Both drain paths
 * remove the mark before returning drainNow, so one mark leads to at most one drain.
 */
#include "chat/planners/QueuedDraftDrain.h"

namespace vantor {

namespace {

bool isNonEmpty(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

} // namespace

QueuedDraftDrainAction
QueuedDraftDrainCoordinator::noteTurnEnded(const std::optional<QString> &sessionKey,
                                           const std::optional<QString> &currentSessionKey,
                                           bool hasQueuedDrafts, bool hasActiveStream)
{
    if (!isNonEmpty(sessionKey))
        return QueuedDraftDrainAction::none();
    if (!hasQueuedDrafts) {
        readySessionKeys.remove(*sessionKey);
        return QueuedDraftDrainAction::none();
    }
    // Returns without touching the marks: an earlier mark stays, and no new one is made for this
    // turn.
    if (hasActiveStream)
        return QueuedDraftDrainAction::none();
    if (currentSessionKey && *currentSessionKey == *sessionKey) {
        readySessionKeys.remove(*sessionKey);
        return QueuedDraftDrainAction::drainNow(*sessionKey);
    }
    readySessionKeys.insert(*sessionKey);
    return QueuedDraftDrainAction::none();
}

QueuedDraftDrainAction
QueuedDraftDrainCoordinator::drainIfReady(const std::optional<QString> &sessionKey,
                                          bool hasQueuedDrafts, bool hasActiveStream)
{
    if (!isReady(sessionKey))
        return QueuedDraftDrainAction::none();
    if (!hasQueuedDrafts) {
        readySessionKeys.remove(*sessionKey);
        return QueuedDraftDrainAction::none();
    }
    // The mark stays until the stream has gone.
    if (hasActiveStream)
        return QueuedDraftDrainAction::none();
    readySessionKeys.remove(*sessionKey);
    return QueuedDraftDrainAction::drainNow(*sessionKey);
}

void QueuedDraftDrainCoordinator::clearReady(const std::optional<QString> &sessionKey)
{
    if (isNonEmpty(sessionKey))
        readySessionKeys.remove(*sessionKey);
}

void QueuedDraftDrainCoordinator::transferReady(const std::optional<QString> &fromKey,
                                                const std::optional<QString> &toKey)
{
    if (!isNonEmpty(fromKey) || !isNonEmpty(toKey) || *fromKey == *toKey)
        return;
    // The removal reports whether the mark existed, so an unmarked conversation does not make its
    // new key ready.
    if (readySessionKeys.remove(*fromKey))
        readySessionKeys.insert(*toKey);
}

bool QueuedDraftDrainCoordinator::isReady(const std::optional<QString> &sessionKey) const
{
    return isNonEmpty(sessionKey) && readySessionKeys.contains(*sessionKey);
}

QString QueuedDraftJoinPlanner::join(const QStringList &queuedTexts, const QString &currentText)
{
    if (queuedTexts.isEmpty())
        return currentText;
    const QString joined = queuedTexts.join(u'\n');
    // A newline is added only where one is missing and text follows: "a", "b" with current "c"
    // gives "a\nb\nc", while "a\n" with "c" gives "a\nc".
    const QString separator =
            joined.endsWith(u'\n') || currentText.isEmpty() ? QString() : QStringLiteral("\n");
    return joined + separator + currentText;
}

} // namespace vantor
