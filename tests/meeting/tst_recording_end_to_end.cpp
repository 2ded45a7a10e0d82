// Two track recorders fed from producer threads write real track files, read
// back with libsndfile; a meeting recorder stops, finishes and seals them,
// and ffprobe reads the sealed audio: no sound device involved.

#include "MeetingTestSupport.h"
#include "meeting/recording/HostTime.h"
#include "meeting/recording/RecordingJson.h"
#include "meeting/recording/RecordingRecords.h"
#include "meeting/recording/TrackRecorder.h"
#include "meeting/sealing/MeetingRecorder.h"
#include "support/WaitTask.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <set>
#include <thread>

using namespace vantor::meeting;
using namespace vantor::meeting::test;
using vantor::test::wait;

namespace {

using Clock = std::chrono::steady_clock;
// Must agree with produce(), which sends sampleRate / 100 frames per buffer: 480 at 48 kHz and 441
// at 44.1 kHz are both 10 ms. If the two differed, sample times and host times would run at
// different speeds.
constexpr auto bufferPeriod = std::chrono::milliseconds(10);

// Speech-like: a 180 Hz voice with harmonics in syllables of 4 Hz, with a
// pause every second half second.
float voice(double t)
{
    // Clamping the negative half of the sine makes each 250 ms cycle 125 ms of sound followed by
    // 125 ms of silence.
    const double syllable = std::max(0.0, std::sin(2 * std::numbers::pi * 4 * t));
    // Silences the last quarter of each second: t = 1.8 leaves 0.8, so the result is 0.
    const bool pause = std::fmod(t, 1.0) >= 0.75;
    double v = 0;
    for (int harmonic = 1; harmonic <= 4; ++harmonic)
        v += std::sin(2 * std::numbers::pi * 180 * harmonic * t) / harmonic;
    // The harmonics weigh 1, 1/2, 1/3 and 1/4, so v stays below 2.09 and the result below 0.63,
    // clear of clipping at 1.0.
    return pause ? 0.0f : float(0.3 * syllable * v);
}

// Music-like: an A major chord.
float music(double t)
{
    double v = 0;
    for (double hz : {440.0, 554.37, 659.25})
        v += std::sin(2 * std::numbers::pi * hz * t);
    // Three sines add up to at most 3, so the peak stays within 0.6.
    return float(0.2 * v);
}

// Appends `count` buffers of 10 ms at real-time pace, stamped from the host
// clock, leaving out the buffers in `skip` (their time passes all the same).
void produce(RecordingSink &sink, const PCMFormat &format, int count,
             const std::set<int> &skip = {}, const Signal &signal = {})
{
    const auto frames = quint32(format.sampleRate / 100);
    // Every deadline is counted from this one start, so a late wake-up delays one buffer without
    // pushing back those after it.
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_until(start + i * bufferPeriod);
        if (skip.count(i))
            continue;
        // Counted in the format's own rate and from 0 on each call. A skipped index still advances
        // it, and that jump is what shows the loss: with 40 and 41 left out at 44.1 kHz, buffer 42
        // carries 18522 where 17640 would have followed.
        const qint64 sampleTime = qint64(i) * frames;
        // An empty signal selects the default sine. The host time is read here, after the sleep,
        // so it carries the real scheduling jitter of the producer thread.
        sink.append(signal ? signalBuffer(format, frames, sampleTime, signal)
                           : sineBuffer(format, frames, sampleTime),
                    CaptureTimestamp {HostTime::now(), sampleTime});
    }
}

// What ffprobe says of an audio file's first stream and its duration.
QJsonObject probe(const QString &path)
{
    QProcess ffprobe;
    ffprobe.start(u"ffprobe"_qs,
                  {u"-v"_qs, u"error"_qs, u"-show_entries"_qs,
                   u"stream=codec_name,channels,sample_rate:format=duration"_qs, u"-of"_qs,
                   u"json"_qs, path});
    // A missing ffprobe, a timeout after 30 seconds or an error exit gives an empty object, which
    // then fails the caller's first comparison of the codec name.
    if (!ffprobe.waitForFinished(30000) || ffprobe.exitCode() != 0)
        return {};
    const QJsonObject report = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    QJsonObject stream = report.value(u"streams").toArray().first().toObject();
    // ffprobe reports the duration under "format", not under the stream; copying it over gives
    // callers one flat object.
    stream.insert(u"duration"_qs, report.value(u"format").toObject().value(u"duration"));
    return stream;
}

