// The stereo timeline renderer over real track files: alignment, copies and
// drift resampling, start offsets, the stereo mix, and clean-up.

#include "MeetingTestSupport.h"
#include "meeting/recording/ClockAligner.h"
#include "meeting/sealing/StereoTimelineRenderer.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vantor::meeting;
using namespace vantor::meeting::test;

namespace {

// Default first host time of a track. Tests that need an offset add ticks to it: 500'000'000 more
// is expected back as 0.5 s. As it is not zero, an offset taken from one track's absolute time
// would show.
constexpr quint64 h0 = 7'000'000'000;

struct Rendered
{
    StereoRenderResult result;
    TrackFile file;
};

} // namespace

// Every test that renders follows one path: track() writes a file and builds its recording, the
// renderer writes output(), and the test reads that back. The folder lives as long as the test
// object and the file names are fixed, so tests rely on cleanup() to start from an empty folder.
class TestStereoTimelineRenderer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString path(const QString &name) const { return m_folder.filePath(name); }
    QUrl output() const { return QUrl::fromLocalFile(path(u"rendered.caf"_qs)); }

    // The file name follows from the source, so a second call for the same source overwrites the
    // first track. The clock is built from the same sample count as the file; a test that wants
    // the two to disagree must change one of them afterwards.
    TrackRecording track(TrackSource source, const std::vector<float> &samples,
                         quint64 firstHostTime = h0, double ppm = 0)
    {
        const QString file = path(wireString(source) + u".caf");
        writeMonoTrack(file, samples);
        return recordingOf(file, clockFor(source, qint64(samples.size()), firstHostTime, ppm));
    }

    // The renderer is passed by value, so a test can hand over one with an observer set. An error
    // is logged for its message and thrown on, because the file must not be read back after a
    // failed render.
    Rendered render(const TrackRecording &mic, const TrackRecording &system,
                    StereoTimelineRenderer renderer = {})
    {
        Rendered rendered;
        try {
            rendered.result = renderer.render(mic, system, output(), ticksPerSecond);
        } catch (const vantor::Error &e) {
            qWarning("render failed: %s", qPrintable(e.message()));
            throw;
        }
        rendered.file = readTrackFile(output().toLocalFile());
        return rendered;
    }

    // Only the two track files and, when rendering succeeded, the output.
    void verifyNoLeftovers(bool withOutput)
    {
        QStringList expected {u"mic.caf"_qs, u"system.caf"_qs};
        if (withOutput)
            expected.append(u"rendered.caf"_qs);
        // Lists compare position by position, so the expected names have to be in sorted order.
        expected.sort();
        // A failed QCOMPARE returns from this helper alone and the calling test runs on, so
        // callers make this their last step.
        QCOMPARE(filesIn(m_folder.path()), expected);
    }

    // Samples are interleaved with the microphone on the left: frame 3 has its left sample at
    // index 6 and its right one at 7. The index is not checked, so `frame` must lie within the
    // file.
    static float left(const TrackFile &file, qint64 frame)
    {
        return file.samples[size_t(2 * frame)];
    }
    static float right(const TrackFile &file, qint64 frame)
    {
        return file.samples[size_t(2 * frame + 1)];
    }

