/*
 * Checks the cron validator on its own: checkCronSyntax returns an empty optional for a good
 * expression or one CronSyntaxProblem, and describeCronProblem turns that problem into a sentence.
 * Each table row holds an expression and the problem expected, compared as a whole, so kind, field
 * index and count must all match. The list of fields handed back is checked along with the result.
 */
#include "core/CronSyntax.h"

#include <QTest>

using namespace vantor::cron;
using Kind = CronSyntaxProblem::Kind;

// The optional is a column type below, and QTest stores column values through Qt's metatype
// system.
Q_DECLARE_METATYPE(std::optional<vantor::cron::CronSyntaxProblem>)

class TestCronSyntax : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void check_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<std::optional<CronSyntaxProblem>>("problem");
        const std::optional<CronSyntaxProblem> fine;
        // The index counts from 0 for minutes to 4 for the day of the week. The count is 5 here,
        // because a bad field is reported for an expression that has all five.
        const auto field = [](int index) {
            return std::optional(CronSyntaxProblem {Kind::field, index, 5});
        };
        // Index -1 means that no single field is to blame. The count is the number of pieces that
        // spaces and tabs alone produce.
        const auto separator = [](qsizetype count) {
            return std::optional(CronSyntaxProblem {Kind::separator, -1, count});
        };
        const auto count = [](qsizetype n) {
            return std::optional(CronSyntaxProblem {Kind::fieldCount, -1, n});
        };
        QTest::newRow("daily") << u"0 9 * * *"_qs << fine;
        QTest::newRow("blanks and a line break around") << u" \t0  9\t* * *\r\n"_qs << fine;
        QTest::newRow("lists, ranges, steps") << u"0,30 8-18/2 1-31/7 */3 1-5"_qs << fine;
        QTest::newRow("names in any case") << u"0 9 * JAN-jun,Dec Mon-FRI,sun"_qs << fine;
        QTest::newRow("value with a step") << u"5/15 * * * *"_qs << fine;
        QTest::newRow("Sunday as 7") << u"0 9 * * 7"_qs << fine;
        // A step may equal the size of its field, 60 for minutes or 24 for hours, although 60 and
        // 24 are refused as values; 61 is the first minute step refused.
        QTest::newRow("step of a whole hour") << u"*/60 * * * *"_qs << fine;
        QTest::newRow("step of a whole day") << u"0 */24 * * *"_qs << fine;
        QTest::newRow("leading zeros") << u"09 07 * * *"_qs << fine;
        QTest::newRow("words") << u"every day at 9"_qs << count(4);
        QTest::newRow("a reboot is no schedule") << u"@reboot"_qs << count(1);
        // Schedule names are matched by case, unlike month and weekday names, so this one is taken
        // for a single ordinary field.
        QTest::newRow("a named schedule in capitals") << u"@DAILY"_qs << count(1);
        QTest::newRow("six fields") << u"0 9 * * * *"_qs << count(6);
        QTest::newRow("empty") << QString() << count(0);
        QTest::newRow("plus sign") << u"+5 3 * * *"_qs << field(0);
        QTest::newRow("minus zero") << u"-0 3 * * *"_qs << field(0);
        QTest::newRow("signed step") << u"*/+5 * * * *"_qs << field(0);
        QTest::newRow("step 0") << u"*/0 * * * *"_qs << field(0);
        QTest::newRow("step beyond the minutes") << u"*/61 * * * *"_qs << field(0);
        QTest::newRow("bare step") << u"*/ * * * *"_qs << field(0);
        QTest::newRow("minute 60") << u"60 9 * * *"_qs << field(0);
        QTest::newRow("hour 24") << u"0 24 * * *"_qs << field(1);
        QTest::newRow("backward range") << u"0 18-8 * * *"_qs << field(1);
        QTest::newRow("day 0") << u"0 9 0 * *"_qs << field(2);
        QTest::newRow("empty list item") << u"0 9 1,,2 * *"_qs << field(2);
        QTest::newRow("month 13") << u"0 9 * 13 *"_qs << field(3);
        // Names belong to their own field: "mon" is good for a weekday but not for a month.
        QTest::newRow("day name as month") << u"0 9 * mon *"_qs << field(3);
        QTest::newRow("weekday 8") << u"0 9 * * 8"_qs << field(4);
        QTest::newRow("question mark") << u"0 9 ? * *"_qs << field(2);
        QTest::newRow("last day") << u"0 9 L * *"_qs << field(2);
        QTest::newRow("nth weekday") << u"0 9 * * 1#2"_qs << field(4);
        QTest::newRow("Arabic-Indic digits") << u"\u0663\u0660 9 * * *"_qs << field(0);
        // The no-break space does not split, so "0", the space and "9" stay one piece and four are
        // counted. The separator is reported rather than the wrong count, which names the real
        // cause.
        QTest::newRow("no-break space") << u"0\u00A09 * * *"_qs << separator(4);
        QTest::newRow("ideographic space") << u"0\u30009 * * *"_qs << separator(4);
        QTest::newRow("line break inside") << u"0 9\n* * *"_qs << separator(4);
        QTest::newRow("carriage return inside") << u"0 9 *\r* *"_qs << separator(4);
        // Five pieces are found here, yet the stray character is still reported as a separator
        // problem and not as a bad weekday.
        QTest::newRow("control character") << u"0 9 * * *\u0007"_qs << separator(5);
    }

    void check()
    {
        QFETCH(QString, expression);
        QFETCH(std::optional<CronSyntaxProblem>, problem);
        QList<QStringView> fields;
        QCOMPARE(checkCronSyntax(expression, &fields), problem);
        // Fields are handed out only for a good expression; after a problem the list is empty,
        // never partly filled.
        QCOMPARE(fields.size(), problem ? 0 : 5);
    }

    void namedSchedules_data()
    {
        QTest::addColumn<QString>("expression");
        for (const char *named :
             {"@yearly", "@annually", "@monthly", "@weekly", "@daily", "@midnight", "@hourly"})
            QTest::newRow(named) << QString::fromLatin1(named);
        QTest::newRow("with a trailing line break") << u"@daily\n"_qs;
    }

    void namedSchedules()
    {
        QFETCH(QString, expression);
        // The list starts with an entry so that the test can tell a cleared list from one left
        // untouched: a named schedule has no fields, and old ones must not remain.
        QList<QStringView> fields {u"x"};
        QCOMPARE(checkCronSyntax(expression, &fields), std::nullopt);
        QVERIFY(fields.isEmpty());
    }

    void descriptions()
    {
        QCOMPARE(describeCronProblem(*checkCronSyntax(u"every day at 9"), u"every day at 9"),
                 u"invalid cron expression \"every day at 9\": expected 5 fields (minute hour "
                 "day-of-month month day-of-week), got 4"_qs);
        QCOMPARE(describeCronProblem(*checkCronSyntax(u"0 24 * * *"), u"0 24 * * *"),
                 u"invalid cron expression \"0 24 * * *\": bad hour field"_qs);
        // The quoted text comes from the second argument, not from the problem, which carries no
        // expression; passing "x" makes that visible.
        QCOMPARE(describeCronProblem(*checkCronSyntax(u"0\u00A09 * * *"), u"x"),
                 u"invalid cron expression \"x\": fields must be separated by spaces or tabs"_qs);
    }
};

QTEST_APPLESS_MAIN(TestCronSyntax)
#include "tst_cron_syntax.moc"
