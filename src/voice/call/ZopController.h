#pragma once

#include "engine/client/DaemonClient.h"
#include "engine/records/EngineControlRecords.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "voice/call/ZopControlClient.h"
#include "voice/call/ZopInstanceLock.h"
#include "voice/call/ZopProtocol.h"
#include "voice/call/ZopTriggers.h"
#include "voice/call/ZopUIState.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::platform {
class GlobalShortcuts;
}

namespace vantor::voice {

class ZopReconcileLink;

// A meeting recording cannot start because of voice: a call is starting,
// on or ending, or the voice process could not be switched to meeting-safe
// audio.
class MeetingCaptureAudioError : public vantor::Error
{
public:
    enum class Kind { voiceCallActive, audioEnvironmentUnavailable };
    explicit MeetingCaptureAudioError(Kind kind);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// The one object that owns voice calls in this copy of the application: it
// waits for the voice owner lock, installs its wiring once it owns voice,
// runs reconciles of the voice process strictly one after another, holds the
// call state (mirrored into ZopUIState) and lets a meeting switch the voice
// process to meeting-safe audio. GUI thread only.
//
// The body of one reconcile, the launch, the exit handling and the call flow
// belong to the voice process; until it exists they are stand-ins that
// record what was asked ("reconcileVoice", "beginCall", "runSetMic",
// "toggleCall", "requestEndCall", "processExited") and yield what a test
// scripts (setReconcileBody).
class ZopController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    enum class CallToggleState { idle, starting, onCall, stopping };
    using MeetingCaptureAudioError = voice::MeetingCaptureAudioError;

    struct Options
    {
        // Waits of the ownership retry and of the retrying reconcile.
        platform::Clock *clock = nullptr;
        // The owner lock's file; ZopInstanceLock::lockFilePath() when empty.
        QString lockPath;
        // The registry of the custom shortcut; the shared one when none.
        platform::GlobalShortcuts *shortcuts = nullptr;
        // Whether the voice process runs (the process manager's by default).
        std::function<bool()> processRunning;
        // The application in front, sent with a start; the desktop's active
        // window's by default.
        std::function<std::optional<ForegroundHint>()> foregroundHint;
    };

    static ZopController &shared();

    explicit ZopController(ZopUIState &ui, QObject *parent = nullptr);
    ZopController(ZopUIState &ui, Options options, QObject *parent = nullptr);
    ~ZopController() override;

    // ---- State.
    bool enabled() const { return m_enabled; }
    // Stores `enabled` and mirrors it into ZopUIState.
    void setEnabled(bool enabled);
    CallToggleState callState() const { return m_callState; }
    // Stores the call state and mirrors it into ZopUIState's phase.
    void setCallState(CallToggleState state);
    bool didInstallRuntimeWiring() const { return m_didInstallRuntimeWiring; }
    bool isWaitingForOwnership() const { return m_ownershipWaiting; }
    // Tries of the owner lock so far.
    int ownershipAttempts() const { return m_ownershipAttempts; }
    // start() was called.
    bool isStarted() const { return m_started; }
    ZopInstanceLock &instanceLock() { return *m_lock; }
    const DaemonClient &daemon() const { return m_daemon; }

    // ---- Start-up and reconciles.
    // Starts the wait for voice ownership, unless the wiring is installed or
    // a wait already runs.
    void start();
    // Queues one reconcile behind every earlier one; true when it completed,
    // false when the engine's configuration or status could not be read.
    QCoro::Task<bool> reconcile();
    // Reconciles until one completes: 0.5 s after the first failure, then
    // every 2 s.
    void startRetryingReconcile();
    // The stand-in body of one reconcile; the default yields true.
    void setReconcileBody(std::function<QCoro::Task<bool>()> body);
    // Reconciles running or queued.
    int reconcilesInFlight() const { return m_reconcilesInFlight; }

    // ---- Calls (the call flow's entry points).
    Q_INVOKABLE void requestStartCall();
    Q_INVOKABLE void setMicOff(bool off);
    Q_INVOKABLE void toggleCall();
    Q_INVOKABLE void requestEndCall();
    const std::optional<ZopStartCallContext> &pendingStartContext() const
    {
        return m_pendingStartContext;
    }
    ZopControlClient *control() const { return m_control.get(); }
    void setControl(std::unique_ptr<ZopControlClient> control);

