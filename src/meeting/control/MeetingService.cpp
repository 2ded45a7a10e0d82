/*
 * Takes a meeting recording from its request to its stop and connects it with the island's rows,
 * the transcription jobs and automatic start. Manual and detected starts share one slot, the
 * cancel token, and stops share another, the running flag; both run as coroutines that check
 * whether the service still exists after waiting. The lifecycle coordinator calls back with stop
 * requests, countdown values and audio snapshots. For automatic start, call activity arms the
 * service, a snapshot that identifies an application turns this into an offer, and an approval
 * turns the offer into a detected recording.
 */
#include "meeting/control/MeetingService.h"

#include "core/Json.h"
#include "engine/client/DaemonClient.h"
#include "island/store/IslandMeetingRows.h"
#include "meeting/control/MeetingIslandBridge.h"
#include "meeting/jobs/MeetingHandoff.h"
#include "meeting/jobs/MeetingTranscriptionJobProcessor.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QThread>

VANTOR_DECLARE_LOG(lcMeetingControl)

namespace vantor::meeting {

namespace {

using Phase = MeetingController::Phase;

// Sealing and finalizing count as active too, so a call that begins while the last recording is
// being finished brings no new offer.
bool meetingPhaseIsActive(Phase phase)
{
    return phase == Phase::recording || phase == Phase::sealing || phase == Phase::finalizing;
}

platform::LogLine meetingServiceLog(const QString &message)
{
    return platform::LogLine(QStringLiteral("meeting"), message);
}

QString describeMeetingError(const std::exception &error)
{
    if (const auto *ours = dynamic_cast<const vantor::Error *>(&error))
        return ours->message();
    return QString::fromUtf8(error.what());
}

QCoro::Task<> startOnMeetingController(QPointer<MeetingController> controller,
                                       MeetingCancelToken cancel)
{
    // A controller that is gone counts as a refused start, so runMeetingStart handles it like
    // other blocked starts.
    if (!controller)
        throw MeetingStartError::blocked(MeetingController::pipelineUnavailableReason);
    QCoro::Task<> starting = controller->start(std::move(cancel));
    co_await std::move(starting);
}

QCoro::Task<> stopOnMeetingController(QPointer<MeetingController> controller)
{
    // With no controller there is nothing to stop; finishing normally lets runMeetingStop go on to
    // its cleanup.
    if (!controller)
        co_return;
    QCoro::Task<> stopping = controller->stop();
    co_await std::move(stopping);
}

} // namespace

MeetingService &MeetingService::shared()
{
    // Made on the first call and never deleted, so its destructor does not run among the static
    // objects at exit.
    static MeetingService *service = [] {
        Environment environment;
        environment.observer =
                std::make_shared<AudioProcessObserver>(makeSoundServerProcessBackend());
        environment.callMonitor = new CallActivityMonitor(makeSoundServerInputActivityBackend());
        return new MeetingService(std::move(environment));
    }();
    return *service;
}

MeetingService::MeetingService(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    // The shared controller is fetched only when no start function was given either. With a start
    // function but no controller, the default phase below stays idle and the default stop returns
    // at once.
    if (!m_env.controller && !m_env.startRecording)
        m_env.controller = &MeetingController::shared();
    if (!m_env.startRecording) {
        // Copied into a guarded pointer of its own, so the function neither reaches back into the
        // service nor touches a deleted controller.
        QPointer<MeetingController> controller = m_env.controller;
        m_env.startRecording = [controller](MeetingCancelToken cancel) {
            return startOnMeetingController(controller, std::move(cancel));
        };
    }
    if (!m_env.stopRecording) {
        QPointer<MeetingController> controller = m_env.controller;
        m_env.stopRecording = [controller] { return stopOnMeetingController(controller); };
    }
    if (!m_env.phase) {
        QPointer<MeetingController> controller = m_env.controller;
        m_env.phase = [controller] { return controller ? controller->phase() : Phase::idle; };
    }
    if (!m_env.lifecycle)
        m_env.lifecycle = &MeetingLifecycleCoordinator::shared();
    if (!m_env.jobStore) {
        // The environment holds a bare pointer; this member owns the store and keeps it alive as
        // long as the service.
        m_ownedJobStore = std::make_unique<MeetingTranscriptionJobStore>();
        m_env.jobStore = m_ownedJobStore.get();
    }
    if (!m_env.bridge)
        m_env.bridge = [] { return MeetingIslandBridge::application(); };
    if (!m_env.clock)
        m_env.clock = &platform::Clock::system();
    if (!m_env.openDeepLink)
        m_env.openDeepLink = [](const QUrl &url) {
            Q_EMIT platform::AppNotifications::shared().vdDeepLink(url);
        };
    if (!m_env.makeRequestID)
        m_env.makeRequestID = [] { return json::newUuidString(); };

    // The coordinator keeps these callbacks and may outlive the service, so each one checks the
    // guarded pointer before it does anything.
    const QPointer<MeetingService> self(this);
    MeetingLifecycleCoordinator::Callbacks callbacks;
    callbacks.onStopRequested = [self](MeetingStopReason reason) {
        if (self)
            self->stopMeetingRecording(reason);
    };
    callbacks.onGraceChanged = [self](std::optional<int> seconds) {
        // The countdown belongs on the row of a recording that runs.
        if (!self || self->phase() != Phase::recording)
            return;
        if (MeetingIslandBridge *bridge = self->bridge())
            bridge->showEndingCountdown(seconds);
    };
    callbacks.onSnapshot = [self](const AudioProcessSnapshot &snapshot) {
        if (self)
            self->offerMeetingAutoStart(snapshot);
    };
    // Has to come before the coordinator's first start; doing it in the constructor puts it ahead
    // of startRecording and applyMeetingAutoDetectSetting, which both call start.
    m_env.lifecycle->install(m_env.observer, std::move(callbacks), m_env.clock);
}

MeetingService::~MeetingService()
{
    // Asks a start that is still under way to give up. Its coroutine may resume after this object
    // is gone and then returns at its own check.
    if (m_startCancel)
        m_startCancel->cancel();
    // The processor goes before the store it works on.
    m_ownedProcessor.reset();
}

// Makes the processor on the first call and returns the same one afterwards, so the notes folder
// of a later call has no effect. Until then jobProcessor() finds no owned processor.
MeetingTranscriptionJobProcessor &MeetingService::makeJobProcessor(const QString &notesFolder)
{
    if (!m_ownedProcessor) {
        m_handoff = std::make_shared<MeetingHandoff>(std::make_shared<DaemonClient>(), std::nullopt,
                                                     notesFolder);
        MeetingTranscriptionJobProcessor::Configuration configuration =
                MeetingTranscriptionJobProcessor::applicationConfiguration(*m_env.jobStore,
                                                                           m_handoff);
        const QPointer<MeetingService> self(this);
        configuration.onProgress = [self](const QString &id,
                                          const MeetingBackgroundUpdate &update) {
            if (MeetingIslandBridge *bridge = self ? self->bridge() : nullptr)
                bridge->handleJobProgress(id, update);
        };
        configuration.onSessionBound = [self](const QString &id, const QString &sessionID) {
            if (MeetingIslandBridge *bridge = self ? self->bridge() : nullptr)
                bridge->bindJobSession(id, sessionID);
        };
        m_ownedProcessor =
                std::make_unique<MeetingTranscriptionJobProcessor>(std::move(configuration));
    }
    return *m_ownedProcessor;
}

MeetingTranscriptionJobProcessor *MeetingService::jobProcessor() const
{
    // A processor function in the environment takes precedence, even when it returns null: the
    // owned processor is not tried after it.
    return m_env.processor ? m_env.processor() : m_ownedProcessor.get();
}

void MeetingService::takeOverControllerRequests()
{
    MeetingController *controller = m_env.controller;
    if (!controller)
        return;
    const QPointer<MeetingService> self(this);
    // Turns a member function without arguments into a callable that does nothing once the service
    // is gone.
    const auto call = [self](void (MeetingService::*operation)()) {
        return [self, operation] {
            if (self)
                (self.data()->*operation)();
        };
    };
    MeetingController::ServiceOperations operations;
    operations.startManual = call(&MeetingService::startManualMeetingRecording);
    operations.requestStop = [self] {
        if (self)
            self->requestStop(MeetingStopReason::explicitStop);
    };
    operations.cancelStart = [self] {
        // Only signals the token. The slot stays taken until runMeetingStart has seen the result
        // and clears it.
        if (self && self->m_startCancel)
            self->m_startCancel->cancel();
    };
    operations.keepRecording = call(&MeetingService::keepRecording);
    operations.approveDetected = [self] {
        if (!self)
            return false;
        // Read before the approval, which uses the pending identity up; asked afterwards, the
        // answer would be false every time. It tells the controller whether an offer was waiting.
        const bool pending = self->m_pendingDetected.has_value();
        self->startApprovedMeetingAutoStart();
        return pending;
    };
    operations.declineDetected = call(&MeetingService::declineMeetingAutoStart);
    operations.applyAutoDetect = call(&MeetingService::applyMeetingAutoDetectSetting);
    operations.connectJobPipeline = call(&MeetingService::connectMeetingJobPipeline);
    controller->setServiceOperations(std::move(operations));
    const QPointer<MeetingController> target = controller;
    // The signal carries no value, so the controller is given the state at the time of the call.
    // With the controller as context object, Qt drops the connection when it is destroyed.
    connect(this, &MeetingService::startTaskChanged, controller, [self, target] {
        if (self && target)
            target->setPendingStart(self->hasStartTask());
    });
}

void MeetingService::setIsland(std::function<island::IslandMeetingRows *()> island)
{
    m_env.island = std::move(island);
}

void MeetingService::setVoiceCallIdle(std::function<bool()> idle)
{
    m_env.voiceCallIdle = std::move(idle);
}

Phase MeetingService::phase() const
{
    return m_env.phase();
}

island::IslandMeetingRows *MeetingService::island() const
{
    return m_env.island ? m_env.island() : nullptr;
}

MeetingIslandBridge *MeetingService::bridge() const
{
    return m_env.bridge ? m_env.bridge() : nullptr;
}

bool MeetingService::isVoiceCallIdle() const
{
    // Without a function to ask, voice counts as idle and does not hold back automatic start.
    return !m_env.voiceCallIdle || m_env.voiceCallIdle();
}

platform::Defaults &MeetingService::defaults() const
{
    return m_env.defaults ? *m_env.defaults : platform::Defaults::standard();
}

void MeetingService::setSelfRecording(bool recording)
{
    if (m_env.callMonitor)
        m_env.callMonitor->setSelfRecording(recording);
}

// ---- Recordings.

void MeetingService::startManualMeetingRecording()
{
    startRecording(MeetingStartOrigin::manual());
}

void MeetingService::startDetectedMeetingRecording(const MeetingApplicationIdentity &identity)
{
    startRecording(MeetingStartOrigin::detectedBy(identity));
}

void MeetingService::startRecording(MeetingStartOrigin origin)
{
    // One start at a time: a second request while one is pending is dropped, not queued. A
    // recording that already runs is not checked for here; the controller refuses that start and
    // runMeetingStart sorts out the error.
    if (m_startCancel)
        return;
    connectMeetingJobPipeline();
    m_env.lifecycle->start();
    // The application's own use of the microphone is no call.
    setSelfRecording(true);
    // The slot is filled before the coroutine is called, because a QCoro task runs at once up to
    // its first suspension. A start that fails without waiting clears the slot before the call
    // returns; filled afterwards, it would stay taken and block later starts.
    m_startCancel = MeetingCancellation::make();
    Q_EMIT startTaskChanged();
    runMeetingStart(std::move(origin), m_startCancel);
}

// Origin and token are taken by value, so they live in the coroutine's frame while the caller has
// long returned.
QCoro::Task<> MeetingService::runMeetingStart(MeetingStartOrigin origin, MeetingCancelToken cancel)
{
    const QPointer<MeetingService> self(this);
    std::exception_ptr failure;
    try {
        QCoro::Task<> starting = m_env.startRecording(cancel);
        co_await std::move(starting);
    } catch (...) {
        // Kept instead of handled here, so that success and failure both pass the check for a
        // deleted service before any member is touched.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        m_env.lifecycle->recordingStarted(origin);
        // Why an earlier start was refused is no longer the island's news.
        if (std::exchange(m_startBlockedShown, false))
            if (island::IslandMeetingRows *rows = island())
                rows->removeFinishedSession(startBlockedRowID.toString());
    } else {
        try {
            // Thrown again to sort it by type. The first matching handler wins, so the general one
            // has to stay last.
            std::rethrow_exception(failure);
        } catch (const MeetingCancellationError &) {
            setSelfRecording(false);
            // The coordinator was started for this recording; resetting it leaves the reducer idle
            // with no countdown.
            m_env.lifecycle->reset();
        } catch (const MeetingStartError &error) {
            // A refusal is shown to the user, while the general failure below is only logged. Both
            // switch self-recording off again, since startRecording switched it on before the
            // outcome was known.
            if (error.errorCase() == MeetingStartError::Case::blocked) {
                setSelfRecording(false);
                showMeetingStartBlocked(error.reason());
            } else {
                // A recording runs already: it keeps its origin, countdown
                // and self-recording.
                qCInfo(lcMeetingControl).noquote() << meetingServiceLog(
                        QStringLiteral("meeting start ignored: already active"));
            }
        } catch (const std::exception &error) {
            qCCritical(lcMeetingControl).noquote() << meetingServiceLog(
                    QStringLiteral("meeting start failed: %1").arg(describeMeetingError(error)));
            setSelfRecording(false);
        }
    }
    // Cleared last, and only when it is still this start's.
    if (m_startCancel == cancel) {
        m_startCancel.reset();
        // Sent after the slot is cleared, so that receivers asking for the state see that no start
        // is pending.
        Q_EMIT startTaskChanged();
    }
}

void MeetingService::stopMeetingRecording(MeetingStopReason reason)
{
    // Stops can come from the user, the end of the application or sleep; while one runs, further
    // ones are ignored and the first reason is the one logged.
    if (m_stopRunning)
        return;
    qCInfo(lcMeetingControl).noquote() << meetingServiceLog(
            QStringLiteral("meeting stop requested reason=%1").arg(wireString(reason)));
    // Set before the call, as the coroutine may run to its end, and clear the flag, before it
    // returns.
    m_stopRunning = true;
    runMeetingStop();
}

QCoro::Task<> MeetingService::runMeetingStop()
{
    const QPointer<MeetingService> self(this);
    // In another phase, such as sealing, the controller is not asked to stop, but the cleanup
    // below still runs.
    if (phase() == Phase::recording) {
        // The controller's stop never fails; a stray error must not leave
        // the stop slot taken.
        try {
            QCoro::Task<> stopping = m_env.stopRecording();
            co_await std::move(stopping);
        } catch (const std::exception &error) {
            if (self)
                qCWarning(lcMeetingControl).noquote() << meetingServiceLog(
                        QStringLiteral("meeting stop failed: %1").arg(describeMeetingError(error)));
        }
    }
    if (!self)
        co_return;
    setSelfRecording(false);
    // Brings the reducer back from its stopping phase to idle. The stop slot is freed after that,
    // so a new stop is not accepted halfway through the cleanup.
    m_env.lifecycle->reset();
    m_stopRunning = false;
}

void MeetingService::requestStop(MeetingStopReason reason)
{
    // Before the recording runs, a stop means giving up the start: the token is cancelled, the
    // reason is dropped and the reducer is not involved.
    if (m_startCancel) {
        m_startCancel->cancel();
        return;
    }
    MeetingLifecycleCoordinator &lifecycle = *m_env.lifecycle;
    // The reducer decides whether this is a stop. If it answers with a stop action, apply carries
    // it out through onStopRequested, which leads to stopMeetingRecording.
    lifecycle.apply(lifecycle.reducer.requestStop(reason));
}

void MeetingService::keepRecording()
{
    MeetingLifecycleCoordinator &lifecycle = *m_env.lifecycle;
    // The reducer turns this into a cancelled grace period; apply then ends the countdown.
    lifecycle.apply(lifecycle.reducer.keepRecording());
}

// ---- Jobs.

void MeetingService::connectMeetingJobPipeline()
{
    // Called before each start and each job request, so the connection is made by whichever comes
    // first and the handler is set once.
    if (m_pipelineConnected)
        return;
    m_pipelineConnected = true;
    // The store holds the processor only through the service: nothing
    // happens once either is gone, or before the processor is made.
    const QPointer<MeetingService> self(this);
    m_env.jobStore->setOnJobReady([self](const QString &id) {
        // Looked up for each job, so a processor made after the connection is still found.
        if (MeetingTranscriptionJobProcessor *p = self ? self->jobProcessor() : nullptr)
            p->schedule(id);
    });
}

// Runs the operation before returning, which is why the two callers below may capture the job's id
// by reference. Without a processor the request is logged and dropped, not kept for later.
void MeetingService::withConnectedMeetingJobProcessor(
        const std::function<void(MeetingTranscriptionJobProcessor &)> &operation)
{
    connectMeetingJobPipeline();
    if (MeetingTranscriptionJobProcessor *processor = jobProcessor())
        operation(*processor);
    else
        qCWarning(lcMeetingControl).noquote()
                << meetingServiceLog(QStringLiteral("meeting job request ignored: no processor"));
}

void MeetingService::retryMeetingJob(const QString &jobID)
{
    withConnectedMeetingJobProcessor(
            [&jobID](MeetingTranscriptionJobProcessor &processor) { processor.retry(jobID); });
}

void MeetingService::cancelMeetingJob(const QString &jobID)
{
    withConnectedMeetingJobProcessor([&jobID](MeetingTranscriptionJobProcessor &processor) {
        processor.requestCancel(jobID);
    });
}

// ---- Automatic start.

void MeetingService::applyMeetingAutoDetectSetting()
{
    // Started whatever the setting says: a detected recording needs the snapshots to notice that
    // its application has ended.
    m_env.lifecycle->start();
    if (!m_env.callMonitor)
        return;
    // Read anew on each call, so this has to be called again after the setting changes. An unset
    // value means off.
    if (defaults().boolValue(autoDetectKey.toString(), false)) {
        const QPointer<MeetingService> self(this);
        // Installed before the monitor starts, so an event during the start already finds its
        // receiver; on the way out the monitor stops before the handler is taken away.
        m_env.callMonitor->onEvent = [self](CallActivityReducer::Event event) {
            // The offer's state has no lock, so events have to arrive on the application's main
            // thread.
            Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
            if (self)
                self->handleMeetingCallActivity(event);
        };
        m_env.callMonitor->start();
    } else {
        m_env.callMonitor->stop();
        m_env.callMonitor->onEvent = nullptr;
    }
}

void MeetingService::handleMeetingCallActivity(CallActivityReducer::Event event)
{
    if (event == CallActivityReducer::Event::callEnded) {
        // The end of the call withdraws the offer: disarmed, no identity and no request, so a late
        // approval starts nothing.
        m_autoStartArmed = false;
        m_pendingDetected.reset();
        island::IslandMeetingRows *rows = island();
        // The exchange forgets the request even when there is no island to resolve it on.
        if (const std::optional<QString> request = std::exchange(m_pendingRequestID, std::nullopt);
            request && rows)
            rows->resolveRequest(*request);
        if (rows)
            rows->markSessionDone(autoStartRowID.toString(), std::nullopt, std::nullopt,
                                  rowKind.toString());
        return;
    }
    const bool voiceIdle = isVoiceCallIdle();
    // A recording in progress rules out an offer with voice idle or not; voice only decides
    // whether a line is logged. Returning before the arming below means this event brings no offer
    // later either.
    if (meetingPhaseIsActive(phase())) {
        if (!voiceIdle)
            qCInfo(lcMeetingControl).noquote() << meetingServiceLog(
                    QStringLiteral("meeting auto-detect ignored: Zop voice is active"));
        return;
    }
    if (!voiceIdle) {
        qCInfo(lcMeetingControl).noquote() << meetingServiceLog(
                QStringLiteral("meeting auto-detect ignored: Zop voice is active"));
        return;
    }
    m_autoStartArmed = true;
    // The application may be using audio already, so the current snapshot is tried at once. If it
    // identifies nothing, the service stays armed and later snapshots try again through
    // onSnapshot.
    if (m_env.observer)
        offerMeetingAutoStart(m_env.observer->snapshot());
}

void MeetingService::offerMeetingAutoStart(const AudioProcessSnapshot &snapshot)
{
    // Gives one offer for each arming. If the first snapshot after a call begins identifies
    // nothing, the flag stays set; if the second identifies an application, the offer is made and
    // the flag cleared; the third returns here.
    if (!m_autoStartArmed || m_pendingRequestID)
        return;
    const MeetingApplicationDetection detection = MeetingApplicationDetector::detect(snapshot);
    if (detection.kind != MeetingApplicationDetection::Kind::identified || !detection.identity)
        return;
    m_pendingDetected = detection.identity;
    m_autoStartArmed = false;
    const QString requestID = autoStartRequestPrefix.toString() + m_env.makeRequestID();
    m_pendingRequestID = requestID;
    island::IslandMeetingRows *rows = island();
    // Without an island the identity and the request stay pending, so the controller's approval
    // can still start the recording, and no second offer is made meanwhile.
    if (!rows)
        return;
    IslandApprovalRequest request;
    request.sessionID = autoStartRowID.toString();
    request.title = qtTrId("meeting.autodetect.island.title");
    request.tool = autoStartRowID.toString();
    request.detail = qtTrId("meeting.autodetect.island.detail");
    request.requestID = requestID;
    request.flags = {QStringLiteral("always_allow_disabled")};
    request.kind = rowKind.toString();
    rows->presentApproval(request);
}

void MeetingService::startApprovedMeetingAutoStart()
{
    // Reached when an approval comes with no offer waiting, for instance after the call has ended
    // or after an earlier approval.
    if (!m_pendingDetected) {
        qCCritical(lcMeetingControl).noquote() << meetingServiceLog(
                QStringLiteral("detected meeting approval lost its native application identity"));
        return;
    }
    // Copied out and cleared before the start, so a second approval cannot start from the same
    // offer.
    const MeetingApplicationIdentity identity = *std::exchange(m_pendingDetected, std::nullopt);
    m_autoStartArmed = false;
    m_pendingRequestID.reset();
    startDetectedMeetingRecording(identity);
}

// Leaves the service disarmed, so snapshots of the same call bring no new offer; it takes another
// call event to arm it again.
void MeetingService::declineMeetingAutoStart()
{
    m_pendingDetected.reset();
    m_pendingRequestID.reset();
    m_autoStartArmed = false;
}

// Returns a translation id, not a text: QT_TRID_NOOP only marks the id for the translation tools,
// and the caller looks it up with qtTrId. A reason that matches none of the four gets the last id.
const char *MeetingService::startBlockedKey(const QString &reason)
{
    if (reason == MeetingController::micDeniedReason)
        return QT_TRID_NOOP("meeting.start.blocked.mic_denied");
    if (reason == MeetingController::recordingDeclinedReason)
        return QT_TRID_NOOP("meeting.start.blocked.declined");
    if (reason == MeetingController::diskInsufficientReason)
        return QT_TRID_NOOP("meeting.start.blocked.insufficient_disk");
    if (reason == MeetingController::captureReleaseReason)
        return QT_TRID_NOOP("meeting.start.blocked.capture_release");
    return QT_TRID_NOOP("meeting.start.blocked.capture_unmet");
}

void MeetingService::showMeetingStartBlocked(const QString &reason)
{
    const QString text = qtTrId(startBlockedKey(reason));
    if (island::IslandMeetingRows *rows = island()) {
        // The island only finishes a row it shows: make the row first.
        IslandActivityUpdate update;
        update.sessionID = startBlockedRowID.toString();
        update.title = qtTrId("meeting.island.title");
        update.kind = rowKind.toString();
        update.line = text;
        rows->updateActivity(update);
        rows->markSessionFailed(startBlockedRowID.toString(), text, std::nullopt,
                                rowKind.toString());
        // Lets the next successful start remove this row. It is set only where a row was really
        // shown.
        m_startBlockedShown = true;
    }
    // A denied microphone also opens the permission settings, even without an island; the other
    // reasons stop at the message.
    if (reason == MeetingController::micDeniedReason)
        m_env.openDeepLink(QUrl(QStringLiteral("quillmar://settings/permissions")));
}

bool MeetingService::meetingSystemCaptureDisabled() const
{
    return defaults().boolValue(systemCaptureDisabledKey.toString(), false);
}

// ---- Island rows.

bool MeetingService::isActiveMeetingIslandRow(const QString &id) const
{
    const MeetingIslandBridge *b = bridge();
    // An empty row id stands for no row and must not match an empty id passed in. While a
    // recording is being sealed this is still true, but isRecordingMeetingIslandRow is already
    // false.
    return meetingPhaseIsActive(phase()) && b && !b->rowID().isEmpty() && id == b->rowID();
}

bool MeetingService::isRecordingMeetingIslandRow(const QString &id) const
{
    const MeetingIslandBridge *b = bridge();
    return b && !b->rowID().isEmpty() && id == b->rowID() && phase() == Phase::recording;
}

bool MeetingService::isMeetingIslandRow(const QString &id) const
{
    // Recognised by the id alone, without a bridge: "meeting-job-7" is a meeting row whatever the
    // phase.
    if (id == autoStartRowID || id == startBlockedRowID || id.startsWith(u"meeting-job-"))
        return true;
    const MeetingIslandBridge *b = bridge();
    if (!b)
        return false;
    // Resumable rows count as well as the bridge's current row, and the phase plays no part,
    // unlike in the two checks above.
    return b->resumableSessionRows().contains(id) || (!b->rowID().isEmpty() && id == b->rowID());
}

} // namespace vantor::meeting
