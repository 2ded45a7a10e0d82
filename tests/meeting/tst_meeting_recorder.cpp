// The meeting recorder's end protocol and sealing task over scripted tracks
// and a recording sealer, and one microphone-only meeting over real tracks.

#include "MeetingTestSupport.h"
#include "meeting/sealing/MeetingRecorder.h"
#include "support/WaitTask.h"

#include <QCoroTimer>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace vantor::meeting;
using namespace vantor::meeting::test;
using vantor::test::wait;

namespace {

// Checks that a meeting ends in the right order: both tracks stop at one host time, both are
// finished, the pair is acknowledged and only then sealed. Most tests build a Rig, which joins
// scripted tracks, a sealer that only notes its calls and an acknowledgement that can be made to
// fail. MeetingRecorder::stop yields a token that finish must get back, and finish returns an
// operation whose task holds the result or the error. The last test leaves the rig aside and seals
// a short microphone recording with real tracks and files.
constexpr quint64 stopAt = 9'000'000'000;

// Derives from the common error type so that the helpers below can read its message like that of
// any recorder error.
class ScriptedFailure : public vantor::Error
{
public:
    explicit ScriptedFailure(const QString &text)
        : Error(text)
    {
    }
};

// A track that hands back a prepared recording. Its finish() waits until
// both tracks were asked to finish, so draining one after the other would
// never end.
class ScriptedTrack final : public TrackRecordingManaging
{
public:
    // Both tracks of a rig get the same counter, which is how one finish learns that the other was
    // asked. It is atomic, so the two may run on different threads.
    ScriptedTrack(TrackRecording recording, std::shared_ptr<std::atomic<int>> finishesAsked)
        : recording(std::move(recording))
        , m_finishesAsked(std::move(finishesAsked))
    {
    }

    TrackRecording recording;
    // Makes the next stop fail. It is used up by that one call.
    std::optional<TrackRecorderError> stopError;
    QList<std::optional<quint64>> stops;
    std::optional<TrackStopToken> finishedWith;

