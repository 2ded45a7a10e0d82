#include "app/root/IslandBridges.h"

#include "core/Capabilities.h"
#include "meeting/control/MeetingController.h"
#include "meeting/control/MeetingIslandBridge.h"
#include "meeting/control/MeetingLifecycle.h"
#include "meeting/control/MeetingRecordingPipeline.h"
#include "meeting/control/MeetingService.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/AudioDevices.h"
#include "voice/call/ZopAudioExclusionSource.h"
#include "voice/call/ZopController.h"
#include "voice/call/ZopUIState.h"

namespace vantor::app {

AppIslandVoiceCall::AppIslandVoiceCall(voice::ZopUIState &ui, voice::ZopController &controller)
    : m_ui(ui)
    , m_controller(controller)
{
}

bool AppIslandVoiceCall::isCallActive() const
{
    return m_ui.inCall();
}

std::optional<QString> AppIslandVoiceCall::triggerLabel() const
{
    return m_ui.triggerLabel();
}

void AppIslandVoiceCall::setMicOff(bool off)
{
    m_controller.setMicOff(off);
}

bool AppIslandVoiceCall::isEnabled() const
{
    return m_ui.enabled();
}

island::IslandCallPhase AppIslandVoiceCall::phase() const
{
    switch (m_ui.phase()) {
    case voice::ZopCallState::idle:
        break;
    case voice::ZopCallState::starting:
        return island::IslandCallPhase::starting;
    case voice::ZopCallState::onCall:
        return island::IslandCallPhase::onCall;
    case voice::ZopCallState::stopping:
        return island::IslandCallPhase::stopping;
    }
    return island::IslandCallPhase::idle;
}

bool AppIslandVoiceCall::bargeIn() const
{
    return m_ui.bargeIn();
}

QString AppIslandVoiceCall::callTitle() const
{
    return m_ui.callTitle();
}

void AppIslandVoiceCall::requestStartCall()
{
    m_controller.requestStartCall();
}

void AppIslandVoiceCall::requestEndCall()
{
    m_controller.requestEndCall();
}

void AppIslandVoiceCall::observeChanges(std::function<void()> changed)
{
    connect(&m_ui, &voice::ZopUIState::phaseChanged, this, changed);
    connect(&m_ui, &voice::ZopUIState::triggerLabelChanged, this, changed);
    connect(&m_ui, &voice::ZopUIState::enabledChanged, this, changed);
    connect(&m_ui, &voice::ZopUIState::bargeInChanged, this, changed);
    connect(&m_ui, &voice::ZopUIState::boundAgentChanged, this, changed);
}

AppIslandMeetingControl::AppIslandMeetingControl(meeting::MeetingController &controller,
                                                 meeting::MeetingTranscriptionJobStore &jobs)
    : m_controller(controller)
    , m_jobs(jobs)
{
}

std::optional<QString> AppIslandMeetingControl::autoStartPromptRequestID() const
{
    // The offer the meeting service shows, once it runs the recordings.
    if (!m_controller.hasServiceOperations())
        return std::nullopt;
    return meeting::MeetingService::shared().pendingAutoStartRequestID();
}

void AppIslandMeetingControl::clearAutoStartPrompt()
{
    m_controller.offerDetectedMeeting(std::nullopt);
}

bool AppIslandMeetingControl::isSessionActive() const
{
    using Phase = meeting::MeetingController::Phase;
    const Phase phase = m_controller.phase();
    return phase == Phase::recording || phase == Phase::sealing || phase == Phase::finalizing;
}

bool AppIslandMeetingControl::isCaptureAvailable() const
{
    return CapabilityGate::isAvailableHere(Capability::meetingCapture);
}

bool AppIslandMeetingControl::hasCaptureReleaseInProgress() const
{
    return m_jobs.hasCaptureReleaseInProgress();
}

void AppIslandMeetingControl::startRecording()
{
    m_controller.startManualMeetingRecording();
}

void AppIslandMeetingControl::stopRecording()
{
    m_controller.requestMeetingStop();
}

void AppIslandMeetingControl::keepRecording()
{
    m_controller.keepMeetingRecording();
}

bool AppIslandMeetingControl::isActiveMeetingIslandRow(const QString &rowID) const
{
    const meeting::MeetingIslandBridge *bridge = meeting::MeetingIslandBridge::application();
    return bridge && isSessionActive() && !bridge->rowID().isEmpty() && bridge->rowID() == rowID;
}

bool AppIslandMeetingControl::isRecordingMeetingIslandRow(const QString &rowID) const
{
    const meeting::MeetingIslandBridge *bridge = meeting::MeetingIslandBridge::application();
    return bridge && !bridge->rowID().isEmpty() && bridge->rowID() == rowID
            && m_controller.phase() == meeting::MeetingController::Phase::recording;
}

bool AppIslandMeetingControl::isMeetingIslandRow(const QString &rowID) const
{
    if (island::IslandMeetingControl::isMeetingIslandRow(rowID))
        return true;
    const meeting::MeetingIslandBridge *bridge = meeting::MeetingIslandBridge::application();
    if (!bridge)
        return false;
    for (const QString &jobRow : bridge->jobRowIDs())
        if (jobRow == rowID)
            return true;
    return !bridge->rowID().isEmpty() && bridge->rowID() == rowID;
}

bool AppIslandMeetingControl::isResumableSessionRow(const QString &rowID) const
{
    const meeting::MeetingIslandBridge *bridge = meeting::MeetingIslandBridge::application();
    return bridge && bridge->resumableSessionRows().contains(rowID);
}

bool AppIslandMeetingControl::isEndingGrace() const
{
    return meeting::MeetingLifecycleCoordinator::shared().reducer.isEndingGrace();
}

void AppIslandMeetingControl::observeChanges(std::function<void()> changed)
{
    connect(&m_controller, &meeting::MeetingController::phaseChanged, this, changed);
    connect(&m_jobs, &meeting::MeetingTranscriptionJobStore::recordsChanged, this, changed);
}

void installMeetingControllerHooks(meeting::MeetingController &controller,
                                   meeting::MeetingIslandBridge &bridge,
                                   meeting::MeetingService &service, voice::ZopController &voice)
{
    meeting::MeetingController::Hooks hooks;
    hooks.jobStore = &service.jobStore();
    // Every recording's system route translates its excluded processes with
    // the service's observer, the one its coordinator follows.
    std::shared_ptr<meeting::AudioProcessObserving> processObserver = service.processObserver();
    hooks.makeRecordingPipeline = [processObserver](const meeting::MeetingRecordingPaths &paths,
                                                    meeting::WritersAcknowledged onWritersAcked) {
        return meeting::makeProductionRecordingPipeline(
                paths, std::move(onWritersAcked), platform::AudioDeviceService::shared(),
                [] { return voice::ZopAudioExclusionSource::makeDefault(); }, processObserver);
    };
    hooks.prepareRecordingAudioEnvironment = [&voice] {
        return voice.prepareAudioForMeetingCapture();
    };
    hooks.restoreRecordingAudioEnvironment = [&voice] {
        return voice.restoreAudioAfterMeetingCapture();
    };
    hooks.onRecordingJobStarted = [&bridge](const QString &jobID) {
        bridge.recordingJobStarted(jobID);
    };
    hooks.microphoneInputName = [] { return meeting::MicrophoneSource::defaultInputDeviceName(); };
    hooks.islandFeed = [&bridge](const meeting::MeetingIslandUpdate &update) {
        bridge.update(update);
    };
    controller.installHooks(std::move(hooks));
}

} // namespace vantor::app
