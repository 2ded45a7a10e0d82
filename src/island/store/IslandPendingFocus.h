#pragma once

#include "island/store/IslandState.h"

#include <QSet>

namespace vantor::island {

// The island focuses one pending request and keeps it until it is answered
// or dismissed, however many newer ones arrive.
namespace IslandPendingFocus {

// The rows, in order, whose request is not in `dismissed`.
QList<IslandSession> pendingSessions(const QList<IslandSession> &sessions,
                                     const QSet<QString> &dismissed);
// `current` while it is still pending; else the newest request (its arrival,
// or the row's start when it has none; of equal times the later row); none
// when nothing is pending.
std::optional<QString> focusedRequestID(const std::optional<QString> &current,
                                        const QList<IslandSession> &sessions,
                                        const QSet<QString> &dismissed);

} // namespace IslandPendingFocus

} // namespace vantor::island
