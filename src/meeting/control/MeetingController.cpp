/*
 * Carries a meeting recording from the start check to a queued job, and keeps the session, warning
 * and route state for its observers. The start path creates a job, prepares the audio and starts
 * the engine; if a later step fails, the earlier ones are undone. The stop path copies what it
 * needs into a context, and a coroutine independent of the controller then stops the engine,
 * restores the audio and seals the files. The caller waits for that coroutine for a limited time.
 * User requests at the end go to the installed service operations or, without them, mostly to the
 * lifecycle coordinator.
 */
#include "meeting/control/MeetingController.h"

#include "core/Capabilities.h"
#include "meeting/control/MeetingLifecycle.h"
#include "meeting/control/MeetingStatusTexts.h"
#include "meeting/jobs/MeetingTranscriptionJobProcessor.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/MicrophoneAccess.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFutureWatcher>
#include <QPromise>

#include <cmath>

VANTOR_DEFINE_LOG(lcMeetingControl, "meeting")

namespace vantor::meeting {

// These reasons travel in MeetingStartError next to its description, so that a caller can tell one
// blocked start from another.
const QString MeetingController::micDeniedReason = QStringLiteral("mic.denied");
const QString MeetingController::recordingDeclinedReason = QStringLiteral("recording.declined");
const QString MeetingController::diskInsufficientReason = QStringLiteral("disk.insufficient");
const QString MeetingController::captureReleaseReason =
        QStringLiteral("capture.release.in_progress");
const QString MeetingController::pipelineUnavailableReason =
        QStringLiteral("record-to-file pipeline unavailable");
const QString MeetingController::noSoundServerReason =
        QStringLiteral("No sound server (PulseAudio or PipeWire) is running.");

MeetingStartError::MeetingStartError(Case errorCase, QString reason, QString description)
    : Error(std::move(description))
    , m_case(errorCase)
    , m_reason(std::move(reason))
{
}

// Blocked starts share one localized description; the cause is found in the reason alone.
MeetingStartError MeetingStartError::blocked(const QString &reason)
{
    return MeetingStartError(Case::blocked, reason, qtTrId("meeting.start.blocked.capture_unmet"));
}

MeetingStartError MeetingStartError::alreadyActive()
{
    return MeetingStartError(Case::alreadyActive, {}, QStringLiteral("already active"));
}

namespace {

// An exception_ptr can be inspected only by rethrowing it. It must not be null, so callers test it
// first.
bool isStartCancellation(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const MeetingCancellationError &) {
        return true;
    } catch (...) {
        return false;
    }
}

// A null token means that the start cannot be cancelled.
bool startCancelled(const MeetingCancelToken &token)
{
    return token && token->isCancelled();
}

// The restore hook never fails; a hook that throws anyway is logged.
QCoro::Task<> restoreMeetingAudio(std::function<QCoro::Task<>()> restore)
{
    if (!restore)
        co_return;
    try {
        QCoro::Task<> restoring = restore();
        co_await std::move(restoring);
    } catch (const std::exception &e) {
        qCWarning(lcMeetingControl).noquote()
                << platform::LogLine(QStringLiteral("meeting"),
                                     QStringLiteral("audio restore failed"))
                           .kv(u"error", describeError(e));
    }
}

// The engine is taken by value, so the coroutine frame keeps it alive until stop has ended, even
// if the controller has let go of it.
QCoro::Task<> stopCaptureEngine(std::shared_ptr<MeetingCaptureEngine> engine)
{
    if (!engine)
        co_return;
    QCoro::Task<> stopping = engine->stop();
    co_await std::move(stopping);
}

// Hands the sealing input to the store on the main thread and waits for the
// write, from the recorder's sealing thread. A write that never runs (the
// application is ending) fails the wait instead of holding it.
class SealingInputWrite
{
public:
    SealingInputWrite()
        : m_promise(std::make_shared<QPromise<void>>())
    {
        m_promise->start();
    }
    // Runs when the last shared_ptr to this object goes. If the queued call was dropped without
    // running, m_done is still false and the waiting side gets an error.
    ~SealingInputWrite()
    {
        if (!m_done)
            fail(std::make_exception_ptr(
                    vantor::Error(QStringLiteral("the sealing input was not written"))));
    }
    QFuture<void> future() const { return m_promise->future(); }
    void succeed()
    {
        m_done = true;
        m_promise->finish();
    }
    // The exception has to be stored before finish, which wakes the waiting side.
    void fail(std::exception_ptr error)
    {
        m_done = true;
        m_promise->setException(error);
        m_promise->finish();
    }

private:
    std::shared_ptr<QPromise<void>> m_promise;
    bool m_done = false;
};

// The arguments are taken by value because the coroutine outlives the call that made it. The store
// is a plain pointer and must exist until the write has run.
QCoro::Task<> writeSealingInputOnMainThread(MeetingJobStoring *store, QString jobID,
                                            QString jobFolder, TrackRecording mic,
                                            TrackRecording system)
{
    // Without a sealing input there is nothing to write, and the acknowledgement counts as
    // successful.
    const std::optional<MeetingSealingInput> input =
            MeetingSealingInput::make(mic, system, jobFolder);
    if (!input)
        co_return;
    QFuture<void> written;
    {
        // The block ends this local reference before the wait. If it stayed in the coroutine
        // frame, a dropped call could not destroy the object, and the wait would not end.
        auto write = std::make_shared<SealingInputWrite>();
        written = write->future();
        // The queued call runs in the thread of the application object, so the store is not
        // touched from the sealing thread.
        QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [write, store, jobID, input = *input] {
                    try {
                        store->writeSealingInput(jobID, input);
                        write->succeed();
                    } catch (...) {
                        write->fail(std::current_exception());
                    }
                },
                Qt::QueuedConnection);
    }
    co_await written;
}

} // namespace

