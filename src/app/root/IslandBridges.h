#pragma once

#include "island/panel/IslandController.h"
#include "island/store/IslandMeetingControl.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace vantor::voice {
class ZopController;
class ZopUIState;
} // namespace vantor::voice

namespace vantor {
class ComputerUseActivityStore;
class ComputerUseDecisionWaiting;
class DaemonChatViewModel;
} // namespace vantor

namespace vantor::island {
class IslandStateStore;
}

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

// A consequential computer-use action waits for the person's decision while
// its confirmation window is out of sight: the island shows it as a request
// of the task that waits (its row waiting for the person), whose card brings
// the window back; in sight again, decided or gone, the request goes and the
// task runs on.
class AppIslandDecisionWaiting final : public QObject
{
public:
    // `title` names a session's row as the task list does.
    AppIslandDecisionWaiting(island::IslandStateStore &store, ComputerUseDecisionWaiting &decision,
                             std::function<QString(const QString &sessionID)> title);
    ~AppIslandDecisionWaiting() override;

    // The island request shown now; empty while none is.
    const QString &presentedRequestID() const { return m_presented; }

private:
    void follow();

    island::IslandStateStore &m_store;
    QPointer<ComputerUseDecisionWaiting> m_decision;
    std::function<QString(const QString &)> m_title;
    QString m_presented;
};

// A computer-use run the person (or the agent) paused: the island's row of
// the task it runs in says so in the words of the Computer Use panel
// ("Computer Use paused") rather than that the task is at work, and says it
// works again once the run resumes. Rows are neither made nor removed here.
class AppIslandComputerUseRun final : public QObject
{
public:
    AppIslandComputerUseRun(island::IslandStateStore &store, ComputerUseActivityStore &activity);

    // The session whose row says that its run is paused; empty while none.
    const QString &pausedSessionID() const { return m_paused; }

private:
    void follow();
    void tellRow(const QString &sessionID, const QString &line);

    island::IslandStateStore &m_store;
    QPointer<ComputerUseActivityStore> m_activity;
    QString m_paused;
};

// The island names each task as the task list does: a row of a session the
// list holds with a title (a meeting's notes task once the engine named it,
// a task whose first activity came before its name) takes that title, also
// when a later update of the row brings another.
class AppIslandTaskTitles final : public QObject
{
public:
    AppIslandTaskTitles(island::IslandStateStore &store, DaemonChatViewModel &chat);

    // Brings every row's title in line; run after each change of the rows or
    // of the list.
    void reconcile();

private:
    void scheduleReconcile();

    island::IslandStateStore &m_store;
    QPointer<DaemonChatViewModel> m_chat;
    bool m_queued = false;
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
