/*
 * Exercises CronPattern, which reads cron expressions into a small set of describable schedules,
 * words them for the user and finds their next run, together with the helper that shortens a
 * prompt to a one-line summary. Most checks are table driven: a slot ending in _data fills rows,
 * and the slot of the same name without the suffix runs once per row. Expected instants are built
 * in Berlin time or in UTC, so that daylight saving shifts can be pinned to an exact moment.
 * Expected texts depend on the process-wide default locale and translations that initTestCase sets
 * first. Two slots change process-wide state, the default locale and TZ, and put it back for those
 * that follow.
 */
#include "app/schedules/CronPattern.h"
#include "app/shell/AppSetup.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace vantor::app;

// QTest keeps table cells as QVariant, so a type used with addColumn and QFETCH needs a metatype.
// The optional is the column type of the parse table, the plain pattern that of the text and
// next-run tables.
Q_DECLARE_METATYPE(std::optional<vantor::app::CronPattern>)
Q_DECLARE_METATYPE(vantor::app::CronPattern)

namespace {

// Built on first use and then shared, so the zone lookup happens once. initTestCase checks that it
// is valid before any row relies on it.
const QTimeZone &berlin()
{
    static const QTimeZone zone("Europe/Berlin");
    return zone;
}

// Takes wall-clock values. An hour the clock skips or repeats is not a clear instant here, which
// is why rows that expect a run inside a shift give the result in UTC instead.
QDateTime berlinTime(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), berlin());
}

// The text has to end in Z or carry an offset: Qt::ISODate reads a text without one as local time,
// and the row would then depend on the machine's zone.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC();
}