// What one capture finalization works with, taken from the controller when
// the stop began: the finalization never reaches back into the controller.
struct MeetingController::FinalizationContext
{
    // Shared ownership keeps the engine and the recorder alive after resetRecordingState has
    // released the controller's own pointers.
    std::shared_ptr<MeetingCaptureEngine> engine;
    std::function<QCoro::Task<>()> restore;
    std::shared_ptr<MeetingRecordingCoordinating> recorder;
    // Empty when the recorder refused to stop. That case goes to runFailedFinalization, which does
    // not read it; runCaptureFinalization dereferences it without a check.
    std::optional<MeetingStopToken> token;
    // Not owned: the store must outlive the finalization, which may still run after the controller
    // is gone.
    MeetingJobStoring *store = nullptr;
    QString jobID;
    std::function<void(const MeetingIslandUpdate &)> islandFeed;
    // The release failure, or the recorder's refusal to stop.
    std::optional<QString> message;
    QPointer<MeetingController> controller;

    void feed(const MeetingIslandUpdate &update) const
    {
        if (islandFeed)
            islandFeed(update);
    }

    // The failure path: the job fails with the raw description, the island
    // shows its localized text.
    MeetingCaptureFinalizationOutcome fail(const QString &description) const
    {
        // A std::exception while marking the job is swallowed, so the island update and the failed
        // outcome still carry the original description.
        try {
            store->markSealingFailed(jobID, description);
        } catch (const std::exception &) {
        }
        const QString text = meetingJobErrorText(MeetingJobState::sealingFailed, description)
                                     .value_or(qtTrId("Settings.Meetings.Jobs.Error.Generic"));
        feed(MeetingIslandUpdate::error(text, jobID));
        return MeetingCaptureFinalizationOutcome::failed(description);
    }
};

namespace {

using FinalizationPromise = std::shared_ptr<QPromise<MeetingCaptureFinalizationOutcome>>;

// Asks the recorder to finish and waits for it, ignoring the result: the
// files are completed even when the job has already failed.
QCoro::Task<> finishRecorderIgnoringResult(std::shared_ptr<MeetingRecordingCoordinating> recorder,
                                           MeetingStopToken token)
{
    // Stays empty when finish throws a std::exception; there is then no sealing to wait for.
    std::optional<MeetingSealingOperation> operation;
    try {
        operation = recorder->finish(token);
    } catch (const std::exception &) {
    }
    if (!operation)
        co_return;
    try {
        // An error from the sealing is dropped here, because the caller already holds the failure
        // that it will report.
        QFuture<MeetingSealingOutput> sealed = operation->task;
        co_await sealed;
    } catch (...) {
    }
}

// The first failure decides the outcome, and the steps after it are skipped. A failure before
// sealing still lets the recorder complete its files. The promise gets its result at the end,
// whether the job was queued or failed.
QCoro::Task<>
runCaptureFinalization(std::shared_ptr<MeetingController::FinalizationContext> context,
                       FinalizationPromise promise)
{
    // The engine stops first, so that the normal audio setup does not come back while capture is
    // still running.
    QCoro::Task<> stopping = stopCaptureEngine(context->engine);
    co_await std::move(stopping);
    QCoro::Task<> restoring = restoreMeetingAudio(context->restore);
    co_await std::move(restoring);

    std::optional<QString> failure;
    // The release could not be recorded in the store, but the recorder did accept the stop, so the
    // token is present and the files can be finished.
    if (context->message) {
        QCoro::Task<> finishing = finishRecorderIgnoringResult(context->recorder, *context->token);
        co_await std::move(finishing);
        failure = context->message;
    } else {
        try {
            context->store->markSealing(context->jobID);
        } catch (const std::exception &e) {
            failure = describeError(e);
        }
        // The recorder is finished outside the handler above because C++ does not allow co_await
        // inside a catch block. The failure variable carries the error across.
        if (failure) {
            QCoro::Task<> finishing =
                    finishRecorderIgnoringResult(context->recorder, *context->token);
            co_await std::move(finishing);
        }
    }

    std::optional<MeetingSealingOutput> output;
    if (!failure) {
        context->feed(MeetingIslandUpdate::sealing(context->jobID));
        std::optional<MeetingSealingOperation> operation;
        try {
            operation = context->recorder->finish(*context->token);
        } catch (const std::exception &e) {
            failure = describeError(e);
        }
        // Without an operation, finish has thrown and the failure is already set.
        if (operation) {
            try {
                QFuture<MeetingSealingOutput> sealed = operation->task;
                output = co_await sealed;
            } catch (const std::exception &e) {
                failure = describeError(e);
            } catch (...) {
                failure = QStringLiteral("Unknown error");
            }
        }
    }

    MeetingCaptureFinalizationOutcome outcome = MeetingCaptureFinalizationOutcome::queued();
    if (!failure && output) {
        // Sealing can succeed and still give an artifact that is not usable. Such a job is not
        // queued; it fails with the store's own error text.
        if (output->artifact.usable) {
            try {
                context->store->markQueued(
                        context->jobID, output->artifact.manifest.sha256,
                        MeetingCaptureQualitySummary::fromManifest(output->artifact.manifest));
            } catch (const std::exception &e) {
                failure = describeError(e);
            }
            if (!failure)
                context->feed(MeetingIslandUpdate::waitingToUpload(context->jobID));
        } else {
            failure = MeetingTranscriptionJobStoreError::unusableArtifact(context->jobID).message();
        }
    }
    if (failure)
        outcome = context->fail(*failure);
    // The result goes in before finish, because finish wakes the watchers, and they read the
    // result.
    promise->addResult(outcome);
    promise->finish();
}

// For a recorder that refused to stop: there is no token, so finish is not called. The engine is
// still stopped and the audio restored before the job is marked as failed.
QCoro::Task<> runFailedFinalization(std::shared_ptr<MeetingController::FinalizationContext> context,
                                    FinalizationPromise promise)
{
    QCoro::Task<> stopping = stopCaptureEngine(context->engine);
    co_await std::move(stopping);
    QCoro::Task<> restoring = restoreMeetingAudio(context->restore);
    co_await std::move(restoring);
    promise->addResult(context->fail(context->message.value_or(QString())));
    promise->finish();
}

} // namespace

