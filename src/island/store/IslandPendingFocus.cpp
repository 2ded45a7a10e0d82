/*
 * Works out which waiting request has the focus purely from its arguments, so the caller has to
 * keep the returned id and pass it back as `current` next time for the focus to hold.
 */
#include "island/store/IslandPendingFocus.h"

namespace vantor::island::IslandPendingFocus {

namespace {

bool isPending(const IslandSession &row, const QSet<QString> &dismissed)
{
    return row.interaction && !dismissed.contains(row.interaction->requestID());
}

} // namespace

QList<IslandSession> pendingSessions(const QList<IslandSession> &sessions,
                                     const QSet<QString> &dismissed)
{
    QList<IslandSession> pending;
    for (const IslandSession &row : sessions) {
        if (isPending(row, dismissed))
            pending.append(row);
    }
    return pending;
}

std::optional<QString> focusedRequestID(const std::optional<QString> &current,
                                        const QList<IslandSession> &sessions,
                                        const QSet<QString> &dismissed)
{
    // A focus that was dismissed, or whose row no longer holds that request, matches nothing here
    // and falls through to a fresh choice.
    if (current) {
        for (const IslandSession &row : sessions) {
            if (isPending(row, dismissed) && row.interaction->requestID() == *current)
                return current;
        }
    }
    const IslandSession *best = nullptr;
    QDateTime bestKey;
    for (const IslandSession &row : sessions) {
        if (!isPending(row, dismissed))
            continue;
        const QDateTime key = row.interactionAt.value_or(row.startedAt);
        // The >= lets the later row win a tie: with arrivals at 10:00, 10:05 and 10:05, the third
        // row is chosen.
        if (!best || key >= bestKey) {
            best = &row;
            bestKey = key;
        }
    }
    if (!best)
        return std::nullopt;
    return best->interaction->requestID();
}

} // namespace vantor::island::IslandPendingFocus
