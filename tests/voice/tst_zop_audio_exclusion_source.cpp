// The voice processes as the meeting capture's exclusion source: the current
// list from the manager on the GUI thread, updates from the manager's notices
// only, newest first, and one subscription per stream, removed once.
#include "platform/AppNotifications.h"
#include "support/WaitTask.h"
#include "voice/call/ZopAudioExclusionSource.h"

#include <QtConcurrent>
#include <QtTest>

using namespace vantor;
using namespace vantor::voice;

// Checks how notices about the voice processes become lists of process ids, where the current list
// is read, and how update streams start and end. The source is built from a closure that returns
// the current list, the shared notification center and the manager whose notices count. The
// parsing test is a table of payloads; the other two tests drive a real source, one across threads
// and one by emitting the center's signal by hand. The live subscription count shows when a stream
// lets go of the center.
class TestZopAudioExclusionSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pidsFromNotification_data()
    {
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<QList<qint32>>("pids");
        // When both keys are present the list wins and the single pid is not appended, so 1204
        // appears once.
        QTest::newRow("both") << QVariantMap {{u"pids"_qs, QVariantList {812, 1204}},
                                              {u"pid"_qs, 1204}}
                              << QList<qint32> {812, 1204};
        QTest::newRow("pid only") << QVariantMap {{u"pid"_qs, 1204}} << QList<qint32> {1204};
        QTest::newRow("none") << QVariantMap {} << QList<qint32> {};
        // A list that yields no integer counts as absent: "a" is dropped and the single pid 5 is
        // used.
        QTest::newRow("pids not integers")
                << QVariantMap {{u"pids"_qs, QVariantList {u"a"_qs}}, {u"pid"_qs, 5}}
                << QList<qint32> {5};
        // QVariant could convert "5" to a number, so the parser has to look at the stored type.
        QTest::newRow("pid of another type")
                << QVariantMap {{u"pid"_qs, u"5"_qs}} << QList<qint32> {};
        // 1 << 40 has 32 zero low bits, so plain narrowing would give pid 0 instead of no pid.
        QTest::newRow("pid beyond 32 bits")
                << QVariantMap {{u"pid"_qs, qlonglong(1) << 40}} << QList<qint32> {};
        QTest::newRow("empty pids")
                << QVariantMap {{u"pids"_qs, QVariantList {}}} << QList<qint32> {};
    }
    void pidsFromNotification()
    {
        QFETCH(QVariantMap, userInfo);
        QFETCH(QList<qint32>, pids);
        QCOMPARE(ZopAudioExclusionSource::pidsFromNotification(userInfo), pids);
    }

    void currentPIDsComeFromTheGuiThread()
    {
        QObject manager;
        // Set by the closure to the thread it ran on, and cleared before the second read so that
        // an old value cannot pass.
        QThread *asked = nullptr;
        ZopAudioExclusionSource source(
                [&] {
                    asked = QThread::currentThread();
                    return QList<qint32> {7, 9};
                },
                platform::AppNotifications::shared(), &manager);
        QCOMPARE(test::wait(source.currentPIDs()), (QList<qint32> {7, 9}));
        QCOMPARE(asked, QCoreApplication::instance()->thread());

        // From a worker thread: the read still happens on the GUI thread.
        asked = nullptr;
        QThread worker;
        worker.start();
        QObject onWorker;
        onWorker.moveToThread(&worker);
        QList<qint32> got;
        bool done = false;
        // The context object lives on the worker, so the closure is queued to that thread's event
        // loop.
        QMetaObject::invokeMethod(&onWorker, [&] {
            // The lambda captures nothing and takes pointers as parameters, because parameters are
            // copied into the coroutine frame, while captures would die with the temporary closure
            // at the first suspension.
            [](ZopAudioExclusionSource *source, QList<qint32> *got, bool *done) -> QCoro::Task<> {
                QCoro::Task<QList<qint32>> reading = source->currentPIDs();
                *got = co_await std::move(reading);
                *done = true;
            }(&source, &got, &done);
        });
        // Waiting this way keeps the GUI thread's event loop running, which the read needs; a
        // blocking wait here would stall it.
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QCOMPARE(got, (QList<qint32> {7, 9}));
        QCOMPARE(asked, QCoreApplication::instance()->thread());
        // The thread must have finished before the QThread is destroyed at the end of the scope.
        worker.quit();
        worker.wait();
    }

    void updatesKeepTheNewestFromTheManagerOnly()
    {
        QObject manager;
        QObject stranger;
        auto &center = platform::AppNotifications::shared();
        ZopAudioExclusionSource source([] { return QList<qint32> {}; }, center, &manager);
        // The subscription exists as soon as the stream is handed out, before anything reads it,
        // and the stream starts empty.
        std::shared_ptr<meeting::PIDListStream> updates = source.pidUpdates();
        QCOMPARE(source.liveSubscriptions(), 1);
        QVERIFY(!updates->tryNext());

        Q_EMIT center.vdZopPIDChanged(&stranger, {{u"pids"_qs, QVariantList {1}}});
        QVERIFY(!updates->tryNext());
        // Neither notice is read in between, so {4, 5} replaces {3}.
        Q_EMIT center.vdZopPIDChanged(&manager, {{u"pids"_qs, QVariantList {3}}});
        Q_EMIT center.vdZopPIDChanged(&manager, {{u"pids"_qs, QVariantList {4, 5}}});
        QCOMPARE(test::wait(updates->next()), (QList<qint32> {4, 5}));
        QVERIFY(!updates->tryNext());

        // A burst leaves one list pending.
        for (int i = 0; i < 10000; ++i)
            Q_EMIT center.vdZopPIDChanged(&manager, {{u"pid"_qs, i}});
        QCOMPARE(updates->pending(), 1);
        QCOMPARE(*updates->tryNext(), QList<qint32> {9999});

        // Two streams, two subscriptions; dropping one removes only its own,
        // once, and the notices reach nobody for it.
        std::shared_ptr<meeting::PIDListStream> second = source.pidUpdates();
        QCOMPARE(source.liveSubscriptions(), 2);
        // Expiry after the reset proves that the source keeps no owning reference, which would
        // hold the subscription open.
        std::weak_ptr<meeting::PIDListStream> weakFirst = updates;
        updates.reset();
        QVERIFY(weakFirst.expired());
        QCOMPARE(source.liveSubscriptions(), 1);
        Q_EMIT center.vdZopPIDChanged(&manager, {{u"pid"_qs, 8}});
        QCOMPARE(*second->tryNext(), QList<qint32> {8});

        // Finishing the stream ends the subscription; dropping it later does
        // not remove anything twice.
        second->finish();
        // The count falls while the test still holds the stream.
        QCOMPARE(source.liveSubscriptions(), 0);
        Q_EMIT center.vdZopPIDChanged(&manager, {{u"pid"_qs, 9}});
        QVERIFY(!second->tryNext());
        second.reset();
        QCOMPARE(source.liveSubscriptions(), 0);
    }
};

// Without a GUI application, the thread of the QCoreApplication made here stands for the GUI
// thread.
QTEST_GUILESS_MAIN(TestZopAudioExclusionSource)
#include "tst_zop_audio_exclusion_source.moc"
