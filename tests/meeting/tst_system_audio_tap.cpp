// The system-audio route's pieces: the output route guard, the mixer of the
// tapped inputs (sum, zeros where short, four fragments at most) and the IO
// cycles (counted logs, silence for empty cycles, timestamps, no sink).
#include "meeting/capture/SystemAudioTap.h"

#include <QMutex>
#include <QtTest>

using namespace vantor;
using namespace vantor::meeting;

namespace {

// Qt takes a plain function as message handler, which cannot carry a pointer to the test, so the
// lines are kept in a static list. It outlives each test and has to be cleared between them.
QStringList &tapLines()
{
    static QStringList lines;
    return lines;
}

// Keeps the route's own lines. While this handler is installed, other messages are dropped and not
// printed.
void collectTapLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(u"systap:"))
        tapLines() << message;
}

// Copies what it is given, one entry in both lists per append(), so stamps.at(n) belongs to
// buffers.at(n). An invalid time stamp is kept as an empty entry to preserve that match.
struct CollectingSink final : RecordingSink
{
    QList<QList<float>> buffers;
    QList<std::optional<CaptureTimestamp>> stamps;

    QCoro::Task<> prepare(PCMFormat) override { co_return; }
    void markRouteTransition(quint64) override { }
    void updateFormat(const PCMFormat &) override { }
    void append(const PCMBuffer &buffer, std::optional<CaptureTimestamp> timestamp) override
    {
        // Reads channel 0 alone, which is all there is in the mono format used here.
        buffers.append(QList<float>(buffer.data(0), buffer.data(0) + buffer.frameLength()));
        stamps.append(timestamp);
    }
    void recordFailure(const TrackRecordingFailure &) override { }
};

const PCMFormat mono48k {48000, 1, false};

// Marks both sample time and host time as valid. The host time is the same for every stamp; tests
// tell cycles apart by sample time.
AudioTimeStamp validStamp(double sampleTime)
{
    return {sampleTime, 1000, AudioTimeStamp::sampleTimeValid | AudioTimeStamp::hostTimeValid};
}

} // namespace