// ---- construction

MeetingController &MeetingController::shared()
{
    // Created at the first call and not deleted, so references to it stay valid until the process
    // ends.
    static auto *controller = new MeetingController(MeetingLifecycleCoordinator::shared());
    return *controller;
}

MeetingController::MeetingController(MeetingLifecycleCoordinator &lifecycle, QObject *parent)
    : QObject(parent)
    , m_lifecycle(lifecycle)
{
}

MeetingController::MeetingController(MeetingLifecycleCoordinator &lifecycle, Hooks hooks,
                                     QObject *parent)
    : QObject(parent)
    , m_lifecycle(lifecycle)
    , m_hooks(std::move(hooks))
{
}

// Ends the monitoring but not a running finalization, which works from its own context.
MeetingController::~MeetingController()
{
    cancelMonitoringTasks();
}

void MeetingController::installHooks(Hooks hooks)
{
    m_hooks = std::move(hooks);
}

platform::Clock &MeetingController::clock() const
{
    return m_hooks.clock ? *m_hooks.clock : platform::Clock::system();
}

void MeetingController::feed(const MeetingIslandUpdate &update) const
{
    if (m_hooks.islandFeed)
        m_hooks.islandFeed(update);
}

// An equal session changes nothing. A session that differs in other fields but has the same phase
// is stored without a signal.
void MeetingController::setSession(MeetingSession session)
{
    if (m_session == session)
        return;
    // Must be computed before the move, while the old phase can still be compared.
    const bool phaseChanged = !(m_session.phase == session.phase);
    m_session = std::move(session);
    if (phaseChanged) {
        // The start time is set on entering recording, survives sealing and finalizing, and is
        // cleared in the other phases. A change from recording to sealing therefore keeps the
        // time.
        if (m_session.phase.kind == MeetingSession::Phase::Kind::recording)
            m_recordingStartedAt = QDateTime::currentDateTimeUtc();
        else if (m_session.phase.kind != MeetingSession::Phase::Kind::sealing
                 && m_session.phase.kind != MeetingSession::Phase::Kind::finalizing)
            m_recordingStartedAt.reset();
    }
    // Emitted last, so that a slot reads the new phase together with its matching start time.
    if (phaseChanged)
        Q_EMIT this->phaseChanged();
}

void MeetingController::setPhase(Phase phase, const QString &errorReason)
{
    MeetingSession session = m_session;
    // Converted by number: Phase and MeetingSession::Phase::Kind must list their values in the
    // same order.
    session.phase.kind = MeetingSession::Phase::Kind(int(phase));
    // The reason is kept for an error alone, so leaving the error phase also clears its text.
    session.phase.reason = phase == Phase::error ? errorReason : QString();
    setSession(std::move(session));
}

void MeetingController::setMicrophoneWarning(std::optional<MeetingMicrophoneWarning> warning)
{
    if (m_microphoneWarning == warning)
        return;
    m_microphoneWarning = std::move(warning);
    Q_EMIT microphoneWarningChanged();
}

void MeetingController::setAudioRouteActivity(std::optional<MeetingAudioRouteActivity> activity)
{
    if (m_audioRouteActivity == activity)
        return;
    m_audioRouteActivity = std::move(activity);
    Q_EMIT audioRouteActivityChanged();
}

void MeetingController::cancelRouteContinuationClear()
{
    m_routeContinuationClearTask.cancel();
    m_routeContinuationClearTask = {};
}

void MeetingController::cancelMonitoringTasks()
{
    // Clearing the connection handle matters as well as disconnecting: the drain loops test the
    // handle and stop when monitoring ends while they handle a value.
    QObject::disconnect(m_microphoneSignalTask);
    m_microphoneSignalTask = {};
    m_microphoneSignals.reset();
    QObject::disconnect(m_audioRouteTask);
    m_audioRouteTask = {};
    m_routeActivities.clear();
    cancelRouteContinuationClear();
}

// Clears the job id and the recorder, and stop returns early when either is absent.
void MeetingController::resetRecordingState()
{
    cancelMonitoringTasks();
    m_engine.reset();
    m_recordingCoordinator.reset();
    m_recordingJobID.clear();
    Q_EMIT recordingStateChanged();
}

// ---- start

