// Dates, times, relative times and amounts in the language the person chose:
// the locale that goes with each language of the application's texts, and
// the texts the Projects, Schedules, Artifacts and Billing pages build
// through it, under English, Japanese and Simplified Chinese.

#include "app/billing/BillingPlanCards.h"
#include "app/schedules/CronPattern.h"
#include "app/schedules/SchedulesPageState.h"
#include "app/shell/AppSetup.h"
#include "core/DateSkeleton.h"
#include "core/RelativeDate.h"

#include <QCoreApplication>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>
#include <QTranslator>

using namespace vantor;
using namespace vantor::app;

namespace {

// ICU's spaces inside a time may be narrow or no-break ones.
QString plainSpaces(QString text)
{
    return text.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
}

void removeTranslatorsSince(const QList<QTranslator *> &before)
{
    for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        if (!before.contains(t)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
}

} // namespace

class TestLocaleFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The system's locale is kept where it speaks the language of the texts;
    // otherwise the language comes in the system's region.
    void localeForLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English under American English") << "en"
                                                        << "en_US"
                                                        << "en_US";
        QTest::newRow("English under British English") << "en"
                                                       << "en_GB"
                                                       << "en_GB";
        QTest::newRow("English under the C locale") << "en"
                                                    << "C"
                                                    << "C";
        QTest::newRow("English under German") << "en"
                                              << "de_DE"
                                              << "en_DE";
        QTest::newRow("Japanese under American English") << "ja"
                                                         << "en_US"
                                                         << "ja_JP";
        QTest::newRow("Japanese under the C locale") << "ja"
                                                     << "C"
                                                     << "ja_JP";
        QTest::newRow("Japanese under Japanese") << "ja"
                                                 << "ja_JP"
                                                 << "ja_JP";
        QTest::newRow("Chinese under American English") << "zh_CN"
                                                        << "en_US"
                                                        << "zh_CN";
        QTest::newRow("Chinese under the C locale") << "zh_CN"
                                                    << "C"
                                                    << "zh_CN";
        QTest::newRow("Chinese under Singapore's Chinese") << "zh_CN"
                                                           << "zh_SG"
                                                           << "zh_SG";
        QTest::newRow("Simplified Chinese, not Taiwan's") << "zh_CN"
                                                          << "zh_TW"
                                                          << "zh_TW_Hans";
    }

    void localeForLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, system);
        QFETCH(QString, expected);
        const QLocale locale = app::localeForLanguage(language, QLocale(system));
        if (expected == u"zh_TW_Hans") {
            QCOMPARE(locale.language(), QLocale::Chinese);
            QCOMPARE(locale.script(), QLocale::SimplifiedHanScript);
        } else {
            QCOMPARE(locale.name(), expected);
        }
    }

    // What the pages show, rendered as the application does: the texts'
    // language installed, and its locale the default (C as the system's).
    void pageTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("minutesAgo");
        QTest::addColumn<QString>("monthsAgo");
        QTest::addColumn<QString>("dateTime");
        QTest::addColumn<QString>("weekly");
        QTest::addColumn<QString>("nextRun");
        QTest::addColumn<QString>("price");
        QTest::newRow("English") << "en"
                                 << "9 minutes ago"
                                 << "12 months ago"
                                 << "Jan 4, 2027, 09:00"
                                 << "Every Monday at 09:00"
                                 << "Next run Jan 4, 2027, 09:00"
                                 << "$20/mo";
        QTest::newRow("Japanese") << "ja"
                                  << "9 分前"
                                  << "12 か月前"
                                  << "2027年1月4日 9:00"
                                  << "毎週月曜日 9:00"
                                  << "次回の実行 2027年1月4日 9:00"
                                  << "$20/月";
        QTest::newRow("Simplified Chinese") << "zh-Hans"
                                            << "9分钟前"
                                            << "12个月前"
                                            << "2027年1月4日 09:00"
                                            << "每周一 09:00"
                                            << "下次运行 2027年1月4日 09:00"
                                            << "$20/月";
    }

    void pageTexts()
    {
        QFETCH(QString, language);
        const QList<QTranslator *> before =
                QCoreApplication::instance()->findChildren<QTranslator *>();
        const QLocale previous;
        const auto restore = qScopeGuard([&] {
            removeTranslatorsSince(before);
            QLocale::setDefault(previous);
        });
        const QString loaded = installTranslations(*QCoreApplication::instance(), {language});
        QLocale::setDefault(app::localeForLanguage(loaded, QLocale::c()));

        const QDateTime now(QDate(2027, 1, 3), QTime(10, 0), Qt::LocalTime);
        QTEST(RelativeDate::format(now.addSecs(-9 * 60), now), "minutesAgo");
        QTEST(RelativeDate::format(now.addDays(-360), now), "monthsAgo");
        const QDateTime monday(QDate(2027, 1, 4), QTime(9, 0), Qt::LocalTime);
        QTEST(plainSpaces(abbreviatedDateTimeText(monday)), "dateTime");

        const std::optional<CronPattern> weekly = CronPattern::parse(u"0 9 * * 1");
        QVERIFY(weekly);
        QTEST(weekly->localizedText(), "weekly");
        Schedule schedule;
        schedule.id = u"s"_qs;
        schedule.cron = u"0 9 * * 1"_qs;
        schedule.enabled = true;
        const QList<ScheduleMetaItem> meta = SchedulesPageState::metaItems(schedule, {}, now);
        QVERIFY(!meta.isEmpty());
        QTEST(plainSpaces(meta.last().text), "nextRun");

        QTEST(BillingPlanCards::priceText(2000), "price");
        QCOMPARE(BillingPlanCards::priceText(0), u"$0"_qs);
    }
};

QTEST_GUILESS_MAIN(TestLocaleFormats)
#include "tst_locale_formats.moc"