    // This and the next four overrides do nothing: the recording is prepared in advance, so no
    // audio has to pass through the track.
    QCoro::Task<> prepare(PCMFormat) override { co_return; }
    void markRouteTransition(quint64) override { }
    void updateFormat(const PCMFormat &) override { }
    void append(const PCMBuffer &, std::optional<CaptureTimestamp>) override { }
    void recordFailure(const TrackRecordingFailure &) override { }
    TrackStopToken stop(std::optional<quint64> atHostTime) override
    {
        // The error is taken out before it is thrown, so a second stop succeeds. A failed call
        // leaves no entry in stops.
        if (stopError)
            throw *std::exchange(stopError, std::nullopt);
        stops.append(atHostTime);
        // The token carries the track's own source, so the tokens of the two tracks differ
        // although they share one stop time.
        return {TrackCaptureSnapshot {recording.clock.source, 48000, 1, *atHostTime, 0, 0, 0, 0,
                                      CaptureGapReason::captureLoss}};
    }
    QCoro::Task<TrackRecording> finish(TrackStopToken token) override
    {
        finishedWith = token;
        ++*m_finishesAsked;
        // The first finish raises the counter to 1 and waits here; the second raises it to 2 and
        // both go on. Sleeping in between gives the event loop room to start the other one. The
        // counter is not set back, so a rig serves a single round of finishes.
        while (*m_finishesAsked < 2)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_return recording;
    }

private:
    std::shared_ptr<std::atomic<int>> m_finishesAsked;
};

class RecordingSealer final : public AudioArtifactSealing
{
public:
    QList<std::pair<TrackRecording, TrackRecording>> calls;
    // Writes no files; it returns just the URLs it was given, so the tests judge sealing by the
    // list of calls.
    MeetingSealingOutput seal(const TrackRecording &mic, const TrackRecording &system,
                              const MeetingRecordingPaths &paths, double) override
    {
        calls.append({mic, system});
        MeetingSealingOutput output;
        output.artifact.combinedFileURL = paths.combinedM4A;
        output.manifestURL = paths.manifestJSON;
        return output;
    }
};

TrackRecording captured(TrackSource source, qint64 frames)
{
    // The source's wire name gives the file name, such as /job/mic.caf. The folder need not exist,
    // because neither the scripted tracks nor this sealer open the file.
    return recordingOf(u"/job/%1.caf"_qs.arg(wireString(source)),
                       clockFor(source, frames, 2'000'000'000));
}

TrackRecording failed(TrackSource source, const TrackRecordingFailure &failure)
{
    // The raw file is named even for a failed track, since the trackFailure error lists the raw
    // files of both tracks. Apart from source and rate the clock keeps its defaults.
    TrackRecording recording;
    recording.rawFileURL = QUrl::fromLocalFile(u"/job/%1.caf"_qs.arg(wireString(source)));
    recording.clock.source = source;
    recording.clock.sampleRate = 48000;
    recording.failure = failure;
    return recording;
}

// The sealing's result or its error.
struct Outcome
{
    // After outcomeOf exactly one of the two is set, so a test may check output alone to know that
    // sealing succeeded.
    std::optional<MeetingSealingOutput> output;
    std::exception_ptr error;

    QString errorText() const
    {
        // An exception_ptr can only be inspected by throwing it again. No error gives an empty
        // text; an error of a foreign type is not caught here and fails the test.
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const vantor::Error &e) {
            return e.message();
        }
        return {};
    }
};

Outcome outcomeOf(const MeetingSealingOperation &operation)
{
    Outcome outcome;
    // A copy is needed because waitForFinished is not const, and copies of a QFuture share the
    // same result.
    QFuture<MeetingSealingOutput> task = operation.task;
    try {
        // Blocks this thread without running its event loop, so the task has to make progress
        // elsewhere. An exception stored in the future is thrown again here and is kept for the
        // caller.
        task.waitForFinished();
        outcome.output = task.result();
    } catch (...) {
        outcome.error = std::current_exception();
    }
    return outcome;
}

// For errors thrown by the call itself rather than delivered through the task. A call that does
// not throw gives an empty text, so comparing with an error name also catches a missing error.
QString recorderError(const std::function<void()> &call)
{
    try {
        call();
    } catch (const vantor::Error &e) {
        return e.message();
    }
    return {};
}

struct Rig
{
    // Must stay before the two tracks: members are initialised in the order they are declared, and
    // both tracks receive this counter.
    std::shared_ptr<std::atomic<int>> finishesAsked = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<ScriptedTrack> mic;
    std::shared_ptr<ScriptedTrack> system;
    std::shared_ptr<RecordingSealer> sealer = std::make_shared<RecordingSealer>();
    QList<std::pair<TrackRecording, TrackRecording>> acknowledged;
    bool failAcknowledgement = false;
    // Declared last and so destroyed first, while the members its acknowledgement uses still
    // exist. That callback also holds this, so a rig must stay where it was built.
    std::unique_ptr<MeetingRecorder> recorder;

    Rig(TrackRecording micRecording, TrackRecording systemRecording)
        : mic(std::make_shared<ScriptedTrack>(std::move(micRecording), finishesAsked))
        , system(std::make_shared<ScriptedTrack>(std::move(systemRecording), finishesAsked))
    {
        // The recorder's clock is replaced by a fixed value, which makes the stop time known in
        // advance.
        MeetingRecorder::Parts parts {mic, system, ticksPerSecond, [] { return stopAt; }, sealer};
        recorder = std::make_unique<MeetingRecorder>(
                std::move(parts), MeetingRecordingPaths::inFolder(u"/job"_qs),
                [this](TrackRecording micDone, TrackRecording systemDone) -> QCoro::Task<> {
                    // Noted before the possible failure, so a refused acknowledgement still counts
                    // as one call.
                    acknowledged.append({micDone, systemDone});
                    if (failAcknowledgement)
                        throw ScriptedFailure(u"job is not sealing"_qs);
                    co_return;
                });
    }

    Outcome stopAndSeal() { return outcomeOf(recorder->finish(recorder->stop())); }
};

} // namespace

class TestMeetingRecorder : public QObject
{
    Q_OBJECT

private slots:
    void protocolMisuse()
    {
        Rig rig(captured(TrackSource::mic, 48000), captured(TrackSource::system, 48000));
        Rig other(captured(TrackSource::mic, 48000), captured(TrackSource::system, 48000));
        // A genuine token, but issued by another recorder, so only a check of where it came from
        // can refuse it.
        const MeetingStopToken foreign = other.recorder->stop();

        // The state is checked before the token: the same foreign token is reported as finishing
        // too early here, and as invalid only once this recorder is stopping.
        QCOMPARE(recorderError([&] { rig.recorder->finish(foreign); }), u"finishBeforeStopping"_qs);
        const MeetingStopToken token = rig.recorder->stop();
        QCOMPARE(recorderError([&] { rig.recorder->stop(); }), u"alreadyStopping"_qs);
        QCOMPARE(recorderError([&] { rig.recorder->finish(foreign); }), u"invalidStopToken"_qs);
        // The refused calls in between have not used up the token or changed the state.
        const MeetingSealingOperation operation = rig.recorder->finish(token);
        QCOMPARE(recorderError([&] { rig.recorder->stop(); }), u"sealingAlreadyStarted"_qs);
        QCOMPARE(recorderError([&] { rig.recorder->finish(token); }), u"sealingAlreadyStarted"_qs);
        // Waits for the sealing as well, so it has ended before the rig goes out of scope.
        QVERIFY(outcomeOf(operation).output);
    }

