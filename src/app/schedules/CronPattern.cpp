#include "app/schedules/CronPattern.h"

#include "core/CronSyntax.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextBoundaryFinder>
#include <QTime>

#include <algorithm>
#include <array>
#include <limits>

namespace vantor::app {

// File-local helpers under a name of their own: the module compiles in
// batches, and a batch-mate may define helpers of the same names.
namespace cron_detail {
namespace {

// A whole field as a decimal integer: one or more ASCII digits (leading
// zeros allowed). Cron takes no sign: "+5" and "-0" are no minutes.
std::optional<qint64> cronInteger(QStringView field)
{
    if (field.isEmpty() || field.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : field) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool inRange(const std::optional<qint64> &value, qint64 low, qint64 high)
{
    return value && *value >= low && *value <= high;
}

// ---- Wall-clock arithmetic. An instant is whole seconds since the epoch; a
// wall-clock time is the same count read as if the zone's clock were UTC.

constexpr qint64 kDay = 86400;
constexpr qint64 kJulianDayOfEpoch = 2440588;

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

int offsetAt(const QTimeZone &zone, qint64 instant)
{
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(instant, Qt::UTC));
}

qint64 wallOf(const QTimeZone &zone, qint64 instant)
{
    return instant + offsetAt(zone, instant);
}

QDate dateOfWall(qint64 wall)
{
    return QDate::fromJulianDay(floorDiv(wall, kDay) + kJulianDayOfEpoch);
}

qint64 wallOf(QDate date, qint64 hour, qint64 minute)
{
    return (date.toJulianDay() - kJulianDayOfEpoch) * kDay + hour * 3600 + minute * 60;
}

// The first instant at which the zone's clock shows `wall`; nothing when a
// daylight-saving change skips it. The offsets in force a day before, a day
// after and at the first guess cover every zone with at most one change
// within a day.
std::optional<qint64> firstInstantShowing(const QTimeZone &zone, qint64 wall)
{
    const int before = offsetAt(zone, wall - kDay);
    const int after = offsetAt(zone, wall + kDay);
    const int guessed = offsetAt(zone, wall - before);
    std::optional<qint64> first;
    for (const int offset : {before, after, guessed}) {
        const qint64 instant = wall - offset;
        if (offsetAt(zone, instant) != offset)
            continue;
        if (!first || instant < *first)
            first = instant;
    }
    return first;
}

// The instant of `hour`:`minute` on `date`; a skipped time moves its hour on
// to the next hour that exists, the minute as requested.
std::optional<qint64> resolveWall(const QTimeZone &zone, QDate date, qint64 hour, qint64 minute)
{
    const qint64 wall = wallOf(date, hour, minute);
    for (qint64 step = 0; step < 4; ++step)
        if (const std::optional<qint64> instant = firstInstantShowing(zone, wall + step * 3600))
            return instant;
    return std::nullopt;
}

bool laterThan(qint64 instant, qint64 afterMs)
{
    return instant * 1000 > afterMs;
}

// The next time after `afterMs` that shows `hour`:`minute`.
std::optional<qint64> nextDaily(const QTimeZone &zone, qint64 afterMs, qint64 hour, qint64 minute)
{
    const QDate start = dateOfWall(wallOf(zone, floorDiv(afterMs, 1000)));
    for (int k = 0; k < 3; ++k) {
        const std::optional<qint64> instant = resolveWall(zone, start.addDays(k), hour, minute);
        if (instant && laterThan(*instant, afterMs))
            return instant;
    }
    return std::nullopt;
}

// The first instant after `afterMs`, at most `span` seconds on, at which the
// zone's clock shows a whole multiple of `period` seconds (a minute, an
// hour) that `matches` accepts. Worked out between the zone's transitions,
// where the offset holds: after a shift of any size (half an hour on Lord
// Howe Island) the runs keep to the clock's own minutes and hours, a time
// the clock skips never comes and one it shows twice comes twice.
template<typename Match>
std::optional<qint64> nextWallBoundary(const QTimeZone &zone, qint64 afterMs, qint64 period,
                                       qint64 span, Match matches)
{
    qint64 t = floorDiv(afterMs, 1000);
    const qint64 limit = t + span;
    const bool transitions = zone.hasTransitions();
    while (t <= limit) {
        const int offset = offsetAt(zone, t);
        qint64 segmentEnd = limit + 1;
        if (transitions) {
            const QTimeZone::OffsetData next =
                    zone.nextTransition(QDateTime::fromSecsSinceEpoch(t, Qt::UTC));
            if (next.atUtc.isValid())
                segmentEnd = std::min(segmentEnd, next.atUtc.toSecsSinceEpoch());
        }
        if (segmentEnd <= t)
            segmentEnd = t + 1;
        qint64 candidate = t + floorMod(-(t + offset), period);
        if (!laterThan(candidate, afterMs))
            candidate += period;
        for (; candidate < segmentEnd && candidate <= limit; candidate += period) {
            if (matches(candidate + offset))
                return candidate;
        }
        t = segmentEnd;
    }
    return std::nullopt;
}

QDateTime instantIn(const QTimeZone &zone, qint64 instant)
{
    return QDateTime::fromSecsSinceEpoch(instant, zone);
}

// Collapses white space runs to single spaces, without leading or trailing
// ones; with a bound of 0 or more it stops once the result is longer.
QString collapsedWhiteSpace(QStringView text, qsizetype bound)
{
    QString out;
    out.reserve(bound >= 0 ? std::min(text.size(), bound + 1) : text.size());
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace)
            out.append(u' ');
        pendingSpace = false;
        out.append(c);
        if (bound >= 0 && out.size() > bound)
            break;
    }
    return out;
}

// The cut of a whole collapsed text.
QString schedulePromptSummaryOfWhole(const QString &collapsed)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, collapsed);
    qsizetype keptEnd = 0;
    int count = 0;
    while (finder.toNextBoundary() >= 0) {
        ++count;
        if (count == 117)
            keptEnd = finder.position();
        if (count > 120)
            return collapsed.left(keptEnd) + QChar(0x2026);
    }
    return collapsed;
}

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case 0x0B:
    case 0x0C:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace
} // namespace cron_detail

