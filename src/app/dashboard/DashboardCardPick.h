#pragma once

#include "app/dashboard/DashboardCard.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace vantor::app {

// A uniformly drawn index in [0, bound); bound is at least 1. The default is
// the system generator; tests hand in a repeatable one.
using DashboardRandomIndex = std::function<qsizetype(qsizetype bound)>;
DashboardRandomIndex systemRandomIndex();

// The row of suggestion cards: the first `count` setup cards, then random
// others from the first `poolSize` non-setup cards, preferring those not in
// `previousIDs`. The result is copied from `cards`.
QList<DashboardCard> pickDashboardCards(const QList<DashboardCard> &cards,
                                        const QSet<QString> &previousIDs, qsizetype poolSize,
                                        qsizetype count,
                                        const DashboardRandomIndex &random = systemRandomIndex());

// `needed` cards of `pool` in random order: from those not shown before
// when there are enough of them, else from the whole pool.
QList<DashboardCard> pickFreshCards(const QList<DashboardCard> &pool, qsizetype needed,
                                    const QSet<QString> &previousIDs,
                                    const DashboardRandomIndex &random = systemRandomIndex());

} // namespace vantor::app
