#pragma once

#include "meeting/capture/AudioProcessObserver.h"
#include "meeting/control/MeetingApplicationDetection.h"
#include "meeting/control/MeetingController.h"
#include "meeting/control/MeetingLifecycle.h"
#include "meeting/jobs/MeetingCancellation.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::island {
class IslandMeetingRows;
}

namespace vantor::platform {
class Defaults;
}

namespace vantor::meeting {

class MeetingHandingOff;
class MeetingIslandBridge;
class MeetingTranscriptionJobProcessor;
class MeetingTranscriptionJobStore;

// The application's meeting recording: starts and stops recordings for the
// navigation, the meetings page, the island and the tray, one start and one
// stop at a time; connects the job store to the processor; applies the
// automatic-detection setting and, while a call-like use of the microphone
// lasts, offers on the island to record the meeting application it finds;
// and shows on the island why a start was refused. Main thread only.
class MeetingService : public QObject
{
    Q_OBJECT

public:
    // The island row of the automatic-start offer and of a refused start.
    static constexpr QStringView autoStartRowID = u"meeting-autostart";
    static constexpr QStringView autoStartRequestPrefix = u"meeting-autostart:";
    static constexpr QStringView startBlockedRowID = u"meeting-start-blocked";
    static constexpr QStringView rowKind = u"interactive";
    static constexpr QStringView autoDetectKey = u"meetingAutoDetectEnabled";
    static constexpr QStringView systemCaptureDisabledKey = u"VantorMeetingDisableSystap";

    // What the service works with. Empty members take the application's
    // pieces (MeetingService::shared() builds it so); the job store and,
    // once makeJobProcessor made them, the notes hand-off and the job
    // processor are then the service's own.
    struct Environment
    {
        // The recording: the controller's start, stop and phase by default.
        MeetingController *controller = nullptr;
        std::function<QCoro::Task<>(MeetingCancelToken)> startRecording;
        std::function<QCoro::Task<>()> stopRecording;
        std::function<MeetingController::Phase()> phase;
        // The coordinator's callbacks are installed by the service.
        MeetingLifecycleCoordinator *lifecycle = nullptr;
        std::shared_ptr<AudioProcessObserving> observer;
        CallActivityMonitor *callMonitor = nullptr;
        // The job store; none makes the service's own.
        MeetingTranscriptionJobStore *jobStore = nullptr;
        // The job processor; none is the one makeJobProcessor makes.
        std::function<MeetingTranscriptionJobProcessor *()> processor;
        // The island's meeting rows; none shows nothing.
        std::function<island::IslandMeetingRows *()> island;
        std::function<MeetingIslandBridge *()> bridge;
        // A voice call is idle (neither starting, on nor stopping).
        std::function<bool()> voiceCallIdle;
        platform::Defaults *defaults = nullptr;
        platform::Clock *clock = nullptr;
        // Posts the application's deep link.
        std::function<void(const QUrl &)> openDeepLink;
        // The request id of a new offer.
        std::function<QString()> makeRequestID;
    };

    // The application's service, made on first use, with the application's
    // one audio process observer and call-activity monitor.
    static MeetingService &shared();

    explicit MeetingService(Environment environment, QObject *parent = nullptr);
    ~MeetingService() override;

    // ---- the pipeline's instances

    MeetingTranscriptionJobStore &jobStore() const { return *m_env.jobStore; }
    // The observer the coordinator follows; system-audio capture is given
    // the same one.
    const std::shared_ptr<AudioProcessObserving> &processObserver() const { return m_env.observer; }
    // Makes the service's job processor once (later calls return it): its
    // notes hand-off to the engine writes into `notesFolder`; the cloud and
    // vocabulary adapters; each job's progress and notes session go to the
    // island bridge's rows.
    MeetingTranscriptionJobProcessor &makeJobProcessor(const QString &notesFolder);
    // None before makeJobProcessor.
    MeetingTranscriptionJobProcessor *jobProcessor() const;
    const std::shared_ptr<MeetingHandingOff> &handoff() const { return m_handoff; }

