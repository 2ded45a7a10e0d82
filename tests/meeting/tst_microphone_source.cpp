// The microphone source over scripted backends (start with its retry,
// rebind, stop, the generation rule), its signal analysis and activity
// stream, and one source recording a private sound server's test input.

#include "meeting/capture/MicrophoneSource.h"
#include "platform/AudioDevices.h"
#include "support/SoundServer.h"
#include "support/WaitTask.h"

#include <QCoroTimer>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <cmath>

using namespace vantor::meeting;
using vantor::test::wait;
using Activity = MicrophoneSignalActivity;

Q_DECLARE_METATYPE(QList<vantor::meeting::MicrophoneSignalActivity>)

namespace {

// A type of its own, so that failureOf<BackendFailure> can tell an error passed on from the
// backend from a MicrophoneSourceError raised by the source.
class BackendFailure : public vantor::Error
{
public:
    BackendFailure()
        : Error(QStringLiteral("backend failed"))
    {
    }
};

// What the backends and the sink did, in order ("backend1.start").
struct CallLog
{
    QStringList entries;
};

// Stands in for a real capture device: it reports a fixed format, logs calls under its number and
// can fail to start. No audio flows by itself; a test calls the stored tap to deliver a buffer.
class ScriptedBackend final : public MicrophoneCaptureBackend
{
public:
    ScriptedBackend(int number, CallLog &log, PCMFormat format, bool failStart)
        : m_name(QStringLiteral("backend%1").arg(number))
        , m_log(log)
        , m_format(format)
        , m_failStart(failStart)
    {
    }
    // Logging the destruction lets tests check that a backend is really released, and that this
    // happens after its tap is removed and it has stopped.
    ~ScriptedBackend() override { m_log.entries.append(m_name + u".destroyed"); }

    PCMFormat inputFormat() const override { return m_format; }
    // Fails whenever it is called. startCapturesIntoTheSink turns voice processing on and still
    // expects a working start, so the source has to carry on without it.
    void enableInputVoiceProcessing() override
    {
        m_log.entries.append(m_name + u".voiceProcessing");
        throw BackendFailure();
    }
    void installTap(TapHandler handler) override
    {
        m_log.entries.append(m_name + u".installTap");
        *tap = std::move(handler);
    }
    void start() override
    {
        // Logged before the throw, so that a failed start shows up in the log as well.
        m_log.entries.append(m_name + u".start");
        if (m_failStart)
            throw BackendFailure();
    }
    void removeTap() override { m_log.entries.append(m_name + u".removeTap"); }
    void stop() override { m_log.entries.append(m_name + u".stop"); }

    // Held through a shared pointer, so a test that copied it can still reach the handler after
    // the source has destroyed the backend.
    std::shared_ptr<TapHandler> tap = std::make_shared<TapHandler>();

private:
    QString m_name;
    CallLog &m_log;
    PCMFormat m_format;
    bool m_failStart;
};

// Logs the calls whose order matters and just counts the audio buffers, so that delivered audio
// doesn't fill the call log.
class RecordingSinkFake final : public RecordingSink
{
public:
    explicit RecordingSinkFake(CallLog &log)
        : m_log(log)
    {
    }
    QCoro::Task<> prepare(PCMFormat format) override
    {
        m_log.entries.append(QStringLiteral("sink.prepare %1").arg(format.sampleRate));
        // Suspends the start for 50 ms after the log entry is written, which gives
        // stopDuringStartCancelsIt time to call stop() in between.
        if (holdPrepare) {
            QTimer timer;
            timer.start(50);
            co_await timer;
        }
    }
    void markRouteTransition(quint64 hostTime) override
    {
        m_log.entries.append(QStringLiteral("sink.markRouteTransition %1").arg(hostTime));
    }
    void updateFormat(const PCMFormat &format) override
    {
        m_log.entries.append(QStringLiteral("sink.updateFormat %1").arg(format.sampleRate));
    }
    void append(const PCMBuffer &buffer, std::optional<CaptureTimestamp> timestamp) override
    {
        frames += buffer.frameLength();
        ++buffers;
        // Overwritten by each buffer, also with nullopt, so a test sees what the latest buffer
        // carried and not the last valid timestamp.
        lastTimestamp = timestamp;
    }
    void recordFailure(const TrackRecordingFailure &) override { }

