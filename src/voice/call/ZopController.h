#pragma once

#include "engine/client/DaemonClient.h"
#include "engine/records/EngineControlRecords.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "voice/call/ZopControlClient.h"
#include "voice/call/ZopInstanceLock.h"
#include "voice/call/ZopProcessManager.h"
#include "voice/call/ZopProtocol.h"
#include "voice/call/ZopTriggers.h"
#include "voice/call/ZopUIState.h"
#include "voice/call/ZopVoiceHud.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::platform {
class GlobalShortcuts;
class MicrophoneAccess;
struct NotificationRequest;
} // namespace vantor::platform

namespace vantor::island {
class IslandStateStore;
}

namespace vantor::voice {

class ZopReconcileLink;
class ZopEventLoop;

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
// runs reconciles of the voice process strictly one after another, launches,
// restarts and tears down the voice process, follows its events, holds the
// call state (mirrored into ZopUIState) and lets a meeting switch the voice
// process to meeting-safe audio. GUI thread only.
class ZopController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    enum class CallToggleState { idle, starting, onCall, stopping };
    using MeetingCaptureAudioError = voice::MeetingCaptureAudioError;

    // Exit policy.
    static constexpr int audioStartTimeoutStatus = 124;
    static constexpr int audioTimeoutsBeforePause = 3;
    static constexpr int maxStartRetries = 2;
    static constexpr qint64 quickExitWindowMs = 10000;
    static constexpr int quickExitsBeforePause = 5;

    // Identifiers of the voice's system notifications.
    static inline const QString accessibilityNoticeID = QStringLiteral("zop.accessibility.warning");
    static inline const QString pausedNoticeID = QStringLiteral("zop.voice.paused");
    static inline const QString micSilentNoticeID = QStringLiteral("zop.mic.silent");

    struct Options
    {
        // Every wait of the controller: ownership retries, the retrying
        // reconcile, the event loop's reconnection, the hints, the retries.
        platform::Clock *clock = nullptr;
        // The owner lock's file; ZopInstanceLock::lockFilePath() when empty.
        QString lockPath;
        // The registry of the custom shortcut; the shared one when none.
        platform::GlobalShortcuts *shortcuts = nullptr;
        // Whether a voice process runs (the process manager's by default).
        std::function<bool()> processRunning;
        // The application in front, sent with a start; the desktop's active
        // window's by default.
        std::function<std::optional<ForegroundHint>()> foregroundHint;
        // The owner of the voice process; the shared one when none.
        ZopProcessManager *processManager = nullptr;
        // The engine executable for voice; ORLO_BIN, else the supervisor's
        // locator, by default.
        std::function<QCoro::Task<std::optional<QString>>()> executablePath;
        // The heads-up panel; the shared one when none.
        ZopVoiceHud *hud = nullptr;
        // Microphone access; the shared one when none.
        platform::MicrophoneAccess *microphone = nullptr;
        // System notifications: post (replacing one of the same identifier)
        // and withdraw; the desktop's notification server by default.
        std::function<void(const platform::NotificationRequest &)> postNotice;
        std::function<void(const QString &identifier)> withdrawNotice;
        // Opens an address of the application's own (the Permissions pane
        // when the microphone was refused); vdDeepLink by default.
        std::function<void(const QUrl &)> openDeepLink;
        // Whether the double tap and Esc work in every application.
        std::function<bool()> accessibilityTrusted;
        // Idle limits of the control clients.
        ZopControlLimits controlLimits;
    };

    static ZopController &shared();

    explicit ZopController(ZopUIState &ui, QObject *parent = nullptr);
    ZopController(ZopUIState &ui, Options options, QObject *parent = nullptr);
    ~ZopController() override;

