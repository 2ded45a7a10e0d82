/*
 * Drives a TrackRecorder through prepare, append, stop and finish with a scripted writer in place
 * of a real one, then compares what reached the writer with the TrackRecording that finish
 * returns. Buffers carry a source frame number and a host time, and the tests work out by hand
 * where each lands on the 48 kHz output timeline, which gaps appear, and whether the track stays
 * usable. The script is shared with the recorder's writer thread: helpers that look at it while
 * that thread may run take its lock, and the plain reads come after finish or destruction has
 * ended the thread. Tests that need a full queue hold the writer inside a write, feed more
 * buffers, then release it.
 */
#include "MeetingTestSupport.h"
#include "meeting/recording/TrackRecorder.h"
#include "support/WaitTask.h"

#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <thread>

using namespace vantor::meeting;
using namespace vantor::meeting::test;
using vantor::test::wait;

namespace {

constexpr quint64 h0 = 5000000000; // host time of the first buffer
// Host times in these tests count 1e9 ticks a second, so 10000000 ticks are 10 ms, or 480 frames
// at 48 kHz.
constexpr quint64 oneSecond = 1000000000;

// Host time of source frame `frame` at `rate`, from h0.
quint64 hostAt(qint64 frame, double rate)
{
    // Frame 1440 at 48000 is 0.03 s, so the result is h0 + 30000000. The product is formed in
    // double and the fraction of a tick is cut off.
    return h0 + quint64(double(frame) * 1e9 / rate);
}

// One recorder with a scripted writer.
struct Track
{
    std::shared_ptr<WriterScript> script = std::make_shared<WriterScript>();
    std::unique_ptr<TrackRecorder> recorder;

    explicit Track(TrackSource source = TrackSource::mic,
                   const std::function<void(TrackRecorderConfiguration &)> &adjust = {})
    {
        TrackRecorderConfiguration config;
        config.source = source;
        config.fileURL = QUrl::fromLocalFile(u"/nonexistent/track.caf"_qs);
        config.writerFactory = scriptedFactory(script);
        // Runs after the defaults are set and before the recorder is built, so a test can replace
        // any of them, the writer factory included.
        if (adjust)
            adjust(config);
        recorder = std::make_unique<TrackRecorder>(std::move(config));
    }

    void prepare(const PCMFormat &format = mono48k()) { wait(recorder->prepare(format)); }

    // Appends `count` consecutive buffers of `frames` source frames from
    // source frame `first`, stamped `host` + their offset.
    void feed(const PCMFormat &format, quint32 frames, qint64 first, int count, quint64 host = h0)
    {
        for (int i = 0; i < count; ++i) {
            // The sample time runs on from first, but the host offset is counted from the start of
            // this call. Feeding 2 buffers of 480 from frame 480 with host hostAt(480, 48000)
            // stamps frames 480 and 960 with h0 + 10 ms and h0 + 20 ms. A later call that leaves
            // host out starts at h0 again, so continued audio has to pass its own.
            const qint64 s = first + qint64(i) * frames;
            recorder->append(
                    sineBuffer(format, frames, s),
                    CaptureTimestamp {host + quint64(double(s - first) * 1e9 / format.sampleRate),
                                      s});
        }
    }

    // Finishes and checks what every finish must leave behind: the writer
    // thread has ended and the writer is closed.
    TrackRecording finish(const TrackStopToken &token)
    {
        TrackRecording recording = wait(recorder->finish(token));
        std::lock_guard guard(script->lock);
        // Null when no writer was ever asked for. The check below aborts if the noted thread still
        // runs, so this helper does not suit a recorder stopped without prepare: there the
        // finishing thread itself creates the writer, and it is of course still running.
        if (script->thread) {
            if (!script->thread->isFinished())
                qFatal("the writer thread still runs after finish");
            // A writer whose creation failed has nothing to close, so that case is let through.
            if (!script->closed && !script->failCreation)
                qFatal("the writer was not closed");
        }
        return recording;
    }
    // Without a stop time the recording ends with the last chunk that was placed. A stop time adds
    // trailing silence just when a route change is still open.
    TrackRecording stopAndFinish(std::optional<quint64> at = std::nullopt)
    {
        return finish(recorder->stop(at));
    }

