// Abbreviated dates with a short time from the locale's skeleton patterns:
// absolute, in the locale's order and clock, in the system time zone.
#include "core/DateSkeleton.h"

#include <QTest>

using namespace vantor;

class TestDateSkeleton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void byLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        // ICU's spaces before AM/PM may be narrow no-break spaces.
        QTest::newRow("American English: 12-hour clock") << "en_US"
                                                         << "Mar 4, 2026, 9:05 PM";
        QTest::newRow("British English: 24-hour clock") << "en_GB"
                                                        << "4 Mar 2026, 21:05";
        QTest::newRow("Japanese") << "ja_JP"
                                  << "2026年3月4日 21:05";
    }

    void byLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        const QDateTime when(QDate(2026, 3, 4), QTime(21, 5), Qt::LocalTime);
        QString text = abbreviatedDateTimeText(when, QLocale(locale));
        text.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
        QCOMPARE(text, expected);
    }

    void invalidDateIsEmpty() { QVERIFY(abbreviatedDateTimeText(QDateTime()).isEmpty()); }
};

QTEST_GUILESS_MAIN(TestDateSkeleton)
#include "tst_date_skeleton.moc"
