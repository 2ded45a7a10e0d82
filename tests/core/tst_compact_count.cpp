/*
 * Pins the exact text that formatCompactCount gives for a signed 64-bit count. Below a thousand,
 * negatives included, it is plain digits; from there whole thousands with K, and from a million
 * one decimal with M.
 */
#include "core/CompactCount.h"

#include <QTest>

class TestCompactCount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void format_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << u"0"_qs;
        QTest::newRow("below a thousand") << qint64(999) << u"999"_qs;
        QTest::newRow("negative") << qint64(-1500) << u"-1500"_qs;
        QTest::newRow("most negative")
                << std::numeric_limits<qint64>::min() << u"-9223372036854775808"_qs;
        QTest::newRow("one thousand") << qint64(1000) << u"1K"_qs;
        QTest::newRow("thousands cut") << qint64(1234) << u"1K"_qs;
        // printf rounds an exact half to even.
        QTest::newRow("half to even") << qint64(2500) << u"2K"_qs;
        QTest::newRow("half up") << qint64(3500) << u"4K"_qs;
        // The unit is chosen before rounding: 999999 is under a million, so 999.999 thousands
        // round to 1000K, not to 1.0M.
        QTest::newRow("just under a million") << qint64(999999) << u"1000K"_qs;
        QTest::newRow("one million") << qint64(1000000) << u"1.0M"_qs;
        QTest::newRow("millions") << qint64(2500000) << u"2.5M"_qs;
        // No unit lies above M: 9223372036854775807 / 1000000 is 9223372036854.775…, which one
        // decimal rounds to .8.
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << u"9223372036854.8M"_qs;
    }

    void format()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(vantor::formatCompactCount(count), text);
    }
};

QTEST_GUILESS_MAIN(TestCompactCount)
#include "tst_compact_count.moc"