    bool waitForWrites(qsizetype count)
    {
        std::unique_lock guard(script->lock);
        // Also waits until no write is in progress, so the counted writes have returned and the
        // thread is free to take the next chunk. The predicate guards against spurious wakeups;
        // after 10 seconds the result is false.
        return script->changed.wait_for(guard, std::chrono::seconds(10), [&] {
            return script->writes.size() >= count && !script->inWrite;
        });
    }
};

// Gives the message of a TrackRecorderError, or a null string when the call succeeds, so a
// comparison with an expected name fails if nothing was thrown. Other exceptions pass through.
QString recorderError(const std::function<void()> &call)
{
    try {
        call();
    } catch (const TrackRecorderError &error) {
        return error.message();
    }
    return {};
}

} // namespace

class TestTrackRecorder : public QObject
{
    Q_OBJECT

private slots:
    void bufferBudget_data()
    {
        QTest::addColumn<PCMFormat>("format");
        QTest::addColumn<qint64>("override");
        QTest::addColumn<qint64>("budget"); // 0: invalidBufferBudget
        // The default budget is three seconds of 4-byte samples: 48000 * 1 * 4 * 3 = 576000 bytes,
        // and 44100 * 2 * 4 * 3 = 1058400 for stereo, whether interleaved or planar.
        QTest::newRow("48 kHz mono") << mono48k() << qint64(-1) << qint64(576000);
        QTest::newRow("44.1 kHz stereo interleaved")
                << stereo44k() << qint64(-1) << qint64(1058400);
        QTest::newRow("44.1 kHz stereo planar")
                << PCMFormat {44100, 2, false} << qint64(-1) << qint64(1058400);
        QTest::newRow("override") << mono48k() << qint64(4096) << qint64(4096);
        QTest::newRow("override 0") << mono48k() << qint64(0) << qint64(0);
        QTest::newRow("negative override") << mono48k() << qint64(-5) << qint64(0);
        QTest::newRow("no rate") << PCMFormat {0, 1, false} << qint64(-1) << qint64(0);
        QTest::newRow("NaN rate") << PCMFormat {std::nan(""), 1, false} << qint64(-1) << qint64(0);
        QTest::newRow("no channels") << PCMFormat {48000, 0, true} << qint64(-1) << qint64(0);
    }
    void bufferBudget()
    {
        QFETCH(PCMFormat, format);
        QFETCH(qint64, override);
        QFETCH(qint64, budget);
        // Just -1 leaves the configuration untouched. The rows with 0 and -5 do set an override,
        // and the recorder must refuse it instead of falling back to the default budget.
        Track track(TrackSource::mic, [&](TrackRecorderConfiguration &c) {
            if (override != -1)
                c.maxWeightOverride = override;
        });
        if (budget > 0) {
            QCOMPARE(track.recorder->bufferBudget(format), budget);
            return;
        }
        QCOMPARE(recorderError([&] { track.recorder->bufferBudget(format); }),
                 u"invalidBufferBudget"_qs);
        // prepare fails before anything changes: no writer, still idle.
        QCOMPARE(recorderError([&] { wait(track.recorder->prepare(format)); }),
                 u"invalidBufferBudget"_qs);
        QVERIFY(!track.script->thread);
        QCOMPARE(recorderError([&] { track.recorder->updateFormat(format); }), u"notPrepared"_qs);
    }

    void writerRunsOnTheTrackThread()
    {
        Track track(TrackSource::system);
        track.prepare();
        QCOMPARE(track.script->creationThread, u"run.morvane.quillmar.meeting-writer.system"_qs);
        QVERIFY(track.script->thread != QThread::currentThread());
        QCOMPARE(recorderError([&] { track.prepare(); }), u"alreadyPrepared"_qs);
        track.feed(mono48k(), 480, 0, 2);
        const TrackRecording recording = track.stopAndFinish();
        QVERIFY(recording.usable);
        QCOMPARE(recording.clock.source, TrackSource::system);
    }

