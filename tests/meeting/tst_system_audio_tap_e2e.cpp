// The system-audio route against a private pulseaudio: what ordinary
// processes play is recorded and what a listed process plays is not, also
// when it starts playing mid-recording; cycles are timed and continuous, a
// short-lived stream and a killed server do no harm, a new default output
// calls the route change handler once and the rebound route records the new
// output.
#include "meeting/capture/AudioProcessObserver.h"
#include "meeting/capture/MeetingCaptureEngine.h"
#include "meeting/capture/PulseSystemTap.h"
#include "meeting/capture/SystemAudioTapSource.h"
#include "meeting/control/MeetingRecordingPipeline.h"
#include "meeting/recording/AudioFile.h"
#include "platform/AudioDevices.h"
#include "platform/SystemOutputTap.h"
#include "support/SoundServer.h"
#include "support/WaitTask.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <pulse/def.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unistd.h>

using namespace vantor;
using namespace vantor::meeting;

namespace {

// Starts `source`, keeping how the start ended.
QCoro::Task<> startAndNote(std::shared_ptr<SystemAudioTapSource> source,
                           std::shared_ptr<std::optional<SystemTapError::Case>> failure,
                           std::shared_ptr<bool> done)
{
    try {
        QCoro::Task<> starting = source->start();
        co_await std::move(starting);
    } catch (const SystemTapError &error) {
        *failure = error.errorCase();
    }
    *done = true;
}

// Keeps every sample the route delivers, with the cycles' time stamps.
struct CollectingSink final : RecordingSink
{
    mutable std::mutex lock;
    std::vector<float> samples;
    std::vector<CaptureTimestamp> times;
    QList<quint32> cycleFrames;
    int untimed = 0;
    QStringList calls;
    QStringList failures;
    PCMFormat format;

    QCoro::Task<> prepare(PCMFormat sourceFormat) override
    {
        std::lock_guard guard(lock);
        format = sourceFormat;
        calls << u"prepare"_qs;
        co_return;
    }
    void markRouteTransition(quint64) override
    {
        std::lock_guard guard(lock);
        calls << u"transition"_qs;
    }
    void updateFormat(const PCMFormat &) override
    {
        std::lock_guard guard(lock);
        calls << u"updateFormat"_qs;
    }
    void append(const PCMBuffer &buffer, std::optional<CaptureTimestamp> timestamp) override
    {
        std::lock_guard guard(lock);
        const float *data = buffer.data(0);
        samples.insert(samples.end(), data, data + buffer.frameLength());
        cycleFrames << buffer.frameLength();
        if (timestamp)
            times.push_back(*timestamp);
        else
            ++untimed;
    }
    void recordFailure(const TrackRecordingFailure &failure) override
    {
        std::lock_guard guard(lock);
        failures << failure.text();
    }

    qsizetype sampleCount() const
    {
        std::lock_guard guard(lock);
        return qsizetype(samples.size());
    }
    std::vector<float> copy(qsizetype from = 0) const
    {
        std::lock_guard guard(lock);
        return std::vector<float>(samples.begin() + std::min<qsizetype>(from, samples.size()),
                                  samples.end());
    }
};

struct VoicePIDs final : AudioProcessExclusionSource
{
    QList<qint32> pids;
    std::vector<std::shared_ptr<PIDListStream>> streams;

    QCoro::Task<QList<qint32>> currentPIDs() override
    {
        QList<qint32> answer = pids;
        co_return answer;
    }
    std::shared_ptr<PIDListStream> pidUpdates() override
    {
        auto stream = std::make_shared<PIDListStream>(1);
        streams.push_back(stream);
        return stream;
    }
};

// A microphone route that never changes: the engine's checks see only the
// system route move.
struct StillMicrophone final : AudioStreamSource
{
    TranscriptSource source() const override { return TranscriptSource::local; }
    AudioCaptureRoute currentRoute() const override { return {u"mic"_qs, u"Mic"_qs}; }
    QCoro::Task<> start() override { co_return; }
    void stop() override { }
    QCoro::Task<> restart() override { co_return; }
    void setRouteChangeHandler(std::function<void()>) override { }
    void refresh() override { }
};

// The amplitude of `hz` in `samples`: a single-bin DFT under a Hann window,
// so that a neighbouring tone barely leaks into it.
double toneLevel(const std::vector<float> &samples, double hz, double rate)
{
    if (samples.size() < 2)
        return 0;
    double re = 0;
    double im = 0;
    double weights = 0;
    const double last = double(samples.size() - 1);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / last);
        const double phase = 2 * M_PI * hz * double(i) / rate;
        re += w * samples[i] * std::cos(phase);
        im -= w * samples[i] * std::sin(phase);
        weights += w;
    }
    return 2 * std::hypot(re, im) / weights;
}

