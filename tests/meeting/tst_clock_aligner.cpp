/*
 * Checks how the clocks of two recorded tracks are compared: the drift of each against host time
 * in parts per million, the offset between their starts, and whether the drift calls for
 * resampling. The clock helper builds a valid track, and tests change single fields of it to reach
 * a threshold or an error. Valid input goes through driftPPM or align and is compared by value;
 * invalid input must end in a ClockAlignmentError with an exact message. The failure rows also fix
 * the order of some checks, so reordering them in align can break a test.
 */
#include "meeting/recording/ClockAligner.h"

#include <QTest>

#include <limits>

using namespace vantor::meeting;

namespace {

// At this rate the 240000000 ticks of a test clock are 10 s, in which an exact 48 kHz track counts
// 480000 frames.
constexpr double ticksPerSecond = 24000000;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A clock spanning 10 s of host time (240000000 ticks) from `firstHostTime`.
TrackClock clock(TrackSource source, qint64 sampleSpan, quint64 firstHostTime = 1000000,
                 double sampleRate = 48000)
{
    TrackClock c;
    c.source = source;
    c.sampleRate = sampleRate;
    c.firstHostTime = firstHostTime;
    c.lastHostTime = firstHostTime + 240000000;
    // A start other than 0 makes a calculation that uses the last sample time instead of the span
    // give a wrong drift.
    c.firstSampleTime = 4800;
    c.lastSampleTime = 4800 + sampleSpan;
    c.totalFrames = sampleSpan;
    return c;
}

} // namespace

class TestClockAligner : public QObject
{
    Q_OBJECT

private slots:
    void drift_data()
    {
        QTest::addColumn<qint64>("sampleSpan");
        QTest::addColumn<double>("ppm");
        // 48 frames too many in 480000 are 0.0001, or 100 ppm. In the last row 480 too few give
        // -1000 ppm.
        QTest::newRow("fast by 100 ppm") << qint64(480048) << 100.0;
        QTest::newRow("exact") << qint64(480000) << 0.0;
        QTest::newRow("slow by 1000 ppm") << qint64(479520) << -1000.0;
    }
    void drift()
    {
        QFETCH(qint64, sampleSpan);
        QFETCH(double, ppm);
        const double measured =
                ClockAligner::driftPPM(clock(TrackSource::mic, sampleSpan), ticksPerSecond);
        // The drift comes from floating-point division, so a small absolute error is allowed.
        QVERIFY2(qAbs(measured - ppm) < 1e-6, qPrintable(QString::number(measured)));
    }

    void align()
    {
        // The system track started 0.25 s (6000000 ticks) before the microphone.
        const ClockAlignment alignment =
                ClockAligner::align(clock(TrackSource::mic, 480048, 10000000),
                                    clock(TrackSource::system, 480000, 4000000), ticksPerSecond);
        QVERIFY(qAbs(alignment.micPPM - 100) < 1e-6);
        // A comparison with 0.0 tolerates no rounding, so an exact clock must give exactly zero.
        QCOMPARE(alignment.systemPPM, 0.0);
        // The offset is the system start minus the microphone start: (4000000 - 10000000) /
        // 24000000 = -0.25. Host times are unsigned, so the negative direction needs its own
        // check.
        QCOMPARE(alignment.interTrackOffsetSeconds, -0.25);
        // The microphone's 100 ppm is enough, even though the system track is exact.
        QVERIFY(alignment.resampleRequired);

        const ClockAlignment later =
                ClockAligner::align(clock(TrackSource::mic, 480000, 4000000),
                                    clock(TrackSource::system, 480000, 10000000), ticksPerSecond);
        QCOMPARE(later.interTrackOffsetSeconds, 0.25);
        // An offset between the starts does not by itself ask for resampling.
        QVERIFY(!later.resampleRequired);
    }