QCoro::Task<> MeetingController::start(MeetingCancelToken cancel)
{
    if (startCancelled(cancel))
        throw MeetingCancellationError();
    using Kind = MeetingSession::Phase::Kind;
    const Kind kind = m_session.phase.kind;
    // One recording at a time, and one start: a caller must not announce a
    // recording that this call did not start.
    if (kind == Kind::recording || kind == Kind::sealing || kind == Kind::finalizing
        || m_startRunning)
        throw MeetingStartError::alreadyActive();

    // The phase does not show that a start is under way, since runStart resets the session and
    // leaves it so until the engine runs. This flag keeps a second start out during the waits.
    m_startRunning = true;
    const QPointer<MeetingController> self(this);
    std::exception_ptr error;
    try {
        QCoro::Task<> starting = runStart(std::move(cancel));
        co_await std::move(starting);
    } catch (...) {
        // Held back so that the flag and the starting job are cleared on failure as well as on
        // success, then rethrown below.
        error = std::current_exception();
    }
    if (self) {
        self->m_startRunning = false;
        // The signal is sent only if a job had been announced; a start that fails before createJob
        // returns stays silent here.
        if (!std::exchange(self->m_startingJobID, QString()).isEmpty())
            Q_EMIT self->startingJobChanged();
    }
    if (error)
        std::rethrow_exception(error);
}

