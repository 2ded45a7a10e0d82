#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <optional>

namespace vantor::app {

// The six shapes of a five-field cron expression (minute, hour, day of
// month, month, day of week) that the application can put into words and
// whose next run it can work out. The engine evaluates every expression
// itself; anything outside these shapes is shown as typed. Pure values: any
// thread may use them.
struct CronPattern
{
    enum class Kind {
        // "*/n * * * *", n from 1 to 60.
        everyMinutes,
        // "0 */n * * *", n from 1 to 24.
        everyHours,
        // "m h * * *".
        daily,
        // "m h * * 1-5".
        weekdays,
        // "m h * * w", w from 0 to 7 (0 and 7 are Sunday).
        weekly,
        // "m h d * *", d from 1 to 31.
        monthly
    };

    Kind kind = Kind::daily;
    // everyMinutes and everyHours: the step.
    qint64 count = 0;
    qint64 hour = 0;
    qint64 minute = 0;
    // weekly: the cron weekday.
    qint64 weekday = 0;
    // monthly: the day of the month.
    qint64 day = 0;

    static CronPattern everyMinutes(qint64 n) { return {Kind::everyMinutes, n, 0, 0, 0, 0}; }
    static CronPattern everyHours(qint64 n) { return {Kind::everyHours, n, 0, 0, 0, 0}; }
    static CronPattern daily(qint64 hour, qint64 minute)
    {
        return {Kind::daily, 0, hour, minute, 0, 0};
    }
    static CronPattern weekdays(qint64 hour, qint64 minute)
    {
        return {Kind::weekdays, 0, hour, minute, 0, 0};
    }
    static CronPattern weekly(qint64 weekday, qint64 hour, qint64 minute)
    {
        return {Kind::weekly, 0, hour, minute, weekday, 0};
    }
    static CronPattern monthly(qint64 day, qint64 hour, qint64 minute)
    {
        return {Kind::monthly, 0, hour, minute, 0, day};
    }

    // The recognised shape of `expression`, or nothing when it is not one of
    // the six. A named schedule is read as its five fields ("@daily" as
    // "0 0 * * *", "@hourly" as "0 */1 * * *"). Values are always inside the
    // ranges above.
    static std::optional<CronPattern> parse(QStringView expression);

    // Why cron would not run `expression`, in the installed language; empty
    // when it would (describable or not).
    static QString syntaxError(QStringView expression);

    // The sentence for the pattern in the installed language ("Cron." keys).
    QString localizedText() const;
    // A time of day as the sentences show it: the locale's short time.
    static QString timeText(qint64 hour, qint64 minute);
    // The day name of a cron weekday (0 and 7 Sunday, 1 Monday, ...; any
    // other number Saturday).
    static QString weekdayName(qint64 weekday);

    // The first run strictly after `after`, reading wall-clock times in
    // `zone`; nothing when the bounded search finds none. Steps of minutes
    // and hours keep to the clock's minutes and hours across a shift of any
    // size: a time the clock skips does not run, one it shows twice runs
    // twice. For a fixed time, a wall-clock time that a daylight-saving
    // change skips moves its hour on to the next existing one (02:30 on a
    // day that jumps from 02:00 to 03:00 is 03:30); one that happens twice
    // is taken at its first occurrence. A monthly day that a month lacks
    // skips that month, as cron does.
    std::optional<QDateTime> nextRun(const QDateTime &after,
                                     const QTimeZone &zone = QTimeZone::systemTimeZone()) const;

    bool operator==(const CronPattern &) const = default;
};

// A prompt as a one-line title: its first non-blank line with its white
// space collapsed, or the collapsed fallback when every line is blank; more
// than 120 user-perceived characters are cut to 117 and "…".
QString schedulePromptSummary(const QString &prompt, const QString &fallback);

} // namespace vantor::app