    bool holdPrepare = false;
    // Atomic because the sound server test polls the count while buffers are still arriving.
    std::atomic<qint64> frames = 0;
    std::atomic<int> buffers = 0;
    std::optional<CaptureTimestamp> lastTimestamp;

private:
    CallLog &m_log;
};

// A source over scripted backends; the uids the provider reports come from
// `uids` in turn (the last one repeats).
struct Rig
{
    // Member order matters. The log comes first because the sink and the backends hold references
    // to it, and the source comes last so that it is destroyed first, while the log its backends
    // write to still exists. The lambdas below capture this, so a Rig must stay where it was
    // built.
    CallLog log;
    std::shared_ptr<RecordingSinkFake> sink = std::make_shared<RecordingSinkFake>(log);
    QStringList uids {QStringLiteral("mic-a")};
    int uidReads = 0;
    int backendCount = 0;
    bool failStart = false;
    PCMFormat format {48000, 1, true};
    // Pointers without ownership: the backends belong to the source, and an entry dangles once the
    // source has dropped that backend.
    QList<ScriptedBackend *> backends;
    MicrophoneSource source {
            sink,
            [this]() -> std::optional<QString> {
                // With {"mic-a", "mic-b"} the reads give mic-a, mic-b, mic-b and so on. The
                // post-increment makes the first read use index 0.
                const int index = std::min<int>(uidReads++, int(uids.size()) - 1);
                return uids.value(index);
            },
            [] { return std::optional<QString>(QStringLiteral("Test Mic")); },
            3.0,
            [this] {
                // The format and failStart are read when a backend is made, so changing them in
                // the middle of a test affects the next backend and not the running one. Numbering
                // starts at 1.
                auto backend =
                        std::make_unique<ScriptedBackend>(++backendCount, log, format, failStart);
                backends.append(backend.get());
                return std::unique_ptr<MicrophoneCaptureBackend>(std::move(backend));
            },
            [] { return quint64(777); }};
};

// A buffer of `frames` frames at 48 kHz mono, every sample `value`.
std::optional<PCMBuffer> constantBuffer(quint32 frames, float value, double rate = 48000)
{
    // Room for at least one frame is requested even when frames is 0; the length set below then
    // makes the buffer empty.
    std::optional<PCMBuffer> buffer =
            PCMBuffer::create(PCMFormat {rate, 1, true}, std::max(1u, frames));
    if (!buffer)
        return buffer;
    buffer->setFrameLength(frames);
    for (quint32 i = 0; i < frames; ++i)
        buffer->data(0)[i] = value;
    return buffer;
}

// Feeds `seconds` of constant audio in 0.5 s buffers.
QList<Activity> feed(MicrophoneSource::Analysis &analysis, double seconds, float value)
{
    QList<Activity> values;
    // 24000 frames at 48 kHz last 0.5 s, so 3.0 s becomes 6 buffers and 29.5 s becomes 59.
    // Durations that aren't multiples of 0.5 are rounded.
    for (int i = 0; i < int(std::round(seconds * 2)); ++i)
        values += analysis.analyse(*constantBuffer(24000, value));
    return values;
}

// The lines of the "meeting" category while it lives.
class MeetingLog
{
public:
    // A Qt message handler is a plain function and can't capture this, so it finds the object
    // through the static pointer. That allows one MeetingLog at a time. While it is installed,
    // messages of other categories are neither kept nor passed on to the previous handler.
    MeetingLog()
    {
        active = this;
        m_previous = qInstallMessageHandler(
                [](QtMsgType, const QMessageLogContext &context, const QString &message) {
                    if (active && QLatin1String(context.category) == "run.morvane.quillmar.meeting")
                        active->lines.append(message);
                });
    }
    ~MeetingLog()
    {
        // The old handler goes back first, so the pointer is cleared when this one is no longer
        // installed.
        qInstallMessageHandler(m_previous);
        active = nullptr;
    }
    QStringList lines;

private:
    static inline MeetingLog *active = nullptr;
    QtMessageHandler m_previous;
};

// Takes what is queued without waiting. The values are removed from the stream, so a second call
// returns just what has arrived since.
QList<Activity> drain(MicrophoneSignalStream &stream)
{
    QList<Activity> values;
    while (auto value = stream.tryNext())
        values.append(*value);
    return values;
}

} // namespace

class TestMicrophoneSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row plays a quiet stretch and then one short buffer of another level, and lists the
    // activities of both phases together.
    void analysis_data()
    {
        QTest::addColumn<double>("quietSeconds");
        QTest::addColumn<float>("quietValue");
        QTest::addColumn<float>("nextValue");
        QTest::addColumn<QList<Activity>>("expected");
        // 0.001 is -60 dBFS, below the -50 dBFS limit but not digital silence; 0.5 is about -6
        // dBFS.
        const float low = 0.001f;
        const float loud = 0.5f;
        QTest::newRow("3 s of digital silence, then sound")
                << 3.0 << 0.0f << loud
                << QList<Activity> {Activity::silenceDetected, Activity::signalDetected};
        // No warning was raised, so the sound that follows has nothing to clear and must not
        // report signalDetected.
        QTest::newRow("2.5 s of digital silence is not enough")
                << 2.5 << 0.0f << loud << QList<Activity> {};
        // Silence is reported at 3 s and low signal at 30 s. The two are tracked separately, so
        // one loud buffer gives signalDetected twice, once for each warning it clears.
        QTest::newRow("30 s of silence raise both; sound clears both")
                << 30.0 << 0.0f << loud
                << QList<Activity> {Activity::silenceDetected, Activity::lowSignalDetected,
                                    Activity::signalDetected, Activity::signalDetected};
        // The faint sound ends the silence but is still below the low-signal limit. The remaining
        // warning is reported again instead of a signalDetected.
        QTest::newRow("30 s of silence, then a quiet sound")
                << 30.0 << 0.0f << low
                << QList<Activity> {Activity::silenceDetected, Activity::lowSignalDetected,
                                    Activity::lowSignalDetected};
        QTest::newRow("30 s below -50 dBFS, then sound")
                << 30.0 << low << loud
                << QList<Activity> {Activity::lowSignalDetected, Activity::signalDetected};
        // 59 buffers stop half a second short of 30 s, and the loud one that follows adds nothing
        // to the quiet time.
        QTest::newRow("29.5 s below -50 dBFS") << 29.5 << low << loud << QList<Activity> {};
    }
    void analysis()
    {
        QFETCH(double, quietSeconds);
        QFETCH(float, quietValue);
        QFETCH(float, nextValue);
        QFETCH(QList<Activity>, expected);
        MicrophoneSource::Analysis analysis(3.0);
        QList<Activity> values = feed(analysis, quietSeconds, quietValue);
        // 480 frames last 10 ms, so even a very short buffer is enough to change the state.
        values += analysis.analyse(*constantBuffer(480, nextValue));
        QCOMPARE(values, expected);
    }

    void buffersWithoutDurationChangeNothing()
    {
        MicrophoneSource::Analysis analysis(3.0);
        feed(analysis, 2.0, 0.0f);
        // A buffer of zero frames must leave the counters alone. The 2.0 s of silence gathered by
        // the four buffers before it are still there afterwards.
        QVERIFY(analysis.analyse(*constantBuffer(0, 0.5f)).isEmpty());
        QCOMPARE(analysis.silence().silentSeconds, 2.0);
        // A NaN sample is no silence but counts as quiet.
        std::optional<PCMBuffer> nan = constantBuffer(24000, std::nanf(""));
        QVERIFY(analysis.analyse(*nan).isEmpty());
        QCOMPARE(analysis.silence().silentSeconds, 0.0);
        // 2.0 s of zeros and 0.5 s of NaN add up to 2.5 s of quiet, while the same NaN buffer has
        // set the silence count back to 0.
        QCOMPARE(analysis.lowSignal().quietSeconds, 2.5);
    }

    void thresholdIsMinus50dBFS()
    {
        MicrophoneSource::Analysis analysis(3.0);
        // Just above the limit, by a margin large enough to survive the rounding to float. 40 s is
        // longer than the 30 s that would raise a warning if this level counted as quiet.
        const auto atThreshold = float(LowSignalMonitor::defaultThresholdLinear * 1.0001);
        QVERIFY(feed(analysis, 40.0, atThreshold).isEmpty());
        QCOMPARE(analysis.lowSignal().quietSeconds, 0.0);
    }

    // The third value pushes out the oldest. Finishing closes the stream to new values but keeps
    // the queued ones readable, and next() on the drained stream returns nullopt instead of
    // waiting.
    void streamKeepsTheNewestTwo()
    {
        MicrophoneSignalStream stream;
        stream.yield(Activity::silenceDetected);
        stream.yield(Activity::lowSignalDetected);
        stream.yield(Activity::signalDetected);
        stream.finish();
        stream.yield(Activity::silenceDetected);
        QCOMPARE(drain(stream),
                 (QList<Activity> {Activity::lowSignalDetected, Activity::signalDetected}));
        QVERIFY(stream.isFinished());
        QCOMPARE(wait(stream.next()), std::nullopt);
    }

    void startCapturesIntoTheSink()
    {
        Rig rig;
        rig.source.setEnableVoiceProcessing(true);
        wait(rig.source.start());
        QVERIFY(rig.source.isActive());
        QCOMPARE(rig.source.generation(), quint64(1));
        // The order is part of the contract: the sink is prepared before a tap can deliver to it,
        // and the tap is in place before the backend starts. The failed voice processing call
        // comes first and doesn't end the start.
        QCOMPARE(rig.log.entries,
                 (QStringList {u"backend1.voiceProcessing"_qs, u"sink.prepare 48000"_qs,
                               u"backend1.installTap"_qs, u"backend1.start"_qs}));
        QCOMPARE(rig.source.currentRoute(), (AudioCaptureRoute {u"mic-a"_qs, u"Test Mic"_qs}));

        const auto tap = rig.backends.first()->tap;
        std::optional<PCMBuffer> buffer = constantBuffer(4096, 0.25f);
        (*tap)(*buffer, AudioTime {5000, true, 4096, true});
        QCOMPARE(rig.sink->frames.load(), 4096);
        // The host time and the sample time are both carried over. The buffer below has a valid
        // sample time but no host time, and that alone is enough to drop the timestamp.
        QCOMPARE(rig.sink->lastTimestamp, std::optional(CaptureTimestamp {5000, 4096}));
        // No host time: no timestamp.
        (*tap)(*buffer, AudioTime {0, false, 8192, true});
        QCOMPARE(rig.sink->lastTimestamp, std::nullopt);

        rig.source.stop();
        QVERIFY(!rig.source.isActive());
        QVERIFY(rig.source.signalActivities()->isFinished());
        // Skips the four entries of the start. The tap is removed before the backend stops, and
        // the backend is then destroyed rather than kept for another start.
        QCOMPARE(rig.log.entries.mid(4),
                 (QStringList {u"backend1.removeTap"_qs, u"backend1.stop"_qs,
                               u"backend1.destroyed"_qs}));
        rig.source.stop();
        // 1 after the start and 3 after two stops: stopping a source that is already stopped still
        // advances the generation.
        QCOMPARE(rig.source.generation(), quint64(3));
    }

    void bufferLogLines()
    {
        Rig rig;
        wait(rig.source.start());
        const auto tap = rig.backends.first()->tap;
        std::optional<PCMBuffer> buffer = constantBuffer(4096, 0.25f);
        // Created after the start, so lines logged while starting are not in the list.
        MeetingLog log;
        // Buffers are counted from 1, with a line for the first and for each hundredth. The 201st
        // shows that nothing is logged in between.
        for (int i = 0; i < 201; ++i)
            (*tap)(*buffer, AudioTime {});
        QCOMPARE(log.lines,
                 (QStringList {u"mic: first buffer frames=4096 fmt=48000.000000Hz/1ch"_qs,
                               u"mic: buffer #100"_qs, u"mic: buffer #200"_qs}));
        rig.source.stop();
    }

    void silenceReachesTheStream()
    {
        Rig rig;
        wait(rig.source.start());
        const auto tap = rig.backends.first()->tap;
        std::optional<PCMBuffer> silent = constantBuffer(24000, 0.0f);
        // Six buffers of 0.5 s reach exactly the 3.0 s silence limit that Rig passes to the
        // source.
        for (int i = 0; i < 6; ++i)
            (*tap)(*silent, AudioTime {});
        // Produced on the capture thread, readable at once.
        QCOMPARE(drain(*rig.source.signalActivities()),
                 QList<Activity> {Activity::silenceDetected});
        rig.source.stop();
    }

    void defaultInputChangingOnceDuringStartIsRetried()
    {
        Rig rig;
        // The uid is read before and after each attempt. The first attempt sees mic-a and then
        // mic-b and is given up; the second sees mic-b both times and stands.
        rig.uids = {u"mic-a"_qs, u"mic-b"_qs};
        wait(rig.source.start());
        // The retry marks a route transition, tears the first backend down completely and then
        // updates the sink's format. It must not prepare the sink a second time.
        QCOMPARE(rig.log.entries,
                 (QStringList {u"sink.prepare 48000"_qs, u"backend1.installTap"_qs,
                               u"backend1.start"_qs, u"sink.markRouteTransition 777"_qs,
                               u"backend1.removeTap"_qs, u"backend1.stop"_qs,
                               u"backend1.destroyed"_qs, u"sink.updateFormat 48000"_qs,
                               u"backend2.installTap"_qs, u"backend2.start"_qs}));
        QVERIFY(rig.source.isActive());
        rig.source.stop();
    }

    void defaultInputChangingTwiceFailsTheStart()
    {
        Rig rig;
        // Both attempts see a change, mic-a to mic-b and then mic-b to mic-c. There is no third
        // attempt, so two backends are made and the second is released as well.
        rig.uids = {u"mic-a"_qs, u"mic-b"_qs, u"mic-b"_qs, u"mic-c"_qs};
        const auto error = vantor::test::failureOf<MicrophoneSourceError>(rig.source.start());
        QCOMPARE(error.errorCase(),
                 MicrophoneSourceError::Case::inputDeviceChangedRepeatedlyDuringStart);
        QVERIFY(!rig.source.isActive());
        QCOMPARE(rig.backendCount, 2);
        QVERIFY(rig.log.entries.endsWith(u"backend2.destroyed"_qs));
    }

    void failingBackendFailsTheStart()
    {
        Rig rig;
        rig.failStart = true;
        // The backend's own error reaches the caller as it is, not turned into a
        // MicrophoneSourceError.
        vantor::test::failureOf<BackendFailure>(rig.source.start());
        QVERIFY(!rig.source.isActive());
        QVERIFY(rig.log.entries.endsWith(u"backend1.destroyed"_qs));
    }

    // A stop during the sink's preparation overtakes the start.
    void stopDuringStartCancelsIt()
    {
        Rig rig;
        rig.sink->holdPrepare = true;
        // Fires after 10 ms, while the sink still holds its preparation for 50 ms. When the start
        // resumes it has to notice that it was overtaken and must not install a tap or go active.
        QTimer::singleShot(10, [&] { rig.source.stop(); });
        const auto error = vantor::test::failureOf<MicrophoneSourceError>(rig.source.start());
        QCOMPARE(error.errorCase(), MicrophoneSourceError::Case::cancelled);
        QVERIFY(!rig.source.isActive());
        QVERIFY(rig.source.signalActivities()->isFinished());
        // The backend is made before the sink is prepared, so a cancelled start has one to
        // release.
        QVERIFY(rig.log.entries.endsWith(u"backend1.destroyed"_qs));
    }

    void rebind()
    {
        Rig rig;
        // Restarting a source that was never started is refused as cancelled and leaves no trace:
        // no backend or sink calls, and the generation stays 0.
        const auto error = vantor::test::failureOf<MicrophoneSourceError>(rig.source.restart());
        QCOMPARE(error.errorCase(), MicrophoneSourceError::Case::cancelled);
        QVERIFY(rig.log.entries.isEmpty());
        QCOMPARE(rig.source.generation(), quint64(0));

        wait(rig.source.start());
        rig.log.entries.clear();
        wait(rig.source.restart());
        // The old backend is gone before the new one gets its tap, so the two never deliver at the
        // same time. The sink keeps its recording and just learns the format.
        QCOMPARE(rig.log.entries,
                 (QStringList {u"sink.markRouteTransition 777"_qs, u"backend1.removeTap"_qs,
                               u"backend1.stop"_qs, u"backend1.destroyed"_qs,
                               u"sink.updateFormat 48000"_qs, u"backend2.installTap"_qs,
                               u"backend2.start"_qs}));
        // A failed rebind leaves the source active without a backend.
        rig.failStart = true;
        vantor::test::failureOf<BackendFailure>(rig.source.restart());
        QVERIFY(rig.source.isActive());
        rig.source.stop();
    }

    // The sound server's default input: buffers arrive with timestamps, the
    // idle test input is digital silence, a new default is rebound, and
    // nothing arrives after the stop.
    void recordsThePrivateSoundServer()
    {
        // Declared first and so destroyed last, after the device service and the source that
        // depend on it.
        vantor::test::SoundServer server;
        if (!server.start())
            QFAIL(qPrintable(server.error()));
        vantor::platform::AudioDeviceService audio(server.server());
        // The device service learns about the server's devices asynchronously, so the test waits
        // for a default input before it starts the source.
        QTRY_VERIFY_WITH_TIMEOUT(audio.defaultInputFormat().has_value(), 10000);
        // Asks the service anew on each call, so the source sees a changed default input. Without
        // a device there is no uid.
        const auto uid = [&audio]() -> std::optional<QString> {
            if (auto device = audio.defaultInputDevice())
                return device->uid;
            return std::nullopt;
        };
        CallLog log;
        auto sink = std::make_shared<RecordingSinkFake>(log);
        MicrophoneSource source(
                sink, uid, [] { return std::optional<QString>(); }, 3.0,
                [&audio] {
                    return std::unique_ptr<MicrophoneCaptureBackend>(
                            new PulseMicrophoneBackend(audio));
                });
        wait(source.start());
        QTRY_VERIFY_WITH_TIMEOUT(sink->frames.load() > 48000, 15000);
        QVERIFY(sink->lastTimestamp.has_value());

        // The idle sink's monitor is digital silence.
        QList<Activity> seen;
        // Draining removes values from the stream, so each poll adds to seen. Checking just the
        // latest batch could miss the activity if it came with an earlier poll.
        QTRY_VERIFY_WITH_TIMEOUT((seen += drain(*source.signalActivities()),
                                  seen.contains(Activity::silenceDetected)),
                                 10000);

        QVERIFY(server.pactl({u"set-default-source"_qs, u"vmicB"_qs}));
        // The command returns before the service has necessarily heard of the change. Restarting
        // earlier could bind to the old default again.
        QTRY_COMPARE_WITH_TIMEOUT(uid(), std::optional(u"vmicB"_qs), 10000);
        wait(source.restart());
        // The sink's count carries on across the rebind, so new audio is measured from this point.
        // More than 4096 further frames show that the new backend delivers.
        const qint64 before = sink->frames.load();
        QTRY_VERIFY_WITH_TIMEOUT(sink->frames.load() > before + 4096, 10000);
        source.stop();
        const qint64 stopped = sink->frames.load();
        // Leaves time for a late buffer to arrive; any that did would change the count.
        QTest::qWait(300);
        QCOMPARE(sink->frames.load(), stopped);
    }
};

QTEST_GUILESS_MAIN(TestMicrophoneSource)
#include "tst_microphone_source.moc"
