// The toast manager (cap, timers, de-duplication, suppression, copy) and the
// system health states that feed its suppression.

#include "design/feedback/SystemHealth.h"
#include "design/feedback/ToastManager.h"
#include "platform/Clock.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace vantor::design;
using vantor::platform::ManualClock;

// Exercises a toast list model against a clock that moves when a test advances it, so lifetimes
// and the duplicate window are checked to the millisecond without waiting. Each manager test makes
// its own clock first, then the manager that refers to it, then a model tester that watches row
// changes from the empty state on. Errors pass through suppression by class key prefix and a check
// for recent duplicates before they become rows. The prefixes come from the system health states,
// whose table of prefixes, banner texts and symbols is also checked by itself. The declaration
// below lets the error type be a test table column.
Q_DECLARE_METATYPE(vantor::design::PresentedError)

namespace {

// The default title is the same for every class key, so two errors made with different keys differ
// in nothing else.
PresentedError error(const QString &classKey, const QString &title = u"Something failed"_qs)
{
    return {title, std::nullopt, RecoveryAction::retry, u"raw: "_qs + title, classKey};
}

// In the order of the model's rows, which puts the oldest toast first.
QStringList messages(const ToastManager &manager)
{
    QStringList out;
    for (const ToastItem &item : manager.items())
        out << item.message;
    return out;
}

} // namespace

