/*
 * Decides what happens to a pending conversation when its turn is cancelled or a forced send
 * interrupts it. The functions keep no state: callers pass in session ids, pending local ids and
 * flags, and get back a plan, an id or a list of ids to act on themselves. The target ids describe
 * the conversation the forced send was for, the current ids the one now shown, and the restored
 * ids the one returned to. An empty id mostly counts as absent, but some checks on restored ids
 * treat an empty string as present.
 */
#include "chat/planners/PendingCancelCleanupPlanner.h"

namespace vantor {

namespace {

bool isNonEmpty(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

std::optional<QString> nonEmpty(const std::optional<QString> &value)
{
    return isNonEmpty(value) ? value : std::nullopt;
}

} // namespace

bool PendingCancelCleanupPlan::operator==(const PendingCancelCleanupPlan &other) const
{
    if (kind != other.kind)
        return false;
    // Only the payload that belongs to the case is compared, so a stray realID on a skip plan does
    // not make two skip plans unequal.
    switch (kind) {
    case Kind::promoteToReal:
        return realID == other.realID;
    case Kind::discardPendingDraft:
        return discardCurrent == other.discardCurrent;
    case Kind::skip:
    case Kind::detachStalePendingMarker:
    case Kind::ignoreStaleOrphan:
        return true;
    }
    return true;
}

PendingCancelInterruptRestoreSession::PendingCancelInterruptRestoreSession(
        std::optional<QString> sessionID, std::optional<QString> pendingLocalID)
    : sessionID(nonEmpty(sessionID))
    , pendingLocalID(nonEmpty(pendingLocalID))
{
}

namespace PendingCancelCleanupPlanner {

PendingCancelCleanupPlan plan(const std::optional<QString> &pendingLocalID,
                              const std::optional<QString> &resolvedRealID, bool hasPendingRecord,
                              bool isCurrentPending, const std::optional<QString> &currentSessionID)
{
    using Plan = PendingCancelCleanupPlan;
    if (!isNonEmpty(pendingLocalID))
        return Plan::skip();
    // A resolved real id wins over everything below, even when no pending record exists.
    if (isNonEmpty(resolvedRealID))
        return Plan::promoteToReal(*resolvedRealID);
    if (isCurrentPending && isNonEmpty(currentSessionID)) {
        // The current session still carries the local id, so it offers no real id to promote to.
        // Only the record decides between discarding and ignoring.
        if (*currentSessionID == *pendingLocalID)
            return hasPendingRecord ? Plan::discardPendingDraft(true) : Plan::ignoreStaleOrphan();
        // The current session has moved on to another id while still marked pending, so that id is
        // taken as the real one. With pending "p1", current "s9" and a record, the result is
        // promoteToReal("s9"); without a record there is nothing to promote and only the marker is
        // detached.
        return hasPendingRecord ? Plan::promoteToReal(*currentSessionID)
                                : Plan::detachStalePendingMarker();
    }
    // Reached when the conversation is not the current pending one, or when it is but the current
    // session id is absent. The flag is passed on so that the caller knows whether the current
    // conversation goes too.
    return hasPendingRecord ? Plan::discardPendingDraft(isCurrentPending)
                            : Plan::ignoreStaleOrphan();
}

std::optional<QString> cancelSessionID(const std::optional<QString> &currentSessionID,
                                       const std::optional<QString> &pendingLocalID,
                                       const std::optional<QString> &resolvedRealID)
{
    // The array order is the priority and differs from the parameter order: the pending local id
    // comes last, as the fallback when no other id is known.
    for (const auto *candidate : {&currentSessionID, &resolvedRealID, &pendingLocalID}) {
        if (isNonEmpty(*candidate))
            return *candidate;
    }
    return std::nullopt;
}

PendingCancelInterruptRestoreSession
restoreSession(const std::optional<QString> &targetSessionID,
               const std::optional<QString> &targetPendingLocalID,
               const std::optional<QString> &currentSessionID,
               const std::optional<QString> &currentPendingLocalID)
{
    const auto ts = nonEmpty(targetSessionID);
    const auto tp = nonEmpty(targetPendingLocalID);
    const auto cs = nonEmpty(currentSessionID);
    const auto cp = nonEmpty(currentPendingLocalID);
    // Without a target pending id or a current session there is nothing newer to adopt, and a
    // current session equal to the pending id adds no real id. The target is then returned as
    // given.
    if (!tp || !cs || cs == tp)
        return {ts, tp};
    // The same pending conversation has gained another session id meanwhile: target (none, "p1")
    // with current ("s2", "p1") gives ("s2", "p1").
    if (cp && cp == tp)
        return {cs, tp};
    // The current session is the target session but no longer carries this pending id, so the
    // pending id is dropped from the result.
    if (ts && ts == cs)
        return {cs, std::nullopt};
    return {ts, tp};
}

std::optional<bool> replacementNewSession(const std::optional<QString> &targetSessionID,
                                          const std::optional<QString> &targetPendingLocalID,
                                          const std::optional<QString> &restoredSessionID,
                                          const std::optional<QString> &restoredPendingLocalID,
                                          bool pendingAlreadySubmitted)
{
    const auto ts = nonEmpty(targetSessionID);
    const auto tp = nonEmpty(targetPendingLocalID);
    // The restored values are compared as given: an empty restored id is a
    // present id that differs from the pending one.
    const auto &rs = restoredSessionID;
    const auto &rp = restoredPendingLocalID;
    if (!tp) {
        if (!ts)
            return std::nullopt;
        return false;
    }
    // A session id that differs from the pending id means the target already had its own session,
    // so no new one is opened.
    if (ts && ts != tp)
        return false;
    if (pendingAlreadySubmitted)
        return false;
    if (rs && rs != tp)
        return false;
    if (rs)
        return true;
    // Reached only when no restored session id is present, so the restored pending id alone
    // decides.
    if (rp)
        return rp == tp;
    return false;
}

bool shouldRestoreTranscript(const std::optional<QString> &targetPendingLocalID,
                             const std::optional<QString> &restoredSessionID,
                             const std::optional<QString> &restoredPendingLocalID)
{
    if (!isNonEmpty(targetPendingLocalID))
        return false;
    if (restoredPendingLocalID && restoredPendingLocalID == targetPendingLocalID)
        return true;
    // With a session id restored, a restored pending id that did not match above blocks the
    // transcript, even when it is an empty string.
    if (restoredSessionID)
        return !restoredPendingLocalID && !restoredSessionID->isEmpty();
    return false;
}

QStringList discardablePendingIDs(const QSet<QString> &preexistingIDs,
                                  const std::optional<QString> &keepID,
                                  const QList<PendingCancelPendingCandidate> &candidates)
{
    QStringList result;
    for (const PendingCancelPendingCandidate &candidate : candidates) {
        if (candidate.id.isEmpty() || preexistingIDs.contains(candidate.id))
            continue;
        if (keepID && *keepID == candidate.id)
            continue;
        // The duplicate check keeps the first accepted occurrence, so each id is returned once and
        // in candidate order.
        if (!candidate.canBeDiscarded || result.contains(candidate.id))
            continue;
        result.append(candidate.id);
    }
    return result;
}

QStringList queueKeysToClear(const std::optional<QString> &targetQueueKey,
                             const std::optional<QString> &currentQueueKey)
{
    QStringList keys;
    if (isNonEmpty(targetQueueKey))
        keys.append(*targetQueueKey);
    if (isNonEmpty(currentQueueKey) && !keys.contains(*currentQueueKey))
        keys.append(*currentQueueKey);
    return keys;
}

} // namespace PendingCancelCleanupPlanner

} // namespace vantor
