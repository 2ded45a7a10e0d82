/*
 * Checks three pieces of capture bookkeeping: a bounded queue that hands elements and one closing
 * event to a consumer, a ledger that turns sequence numbers and sample times into recorded gaps,
 * and a policy that judges a list of gaps. Queue tests push through tryEnqueue and read back
 * through drain, whose strings compare in order. Ledger tests feed metadata made by chunk and
 * expect refusals as CaptureAccountingError. A slot ending in _data supplies the rows that the
 * slot of the same name fetches. No test shares a queue or ledger with another.
 */
#include "meeting/recording/BoundedAudioQueue.h"
#include "meeting/recording/CaptureAccounting.h"

#include <QTest>

#include <limits>
#include <memory>
#include <thread>

using namespace vantor::meeting;

namespace {

using IntQueue = BoundedAudioQueue<std::unique_ptr<int>, QString>;

// The boxed element is move-only, so a queue that copied elements would not compile with these
// tests.
std::unique_ptr<int> boxed(int value)
{
    return std::make_unique<int>(value);
}

// Drains `count` events and names them: "1", "2", "finish:done".
QStringList drain(IntQueue &queue, int count)
{
    // Asks for exactly `count` events, and nextEvent waits while the queue is empty. A caller that
    // asks for more events than will arrive hangs instead of failing.
    QStringList out;
    for (int i = 0; i < count; ++i) {
        auto event = queue.nextEvent();
        if (event.eventCase() == IntQueue::Event::Case::finish)
            out.append(u"finish:"_qs + event.payload());
        else
            out.append(QString::number(*event.element()));
    }
    return out;
}

// The defaults give the common case, a 480-frame microphone chunk without a gap reason. The third
// field is 0 in every chunk made here.
AudioChunkMeta chunk(quint64 sequence, qint64 sampleTime, qint64 frames = 480,
                     std::optional<CaptureGapReason> reason = std::nullopt,
                     TrackSource track = TrackSource::mic)
{
    return AudioChunkMeta {track, sequence, 0, sampleTime, frames, reason};
}

constexpr qint64 maxInt64 = std::numeric_limits<qint64>::max();
constexpr quint64 maxUInt64 = std::numeric_limits<quint64>::max();

} // namespace

class TestCaptureAccounting : public QObject
{
    Q_OBJECT

private slots:
    // ---- queue

    void ringWrapsAround()
    {
        // Two slots and a budget far above the weights used, so only the slot count can cause a
        // refusal here.
        IntQueue queue(2, 100);
        QVERIFY(queue.tryEnqueue(boxed(1), 1));
        QVERIFY(queue.tryEnqueue(boxed(2), 1));
        // A named pointer, so that the same element can be offered twice: refused while 1 and 2
        // hold both slots, taken once 1 has left.
        auto third = boxed(3);
        QVERIFY(!queue.tryEnqueue(std::move(third), 1));
        QVERIFY(third); // a refused element stays with the producer
        QCOMPARE(drain(queue, 1), QStringList {u"1"_qs});
        QVERIFY(queue.tryEnqueue(std::move(third), 1));
        QVERIFY(!queue.tryEnqueue(boxed(4), 1));
        // Arrival order holds although 3 went in after a slot was freed.
        QCOMPARE(drain(queue, 2), (QStringList {u"2"_qs, u"3"_qs}));
        QCOMPARE(queue.count(), 0);
    }

    void weightBudget()
    {
        // Eight slots are more than this test fills, so each refusal comes from the budget of 10.
        IntQueue queue(8, 10);
        QVERIFY(!queue.tryEnqueue(boxed(1), 11)); // alone over the budget
        QVERIFY(queue.tryEnqueue(boxed(2), 6));
        // 6 is already held, and 6 + 5 = 11 is one over the budget.
        QVERIFY(!queue.tryEnqueue(boxed(3), 5));
        QVERIFY(queue.tryEnqueue(boxed(4), 4)); // fills the budget exactly
        QCOMPARE(queue.weight(), 10);
        QVERIFY(queue.tryEnqueue(boxed(5), 0));         // weightless still fits
        QVERIFY(!queue.tryEnqueue(boxed(6), maxInt64)); // the sum would overflow
        QCOMPARE(drain(queue, 1), QStringList {u"2"_qs});
        // Taking out element 2 gives back its weight of 6, which leaves 4 + 0.
        QCOMPARE(queue.weight(), 4);
    }