    // The island store whose voice fields follow the call; none leaves them.
    void setIslandStore(island::IslandStateStore *store);
    // What the voice process may ask of the application.
    void setAppActions(ZopAppActions *actions) { m_appActions = actions; }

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
    ZopProcessManager &processManager() const { return m_manager; }
    int controlPort() const { return m_controlPort; }
    const QString &controlToken() const { return m_controlToken; }
    const std::optional<ZopVoiceState> &currentVoiceState() const { return m_currentVoiceState; }
    bool taskPending() const { return m_taskPending; }
    bool micOff() const { return m_micOff; }
    bool isRestarting() const { return m_restartingZop; }
    bool hasEventLoop() const { return m_eventLoop != nullptr; }
    bool hasBloomTask() const { return m_bloom.armed; }
    int consecutiveAudioTimeoutExits() const { return m_consecutiveAudioTimeoutExits; }
    int consecutiveQuickExits() const { return m_consecutiveQuickExits; }
    int audioStartTimeoutRetries() const { return m_audioStartTimeoutRetries; }
    bool retryStartAfterAudioTimeoutPending() const { return m_retryStartAfterAudioTimeout; }
    bool suppressEndedUntilRestartConnecting() const
    {
        return m_suppressEndedUntilRestartConnecting;
    }
    // The inputs the running voice process was started with.
    const std::optional<ZopLaunchInputs> &currentInputs() const { return m_currentInputs; }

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
    // Replaces the body of one reconcile (tests of the chain alone).
    void setReconcileBody(std::function<QCoro::Task<bool>()> body);
    // Reconciles running or queued.
    int reconcilesInFlight() const { return m_reconcilesInFlight; }

    // ---- The voice process.
    // One reconcile body: reads the engine's voice configuration and
    // launches, keeps or tears down the voice process.
    QCoro::Task<bool> reconcileVoice();
    // Starts the voice process for `inputs`, unless the running one was
    // started with the same inputs.
    QCoro::Task<> launchVoiceProcess(ZopLaunchInputs inputs, std::optional<OptionSide> side);
    // Stops the voice process and launches a fresh one through a reconcile.
    QCoro::Task<> restartZop(QString reason);
    // Switches voice off: stops the process, resets the call.
    QCoro::Task<> tearDownVoice();
    // Tears voice down after repeated failures and tells the user.
    QCoro::Task<> pauseVoice(QString reason);
    QCoro::Task<> applyExitPolicy(std::optional<int> status);
    void bindAgent(const QString &agent);
    void handleVoiceEvent(const ZopEvent &event);
    void handleControlAction(ZopControlAction action);

    // ---- Calls.
    Q_INVOKABLE void requestStartCall();
    Q_INVOKABLE void setMicOff(bool off);
    Q_INVOKABLE void toggleCall();
    Q_INVOKABLE void requestEndCall();
    void beginCall(const ZopStartCallContext &context);
    void interruptSpeech();
    void handleDoubleTap();
    void handleEscape();
    // The voice activity, on the island when it is on, else in the HUD.
    void setVoiceState(std::optional<ZopVoiceState> state, std::optional<double> level);
    // Starts, cancels or clears the mic-off hint.
    void updateMicOffHint(bool taskPending, bool micOff);
    QCoro::Task<bool> ensureMicrophoneAccess();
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
    // `voiceOn`: whether voice is switched on; `enabled` when none.
    void applyTriggerKey(const std::optional<QString> &triggerKey,
                         std::optional<bool> voiceOn = std::nullopt);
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

    // The public entry points asked so far (start, end, toggle), oldest
    // first; at most the last 64.
    const QStringList &recordedCalls() const { return m_calls; }

Q_SIGNALS:
    void enabledChanged();
    void callStateChanged();
    void runtimeWiringInstalled();
    // A reconcile body ended (with its result).
    void reconciled(bool completed);

private:
    // The mic-off hint: armed until a voice_state without a pending task.
    struct BloomTask
    {
        bool armed = false;
        bool showing = false;
        platform::ScheduledCall call;
    };