    // ---- Triggers.
    // The trigger key of the configuration: "custom" uses the custom
    // shortcut, "off" none; the shortcut is enabled only while voice is on
    // and the key is "custom". A running monitor follows the key's side.
    void applyTriggerKey(const std::optional<QString> &triggerKey);
    bool useCustomTrigger() const { return m_useCustomTrigger; }
    bool triggerDisabled() const { return m_triggerDisabled; }
    // Arms a new double-tap and Esc monitor for `side` (a running one is
    // stopped first): its double tap toggles the call unless the trigger is
    // "custom" or "off", its Esc asks to end the call.
    void armTriggerMonitor(OptionSide side);
    void disarmTriggerMonitor();
    ModifierDoubleTapMonitor *triggerMonitor() const { return m_dtMonitor.get(); }

    // ---- Meeting-safe audio.
    // Fails with voiceCallActive during a call; otherwise asks for echo
    // cancellation "gate" (barge-in off) and reconciles.
    QCoro::Task<> prepareAudioForMeetingCapture();
    QCoro::Task<> restoreAudioAfterMeetingCapture();
    // Reconciles only when the running echo cancellation differs from the
    // desired one.
    QCoro::Task<bool> reconcileAudioMode();
    bool meetingCaptureAudioActive() const { return m_meetingCaptureAudioActive; }
    // "gate" during a meeting, else the forced mode, else empty.
    QString desiredAEC() const;
    // The launch input the running voice process was started with.
    const std::optional<QString> &currentAEC() const { return m_currentAEC; }
    void setCurrentAEC(const std::optional<QString> &aec) { m_currentAEC = aec; }
    const std::optional<QString> &forcedAEC() const { return m_forcedAEC; }
    void setForcedAEC(const std::optional<QString> &aec) { m_forcedAEC = aec; }

    // What the stand-ins were asked, oldest first.
    const QStringList &recordedCalls() const { return m_calls; }

Q_SIGNALS:
    void enabledChanged();
    void callStateChanged();
    void runtimeWiringInstalled();

private:
    static QCoro::Task<> ownershipWait(QPointer<ZopController> self);
    static QCoro::Task<bool> runReconcile(std::shared_ptr<ZopReconcileLink> previous,
                                          std::shared_ptr<ZopReconcileLink> link,
                                          QPointer<ZopController> self);
    static QCoro::Task<> retryingReconcile(QPointer<ZopController> self, int generation);
    void installRuntimeWiring();
    QCoro::Task<bool> reconcileVoice();
    void handleProcessExit(int status);
    void beginCall();
    bool processRunning() const;
    // The application in front (none when this one is, or on Wayland).
    std::optional<ForegroundHint> currentForegroundHint() const;

    ZopUIState &m_ui;
    Options m_options;
    platform::Clock &m_clock;
    DaemonClient m_daemon;
    std::unique_ptr<ZopInstanceLock> m_lock;
    bool m_started = false;
    bool m_ownershipWaiting = false;
    int m_ownershipAttempts = 0;
    bool m_didInstallRuntimeWiring = false;
    std::unique_ptr<ZopControlClient> m_control;
    std::unique_ptr<ModifierDoubleTapMonitor> m_dtMonitor;
    CallToggleState m_callState = CallToggleState::idle;
    bool m_useCustomTrigger = false;
    bool m_triggerDisabled = false;
    bool m_enabled = false;
    std::optional<QString> m_currentAEC;
    std::optional<QString> m_forcedAEC;
    bool m_meetingCaptureAudioActive = false;
    std::optional<ZopStartCallContext> m_pendingStartContext;
    bool m_retryStartAfterAudioTimeout = false;
    int m_audioStartTimeoutRetries = 0;
    std::shared_ptr<ZopReconcileLink> m_reconcileChain;
    int m_reconcilesInFlight = 0;
    int m_retryGeneration = 0;
    bool m_retrying = false;
    std::function<QCoro::Task<bool>()> m_reconcileBody;
    QStringList m_calls;
};

// One reconcile in the chain; the next one waits for it.
class ZopReconcileLink : public QObject
{
    Q_OBJECT

public:
    bool done = false;
    void finish();
    QCoro::Task<> wait();

Q_SIGNALS:
    void finished();
};

} // namespace vantor::voice
