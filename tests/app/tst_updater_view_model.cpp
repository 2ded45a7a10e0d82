// The update view model over a fake backend: check outcomes and their
// alerts, the ready update, installing (and a failed install), and reports
// that arrive after the view model is gone.
#include "app/updates/UpdaterViewModel.h"

#include "support/FakeUpdateBackend.h"

#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using vantor::app::UpdateBackendDelegate;
using vantor::app::UpdateError;
using vantor::app::UpdateInstallAction;
using vantor::app::UpdateItem;
using vantor::app::UpdaterViewModel;
using vantor::test::FakeUpdateBackend;

namespace {

// Makes an install action that counts its runs in the caller's variable, which must therefore
// outlive any run. The count goes up before the throw, so a failed install is counted as well: two
// failing attempts leave 2.
UpdateInstallAction countingInstall(int *runs, bool fail = false)
{
    return [runs, fail]() -> QCoro::Task<void> {
        ++*runs;
        if (fail)
            throw UpdateError(u"vantor.updates"_qs, 7, u"The download could not be unpacked."_qs);
        co_return;
    };
}

} // namespace

// init() builds a new view model over a fake backend for each test and each data row. The view
// model owns the backend; m_backend is a plain pointer into it and is dead once cleanup() has run.
// Tests report through the backend's delegate, and since the view model takes reports up from the
// event loop, they let events run before they check.
class TestUpdaterViewModel : public QObject
{
    Q_OBJECT

    FakeUpdateBackend *m_backend = nullptr;
    std::unique_ptr<UpdaterViewModel> m_vm;

    void make()
    {
        auto backend = std::make_unique<FakeUpdateBackend>();
        m_backend = backend.get();
        m_vm = std::make_unique<UpdaterViewModel>(std::move(backend));
        // A fixed version makes the "latest version" message predictable.
        m_vm->setShortVersionProvider([] { return u"0.1.0"_qs; });
    }

private Q_SLOTS:
    void init() { make(); }
    void cleanup() { m_vm.reset(); }

    void canCheckFollowsTheBackend()
    {
        // Before any event has run the answer is still false, although the backend can check; it
        // turns true when the queued report arrives.
        QVERIFY(!m_vm->canCheckForUpdates());
        QTRY_VERIFY_WITH_TIMEOUT(m_vm->canCheckForUpdates(), 20000); // the initial report, queued
        // Changing the field alone tells the view model nothing. The signal on the next line makes
        // it follow, again through the queue.
        m_backend->canCheck = false;
        Q_EMIT m_backend->canCheckForUpdatesChanged();
        QTRY_VERIFY_WITH_TIMEOUT(!m_vm->canCheckForUpdates(), 20000);
    }

    void startsOnce()
    {
        m_vm->startUpdater();
        m_vm->startUpdater();
        // Two calls leave a single "start" with the backend, so starting again does no harm.
        QCOMPARE(m_backend->calls, QStringList {u"start"_qs});
    }