    void finishComesOnceAfterEveryElement()
    {
        IntQueue queue(4, 100);
        for (int i = 1; i <= 3; ++i)
            QVERIFY(queue.tryEnqueue(boxed(i), 1));
        queue.requestFinish(u"done"_qs);
        // The first payload wins: the drained finish below still says "done".
        queue.requestFinish(u"other"_qs);
        QVERIFY(!queue.tryEnqueue(boxed(9), 1));
        QCOMPARE(drain(queue, 4), (QStringList {u"1"_qs, u"2"_qs, u"3"_qs, u"finish:done"_qs}));

        // With nothing queued, the finish is the very first event, and the queue is closed to
        // elements before it has been read.
        IntQueue empty(4, 100);
        empty.requestFinish(u"now"_qs);
        QVERIFY(!empty.tryEnqueue(boxed(1), 1));
        QCOMPARE(drain(empty, 1), QStringList {u"finish:now"_qs});
    }

    // A consumer waiting on an empty queue wakes for each element and for
    // the finish, with producers on other threads.
    void consumerWakesAcrossThreads()
    {
        // There are fewer slots than the 2000 elements, so a producer can find the queue full and
        // has to retry.
        IntQueue queue(1024, 1 << 20);
        QStringList received;
        // 1000 elements from each producer plus the finish make 2001 events.
        std::thread consumer([&] { received = drain(queue, 2001); });
        // Each retry boxes a new value, because the refused temporary dies with the loop
        // condition.
        std::thread a([&] {
            for (int i = 0; i < 1000; ++i)
                while (!queue.tryEnqueue(boxed(1), 1))
                    std::this_thread::yield();
        });
        std::thread b([&] {
            for (int i = 0; i < 1000; ++i)
                while (!queue.tryEnqueue(boxed(2), 1))
                    std::this_thread::yield();
        });
        // Both producers must be done before the finish is requested. A finished queue refuses
        // elements, so a producer still at work would retry forever.
        a.join();
        b.join();
        queue.requestFinish(u"end"_qs);
        // The list has no lock of its own; joining the consumer is what makes it readable on this
        // thread.
        consumer.join();
        QCOMPARE(received.size(), 2001);
        QCOMPARE(received.last(), u"finish:end"_qs);
        // The two producers interleave freely, so only the totals are checked, not the order.
        QCOMPARE(received.count(u"1"_qs), 1000);
        QCOMPARE(received.count(u"2"_qs), 1000);
    }

    // ---- ledger

    void ledgerRecordsHoles()
    {
        // The ledger starts out expecting sequence 0 at sample time 1000. The first chunk meets
        // both and moves the expectation to sequence 1 at 1480.
        GapLedger ledger(TrackSource::mic, 0, 1000);
        ledger.accept(chunk(0, 1000));
        QVERIFY(ledger.gaps().isEmpty());
        // Sequence 1 is missing and the start is 1960 instead of 1480, which makes a hole of 480
        // frames. Without a reason on the chunk the hole counts as capture loss.
        ledger.accept(chunk(2, 1960));
        QCOMPARE(ledger.gaps(),
                 (QList<Gap> {{TrackSource::mic, 1480, 480, CaptureGapReason::captureLoss}}));
        QCOMPARE(ledger.droppedFrames(), 480);
        QCOMPARE(ledger.acceptedFrames(), 960);
        // This is the start of the newest chunk, not its end at 2440.
        QCOMPARE(ledger.lastSampleTime(), 1960);
        // A later start across a route change: silence, not loss.
        ledger.accept(chunk(3, 3000, 480, CaptureGapReason::routeTransition));
        // The hole runs from 2440 to 3000, so 560 frames. Dropped frames add up over both reasons:
        // 480 + 560 = 1040.
        QCOMPARE(ledger.gaps().last(),
                 (Gap {TrackSource::mic, 2440, 560, CaptureGapReason::routeTransition}));
        QCOMPARE(ledger.droppedFrames(), 1040);
        QVERIFY(!DropPolicy::isUsable(ledger.gaps()));
        // Without the first gap only the route change remains, and that alone does not spoil a
        // recording.
        QVERIFY(DropPolicy::isUsable(ledger.gaps().mid(1)));
    }