std::optional<CronPattern> CronPattern::parse(QStringView expression)
{
    using namespace cron_detail;
    // Only what cron itself would run has a sentence: five fields parted by
    // spaces and tabs, each one cron reads.
    QList<QStringView> fields;
    if (cron::checkCronSyntax(expression, &fields))
        return std::nullopt;
    // A named schedule reads as the five fields it stands for ("@daily" is
    // "0 0 * * *"); "@yearly" runs in one month only, which no sentence says.
    if (fields.isEmpty()) {
        const QStringView name = expression.trimmed();
        if (name == u"@hourly")
            return everyHours(1);
        if (name == u"@daily" || name == u"@midnight")
            return daily(0, 0);
        if (name == u"@weekly")
            return weekly(0, 0, 0);
        if (name == u"@monthly")
            return monthly(1, 0, 0);
        return std::nullopt;
    }
    if (fields.size() != 5)
        return std::nullopt;
    const QStringView minute = fields[0];
    const QStringView hour = fields[1];
    const QStringView dom = fields[2];
    const QStringView month = fields[3];
    const QStringView dow = fields[4];
    const auto star = [](QStringView field) { return field == u"*"; };

    if (minute.startsWith(u"*/") && star(hour) && star(dom) && star(month) && star(dow)) {
        const std::optional<qint64> n = cronInteger(minute.mid(2));
        if (inRange(n, 1, 60))
            return everyMinutes(*n);
    }
    if (minute == u"0" && hour.startsWith(u"*/") && star(dom) && star(month) && star(dow)) {
        const std::optional<qint64> n = cronInteger(hour.mid(2));
        if (inRange(n, 1, 24))
            return everyHours(*n);
    }
    const std::optional<qint64> m = cronInteger(minute);
    const std::optional<qint64> h = cronInteger(hour);
    if (!inRange(m, 0, 59) || !inRange(h, 0, 23) || !star(month))
        return std::nullopt;
    if (star(dom)) {
        if (star(dow))
            return daily(*h, *m);
        if (dow == u"1-5")
            return weekdays(*h, *m);
        const std::optional<qint64> w = cronInteger(dow);
        if (inRange(w, 0, 7))
            return weekly(*w, *h, *m);
        return std::nullopt;
    }
    const std::optional<qint64> d = cronInteger(dom);
    if (star(dow) && inRange(d, 1, 31))
        return monthly(*d, *h, *m);
    return std::nullopt;
}

