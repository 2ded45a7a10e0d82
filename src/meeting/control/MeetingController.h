#pragma once

#include <QDateTime>

#include "meeting/capture/MeetingCaptureEngine.h"
#include "meeting/capture/MicrophoneSource.h"
#include "meeting/control/MeetingIslandBridge.h"
#include "meeting/jobs/MeetingCancellation.h"
#include "meeting/jobs/MeetingCaptureFinalization.h"
#include "meeting/jobs/TranscriptSegment.h"
#include "meeting/sealing/MeetingRecorder.h"
#include "platform/Clock.h"
#include "platform/Error.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class CapabilityProbe;
}

namespace vantor::platform {
class Defaults;
class MicrophoneAccess;
class AudioDeviceService;
} // namespace vantor::platform

namespace vantor::meeting {

class MeetingJobStoring;
class MeetingLifecycleCoordinator;
class MeetingTranscriptionJobProcessor;
class MeetingTranscriptionJobStore;

// Why a meeting start was refused. `blocked` carries its reason (the keys
// the start-blocked row reads); `alreadyActive` is a start while a recording
// runs, is sealing or finalizing, or while another start is under way.
class MeetingStartError : public vantor::Error
{
public:
    enum class Case { blocked, alreadyActive };

    static MeetingStartError blocked(const QString &reason);
    static MeetingStartError alreadyActive();

    Case errorCase() const { return m_case; }
    const QString &reason() const { return m_reason; }
    bool operator==(const MeetingStartError &other) const
    {
        return m_case == other.m_case && m_reason == other.m_reason;
    }

private:
    MeetingStartError(Case errorCase, QString reason, QString description);
    Case m_case;
    QString m_reason;
};

// The microphone warning now shown.
struct MeetingMicrophoneWarning
{
    enum class Kind { noSignal, lowSignal };

    std::optional<QString> deviceName;
    Kind kind = Kind::noSignal;

    bool operator==(const MeetingMicrophoneWarning &) const = default;
};

// What the pipeline factory makes for one recording.
struct MeetingRecordingPipeline
{
    std::shared_ptr<MeetingCaptureEngine> engine;
    std::shared_ptr<MeetingRecordingCoordinating> recorder;
    std::shared_ptr<MicrophoneSignalStream> microphoneSignalActivities;
};

// The one object through which the application starts and stops a meeting
// recording. On start it runs the start checks, creates the job, makes the
// audio meeting-safe, builds the capture pipeline and starts it; while the
// capture runs it follows the microphone signal and the audio routes and
// turns them into warnings and island updates; on stop it hands the capture
// to a finalization that seals the audio and queues the job. It reaches its
// collaborators only through the hooks it is made with. Main thread only.
//
// It also keeps what the menu-bar card and the meetings page read of it
// (the phase, the pending start) and, until the meeting service exists,
// records the user's start and stop requests and the launch calls.
class MeetingController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString errorReason READ errorReason NOTIFY phaseChanged)
    Q_PROPERTY(bool hasPendingStart READ hasPendingStart NOTIFY pendingStartChanged)