    static QCoro::Task<> ownershipWait(QPointer<ZopController> self);
    static QCoro::Task<bool> runReconcile(std::shared_ptr<ZopReconcileLink> previous,
                                          std::shared_ptr<ZopReconcileLink> link,
                                          QPointer<ZopController> self);
    static QCoro::Task<> retryingReconcile(QPointer<ZopController> self, int generation);
    static QCoro::Task<> runEventLoop(QPointer<ZopController> self,
                                      std::shared_ptr<ZopEventLoop> loop);
    static QCoro::Task<> resolveBoundAgent(QPointer<ZopController> self, QString agent);
    static QCoro::Task<> startCallTask(QPointer<ZopController> self,
                                       std::shared_ptr<ZopControlClient> control,
                                       ZopStartCallContext context);
    static QCoro::Task<> endCallTask(QPointer<ZopController> self,
                                     std::shared_ptr<ZopControlClient> control,
                                     CallToggleState oldState);
    static QCoro::Task<> interruptTask(QPointer<ZopController> self,
                                       std::shared_ptr<ZopControlClient> control);
    static QCoro::Task<> interruptRestartTask(QPointer<ZopController> self,
                                              std::shared_ptr<ZopControlClient> control,
                                              std::optional<ForegroundHint> hint);
    static QCoro::Task<> micTask(QPointer<ZopController> self,
                                 std::shared_ptr<ZopControlClient> control, bool off);
    static QCoro::Task<> retryStartAfterAudioTimeout(QPointer<ZopController> self,
                                                     ZopStartCallContext context);
    void installRuntimeWiring();
    void handleProcessExited(const QVariantMap &userInfo);
    void startEventLoop(std::shared_ptr<ZopControlClient> control);
    void stopEventLoop();
    void followUpAfterReconcile();
    void retryPendingStartIfNeeded();
    void startCallFromToggle();
    void restartCallAfterInterruptFailure();
    void warnAccessibilityIfNeeded();
    void runSetMic(bool off);
    void cancelBloomTask();
    void clearBloomText();
    void setBloomText(const QString &text);
    void runMicRestoredHint();
    void showMicSilentNotice();
    void showVoicePausedNotice();
    void postNotice(const QString &identifier, const QString &title, const QString &body);
    void withdrawNotice(const QString &identifier);
    void openMicrophonePrivacySettings();
    void recordCall(const QString &name);
    bool processRunning() const;
    bool islandEnabled() const;
    bool accessibilityTrusted() const;
    QCoro::Task<std::optional<QString>> voiceEngineExecutablePath() const;
    platform::MicrophoneAccess &microphone() const;
    platform::GlobalShortcuts &shortcuts() const;
    // The application in front (none when this one is, or on Wayland).
    std::optional<ForegroundHint> currentForegroundHint() const;

    ZopUIState &m_ui;
    Options m_options;
    platform::Clock &m_clock;
    ZopProcessManager &m_manager;
    ZopVoiceHud &m_hud;
    DaemonClient m_daemon;
    std::unique_ptr<ZopInstanceLock> m_lock;
    QPointer<island::IslandStateStore> m_island;
    ZopAppActions *m_appActions = nullptr;
    bool m_started = false;
    bool m_ownershipWaiting = false;
    int m_ownershipAttempts = 0;
    bool m_didInstallRuntimeWiring = false;
    std::shared_ptr<ZopControlClient> m_control;
    std::unique_ptr<ModifierDoubleTapMonitor> m_dtMonitor;
    std::shared_ptr<ZopEventLoop> m_eventLoop;
    CallToggleState m_callState = CallToggleState::idle;
    bool m_useCustomTrigger = false;
    bool m_triggerDisabled = false;
    bool m_enabled = false;
    int m_controlPort = 0;
    QString m_controlToken;
    // The stored launch inputs: none after a teardown; a refused launch
    // clears the devices, the audio processing and the echo cancellation.
    std::optional<ZopLaunchInputs> m_currentInputs;
    bool m_currentDevicesKnown = false;
    std::optional<QString> m_currentAEC;
    std::optional<QString> m_forcedAEC;
    bool m_meetingCaptureAudioActive = false;
    std::optional<ZopVoiceState> m_currentVoiceState;
    bool m_taskPending = false;
    bool m_micOff = false;
    BloomTask m_bloom;
    bool m_restartingZop = false;
    bool m_didWarnAccessibility = false;
    std::optional<ZopStartCallContext> m_pendingStartContext;
    bool m_retryStartAfterAudioTimeout = false;
    int m_audioStartTimeoutRetries = 0;
    bool m_suppressEndedUntilRestartConnecting = false;
    int m_consecutiveAudioTimeoutExits = 0;
    int m_consecutiveQuickExits = 0;
    std::optional<qint64> m_lastZopLaunchAtMs;
    std::shared_ptr<ZopReconcileLink> m_reconcileChain;
    int m_reconcilesInFlight = 0;
    int m_retryGeneration = 0;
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
