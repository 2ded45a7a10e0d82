#include "meeting/control/MeetingController.h"

#include "meeting/jobs/MeetingTranscriptionJobProcessor.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"

#include "meeting/control/MeetingLifecycle.h"
#include "platform/Defaults.h"
#include "platform/Log.h"

VANTOR_DEFINE_LOG(lcMeetingControl, "meeting")

namespace vantor::meeting {

MeetingController &MeetingController::shared()
{
    static auto *controller = new MeetingController(MeetingLifecycleCoordinator::shared());
    return *controller;
}

MeetingController::MeetingController(MeetingLifecycleCoordinator &lifecycle, QObject *parent)
    : QObject(parent)
    , m_lifecycle(lifecycle)
{
}

void MeetingController::setPhase(Phase phase, const QString &errorReason)
{
    const QString reason = phase == Phase::error ? errorReason : QString();
    if (m_phase == phase && m_errorReason == reason)
        return;
    m_phase = phase;
    m_errorReason = reason;
    Q_EMIT phaseChanged();
}

void MeetingController::setPendingStart(bool pending)
{
    if (m_pendingStart == pending)
        return;
    m_pendingStart = pending;
    Q_EMIT pendingStartChanged();
}

void MeetingController::cancelPendingStart()
{
    m_calls.append(QStringLiteral("cancelPendingStart"));
    setPendingStart(false);
}

void MeetingController::startManualMeetingRecording()
{
    if (m_pendingStart)
        return;
    m_calls.append(QStringLiteral("startManualMeetingRecording"));
    connectMeetingJobPipeline();
    m_lifecycle.start();
}

void MeetingController::offerDetectedMeeting(std::optional<DetectedMeetingApp> app)
{
    m_offered = std::move(app);
}

bool MeetingController::approveDetectedMeeting()
{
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
    if (m_pendingStart) {
        cancelPendingStart();
        return;
    }
    m_lifecycle.apply(m_lifecycle.reducer.requestStop(MeetingStopReason::explicitStop));
}

void MeetingController::keepMeetingRecording()
{
    m_calls.append(QStringLiteral("keepMeetingRecording"));
    m_lifecycle.apply(m_lifecycle.reducer.keepRecording());
}

void MeetingController::applyMeetingAutoDetectSetting(const platform::Defaults &defaults)
{
    m_lifecycle.start();
    const bool enabled = defaults.boolValue(QStringLiteral("meetingAutoDetectEnabled"), false);
    m_calls.append(enabled ? QStringLiteral("autoDetect:true")
                           : QStringLiteral("autoDetect:false"));
}

void MeetingController::connectMeetingJobPipeline()
{
    if (m_pipelineConnected)
        return;
    m_pipelineConnected = true;
    m_calls.append(QStringLiteral("connectJobPipeline"));
    // The store holds the processor only through this look-up: nothing
    // happens once it is gone, or before the application made it.
    MeetingTranscriptionJobStore::shared().setOnJobReady([](const QString &id) {
        if (MeetingTranscriptionJobProcessor *processor =
                    MeetingTranscriptionJobProcessor::shared())
            processor->schedule(id);
    });
}

} // namespace vantor::meeting