// Each wait can end with the controller destroyed or the start cancelled, so both are checked
// before members are used again. What has been done by then decides the cleanup: first just the
// job, then the audio too, and at last the engine as well.
QCoro::Task<> MeetingController::runStart(MeetingCancelToken cancel)
{
    // Clears what an earlier recording or error left, before a check below can fail.
    setSession(MeetingSession {});
    setMicrophoneWarning(std::nullopt);
    setAudioRouteActivity(std::nullopt);
    cancelRouteContinuationClear();

    MeetingJobStoring *const store = m_hooks.jobStore;
    if (!store || !m_hooks.makeRecordingPipeline) {
        const MeetingStartError error = MeetingStartError::blocked(pipelineUnavailableReason);
        feed(MeetingIslandUpdate::error(error.message()));
        throw error;
    }
    // Checked before createJob, so a refusal here leaves no job to remove.
    if (store->hasCaptureReleaseInProgress())
        throw MeetingStartError::blocked(captureReleaseReason);

    QString jobID;
    try {
        jobID = store->createJob().id;
    } catch (const MeetingTranscriptionJobStoreError &e) {
        // A full disk is reported through the thrown reason alone; the other failures also put a
        // message on the island.
        if (e.errorCase() == MeetingTranscriptionJobStoreError::Case::insufficientDisk)
            throw MeetingStartError::blocked(diskInsufficientReason);
        feed(MeetingIslandUpdate::error(e.message()));
        throw;
    } catch (const std::exception &e) {
        feed(MeetingIslandUpdate::error(describeError(e)));
        throw;
    }
    m_startingJobID = jobID;
    Q_EMIT startingJobChanged();

    // Everything an exit needs once the controller may be gone.
    const QPointer<MeetingController> self(this);
    // The hooks are copied because m_hooks disappears with the controller, and the cleanup still
    // needs the restore hook then.
    const auto islandFeed = m_hooks.islandFeed;
    const auto tell = [&self, &islandFeed](const MeetingIslandUpdate &update) {
        if (self && islandFeed)
            islandFeed(update);
    };
    const std::function<QCoro::Task<>()> prepare = m_hooks.prepareRecordingAudioEnvironment;
    const std::function<QCoro::Task<>()> restore = m_hooks.restoreRecordingAudioEnvironment;

    // The start check runs while the job exists, also while the user is
    // asked for the microphone.
    std::exception_ptr error;
    StartGate gate;
    try {
        // An installed preflight hook replaces the default check completely.
        QCoro::Task<StartGate> checking =
                m_hooks.preflight ? m_hooks.preflight() : defaultPreflight();
        gate = co_await std::move(checking);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        store->removeJob(jobID);
        std::rethrow_exception(error);
    }
    if (!gate.isOK()) {
        store->removeJob(jobID);
        throw MeetingStartError::blocked(*gate.blockedReason);
    }
    // The user may have cancelled, or the controller may have gone, while the permission question
    // was open.
    if (!self || startCancelled(cancel)) {
        store->removeJob(jobID);
        throw MeetingCancellationError();
    }

    if (prepare) {
        try {
            QCoro::Task<> preparing = prepare();
            co_await std::move(preparing);
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (error) {
        store->removeJob(jobID);
        // A cancellation is not shown as an error on the island, but it still reaches the caller.
        if (!isStartCancellation(error))
            tell(MeetingIslandUpdate::error(describeError(error)));
        std::rethrow_exception(error);
    }
    // From here on the audio is meeting-safe: every way out restores it.
    if (!self || startCancelled(cancel)) {
        QCoro::Task<> restoring = restoreMeetingAudio(restore);
        co_await std::move(restoring);
        store->removeJob(jobID);
        throw MeetingCancellationError();
    }

    const QString jobFolder = QDir(store->rootDirectory()).filePath(jobID);
    const MeetingRecordingPaths paths = MeetingRecordingPaths::inFolder(jobFolder);
    MeetingRecordingPipeline pipeline =
            m_hooks.makeRecordingPipeline(paths, makeWritersAcknowledged(jobID, jobFolder));
    // Both parts are required; with one missing, the prepared audio is restored and the job
    // removed before the start is refused.
    if (!pipeline.engine || !pipeline.recorder) {
        QCoro::Task<> restoring = restoreMeetingAudio(restore);
        co_await std::move(restoring);
        store->removeJob(jobID);
        const MeetingStartError blocked = MeetingStartError::blocked(pipelineUnavailableReason);
        tell(MeetingIslandUpdate::error(blocked.message()));
        throw blocked;
    }
    // A local reference, so that the cleanup below can stop the engine even when the controller no
    // longer exists.
    const std::shared_ptr<MeetingCaptureEngine> engine = pipeline.engine;
    m_engine = engine;
    m_recordingCoordinator = pipeline.recorder;
    m_recordingJobID = jobID;
    Q_EMIT recordingStateChanged();

    try {
        QCoro::Task<> starting = engine->start();
        co_await std::move(starting);
    } catch (...) {
        error = std::current_exception();
    }
    // The engine did start, but nobody wants the recording any more. Turning this into an error
    // sends it through the same cleanup as a failed start.
    if (!error && (!self || startCancelled(cancel)))
        error = std::make_exception_ptr(MeetingCancellationError());
    if (error) {
        // Undone in reverse order: the engine stops, the audio comes back, and the job is removed
        // last, when its engine no longer runs.
        QCoro::Task<> stopping = stopCaptureEngine(engine);
        co_await std::move(stopping);
        QCoro::Task<> restoring = restoreMeetingAudio(restore);
        co_await std::move(restoring);
        store->removeJob(jobID);
        if (self) {
            self->m_engine.reset();
            self->m_recordingCoordinator.reset();
            self->m_recordingJobID.clear();
            self->cancelMonitoringTasks();
            self->setSession(MeetingSession {});
            Q_EMIT self->recordingStateChanged();
        }
        if (!isStartCancellation(error))
            tell(MeetingIslandUpdate::error(describeError(error)));
        std::rethrow_exception(error);
    }

    // There is no further wait in this function, so members can be used directly from here on. The
    // recording phase set below is also what allows stop to act.
    MeetingSession session = m_session;
    session.start();
    setSession(std::move(session));
    feed(MeetingIslandUpdate::recording(0));
    if (m_hooks.onRecordingJobStarted)
        m_hooks.onRecordingJobStarted(jobID);
    // Monitoring begins after the recording update, so a warning cannot reach the island ahead of
    // it.
    startMicrophoneMonitoring(pipeline.microphoneSignalActivities);
    startRouteMonitoring(engine);
}

QCoro::Task<MeetingController::StartGate> MeetingController::defaultPreflight()
{
    const CapabilityProbe &probe =
            m_hooks.captureProbe ? *m_hooks.captureProbe : CapabilityProbe::system();
    // Checked before the permission request, so the user is not asked when no recording could be
    // made anyway.
    if (!CapabilityGate::status(Capability::meetingCapture, probe).isAvailable())
        co_return StartGate::blocked(noSoundServerReason);
    platform::MicrophoneAccess &access = m_hooks.microphoneAccess
            ? *m_hooks.microphoneAccess
            : platform::MicrophoneAccess::shared();
    // A recording captures the microphone and this computer's sound: the
    // person is asked for both before the first one.
    QCoro::Task<bool> asking = access.requestMeetingRecordingAccess();
    if (co_await std::move(asking))
        co_return StartGate::ok();
    // A refusal has two causes. If the microphone itself is authorized, the recording was
    // declined; otherwise the microphone was denied.
    co_return StartGate::blocked(access.authorization()
                                                 == platform::MicrophoneAuthorization::authorized
                                         ? recordingDeclinedReason
                                         : micDeniedReason);
}

WritersAcknowledged MeetingController::makeWritersAcknowledged(const QString &jobID,
                                                               const QString &jobFolder)
{
    MeetingJobStoring *const store = m_hooks.jobStore;
    // Captures the store and the job but not the controller, so the callback still works after the
    // controller is destroyed.
    return [store, jobID, jobFolder](TrackRecording mic, TrackRecording system) {
        return writeSealingInputOnMainThread(store, jobID, jobFolder, std::move(mic),
                                             std::move(system));
    };
}

// ---- monitoring

void MeetingController::startMicrophoneMonitoring(std::shared_ptr<MicrophoneSignalStream> stream)
{
    // The old connection goes first, so that a replaced stream can no longer trigger a drain.
    QObject::disconnect(m_microphoneSignalTask);
    m_microphoneSignalTask = {};
    m_microphoneSignals = std::move(stream);
    if (!m_microphoneSignals)
        return;
    m_microphoneSignalTask = connect(m_microphoneSignals.get(), &MicrophoneSignalStream::changed,
                                     this, &MeetingController::drainMicrophoneSignals);
    // Values may have arrived while the engine started.
    QMetaObject::invokeMethod(this, &MeetingController::drainMicrophoneSignals,
                              Qt::QueuedConnection);
}

void MeetingController::drainMicrophoneSignals()
{
    // Both members are tested again in every round, because handling a value emits signals, and a
    // slot may end the monitoring.
    while (m_microphoneSignalTask && m_microphoneSignals) {
        const std::optional<MicrophoneSignalActivity> activity = m_microphoneSignals->tryNext();
        if (!activity)
            break;
        handleMicrophoneActivity(*activity);
    }
    // Tested after the loop has emptied the stream, so values that arrived before its end are
    // still handled.
    if (m_microphoneSignalTask && m_microphoneSignals && m_microphoneSignals->isFinished()) {
        QObject::disconnect(m_microphoneSignalTask);
        m_microphoneSignalTask = {};
        m_microphoneSignals.reset();
    }
}

void MeetingController::handleMicrophoneActivity(MicrophoneSignalActivity activity)
{
    using Kind = MeetingMicrophoneWarning::Kind;
    switch (activity) {
    case MicrophoneSignalActivity::silenceDetected:
    case MicrophoneSignalActivity::lowSignalDetected: {
        const Kind kind = activity == MicrophoneSignalActivity::silenceDetected ? Kind::noSignal
                                                                                : Kind::lowSignal;
        // Repeated reports of the same kind stay quiet. A change from no signal to a low signal
        // passes, replaces the warning and is announced.
        if (m_microphoneWarning && m_microphoneWarning->kind == kind)
            return;
        const std::optional<QString> name =
                m_hooks.microphoneInputName ? m_hooks.microphoneInputName() : std::nullopt;
        setMicrophoneWarning(MeetingMicrophoneWarning {name, kind});
        feed(kind == Kind::noSignal ? MeetingIslandUpdate::microphoneSilence(name)
                                    : MeetingIslandUpdate::microphoneLowSignal(name));
        return;
    }
    case MicrophoneSignalActivity::signalDetected:
        // A good signal is news only after a warning; without one, nothing is sent.
        if (!m_microphoneWarning)
            return;
        setMicrophoneWarning(std::nullopt);
        // The warning had covered a degraded route on the island. That route still applies, so it
        // is shown again instead of the plain signal message.
        if (m_audioRouteActivity
            && m_audioRouteActivity->kind == MeetingAudioRouteActivity::Kind::degraded)
            feed(MeetingIslandUpdate::audioRoute(*m_audioRouteActivity));
        else
            feed(MeetingIslandUpdate::microphoneSignal());
        return;
    }
}

void MeetingController::announceWarning()
{
    // Repeats the stored warning with the device name noted when it was raised; the name is not
    // looked up again.
    if (!m_microphoneWarning)
        return;
    feed(m_microphoneWarning->kind == MeetingMicrophoneWarning::Kind::noSignal
                 ? MeetingIslandUpdate::microphoneSilence(m_microphoneWarning->deviceName)
                 : MeetingIslandUpdate::microphoneLowSignal(m_microphoneWarning->deviceName));
}

void MeetingController::startRouteMonitoring(std::shared_ptr<MeetingCaptureEngine> engine)
{
    QObject::disconnect(m_audioRouteTask);
    m_audioRouteTask = {};
    // Without an engine or a stream of its own, there is no route to follow and the connection
    // stays empty.
    m_routeActivities = engine ? engine->routeActivities() : nullptr;
    if (!m_routeActivities)
        return;
    m_audioRouteTask = connect(m_routeActivities.data(), &MeetingRouteActivityStream::changed, this,
                               &MeetingController::drainRouteActivities);
    QMetaObject::invokeMethod(this, &MeetingController::drainRouteActivities, Qt::QueuedConnection);
}

void MeetingController::drainRouteActivities()
{
    // Works like drainMicrophoneSignals: the handle is tested in every round, and the end of the
    // stream is looked at after its last value.
    while (m_audioRouteTask && m_routeActivities) {
        const std::optional<MeetingAudioRouteActivity> activity = m_routeActivities->tryNext();
        if (!activity)
            break;
        handleRouteActivity(*activity);
    }
    if (m_audioRouteTask && m_routeActivities && m_routeActivities->isFinished()) {
        QObject::disconnect(m_audioRouteTask);
        m_audioRouteTask = {};
        m_routeActivities.clear();
    }
}

void MeetingController::handleRouteActivity(const MeetingAudioRouteActivity &activity)
{
    // A newer activity cancels the pending clear of an older one, which must not remove the newer
    // one from view.
    cancelRouteContinuationClear();
    setAudioRouteActivity(activity);
    using Kind = MeetingAudioRouteActivity::Kind;
    switch (activity.kind) {
    case Kind::switching:
        // The warning concerned the microphone being replaced. With it cleared, silence on the new
        // one counts as a new warning and is announced.
        if (activity.transition.changedSources.contains(TrackSource::mic))
            setMicrophoneWarning(std::nullopt);
        feed(MeetingIslandUpdate::audioRoute(activity));
        return;
    case Kind::continued:
        // A continued route is a passing notice and gets a timer to remove it; switching and
        // degraded stay until another activity or a reset replaces them.
        scheduleRouteContinuationClear(activity);
        // A standing microphone warning takes precedence on the island over the news that the
        // route continued.
        if (m_microphoneWarning)
            announceWarning();
        else
            feed(MeetingIslandUpdate::audioRoute(activity));
        return;
    case Kind::degraded:
        feed(MeetingIslandUpdate::audioRoute(activity));
        return;
    }
}

void MeetingController::scheduleRouteContinuationClear(const MeetingAudioRouteActivity &activity)
{
    const double seconds = m_hooks.routeContinuationDisplaySeconds;
    // Rounded up to whole milliseconds: 2.5 seconds give 2500 and 0.0004 seconds give 1. Zero,
    // negative, infinite and NaN values give 0.
    const qint64 delayMs =
            std::isfinite(seconds) && seconds > 0 ? qint64(std::ceil(seconds * 1000)) : 0;
    m_routeContinuationClearTask = clock().callAfter(delayMs, this, [this, activity] {
        m_routeContinuationClearTask = {};
        // Clears only the activity that the timer was set for; if another one is shown by now, it
        // stays.
        if (m_audioRouteActivity != activity)
            return;
        setAudioRouteActivity(std::nullopt);
        if (m_microphoneWarning)
            announceWarning();
        else
            feed(MeetingIslandUpdate::microphoneSignal());
    });
}

// ---- stop

QCoro::Task<> MeetingController::stop()
{
    MeetingJobStoring *const store = m_hooks.jobStore;
    // A second stop while the first one runs would find the recorder stopping
    // and fail the job: only a recording is stopped.
    if (!m_recordingCoordinator || m_recordingJobID.isEmpty() || !store
        || m_session.phase.kind != MeetingSession::Phase::Kind::recording)
        co_return;

    const QString jobID = m_recordingJobID;
    auto context = std::make_shared<FinalizationContext>();
    // Everything is copied before the first wait, because completeStop later resets these members,
    // possibly while the finalization still runs.
    context->engine = m_engine;
    context->restore = m_hooks.restoreRecordingAudioEnvironment;
    context->recorder = m_recordingCoordinator;
    context->store = store;
    context->jobID = jobID;
    context->islandFeed = m_hooks.islandFeed;
    context->controller = this;

    std::optional<QString> refusal;
    try {
        // A refusal is noted and not thrown: the engine still has to stop and the audio still has
        // to be restored.
        context->token = m_recordingCoordinator->stop();
    } catch (const std::exception &e) {
        refusal = describeError(e);
    }

    MeetingSession session = m_session;
    // The phase leaves recording before the first wait, so a second stop is turned away by the
    // check at the top.
    session.beginSealing();
    setSession(std::move(session));
    feed(MeetingIslandUpdate::releasingCapture(jobID));
    std::optional<QString> releaseFailure;
    try {
        // A failure here does not end the stop. It becomes the message of the context, and the
        // finalization fails the job after completing its files.
        store->markReleasingCapture(jobID);
    } catch (const std::exception &e) {
        releaseFailure = describeError(e);
    }

    MeetingCaptureFinalizationOperation operation;
    // The refused stop has no token and takes the short path. A failed release mark has one and
    // takes the normal path.
    if (refusal) {
        context->message = refusal;
        operation = makeFailedFinalizationOperation(context);
    } else {
        context->message = releaseFailure;
        operation = startFinalization(context);
    }
    QCoro::Task<> completing = completeStop(operation, jobID);
    co_await std::move(completing);
}

MeetingCaptureFinalizationOperation
MeetingController::startFinalization(std::shared_ptr<FinalizationContext> context)
{
    auto promise = std::make_shared<QPromise<MeetingCaptureFinalizationOutcome>>();
    promise->start();
    MeetingCaptureFinalizationOperation operation {promise->future()};
    ++m_runningFinalizations;
    auto *watcher = new QFutureWatcher<MeetingCaptureFinalizationOutcome>(this);
    // Connected before setFuture, so that a future which finishes at once is still noticed and the
    // count goes down again.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        --m_runningFinalizations;
    });
    watcher->setFuture(operation.task);
    // Runs to its end whoever waits for it.
    runCaptureFinalization(std::move(context), std::move(promise));
    return operation;
}