    void ledgerRefusals_data()
    {
        QTest::addColumn<qint64>("expectedSampleTime");
        QTest::addColumn<AudioChunkMeta>("meta");
        QTest::addColumn<QString>("error");
        // The ledger expects sequence 5 at `expectedSampleTime`.
        QTest::newRow("other track")
                << qint64(2400) << chunk(5, 2400, 480, std::nullopt, TrackSource::system)
                << u"trackMismatch(expected: mic, actual: system)"_qs;
        // Sequence and sample time are as expected in both frame-length rows, so the length alone
        // is refused.
        QTest::newRow("no frames")
                << qint64(2400) << chunk(5, 2400, 0) << u"invalidFrameLength(0)"_qs;
        QTest::newRow("negative frames")
                << qint64(2400) << chunk(5, 2400, -3) << u"invalidFrameLength(-3)"_qs;
        QTest::newRow("old sequence") << qint64(2400) << chunk(3, 2400)
                                      << u"outOfOrderSequence(expectedAtLeast: 5, actual: 3)"_qs;
        // One frame before the expected time is already a step back.
        QTest::newRow("regressed")
                << qint64(2400) << chunk(5, 2399)
                << u"sampleTimeRegressed(expectedAtLeast: 2400, actual: 2399)"_qs;
        // Sequences 5 and 6 are missing, yet the sample time has not moved, so there is no length
        // to record for the hole.
        QTest::newRow("missing chunks, no time")
                << qint64(2400) << chunk(7, 2400)
                << u"unrecoverableSequenceGap(expected: 5, actual: 7)"_qs;
        // The start fits, but maxInt64 - 10 + 11 is one past the largest value.
        QTest::newRow("end overflows")
                << qint64(2400) << chunk(5, maxInt64 - 10, 11) << u"arithmeticOverflow"_qs;
        // No sequence can follow the largest one. The later sample time leaves a 480-frame hole,
        // so the row does not stop at the missing-time error instead.
        QTest::newRow("last sequence")
                << qint64(2400) << chunk(maxUInt64, 2880) << u"arithmeticOverflow"_qs;
        // The chunk's end is exactly maxInt64 and still fits. The distance from -maxInt64 to its
        // start does not, so the hole's length is what overflows.
        QTest::newRow("hole beyond 64 bits")
                << -maxInt64 << chunk(6, maxInt64 - 480, 480) << u"arithmeticOverflow"_qs;
    }
    void ledgerRefusals()
    {
        QFETCH(qint64, expectedSampleTime);
        QFETCH(AudioChunkMeta, meta);
        QFETCH(QString, error);
        GapLedger ledger(TrackSource::mic, 5, expectedSampleTime);
        try {
            ledger.accept(meta);
            // QFAIL records the failure and returns, so the state checks below run only after a
            // refusal.
            QFAIL("accepted");
        } catch (const CaptureAccountingError &e) {
            QCOMPARE(e.message(), error);
        }
        // A refusal leaves the ledger as it was.
        QVERIFY(ledger.gaps().isEmpty());
        // A ledger that moved its expectation before it had checked everything would fail here,
        // and would lose the next good chunk.
        QCOMPARE(ledger.expectedNextSequence(), quint64(5));
        QCOMPARE(ledger.expectedNextSampleTime(), expectedSampleTime);
        QCOMPARE(ledger.acceptedFrames(), 0);
        QCOMPARE(ledger.droppedFrames(), 0);
        QCOMPARE(ledger.lastSampleTime(), std::nullopt);
        // And still takes the chunk it expects.
        ledger.accept(chunk(5, expectedSampleTime));
        QCOMPARE(ledger.acceptedFrames(), 480);
    }