    // Both tracks stop at one host time; their tokens reach their finishes.
    void stopsBothTracksAtOneTime()
    {
        Rig rig(captured(TrackSource::mic, 48000), captured(TrackSource::system, 48000));
        const MeetingStopToken token = rig.recorder->stop();
        // A list with one entry shows both the time and that the track was stopped only once.
        QCOMPARE(rig.mic->stops, QList<std::optional<quint64>> {stopAt});
        QCOMPARE(rig.system->stops, QList<std::optional<quint64>> {stopAt});
        const Outcome outcome = outcomeOf(rig.recorder->finish(token));
        QVERIFY(outcome.output);
        // Fails if the recorder swaps the two tokens or makes up new ones.
        QCOMPARE(rig.mic->finishedWith, std::make_optional(token.mic));
        QCOMPARE(rig.system->finishedWith, std::make_optional(token.system));
        QCOMPARE(rig.sealer->calls.size(), 1);
        QCOMPARE(rig.acknowledged.size(), 1);
    }

    // A track that cannot stop fails stop; the recorder stays capturing and
    // can be stopped again.
    void trackStopFailure()
    {
        Rig rig(captured(TrackSource::mic, 48000), captured(TrackSource::system, 48000));
        rig.system->stopError = TrackRecorderError(TrackRecorderError::Case::notPrepared);
        QCOMPARE(recorderError([&] { rig.recorder->stop(); }), u"notPrepared"_qs);
        // The error for finishing too early proves that the failed stop left the recorder
        // capturing; in the stopping state an empty token would not be reported this way.
        QCOMPARE(recorderError([&] { rig.recorder->finish({}); }), u"finishBeforeStopping"_qs);
        QVERIFY(rig.stopAndSeal().output);
    }