MeetingCaptureFinalizationOperation
MeetingController::makeFailedFinalizationOperation(std::shared_ptr<FinalizationContext> context)
{
    // Same setup as in startFinalization, but the coroutine started here leaves the recorder alone
    // and reports a failure in every case.
    auto promise = std::make_shared<QPromise<MeetingCaptureFinalizationOutcome>>();
    promise->start();
    MeetingCaptureFinalizationOperation operation {promise->future()};
    ++m_runningFinalizations;
    auto *watcher = new QFutureWatcher<MeetingCaptureFinalizationOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        --m_runningFinalizations;
    });
    watcher->setFuture(operation.task);
    runFailedFinalization(std::move(context), std::move(promise));
    return operation;
}

QCoro::Task<> MeetingController::completeStop(MeetingCaptureFinalizationOperation operation,
                                              QString jobID)
{
    const QPointer<MeetingController> self(this);
    // The store, the wait limit and the clock are read now, because the controller may be gone
    // when the wait ends.
    MeetingJobStoring *const store = m_hooks.jobStore;
    QCoro::Task<FinalizationWaitOutcome> waiting =
            waitForFinalization(operation, m_hooks.recordingStopUIWaitSeconds, clock());
    const FinalizationWaitOutcome outcome = co_await std::move(waiting);
    // After a timeout the store takes over the unfinished operation. This comes before the test
    // for the controller, so it happens even when the controller is gone.
    if (outcome.timedOut() && store)
        store->adoptFinalization(jobID, operation);
    if (!self)
        co_return;
    // The session moves on after a timeout too, so a slow finalization does not hold the
    // controller in the sealing phase.
    MeetingSession session = m_session;
    session.finishSealing();
    setSession(std::move(session));
    resetRecordingState();
}