    // Outcome of a check → the alert shown (empty title: none).
    void userCheckOutcomes_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("userCheck");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("warning");
        QTest::newRow("user check, nothing found")
                << u"none"_qs << true << u"You're up to date"_qs
                << u"Vantor Dadeziz 0.1.0 is the latest version."_qs << false;
        QTest::newRow("scheduled check, nothing found")
                << u"none"_qs << false << QString() << QString() << false;
        // Code 1001 means no alert in the "vantor.updates" domain, while the same code from
        // "network" in the next row gives a warning. The domain and the code have to be looked at
        // together.
        QTest::newRow("user check, 1001 in our domain")
                << u"1001 own"_qs << true << QString() << QString() << false;
        QTest::newRow("user check, 1001 elsewhere")
                << u"1001 other"_qs << true << u"Update check failed"_qs << u"offline"_qs << true;
        QTest::newRow("scheduled check fails silently")
                << u"1001 other"_qs << false << QString() << QString() << false;
        QTest::newRow("user check finds an update")
                << u"found"_qs << true << QString() << QString() << false;
    }
    void userCheckOutcomes()
    {
        QFETCH(QString, outcome);
        QFETCH(bool, userCheck);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, warning);
        if (userCheck)
            m_vm->requestUpdateCheck();
        // A user's check goes to the backend as "background" while automatic downloads are on. In
        // the scheduled rows nothing is requested, so a report arrives without a call before it.
        QCOMPARE(m_backend->calls, userCheck ? QStringList {u"background"_qs} : QStringList {});
        if (outcome == u"none")
            m_backend->delegate.didNotFindUpdate();
        else if (outcome == u"found")
            m_backend->delegate.didFindValidUpdate();
        else
            m_backend->delegate.didAbortWithError(
                    UpdateError(outcome.endsWith(u"own") ? u"vantor.updates"_qs : u"network"_qs,
                                1001, u"offline"_qs));
        // Two rounds, so that anything queued by the handlers of the first has run too. This
        // matters most for the rows that expect no alert, where checking too early would pass for
        // the wrong reason.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(m_vm->alertShowing(), !title.isEmpty());
        if (title.isEmpty())
            return;
        QCOMPARE(m_vm->alertTitle(), title);
        QCOMPARE(m_vm->alertMessage(), message);
        QCOMPARE(m_vm->alertIsWarning(), warning);
        m_vm->dismissAlert();
        QVERIFY(!m_vm->alertShowing());
        // The flag was used up: a second result says nothing.
        m_backend->delegate.didNotFindUpdate();
        QCoreApplication::processEvents();
        QVERIFY(!m_vm->alertShowing());
    }

    void interactiveCheckWhenDownloadsAreManual()
    {
        m_vm->setAutomaticDownloadsEnabled(false);
        QVERIFY(!m_vm->automaticDownloadsEnabled());
        m_vm->requestUpdateCheck();
        // Switching automatic downloads off is passed on to the backend and turns the next user
        // check into an "interactive" one. The view model then raises no alert of its own when
        // nothing is found.
        QCOMPARE(m_backend->calls, (QStringList {u"automatic 0"_qs, u"interactive"_qs}));
        m_backend->delegate.didNotFindUpdate();
        QCoreApplication::processEvents();
        QVERIFY(!m_vm->alertShowing());
    }

    void readyUpdate_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        // The display version wins, "1.5" over "150"; the plain version stands in when it is
        // empty. With both empty the update is still ready, just without a text.
        QTest::newRow("display version") << u"1.5"_qs << u"150"_qs << u"1.5"_qs;
        QTest::newRow("empty display version") << QString() << u"150"_qs << u"150"_qs;
        QTest::newRow("both empty") << QString() << QString() << QString();
    }
    void readyUpdate()
    {
        QFETCH(QString, display);
        QFETCH(QString, version);
        QFETCH(QString, shown);
        m_vm->requestUpdateCheck();
        m_backend->delegate.didFindValidUpdate();
        int runs = 0;
        m_backend->ready(display, version, countingInstall(&runs));
        QVERIFY(!m_vm->updateReady()); // never inside the callback
        QTRY_VERIFY_WITH_TIMEOUT(m_vm->updateReady(), 20000);
        QCOMPARE(m_vm->pendingUpdateVersionText(), shown);
        // The ready report used up the user's check.
        m_backend->delegate.didNotFindUpdate();
        QCoreApplication::processEvents();
        QVERIFY(!m_vm->alertShowing());
    }

    void secondReadyReplacesTheFirst()
    {
        int first = 0, second = 0;
        // Both reports arrive before the event loop runs. The later one must win as a whole,
        // version and install action together, so installing runs the second action and never the
        // first.
        m_backend->ready(u"1.5"_qs, {}, countingInstall(&first));
        m_backend->ready(u"1.6"_qs, {}, countingInstall(&second));
        QTRY_COMPARE_WITH_TIMEOUT(m_vm->pendingUpdateVersionText(), u"1.6"_qs, 20000);
        m_vm->installNow();
        QTRY_COMPARE_WITH_TIMEOUT(second, 1, 20000);
        QCOMPARE(first, 0);
        QVERIFY(!m_vm->updateReady());
        QVERIFY(!m_vm->pendingUpdateVersion());
        // Installing used up the kept action, so another call finds none and the count stays at 1.
        m_vm->installNow(); // nothing kept any more
        QCOMPARE(second, 1);
    }

    void installWithoutUpdateChangesNothing()
    {
        // Counts signals as well as reading the flag, so a needless change signal would be caught
        // even with the value unchanged.
        QSignalSpy ready(m_vm.get(), &UpdaterViewModel::updateReadyChanged);
        m_vm->installNow();
        QCOMPARE(ready.size(), 0);
        QVERIFY(!m_vm->updateReady());
    }

    void failedInstallWarnsAndOffersAgain()
    {
        int runs = 0;
        m_backend->ready(u"1.5"_qs, {}, countingInstall(&runs, true));
        QTRY_VERIFY_WITH_TIMEOUT(m_vm->updateReady(), 20000);
        // Attached before installNow(), so the failure is seen whether it is signalled during the
        // call or after it.
        QSignalSpy failed(m_vm.get(), &UpdaterViewModel::installFailed);
        m_vm->installNow();
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
        QVERIFY(m_vm->alertShowing());
        QVERIFY(m_vm->alertIsWarning());
        QCOMPARE(m_vm->alertTitle(), u"Update failed"_qs);
        QCOMPARE(m_vm->alertMessage(), u"The download could not be unpacked."_qs);
        // A failed install puts the same offer back, action included. The second installNow()
        // below runs it again and brings the count to 2.
        QVERIFY(m_vm->updateReady());
        QCOMPARE(m_vm->pendingUpdateVersionText(), u"1.5"_qs);
        m_vm->installNow();
        QTRY_COMPARE_WITH_TIMEOUT(runs, 2, 20000);
    }

    void reportsAfterTheViewModelDied()
    {
        int runs = 0;
        auto backend = std::make_unique<FakeUpdateBackend>();
        FakeUpdateBackend *raw = backend.get();
        auto vm = std::make_unique<UpdaterViewModel>(std::move(backend));
        // A copy by value, because raw and its own delegate are destroyed together with the view
        // model below, while this one is still used afterwards.
        const UpdateBackendDelegate kept = raw->delegate; // a backend thread's copy
        vm->requestUpdateCheck();
        kept.didNotFindUpdate();
        kept.willInstallOnQuit({u"1.5"_qs, {}}, countingInstall(&runs));
        // The two reports above are still queued when the view model goes, and a third is sent
        // after it has gone. None of them may reach it once events run, and the offered install
        // must not run.
        vm.reset();
        kept.didAbortWithError(UpdateError(u"network"_qs, 3, u"gone"_qs));
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }

    void alertsQueueBounded()
    {
        for (int i = 0; i < 10; ++i) {
            // Each failure needs a request of its own, since a result uses up the user's check.
            // Without this the reports after the first would raise nothing.
            m_vm->requestUpdateCheck();
            m_backend->delegate.didAbortWithError(UpdateError(u"network"_qs, i, u"e%1"_qs.arg(i)));
            QCoreApplication::processEvents();
        }
        // The first alert stays in front while the nine others arrive behind it.
        QCOMPARE(m_vm->alertMessage(), u"e0"_qs);
        int shown = 0;
        while (m_vm->alertShowing()) {
            m_vm->dismissAlert();
            ++shown;
        }
        // Ten failures were reported, but dismissing them one by one gives exactly the maximum.
        // The count includes the alert that was on show, and those beyond the limit were dropped.
        QCOMPARE(shown, int(UpdaterViewModel::maximumQueuedAlerts));
    }
};

QTEST_GUILESS_MAIN(TestUpdaterViewModel)
#include "tst_updater_view_model.moc"