class TestToasts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fourthToastEvictsTheOldest()
    {
        ManualClock clock;
        ToastManager manager(clock);
        // Reports through QtTest, so a row inserted or removed without the proper model signals
        // fails the test that caused it.
        const QAbstractItemModelTester tester(
                &manager, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy removed(&manager, &QAbstractItemModel::rowsRemoved);
        // Three steps of 100 ms stay far below the 3000 ms an information toast lasts, so the
        // removal counted later can't come from a timer.
        for (const QString &m : {u"one"_qs, u"two"_qs, u"three"_qs}) {
            manager.show(m);
            clock.advance(100);
        }
        // Taken before the fourth toast is shown, because afterwards the first is no longer in the
        // list.
        const QUuid first = manager.items().constFirst().id;
        manager.show(u"four"_qs);
        QCOMPARE(messages(manager), (QStringList {u"two"_qs, u"three"_qs, u"four"_qs}));
        QCOMPARE(removed.count(), 1);
        // The evicted toast's timer went with it.
        QVERIFY(!manager.timedIds().contains(first));
        // One timer for each toast still showing.
        QCOMPARE(manager.timedIds().size(), 3);
    }

    void timersDismiss()
    {
        ManualClock clock;
        ToastManager manager(clock);
        const QAbstractItemModelTester tester(
                &manager, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Both toasts start at time 0. The plain one leaves at 2999 + 1 = 3000 ms and the error at
        // 3000 + 4999 + 1 = 8000 ms, each checked one millisecond before and at its end.
        manager.show(u"info"_qs);
        manager.showError(error(u"network.timeout"_qs));
        clock.advance(2999);
        QCOMPARE(manager.count(), 2);
        clock.advance(1);
        QCOMPARE(messages(manager), QStringList {u"Something failed"_qs});
        clock.advance(4999);
        QCOMPARE(manager.count(), 1);
        clock.advance(1);
        QCOMPARE(manager.count(), 0);
        QVERIFY(manager.timedIds().isEmpty());
        // Nothing may stay scheduled on the clock once the last toast has gone.
        QCOMPARE(clock.pendingCalls(), 0);
    }

    void errorsWithoutAutoDismissStay()
    {
        ManualClock clock;
        ToastManager manager(clock);
        const QAbstractItemModelTester tester(
                &manager, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Zero turns the timer off rather than dismissing at once; it is set before the error is
        // shown.
        manager.setErrorAutoDismiss(0);
        manager.showError(error(u"network.timeout"_qs));
        // A minute is well past the 8000 ms an error lasts by default.
        clock.advance(60'000);
        QCOMPARE(manager.count(), 1);
        QVERIFY(manager.timedIds().isEmpty());
    }

    void dismissCancelsTheTimer()
    {
        ManualClock clock;
        ToastManager manager(clock);
        const QAbstractItemModelTester tester(
                &manager, QAbstractItemModelTester::FailureReportingMode::QtTest);
        manager.show(u"a"_qs);
        // The id is made by the manager, so it has to be read back from the item.
        const QUuid id = manager.items().constFirst().id;
        manager.dismiss(id);
        QCOMPARE(manager.count(), 0);
        // An unknown id changes nothing.
        manager.show(u"b"_qs);
        // Neither a fresh id nor text that is no UUID matches a toast, so b keeps both its row and
        // its timer.
        manager.dismiss(QUuid::createUuid());
        manager.dismiss(u"not a uuid"_qs);
        QCOMPARE(messages(manager), QStringList {u"b"_qs});
        // One and not two: the timer of the dismissed toast is gone as well.
        QCOMPARE(manager.timedIds().size(), 1);
        clock.advance(3000);
        QCOMPARE(manager.count(), 0);
    }

    // An error is dropped when one with the same class key came at most 1000 ms before. The key
    // "unknown" says too little to compare alone, so there the title must match too, and an empty
    // key matches nothing.
    void deduplicates_data()
    {
        QTest::addColumn<PresentedError>("first");
        // The column is qint64, so the table values are cast: QTest wants the exact column type,
        // and a bare literal would be an int.
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<PresentedError>("second");
        QTest::addColumn<int>("shown");
        // The titles differ, which shows that a known class is compared by its key alone.
        QTest::newRow("same class within window")
                << error(u"network.timeout"_qs) << qint64(500)
                << error(u"network.timeout"_qs, u"other words"_qs) << 1;
        QTest::newRow("boundary included") << error(u"network.timeout"_qs) << qint64(1000)
                                           << error(u"network.timeout"_qs) << 1;
        // One millisecond past the window. The first error lasts 8000 ms and is still showing,
        // hence two toasts.
        QTest::newRow("after window") << error(u"network.timeout"_qs) << qint64(1001)
                                      << error(u"network.timeout"_qs) << 2;
        // Same title and no time between them, yet the different keys keep both.
        QTest::newRow("other class")
                << error(u"network.timeout"_qs) << qint64(0) << error(u"network.offline"_qs) << 2;
        QTest::newRow("unknown same title")
                << error(u"unknown"_qs, u"x"_qs) << qint64(0) << error(u"unknown"_qs, u"x"_qs) << 1;
        QTest::newRow("unknown other title")
                << error(u"unknown"_qs, u"x"_qs) << qint64(0) << error(u"unknown"_qs, u"y"_qs) << 2;
        // The titles are equal as well, so it is the empty key that keeps these two apart.
        QTest::newRow("empty class never")
                << error(QString()) << qint64(0) << error(QString()) << 2;
    }
    void deduplicates()
    {
        QFETCH(PresentedError, first);
        QFETCH(qint64, afterMs);
        QFETCH(PresentedError, second);
        QFETCH(int, shown);
        ManualClock clock;
        ToastManager manager(clock);
        const QAbstractItemModelTester tester(
                &manager, QAbstractItemModelTester::FailureReportingMode::QtTest);
        manager.showError(first);
        clock.advance(afterMs);
        manager.showError(second);
        QCOMPARE(manager.count(), shown);
    }

    void duplicateCheckIgnoresInfoAndDismissedToasts()
    {
        ManualClock clock;
        ToastManager manager(clock);
        const QAbstractItemModelTester tester(
                &manager, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // This text equals the helper's default title, so an unknown error would match it by title
        // if information toasts were compared.
        manager.show(u"Something failed"_qs);
        QVERIFY(!manager.isRecentDuplicate(error(u"unknown"_qs)));
        manager.showError(error(u"daemon.busy"_qs));
        // The error was added last, so last() is the one to dismiss.
        manager.dismiss(manager.items().last().id);
        manager.showError(error(u"daemon.busy"_qs));
        // The information toast and the second error. No time has passed, so the second would have
        // been dropped had the dismissed one still counted.
        QCOMPARE(manager.count(), 2);
    }

    // A class key is held back when it starts with one of the prefixes: "daemon." covers
    // "daemon.not-running" but not "network.timeout".
    void suppressesByPrefix_data()
    {
        QTest::addColumn<QStringList>("prefixes");
        QTest::addColumn<QString>("classKey");
        QTest::addColumn<bool>("shown");
        QTest::newRow("daemon held")
                << QStringList {u"daemon."_qs} << u"daemon.not-running"_qs << false;
        QTest::newRow("network passes")
                << QStringList {u"daemon."_qs} << u"network.timeout"_qs << true;
        QTest::newRow("empty set") << QStringList() << u"daemon.not-running"_qs << true;
        // The capital D keeps the prefix from matching, so the error is shown.
        QTest::newRow("case-sensitive") << QStringList {u"Daemon."_qs} << u"daemon.busy"_qs << true;
    }
    void suppressesByPrefix()
    {
        QFETCH(QStringList, prefixes);
        QFETCH(QString, classKey);
        QFETCH(bool, shown);
        ManualClock clock;
        ToastManager manager(clock);
        const QAbstractItemModelTester tester(
                &manager, QAbstractItemModelTester::FailureReportingMode::QtTest);
        manager.setSuppressedPrefixList(prefixes);
        manager.showError(error(classKey));
        QCOMPARE(manager.count(), shown ? 1 : 0);
    }

    void healthStateDrivesSuppression()
    {
        ManualClock clock;
        ToastManager manager(clock);
        const QAbstractItemModelTester tester(
                &manager, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Offline holds back the "daemon.", "http.daemon." and "network." classes, which covers
        // both messages below.
        manager.setSuppressedClassKeyPrefixes(
                suppressedClassKeyPrefixes(SystemHealthState::networkOffline));
        // This overload takes plain text and works out the class key from it, so suppression
        // applies to it as well.
        manager.showError(u"The network connection was lost."_qs);
        manager.showError(u"Daemon error (503): down"_qs);
        QCOMPARE(manager.count(), 0);
        manager.setSuppressedClassKeyPrefixes(suppressedClassKeyPrefixes(SystemHealthState::ok));
        // Shown although the same text was refused at the same clock time: a suppressed error
        // doesn't count as a recent duplicate. The count of 1 also shows that refused errors don't
        // come back when the prefixes are cleared.
        manager.showError(u"The network connection was lost."_qs);
        QCOMPARE(manager.count(), 1);

        // While the engine reconnects only its own network classes are held back.
        manager.setSuppressedClassKeyPrefixes(
                suppressedClassKeyPrefixes(SystemHealthState::engineReconnecting));
        // Classed as "network.offline", which isn't among the reconnecting prefixes, so it is
        // shown. The timeout that follows is on that list and is refused, which leaves the offline
        // error last and the count at 2.
        manager.showError(u"The Internet connection appears to be offline."_qs);
        manager.showError(u"The request timed out."_qs);
        QCOMPARE(manager.items().last().presented->classKey, u"network.offline"_qs);
        QCOMPARE(manager.count(), 2);
    }

    void healthStates_data()
    {
        // Kept as an int, the form in which the test hands the state to SystemHealth; it is cast
        // back to the enum for the banner text.
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("prefixes");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("zh");
        QTest::addColumn<QString>("symbol");
        // The healthy state holds nothing back and has neither banner text nor symbol.
        QTest::newRow("ok") << int(SystemHealthState::ok) << QStringList() << QString() << QString()
                            << QString();
        QTest::newRow("offline") << int(SystemHealthState::networkOffline)
                                 << QStringList {u"daemon."_qs, u"http.daemon."_qs, u"network."_qs}
                                 << u"No internet connection"_qs << u"当前没有网络连接"_qs
                                 << u"wifi.slash"_qs;
        // Names three network classes instead of the whole "network." group, so other network
        // errors still get through.
        QTest::newRow("reconnecting")
                << int(SystemHealthState::engineReconnecting)
                << QStringList {u"daemon."_qs, u"http.daemon."_qs, u"network.cannot-connect"_qs,
                                u"network.connection-lost"_qs, u"network.timeout"_qs}
                << u"Engine reconnecting, trying again..."_qs << u"本地引擎正在重新连接"_qs
                << u"arrow.triangle.2.circlepath"_qs;
        // No network prefix here: with the engine down, network errors are still shown.
        QTest::newRow("unavailable")
                << int(SystemHealthState::engineUnavailable)
                << QStringList {u"daemon."_qs, u"http.daemon."_qs}
                << u"Engine unavailable — some features won't work until it's back"_qs
                << u"本地引擎不可用,部分功能暂时无法使用"_qs << u"exclamationmark.triangle.fill"_qs;
    }
    void healthStates()
    {
        QFETCH(int, state);
        QFETCH(QStringList, prefixes);
        QFETCH(QString, en);
        QFETCH(QString, zh);
        QFETCH(QString, symbol);
        SystemHealth health;
        // Compared as a list, so the order of the prefixes counts and not just which ones are
        // present.
        QCOMPARE(health.suppressedPrefixes(state), prefixes);
        QCOMPARE(bannerText(SystemHealthState(state), u"en"_qs), en);
        QCOMPARE(bannerText(SystemHealthState(state), u"zh-Hans"_qs), zh);
        QCOMPARE(health.symbol(state), symbol);
    }

    void copyTakesRawTextElseTitle()
    {
        ManualClock clock;
        ToastManager manager(clock);
        const QAbstractItemModelTester tester(
                &manager, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // This message is kept whole as the original text, while the next loses its "HTTP 404: "
        // prefix and has just a title to copy.
        manager.showError(u"Daemon error (503): engine down"_qs);
        manager.showError(u"HTTP 404: Agent missing"_qs); // stripped: no original text
        // Copying takes the id as text, here written without braces.
        const QString withRaw = manager.items().at(0).id.toString(QUuid::WithoutBraces);
        const QString titleOnly = manager.items().at(1).id.toString(QUuid::WithoutBraces);
        QCOMPARE(manager.copyText(withRaw), u"Daemon error (503): engine down"_qs);
        QCOMPARE(manager.copyText(titleOnly), u"Agent missing"_qs);
        // The details flag follows the original text: false where the title is all there is.
        QCOMPARE(manager.data(manager.index(1), ToastManager::HasDetailsRole).toBool(), false);
        QCOMPARE(manager.data(manager.index(0), ToastManager::HasDetailsRole).toBool(), true);

        // Goes through the system clipboard, so whatever was on it before is replaced.
        manager.copy(withRaw);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"Daemon error (503): engine down"_qs);
        QCOMPARE(manager.count(), 2); // copying leaves the toast
    }
};

// The clipboard needs a GUI application, which this main function creates.
QTEST_MAIN(TestToasts)
#include "tst_toasts.moc"