    void ledgerFinish_data()
    {
        // The final sequence is exclusive: after chunks 0 and 1 a complete recording ends with 2.
        // An empty error means that the finish must succeed.
        QTest::addColumn<quint64>("finalSequence");
        QTest::addColumn<qint64>("finalSampleTime");
        QTest::addColumn<QString>("error");
        QTest::addColumn<qint64>("trailingFrames");
        // Expecting sequence 2 at sample time 960.
        QTest::newRow("exactly at the end") << quint64(2) << qint64(960) << QString() << qint64(0);
        QTest::newRow("trailing gap") << quint64(2) << qint64(1920) << QString() << qint64(960);
        // Sequences 2 and 3 never arrived. They become one gap of 1920 - 960 = 960 frames.
        QTest::newRow("dropped tail") << quint64(4) << qint64(1920) << QString() << qint64(960);
        QTest::newRow("sequence behind")
                << quint64(1) << qint64(960)
                << u"outOfOrderSequence(expectedAtLeast: 2, actual: 1)"_qs << qint64(0);
        QTest::newRow("end before audio")
                << quint64(2) << qint64(959)
                << u"sampleTimeRegressed(expectedAtLeast: 960, actual: 959)"_qs << qint64(0);
        QTest::newRow("dropped tail, no time")
                << quint64(3) << qint64(960)
                << u"unrecoverableSequenceGap(expected: 2, actual: 3)"_qs << qint64(0);
    }
    void ledgerFinish()
    {
        QFETCH(quint64, finalSequence);
        QFETCH(qint64, finalSampleTime);
        QFETCH(QString, error);
        QFETCH(qint64, trailingFrames);
        GapLedger ledger(TrackSource::system, 0, 0);
        ledger.accept(chunk(0, 0, 480, std::nullopt, TrackSource::system));
        ledger.accept(chunk(1, 480, 480, std::nullopt, TrackSource::system));
        try {
            ledger.finish(finalSequence, finalSampleTime, CaptureGapReason::routeTransition);
            // Getting past finish in a row that names an error is a failure.
            QVERIFY2(error.isEmpty(), "finished");
        } catch (const CaptureAccountingError &e) {
            // A refused finish leaves the ledger open, and the checks for a finished one do not
            // apply.
            QCOMPARE(e.message(), error);
            QVERIFY(!ledger.isFinished());
            return;
        }
        QVERIFY(ledger.isFinished());
        if (trailingFrames == 0) {
            QVERIFY(ledger.gaps().isEmpty());
        } else {
            // The gap starts where the accepted audio ended and carries the reason given to
            // finish.
            QCOMPARE(ledger.gaps(),
                     (QList<Gap> {{TrackSource::system, 960, trailingFrames,
                                   CaptureGapReason::routeTransition}}));
        }
        // The chunk offered in the first round has just the sequence and time the ledger ended on,
        // so only its finished state can be the cause of the refusal. The second round repeats the
        // finish.
        for (auto call : {0, 1}) {
            try {
                if (call == 0)
                    ledger.accept(chunk(finalSequence, finalSampleTime, 480, std::nullopt,
                                        TrackSource::system));
                else
                    ledger.finish(finalSequence, finalSampleTime, CaptureGapReason::captureLoss);
                QFAIL("accepted after finish");
            } catch (const CaptureAccountingError &e) {
                QCOMPARE(e.errorCase(), CaptureAccountingError::Case::alreadyFinished);
            }
        }
    }

    void dropPolicy_data()
    {
        QTest::addColumn<QList<Gap>>("gaps");
        QTest::addColumn<bool>("usable");
        const auto gap = [](qint64 frames, CaptureGapReason reason) {
            return Gap {TrackSource::mic, 0, frames, reason};
        };
        QTest::newRow("none") << QList<Gap>() << true;
        // A loss of zero frames loses nothing, while the next row shows that a single frame is
        // enough.
        QTest::newRow("empty loss") << QList<Gap> {gap(0, CaptureGapReason::captureLoss)} << true;
        QTest::newRow("one lost frame")
                << QList<Gap> {gap(1, CaptureGapReason::captureLoss)} << false;
        // Length does not matter for route changes: 4800 + 96000 frames are still usable.
        QTest::newRow("route changes") << QList<Gap> {gap(4800, CaptureGapReason::routeTransition),
                                                      gap(96000, CaptureGapReason::routeTransition)}
                                       << true;
        // One loss decides the verdict, however much of the rest is route change.
        QTest::newRow("route and loss") << QList<Gap> {gap(4800, CaptureGapReason::routeTransition),
                                                       gap(2, CaptureGapReason::captureLoss)}
                                        << false;
    }
    void dropPolicy()
    {
        QFETCH(QList<Gap>, gaps);
        QFETCH(bool, usable);
        QCOMPARE(DropPolicy::isUsable(gaps), usable);
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestCaptureAccounting)
#include "tst_capture_accounting.moc"
