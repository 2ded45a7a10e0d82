#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace vantor {

// What becomes of a pending conversation when its turn is cancelled or ends.
struct PendingCancelCleanupPlan
{
    enum class Kind {
        // The pending conversation has a real session id: make it a real session.
        promoteToReal,
        // Drop the pending conversation; discardCurrent: it is also the current one.
        discardPendingDraft,
        // Nothing to clean up.
        skip,
        // The current pending marker no longer belongs to this conversation.
        detachStalePendingMarker,
        // No record exists for this pending conversation.
        ignoreStaleOrphan,
    };

    Kind kind = Kind::skip;
    QString realID;              // promoteToReal only
    bool discardCurrent = false; // discardPendingDraft only

    static PendingCancelCleanupPlan promoteToReal(QString realID)
    {
        return {Kind::promoteToReal, std::move(realID), false};
    }
    static PendingCancelCleanupPlan discardPendingDraft(bool discardCurrent)
    {
        return {Kind::discardPendingDraft, {}, discardCurrent};
    }
    static PendingCancelCleanupPlan skip() { return {Kind::skip, {}, false}; }
    static PendingCancelCleanupPlan detachStalePendingMarker()
    {
        return {Kind::detachStalePendingMarker, {}, false};
    }
    static PendingCancelCleanupPlan ignoreStaleOrphan()
    {
        return {Kind::ignoreStaleOrphan, {}, false};
    }

    // Case and that case's payload.
    bool operator==(const PendingCancelCleanupPlan &other) const;
};

// The conversation to return to after a forced send; empty strings are absent.
struct PendingCancelInterruptRestoreSession
{
    PendingCancelInterruptRestoreSession(std::optional<QString> sessionID,
                                         std::optional<QString> pendingLocalID);

    std::optional<QString> sessionID;
    std::optional<QString> pendingLocalID;

    bool operator==(const PendingCancelInterruptRestoreSession &) const = default;
};

struct PendingCancelPendingCandidate
{
    QString id;
    bool canBeDiscarded = false;

    bool operator==(const PendingCancelPendingCandidate &) const = default;
};

namespace PendingCancelCleanupPlanner {

PendingCancelCleanupPlan plan(const std::optional<QString> &pendingLocalID,
                              const std::optional<QString> &resolvedRealID, bool hasPendingRecord,
                              bool isCurrentPending,
                              const std::optional<QString> &currentSessionID);

// The first present, non-empty id of current session, resolved real id, pending local id.
std::optional<QString> cancelSessionID(const std::optional<QString> &currentSessionID,
                                       const std::optional<QString> &pendingLocalID,
                                       const std::optional<QString> &resolvedRealID);

PendingCancelInterruptRestoreSession
restoreSession(const std::optional<QString> &targetSessionID,
               const std::optional<QString> &targetPendingLocalID,
               const std::optional<QString> &currentSessionID,
               const std::optional<QString> &currentPendingLocalID);

// Whether the combined message of a forced send opens a replacement new session;
// absent when the forced send had no target conversation at all.
std::optional<bool> replacementNewSession(const std::optional<QString> &targetSessionID,
                                          const std::optional<QString> &targetPendingLocalID,
                                          const std::optional<QString> &restoredSessionID,
                                          const std::optional<QString> &restoredPendingLocalID,
                                          bool pendingAlreadySubmitted);

bool shouldRestoreTranscript(const std::optional<QString> &targetPendingLocalID,
                             const std::optional<QString> &restoredSessionID,
                             const std::optional<QString> &restoredPendingLocalID);

// Pending conversations created while a forced send ran that may be dropped.
QStringList discardablePendingIDs(const QSet<QString> &preexistingIDs,
                                  const std::optional<QString> &keepID,
                                  const QList<PendingCancelPendingCandidate> &candidates);

QStringList queueKeysToClear(const std::optional<QString> &targetQueueKey,
                             const std::optional<QString> &currentQueueKey);

} // namespace PendingCancelCleanupPlanner

} // namespace vantor