QString CronPattern::syntaxError(QStringView expression)
{
    using Kind = cron::CronSyntaxProblem::Kind;
    const std::optional<cron::CronSyntaxProblem> problem = cron::checkCronSyntax(expression);
    if (!problem)
        return {};
    switch (problem->kind) {
    case Kind::fieldCount:
        return qtTrId("Invalid cron expression: it needs five fields (minute, hour, day of month, "
                      "month, day of week), as in 0 9 * * *.");
    case Kind::separator:
        return qtTrId("Invalid cron expression: separate its five fields with spaces.");
    case Kind::field:
        break;
    }
    switch (problem->fieldIndex) {
    case 0:
        return qtTrId("Invalid cron expression: the minute must be 0-59, *, a list, a range or a "
                      "step such as */5.");
    case 1:
        return qtTrId("Invalid cron expression: the hour must be 0-23, *, a list, a range or a "
                      "step such as */2.");
    case 2:
        return qtTrId("Invalid cron expression: the day of month must be 1-31, *, a list, a "
                      "range or a step.");
    case 3:
        return qtTrId("Invalid cron expression: the month must be 1-12 or jan-dec, *, a list, a "
                      "range or a step.");
    default:
        return qtTrId("Invalid cron expression: the day of week must be 0-7 or sun-sat, *, a "
                      "list, a range or a step.");
    }
}

QString CronPattern::localizedText() const
{
    switch (kind) {
    case Kind::everyMinutes:
        return count == 1 ? qtTrId("Cron.EveryMinute")
                          : qtTrId("Cron.EveryMinutes").arg(QString::number(count));
    case Kind::everyHours:
        return count == 1 ? qtTrId("Cron.EveryHour")
                          : qtTrId("Cron.EveryHours").arg(QString::number(count));
    case Kind::daily:
        return qtTrId("Cron.DailyAt").arg(timeText(hour, minute));
    case Kind::weekdays:
        return qtTrId("Cron.WeekdaysAt").arg(timeText(hour, minute));
    case Kind::weekly:
        // One pass over both arguments: a "%1" inside a day name stays.
        return qtTrId("Cron.WeekdayAt").arg(weekdayName(weekday), timeText(hour, minute));
    case Kind::monthly:
        return qtTrId("Cron.MonthlyAt").arg(QString::number(day), timeText(hour, minute));
    }
    return {};
}

QString CronPattern::timeText(qint64 hour, qint64 minute)
{
    const bool valid = hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
    if (!valid)
        return QString::asprintf("%02lld:%02lld", static_cast<long long>(hour),
                                 static_cast<long long>(minute));
    const QLocale locale;
    const QTime time {int(hour), int(minute)};
    // Qt's short format of the C locale carries seconds; a time of day in a
    // sentence never does.
    if (locale.language() == QLocale::C)
        return time.toString(u"HH:mm");
    return locale.toString(time, QLocale::ShortFormat);
}

QString CronPattern::weekdayName(qint64 weekday)
{
    switch (weekday) {
    case 0:
    case 7:
        return qtTrId("Cron.Sunday");
    case 1:
        return qtTrId("Cron.Monday");
    case 2:
        return qtTrId("Cron.Tuesday");
    case 3:
        return qtTrId("Cron.Wednesday");
    case 4:
        return qtTrId("Cron.Thursday");
    case 5:
        return qtTrId("Cron.Friday");
    default:
        return qtTrId("Cron.Saturday");
    }
}