    // How the sealing task ends for the tracks as they were delivered.
    void sealingOutcome_data()
    {
        QTest::addColumn<TrackRecording>("mic");
        QTest::addColumn<TrackRecording>("system");
        QTest::addColumn<bool>("failAcknowledgement");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("sealed");

        // The two kinds of failure are treated differently: a track without audio can be replaced
        // by silence if the other one has audio, while a writer failure always ends the sealing.
        const auto writer = TrackRecordingFailure::writer(u"disk full"_qs);
        const auto nothing = TrackRecordingFailure::noCapturedAudio();
        // The tracks need not be equally long: 48000 and 24000 frames are sealed without an error.
        QTest::newRow("both captured")
                << captured(TrackSource::mic, 48000) << captured(TrackSource::system, 24000)
                << false << QString() << true;
        QTest::newRow("system captured nothing")
                << captured(TrackSource::mic, 480000) << failed(TrackSource::system, nothing)
                << false << QString() << true;
        QTest::newRow("microphone captured nothing")
                << failed(TrackSource::mic, nothing) << captured(TrackSource::system, 480000)
                << false << QString() << true;
        // Neither track can give a length for the other, so there is nothing to repair from and
        // both failures are reported.
        QTest::newRow("both captured nothing")
                << failed(TrackSource::mic, nothing) << failed(TrackSource::system, nothing)
                << false
                << u"trackFailure(rawTrackURLs: [file:///job/mic.caf, file:///job/system.caf], "
                   u"mic: noCapturedAudio, system: noCapturedAudio)"_qs
                << false;
        // The healthy microphone track shows as nil in the text, and its raw file is listed all
        // the same.
        QTest::newRow("a writer failure")
                << captured(TrackSource::mic, 48000) << failed(TrackSource::system, writer) << false
                << u"trackFailure(rawTrackURLs: [file:///job/mic.caf, file:///job/system.caf], "
                   u"mic: nil, system: writer(disk full))"_qs
                << false;
        QTest::newRow("empty beside a failed track: no repair")
                << failed(TrackSource::mic, nothing) << failed(TrackSource::system, writer) << false
                << u"trackFailure(rawTrackURLs: [file:///job/mic.caf, file:///job/system.caf], "
                   u"mic: noCapturedAudio, system: writer(disk full))"_qs
                << false;
        // Both tracks are fine, yet nothing is sealed: the acknowledgement's own error becomes the
        // result of the task.
        QTest::newRow("acknowledgement fails")
                << captured(TrackSource::mic, 48000) << captured(TrackSource::system, 48000) << true
                << u"job is not sealing"_qs << false;
    }
    void sealingOutcome()
    {
        QFETCH(TrackRecording, mic);
        QFETCH(TrackRecording, system);
        QFETCH(bool, failAcknowledgement);
        QFETCH(QString, error);
        QFETCH(bool, sealed);
        Rig rig(mic, system);
        rig.failAcknowledgement = failAcknowledgement;
        const Outcome outcome = rig.stopAndSeal();
        QCOMPARE(outcome.errorText(), error);
        QCOMPARE(rig.sealer->calls.size(), sealed ? 1 : 0);
        // Once in each row, including those where a track failed.
        QCOMPARE(rig.acknowledged.size(), 1);
        // The sealer gets the very pair that was acknowledged, so a repair has to happen before
        // the acknowledgement and not after it.
        if (sealed)
            QCOMPARE(rig.sealer->calls.first(), rig.acknowledged.first());
        // The other rows have no such error to look into, and the sealed ones hold a null pointer
        // that must not be rethrown.
        if (!error.startsWith(u"trackFailure"))
            return;
        try {
            std::rethrow_exception(outcome.error);
        } catch (const MeetingRecorderError &e) {
            QCOMPARE(e.errorCase(), MeetingRecorderError::Case::trackFailure);
            // The raw files come microphone first, and the failures are those the tracks
            // delivered, unchanged by any repair.
            QCOMPARE(e.rawTrackURLs(), (QList<QUrl> {mic.rawFileURL, system.rawFileURL}));
            QCOMPARE(e.micFailure(), mic.failure);
            QCOMPARE(e.systemFailure(), system.failure);
        }
    }