// Fields not set here keep their defaults; heldWriterTurnsRefusedChunksIntoLoss() adds its own
// writer factory on top.
TrackRecorderConfiguration configFor(TrackSource source, const QUrl &url)
{
    TrackRecorderConfiguration config;
    config.source = source;
    config.fileURL = url;
    return config;
}

// The file holds the recording's timeline: mono float at 48 kHz, exactly
// totalFrames frames, exact silence in every gap, audio elsewhere.
void verifyTrackFile(const TrackRecording &recording)
{
    const QString path = recording.rawFileURL.toLocalFile();
    const TrackFile file = readTrackFile(path);
    // A failing check macro returns from this helper only: the test is marked as failed, but its
    // slot goes on with the line after the call.
    QVERIFY(file.opened);
    QCOMPARE(file.info.format, SF_FORMAT_CAF | SF_FORMAT_FLOAT);
    QCOMPARE(file.info.channels, 1);
    QCOMPARE(file.info.samplerate, 48000);
    QCOMPARE(qint64(file.info.frames), recording.clock.totalFrames);
    // The User bits repeat what the current user may do, so they are masked out; what remains must
    // be owner read and write, with nothing for group or others.
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Once finish() has completed, the recorder must have closed the file.
    QCOMPARE(openDescriptorsOn(path), 0);

    // Start of the audio stretch being checked, moved to the end of each gap in turn. This relies
    // on the gaps being in ascending order. For a gap of 960 frames at 19200 in a file of 48000,
    // the stretches are [0, 19200) and [20160, 48000).
    qint64 audioFrom = 0;
    const auto checkAudio = [&](qint64 until) {
        // Leave room for the resampler's delay at each edge.
        if (until - audioFrom > 200)
            QVERIFY2(rms(file.samples, audioFrom + 100, until - audioFrom - 200) > 0.3,
                     qPrintable(u"no audio in [%1, %2)"_qs.arg(audioFrom).arg(until)));
    };
    for (const Gap &gap : recording.gaps) {
        // Gap positions are on the track's sample timeline, while the file begins at frame 0, so
        // the first sample time has to be subtracted.
        const qint64 start = gap.startSample - recording.clock.firstSampleTime;
        checkAudio(start);
        QVERIFY2(allZero(file.samples, start, gap.droppedFrames),
                 qPrintable(u"sound in the gap at %1"_qs.arg(start)));
        audioFrom = start + gap.droppedFrames;
    }
    // The stretch after the last gap, or the whole file when there are no gaps.
    checkAudio(file.info.frames);
}

} // namespace

// Each test works in its own subfolder of one temporary directory, so the fixed file names such as
// mic.caf do not collide. The tests that use produce() run in real time, so their length follows
// from their buffer counts.
class TestRecordingEndToEnd : public QObject
{
    Q_OBJECT

private:
    // Removes the folder and all recordings when the test object is destroyed.
    QTemporaryDir m_jobs;

private slots:
    // A failure here makes Qt Test skip the other slots, which could not write their files.
    void initTestCase() { QVERIFY(m_jobs.isValid()); }