// Drives the route's parts directly, with no sound server: cycles are handed to the IO context by
// hand, and the results are read from the collecting sink and from the captured log lines.
class TestSystemAudioTap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tapLines().clear();
        qInstallMessageHandler(collectTapLine);
    }
    // A null handler brings Qt's default one back, so messages between tests are printed again.
    void cleanup() { qInstallMessageHandler(nullptr); }

    // The guard compares with the output it was armed with and reports a difference once; after
    // that it stays quiet until it is armed again.
    void routeGuard()
    {
        SystemOutputRouteGuard guard;
        QVERIFY(!guard.detectChange(u"out2"_qs)); // not armed
        guard.arm(u"out1"_qs);
        QVERIFY(!guard.detectChange(u"out1"_qs));
        const auto change = guard.detectChange(u"out2"_qs);
        QVERIFY(change);
        QCOMPARE(change->first, std::optional(u"out1"_qs));
        QCOMPARE(change->second, std::optional(u"out2"_qs));
        QVERIFY(!guard.detectChange(u"out3"_qs)); // only the first change
        guard.arm(u"out1"_qs);
        // Losing the output altogether counts as a change, with an empty new value.
        const auto gone = guard.detectChange(std::nullopt);
        QVERIFY(gone);
        QCOMPARE(gone->first, std::optional(u"out1"_qs));
        QCOMPARE(gone->second, std::nullopt);
        guard.clear();
        QVERIFY(!guard.detectChange(std::nullopt));
    }

    // The mixer is made for fragments of 4 samples and at most 2 inputs, and the steps build on
    // each other: what one cycle leaves queued is what the next one plays.
    void mixer()
    {
        SystemTapMixer mixer(4, 2);
        float out[4];
        QVERIFY(!mixer.mixCycle(out)); // no input: no payload
        const int a = *mixer.addInput();
        const int b = *mixer.addInput();
        QVERIFY(!mixer.addInput()); // bounded
        const float one[] = {1, 1, 1, 1, 1, 1};
        const float two[] = {2, 2};
        mixer.write(a, one, 6);
        mixer.write(b, two, 2);
        QVERIFY(mixer.mixCycle(out));
        // Input a gives 1, 1, 1, 1 and input b 2, 2 and then zeros, so the sum is 3, 3, 1, 1. Two
        // samples of a stay queued for the next cycle.
        QCOMPARE(QList<float>(out, out + 4), (QList<float> {3, 3, 1, 1}));
        QVERIFY(mixer.mixCycle(out));
        QCOMPARE(QList<float>(out, out + 4), (QList<float> {1, 1, 0, 0}));

        // Beyond four fragments the oldest samples go.
        std::vector<float> ramp(4 * 6);
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = float(i);
        mixer.write(a, ramp.data(), quint32(ramp.size()));
        mixer.mixCycle(out);
        // Both inputs were used up before the ramp of 0 to 23 was written. Four fragments hold 16
        // samples, so the first 8 are dropped and the mix starts at 8.
        QCOMPARE(out[0], 8.0f);
        // A removed input's slot is free again and starts empty.
        mixer.removeInput(a);
        // Twelve ramp samples were still queued when the input was removed; if the slot kept them,
        // the next cycle would not be silent.
        QCOMPARE(*mixer.addInput(), a);
        mixer.mixCycle(out);
        QCOMPARE(QList<float>(out, out + 4), (QList<float> {0, 0, 0, 0}));
    }

    // Reads of any size make cycles of one fragment, timed at their first
    // frame; a cycle that began in a read without a host time has none.
    void cycleClock_data()
    {
        QTest::addColumn<QList<quint32>>("reads");
        QTest::addColumn<QList<bool>>("timed");
        QTest::addColumn<QList<qint64>>("sampleTimes");
        // Host times are written as milliseconds after the base, with -1 for a cycle that has
        // none.
        QTest::addColumn<QList<qint64>>("hostTimes");
        // Fragment 4 frames at 1 kHz (1 ms a frame); read i starts at host
        // time 1'000'000'000 + its first frame's ms, and is timed when flagged.
        QTest::newRow("whole fragments") << QList<quint32> {4, 4} << QList<bool> {true, true}
                                         << QList<qint64> {0, 4} << QList<qint64> {0, 4};
        // 14 frames are three cycles of 4; the remaining 2 wait for another read and report
        // nothing.
        QTest::newRow("one read, three cycles and a rest")
                << QList<quint32> {14} << QList<bool> {true} << QList<qint64> {0, 4, 8}
                << QList<qint64> {0, 4, 8};
        // The second cycle begins at frame 4, one frame into the read that starts at 3 ms, so its
        // host time is 3 + 1 = 4 ms.
        QTest::newRow("small reads") << QList<quint32> {3, 3, 3} << QList<bool> {true, true, true}
                                     << QList<qint64> {0, 4} << QList<qint64> {0, 4};
        // The first cycle is made of two reads and the second of them is timed, but the cycle
        // began in the untimed one and stays without a host time.
        QTest::newRow("untimed first read")
                << QList<quint32> {2, 2, 4} << QList<bool> {false, true, true}
                << QList<qint64> {0, 4} << QList<qint64> {-1, 4};
        QTest::newRow("nothing") << QList<quint32> {} << QList<bool> {} << QList<qint64> {}
                                 << QList<qint64> {};
    }
    void cycleClock()
    {
        QFETCH(QList<quint32>, reads);
        QFETCH(QList<bool>, timed);
        QFETCH(QList<qint64>, sampleTimes);
        QFETCH(QList<qint64>, hostTimes);
        constexpr quint64 base = 1'000'000'000;
        SystemTapCycleClock clock(4, 1000);
        QList<qint64> samples;
        QList<qint64> hosts;
        qint64 at = 0;
        for (qsizetype i = 0; i < reads.size(); ++i) {
            const std::optional<quint64> host = timed[i]
                    ? std::optional<quint64>(base + quint64(at) * 1'000'000)
                    : std::nullopt;
            // One read may complete no cycle, one or several, so the callback collects however
            // many come.
            clock.advance(reads[i], host, at, [&](const SystemTapCycleClock::Cycle &cycle) {
                samples << cycle.sampleTime;
                hosts << (cycle.hostTime ? qint64((*cycle.hostTime - base) / 1'000'000) : -1);
            });
            at += reads[i];
        }
        QCOMPARE(samples, sampleTimes);
        QCOMPARE(hosts, hostTimes);
    }

    void ioCycles()
    {
        auto sink = std::make_shared<CollectingSink>();
        SystemTapIOContext context(mono48k, 1024, sink);
        std::vector<float> tone(1024, 0.25f);
        for (int n = 1; n <= 201; ++n)
            context.handleCycle(tone.data(), 1024, validStamp(1024.0 * (n - 1)));
        // The whole list is compared, so a line for any other cycle would fail. Going one past 200
        // shows that the 201st is silent again.
        QCOMPARE(tapLines(),
                 (QStringList {u"systap: first ioproc buffers=1"_qs, u"systap: ioproc #100"_qs,
                               u"systap: ioproc #200"_qs}));
        QCOMPARE(sink->buffers.size(), 201);
        QCOMPARE(sink->buffers.at(0).size(), 1024);
        // Cycle n is stamped 1024 × (n - 1), so the third, at index 2, has sample time 2048.
        QCOMPARE(sink->stamps.at(2)->sampleTime, 2048);

        // Invalid time-stamp flags: still appended, without a timestamp.
        context.handleCycle(tone.data(), 1024, AudioTimeStamp {0, 5, 0});
        QVERIFY(!sink->stamps.constLast());
    }

    void emptyCyclesRecordSilence()
    {
        auto sink = std::make_shared<CollectingSink>();
        // Both bindings share the sink, but the log is cleared for each. A count of one every time
        // shows that the line is written once per context, not once per process or per cycle.
        for (int binding = 0; binding < 2; ++binding) {
            tapLines().clear();
            SystemTapIOContext context(mono48k, 1024, sink);
            for (int n = 0; n < 3; ++n)
                context.handleCycle(nullptr, 0, validStamp(1024.0 * n));
            QCOMPARE(
                    tapLines().count(
                            u"systap: empty HAL payload; recording 1024 silence frames per callback"_qs),
                    1);
        }
        // Two bindings of three empty cycles each: every one has to deliver a buffer, or the
        // recorded track would become shorter than the time that passed.
        QCOMPARE(sink->buffers.size(), 6);
        for (const QList<float> &buffer : std::as_const(sink->buffers))
            QCOMPARE(buffer, QList<float>(1024, 0.0f));
    }

    void nothingToDeliver()
    {
        // No silence can be made without callback frames: one failure line.
        auto sink = std::make_shared<CollectingSink>();
        // The second argument sets how many silent frames stand in for an empty cycle; at 0 there
        // is nothing to build a buffer from.
        SystemTapIOContext context(mono48k, 0, sink);
        context.handleCycle(nullptr, 0, validStamp(0));
        context.handleCycle(nullptr, 0, validStamp(0));
        QCOMPARE(tapLines().count(u"systap: buffer create FAILED"_qs), 1);
        QVERIFY(sink->buffers.isEmpty());
        // No sink: buffers are dropped quietly.
        SystemTapIOContext unsunk(mono48k, 1024, nullptr);
        std::vector<float> tone(1024, 0.5f);
        unsunk.handleCycle(tone.data(), 1024, validStamp(0));
        // The cycle is counted even though no sink takes its buffer.
        QCOMPARE(unsunk.callbackCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSystemAudioTap)
#include "tst_system_audio_tap.moc"