    void writerFactoryFailure()
    {
        Track track;
        track.script->failCreation = true;
        QVERIFY_THROWS_EXCEPTION(vantor::meeting::AudioFileError, track.prepare());
        // Idle again: nothing is admitted, format updates refuse.
        track.feed(mono48k(), 480, 0, 2);
        QCOMPARE(recorderError([&] { track.recorder->updateFormat(mono48k()); }),
                 u"notPrepared"_qs);
        // An empty token stands for a recorder that was never stopped. The result still names the
        // writer error from the failed prepare, not noCapturedAudio, so the cause is not lost.
        const TrackRecording recording = track.finish({});
        QVERIFY(!recording.usable);
        QVERIFY(recording.gaps.isEmpty());
        QCOMPARE(recording.clock, (TrackClock {TrackSource::mic, 48000, 0, 0, 0, 0, 0, 0}));
        QVERIFY(recording.failure);
        QCOMPARE(recording.failure->failureCase(), TrackRecordingFailure::Case::writer);
        QVERIFY2(recording.failure->text().contains(u"scripted failure"),
                 qPrintable(recording.failure->message()));
        // A failed prepare may be tried again.
        track.script->failCreation = false;
        // This holds even after finish was called, because the recorder went back to idle and was
        // never stopped.
        track.prepare();
    }

