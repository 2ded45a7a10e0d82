/*
 * Ends a two-track recording and seals it in the background. stop() ends both tracks at one host
 * time and hands out a token; finish() checks that token, starts a job on a pool thread and
 * returns its future. State and token are shared under m_lock, and the state only moves forward,
 * from capturing through stopping to sealing. The job works on copies gathered in a Sealing, so it
 * does not touch the recorder. In it, seal() awaits both writers, repairs an empty track, runs the
 * callback, and then throws trackFailure or calls the sealer.
 */
#include "meeting/sealing/MeetingRecorder.h"

#include "meeting/recording/CaptureAccounting.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QPromise>
#include <QThreadPool>

#include <QCoroFuture>

#include <cmath>

VANTOR_DEFINE_LOG(lcMeetingRecorder, "meeting")

namespace vantor::meeting {

namespace {

// No default label, so a compiler that checks enum coverage can point out a missing case. Running
// past the switch is undefined behaviour, so a new Case needs its line here.
QString caseName(MeetingRecorderError::Case errorCase)
{
    using Case = MeetingRecorderError::Case;
    switch (errorCase) {
    case Case::trackFailure:
        return QStringLiteral("trackFailure");
    case Case::finishBeforeStopping:
        return QStringLiteral("finishBeforeStopping");
    case Case::alreadyStopping:
        return QStringLiteral("alreadyStopping");
    case Case::sealingAlreadyStarted:
        return QStringLiteral("sealingAlreadyStarted");
    case Case::invalidStopToken:
        return QStringLiteral("invalidStopToken");
    }
    Q_UNREACHABLE();
}

// Sealings run here, each on a thread of its own with its own event loop
// while it waits for the track writers. The pool waits for them at exit.
QThreadPool &sealingPool()
{
    static QThreadPool pool;
    return pool;
}

std::shared_ptr<TrackRecordingManaging> makeTrackRecorder(TrackSource source, const QUrl &file)
{
    TrackRecorderConfiguration configuration;
    configuration.source = source;
    configuration.fileURL = file;
    configuration.hostTicksPerSecond = HostTime::ticksPerSecond;
    return std::make_shared<TrackRecorder>(std::move(configuration));
}

} // namespace

MeetingRecorderError::MeetingRecorderError(Case errorCase, QString text)
    : Error(std::move(text))
    , m_case(errorCase)
{
}

MeetingRecorderError::MeetingRecorderError(Case errorCase)
    : MeetingRecorderError(errorCase, caseName(errorCase))
{
}

MeetingRecorderError MeetingRecorderError::trackFailure(QList<QUrl> rawTrackURLs,
                                                        std::optional<TrackRecordingFailure> mic,
                                                        std::optional<TrackRecordingFailure> system)
{
    QStringList files;
    for (const QUrl &url : rawTrackURLs)
        files.append(url.toString());
    const auto failureText = [](const std::optional<TrackRecordingFailure> &failure) {
        return failure ? failure->message() : QStringLiteral("nil");
    };
    // The message is built while the arguments are still whole; they are moved into the error only
    // afterwards. "nil" marks a track that did not fail.
    MeetingRecorderError error(
            Case::trackFailure,
            QStringLiteral("trackFailure(rawTrackURLs: [%1], mic: %2, "
                           "system: %3)")
                    .arg(files.join(QStringLiteral(", ")), failureText(mic), failureText(system)));
    error.m_rawTrackURLs = std::move(rawTrackURLs);
    error.m_mic = std::move(mic);
    error.m_system = std::move(system);
    return error;
}

// What one sealing works with; the recorder itself may be gone meanwhile.
struct MeetingRecorder::Sealing
{
    std::shared_ptr<TrackRecordingManaging> mic;
    std::shared_ptr<TrackRecordingManaging> system;
    MeetingStopToken token;
    std::shared_ptr<AudioArtifactSealing> sealer;
    MeetingRecordingPaths paths;
    WritersAcknowledged onWritersAcked;
    double hostTicksPerSecond = 0;
};

// The paths go on as a copy, not moved: the order in which arguments are evaluated is unspecified,
// and a move could empty them before micCAF and systemCAF are read.
MeetingRecorder::MeetingRecorder(MeetingRecordingPaths paths, WritersAcknowledged onWritersAcked)
    : MeetingRecorder(Parts {makeTrackRecorder(TrackSource::mic, paths.micCAF),
                             makeTrackRecorder(TrackSource::system, paths.systemCAF),
                             HostTime::ticksPerSecond, HostTime::now,
                             std::make_shared<AudioArtifactSealer>()},
                      paths, std::move(onWritersAcked))
{
}

// Only a null sealer has a fallback. Both track recorders and the time provider must be set, since
// stop() uses them unchecked.
MeetingRecorder::MeetingRecorder(Parts parts, MeetingRecordingPaths paths,
                                 WritersAcknowledged onWritersAcked)
    : m_mic(std::move(parts.mic))
    , m_system(std::move(parts.system))
    , m_paths(std::move(paths))
    , m_hostTicksPerSecond(parts.hostTicksPerSecond)
    , m_hostTimeProvider(std::move(parts.hostTimeProvider))
    , m_sealer(parts.sealer ? std::move(parts.sealer) : std::make_shared<AudioArtifactSealer>())
    , m_onWritersAcked(std::move(onWritersAcked))
{
}

MeetingStopToken MeetingRecorder::stop()
{
    // Held across both track stops, so a second concurrent stop() waits and then throws
    // alreadyStopping. The mutex is not recursive: nothing called from here may call stop() or
    // finish() on this recorder.
    std::lock_guard guard(m_lock);
    if (m_state == State::stopping)
        throw MeetingRecorderError(MeetingRecorderError::Case::alreadyStopping);
    if (m_state == State::sealing)
        throw MeetingRecorderError(MeetingRecorderError::Case::sealingAlreadyStarted);
    // Both tracks end at the same host instant; a track inside a device
    // change is extended to it. A track error leaves the recorder capturing
    // (a track already stopped hands back its token when asked again).
    const quint64 stopAt = m_hostTimeProvider();
    const TrackStopToken micToken = m_mic->stop(stopAt);
    const TrackStopToken systemToken = m_system->stop(stopAt);
    // Token and state are written only after both tracks have answered, so an exception above
    // leaves finish() refusing with finishBeforeStopping. The new id is what finish() compares.
    m_stopToken = MeetingStopToken {QUuid::createUuid(), micToken, systemToken};
    m_state = State::stopping;
    return *m_stopToken;
}

MeetingSealingOperation MeetingRecorder::finish(const MeetingStopToken &stopToken)
{
    {
        // Check and transition share one lock, so of two concurrent finish() calls only one gets
        // through. The token is looked at only while stopping; a wrong one leaves the state alone,
        // and the caller can try again with the right one.
        std::lock_guard guard(m_lock);
        if (m_state == State::capturing)
            throw MeetingRecorderError(MeetingRecorderError::Case::finishBeforeStopping);
        if (m_state == State::sealing)
            throw MeetingRecorderError(MeetingRecorderError::Case::sealingAlreadyStarted);
        if (!m_stopToken || m_stopToken->id != stopToken.id)
            throw MeetingRecorderError(MeetingRecorderError::Case::invalidStopToken);
        // Set before the job is queued and never taken back: a sealing that fails reports through
        // its future and cannot be started again on this recorder.
        m_state = State::sealing;
    }

    auto sealing = std::make_shared<Sealing>(Sealing {m_mic, m_system, stopToken, m_sealer, m_paths,
                                                      m_onWritersAcked, m_hostTicksPerSecond});
    // QPromise can be moved but not copied; the shared_ptr keeps the job's lambda copyable.
    auto promise = std::make_shared<QPromise<MeetingSealingOutput>>();
    QFuture<MeetingSealingOutput> future = promise->future();
    promise->start();
    // The pool queues the job when all its threads are busy. The future already counts as started
    // by then, because start() was called on the promise above.
    sealingPool().start([sealing, promise] {
        std::exception_ptr error;
        std::optional<MeetingSealingOutput> output;
        // The captures live in the lambda object, not in the coroutine frame, so body must stay a
        // named local until waitFor() returns.
        auto body = [&]() -> QCoro::Task<> {
            try {
                QCoro::Task<MeetingSealingOutput> sealed = seal(sealing);
                output = co_await std::move(sealed);
            } catch (...) {
                error = std::current_exception();
            }
        };
        QCoro::waitFor(body());
        // What the sealing's coroutines left for deletion (the watcher of
        // every awaited future) goes now: this pool thread runs no event
        // loop after the wait, so it would otherwise stay until the thread
        // ends, if it ever does before the process.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Either error or output is set, never both: seal() threw or it returned a value. finish()
        // must follow in both cases, or whoever waits on the future would wait on.
        if (error)
            promise->setException(error);
        else
            promise->addResult(std::move(*output));
        promise->finish();
    });
    return {future};
}

TrackRecording MeetingRecorder::repairedEmptyTrack(const TrackRecording &track,
                                                   const TrackRecording &reference)
{
    const TrackClock &other = reference.clock;
    // With both tracks empty, each one sees a failed reference and stays as it is, so seal() ends
    // in trackFailure. isFinite is asked separately because NaN <= 0 is false and would slip
    // through.
    if (!track.failure
        || track.failure->failureCase() != TrackRecordingFailure::Case::noCapturedAudio
        || reference.failure || other.totalFrames <= 0 || !std::isfinite(other.sampleRate)
        || other.sampleRate <= 0)
        return track;
    TrackRecording repaired;
    repaired.rawFileURL = track.rawFileURL;
    // Only the source stays the track's own, which StereoTimelineRenderer::render() checks.
    // Against a reference of 480000 frames at 48000 Hz, the result is a 10 second track with a
    // single gap of 480000 frames. Its failure is left unset, so seal() accepts it.
    repaired.clock = TrackClock {track.clock.source,   other.sampleRate,   other.totalFrames,
                                 other.firstHostTime,  other.lastHostTime, other.firstSampleTime,
                                 other.lastSampleTime, other.totalFrames};
    repaired.gaps = {Gap {track.clock.source, other.firstSampleTime, other.totalFrames,
                          CaptureGapReason::routeTransition}};
    repaired.usable = DropPolicy::isUsable(repaired.gaps);
    return repaired;
}

QCoro::Task<MeetingSealingOutput> MeetingRecorder::seal(std::shared_ptr<Sealing> sealing)
{
    // Both writers drain side by side: each finish() asks its writer to end
    // at once, before either is awaited.
    QCoro::Task<TrackRecording> micDrain = sealing->mic->finish(sealing->token.mic);
    QCoro::Task<TrackRecording> systemDrain = sealing->system->finish(sealing->token.system);
    const TrackRecording micDelivered = co_await std::move(micDrain);
    const TrackRecording systemDelivered = co_await std::move(systemDrain);

    // A meeting in which only one side ever produced audio is still sealed.
    const TrackRecording mic = repairedEmptyTrack(micDelivered, systemDelivered);
    // Compared with what was delivered, not with the repaired mic. A repair needs one failed and
    // one good track, so at most one of the two changes, and the log line can name it.
    const TrackRecording system = repairedEmptyTrack(systemDelivered, micDelivered);
    if (mic != micDelivered || system != systemDelivered)
        qCInfo(lcMeetingRecorder).noquote()
                << platform::LogLine(QStringLiteral("meeting"),
                                     QStringLiteral("empty track sealed as silence"))
                           .kv(u"track",
                               wireString(mic != micDelivered ? TrackSource::mic
                                                              : TrackSource::system));

    // Runs before the failure check, so the callback also receives recordings that carry a
    // failure.
    if (sealing->onWritersAcked) {
        QCoro::Task<> acknowledging = sealing->onWritersAcked(mic, system);
        co_await std::move(acknowledging);
    }
    if (mic.failure || system.failure)
        throw MeetingRecorderError::trackFailure({mic.rawFileURL, system.rawFileURL}, mic.failure,
                                                 system.failure);
    // A plain call that keeps the pool thread busy until the artifact is done.
    co_return sealing->sealer->seal(mic, system, sealing->paths, sealing->hostTicksPerSecond);
}

} // namespace vantor::meeting
