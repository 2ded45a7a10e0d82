#include "app/schedules/CronPattern.h"
#include "app/shell/AppSetup.h"

#include <QLocale>
#include <QTest>
#include <QTimeZone>

using namespace vantor::app;

Q_DECLARE_METATYPE(std::optional<vantor::app::CronPattern>)
Q_DECLARE_METATYPE(vantor::app::CronPattern)

namespace {

const QTimeZone &berlin()
{
    static const QTimeZone zone("Europe/Berlin");
    return zone;
}

QDateTime berlinTime(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), berlin());
}

QString shortTime(int h, int m)
{
    return QLocale().toString(QTime(h, m), QLocale::ShortFormat);
}

} // namespace

class TestCronPattern : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(berlin().isValid());
    }

    void parse_data()
    {
        using P = CronPattern;
        QTest::addColumn<QString>("expression");
        QTest::addColumn<std::optional<CronPattern>>("expected");
        const std::optional<CronPattern> none;
        QTest::newRow("every 5 minutes") << u"*/5 * * * *"_qs << std::optional(P::everyMinutes(5));
        QTest::newRow("every 60 minutes")
                << u"*/60 * * * *"_qs << std::optional(P::everyMinutes(60));
        QTest::newRow("every 0 minutes") << u"*/0 * * * *"_qs << none;
        QTest::newRow("every 61 minutes") << u"*/61 * * * *"_qs << none;
        QTest::newRow("bare step") << u"*/ * * * *"_qs << none;
        QTest::newRow("five stars") << u"* * * * *"_qs << none;
        QTest::newRow("every 2 hours") << u"0 */2 * * *"_qs << std::optional(P::everyHours(2));
        QTest::newRow("every 24 hours") << u"0 */24 * * *"_qs << std::optional(P::everyHours(24));
        QTest::newRow("every 25 hours") << u"0 */25 * * *"_qs << none;
        QTest::newRow("two zeros") << u"00 */2 * * *"_qs << none;
        QTest::newRow("minute 5 every 2 hours") << u"5 */2 * * *"_qs << none;
        QTest::newRow("every hour as star") << u"0 * * * *"_qs << none;
        QTest::newRow("daily") << u"30 9 * * *"_qs << std::optional(P::daily(9, 30));
        QTest::newRow("daily, tabs and line break")
                << u"\t30  9\t* *   *\n"_qs << std::optional(P::daily(9, 30));
        QTest::newRow("six fields") << u"30 9 * * * *"_qs << none;
        QTest::newRow("four fields") << u"30 9 * *"_qs << none;
        QTest::newRow("weekdays") << u"30 9 * * 1-5"_qs << std::optional(P::weekdays(9, 30));
        QTest::newRow("weekday list") << u"30 9 * * 1,2,3,4,5"_qs << none;
        QTest::newRow("other range") << u"30 9 * * 1-6"_qs << none;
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
        QTest::newRow("leading zeros") << u"09 07 * * *"_qs << std::optional(P::daily(7, 9));
        QTest::newRow("signs") << u"+5 -0 * * *"_qs << std::optional(P::daily(0, 5));
        QTest::newRow("minus five") << u"-5 9 * * *"_qs << none;
        QTest::newRow("sign alone") << u"+ 9 * * *"_qs << none;
        QTest::newRow("beyond 64 bits") << u"99999999999999999999 9 * * *"_qs << none;
        QTest::newRow("non-ASCII digits") << u"\u0663\u0660 9 * * *"_qs << none;
        QTest::newRow("no-break space separates")
                << u"30\u00A09 * * *"_qs << std::optional(P::daily(9, 30));
        QTest::newRow("empty") << QString() << none;
    }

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
        QTest::newRow("every minute") << P::everyMinutes(1) << u"Every minute"_qs;
        QTest::newRow("every 5 minutes") << P::everyMinutes(5) << u"Every 5 minutes"_qs;
        QTest::newRow("every hour") << P::everyHours(1) << u"Every hour"_qs;
        QTest::newRow("every 3 hours") << P::everyHours(3) << u"Every 3 hours"_qs;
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
        const QStringList names {u"Sunday"_qs,   u"Monday"_qs, u"Tuesday"_qs,  u"Wednesday"_qs,
                                 u"Thursday"_qs, u"Friday"_qs, u"Saturday"_qs, u"Sunday"_qs};
        for (int day = 0; day <= 7; ++day)
            QCOMPARE(CronPattern::weekdayName(day), names[day]);
        QCOMPARE(CronPattern::weekdayName(42), u"Saturday"_qs);
    }

    void nextRun_data()
    {
        using P = CronPattern;
        QTest::addColumn<CronPattern>("pattern");
        QTest::addColumn<QDateTime>("after");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("every 15 minutes, mid-minute")
                << P::everyMinutes(15) << berlinTime(2025, 6, 2, 10, 7, 30)
                << berlinTime(2025, 6, 2, 10, 15);
        QTest::newRow("every 15 minutes, strictly after")
                << P::everyMinutes(15) << berlinTime(2025, 6, 2, 10, 15)
                << berlinTime(2025, 6, 2, 10, 30);
        QTest::newRow("every 59 minutes wraps the hour")
                << P::everyMinutes(59) << berlinTime(2025, 6, 2, 10, 59)
                << berlinTime(2025, 6, 2, 11, 0);
        QTest::newRow("every 5 hours into the next day")
                << P::everyHours(5) << berlinTime(2025, 6, 2, 22, 10)
                << berlinTime(2025, 6, 3, 0, 0);
        QTest::newRow("daily later today")
                << P::daily(9, 30) << berlinTime(2025, 6, 2, 8, 0) << berlinTime(2025, 6, 2, 9, 30);
        QTest::newRow("daily tomorrow") << P::daily(9, 30) << berlinTime(2025, 6, 2, 9, 30)
                                        << berlinTime(2025, 6, 3, 9, 30);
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
        QTest::newRow("every hour across the spring gap")
                << P::everyHours(1) << berlinTime(2025, 3, 30, 1, 10)
                << QDateTime(QDate(2025, 3, 30), QTime(1, 0), Qt::UTC);
        QTest::newRow("monthly this month") << P::monthly(15, 9, 0) << berlinTime(2025, 4, 2, 0, 0)
                                            << berlinTime(2025, 4, 15, 9, 0);
        // April has no 31st: cron skips the month.
        QTest::newRow("monthly 31st skips April")
                << P::monthly(31, 9, 0) << berlinTime(2025, 4, 15, 0, 0)
                << berlinTime(2025, 5, 31, 9, 0);
        QTest::newRow("monthly 29th in a common year")
                << P::monthly(29, 9, 0) << berlinTime(2025, 2, 1, 0, 0)
                << berlinTime(2025, 3, 29, 9, 0);
        QTest::newRow("monthly into the next year")
                << P::monthly(1, 10, 0) << berlinTime(2025, 12, 1, 10, 0)
                << berlinTime(2026, 1, 1, 10, 0);
    }

    void nextRun()
    {
        QFETCH(CronPattern, pattern);
        QFETCH(QDateTime, after);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> next = pattern.nextRun(after, berlin());
        QVERIFY(next);
        QCOMPARE(next->toUTC(), expected.toUTC());
    }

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
        QTest::newRow("grapheme clusters")
                << flags << QString() << QString(flags.left(117 * 4) + QChar(0x2026));
        // Long lines: only a prefix is collapsed, unless its characters are
        // too long for the prefix to hold more than the limit.
        QString longLine;
        for (int i = 0; i < 20000; ++i)
            longLine += u"ab  "_qs;
        QTest::newRow("100 KB line")
                << longLine << QString()
                << QString(QString(u"ab "_qs).repeated(39) + QChar(0x2026));
        const QString heavy = QString(u"e"_qs + QString(30, QChar(0x0301)));
        QTest::newRow("characters of many code units")
                << heavy.repeated(200) << QString()
                << QString(heavy.repeated(117) + QChar(0x2026));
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

QTEST_GUILESS_MAIN(TestCronPattern)
#include "tst_cron_pattern.moc"