QCoro::Task<MeetingController::FinalizationWaitOutcome>
MeetingController::waitForFinalization(MeetingCaptureFinalizationOperation operation,
                                       double timeoutSeconds, platform::Clock &clock)
{
    constexpr double longestSeconds = 18446744073.709553;
    // NaN and negative limits become 0, and an infinite one becomes the cap, which keeps the
    // milliseconds within qint64. A limit of 1.5 seconds gives 1500.
    const double seconds = std::isnan(timeoutSeconds) || timeoutSeconds < 0
            ? 0.0
            : std::min(timeoutSeconds, longestSeconds);
    const auto delayMs = qint64(std::ceil(seconds * 1000));

    // The first of the two results resumes the wait; the later is dropped.
    auto race = std::make_shared<QPromise<FinalizationWaitOutcome>>();
    race->start();
    // Shared by both callbacks, since either may come first. The flag keeps the later one from
    // adding a second result to the finished promise.
    auto resolved = std::make_shared<bool>(false);
    const auto resolve = [race, resolved](FinalizationWaitOutcome outcome) {
        if (*resolved)
            return;
        *resolved = true;
        race->addResult(outcome);
        race->finish();
    };
    auto watcher = std::make_unique<QFutureWatcher<MeetingCaptureFinalizationOutcome>>();
    QFutureWatcher<MeetingCaptureFinalizationOutcome> *finished = watcher.get();
    // The watcher is also the context object of both callbacks, so deleting it removes whichever
    // is still pending.
    QObject::connect(finished, &QFutureWatcherBase::finished, finished, [finished, resolve] {
        resolve(FinalizationWaitOutcome {finished->future().result()});
    });
    finished->setFuture(operation.task);
    // An outcome without a result stands for the timeout.
    platform::ScheduledCall timer =
            clock.callAfter(delayMs, finished, [resolve] { resolve(FinalizationWaitOutcome {}); });

    QFuture<FinalizationWaitOutcome> raced = race->future();
    const FinalizationWaitOutcome outcome = co_await raced;
    // Ends both sides of the race; the finalization goes on.
    timer.cancel();
    // Deleted through the event loop, because this code may be resuming from inside the watcher's
    // own finished signal.
    watcher.release()->deleteLater();
    co_return outcome;
}

