#pragma once

#include "island/panel/IslandController.h"
#include "island/store/IslandMeetingControl.h"

#include <QObject>

namespace vantor::voice {
class ZopController;
class ZopUIState;
} // namespace vantor::voice

namespace vantor::meeting {
class MeetingController;
class MeetingIslandBridge;
class MeetingService;
class MeetingTranscriptionJobStore;
} // namespace vantor::meeting

namespace vantor::app {

// The island reads the voice call through the voice controller's shared UI
// state and switches the microphone through the controller.
class AppIslandVoiceCall final : public QObject, public island::IslandVoiceCall
{
public:
    AppIslandVoiceCall(voice::ZopUIState &ui, voice::ZopController &controller);

    bool isCallActive() const override;
    std::optional<QString> triggerLabel() const override;
    void setMicOff(bool off) override;
    bool isEnabled() const override;
    island::IslandCallPhase phase() const override;
    bool bargeIn() const override;
    QString callTitle() const override;
    void requestStartCall() override;
    void requestEndCall() override;
    void observeChanges(std::function<void()> changed) override;

private:
    voice::ZopUIState &m_ui;
    voice::ZopController &m_controller;
};

// The island's meeting controls over the meeting controller, the job store
// and the capability gate.
class AppIslandMeetingControl final : public QObject, public island::IslandMeetingControl
{
public:
    AppIslandMeetingControl(meeting::MeetingController &controller,
                            meeting::MeetingTranscriptionJobStore &jobs);

    std::optional<QString> autoStartPromptRequestID() const override;
    void clearAutoStartPrompt() override;
    bool isSessionActive() const override;
    bool isCaptureAvailable() const override;
    bool hasCaptureReleaseInProgress() const override;
    void startRecording() override;
    void stopRecording() override;
    void keepRecording() override;
    bool isActiveMeetingIslandRow(const QString &rowID) const override;
    bool isRecordingMeetingIslandRow(const QString &rowID) const override;
    bool isMeetingIslandRow(const QString &rowID) const override;
    bool isResumableSessionRow(const QString &rowID) const override;
    bool isEndingGrace() const override;
    void observeChanges(std::function<void()> changed) override;

private:
    meeting::MeetingController &m_controller;
    meeting::MeetingTranscriptionJobStore &m_jobs;
};

// Gives the application's meeting controller its hooks, once: the
// service's job store, the production recording pipeline on the shared
// sound server (its system route leaving out the voice processes, with the
// service's audio process observer), the voice controller's meeting-safe
// audio and its restore, the default input's name, and the island bridge
// for its rows.
void installMeetingControllerHooks(meeting::MeetingController &controller,
                                   meeting::MeetingIslandBridge &bridge,
                                   meeting::MeetingService &service, voice::ZopController &voice);

} // namespace vantor::app