public:
    // The meeting session's phase; `error` carries `errorReason`. The same
    // order as MeetingSession::Phase::Kind.
    enum class Phase { error, idle, recording, sealing, finalizing, done };
    Q_ENUM(Phase)

    // The answer of a start check.
    struct StartGate
    {
        std::optional<QString> blockedReason;

        static StartGate ok() { return {}; }
        static StartGate blocked(QString reason) { return {std::move(reason)}; }
        bool isOK() const { return !blockedReason.has_value(); }
        bool operator==(const StartGate &) const = default;
    };

    // The start reasons of `blocked`.
    static const QString micDeniedReason;
    // The person did not allow this recording (the microphone stays allowed
    // for calls); the next start asks again.
    static const QString recordingDeclinedReason;
    static const QString diskInsufficientReason;
    static const QString captureReleaseReason;
    static const QString pipelineUnavailableReason;
    // What the capability gate's refusal reads as a start reason.
    static const QString noSoundServerReason;

    using PipelineFactory = std::function<MeetingRecordingPipeline(
            const MeetingRecordingPaths &paths, WritersAcknowledged onWritersAcked)>;

    // Everything the controller reaches, set once when it is made.
    struct Hooks
    {
        MeetingJobStoring *jobStore = nullptr;
        PipelineFactory makeRecordingPipeline;
        // Makes the machine's audio safe for recording; may fail.
        std::function<QCoro::Task<>()> prepareRecordingAudioEnvironment;
        // Undoes it; never fails.
        std::function<QCoro::Task<>()> restoreRecordingAudioEnvironment;
        std::function<void(const QString &jobID)> onRecordingJobStarted;
        std::function<std::optional<QString>()> microphoneInputName;
        std::function<void(const MeetingIslandUpdate &update)> islandFeed;
        double routeContinuationDisplaySeconds = 3.0;
        double recordingStopUIWaitSeconds = 10.0;
        // Replaces the default start check when set.
        std::function<QCoro::Task<StartGate>()> preflight;
        // The default start check's collaborators: the system's by default.
        const CapabilityProbe *captureProbe = nullptr;
        platform::MicrophoneAccess *microphoneAccess = nullptr;
        // The clock of the waits (the system clock by default).
        platform::Clock *clock = nullptr;
    };

    // How waiting for a finalization ended.
    struct FinalizationWaitOutcome
    {
        std::optional<MeetingCaptureFinalizationOutcome> completed;
        bool timedOut() const { return !completed.has_value(); }
    };

    static MeetingController &shared();

    // Without hooks until installHooks(): a start then fails as the pipeline
    // being unavailable.
    explicit MeetingController(MeetingLifecycleCoordinator &lifecycle, QObject *parent = nullptr);
    MeetingController(MeetingLifecycleCoordinator &lifecycle, Hooks hooks,
                      QObject *parent = nullptr);
    ~MeetingController() override;

    // Once, by the application's wiring, before the first start.
    void installHooks(Hooks hooks);
    const Hooks &hooks() const { return m_hooks; }

    // ---- recording

    // Runs the recording's start. Fails with MeetingCancellationError once
    // `cancel` is cancelled, with MeetingStartError, or with the error of the
    // job store, the audio preparation or the capture engine.
    QCoro::Task<> start(MeetingCancelToken cancel = {});
    // Stops the recording and finalizes its capture, waiting for that at
    // most the stop wait. Never fails.
    QCoro::Task<> stop();
    QCoro::Task<StartGate> defaultPreflight();
    // Cancels and clears the monitoring tasks, then clears the engine, the
    // recorder and the job id.
    void resetRecordingState();

    // Waits for a finalization at most `timeoutSeconds` on `clock`; ending
    // the wait never cancels the finalization.
    static QCoro::Task<FinalizationWaitOutcome>
    waitForFinalization(MeetingCaptureFinalizationOperation operation, double timeoutSeconds,
                        platform::Clock &clock);

    const MeetingSession &session() const { return m_session; }
    // When the recording now under way began; none outside a recording.
    std::optional<QDateTime> recordingStartedAt() const { return m_recordingStartedAt; }
    const std::optional<MeetingMicrophoneWarning> &microphoneWarning() const
    {
        return m_microphoneWarning;
    }
    const std::optional<MeetingAudioRouteActivity> &audioRouteActivity() const
    {
        return m_audioRouteActivity;
    }
    const std::shared_ptr<MeetingCaptureEngine> &engine() const { return m_engine; }
    const std::shared_ptr<MeetingRecordingCoordinating> &recordingCoordinator() const
    {
        return m_recordingCoordinator;
    }
    const QString &recordingJobID() const { return m_recordingJobID; }
    // The job a start made and is still checking, preparing or starting for
    // (the person may still be asked whether meetings may be recorded);
    // empty once the start has ended, whichever way.
    const QString &startingJobID() const { return m_startingJobID; }
    // The monitoring tasks that run now.
    bool hasMicrophoneSignalTask() const { return bool(m_microphoneSignalTask); }
    bool hasAudioRouteTask() const { return bool(m_audioRouteTask); }
    bool hasRouteContinuationClearTask() const { return m_routeContinuationClearTask.isActive(); }
    // Finalizations started and not yet ended.
    int runningFinalizations() const { return m_runningFinalizations; }

    // ---- what the shell reads

    Phase phase() const { return Phase(int(m_session.phase.kind)); }
    QString errorReason() const { return m_session.phase.reason; }
    // Sets the session's phase directly (views and their tests).
    void setPhase(Phase phase, const QString &errorReason = {});

    // A meeting start (manual or detected) is in flight.
    bool hasPendingStart() const { return m_pendingStart; }
    void setPendingStart(bool pending);
    // Cancels the start in flight; the slot is cleared.
    void cancelPendingStart();

    // The user starts a recording: ignored while a start is pending;
    // otherwise connects the job pipeline and starts the lifecycle
    // coordinator. Never fails to the caller.
    Q_INVOKABLE void startManualMeetingRecording();
    // The user stops the recording: cancels a pending start, else asks the
    // lifecycle reducer for an explicit stop and applies its actions.
    Q_INVOKABLE void requestMeetingStop();
    // A recording in its end-of-meeting grace goes on as a manual one.
    Q_INVOKABLE void keepMeetingRecording();
    // The application behind a meeting that detection offers.
    struct DetectedMeetingApp
    {
        QString family;
        QString bundleID;
        qint64 pid = 0;
        bool operator==(const DetectedMeetingApp &) const = default;
    };
    // What detection offers the user to record (none: nothing offered).
    void offerDetectedMeeting(std::optional<DetectedMeetingApp> app);
    const std::optional<DetectedMeetingApp> &offeredMeeting() const { return m_offered; }
    // The user approves the offered meeting: its identity is taken (and
    // cleared) and a recording of it starts. Without one, an error line is
    // logged and nothing starts. True when a recording started.
    bool approveDetectedMeeting();
    // Starts the lifecycle coordinator; the call-activity monitor follows
    // "meetingAutoDetectEnabled" (recorded).
    void applyMeetingAutoDetectSetting(const platform::Defaults &defaults);
    // Once per process: job-ready of the store feeds the processor.
    void connectMeetingJobPipeline();
    bool isJobPipelineConnected() const { return m_pipelineConnected; }

    // Where the user's and the launch's requests above go once the meeting
    // service runs the application's recordings; each one is still written
    // to recordedCalls first.
    struct ServiceOperations
    {
        std::function<void()> startManual;
        std::function<void()> requestStop;
        std::function<void()> cancelStart;
        std::function<void()> keepRecording;
        std::function<bool()> approveDetected;
        std::function<void()> declineDetected;
        std::function<void()> applyAutoDetect;
        std::function<void()> connectJobPipeline;
    };
    void setServiceOperations(ServiceOperations operations);
    bool hasServiceOperations() const { return bool(m_service.startManual); }

    // In call order: "startManualMeetingRecording", "requestMeetingStop",
    // "keepMeetingRecording",
    // "cancelPendingStart", "autoDetect:<true|false>", "connectJobPipeline",
    // "approveDetectedMeeting:<bundle id>".
    const QStringList &recordedCalls() const { return m_calls; }