// ---- what the shell uses until the meeting service exists

void MeetingController::setPendingStart(bool pending)
{
    if (m_pendingStart == pending)
        return;
    m_pendingStart = pending;
    Q_EMIT pendingStartChanged();
}

void MeetingController::cancelPendingStart()
{
    // The request is noted before it is handed on, so m_calls also shows the requests that the
    // service handles.
    m_calls.append(QStringLiteral("cancelPendingStart"));
    if (m_service.cancelStart) {
        m_service.cancelStart();
        return;
    }
    setPendingStart(false);
}

void MeetingController::startManualMeetingRecording()
{
    // A second request while a start is pending is ignored and not noted in m_calls.
    if (m_pendingStart)
        return;
    m_calls.append(QStringLiteral("startManualMeetingRecording"));
    if (m_service.startManual) {
        m_service.startManual();
        return;
    }
    connectMeetingJobPipeline();
    m_lifecycle.start();
}

void MeetingController::setServiceOperations(ServiceOperations operations)
{
    // Operations left empty keep the fallback in the methods below and above; each method tests
    // its own operation before the call.
    m_service = std::move(operations);
}

void MeetingController::offerDetectedMeeting(std::optional<DetectedMeetingApp> app)
{
    // An empty offer withdraws the current one, and the service hears of it as a decline. A new
    // offer replaces the stored one without that call.
    if (!app && m_service.declineDetected)
        m_service.declineDetected();
    m_offered = std::move(app);
}

bool MeetingController::approveDetectedMeeting()
{
    if (m_service.approveDetected) {
        m_calls.append(QStringLiteral("approveDetectedMeeting"));
        return m_service.approveDetected();
    }
    // The offer is used up by the approval, so approving twice without a new offer fails the
    // second time.
    const std::optional<DetectedMeetingApp> app = std::exchange(m_offered, std::nullopt);
    if (!app) {
        qCCritical(lcMeetingControl).noquote() << platform::LogLine(
                u"meeting"_qs,
                u"detected meeting approval lost its native application identity"_qs);
        return false;
    }
    m_calls.append(QStringLiteral("approveDetectedMeeting:") + app->bundleID);
    connectMeetingJobPipeline();
    m_lifecycle.start();
    return true;
}

void MeetingController::requestMeetingStop()
{
    m_calls.append(QStringLiteral("requestMeetingStop"));
    if (m_service.requestStop) {
        m_service.requestStop();
        return;
    }
    // Without a service, a stop during a pending start cancels that start. m_calls then holds
    // requestMeetingStop followed by cancelPendingStart.
    if (m_pendingStart) {
        cancelPendingStart();
        return;
    }
    m_lifecycle.apply(m_lifecycle.reducer.requestStop(MeetingStopReason::explicitStop));
}

void MeetingController::keepMeetingRecording()
{
    m_calls.append(QStringLiteral("keepMeetingRecording"));
    if (m_service.keepRecording) {
        m_service.keepRecording();
        return;
    }
    m_lifecycle.apply(m_lifecycle.reducer.keepRecording());
}

void MeetingController::applyMeetingAutoDetectSetting(const platform::Defaults &defaults)
{
    // A setting that was not stored counts as off.
    const bool enabled = defaults.boolValue(QStringLiteral("meetingAutoDetectEnabled"), false);
    m_calls.append(enabled ? QStringLiteral("autoDetect:true")
                           : QStringLiteral("autoDetect:false"));
    if (m_service.applyAutoDetect) {
        m_service.applyAutoDetect();
        return;
    }
    m_lifecycle.start();
}

void MeetingController::connectMeetingJobPipeline()
{
    if (m_pipelineConnected)
        return;
    // Set before the service is called, so a nested or repeated request returns at the check above
    // and the pipeline is connected at most once.
    m_pipelineConnected = true;
    m_calls.append(QStringLiteral("connectJobPipeline"));
    // The meeting service owns the store and the processor it connects;
    // without it there is nothing to connect.
    if (m_service.connectJobPipeline)
        m_service.connectJobPipeline();
}

} // namespace vantor::meeting
