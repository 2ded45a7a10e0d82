/*
 * Sorts sessions into date buckets and gives each bucket its stored name and its title.
 * BucketBoundaries works out four day starts once for a reference moment, and bucket() then
 * compares each date with them from the newest to the oldest. accumulate applies that to whole row
 * lists, so all lists of one pass should share the same boundaries.
 */
#include "chat/sidebar/SessionTimeGrouping.h"

namespace vantor {

const QList<SessionTimeBucket> &allSessionTimeBuckets()
{
    static const QList<SessionTimeBucket> all {
            SessionTimeBucket::today,         SessionTimeBucket::yesterday,
            SessionTimeBucket::previous7Days, SessionTimeBucket::previous30Days,
            SessionTimeBucket::older,
    };
    return all;
}

// sessionTimeBucketFromRawValue and the bucket's qHash both build on these texts, so they must
// stay distinct.
QString rawValue(SessionTimeBucket bucket)
{
    switch (bucket) {
    case SessionTimeBucket::today:
        return QStringLiteral("today");
    case SessionTimeBucket::yesterday:
        return QStringLiteral("yesterday");
    case SessionTimeBucket::previous7Days:
        return QStringLiteral("previous7Days");
    case SessionTimeBucket::previous30Days:
        return QStringLiteral("previous30Days");
    case SessionTimeBucket::older:
        break;
    }
    return QStringLiteral("older");
}

std::optional<SessionTimeBucket> sessionTimeBucketFromRawValue(QStringView raw)
{
    // Searching through rawValue keeps the two directions in step without a second table.
    for (const auto bucket : allSessionTimeBuckets()) {
        if (raw == rawValue(bucket))
            return bucket;
    }
    return std::nullopt;
}

QString title(SessionTimeBucket bucket)
{
    switch (bucket) {
    case SessionTimeBucket::today:
        return qtTrId("Sidebar.Time.Today");
    case SessionTimeBucket::yesterday:
        return qtTrId("Sidebar.Time.Yesterday");
    case SessionTimeBucket::previous7Days:
        return qtTrId("Sidebar.Time.Previous7Days");
    case SessionTimeBucket::previous30Days:
        return qtTrId("Sidebar.Time.Previous30Days");
    case SessionTimeBucket::older:
        break;
    }
    //% "Older"
    return qtTrId("Sidebar.Time.Older");
}

namespace SessionTimeGrouping {

namespace {

// `days` calendar days before `today`, at the start of that day; invalid
// when the zone cannot place it.
QDateTime daysBefore(const QDateTime &today, int days, const QTimeZone &zone)
{
    // Counts on the calendar date rather than subtracting hours, so a clock change in between
    // cannot shift the result to another day.
    const QDate date = today.toTimeZone(zone).date().addDays(-days);
    return date.isValid() ? date.startOfDay(zone) : QDateTime();
}

} // namespace

BucketBoundaries::BucketBoundaries(const QDateTime &referenceDate, const QTimeZone &zone)
{
    // For a reference on 31 October at 14:00 the boundaries are the starts of 31, 30, 24 and 1
    // October.
    today = referenceDate.toTimeZone(zone).date().startOfDay(zone);
    if (!today.isValid())
        today = referenceDate;
    // Each boundary that cannot be placed takes the value of the next newer one. That bucket then
    // stays empty, since the earlier test in bucket() already catches its dates.
    yesterday = daysBefore(today, 1, zone);
    if (!yesterday.isValid())
        yesterday = today;
    sevenDaysAgo = daysBefore(today, 7, zone);
    if (!sevenDaysAgo.isValid())
        sevenDaysAgo = yesterday;
    thirtyDaysAgo = daysBefore(today, 30, zone);
    if (!thirtyDaysAgo.isValid())
        thirtyDaysAgo = sevenDaysAgo;
}

SessionTimeBucket bucket(const QDateTime &date, const BucketBoundaries &boundaries)
{
    // The order of the tests matters: each relies on the newer ranges being ruled out. With the
    // boundaries of 31 October, 24 October at 00:00 is still previous7Days, while 23 October falls
    // to previous30Days.
    if (date >= boundaries.today)
        return SessionTimeBucket::today;
    if (date >= boundaries.yesterday)
        return SessionTimeBucket::yesterday;
    if (date >= boundaries.sevenDaysAgo)
        return SessionTimeBucket::previous7Days;
    if (date >= boundaries.thirtyDaysAgo)
        return SessionTimeBucket::previous30Days;
    return SessionTimeBucket::older;
}

void accumulate(const QList<SessionRow> &rows, SessionRowList list,
                const BucketBoundaries &boundaries,
                QHash<SessionTimeBucket, Accumulator> &accumulators)
{
    accumulateRows<SessionTimeBucket>(rows, list, accumulators, [&](const SessionRow &row) {
        return bucket(row.lastEventAt, boundaries);
    });
}

} // namespace SessionTimeGrouping

} // namespace vantor