    void twoTracksFromProducerThreads()
    {
        QVERIFY(QDir(m_jobs.path()).mkpath(u"two-tracks"_qs));
        const auto paths = MeetingRecordingPaths::inFolder(m_jobs.filePath(u"two-tracks"_qs));
        TrackRecorder mic(configFor(TrackSource::mic, paths.micCAF));
        TrackRecorder system(configFor(TrackSource::system, paths.systemCAF));
        // Both tracks are prepared before a producer starts, so the first buffer already finds its
        // format set.
        wait(mic.prepare(mono48k()));
        wait(system.prepare(stereo44k()));

        std::thread micProducer([&] { produce(mic, mono48k(), 100); });
        // The system track loses buffers 40 and 41, 20 ms in all; the microphone track gets every
        // buffer.
        std::thread systemProducer([&] { produce(system, stereo44k(), 100, {40, 41}); });
        // Joined before stop(), since the threads use the recorders by reference and the stop time
        // has to lie after the last buffer.
        micProducer.join();
        systemProducer.join();

        // One host time for both tracks, so that they end at the same instant although stop() is
        // called on one after the other.
        const quint64 stopAt = HostTime::now();
        const TrackStopToken micToken = mic.stop(stopAt);
        const TrackStopToken systemToken = system.stop(stopAt);
        const TrackRecording micRecording = wait(mic.finish(micToken));
        const TrackRecording systemRecording = wait(system.finish(systemToken));

        QCOMPARE(micRecording.rawFileURL, paths.micCAF);
        QVERIFY(!micRecording.failure);
        QVERIFY(micRecording.usable);
        QVERIFY(micRecording.gaps.isEmpty());
        QCOMPARE(micRecording.clock.totalFrames, 48000);
        QCOMPARE(micRecording.clock.firstSampleTime, 0);
        // The sample time at which the last buffer starts, 99 * 480; adding its 480 frames gives
        // the total of 48000.
        QCOMPARE(micRecording.clock.lastSampleTime, 47520);
        QVERIFY(micRecording.clock.lastHostTime > micRecording.clock.firstHostTime);
        verifyTrackFile(micRecording);

        QCOMPARE(systemRecording.rawFileURL, paths.systemCAF);
        QVERIFY(!systemRecording.failure);
        // Gaps are counted in frames of the 48 kHz file, not of the 44.1 kHz source: the two lost
        // buffers are 882 source frames, and 882 * 48000 / 44100 = 960.
        QCOMPARE(systemRecording.gaps,
                 (QList<Gap> {
                         {TrackSource::system, 40 * 480, 2 * 480, CaptureGapReason::captureLoss}}));
        QCOMPARE(systemRecording.clock.droppedFrames, 960);
        // Lost frames count towards the total, because they are written as silence; the track
        // stays as long as the microphone's.
        QCOMPARE(systemRecording.clock.totalFrames, 48000);
        // This captureLoss makes the track unusable without being a failure, whereas the
        // routeTransition gap in formatChangeMidRecording() leaves its track usable.
        QVERIFY(!systemRecording.usable);
        verifyTrackFile(systemRecording);
    }