std::optional<QDateTime> CronPattern::nextRun(const QDateTime &after, const QTimeZone &zone) const
{
    using namespace cron_detail;
    if (!after.isValid() || !zone.isValid())
        return std::nullopt;
    const qint64 afterMs = after.toMSecsSinceEpoch();
    const qint64 startSecs = floorDiv(afterMs, 1000);
    const bool validTime = hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;

    switch (kind) {
    case Kind::everyMinutes: {
        if (count <= 0)
            return std::nullopt;
        // An hour of the clock, and as much again for a clock set back.
        const std::optional<qint64> next =
                nextWallBoundary(zone, afterMs, 60, 4 * 3600, [this](qint64 wall) {
                    return (floorMod(wall, 3600) / 60) % count == 0;
                });
        return next ? std::optional(instantIn(zone, *next)) : std::nullopt;
    }
    case Kind::everyHours: {
        if (count <= 0)
            return std::nullopt;
        // Two days: the midnight of `0 */24` may be one the clock skips.
        const std::optional<qint64> next =
                nextWallBoundary(zone, afterMs, 3600, 50 * 3600, [this](qint64 wall) {
                    return (floorMod(wall, kDay) / 3600) % count == 0;
                });
        return next ? std::optional(instantIn(zone, *next)) : std::nullopt;
    }
    case Kind::daily: {
        if (!validTime)
            return std::nullopt;
        const std::optional<qint64> next = nextDaily(zone, afterMs, hour, minute);
        return next ? std::optional(instantIn(zone, *next)) : std::nullopt;
    }
    case Kind::weekdays: {
        if (!validTime)
            return std::nullopt;
        qint64 cursorMs = afterMs;
        for (int i = 0; i < 7; ++i) {
            const std::optional<qint64> next = nextDaily(zone, cursorMs, hour, minute);
            if (!next)
                return std::nullopt;
            if (dateOfWall(wallOf(zone, *next)).dayOfWeek() <= 5)
                return instantIn(zone, *next);
            cursorMs = *next * 1000;
        }
        return std::nullopt;
    }
    case Kind::weekly: {
        if (!validTime || weekday < 0 || weekday > 7)
            return std::nullopt;
        // Qt counts Monday as 1 and Sunday as 7.
        const int target = weekday == 0 ? 7 : int(weekday);
        const QDate start = dateOfWall(wallOf(zone, startSecs));
        for (int k = 0; k < 9; ++k) {
            const QDate date = start.addDays(k);
            if (date.dayOfWeek() != target)
                continue;
            const std::optional<qint64> instant = resolveWall(zone, date, hour, minute);
            if (instant && laterThan(*instant, afterMs))
                return instantIn(zone, *instant);
        }
        return std::nullopt;
    }
    case Kind::monthly: {
        if (!validTime || day < 1 || day > 31)
            return std::nullopt;
        const QDate start = dateOfWall(wallOf(zone, startSecs));
        const QDate firstOfMonth(start.year(), start.month(), 1);
        // Every day from 1 to 31 comes round within a year.
        for (int k = 0; k < 14; ++k) {
            const QDate month = firstOfMonth.addMonths(k);
            const QDate date(month.year(), month.month(), int(day));
            if (!date.isValid())
                continue;
            const std::optional<qint64> instant = resolveWall(zone, date, hour, minute);
            if (instant && laterThan(*instant, afterMs))
                return instantIn(zone, *instant);
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

QString schedulePromptSummary(const QString &prompt, const QString &fallback)
{
    using namespace cron_detail;
    QStringView chosen;
    bool found = false;
    qsizetype start = 0;
    while (!found && start <= prompt.size()) {
        qsizetype end = start;
        while (end < prompt.size() && !isLineBreak(prompt[end]))
            ++end;
        const QStringView line = QStringView(prompt).mid(start, end - start).trimmed();
        if (!line.isEmpty()) {
            chosen = line;
            found = true;
        }
        start = end + 1;
    }
    const QStringView source = found ? chosen : QStringView(fallback);

    constexpr int kLimit = 120;
    constexpr int kKept = 117;
    // A long line is collapsed only as far as the cut needs: a prefix whose
    // boundaries already show more than the limit gives the same first
    // characters as the whole text. Characters built of very many code
    // units fall back to the whole line.
    constexpr qsizetype kPrefixUnits = 2048;
    QString collapsed = collapsedWhiteSpace(source, kPrefixUnits);
    const bool cutShort = collapsed.size() > kPrefixUnits;
    if (collapsed.size() <= kLimit)
        return collapsed;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, collapsed);
    qsizetype keptEnd = 0;
    int count = 0;
    while (finder.toNextBoundary() >= 0) {
        // The end of a shortened prefix is no boundary of the text.
        if (cutShort && finder.position() == collapsed.size())
            break;
        ++count;
        if (count == kKept)
            keptEnd = finder.position();
        if (count > kLimit)
            return collapsed.left(keptEnd) + QChar(0x2026);
    }
    if (cutShort)
        return schedulePromptSummaryOfWhole(collapsedWhiteSpace(source, -1));
    return collapsed;
}

} // namespace vantor::app