Q_SIGNALS:
    void phaseChanged();
    void pendingStartChanged();
    void microphoneWarningChanged();
    void audioRouteActivityChanged();
    void recordingStateChanged();
    void startingJobChanged();

public:
    // What one capture finalization works with (internal).
    struct FinalizationContext;

private:
    void setSession(MeetingSession session);
    void setMicrophoneWarning(std::optional<MeetingMicrophoneWarning> warning);
    void setAudioRouteActivity(std::optional<MeetingAudioRouteActivity> activity);
    void feed(const MeetingIslandUpdate &update) const;
    void cancelRouteContinuationClear();
    void cancelMonitoringTasks();
    platform::Clock &clock() const;

    QCoro::Task<> runStart(MeetingCancelToken cancel);
    WritersAcknowledged makeWritersAcknowledged(const QString &jobID, const QString &jobFolder);
    void startMicrophoneMonitoring(std::shared_ptr<MicrophoneSignalStream> stream);
    void drainMicrophoneSignals();
    void startRouteMonitoring(std::shared_ptr<MeetingCaptureEngine> engine);
    void drainRouteActivities();
    void handleMicrophoneActivity(MicrophoneSignalActivity activity);
    void handleRouteActivity(const MeetingAudioRouteActivity &activity);
    void scheduleRouteContinuationClear(const MeetingAudioRouteActivity &activity);
    void announceWarning();

    QCoro::Task<> completeStop(MeetingCaptureFinalizationOperation operation, QString jobID);
    MeetingCaptureFinalizationOperation
    startFinalization(std::shared_ptr<FinalizationContext> context);
    MeetingCaptureFinalizationOperation
    makeFailedFinalizationOperation(std::shared_ptr<FinalizationContext> context);

    MeetingLifecycleCoordinator &m_lifecycle;
    Hooks m_hooks;

    MeetingSession m_session;
    std::optional<QDateTime> m_recordingStartedAt;
    std::optional<MeetingMicrophoneWarning> m_microphoneWarning;
    std::optional<MeetingAudioRouteActivity> m_audioRouteActivity;
    std::shared_ptr<MeetingCaptureEngine> m_engine;
    std::shared_ptr<MeetingRecordingCoordinating> m_recordingCoordinator;
    QString m_recordingJobID;
    QString m_startingJobID;
    // The monitoring "tasks" follow their streams through these connections:
    // cancelling one disconnects it, and nothing waits on a stream that may
    // outlive the controller.
    QMetaObject::Connection m_microphoneSignalTask;
    std::shared_ptr<MicrophoneSignalStream> m_microphoneSignals;
    QMetaObject::Connection m_audioRouteTask;
    QPointer<MeetingRouteActivityStream> m_routeActivities;
    platform::ScheduledCall m_routeContinuationClearTask;
    bool m_startRunning = false;
    int m_runningFinalizations = 0;

    bool m_pendingStart = false;
    bool m_pipelineConnected = false;
    std::optional<DetectedMeetingApp> m_offered;
    ServiceOperations m_service;
    QStringList m_calls;
};

} // namespace vantor::meeting