    // A meeting end to end: a voice on the microphone, music on the system
    // track starting half a second later, stopped, finished and sealed; and
    // sealed once more to the same bytes.
    void sealedMeeting()
    {
        QVERIFY(QDir(m_jobs.path()).mkpath(u"sealed"_qs));
        const QString folder = m_jobs.filePath(u"sealed"_qs);
        const auto paths = MeetingRecordingPaths::inFolder(folder);
        // Filled by the callback below. It shows that the callback ran and keeps both recordings
        // for sealing a second time. Declared before the recorder, it also outlives the callback
        // that refers to it.
        std::optional<std::pair<TrackRecording, TrackRecording>> acknowledged;
        MeetingRecorder recorder(paths, [&](TrackRecording mic, TrackRecording system) {
            acknowledged.emplace(std::move(mic), std::move(system));
            // A coroutine lambda called on the spot. It must capture nothing, as its closure is
            // gone by the end of the statement while the task may still be running.
            return []() -> QCoro::Task<> { co_return; }();
        });
        wait(recorder.micSink()->prepare(mono48k()));
        wait(recorder.systemSink()->prepare(stereo44k()));

        std::thread micProducer([&] { produce(*recorder.micSink(), mono48k(), 200, {}, voice); });
        std::thread systemProducer([&] {
            // The 500 ms delay plus 150 buffers of 10 ms ends at 2 s, together with the 200
            // microphone buffers.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            produce(*recorder.systemSink(), stereo44k(), 150, {}, music);
        });
        micProducer.join();
        systemProducer.join();

        QFuture<MeetingSealingOutput> sealing = recorder.finish(recorder.stop()).task;
        MeetingSealingOutput output;
        try {
            // Blocks this thread without running its event loop, and rethrows an exception stored
            // in the future.
            output = sealing.result();
        } catch (const vantor::Error &e) {
            QFAIL(qPrintable(e.message()));
        }
        QVERIFY(acknowledged);
        const TrackManifest &manifest = output.artifact.manifest;
        const QString combined = paths.combinedM4A.toLocalFile();
        const QString manifestPath = paths.manifestJSON.toLocalFile();

        // Only the sealed pair beside the two track files: no render, no
        // temporary file.
        QCOMPARE(filesIn(folder),
                 (QStringList {u"combined.m4a"_qs, u"manifest.json"_qs, u"mic.caf"_qs,
                               u"system.caf"_qs}));
        QVERIFY(isOwnerOnly(combined));
        QVERIFY(isOwnerOnly(manifestPath));
        QVERIFY(output.artifact.usable);
        // The manifest on disk has to decode to the very values returned in memory.
        QCOMPARE(decodeManifest(contentsOf(manifestPath)), manifest);
        // The digest covers the encoded audio file, so a change to that file after the manifest is
        // made would show here.
        QCOMPARE(manifest.sha256, sha256Of(combined));

        const QJsonObject stream = probe(combined);
        QCOMPARE(stream.value(u"codec_name").toString(), u"aac"_qs);
        QCOMPARE(stream.value(u"channels").toInt(), 2);
        // ffprobe writes the sample rate and the duration as JSON strings but the channel count as
        // a number, hence the different conversions.
        QCOMPARE(stream.value(u"sample_rate").toString(), u"48000"_qs);
        const double duration = stream.value(u"duration").toString().toDouble();
        // The tolerance of 50 ms leaves room for whole AAC frames: one of 1024 samples lasts about
        // 21 ms at 48 kHz.
        QVERIFY2(std::abs(duration - manifest.combinedDuration) < 0.05,
                 qPrintable(u"%1 s against %2 s"_qs.arg(duration).arg(manifest.combinedDuration)));
        // Two seconds of meeting, give or take the producers' timing on a
        // busy machine.
        QVERIFY2(manifest.combinedDuration > 1.9 && manifest.combinedDuration < 2.4,
                 qPrintable(QString::number(manifest.combinedDuration)));
        // Positive when the system track starts after the microphone, here by the producer's delay
        // of half a second.
        QVERIFY2(std::abs(manifest.driftCorrection.interTrackOffsetSeconds - 0.5) < 0.1,
                 qPrintable(QString::number(manifest.driftCorrection.interTrackOffsetSeconds)));

        // The track files stay as the recorders wrote them.
        for (const TrackRecording &track : {acknowledged->first, acknowledged->second}) {
            const TrackFile file = readTrackFile(track.rawFileURL.toLocalFile());
            QVERIFY(file.opened);
            QCOMPARE(file.info.channels, 1);
            QCOMPARE(file.info.samplerate, 48000);
            QCOMPARE(qint64(file.info.frames), track.clock.totalFrames);
        }

        // Both files are read before sealing again, because the second run writes to the same
        // paths.
        const QByteArray firstAudio = contentsOf(combined);
        const QByteArray firstManifest = contentsOf(manifestPath);
        // Calls the sealer directly with the recordings the callback received. Equal bytes mean
        // that nothing run-dependent, such as the time of sealing, ends up in either file.
        AudioArtifactSealer().seal(acknowledged->first, acknowledged->second, paths,
                                   HostTime::ticksPerSecond);
        // QVERIFY keeps a mismatch from printing binary audio; the manifest is text, so QCOMPARE
        // can show it.
        QVERIFY(contentsOf(combined) == firstAudio);
        QCOMPARE(contentsOf(manifestPath), firstManifest);
    }