private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }
    // Runs after each test function and each data row, so a file found by verifyNoLeftovers() or
    // failures() comes from the current run.
    void cleanup()
    {
        for (const QString &name : filesIn(m_folder.path()))
            QFile::remove(path(name));
    }

    // Compares paths and touches no file. The output's suffix, if it has one, gives way to the
    // track name and ".render.caf", so both tracks get different names next to the output.
    // failures() searches for the ".render." part.
    void temporaryRenderNames()
    {
        QCOMPARE(StereoTimelineRenderer::temporaryRenderPath(
                         QUrl::fromLocalFile(u"/jobs/42/rendered.caf"_qs), TrackSource::mic),
                 u"/jobs/42/rendered.mic.render.caf"_qs);
        QCOMPARE(StereoTimelineRenderer::temporaryRenderPath(
                         QUrl::fromLocalFile(u"/jobs/42/rendered"_qs), TrackSource::system),
                 u"/jobs/42/rendered.system.render.caf"_qs);
    }

    // No drift, equal starts: copied sample for sample, the shorter track's
    // channel silent after its end.
    void equalStartsWithoutDrift()
    {
        // Two different tones and lengths, so swapped channels or a wrong total length would be
        // noticed.
        const std::vector<float> micSamples = sineSamples(48000, 440);
        const std::vector<float> systemSamples = sineSamples(24000, 660);
        const Rendered rendered = render(track(TrackSource::mic, micSamples),
                                         track(TrackSource::system, systemSamples));
        // The longer track sets the length: 48000 frames against 24000.
        QCOMPARE(rendered.result.frames, 48000);
        QCOMPARE(rendered.result.micPPM, 0.0);
        QVERIFY(!rendered.result.resampleRequired);
        QVERIFY(!rendered.result.resampleApplied);
        QCOMPARE(rendered.result.interTrackOffsetSeconds, 0.0);

        const TrackFile &file = rendered.file;
        QCOMPARE(file.info.channels, 2);
        QCOMPARE(file.info.samplerate, 48000);
        QCOMPARE(file.info.format, SF_FORMAT_CAF | SF_FORMAT_FLOAT);
        QCOMPARE(qint64(file.info.frames), 48000);
        // QCOMPARE allows floats a small relative error, which is nothing at all when zero is
        // expected, so the silent part has to be exactly 0.
        for (qint64 i = 0; i < 48000; ++i) {
            QCOMPARE(left(file, i), micSamples[size_t(i)]);
            QCOMPARE(right(file, i), i < 24000 ? systemSamples[size_t(i)] : 0.0f);
        }
        QVERIFY(isOwnerOnly(output().toLocalFile()));
        verifyNoLeftovers(true);
    }

    // The system track started 0.5 s later: it is delayed by 24000 frames.
    void laterTrackIsDelayed()
    {
        const std::vector<float> samples = sineSamples(48000);
        const Rendered rendered = render(track(TrackSource::mic, samples),
                                         track(TrackSource::system, samples, h0 + 500'000'000));
        QCOMPARE(rendered.result.interTrackOffsetSeconds, 0.5);
        // The delay of 0.5 s at 48 kHz is 24000 frames; with the 48000 frames of the track itself
        // that makes 72000.
        QCOMPARE(rendered.result.frames, 72000);
        // The first and the last frame of the silence before the system track.
        for (qint64 i : {0, 23999})
            QCOMPARE(right(rendered.file, i), 0.0f);
        // Sample n of the delayed track lands on frame 24000 + n. Sample 1 is checked because a
        // sine that starts at zero could not be told from silence at sample 0.
        QCOMPARE(right(rendered.file, 24001), samples[1]);
        QCOMPARE(right(rendered.file, 71999), samples[47999]);
        QCOMPARE(left(rendered.file, 47999), samples[47999]);
        QCOMPARE(left(rendered.file, 48000), 0.0f);
    }

    // Under 1 PPM a track is copied, never converted.
    void smallDriftIsCopied()
    {
        const std::vector<float> samples = sineSamples(48000);
        const Rendered rendered = render(track(TrackSource::mic, samples, h0, 0.5),
                                         track(TrackSource::system, samples));
        // Host times are whole ticks, and over about one second a single tick amounts to 0.001
        // PPM, hence a tolerance instead of equality.
        QVERIFY(qAbs(rendered.result.micPPM - 0.5) < 1e-3);
        QVERIFY(!rendered.result.resampleRequired);
        QVERIFY(!rendered.result.resampleApplied);
        // At 0.5 PPM this frame would have moved by about 0.006 of a frame if converted; a copy
        // keeps the sample as it was.
        QCOMPARE(left(rendered.file, 12345), samples[12345]);
    }

    // +100 PPM: the 480048 frames are taken as sampled at 48004.8 Hz and
    // become at most 480000 frames of the same tone at 48 kHz.
    void driftIsResampled()
    {
        // A 1 kHz tone as a device 100 PPM fast samples it.
        const std::vector<float> micSamples = sineSamples(480048, 1000, 0.5f, 48004.8);
        QList<quint32> blocks;
        StereoTimelineRenderer renderer;
        // render() works on a copy of the renderer, but the copied lambda still refers to this
        // `blocks`, so the sizes arrive here.
        renderer.readObserver = [&blocks](quint32 frames) { blocks.append(frames); };
        const Rendered rendered = render(track(TrackSource::mic, micSamples, h0, 100),
                                         track(TrackSource::system, sineSamples(48000)), renderer);
        QVERIFY(qAbs(rendered.result.micPPM - 100) < 1e-3);
        QVERIFY(rendered.result.resampleRequired);
        QVERIFY(rendered.result.resampleApplied);
        // 480048 × 48000 / 48004.8 is 480000, the upper limit. The lower one lets the converter
        // fall short by up to 99 frames. The system track has 48000 frames and does not affect the
        // length.
        QVERIFY2(rendered.result.frames <= 480000 && rendered.result.frames > 479900,
                 qPrintable(QString::number(rendered.result.frames)));
        // The tone is at 1 kHz on the 48 kHz timeline again.
        double worst = 0;
        // The outer 1000 frames are skipped, as a converter's filter lacks neighbouring input at
        // the ends. Without conversion the tone would be 24 frames, half a period, off by the
        // middle of the track, and the error would reach 1.0.
        for (qint64 i = 1000; i < rendered.result.frames - 1000; ++i)
            worst = std::max(
                    worst,
                    double(std::abs(
                            left(rendered.file, i)
                            - 0.5f * std::sin(2 * std::numbers::pi * 1000 * double(i) / 48000))));
        QVERIFY2(worst < 1e-3, qPrintable(QString::number(worst)));
        // all_of is true for an empty list, so the next check means something only if reads were
        // observed at all.
        QVERIFY(!blocks.isEmpty());
        QVERIFY(std::all_of(blocks.begin(), blocks.end(), [](quint32 b) { return b <= 4096; }));
        verifyNoLeftovers(true);
    }

    // The clocks are built from 480 samples before the files are emptied. A clock that does not
    // advance is an error of its own, as the "clock without progress" row shows, and would hide
    // the case meant here: a valid output with zero frames.
    void bothTracksEmpty()
    {
        // Clocks that moved, files that hold nothing.
        TrackRecording mic = track(TrackSource::mic, sineSamples(480));
        TrackRecording system = track(TrackSource::system, sineSamples(480));
        writeMonoTrack(mic.rawFileURL.toLocalFile(), {});
        writeMonoTrack(system.rawFileURL.toLocalFile(), {});
        const Rendered rendered = render(mic, system);
        QCOMPARE(rendered.result.frames, 0);
        QCOMPARE(rendered.file.info.frames, 0);
    }

    // Failures: the error, and neither the output nor a temporary render left.
    void failures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        // True in the rows whose fault lies in the recordings themselves (failure, order, clock):
        // the earlier render survives. False where the track file is at fault: by then the earlier
        // render is gone.
        QTest::addColumn<bool>("earlierOutputStays");
        QTest::newRow("two-channel track")
                << u"stereo system file"_qs << u"nonMonoInput(track: system)"_qs << false;
        QTest::newRow("failed track") << u"mic failure"_qs << u"failedTrack(track: mic)"_qs << true;
        QTest::newRow("swapped tracks")
                << u"swapped"_qs << u"unexpectedTrack(expected: mic, actual: system)"_qs << true;
        QTest::newRow("clock without progress")
                << u"still clock"_qs << u"nonIncreasingHostTime(track: mic)"_qs << true;
        // The error column is matched as a prefix, so this row can leave out whatever follows in
        // the message.
        QTest::newRow("missing track file") << u"no system file"_qs << u"Cannot open"_qs << false;
    }
    void failures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        QFETCH(bool, earlierOutputStays);
        writeMonoTrack(output().toLocalFile(), {0.25f}, 2); // an earlier render
        // Each row starts from two good tracks and then gets one fault. A fault name that matches
        // no branch leaves them intact, and the row fails because no error is raised.
        TrackRecording mic = track(TrackSource::mic, sineSamples(4800));
        TrackRecording system = track(TrackSource::system, sineSamples(4800));
        if (fault == u"stereo system file")
            writeMonoTrack(system.rawFileURL.toLocalFile(), sineSamples(4800), 2);
        else if (fault == u"mic failure")
            mic.failure = TrackRecordingFailure::noCapturedAudio();
        else if (fault == u"swapped")
            std::swap(mic, system);
        else if (fault == u"still clock")
            mic.clock.lastHostTime = mic.clock.firstHostTime;
        else if (fault == u"no system file")
            QFile::remove(system.rawFileURL.toLocalFile());

        QString message;
        try {
            // Called directly and not through render(), which would log the expected error and
            // throw it on.
            StereoTimelineRenderer().render(mic, system, output(), ticksPerSecond);
        } catch (const vantor::Error &e) {
            message = e.message();
        }
        // `message` stays empty when nothing was thrown, and an empty text does not start with the
        // expected error, so a render that succeeds fails here too.
        QVERIFY2(message.startsWith(error), qPrintable(message));
        QCOMPARE(QFile::exists(output().toLocalFile()), earlierOutputStays);
        const QStringList files = filesIn(m_folder.path());
        QVERIFY2(!files.join(u' ').contains(u".render."), qPrintable(files.join(u' ')));
    }
};

QTEST_GUILESS_MAIN(TestStereoTimelineRenderer)
#include "tst_stereo_timeline_renderer.moc"