    // The system track of a microphone-only recording is never prepared; it
    // stops as a track that captured nothing, and for good.
    void stopWithoutPrepare()
    {
        Track track;
        const TrackStopToken token = track.recorder->stop(h0);
        // No snapshot means that no audio was admitted before the stop. The stop is remembered all
        // the same: another time gives back the same token, and prepare is refused from here on.
        QVERIFY(!token.snapshot);
        QCOMPARE(track.recorder->stop(h0 + oneSecond), token);
        QCOMPARE(recorderError([&] { track.prepare(); }), u"alreadyStopping"_qs);
        track.feed(mono48k(), 480, 0, 1);
        // No writer thread: the empty file is written by the finishing thread.
        const TrackRecording recording = wait(track.recorder->finish(token));
        QVERIFY(!recording.usable);
        QCOMPARE(recording.clock, (TrackClock {TrackSource::mic, 48000, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(recording.failure, std::make_optional(TrackRecordingFailure::noCapturedAudio()));
        // Its file exists, empty, like that of any track that captured nothing.
        QVERIFY(track.script->closed);
        QVERIFY(track.script->writes.isEmpty());
        QCOMPARE(track.script->thread, QThread::currentThread());
    }

    void placesBuffersOnTheTimeline()
    {
        Track track;
        track.prepare();
        track.feed(mono48k(), 480, 96000, 2);
        const TrackRecording recording = track.stopAndFinish();
        // The fields after the rate are total frames, first and last host time, first and last
        // sample time, and dropped frames. The last times belong to the start of the last chunk,
        // not its end: 96000 + 480 = 96480, and h0 + 10 ms. The first chunk opens the timeline
        // whatever its sample time, so 96000 causes no leading silence.
        QCOMPARE(recording.clock,
                 (TrackClock {TrackSource::mic, 48000, 960, h0, h0 + 10000000, 96000, 96480, 0}));
        QVERIFY(recording.gaps.isEmpty());
        QVERIFY(recording.usable);
        QVERIFY(!recording.failure);
        QCOMPARE(track.script->writes, (QList<qint64> {480, 480}));
        QVERIFY(track.script->silences.isEmpty());
    }

    // Lengths come from offsets to the route's anchor, so buffers of any
    // source length tile the 48 kHz timeline without gap or overlap.
    void tilesTheTimeline_data()
    {
        QTest::addColumn<PCMFormat>("format");
        QTest::addColumn<quint32>("frames");
        QTest::addColumn<qint64>("firstFrame");
        QTest::addColumn<qint64>("total");
        QTest::newRow("441 at 44.1 kHz") << stereo44k() << 441u << qint64(0) << qint64(48000);
        // 512 frames become 557.28 at 48 kHz. Rounding each length by itself would give 100 * 557
        // = 55700; rounding the end offset 51200 * 48000 / 44100 = 55727.9 gives 55728, so no
        // error builds up.
        QTest::newRow("512 at 44.1 kHz") << stereo44k() << 512u << qint64(44100) << qint64(55728);
        QTest::newRow("160 at 16 kHz")
                << PCMFormat {16000, 1, false} << 160u << qint64(7) << qint64(48000);
    }
    void tilesTheTimeline()
    {
        QFETCH(PCMFormat, format);
        QFETCH(quint32, frames);
        QFETCH(qint64, firstFrame);
        QFETCH(qint64, total);
        Track track;
        track.prepare(format);
        track.feed(format, frames, firstFrame, 100);
        const TrackRecording recording = track.stopAndFinish();
        QVERIFY(recording.gaps.isEmpty());
        QVERIFY(recording.usable);
        QCOMPARE(recording.clock.totalFrames, total);
        // The first sample time is converted to the output rate too: frame 44100 at 44.1 kHz
        // becomes 48000, and frame 7 at 16 kHz becomes 21.
        QCOMPARE(recording.clock.firstSampleTime,
                 qint64(std::round(double(firstFrame) * 48000 / format.sampleRate)));
        qint64 written = 0;
        for (qint64 w : track.script->writes) {
            // Single writes may differ by one frame, for example 557 or 558 in the 512-frame row,
            // but their sum has to be exact.
            QVERIFY(qAbs(w - total / 100) <= 1);
            written += w;
        }
        QCOMPARE(written, total);
    }

    void refusedChunksBecomeOneLossGap_data()
    {
        QTest::addColumn<qsizetype>("maxElements");
        QTest::addColumn<qint64>("maxBytes");
        QTest::newRow("full by count") << qsizetype(2) << qint64(-1);
        // Two chunks of 480 mono samples at 4 bytes, 3840 bytes in all, while the element limit of
        // 1024 stays out of reach.
        QTest::newRow("full by bytes") << qsizetype(1024) << qint64(2 * 480 * 4);
    }
    void refusedChunksBecomeOneLossGap()
    {
        QFETCH(qsizetype, maxElements);
        QFETCH(qint64, maxBytes);
        Track track(TrackSource::mic, [&](TrackRecorderConfiguration &c) {
            c.maxElementCount = maxElements;
            if (maxBytes > 0)
                c.maxWeightOverride = maxBytes;
        });
        track.prepare();
        track.script->holdWrites = true;
        track.feed(mono48k(), 480, 0, 1);
        // The first chunk must have left the queue and be inside the writer before more are fed.
        // If it were still queued, it would take one of the two places and a different number of
        // chunks would be refused.
        QVERIFY(track.script->waitUntilHeld());
        track.feed(mono48k(), 480, 480, 2, hostAt(480, 48000));   // queued
        track.feed(mono48k(), 480, 1440, 3, hostAt(1440, 48000)); // refused
        track.script->release();
        // Waits for the held chunk and the two queued ones, so the queue has room and the chunk at
        // 2880 is sure to be admitted.
        QVERIFY(track.waitForWrites(3));
        track.feed(mono48k(), 480, 2880, 1, hostAt(2880, 48000));
        const TrackRecording recording = track.stopAndFinish();
        // Three refused chunks of 480 make one gap from 1440 to 2880, written as a single silence
        // ahead of the next admitted chunk. The total is 4 * 480 + 1440 = 3360. Lost audio makes
        // the track unusable even though no failure is set.
        QCOMPARE(recording.gaps,
                 (QList<Gap> {{TrackSource::mic, 1440, 1440, CaptureGapReason::captureLoss}}));
        QCOMPARE(recording.clock.droppedFrames, 1440);
        QCOMPARE(recording.clock.totalFrames, 3360);
        QVERIFY(!recording.usable);
        QVERIFY(!recording.failure); // a drop is no failure
        QCOMPARE(track.script->order,
                 (QStringList {u"w480"_qs, u"w480"_qs, u"w480"_qs, u"s1440"_qs, u"w480"_qs}));
    }

    // After a route change the host clock places the next chunk, never
    // before audio already placed; the silence between is a route transition.
    void explicitRouteChange_data()
    {
        QTest::addColumn<quint64>("resumeAfter");
        QTest::addColumn<qint64>("resumeAt");
        QTest::newRow("one second later") << oneSecond << qint64(48000);
        // 50 ms after h0 would be frame 2400, but 4800 frames are already placed, so the new chunk
        // goes to 4800 and no gap arises.
        QTest::newRow("host clock behind the audio") << oneSecond / 20 << qint64(4800);
    }
    void explicitRouteChange()
    {
        QFETCH(quint64, resumeAfter);
        QFETCH(qint64, resumeAt);
        Track track;
        track.prepare();
        track.feed(mono48k(), 480, 0, 10);
        track.recorder->markRouteTransition(h0 + oneSecond / 10);
        // Between markRouteTransition and updateFormat buffers are dropped without being counted
        // as loss; the write count of 12 at the end, 10 before and 2 after, shows that this one
        // was left out.
        track.feed(mono48k(), 480, 4800, 1, h0 + oneSecond / 10); // torn down: ignored
        track.recorder->updateFormat(stereo44k());
        // The new device counts its frames from an unrelated number. The first buffer after the
        // change sets a new anchor, so the jump from 4800 to 123456 is not taken for missing
        // audio.
        track.feed(stereo44k(), 441, 123456, 2, h0 + resumeAfter);
        const TrackRecording recording = track.stopAndFinish(h0 + 2 * oneSecond);
        QList<Gap> gaps;
        if (resumeAt > 4800)
            gaps.append(
                    {TrackSource::mic, 4800, resumeAt - 4800, CaptureGapReason::routeTransition});
        QCOMPARE(recording.gaps, gaps);
        QVERIFY(recording.usable);
        // Two buffers of 441 frames at 44.1 kHz add 480 each. The route change is over by now, so
        // the stop time of two seconds does not stretch the track to 96000.
        QCOMPARE(recording.clock.totalFrames, resumeAt + 960);
        QCOMPARE(recording.clock.lastSampleTime, resumeAt + 480);
        QCOMPARE(track.script->writes.size(), 12);
    }

    void bufferRateChangeIsARouteChange()
    {
        Track track;
        track.prepare();
        track.feed(mono48k(), 480, 0, 10);
        // No transition was announced; the different rate of the buffer alone starts one. Its host
        // time of one second places it at 48000, which leaves 48000 - 4800 = 43200 frames of
        // silence, and its sample time starting over at 0 does no harm.
        track.feed(stereo44k(), 441, 0, 1, h0 + oneSecond);
        track.feed(stereo44k(), 441, 441, 1, h0 + oneSecond + 10000000);
        const TrackRecording recording = track.stopAndFinish();
        QCOMPARE(recording.gaps,
                 (QList<Gap> {{TrackSource::mic, 4800, 43200, CaptureGapReason::routeTransition}}));
        QVERIFY(recording.usable);
        QCOMPARE(recording.clock.totalFrames, 48960);
        QCOMPARE(track.script->order.mid(9),
                 (QStringList {u"w480"_qs, u"s43200"_qs, u"w480"_qs, u"w480"_qs}));
    }

    void stopInsideARouteChange_data()
    {
        QTest::addColumn<bool>("withStopTime");
        QTest::newRow("stop time given") << true;
        QTest::newRow("no stop time") << false;
    }
    void stopInsideARouteChange()
    {
        QFETCH(bool, withStopTime);
        Track track;
        track.prepare();
        track.feed(mono48k(), 480, 0, 10);
        track.recorder->markRouteTransition(h0 + oneSecond / 10);
        const auto stop = withStopTime ? std::optional<quint64>(h0 + 2 * oneSecond) : std::nullopt;
        const TrackStopToken token = track.recorder->stop(stop);
        QVERIFY(token.snapshot);
        const TrackRecording recording = track.finish(token);
        QVERIFY(recording.usable);
        if (withStopTime) {
            QCOMPARE(token.snapshot->trailingGapReason, CaptureGapReason::routeTransition);
            // The open transition is filled up to the stop time: two seconds are frame 96000, less
            // the 4800 placed gives 91200. The last host and sample times move to the end of that
            // silence.
            QCOMPARE(recording.gaps,
                     (QList<Gap> {
                             {TrackSource::mic, 4800, 91200, CaptureGapReason::routeTransition}}));
            QCOMPARE(recording.clock.totalFrames, 96000);
            QCOMPARE(recording.clock.lastHostTime, h0 + 2 * oneSecond);
            QCOMPARE(recording.clock.lastSampleTime, 96000);
            QCOMPARE(track.script->silences, QList<qint64> {91200});
        } else {
            QCOMPARE(token.snapshot->trailingGapReason, CaptureGapReason::captureLoss);
            // Without a stop time the length of the transition is unknown, so no silence is added
            // and the last sample time stays at the start of the tenth chunk, 9 * 480 = 4320.
            QVERIFY(recording.gaps.isEmpty());
            QCOMPARE(recording.clock.totalFrames, 4800);
            QCOMPARE(recording.clock.lastSampleTime, 4320);
        }
    }

    void badBuffers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("failure");
        QTest::newRow("no timestamp") << 0 << u"invalidTimestamp"_qs;
        QTest::newRow("no frames") << 1 << u"accounting(invalidFrameLength(0))"_qs;
        QTest::newRow("NaN rate") << 2 << u"accounting(invalidFrameLength(480))"_qs;
    }
    void badBuffers()
    {
        QFETCH(int, kind);
        QFETCH(QString, failure);
        Track track;
        track.prepare();
        track.feed(mono48k(), 480, 0, 1);
        std::vector<float> samples(480);
        float *channels[] = {samples.data()};
        // Each kind spoils the buffer in one way: no timestamp, a length of 0, or a rate that is
        // not a number. None of them may throw out of append; the reason turns up in the recording
        // instead.
        if (kind == 0) {
            track.recorder->append(sineBuffer(mono48k(), 480, 480), std::nullopt);
        } else if (kind == 1) {
            PCMBuffer empty = sineBuffer(mono48k(), 480, 480);
            empty.setFrameLength(0);
            track.recorder->append(empty, CaptureTimestamp {h0, 480});
        } else {
            track.recorder->append(
                    PCMBuffer::borrow({std::nan(""), 1, false}, 480, channels, 480 * 4),
                    CaptureTimestamp {h0, 480});
        }
        // Later buffers are still admitted.
        track.feed(mono48k(), 480, 480, 2, hostAt(480, 48000));
        const TrackRecording recording = track.stopAndFinish();
        QVERIFY(recording.failure);
        QCOMPARE(recording.failure->message(), failure);
        QVERIFY(!recording.usable);
        QVERIFY(recording.gaps.isEmpty());
        // The bad buffer takes no room on the timeline: one chunk before it and two after, which
        // continue at frame 480, make 1440 frames without a gap.
        QCOMPARE(recording.clock.totalFrames, 1440);
        QCOMPARE(track.script->writes.size(), 3);
    }

    void nothingCaptured_data()
    {
        QTest::addColumn<bool>("earlierFailure");
        QTest::newRow("no failure before") << false;
        QTest::newRow("missing timestamp before") << true;
    }
    void nothingCaptured()
    {
        QFETCH(bool, earlierFailure);
        Track track;
        track.prepare();
        if (earlierFailure)
            track.recorder->append(sineBuffer(mono48k(), 480, 0), std::nullopt);
        const TrackStopToken token = track.recorder->stop(h0);
        QVERIFY(!token.snapshot);
        const TrackRecording recording = track.finish(token);
        QCOMPARE(recording.rawFileURL, QUrl::fromLocalFile(u"/nonexistent/track.caf"_qs));
        QCOMPARE(recording.clock, (TrackClock {TrackSource::mic, 48000, 0, 0, 0, 0, 0, 0}));
        QVERIFY(recording.gaps.isEmpty());
        QVERIFY(!recording.usable);
        // The first failure is kept, so a missing timestamp is not covered up by the more general
        // noCapturedAudio.
        QCOMPARE(recording.failure,
                 std::make_optional(earlierFailure ? TrackRecordingFailure::invalidTimestamp()
                                                   : TrackRecordingFailure::noCapturedAudio()));
    }

    void misuse()
    {
        Track track;
        QCOMPARE(recorderError([&] { track.recorder->updateFormat(mono48k()); }),
                 u"notPrepared"_qs);
        // Ignored while nothing is prepared. Had it taken hold, the chunk fed after prepare would
        // be dropped as part of a torn-down route, and the total of 480 below would not come out.
        track.recorder->markRouteTransition(h0); // nothing to tear down yet
        track.prepare();
        track.feed(mono48k(), 480, 0, 1);
        const TrackStopToken token = track.recorder->stop(h0 + oneSecond);
        // A second stop, even at another time, hands back the first token.
        QCOMPARE(track.recorder->stop(h0 + 2 * oneSecond), token);
        QCOMPARE(recorderError([&] { track.prepare(); }), u"alreadyStopping"_qs);
        QCOMPARE(recorderError([&] { track.recorder->updateFormat(stereo44k()); }),
                 u"alreadyStopping"_qs);
        // Nothing is admitted after stop.
        track.feed(mono48k(), 480, 480, 1, hostAt(480, 48000));
        const TrackRecording recording = track.finish(token);
        // The stop came one second after h0, but with no route change open it adds no trailing
        // silence, so the total is just the one chunk.
        QCOMPARE(recording.clock.totalFrames, 480);
        // A second finish answers the same.
        QCOMPARE(track.finish(token), recording);
    }

    void finishWithoutPrepare()
    {
        Track track;
        // Unlike a stop without prepare, finish with an empty token creates no writer at all, so
        // the script never learns of a thread and the helper skips its checks.
        const TrackRecording recording = track.finish({});
        QVERIFY(!recording.usable);
        QCOMPARE(recording.failure, std::make_optional(TrackRecordingFailure::noCapturedAudio()));
        QVERIFY(!track.script->thread);
    }

    void writerFailures_data()
    {
        QTest::addColumn<int>("shortAt");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QString>("failure");
        // Both positions count writes from 0, and -1 turns the fault off. A write that takes fewer
        // frames than it was given counts as a failure just like one that throws.
        QTest::newRow("one frame short")
                << 0 << -1 << u"writer(conversionFailed(expected 480 frames, wrote 479))"_qs;
        QTest::newRow("write throws")
                << -1 << 1 << u"writer(conversionFailed(scripted failure))"_qs;
        QTest::newRow("first failure wins")
                << 2 << 1 << u"writer(conversionFailed(scripted failure))"_qs;
    }
    void writerFailures()
    {
        QFETCH(int, shortAt);
        QFETCH(int, failAt);
        QFETCH(QString, failure);
        Track track;
        track.script->shortWriteAt = shortAt;
        track.script->failWriteAt = failAt;
        track.prepare();
        track.feed(mono48k(), 480, 0, 4);
        const TrackRecording recording = track.stopAndFinish();
        QCOMPARE(recording.failure->message(), failure);
        QVERIFY(!recording.usable);
        // The track goes on: every chunk was handed to the writer.
        QCOMPARE(track.script->writes.size(), 4);
    }

    void copyFailures_data()
    {
        QTest::addColumn<bool>("duringRouteChange");
        QTest::newRow("outside a route change") << false;
        QTest::newRow("first chunk of a new route") << true;
    }
    void copyFailures()
    {
        QFETCH(bool, duringRouteChange);
        auto copies = std::make_shared<std::atomic<int>>(0);
        Track track(TrackSource::mic, [copies](TrackRecorderConfiguration &c) {
            c.copyBuffer = [copies](const PCMBuffer &buffer) -> std::optional<PCMBuffer> {
                // fetch_add returns the count before the call, so the third copy fails: the chunk
                // at frame 960. The counter is shared because the recorder keeps its own copy of
                // this function.
                if (copies->fetch_add(1) == 2)
                    return std::nullopt;
                return copyPCMBuffer(buffer);
            };
        });
        track.prepare();
        track.feed(mono48k(), 480, 0, 2);
        if (duringRouteChange) {
            track.recorder->markRouteTransition(h0);
            track.recorder->updateFormat(mono48k());
        }
        track.feed(mono48k(), 480, 960, 2, hostAt(960, 48000));
        const TrackRecording recording = track.stopAndFinish();
        QCOMPARE(recording.gaps,
                 (QList<Gap> {{TrackSource::mic, 960, 480,
                               duringRouteChange ? CaptureGapReason::routeTransition
                                                 : CaptureGapReason::captureLoss}}));
        // A lost chunk is by itself only a gap. As the first chunk of a new route it is recorded
        // as a failure too, and the track is unusable although a plain transition gap would leave
        // it usable.
        if (duringRouteChange) {
            QCOMPARE(recording.failure->message(),
                     u"accounting(buffer copy failed during route transition)"_qs);
        } else {
            QVERIFY(!recording.failure);
        }
        QVERIFY(!recording.usable);
    }

    void queueOverflowDuringRouteChange()
    {
        Track track(TrackSource::mic, [](TrackRecorderConfiguration &c) { c.maxElementCount = 1; });
        track.prepare();
        track.script->holdWrites = true;
        track.feed(mono48k(), 480, 0, 1);
        QVERIFY(track.script->waitUntilHeld());
        // With a limit of one element and the first chunk held inside the writer, this one takes
        // the only place, so the first chunk of the new route is refused.
        track.feed(mono48k(), 480, 480, 1, hostAt(480, 48000)); // fills the queue
        track.recorder->markRouteTransition(h0);
        track.recorder->updateFormat(mono48k());
        track.feed(mono48k(), 480, 960, 1, hostAt(960, 48000)); // refused, carries the reason
        track.script->release();
        QVERIFY(track.waitForWrites(2));
        // The reason stays pending for the next chunk that gets through.
        track.feed(mono48k(), 480, 1440, 1, hostAt(1440, 48000));
        const TrackRecording recording = track.stopAndFinish();
        QCOMPARE(recording.failure->message(),
                 u"accounting(buffer queue overflowed during route transition)"_qs);
        // The gap runs from the refused chunk at 960 to the next admitted one at 1440 and keeps
        // the transition as its reason; it does not turn into captureLoss.
        QCOMPARE(recording.gaps,
                 (QList<Gap> {{TrackSource::mic, 960, 480, CaptureGapReason::routeTransition}}));
    }

    void recordFailureStopsAdmission()
    {
        Track track;
        track.prepare();
        track.feed(mono48k(), 480, 0, 1);
        track.recorder->recordFailure(
                TrackRecordingFailure::micInputRouteChanged(std::nullopt, u"USB"_qs));
        // The earlier failure stays; this one leaves no mark on the result.
        track.recorder->recordFailure(TrackRecordingFailure::systemExclusion(u"later"_qs));
        track.feed(mono48k(), 480, 480, 1, hostAt(480, 48000)); // not admitted
        // Opens admission again, so the chunk at 960 is written while the one at 480 was not: two
        // writes in all. The recorded failure outlives it and still makes the track unusable.
        track.recorder->updateFormat(mono48k());
        track.feed(mono48k(), 480, 960, 1, hostAt(960, 48000));
        const TrackRecording recording = track.stopAndFinish();
        QCOMPARE(recording.failure->message(),
                 u"micInputRouteChanged(previous: nil, current: USB)"_qs);
        QCOMPARE(recording.failure->current(), u"USB"_qs);
        QVERIFY(!recording.usable);
        QCOMPARE(track.script->writes.size(), 2);
    }

    // A forged token that ends before the admitted audio: the ledger refuses
    // and the track reports it.
    void ledgerErrorAtFinish()
    {
        Track track;
        track.prepare();
        track.feed(mono48k(), 480, 0, 2);
        TrackStopToken token = track.recorder->stop(h0 + oneSecond);
        // Two chunks were admitted with sequence numbers 0 and 1, so the end must be at least 2.
        // Finish reports the mismatch in the recording and does not throw.
        token.snapshot->finalSequenceExclusive = 0;
        const TrackRecording recording = track.finish(token);
        QCOMPARE(recording.failure->message(),
                 u"accounting(outOfOrderSequence(expectedAtLeast: 2, actual: 0))"_qs);
        QVERIFY(!recording.usable);
    }

    void destroyedWithoutFinish()
    {
        Track track;
        track.prepare();
        track.feed(mono48k(), 480, 0, 3);
        // The script outlives the recorder because Track holds a pointer of its own, so it can
        // still be read afterwards.
        track.recorder.reset(); // returns: the writer thread was ended
        QVERIFY(track.script->closed);
    }

    void noRecorderWithoutAHostClock()
    {
        // Zero, negative, not a number and infinity. NaN needs a check of its own kind, since a
        // comparison such as ticks <= 0 is false for it. The constructor itself refuses, before
        // any prepare.
        for (double ticks : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
            TrackRecorderConfiguration config;
            config.hostTicksPerSecond = ticks;
            QVERIFY_THROWS_EXCEPTION(InvalidHostClockError, TrackRecorder {config});
        }
    }
};

QTEST_GUILESS_MAIN(TestTrackRecorder)
#include "tst_track_recorder.moc"