    // A device change mid-recording: the new route starts where the host
    // clock says, and the silence between is one route transition.
    void formatChangeMidRecording()
    {
        QVERIFY(QDir(m_jobs.path()).mkpath(u"format-change"_qs));
        const auto paths = MeetingRecordingPaths::inFolder(m_jobs.filePath(u"format-change"_qs));
        TrackRecorder mic(configFor(TrackSource::mic, paths.micCAF));
        wait(mic.prepare(mono48k()));
        std::thread producer([&] {
            produce(mic, mono48k(), 50);
            // Marks the change before the pause, so that the silence that follows is put down to
            // the route and not to loss.
            mic.markRouteTransition(HostTime::now());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Has to come before the first stereo buffer. The next produce() restarts its sample
            // times at 0, so only the host clock can place the new route on the timeline.
            mic.updateFormat(stereo44k());
            produce(mic, stereo44k(), 50);
        });
        producer.join();
        const TrackRecording recording = wait(mic.finish(mic.stop(HostTime::now())));

        QVERIFY(!recording.failure);
        QVERIFY(recording.usable);
        QCOMPARE(recording.gaps.size(), 1);
        const Gap gap = recording.gaps.first();
        QCOMPARE(gap.reason, CaptureGapReason::routeTransition);
        // The 50 mono buffers end at 50 * 480. The bounds below allow for scheduling: 2400 frames
        // are 50 ms and 48000 are one second, around an expected 4320.
        QCOMPARE(gap.startSample, 24000);
        // About 90 ms: the pause less the last buffer's 10 ms.
        QVERIFY2(gap.droppedFrames >= 2400 && gap.droppedFrames < 48000,
                 qPrintable(QString::number(gap.droppedFrames)));
        // Each route adds 24000 frames: 50 * 480 directly, and 50 * 441 = 22050 frames at 44.1 kHz
        // resampled to 48 kHz.
        QCOMPARE(recording.clock.totalFrames, 48000 + gap.droppedFrames);
        verifyTrackFile(recording);
    }

    // With the writer held, the queue fills (by bytes: 300 chunks of 1920
    // bytes) and later chunks are refused; each refused span becomes
    // captureLoss silence of exactly its length.
    void heldWriterTurnsRefusedChunksIntoLoss()
    {
        QVERIFY(QDir(m_jobs.path()).mkpath(u"held"_qs));
        const auto paths = MeetingRecordingPaths::inFolder(m_jobs.filePath(u"held"_qs));
        auto script = std::make_shared<WriterScript>();
        // Set before prepare(), so that the very first write is held.
        script->holdWrites = true;
        TrackRecorderConfiguration config = configFor(TrackSource::mic, paths.micCAF);
        config.writerFactory = scriptedFactory(script, /*realFile=*/true);
        TrackRecorder mic(std::move(config));
        wait(mic.prepare(mono48k()));

        // Sample times follow the chunk's index whether or not the chunk is accepted, so refused
        // chunks leave a jump of exactly their length.
        const auto append = [&mic](int from, int to) {
            for (int i = from; i < to; ++i)
                mic.append(sineBuffer(mono48k(), 480, qint64(i) * 480),
                           CaptureTimestamp {HostTime::now(), qint64(i) * 480});
        };
        std::thread producer([&] {
            append(0, 1);
            // Waits until the writer has taken chunk 0 and is stuck in its write. Without this,
            // chunk 0 might still be in the queue, and the number of chunks that fit would vary.
            // If the writer is never held, the thread ends early and the checks on the gap fail.
            if (!script->waitUntilHeld())
                return;
            // A chunk is 480 floats of 4 bytes, so 300 of them fill the queue with 576000 bytes.
            // Chunks 1 to 300 get in, 301 to 399 do not.
            append(1, 400); // 300 queued, 99 refused
            script->release();
            std::unique_lock guard(script->lock);
            // More than 300 writes means that chunk 0 and the 300 queued ones have been written.
            // Only then is there sure to be room for the last ten, which must be accepted to close
            // the gap.
            script->changed.wait(guard,
                                 [&] { return script->writes.size() > 300 && !script->inWrite; });
            guard.unlock();
            append(400, 410);
        });
        producer.join();
        const TrackRecording recording = wait(mic.finish(mic.stop(HostTime::now())));

        // The loss starts at the first refused chunk, 301, and ends where chunk 400 resumes: 99
        // chunks merged into one gap.
        QCOMPARE(recording.gaps,
                 (QList<Gap> {
                         {TrackSource::mic, 301 * 480, 99 * 480, CaptureGapReason::captureLoss}}));
        QCOMPARE(recording.clock.droppedFrames, 99 * 480);
        // All 410 chunks count, the refused ones as silence: 196800 frames.
        QCOMPARE(recording.clock.totalFrames, 410 * 480);
        QVERIFY(!recording.failure);
        QVERIFY(!recording.usable);
        // finish() must not complete while the writer's thread is still running.
        QVERIFY(script->thread->isFinished());
        verifyTrackFile(recording);
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestRecordingEndToEnd)
#include "tst_recording_end_to_end.moc"
