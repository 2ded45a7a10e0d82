/*
 * Selects one of a group's three row lists and finds the latest activity across them, starting
 * from a date in year 1 so that a group without rows still has a date to compare.
 */
#include "chat/sidebar/SessionRow.h"

namespace vantor {

QList<SessionRow> &SessionRowAccumulator::list(SessionRowList which)
{
    switch (which) {
    case SessionRowList::drafts:
        return drafts;
    case SessionRowList::inProgress:
        return inProgress;
    case SessionRowList::recent:
        break;
    }
    return recent;
}

QDateTime distantPast()
{
    static const QDateTime past(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return past;
}

QDateTime latestRowActivity(const QList<SessionRow> &drafts, const QList<SessionRow> &inProgress,
                            const QList<SessionRow> &recent)
{
    QDateTime latest = distantPast();
    for (const QList<SessionRow> *rows : {&drafts, &inProgress, &recent}) {
        for (const SessionRow &row : *rows) {
            // Strictly later, so equal dates keep the first one found.
            if (row.lastEventAt > latest)
                latest = row.lastEventAt;
        }
    }
    return latest;
}

} // namespace vantor