    // Makes the controller hand its recorded requests (start, stop, keep,
    // the offer's answers, the setting, the job pipeline) to this service,
    // and follows the start in progress with its pending-start flag. The
    // application's wiring calls it once.
    void takeOverControllerRequests();

    // Sets the island's rows and the voice call's state once the
    // application's wiring has them.
    void setIsland(std::function<island::IslandMeetingRows *()> island);
    void setVoiceCallIdle(std::function<bool()> idle);

    // ---- recordings

    // Ignored while a start runs.
    void startManualMeetingRecording();
    void startDetectedMeetingRecording(const MeetingApplicationIdentity &identity);
    // The coordinator's stop request; ignored while a stop runs.
    void stopMeetingRecording(MeetingStopReason reason);
    // The stop buttons: a start under way is cancelled; otherwise the
    // reducer is asked for an explicit (or sleep) stop.
    void requestStop(MeetingStopReason reason = MeetingStopReason::explicitStop);
    // The island's keep-recording button.
    void keepRecording();

    // ---- jobs

    // Once per process: each queued job is scheduled on the processor.
    void connectMeetingJobPipeline();
    void retryMeetingJob(const QString &jobID);
    void cancelMeetingJob(const QString &jobID);

    // ---- automatic start

    // Starts the coordinator and follows call activity while the setting is
    // on.
    void applyMeetingAutoDetectSetting();
    void handleMeetingCallActivity(CallActivityReducer::Event event);
    void offerMeetingAutoStart(const AudioProcessSnapshot &snapshot);
    // The user allowed the offer.
    void startApprovedMeetingAutoStart();
    // Any other answer to the offer.
    void declineMeetingAutoStart();
    void showMeetingStartBlocked(const QString &reason);
    // The localization key of a refused start's reason.
    static const char *startBlockedKey(const QString &reason);

    bool meetingSystemCaptureDisabled() const;

    // ---- island rows

    bool isActiveMeetingIslandRow(const QString &id) const;
    bool isRecordingMeetingIslandRow(const QString &id) const;
    bool isMeetingIslandRow(const QString &id) const;

    // ---- state (tests and views)

    bool hasStartTask() const { return bool(m_startCancel); }
    bool hasStopTask() const { return m_stopRunning; }
    bool isJobPipelineConnected() const { return m_pipelineConnected; }
    bool isAutoStartArmed() const { return m_autoStartArmed; }
    const std::optional<MeetingApplicationIdentity> &pendingDetectedMeeting() const
    {
        return m_pendingDetected;
    }
    const std::optional<QString> &pendingAutoStartRequestID() const { return m_pendingRequestID; }
    MeetingLifecycleCoordinator &lifecycle() const { return *m_env.lifecycle; }

Q_SIGNALS:
    void startTaskChanged();

private:
    void startRecording(MeetingStartOrigin origin);
    QCoro::Task<> runMeetingStart(MeetingStartOrigin origin, MeetingCancelToken cancel);
    QCoro::Task<> runMeetingStop();
    void withConnectedMeetingJobProcessor(
            const std::function<void(MeetingTranscriptionJobProcessor &)> &operation);
    void setSelfRecording(bool recording);
    MeetingController::Phase phase() const;
    island::IslandMeetingRows *island() const;
    MeetingIslandBridge *bridge() const;
    bool isVoiceCallIdle() const;
    platform::Defaults &defaults() const;

    Environment m_env;
    std::unique_ptr<MeetingTranscriptionJobStore> m_ownedJobStore;
    std::shared_ptr<MeetingHandingOff> m_handoff;
    std::unique_ptr<MeetingTranscriptionJobProcessor> m_ownedProcessor;
    // The start work in progress: its cancellation.
    MeetingCancelToken m_startCancel;
    bool m_stopRunning = false;
    // The island shows why the last start was refused, until one succeeds.
    bool m_startBlockedShown = false;
    bool m_pipelineConnected = false;
    bool m_autoStartArmed = false;
    std::optional<MeetingApplicationIdentity> m_pendingDetected;
    std::optional<QString> m_pendingRequestID;
};

} // namespace vantor::meeting