// The median of `toneLevel` over consecutive 2048-sample parts of `samples`.
// On a loaded machine the player or the route may lose a fragment now and
// then; the tone's phase jumps there and a single transform over the whole
// window loses most of its level, while a missing exclusion would show in
// every part.
double medianToneLevel(const std::vector<float> &samples, double hz, double rate)
{
    constexpr size_t part = 2048;
    std::vector<double> levels;
    for (size_t at = 0; at + part <= samples.size(); at += part)
        levels.push_back(toneLevel(std::vector<float>(samples.begin() + qsizetype(at),
                                                      samples.begin() + qsizetype(at + part)),
                                   hz, rate));
    if (levels.empty())
        return toneLevel(samples, hz, rate);
    std::nth_element(levels.begin(), levels.begin() + qsizetype(levels.size() / 2), levels.end());
    return levels[levels.size() / 2];
}

double decibels(double ratio)
{
    return 20 * std::log10(std::max(ratio, 1e-12));
}

} // namespace

class TestSystemAudioTapE2E : public QObject
{
    Q_OBJECT

    vantor::test::SoundServer m_server;
    QTemporaryDir m_folder;
    std::unique_ptr<platform::AudioDeviceService> m_audio;
    std::vector<std::unique_ptr<QProcess>> m_players;

    // A raw mono float tone of `seconds` at 48 kHz, amplitude 0.25.
    QString toneFile(double hz, double seconds)
    {
        const QString path = m_folder.filePath(u"tone-%1-%2.raw"_qs.arg(hz).arg(seconds));
        if (QFile::exists(path))
            return path;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        const int frames = int(48000 * seconds);
        QByteArray bytes(frames * int(sizeof(float)), Qt::Uninitialized);
        auto *out = reinterpret_cast<float *>(bytes.data());
        for (int i = 0; i < frames; ++i)
            out[i] = float(0.25 * std::sin(2 * M_PI * hz * i / 48000.0));
        file.write(bytes);
        return path;
    }

