// Waits that an owner ends as it goes: a gate opened at once, a clock pause
// whose context goes first, and an event-stream loop stopped by its owner.
// Each runs its coroutine to its end before the owner has gone, with no
// event loop after it (as when the application quits), and only once.

#include "engine/streams/EventStreamClient.h"
#include "engine/streams/EventSubscriptionTask.h"
#include "platform/AsyncGate.h"
#include "platform/Clock.h"
#include "platform/ClockSleep.h"

#include "support/QueuedWork.h"

#include <QPointer>
#include <QTest>

#include <memory>
#include <optional>

using namespace vantor;
using platform::AsyncGate;
using platform::ClockSleep;
using platform::ManualClock;

namespace {

// What a waiting coroutine did; shared with it, so that it never writes into
// a finished test's frame.
struct Progress
{
    int resumes = 0;
    bool finished = false;
    bool guardWasEmpty = false;
    std::optional<bool> gotEvent;
};

QCoro::Task<> waitOn(std::shared_ptr<AsyncGate> gate, std::shared_ptr<Progress> progress)
{
    co_await *gate;
    ++progress->resumes;
    progress->finished = true;
}

QCoro::Task<> pause(ManualClock &clock, QPointer<QObject> owner, std::shared_ptr<Progress> progress)
{
    co_await ClockSleep(clock, 1000, owner.data(), ClockSleep::EndsWithContext);
    ++progress->resumes;
    progress->guardWasEmpty = !owner;
    progress->finished = true;
}

QCoro::Task<> readOne(std::shared_ptr<EventSubscriptionTask> task,
                      std::shared_ptr<Progress> progress)
{
    const std::optional<DaemonEvent> event = co_await EventSubscriptionTask::next(task);
    progress->gotEvent = event.has_value();
    task->finish(false);
    progress->finished = true;
}

} // namespace

class TestWaitsEndWithOwner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whether open() queued a resume first, openNow resumes the waiter before
    // it returns, once; the queued resume then does nothing.
    void gateOpenedNowResumesItsWaiterOnce_data()
    {
        QTest::addColumn<bool>("openedBefore");
        QTest::newRow("waiting") << false;
        QTest::newRow("resume already queued") << true;
    }
    void gateOpenedNowResumesItsWaiterOnce()
    {
        QFETCH(bool, openedBefore);
        auto gate = std::make_shared<AsyncGate>();
        auto progress = std::make_shared<Progress>();
        waitOn(gate, progress);
        QVERIFY(!progress->finished);
        if (openedBefore) {
            gate->open();
            QVERIFY(!progress->finished); // from the event loop, not inside open()
        }
        gate->openNow();
        QVERIFY(progress->finished);
        test::runQueuedWork();
        QCOMPARE(progress->resumes, 1);
    }

    // A plain open still resumes from the event loop only.
    void gateOpenResumesFromTheEventLoop()
    {
        auto gate = std::make_shared<AsyncGate>();
        auto progress = std::make_shared<Progress>();
        waitOn(gate, progress);
        gate->open();
        QVERIFY(!progress->finished);
        QTRY_VERIFY_WITH_TIMEOUT(progress->finished, 20000);
        gate->openNow();
        QCOMPARE(progress->resumes, 1);
    }

    // A pause whose context goes ends then, its guard already empty; one
    // whose time comes first ends then, and the context going later changes
    // nothing.
    void pauseEndsWhenItsContextGoes_data()
    {
        QTest::addColumn<bool>("contextGoesFirst");
        QTest::newRow("context goes first") << true;
        QTest::newRow("time runs out first") << false;
    }
    void pauseEndsWhenItsContextGoes()
    {
        QFETCH(bool, contextGoesFirst);
        ManualClock clock;
        auto *owner = new QObject;
        auto progress = std::make_shared<Progress>();
        pause(clock, owner, progress);
        QVERIFY(!progress->finished);
        if (contextGoesFirst) {
            delete owner;
            QVERIFY(progress->finished);
            QVERIFY(progress->guardWasEmpty);
            clock.advance(1000);
        } else {
            clock.advance(999);
            QVERIFY(!progress->finished);
            clock.advance(1);
            QVERIFY(progress->finished);
            QVERIFY(!progress->guardWasEmpty);
            delete owner;
        }
        QCOMPARE(progress->resumes, 1);
    }

    // An owner's stop ends the loop waiting for events before it returns;
    // a cancel ends it from the event loop.
    void subscriptionLoopEndsWithItsOwner_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stop") << true;
        QTest::newRow("cancel") << false;
    }
    void subscriptionLoopEndsWithItsOwner()
    {
        QFETCH(bool, stop);
        ManualClock clock;
        EventStreamClient client(QUrl(QStringLiteral("http://127.0.0.1:1")), QStringLiteral("test"),
                                 clock);
        QObject owner;
        auto task = EventSubscriptionTask::subscribe(client, &owner);
        auto progress = std::make_shared<Progress>();
        readOne(task, progress);
        QVERIFY(!progress->finished);
        if (stop) {
            task->stop();
            QVERIFY(progress->finished);
        } else {
            task->cancel();
            QVERIFY(!progress->finished);
            QTRY_VERIFY_WITH_TIMEOUT(progress->finished, 20000);
        }
        QCOMPARE(progress->gotEvent, std::optional<bool>(false));
        QVERIFY(task->isCancelled());
        QVERIFY(task->isFinished());
        // A later stop has nothing left to resume.
        task->stop();
        test::runQueuedWork();
    }
};

QTEST_GUILESS_MAIN(TestWaitsEndWithOwner)
#include "tst_waits_end_with_owner.moc"
