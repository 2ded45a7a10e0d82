/*
 * Fills a row of cards in two steps: setup cards take the front places in list order, and the
 * places left go to a random pick from a limited pool of the other cards. The random source is
 * passed in, so the same draws give the same row. Nothing is kept between calls; the caller brings
 * the ids shown before.
 */
#include "app/dashboard/DashboardCardPick.h"

#include <QRandomGenerator>

#include <utility>

namespace vantor::app {

DashboardRandomIndex systemRandomIndex()
{
    return [](qsizetype bound) -> qsizetype {
        return qsizetype(QRandomGenerator::global()->bounded(quint64(bound)));
    };
}

QList<DashboardCard> pickDashboardCards(const QList<DashboardCard> &cards,
                                        const QSet<QString> &previousIDs, qsizetype poolSize,
                                        qsizetype count, const DashboardRandomIndex &random)
{
    QList<DashboardCard> head;
    QList<DashboardCard> pool;
    for (const DashboardCard &card : cards) {
        if (card.kind == DashboardCard::Kind::setup) {
            if (head.size() < count)
                head << card;
        } else if (pool.size() < poolSize) {
            pool << card;
        }
    }
    const qsizetype needed = count - head.size();
    if (needed <= 0)
        return head;
    head << pickFreshCards(pool, needed, previousIDs, random);
    return head;
}

QList<DashboardCard> pickFreshCards(const QList<DashboardCard> &pool, qsizetype needed,
                                    const QSet<QString> &previousIDs,
                                    const DashboardRandomIndex &random)
{
    if (needed <= 0)
        return {};
    QList<DashboardCard> chosen;
    for (const DashboardCard &card : pool)
        if (!previousIDs.contains(card.id))
            chosen << card;
    // Too few fresh cards means taking the whole pool, not topping up: with 3 needed and 2 fresh
    // out of 6, all 6 take part.
    if (chosen.size() < needed)
        chosen = pool;
    // Fisher-Yates from the front: each place takes a partner from itself
    // to the end.
    const DashboardRandomIndex &draw = random ? random : systemRandomIndex();
    // The last place could swap only with itself, so the loop stops before it and `draw` gets a
    // bound of at least 2.
    for (qsizetype i = 0; i + 1 < chosen.size(); ++i) {
        const qsizetype j = i + draw(chosen.size() - i);
        if (j != i)
            chosen.swapItemsAt(i, j);
    }
    if (chosen.size() > needed)
        chosen.resize(needed);
    return chosen;
}

} // namespace vantor::app
