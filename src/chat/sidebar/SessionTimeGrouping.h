#pragma once

#include "chat/sidebar/SessionRow.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <optional>

namespace vantor {

// The date groups of the sidebar, in the order they are listed.
enum class SessionTimeBucket { today, yesterday, previous7Days, previous30Days, older };

const QList<SessionTimeBucket> &allSessionTimeBuckets();
// The case name.
QString rawValue(SessionTimeBucket bucket);
// Exact, case-sensitive; any other text gives none.
std::optional<SessionTimeBucket> sessionTimeBucketFromRawValue(QStringView raw);
// The localised header title ("Sidebar.Time.Today", ...).
QString title(SessionTimeBucket bucket);

inline size_t qHash(SessionTimeBucket bucket, size_t seed = 0) noexcept
{
    return qHash(rawValue(bucket), seed);
}

// One date group of the list.
struct SessionTimeGroup
{
    SessionTimeBucket bucket = SessionTimeBucket::today;
    QString title;
    QList<SessionRow> drafts;
    QList<SessionRow> inProgress;
    QList<SessionRow> recent;

    bool operator==(const SessionTimeGroup &) const = default;
};

namespace SessionTimeGrouping {

// Where the buckets begin for one reference moment. Every boundary is counted
// back from the start of the reference day in calendar days, so a day of 23
// or 25 hours at a daylight-saving change still counts as one day.
struct BucketBoundaries
{
    QDateTime today;
    QDateTime yesterday;
    QDateTime sevenDaysAgo;
    QDateTime thirtyDaysAgo;

    BucketBoundaries(const QDateTime &referenceDate,
                     const QTimeZone &zone = QTimeZone::systemTimeZone());
};

// Each test includes its boundary; dates after the reference (the future)
// are today.
SessionTimeBucket bucket(const QDateTime &date, const BucketBoundaries &boundaries);

using Accumulator = SessionRowAccumulator;

// Adds every unpinned row, in order, to the named list of its bucket's
// accumulator.
void accumulate(const QList<SessionRow> &rows, SessionRowList list,
                const BucketBoundaries &boundaries,
                QHash<SessionTimeBucket, Accumulator> &accumulators);

} // namespace SessionTimeGrouping

} // namespace vantor