    // pacat playing `file` on `sink`, after `delay` seconds in the same
    // process (its pid is known before it plays).
    QProcess &play(const QString &file, const QString &sink = {}, double delay = 0)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PULSE_SERVER"_qs, m_server.server());
        process->setProcessEnvironment(environment);
        QString command = u"exec pacat --playback --raw --format=float32le --rate=48000 "
                          u"--channels=1 --latency-msec=20"_qs;
        if (!sink.isEmpty())
            command += u" --device="_qs + sink;
        command += u" "_qs + file;
        if (delay > 0)
            command = u"sleep %1; "_qs.arg(delay) + command;
        process->start(u"sh"_qs, {u"-c"_qs, command});
        process->waitForStarted(5000);
        m_players.push_back(std::move(process));
        return *m_players.back();
    }

    void stopPlayers()
    {
        for (const auto &player : m_players) {
            player->kill();
            player->waitForFinished(5000);
        }
        m_players.clear();
    }

    std::shared_ptr<SystemAudioTapSource>
    makeSource(const std::shared_ptr<CollectingSink> &sink,
               std::shared_ptr<AudioProcessExclusionSource> exclusions = {},
               std::shared_ptr<AudioProcessObserving> observer = {})
    {
        return std::make_shared<SystemAudioTapSource>(
                sink, std::move(exclusions), std::move(observer),
                std::make_shared<PulseSystemTapBackend>(*m_audio, m_server.server()));
    }

    bool waitForSamples(const CollectingSink &sink, qsizetype count, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (sink.sampleCount() < count && !deadline.hasExpired())
            QTest::qWait(20);
        return sink.sampleCount() >= count;
    }

    // Waits until some sink input of `pid` plays.
    bool waitForPlaying(qint64 pid)
    {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QString out;
            if (m_server.pactl({u"list"_qs, u"sink-inputs"_qs}, &out)
                && out.contains(u"application.process.id = \"%1\""_qs.arg(pid)))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_server.start())
            QSKIP(qPrintable(m_server.error()));
        if (QStandardPaths::findExecutable(u"pacat"_qs).isEmpty())
            QSKIP("pacat is not installed");
        qputenv("PULSE_SERVER", m_server.server().toUtf8());
        m_audio = std::make_unique<platform::AudioDeviceService>(m_server.server());
        QTRY_VERIFY_WITH_TIMEOUT(m_audio->defaultOutputDevice().has_value(), 10000);
    }

    void cleanup()
    {
        stopPlayers();
        if (m_server.pactl({u"info"_qs}))
            m_server.pactl({u"set-default-sink"_qs, u"vsinkA"_qs});
    }

    void cleanupTestCase() { m_audio.reset(); }

    // 440 Hz from an ordinary process, 1 kHz from a listed one: the track
    // holds the first and not the second; the cycles are timed, one
    // fragment each, and follow each other without a gap.
    void listedProcessIsLeftOut()
    {
        QProcess &ordinary = play(toneFile(440, 20));
        QProcess &voice = play(toneFile(1000, 20));
        QVERIFY(waitForPlaying(ordinary.processId()));
        QVERIFY(waitForPlaying(voice.processId()));
        auto sink = std::make_shared<CollectingSink>();
        auto pids = std::make_shared<VoicePIDs>();
        pids->pids = {qint32(voice.processId())};
        const std::shared_ptr<SystemAudioTapSource> source = makeSource(sink, pids);
        vantor::test::wait(source->start());
        QVERIFY(source->isBound());
        // The application's own sounds (the island's cues) stay out as well.
        QCOMPARE(source->exclusionMonitor()->lastObjectIDs(),
                 (QList<quint32> {quint32(::getpid()), quint32(voice.processId())}));
        // Mono float at the sink's own rate.
        const double rate = sink->format.sampleRate;
        QCOMPARE(sink->format, (PCMFormat {rate, 1, false}));
        QVERIFY(rate >= 8000);

        QVERIFY(waitForSamples(*sink, qsizetype(rate * 2)));
        source->stop();
        const std::vector<float> recorded = sink->copy(qsizetype(rate / 2));
        const double tone = medianToneLevel(recorded, 440, rate);
        const double leak = medianToneLevel(recorded, 1000, rate);
        QVERIFY2(tone > 0.1, qPrintable(QString::number(tone)));
        qInfo("440 Hz at %.3f, %.1f dB over 1 kHz", tone, decibels(tone / leak));
        QVERIFY2(decibels(tone / leak) >= 40,
                 qPrintable(u"440 Hz %1, 1 kHz %2"_qs.arg(tone).arg(leak)));

        std::lock_guard guard(sink->lock);
        QCOMPARE(sink->untimed, 0);
        QVERIFY(sink->times.size() > 50);
        for (size_t i = 1; i < sink->times.size(); ++i) {
            QCOMPARE(sink->times[i].sampleTime - sink->times[i - 1].sampleTime,
                     qint64(sink->cycleFrames.first()));
            QVERIFY(sink->times[i].hostTime > sink->times[i - 1].hostTime);
        }
        QVERIFY(sink->failures.isEmpty());
    }

    // The production pipeline: system.caf holds what the ordinary process
    // plays and not what the listed one plays; a new default output is one
    // rebind of the system route and a route-transition gap in its track.
    void productionPipelineRecordsTheSystemTrack()
    {
        QProcess &ordinary = play(toneFile(440, 20));
        QProcess &voice = play(toneFile(1000, 20));
        QVERIFY(waitForPlaying(ordinary.processId()));
        QVERIFY(waitForPlaying(voice.processId()));
        const qint32 voicePID = qint32(voice.processId());
        const MeetingRecordingPaths paths = MeetingRecordingPaths::inFolder(m_folder.path());
        auto observer = std::make_shared<AudioProcessObserver>();
        MeetingRecordingPipeline pipeline = makeProductionRecordingPipeline(
                paths, nullptr, *m_audio,
                [voicePID] {
                    auto pids = std::make_shared<VoicePIDs>();
                    pids->pids = {voicePID};
                    return pids;
                },
                observer);
        vantor::test::wait(pipeline.engine->start());
        QTest::qWait(3000);
        QList<MeetingAudioRouteActivity> seen;
        QVERIFY(m_server.pactl({u"set-default-sink"_qs, u"vsinkB"_qs}));
        const auto systemContinued = [&] {
            while (const auto next = pipeline.engine->routeActivities()->tryNext())
                seen << *next;
            return std::count_if(seen.cbegin(), seen.cend(), [](const auto &activity) {
                return activity.kind == MeetingAudioRouteActivity::Kind::continued
                        && activity.transition.changedSources == QList {TrackSource::system};
            });
        };
        QTRY_COMPARE_WITH_TIMEOUT(systemContinued(), 1, 10000);
        QTest::qWait(1500);
        QCOMPARE(systemContinued(), 1);
        vantor::test::wait(pipeline.engine->stop());
        const MeetingStopToken token = pipeline.recorder->stop();
        const MeetingSealingOperation sealing = pipeline.recorder->finish(token);
        QTRY_VERIFY_WITH_TIMEOUT(sealing.task.isFinished(), 30000);
        observer->stopObserving();

        AudioFileReader reader(paths.systemCAF.toLocalFile());
        const int rate = reader.sampleRate();
        QVERIFY(reader.frameCount() > 3 * rate);
        std::vector<float> frames(size_t(reader.frameCount() * reader.channelCount()));
        QCOMPARE(reader.read(frames.data(), reader.frameCount()), reader.frameCount());
        // Every half second the tone fills (the output's switch leaves a gap,
        // and the player follows the new default) holds 440 Hz and barely
        // any 1 kHz.
        const qint64 window = rate / 2;
        int full = 0;
        for (qint64 at = 0; at + window <= reader.frameCount(); at += window) {
            std::vector<float> part;
            double energy = 0;
            for (qint64 frame = at; frame < at + window; ++frame) {
                const float sample = frames[size_t(frame * reader.channelCount())];
                part.push_back(sample);
                energy += double(sample) * sample;
            }
            if (std::sqrt(energy / double(window)) < 0.15)
                continue;
            ++full;
            const double tone = medianToneLevel(part, 440, rate);
            const double leak = medianToneLevel(part, 1000, rate);
            QVERIFY2(tone > 0.2 && decibels(tone / leak) >= 40,
                     qPrintable(u"at %1 s: 440 Hz %2, 1 kHz %3"_qs.arg(double(at) / rate)
                                        .arg(tone)
                                        .arg(leak)));
        }
        QVERIFY2(full >= 3, qPrintable(QString::number(full)));

        QFile manifest(paths.manifestJSON.toLocalFile());
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        const QJsonArray gaps = QJsonDocument::fromJson(manifest.readAll())[u"gaps"_qs].toArray();
        QVERIFY2(std::any_of(gaps.begin(), gaps.end(),
                             [](const QJsonValue &gap) {
                                 return gap[u"track"_qs] == u"system"_qs
                                         && gap[u"reason"_qs] == u"routeTransition"_qs;
                             }),
                 QJsonDocument(gaps).toJson().constData());
    }

    // A listed process with no stream yet is waited for; once it plays it
    // is left out within a tenth of a second.
    void listedProcessStartingLateLeaksLittle()
    {
        auto observer = std::make_shared<AudioProcessObserver>();
        QProcess &ordinary = play(toneFile(440, 20));
        QVERIFY(waitForPlaying(ordinary.processId()));
        QProcess &voice = play(toneFile(1000, 20), {}, 1.5);
        auto sink = std::make_shared<CollectingSink>();
        auto pids = std::make_shared<VoicePIDs>();
        pids->pids = {qint32(voice.processId())};
        const std::shared_ptr<SystemAudioTapSource> source = makeSource(sink, pids, observer);
        vantor::test::wait(source->start());
        QVERIFY(waitForPlaying(voice.processId()));
        const double rate = sink->format.sampleRate;
        QVERIFY(waitForSamples(*sink, sink->sampleCount() + qsizetype(rate * 2)));
        source->stop();
        observer->stopObserving();

        // Windows of 10 ms holding the 1 kHz tone, over all that was recorded.
        const std::vector<float> recorded = sink->copy();
        const auto window = size_t(rate / 100);
        int leaking = 0;
        for (size_t at = 0; at + window <= recorded.size(); at += window) {
            const std::vector<float> part(recorded.begin() + qsizetype(at),
                                          recorded.begin() + qsizetype(at + window));
            if (toneLevel(part, 1000, rate) > 0.02)
                ++leaking;
        }
        qInfo("1 kHz in %d windows of 10 ms", leaking);
        QVERIFY2(leaking <= 10, qPrintable(u"%1 windows of 10 ms leaked"_qs.arg(leaking)));
        QVERIFY(medianToneLevel(recorded, 440, rate) > 0.1);
    }

    // A listed process that crashes and is started again, each time with a
    // new pid the voice source announces before it plays, stays left out.
    void crashLoopingListedProcess()
    {
        auto observer = std::make_shared<AudioProcessObserver>();
        QProcess &ordinary = play(toneFile(440, 30));
        QVERIFY(waitForPlaying(ordinary.processId()));
        auto pids = std::make_shared<VoicePIDs>();
        QProcess *voice = &play(toneFile(1000, 30), {}, 0.3);
        pids->pids = {qint32(voice->processId())};
        auto sink = std::make_shared<CollectingSink>();
        const std::shared_ptr<SystemAudioTapSource> source = makeSource(sink, pids, observer);
        vantor::test::wait(source->start());
        for (int round = 0; round < 3; ++round) {
            QVERIFY(waitForPlaying(voice->processId()));
            QTest::qWait(300);
            voice->kill();
            voice->waitForFinished(5000);
            voice = &play(toneFile(1000, 30), {}, 0.3);
            pids->pids = {qint32(voice->processId())};
            for (const std::shared_ptr<PIDListStream> &stream : pids->streams)
                stream->yield(pids->pids);
        }
        QVERIFY(waitForPlaying(voice->processId()));
        QTest::qWait(500);
        source->stop();
        observer->stopObserving();

        const double rate = sink->format.sampleRate;
        const std::vector<float> recorded = sink->copy();
        const auto window = size_t(rate / 100);
        int leaking = 0;
        for (size_t at = 0; at + window <= recorded.size(); at += window) {
            const std::vector<float> part(recorded.begin() + qsizetype(at),
                                          recorded.begin() + qsizetype(at + window));
            if (toneLevel(part, 1000, rate) > 0.02)
                ++leaking;
        }
        // At most a tenth of a second for each of the four processes.
        qInfo("1 kHz in %d windows of 10 ms", leaking);
        QVERIFY2(leaking <= 40, qPrintable(u"%1 windows of 10 ms leaked"_qs.arg(leaking)));
        QVERIFY(sink->failures.isEmpty());
    }

    // Nothing playing: every cycle still delivers one fragment of silence.
    void silenceWhileNothingPlays()
    {
        auto sink = std::make_shared<CollectingSink>();
        const std::shared_ptr<SystemAudioTapSource> source = makeSource(sink);
        vantor::test::wait(source->start());
        QVERIFY(waitForSamples(*sink, 48000));
        source->stop();
        std::lock_guard guard(sink->lock);
        QVERIFY(std::all_of(sink->samples.cbegin(), sink->samples.cend(),
                            [](float s) { return s == 0.0f; }));
        for (const quint32 frames : sink->cycleFrames)
            QCOMPARE(frames, platform::SystemOutputTap::fragmentFrames);
    }

    // Streams shorter than a cycle come and go while recording goes on.
    void shortLivedStreams()
    {
        auto sink = std::make_shared<CollectingSink>();
        const std::shared_ptr<SystemAudioTapSource> source = makeSource(sink);
        vantor::test::wait(source->start());
        const QString blip = toneFile(440, 0.005);
        for (int i = 0; i < 10; ++i) {
            QProcess &player = play(blip);
            player.waitForFinished(5000);
        }
        const qsizetype before = sink->sampleCount();
        QVERIFY(waitForSamples(*sink, before + 48000));
        source->stop();
        QVERIFY(sink->failures.isEmpty());
    }

    // A new default output: one call of the handler; the rebound route marks
    // the transition, updates the format and records the new output.
    void newDefaultOutputRebinds()
    {
        auto sink = std::make_shared<CollectingSink>();
        const std::shared_ptr<SystemAudioTapSource> source = makeSource(sink);
        int changes = 0;
        source->setRouteChangeHandler([&changes] { ++changes; });
        vantor::test::wait(source->start());
        QCOMPARE(source->currentRoute().uid, std::optional(u"vsinkA"_qs));
        QProcess &other = play(toneFile(440, 20), u"vsinkB"_qs);
        QVERIFY(waitForPlaying(other.processId()));

        QVERIFY(m_server.pactl({u"set-default-sink"_qs, u"vsinkB"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(changes, 1, 10000);
        QTest::qWait(300);
        QCOMPARE(changes, 1);
        QCOMPARE(source->currentRoute(), (AudioCaptureRoute {u"vsinkB"_qs, u"SpeakersB"_qs}));
        vantor::test::wait(source->restart());
        const double rate = sink->format.sampleRate;
        const qsizetype before = sink->sampleCount();
        QVERIFY(waitForSamples(*sink, before + qsizetype(rate * 2)));
        source->stop();
        QCOMPARE(sink->calls, (QStringList {u"prepare"_qs, u"transition"_qs, u"updateFormat"_qs}));
        const std::vector<float> after = sink->copy(before + qsizetype(rate / 2));
        QVERIFY(medianToneLevel(after, 440, rate) > 0.1);
    }

    // A server that takes the connection and never answers: the bind's
    // waits run off the GUI thread, whose timer keeps firing while the
    // server is waited for; the start then fails, as the server never
    // listed this process.
    void unansweringServerLeavesTheGuiThreadFree()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"silent"_qs);
        QLocalServer silent;
        QVERIFY(silent.listen(path));
        QList<QLocalSocket *> held;
        connect(&silent, &QLocalServer::newConnection, this, [&] {
            while (QLocalSocket *connection = silent.nextPendingConnection())
                held << connection;
        });
        auto source = std::make_shared<SystemAudioTapSource>(
                std::make_shared<CollectingSink>(), nullptr, nullptr,
                std::make_shared<PulseSystemTapBackend>(*m_audio, u"unix:"_qs + path));

        QElapsedTimer elapsed;
        elapsed.start();
        qint64 last = 0;
        qint64 longestGap = 0;
        QTimer ticker;
        ticker.setInterval(20);
        connect(&ticker, &QTimer::timeout, this, [&] {
            const qint64 now = elapsed.elapsed();
            longestGap = std::max(longestGap, now - last);
            last = now;
        });
        ticker.start();
        auto failure = std::make_shared<std::optional<SystemTapError::Case>>();
        auto done = std::make_shared<bool>(false);
        startAndNote(source, failure, done);
        QVERIFY(!*done);
        QTRY_VERIFY_WITH_TIMEOUT(*done, 20000);
        ticker.stop();
        QVERIFY(!held.isEmpty());
        // The server was waited for, up to its timeout, and never answered.
        QVERIFY2(elapsed.elapsed() >= platform::SystemOutputTap::timeoutMs,
                 qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY2(*failure == std::optional(SystemTapError::Case::processTranslationFailed),
                 qPrintable(QString::number(failure->has_value() ? int(**failure) : -1)));
        QVERIFY2(longestGap < 500, qPrintable(QString::number(longestGap)));
        QVERIFY(!source->isBound());
    }

    // A stop while a bind waits on a silent server: the bind gives up as
    // cancelled once the call is back, and leaves nothing bound.
    void stopWhileTheServerIsSilent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"silent"_qs);
        QLocalServer silent;
        QVERIFY(silent.listen(path));
        auto source = std::make_shared<SystemAudioTapSource>(
                std::make_shared<CollectingSink>(), nullptr, nullptr,
                std::make_shared<PulseSystemTapBackend>(*m_audio, u"unix:"_qs + path));
        auto failure = std::make_shared<std::optional<SystemTapError::Case>>();
        auto done = std::make_shared<bool>(false);
        startAndNote(source, failure, done);
        QTest::qWait(100);
        source->stop();
        source->stop();
        QVERIFY(!*done);
        QTRY_VERIFY_WITH_TIMEOUT(*done, 20000);
        QCOMPARE(*failure, std::optional(SystemTapError::Case::cancelled));
        QVERIFY(!source->isBound());
    }

    // A missing sink is the tap's failure, with the server's code.
    void missingSinkFailsTheTap()
    {
        PulseSystemTapBackend backend(*m_audio, m_server.server());
        QCOMPARE(backend.createTap(u"no-such-sink"_qs, {}), int(PA_ERR_NOENTITY));
        QVERIFY(!backend.tapFormat());
        backend.destroyTap();
        backend.destroyTap();
    }

    // Through the capture engine: the server killed mid-recording degrades
    // the system route while recording goes on; back again, the route
    // continues on its own.
    void serverLossDegradesTheRoute()
    {
        auto sink = std::make_shared<CollectingSink>();
        MeetingCaptureEngine engine(
                std::make_shared<StillMicrophone>(), makeSource(sink), [] { return false; },
                m_audio.get());
        vantor::test::wait(engine.start());
        QVERIFY(waitForSamples(*sink, 48000 / 2));
        QList<MeetingAudioRouteActivity> seen;
        const auto saw = [&](MeetingAudioRouteActivity::Kind kind) {
            while (const std::optional<MeetingAudioRouteActivity> next =
                           engine.routeActivities()->tryNext())
                seen << *next;
            return std::any_of(seen.cbegin(), seen.cend(), [kind](const auto &activity) {
                return activity.kind == kind
                        && activity.transition.changedSources.contains(TrackSource::system);
            });
        };
        m_server.stop();
        QTRY_VERIFY_WITH_TIMEOUT(saw(MeetingAudioRouteActivity::Kind::degraded), 15000);
        QVERIFY(std::any_of(seen.cbegin(), seen.cend(), [](const auto &activity) {
            return activity.unavailableSources == QSet {TrackSource::system};
        }));

        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        QTRY_VERIFY_WITH_TIMEOUT(saw(MeetingAudioRouteActivity::Kind::continued), 20000);
        const qsizetype before = sink->sampleCount();
        QVERIFY(waitForSamples(*sink, before + 48000 / 2));
        vantor::test::wait(engine.stop());
        {
            std::lock_guard guard(sink->lock);
            QVERIFY(sink->calls.contains(u"transition"_qs));
        }
    }

    // The server killed mid-recording: no crash, no hang, no more cycles;
    // back again, a new binding records.
    void serverKilledAndBack()
    {
        auto sink = std::make_shared<CollectingSink>();
        const std::shared_ptr<SystemAudioTapSource> source = makeSource(sink);
        vantor::test::wait(source->start());
        QVERIFY(waitForSamples(*sink, 48000 / 2));
        m_server.stop();
        QTest::qWait(500);
        const qsizetype stalled = sink->sampleCount();
        QTest::qWait(300);
        QCOMPARE(sink->sampleCount(), stalled);
        source->stop();

        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        QTRY_VERIFY_WITH_TIMEOUT(m_audio->defaultOutputDevice().has_value(), 15000);
        auto again = std::make_shared<CollectingSink>();
        const std::shared_ptr<SystemAudioTapSource> second = makeSource(again);
        vantor::test::wait(second->start());
        QVERIFY(waitForSamples(*again, 48000 / 2));
        second->stop();
    }
};

QTEST_GUILESS_MAIN(TestSystemAudioTapE2E)
#include "tst_system_audio_tap_e2e.moc"