    // The microphone captured 10 s, the system track nothing: the system
    // recording becomes one route gap as long as the microphone track.
    void emptyTrackRepair()
    {
        const TrackRecording mic = captured(TrackSource::mic, 480000);
        const TrackRecording repaired = MeetingRecorder::repairedEmptyTrack(
                failed(TrackSource::system, TrackRecordingFailure::noCapturedAudio()), mic);
        // The track keeps its own file name; only the clock, the gaps and the failure state are
        // made new.
        QCOMPARE(repaired.rawFileURL, QUrl::fromLocalFile(u"/job/system.caf"_qs));
        // Rate, length and both host times are taken from the microphone track. No frame was
        // received, so all 480000 count as dropped, which matches the single gap from 0 to 480000
        // below.
        QCOMPARE(repaired.clock,
                 (TrackClock {TrackSource::system, 48000, 480000, mic.clock.firstHostTime,
                              mic.clock.lastHostTime, 0, 480000, 480000}));
        QCOMPARE(
                repaired.gaps,
                (QList<Gap> {{TrackSource::system, 0, 480000, CaptureGapReason::routeTransition}}));
        QVERIFY(repaired.usable);
        QVERIFY(!repaired.failure);

        // Nothing to measure against: no repair.
        const TrackRecording empty =
                failed(TrackSource::system, TrackRecordingFailure::noCapturedAudio());
        // A microphone track of 0 frames gives no length, so the recording comes back as it was,
        // with its failure still set.
        QCOMPARE(MeetingRecorder::repairedEmptyTrack(empty, captured(TrackSource::mic, 0)), empty);
    }

    // A microphone-only meeting over real tracks: the system track was never
    // prepared, yet stop and finish succeed and the meeting is sealed.
    void microphoneOnlyMeeting()
    {
        // Declared before the recorder, so the folder is removed only after the recorder that
        // writes into it is gone.
        QTemporaryDir folder;
        const auto paths = MeetingRecordingPaths::inFolder(folder.path());
        // The acknowledgement writes here by reference, so this too has to outlive the recorder.
        std::optional<TrackRecording> acknowledgedSystem;
        MeetingRecorder recorder(paths,
                                 [&](TrackRecording, TrackRecording system) -> QCoro::Task<> {
                                     acknowledgedSystem = system;
                                     co_return;
                                 });
        // Only the microphone is prepared, and the call waits until that is done before the first
        // buffer is appended.
        wait(recorder.micSink()->prepare(mono48k()));
        const quint64 start = HostTime::now();
        // 100 buffers of 480 frames are 48000 frames, one second at 48 kHz. Each buffer lasts 10
        // ms, and its host time lies 10'000'000 after the previous one, so the stamps are free of
        // gaps.
        for (int i = 0; i < 100; ++i)
            recorder.micSink()->append(
                    sineBuffer(mono48k(), 480, qint64(i) * 480),
                    CaptureTimestamp {start + quint64(i) * 10'000'000, qint64(i) * 480});
        const MeetingStopToken token = recorder.stop();
        // A track that was never prepared has nothing to capture a snapshot of, and stop accepts
        // that instead of failing.
        QVERIFY(!token.system.snapshot);
        const Outcome outcome = outcomeOf(recorder.finish(token));
        QVERIFY2(outcome.output, qPrintable(outcome.errorText()));
        QVERIFY(acknowledgedSystem);
        QCOMPARE(acknowledgedSystem->gaps.size(), 1);
        QCOMPARE(acknowledgedSystem->gaps.first().reason, CaptureGapReason::routeTransition);
        // The gap is as long as the microphone track: the same 48000 frames that were appended
        // above.
        QCOMPARE(acknowledgedSystem->gaps.first().droppedFrames, 48000);
        // 48000 frames divided by 48000 per second give exactly 1.0, so the comparison needs no
        // tolerance.
        QCOMPARE(outcome.output->artifact.manifest.combinedDuration, 1.0);
        QVERIFY(outcome.output->artifact.usable);
        // Unlike the noting sealer of the rig, the real one has to leave a file behind.
        QVERIFY(QFile::exists(paths.combinedM4A.toLocalFile()));
    }
};

QTEST_GUILESS_MAIN(TestMeetingRecorder)
#include "tst_meeting_recorder.moc"