// Formats through the default locale in force at the moment of the call instead of a fixed string,
// so the expected text follows the locale data of the Qt in use, including the kind of space
// before AM or PM.
QString shortTime(int h, int m)
{
    return QLocale().toString(QTime(h, m), QLocale::ShortFormat);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared, with initTestCase ahead of the rest. A new table needs both slots of a pair, spelled
// alike up to the _data suffix.
class TestCronPattern : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tables are filled. Fixing the language and locale keeps the English
    // sentences and the AM/PM times independent of the machine. If the zone check fails, for
    // example because the system has no time zone data, Qt Test skips the other test functions.
    void initTestCase()
    {
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(berlin().isValid());
    }

    // An expected value of none means that parse gives no pattern. That covers two different
    // cases: text cron itself would refuse, and valid cron that none of the describable forms
    // fits. syntaxError is what tells them apart.
    void parse_data()
    {
        using P = CronPattern;
        QTest::addColumn<QString>("expression");
        QTest::addColumn<std::optional<CronPattern>>("expected");
        const std::optional<CronPattern> none;
        QTest::newRow("every 5 minutes") << u"*/5 * * * *"_qs << std::optional(P::everyMinutes(5));
        // The step limits are inclusive: 60 for minutes and 24 for hours are accepted, while 0, 61
        // and 25 are refused by the neighbouring rows.
        QTest::newRow("every 60 minutes")
                << u"*/60 * * * *"_qs << std::optional(P::everyMinutes(60));
        QTest::newRow("every 0 minutes") << u"*/0 * * * *"_qs << none;
        QTest::newRow("every 61 minutes") << u"*/61 * * * *"_qs << none;
        QTest::newRow("bare step") << u"*/ * * * *"_qs << none;
        // Cron would run this every minute, yet no pattern is expected, although everyMinutes(1)
        // exists. The minute form is read from a written step.
        QTest::newRow("five stars") << u"* * * * *"_qs << none;
        QTest::newRow("every 2 hours") << u"0 */2 * * *"_qs << std::optional(P::everyHours(2));
        QTest::newRow("every 24 hours") << u"0 */24 * * *"_qs << std::optional(P::everyHours(24));
        QTest::newRow("every 25 hours") << u"0 */25 * * *"_qs << none;
        // With an hour step the minute field has to be the single character 0. Elsewhere leading
        // zeros are fine, as the row with 09 07 shows, so the two cases can't share one numeric
        // check.
        QTest::newRow("two zeros") << u"00 */2 * * *"_qs << none;
        QTest::newRow("minute 5 every 2 hours") << u"5 */2 * * *"_qs << none;
        QTest::newRow("every hour as star") << u"0 * * * *"_qs << none;
        // Cron writes the minute first, the factories take the hour first: "30 9" becomes daily(9,
        // 30). For weekly and monthly the day comes before both.
        QTest::newRow("daily") << u"30 9 * * *"_qs << std::optional(P::daily(9, 30));
        QTest::newRow("daily, tabs and line break")
                << u"\t30  9\t* *   *\n"_qs << std::optional(P::daily(9, 30));
        QTest::newRow("six fields") << u"30 9 * * * *"_qs << none;
        QTest::newRow("four fields") << u"30 9 * *"_qs << none;
        QTest::newRow("weekdays") << u"30 9 * * 1-5"_qs << std::optional(P::weekdays(9, 30));
        // Means the same days as 1-5 but is not recognised: the weekday form is matched as
        // written, not by the set of days it yields.
        QTest::newRow("weekday list") << u"30 9 * * 1,2,3,4,5"_qs << none;
        QTest::newRow("other range") << u"30 9 * * 1-6"_qs << none;
        // Sunday has two numbers in cron, 0 and 7, and both must be accepted. 8 is the first value
        // out of range.
        QTest::newRow("sunday as 0") << u"0 8 * * 0"_qs << std::optional(P::weekly(0, 8, 0));
        QTest::newRow("sunday as 7") << u"0 8 * * 7"_qs << std::optional(P::weekly(7, 8, 0));
        QTest::newRow("weekday 8") << u"0 8 * * 8"_qs << none;
        QTest::newRow("day name") << u"0 8 * * MON"_qs << none;
        QTest::newRow("monthly") << u"0 8 15 * *"_qs << std::optional(P::monthly(15, 8, 0));
        QTest::newRow("day 0") << u"0 8 0 * *"_qs << none;
        QTest::newRow("day 32") << u"0 8 32 * *"_qs << none;
        QTest::newRow("day and weekday") << u"0 8 15 * 1"_qs << none;
        QTest::newRow("month given") << u"0 8 * 6 *"_qs << none;
        QTest::newRow("minute 60") << u"60 9 * * *"_qs << none;
        QTest::newRow("hour 24") << u"0 24 * * *"_qs << none;
        // Numbers are decimal even with a leading zero: minute 09 is nine, where an octal reading
        // would fail on the digit 9.
        QTest::newRow("leading zeros") << u"09 07 * * *"_qs << std::optional(P::daily(7, 9));
        // Cron takes no signs and parts fields only by spaces and tabs.
        QTest::newRow("plus sign") << u"+5 3 * * *"_qs << none;
        QTest::newRow("minus zero") << u"-0 3 * * *"_qs << none;
        QTest::newRow("signed step") << u"*/+5 * * * *"_qs << none;
        QTest::newRow("minus five") << u"-5 9 * * *"_qs << none;
        QTest::newRow("sign alone") << u"+ 9 * * *"_qs << none;
        // Twenty digits don't fit a 64-bit integer. The conversion must report failure and not
        // wrap round to a number that might fall within 0 to 59.
        QTest::newRow("beyond 64 bits") << u"99999999999999999999 9 * * *"_qs << none;
        // These are the Arabic-Indic digits for 30. QChar::isDigit is true for them, so a field
        // check has to compare against '0' to '9' itself.
        QTest::newRow("non-ASCII digits") << u"\u0663\u0660 9 * * *"_qs << none;
        QTest::newRow("no-break space between fields") << u"30\u00A09 * * *"_qs << none;
        QTest::newRow("ideographic space between fields") << u"30\u30009 * * *"_qs << none;
        // A line break is tolerated only around the expression, where it is trimmed, as in the
        // next row. Between fields it makes the text invalid, because a crontab entry is one line.
        QTest::newRow("line break between fields") << u"30\n9 * * *"_qs << none;
        QTest::newRow("leading line break") << u"\n30 9 * * *"_qs << std::optional(P::daily(9, 30));
        QTest::newRow("valid but not describable") << u"0 9 * * 1,3"_qs << none;
        // A named schedule reads as the five fields it stands for.
        QTest::newRow("@daily") << u"@daily"_qs << std::optional(P::daily(0, 0));
        QTest::newRow("@midnight, with blanks")
                << u" @midnight\n"_qs << std::optional(P::daily(0, 0));
        // Expects a pattern although "0 * * * *" written out gives none above, so a change to how
        // names are expanded must keep both rows true.
        QTest::newRow("@hourly") << u"@hourly"_qs << std::optional(P::everyHours(1));
        QTest::newRow("@weekly") << u"@weekly"_qs << std::optional(P::weekly(0, 0, 0));
        QTest::newRow("@monthly") << u"@monthly"_qs << std::optional(P::monthly(1, 0, 0));
        QTest::newRow("@yearly runs in one month: not describable") << u"@yearly"_qs << none;
        QTest::newRow("@annually") << u"@annually"_qs << none;
        QTest::newRow("named schedule in capitals") << u"@DAILY"_qs << none;
        QTest::newRow("named schedule and a field") << u"@daily *"_qs << none;
        QTest::newRow("empty") << QString() << none;
    }

    // Comparing whole optionals checks in one step that the text was accepted or refused and, if
    // accepted, that the kind and the numbers agree.
    void parse()
    {
        QFETCH(QString, expression);
        QFETCH(std::optional<CronPattern>, expected);
        QCOMPARE(CronPattern::parse(expression), expected);
    }

    void localizedText_data()
    {
        using P = CronPattern;
        QTest::addColumn<CronPattern>("pattern");
        QTest::addColumn<QString>("text");
        // A step of one has its own sentence without a number, for minutes and for hours alike;
        // from two on the count is shown.
        QTest::newRow("every minute") << P::everyMinutes(1) << u"Every minute"_qs;
        QTest::newRow("every 5 minutes") << P::everyMinutes(5) << u"Every 5 minutes"_qs;
        QTest::newRow("every hour") << P::everyHours(1) << u"Every hour"_qs;
        QTest::newRow("every 3 hours") << P::everyHours(3) << u"Every 3 hours"_qs;
        // The outer QString turns the concatenation into the column's type. With QStringBuilder in
        // use, the + expression would have a type of its own and not fit the column.
        QTest::newRow("daily") << P::daily(9, 5) << QString(u"Daily at "_qs + shortTime(9, 5));
        QTest::newRow("weekdays") << P::weekdays(18, 30)
                                  << QString(u"Weekdays at "_qs + shortTime(18, 30));
        QTest::newRow("weekly, the day before the time")
                << P::weekly(7, 8, 0) << QString(u"Every Sunday at "_qs + shortTime(8, 0));
        QTest::newRow("weekly monday")
                << P::weekly(1, 8, 0) << QString(u"Every Monday at "_qs + shortTime(8, 0));
        QTest::newRow("monthly, the day before the time")
                << P::monthly(15, 10, 0) << QString(u"Monthly on day 15 at "_qs + shortTime(10, 0));
    }

    void localizedText()
    {
        QFETCH(CronPattern, pattern);
        QFETCH(QString, text);
        QCOMPARE(pattern.localizedText(), text);
    }

    // Switches the default locale in the middle, so the order of the lines matters: US English has
    // to be back before later slots run, since they compare against shortTime.
    void timeTextAndWeekdays()
    {
        QCOMPARE(CronPattern::timeText(9, 5),
                 QLocale().toString(QTime(9, 5), QLocale::ShortFormat));
        // The C locale's short format has seconds: hours and minutes only.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(CronPattern::timeText(9, 5), u"09:05"_qs);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // A time no clock shows falls back to two digits each.
        QCOMPARE(CronPattern::timeText(25, 7), u"25:07"_qs);
        // Eight names for 0 to 7, with Sunday at both ends, so the loop index serves directly as
        // the cron weekday.
        const QStringList names {u"Sunday"_qs,   u"Monday"_qs, u"Tuesday"_qs,  u"Wednesday"_qs,
                                 u"Thursday"_qs, u"Friday"_qs, u"Saturday"_qs, u"Sunday"_qs};
        for (int day = 0; day <= 7; ++day)
            QCOMPARE(CronPattern::weekdayName(day), names[day]);
        // An out-of-range day must not wrap: 42 modulo 7 is 0, which would give Sunday. The
        // expected result is Saturday, the name of day 6.
        QCOMPARE(CronPattern::weekdayName(42), u"Saturday"_qs);
    }

    // 2 June 2025 is a Monday and 7 March 2025 a Friday; the weekday rows depend on that.
    void nextRun_data()
    {
        using P = CronPattern;
        QTest::addColumn<CronPattern>("pattern");
        QTest::addColumn<QDateTime>("after");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("every 15 minutes, mid-minute")
                << P::everyMinutes(15) << berlinTime(2025, 6, 2, 10, 7, 30)
                << berlinTime(2025, 6, 2, 10, 15);
        // A start that is itself a match is not returned. A caller can therefore pass the last run
        // as the new start without getting the same run again.
        QTest::newRow("every 15 minutes, strictly after")
                << P::everyMinutes(15) << berlinTime(2025, 6, 2, 10, 15)
                << berlinTime(2025, 6, 2, 10, 30);
        QTest::newRow("every 59 minutes wraps the hour")
                << P::everyMinutes(59) << berlinTime(2025, 6, 2, 10, 59)
                << berlinTime(2025, 6, 2, 11, 0);
        // The hours are 0, 5, 10, 15 and 20. After 22:10 the count starts again at midnight, four
        // hours after the last match and not five.
        QTest::newRow("every 5 hours into the next day")
                << P::everyHours(5) << berlinTime(2025, 6, 2, 22, 10)
                << berlinTime(2025, 6, 3, 0, 0);
        QTest::newRow("daily later today")
                << P::daily(9, 30) << berlinTime(2025, 6, 2, 8, 0) << berlinTime(2025, 6, 2, 9, 30);
        QTest::newRow("daily tomorrow") << P::daily(9, 30) << berlinTime(2025, 6, 2, 9, 30)
                                        << berlinTime(2025, 6, 3, 9, 30);
        // Friday 10:00 is past that day's 09:00, and Saturday and Sunday don't match, which leaves
        // Monday the 10th.
        QTest::newRow("weekdays across the weekend")
                << P::weekdays(9, 0) << berlinTime(2025, 3, 7, 10, 0)
                << berlinTime(2025, 3, 10, 9, 0);
        QTest::newRow("weekly sunday") << P::weekly(0, 8, 0) << berlinTime(2025, 3, 7, 10, 0)
                                       << berlinTime(2025, 3, 9, 8, 0);
        QTest::newRow("weekly, same day later")
                << P::weekly(5, 18, 0) << berlinTime(2025, 3, 7, 10, 0)
                << berlinTime(2025, 3, 7, 18, 0);
        QTest::newRow("weekly, same day passed")
                << P::weekly(5, 9, 0) << berlinTime(2025, 3, 7, 10, 0)
                << berlinTime(2025, 3, 14, 9, 0);
        // 02:30 does not exist on 2025-03-30: the hour moves on to 03.
        QTest::newRow("daily in the spring gap")
                << P::daily(2, 30) << berlinTime(2025, 3, 30, 0, 0)
                << QDateTime(QDate(2025, 3, 30), QTime(1, 30), Qt::UTC);
        // 02:30 happens twice on 2025-10-26: the first one, 00:30 UTC.
        QTest::newRow("daily in the autumn overlap")
                << P::daily(2, 30) << berlinTime(2025, 10, 26, 0, 0)
                << QDateTime(QDate(2025, 10, 26), QTime(0, 30), Qt::UTC);
        // 01:10 is 00:10 UTC. The clock jumps from 02:00 to 03:00 at 01:00 UTC, so the next full
        // hour is 03:00, only 50 minutes away.
        QTest::newRow("every hour across the spring gap")
                << P::everyHours(1) << berlinTime(2025, 3, 30, 1, 10)
                << QDateTime(QDate(2025, 3, 30), QTime(1, 0), Qt::UTC);
        QTest::newRow("monthly this month") << P::monthly(15, 9, 0) << berlinTime(2025, 4, 2, 0, 0)
                                            << berlinTime(2025, 4, 15, 9, 0);
        // April has no 31st: cron skips the month.
        QTest::newRow("monthly 31st skips April")
                << P::monthly(31, 9, 0) << berlinTime(2025, 4, 15, 0, 0)
                << berlinTime(2025, 5, 31, 9, 0);
        // February 2025 ends on the 28th, so the search has to go on to March instead of moving
        // the run to the last day of the month.
        QTest::newRow("monthly 29th in a common year")
                << P::monthly(29, 9, 0) << berlinTime(2025, 2, 1, 0, 0)
                << berlinTime(2025, 3, 29, 9, 0);
        QTest::newRow("monthly into the next year")
                << P::monthly(1, 10, 0) << berlinTime(2025, 12, 1, 10, 0)
                << berlinTime(2026, 1, 1, 10, 0);
    }

    // The optional is verified before it is dereferenced. Both sides are converted to UTC, since
    // rows state the expected instant either in Berlin time or in UTC.
    void nextRun()
    {
        QFETCH(CronPattern, pattern);
        QFETCH(QDateTime, after);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> next = pattern.nextRun(after, berlin());
        QVERIFY(next);
        QCOMPARE(next->toUTC(), expected.toUTC());
    }

    // Next runs read the clock of the zone, across every kind of shift: an
    // hour forward and back at 02:00 (Berlin), at midnight (Santiago,
    // Beirut), and half an hour (Lord Howe Island). Times are UTC.
    void nextRunAcrossShifts_data()
    {
        using P = CronPattern;
        QTest::addColumn<QString>("zone");
        QTest::addColumn<CronPattern>("pattern");
        QTest::addColumn<QDateTime>("after");
        QTest::addColumn<QDateTime>("expected");
        const QString lordHowe = u"Australia/Lord_Howe"_qs;
        const QString santiago = u"America/Santiago"_qs;
        const QString beirut = u"Asia/Beirut"_qs;
        const QString berlinName = u"Europe/Berlin"_qs;
        // Lord Howe: 2025-10-05 02:00 (+10:30) becomes 02:30 (+11) at 15:30 UTC;
        // 2025-04-06 02:00 (+11) becomes 01:30 (+10:30) at 15:00 UTC.
        QTest::newRow("Lord Howe, every 3 hours after the half-hour shift")
                << lordHowe << P::everyHours(3) << utc("2025-10-04T14:40:00Z")
                << utc("2025-10-04T16:00:00Z");
        QTest::newRow("Lord Howe, every 24 hours is midnight")
                << lordHowe << P::everyHours(24) << utc("2025-10-04T14:40:00Z")
                << utc("2025-10-05T13:00:00Z");
        // 14:40 UTC reads 01:10. A step pattern takes only times the clock really shows, so the
        // missing 02:00 is dropped and 03:00 (+11), 16:00 UTC, is next. Patterns with a fixed time
        // behave differently, as the daily row in the skipped half hour shows.
        QTest::newRow("Lord Howe, every hour skips the missing 02:00")
                << lordHowe << P::everyHours(1) << utc("2025-10-04T14:40:00Z")
                << utc("2025-10-04T16:00:00Z");
        QTest::newRow("Lord Howe, every 15 minutes lands on 02:30")
                << lordHowe << P::everyMinutes(15) << utc("2025-10-04T15:20:00Z")
                << utc("2025-10-04T15:30:00Z");
        // 14:05 UTC reads 01:05. At 15:00 UTC the clock falls from 02:00 back to 01:30, so minute
        // 0 first shows at 02:00 (+10:30), 15:30 UTC. The wait is 85 minutes; adding 60, or
        // rounding up in UTC, would miss it.
        QTest::newRow("Lord Howe, every 60 minutes across the set-back")
                << lordHowe << P::everyMinutes(60) << utc("2025-04-05T14:05:00Z")
                << utc("2025-04-05T15:30:00Z");
        QTest::newRow("Lord Howe, every 60 minutes just before the set-back")
                << lordHowe << P::everyMinutes(60) << utc("2025-04-05T14:59:00Z")
                << utc("2025-04-05T15:30:00Z");
        // 02:15 is never shown that day, but a daily run must not be lost. The hour moves on by
        // one, to 03:15 (+11), which is 16:15 UTC, even though the shift itself is only half an
        // hour.
        QTest::newRow("Lord Howe, daily in the skipped half hour")
                << lordHowe << P::daily(2, 15) << utc("2025-10-04T13:30:00Z")
                << utc("2025-10-04T16:15:00Z");
        QTest::newRow("Lord Howe, daily after the skipped half hour")
                << lordHowe << P::daily(2, 45) << utc("2025-10-04T13:30:00Z")
                << utc("2025-10-04T15:45:00Z");
        // 01:45 comes at 14:45 UTC (+11) and again at 15:15 UTC (+10:30). A fixed time takes the
        // earlier one.
        QTest::newRow("Lord Howe, daily in the repeated half hour takes the first")
                << lordHowe << P::daily(1, 45) << utc("2025-04-05T13:00:00Z")
                << utc("2025-04-05T14:45:00Z");
        // Santiago: 2025-09-07 00:00 (-04) becomes 01:00 (-03) at 04:00 UTC;
        // 2025-04-06 00:00 (-03) becomes 2025-04-05 23:00 (-04) at 03:00 UTC.
        QTest::newRow("Santiago, daily at the skipped midnight")
                << santiago << P::daily(0, 0) << utc("2025-09-06T16:00:00Z")
                << utc("2025-09-07T04:00:00Z");
        // 03:10 UTC reads 23:10. Midnight is skipped and 01:00 is no multiple of two, so the next
        // match is 02:00 (-03), 05:00 UTC.
        QTest::newRow("Santiago, every 2 hours across the skipped midnight")
                << santiago << P::everyHours(2) << utc("2025-09-07T03:10:00Z")
                << utc("2025-09-07T05:00:00Z");
        // The clock shows 23:00 a second time at 03:00 UTC, and a step pattern runs then too.
        // Searching by local time alone would jump to midnight and lose that run.
        QTest::newRow("Santiago, every hour in the repeated hour")
                << santiago << P::everyHours(1) << utc("2025-04-06T02:10:00Z")
                << utc("2025-04-06T03:00:00Z");
        QTest::newRow("Santiago, weekdays across the shift")
                << santiago << P::weekdays(9, 0) << utc("2025-09-05T20:00:00Z")
                << utc("2025-09-08T12:00:00Z");
        // Beirut: 2025-03-30 00:00 (+02) becomes 01:00 (+03) at 22:00 UTC the
        // day before; 2025-10-26 00:00 (+03) becomes 2025-10-25 23:00 (+02).
        QTest::newRow("Beirut, Sunday 00:30 on the skipped midnight")
                << beirut << P::weekly(0, 0, 30) << utc("2025-03-29T10:00:00Z")
                << utc("2025-03-29T22:30:00Z");
        QTest::newRow("Beirut, every 30 minutes into the repeated hour")
                << beirut << P::everyMinutes(30) << utc("2025-10-25T20:40:00Z")
                << utc("2025-10-25T21:00:00Z");
        QTest::newRow("Beirut, monthly across the shift")
                << beirut << P::monthly(26, 0, 30) << utc("2025-10-25T12:00:00Z")
                << utc("2025-10-25T22:30:00Z");
        QTest::newRow("Berlin, every hour in the repeated hour")
                << berlinName << P::everyHours(1) << utc("2025-10-26T00:10:00Z")
                << utc("2025-10-26T01:00:00Z");
        QTest::newRow("Berlin, every 2 hours across the gap")
                << berlinName << P::everyHours(2) << utc("2025-03-30T00:10:00Z")
                << utc("2025-03-30T02:00:00Z");
    }

    // Checks the zone first, so that missing time zone data shows up as such and not as a wrong
    // next run.
    void nextRunAcrossShifts()
    {
        QFETCH(QString, zone);
        QFETCH(CronPattern, pattern);
        QFETCH(QDateTime, after);
        QFETCH(QDateTime, expected);
        const QTimeZone timeZone(zone.toUtf8());
        QVERIFY(timeZone.isValid());
        const std::optional<QDateTime> next = pattern.nextRun(after, timeZone);
        QVERIFY(next);
        QCOMPARE(next->toUTC(), expected);
    }

    // The sentences and the next runs as the application shows them, with
    // the machine's zone set by TZ.
    void underTimeZones_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<QDateTime>("after");
        QTest::addColumn<QDateTime>("nextDailyAtNine");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << utc("2025-03-30T06:00:00Z")
                                << utc("2025-03-30T07:00:00Z");
        QTest::newRow("Santiago") << QByteArray("America/Santiago") << utc("2025-09-06T14:00:00Z")
                                  << utc("2025-09-07T12:00:00Z");
        QTest::newRow("Beirut") << QByteArray("Asia/Beirut") << utc("2025-03-29T08:00:00Z")
                                << utc("2025-03-30T06:00:00Z");
        QTest::newRow("Lord Howe") << QByteArray("Australia/Lord_Howe")
                                   << utc("2025-10-04T12:00:00Z") << utc("2025-10-04T22:00:00Z");
    }

    // Uses nextRun without a zone argument, which has to follow the system zone, so TZ is replaced
    // for the length of one row.
    void underTimeZones()
    {
        QFETCH(QByteArray, tz);
        QFETCH(QDateTime, after);
        QFETCH(QDateTime, nextDailyAtNine);
        const QByteArray saved = qgetenv("TZ");
        qputenv("TZ", tz);
        tzset();
        // QVERIFY and QCOMPARE leave the function on failure, so the old value is restored by a
        // guard and not by lines at the end. tzset makes the C library read TZ again, after the
        // change and after the restoration.
        const auto restore = qScopeGuard([&] {
            if (saved.isEmpty())
                qunsetenv("TZ");
            else
                qputenv("TZ", saved);
            tzset();
        });
        // Proves that Qt has picked up the new TZ. Without it the checks below could run in the
        // machine's own zone and say nothing about the row.
        QCOMPARE(QTimeZone::systemTimeZoneId(), tz);
        const std::optional<CronPattern> daily = CronPattern::parse(u"0 9 * * *");
        QVERIFY(daily);
        QCOMPARE(daily->localizedText(), QString(u"Daily at "_qs + shortTime(9, 0)));
        // The sentence keeps the unit that was written: 60 minutes does not turn into "Every
        // hour".
        QCOMPARE(CronPattern::parse(u"*/60 * * * *")->localizedText(), u"Every 60 minutes"_qs);
        QCOMPARE(CronPattern::parse(u"0 */3 * * *")->localizedText(), u"Every 3 hours"_qs);
        const std::optional<QDateTime> next = daily->nextRun(after);
        QVERIFY(next);
        QCOMPARE(next->toUTC(), nextDailyAtNine);
        // Every expression with a step has a next run in every zone.
        QVERIFY(CronPattern::everyMinutes(60).nextRun(after));
        QVERIFY(CronPattern::everyHours(24).nextRun(after));
    }

    // The editor's reason for a text cron would not run; none for one it
    // would, describable or not.
    void syntaxError_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("words") << u"every day at 9"_qs << u"five fields"_qs;
        QTest::newRow("plus sign") << u"+5 3 * * *"_qs << u"the minute"_qs;
        QTest::newRow("minus zero") << u"-0 3 * * *"_qs << u"the minute"_qs;
        QTest::newRow("signed step") << u"*/+5 * * * *"_qs << u"the minute"_qs;
        QTest::newRow("hour 24") << u"0 24 * * *"_qs << u"the hour"_qs;
        QTest::newRow("day 0") << u"0 8 0 * *"_qs << u"the day of month"_qs;
        QTest::newRow("month 13") << u"0 8 * 13 *"_qs << u"the month"_qs;
        QTest::newRow("weekday 8") << u"0 8 * * 8"_qs << u"the day of week"_qs;
        // The message has to name the separator. A mere count of fields would puzzle the user, who
        // sees what looks like a proper gap.
        QTest::newRow("no-break space") << u"0\u00A09 * * *"_qs << u"spaces"_qs;
        QTest::newRow("ideographic space") << u"0\u30009 * * *"_qs << u"spaces"_qs;
        QTest::newRow("line break") << u"0 9\n* * *"_qs << u"spaces"_qs;
        QTest::newRow("describable") << u"0 9 * * *"_qs << QString();
        QTest::newRow("a list") << u"0 9 * * 1,3"_qs << QString();
        // Names in any case, ranges and steps on ranges are valid cron and give no error, though
        // parse has no pattern for such a text.
        QTest::newRow("names and ranges") << u"0 9 1-15/2 jan-jun MON-fri"_qs << QString();
        QTest::newRow("every 60 minutes") << u"*/60 * * * *"_qs << QString();
        QTest::newRow("a named schedule") << u"@daily"_qs << QString();
    }

    void syntaxError()
    {
        QFETCH(QString, expression);
        QFETCH(QString, mentions);
        const QString error = CronPattern::syntaxError(expression);
        if (mentions.isEmpty()) {
            QCOMPARE(error, QString());
        } else {
            QVERIFY2(error.contains(mentions), qPrintable(error));
            // A text with a syntax error must not parse either. The reverse does not hold: the
            // list 1,3 has no error and still gives no pattern.
            QVERIFY(!CronPattern::parse(expression));
        }
    }

    // The factories accept numbers outside their range, so nextRun has to answer with nullopt for
    // them, and for an invalid start time, instead of searching without end or inventing a run.
    void nextRunOfImpossibleValues()
    {
        const QDateTime now = berlinTime(2025, 6, 2, 10, 0);
        QCOMPARE(CronPattern::everyMinutes(0).nextRun(now, berlin()), std::nullopt);
        QCOMPARE(CronPattern::everyHours(-1).nextRun(now, berlin()), std::nullopt);
        QCOMPARE(CronPattern::daily(24, 0).nextRun(now, berlin()), std::nullopt);
        QCOMPARE(CronPattern::monthly(32, 9, 0).nextRun(now, berlin()), std::nullopt);
        QCOMPARE(CronPattern::daily(9, 0).nextRun(QDateTime(), berlin()), std::nullopt);
        // Every 7 minutes: 10:56, then 11:00 (minute 0 is a multiple).
        QCOMPARE(CronPattern::everyMinutes(7).nextRun(berlinTime(2025, 6, 2, 10, 56), berlin()),
                 std::optional(berlinTime(2025, 6, 2, 11, 0)));
    }

    // The limit is 120 characters. A longer line is cut to 117 characters followed by one ellipsis
    // character; the rows with 120 and 121 sit on either side of that limit.
    void promptSummary_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("summary");
        const QString line120 = QString(120, u'a');
        const QString line121 = QString(121, u'b');
        QTest::newRow("first non-blank line, collapsed")
                << u"\n\n  Check   the\tlogs\nmore"_qs << u"Untitled"_qs << u"Check the logs"_qs;
        QTest::newRow("carriage returns")
                << u"\r\n  \r\nHello  world\r\n"_qs << u"x"_qs << u"Hello world"_qs;
        QTest::newRow("120 characters stay whole") << line120 << QString() << line120;
        QTest::newRow("121 characters are cut")
                << line121 << QString() << QString(QString(117, u'b') + QChar(0x2026));
        // Counted as the user sees them: 121 flags, each two code points.
        QString flags;
        for (int i = 0; i < 121; ++i)
            flags += u"\U0001F1EF\U0001F1F5"_qs;
        // A flag is two code points, each a surrogate pair, so four UTF-16 units. Cutting after
        // 117 flags means 117 * 4 units; counting units would cut far sooner and could split a
        // flag.
        QTest::newRow("grapheme clusters")
                << flags << QString() << QString(flags.left(117 * 4) + QChar(0x2026));
        // Long lines: only a prefix is collapsed, unless its characters are
        // too long for the prefix to hold more than the limit.
        QString longLine;
        for (int i = 0; i < 20000; ++i)
            longLine += u"ab  "_qs;
        // Collapsed, the line repeats "ab " in threes, and 39 * 3 is exactly 117. The cut
        // therefore falls after a space, which stays in front of the ellipsis.
        QTest::newRow("100 KB line")
                << longLine << QString()
                << QString(QString(u"ab "_qs).repeated(39) + QChar(0x2026));
        // One visible character made of 31 units, a letter with 30 combining accents. The 117 that
        // are kept take 3627 units, so a prefix sized for ordinary text would come out too short.
        const QString heavy = QString(u"e"_qs + QString(30, QChar(0x0301)));
        QTest::newRow("characters of many code units")
                << heavy.repeated(200) << QString()
                << QString(heavy.repeated(117) + QChar(0x2026));
        // The fallback gets the same collapsing of blanks as the prompt.
        QTest::newRow("blank prompt gives the fallback")
                << u" \n\t\n"_qs << u"  Un   titled "_qs << u"Un titled"_qs;
        QTest::newRow("empty prompt") << QString() << QString() << QString();
    }

    void promptSummary()
    {
        QFETCH(QString, prompt);
        QFETCH(QString, fallback);
        QFETCH(QString, summary);
        QCOMPARE(schedulePromptSummary(prompt, fallback), summary);
    }
};

// Creates a QCoreApplication without a GUI, which initTestCase needs for installing translations.
// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestCronPattern)
#include "tst_cron_pattern.moc"