    // Host ticks of 1e10 make a span of 480000 + k frames drift by k / 0.48 ppm,
    // so the threshold can be met exactly.
    void resampleThreshold_data()
    {
        QTest::addColumn<double>("micPPM");
        QTest::addColumn<double>("systemPPM");
        QTest::addColumn<bool>("required");
        // The limit is 1 ppm in either direction on either track, and the limit itself counts.
        QTest::newRow("+0.99") << 0.99 << 0.0 << false;
        QTest::newRow("-0.99") << 0.0 << -0.99 << false;
        QTest::newRow("-1.0") << -1.0 << 0.0 << true;
        QTest::newRow("+1.0 system") << 0.0 << 1.0 << true;
    }
    void resampleThreshold()
    {
        QFETCH(double, micPPM);
        QFETCH(double, systemPPM);
        QFETCH(bool, required);
        // 1e6 seconds of host time at 48 kHz: every frame is 1/48 ppm.
        const auto drifting = [](TrackSource source, double ppm) {
            TrackClock c = clock(source, 0);
            c.lastHostTime = c.firstHostTime + 1000000000000ull;
            // 1000000 s at 48 kHz are 48000000000 frames, so 1 ppm is 48000 of them and 0.99 ppm
            // adds 47520. Whole frames can therefore hit every drift in the table.
            c.lastSampleTime = c.firstSampleTime + 48000000000 + qint64(ppm * 48000);
            return c;
        };
        const ClockAlignment alignment = ClockAligner::align(
                drifting(TrackSource::mic, micPPM), drifting(TrackSource::system, systemPPM), 1e6);
        QVERIFY(qAbs(alignment.micPPM - micPPM) < 1e-9);
        QVERIFY(qAbs(alignment.systemPPM - systemPPM) < 1e-9);
        QCOMPARE(alignment.resampleRequired, required);
    }

    void failures_data()
    {
        QTest::addColumn<TrackClock>("mic");
        QTest::addColumn<TrackClock>("system");
        QTest::addColumn<double>("ticks");
        QTest::addColumn<QString>("error");
        const TrackClock mic = clock(TrackSource::mic, 480000);
        const TrackClock system = clock(TrackSource::system, 480000);
        // The microphone argument here also has the wrong source and a sample time that stands
        // still. The expected error shows that the tick rate is checked before either clock.
        for (double ticks : {0.0, -1.0, notANumber, inf}) {
            QTest::addRow("ticks %g", ticks) << clock(TrackSource::system, 0) << system << ticks
                                             << u"invalidHostTicksPerSecond"_qs;
        }
        QTest::newRow("system clock as mic")
                << system << system << ticksPerSecond
                << u"unexpectedTrackSource(expected: mic, actual: system)"_qs;
        QTest::newRow("mic clock as system")
                << mic << mic << ticksPerSecond
                << u"unexpectedTrackSource(expected: system, actual: mic)"_qs;
        for (double rate : {notANumber, 0.0, -48000.0, inf}) {
            // The microphone clock stays valid, so the message has to name the system track.
            TrackClock bad = system;
            bad.sampleRate = rate;
            QTest::addRow("system rate %g", rate)
                    << mic << bad << ticksPerSecond << u"invalidSampleRate(track: system)"_qs;
        }
        TrackClock sameHostTime = mic;
        sameHostTime.lastHostTime = sameHostTime.firstHostTime;
        QTest::newRow("host time stands still") << sameHostTime << system << ticksPerSecond
                                                << u"nonIncreasingHostTime(track: mic)"_qs;
        TrackClock backwards = system;
        backwards.lastSampleTime = backwards.firstSampleTime;
        QTest::newRow("sample time stands still") << mic << backwards << ticksPerSecond
                                                  << u"nonIncreasingSampleTime(track: system)"_qs;
        TrackClock huge = mic;
        // From the smallest 64-bit value to 1 is 2^63 + 1 frames, more than a signed 64-bit span
        // can hold.
        huge.firstSampleTime = std::numeric_limits<qint64>::min();
        huge.lastSampleTime = 1;
        QTest::newRow("span beyond 64 bits")
                << huge << system << ticksPerSecond << u"arithmeticOverflow(track: mic)"_qs;
        TrackClock subnormal = mic;
        // The smallest positive double passes as a finite rate above zero, but dividing by it
        // gives infinity, which has to be caught in the result.
        subnormal.sampleRate = 5e-324;
        QTest::newRow("subnormal rate overflows the drift")
                << subnormal << system << ticksPerSecond << u"nonFiniteCalculation(track: mic)"_qs;
        // Both clocks are bad here, and only the microphone's error is reported.
        QTest::newRow("microphone checked first") << sameHostTime << backwards << ticksPerSecond
                                                  << u"nonIncreasingHostTime(track: mic)"_qs;
    }
    void failures()
    {
        QFETCH(TrackClock, mic);
        QFETCH(TrackClock, system);
        QFETCH(double, ticks);
        QFETCH(QString, error);
        try {
            ClockAligner::align(mic, system, ticks);
            QFAIL("aligned");
        } catch (const ClockAlignmentError &e) {
            QCOMPARE(e.message(), error);
        }
    }
};

// No window is involved, so the test also runs without a display.
QTEST_GUILESS_MAIN(TestClockAligner)
#include "tst_clock_aligner.moc"
