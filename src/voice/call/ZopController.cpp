/*
 * Runs the ownership, reconcile, trigger and meeting-audio side of voice calls. start() leads to a
 * wait for the voice owner lock; once it is held, installRuntimeWiring() registers the shortcut,
 * starts reconciling and listens for configuration changes and process exits. Reconciles form a
 * chain in which each waits for its predecessor's link, so trigger, configuration and meeting
 * changes never overlap inside the voice process handling. The coroutines started here without an
 * awaiter can outlive the controller, so they hold a QPointer and test it after suspending.
 */
#include "voice/call/ZopController.h"

#include "platform/AppNotifications.h"
#include "platform/ClockSleep.h"
#include "platform/ForegroundApplication.h"
#include "platform/GlobalShortcuts.h"
#include "platform/KeyMonitor.h"
#include "platform/Log.h"
#include "voice/call/ZopProcessManager.h"

#include <QCoroSignal>

VANTOR_DEFINE_LOG(lcZopController, "zop")

namespace vantor::voice {

namespace {

// Waits between lock attempts double up to the ceiling: 2, 4, 8, 16, then 30 seconds, since 32
// would exceed it.
constexpr qint64 firstOwnershipRetryMs = 2000;
constexpr qint64 longestOwnershipRetryMs = 30000;
constexpr qint64 firstReconcileRetryMs = 500;
constexpr qint64 laterReconcileRetryMs = 2000;

// The switch has no default so that the compiler can warn when a new toggle state lacks a phase;
// the return after it serves values outside the enumeration.
ZopCallState phaseOf(ZopController::CallToggleState state)
{
    switch (state) {
    case ZopController::CallToggleState::idle:
        return ZopCallState::idle;
    case ZopController::CallToggleState::starting:
        return ZopCallState::starting;
    case ZopController::CallToggleState::onCall:
        return ZopCallState::onCall;
    case ZopController::CallToggleState::stopping:
        return ZopCallState::stopping;
    }
    return ZopCallState::idle;
}

} // namespace

// The text is translated here, at construction, so a later language change does not alter an error
// already thrown.
MeetingCaptureAudioError::MeetingCaptureAudioError(Kind kind)
    : Error(kind == Kind::voiceCallActive ? qtTrId("meeting.start.blocked.zop_call_active")
                                          : qtTrId("meeting.start.blocked.zop_audio_unavailable"))
    , m_kind(kind)
{
}

void ZopReconcileLink::finish()
{
    // Set before the signal: whoever calls wait() afterwards sees the flag and does not suspend
    // for an emission that has already passed.
    done = true;
    Q_EMIT finished();
}

QCoro::Task<> ZopReconcileLink::wait()
{
    if (!done)
        co_await qCoro(this, &ZopReconcileLink::finished);
}

ZopController &ZopController::shared()
{
    // Created on first use and never deleted, so its destructor does not run at application exit.
    static auto *controller = new ZopController(ZopUIState::shared());
    return *controller;
}

ZopController::ZopController(ZopUIState &ui, QObject *parent)
    : ZopController(ui, Options {}, parent)
{
}

// m_options is declared before the references and the lock, so it is initialised first; the
// initialisers read it because the parameter has been moved from. Objects supplied through the
// options are borrowed and must outlive the controller.
ZopController::ZopController(ZopUIState &ui, Options options, QObject *parent)
    : QObject(parent)
    , m_ui(ui)
    , m_options(std::move(options))
    , m_clock(m_options.clock ? *m_options.clock : platform::Clock::system())
    , m_manager(m_options.processManager ? *m_options.processManager : ZopProcessManager::shared())
    , m_hud(m_options.hud ? *m_options.hud : ZopVoicePopupController::shared())
    , m_daemon(engine::enginePort())
    , m_lock(std::make_unique<ZopInstanceLock>(
              m_options.lockPath.isEmpty() ? ZopInstanceLock::lockFilePath() : m_options.lockPath))
{
}

ZopController::~ZopController()
{
    // Coroutines waiting elsewhere are not stopped here; they notice the cleared QPointer when
    // they resume.
    stopEventLoop();
    cancelBloomTask();
}

void ZopController::setIslandStore(island::IslandStateStore *store)
{
    m_island = store;
}

void ZopController::recordCall(const QString &name)
{
    m_calls.append(name);
    if (m_calls.size() > 64)
        m_calls.removeFirst();
}

void ZopController::setEnabled(bool enabled)
{
    const bool changed = m_enabled != enabled;
    m_enabled = enabled;
    // The mirror is written even when the value is unchanged, and before the signal, so that
    // listeners find both copies in agreement.
    m_ui.setEnabled(enabled);
    if (changed)
        Q_EMIT enabledChanged();
}

void ZopController::setCallState(CallToggleState state)
{
    const bool changed = m_callState != state;
    m_callState = state;
    // As with setEnabled(), the phase is written on every call, while the signal marks real
    // changes only.
    m_ui.setPhase(phaseOf(state));
    if (changed)
        Q_EMIT callStateChanged();
}

// --- Ownership ---------------------------------------------------------------

void ZopController::start()
{
    m_started = true;
    if (m_didInstallRuntimeWiring || m_ownershipWaiting)
        return;
    // Must precede the call: a QCoro task runs at once up to its first suspension and may finish
    // there, clearing the flag. Setting it afterwards would leave it true and block later starts.
    m_ownershipWaiting = true;
    ownershipWait(QPointer<ZopController>(this));
}

QCoro::Task<> ZopController::ownershipWait(QPointer<ZopController> self)
{
    qint64 delay = firstOwnershipRetryMs;
    // The owner pid last logged: none yet, or the pid (none when unreadable).
    std::optional<std::optional<qint32>> logged;
    while (self) {
        ++self->m_ownershipAttempts;
        const ZopInstanceLock::AcquireResult result = co_await self->m_lock->acquire();
        if (!self)
            co_return;
        using Kind = ZopInstanceLock::AcquireResult::Kind;
        if (result.kind == Kind::acquired) {
            // Without a descriptor no wiring is installed, yet the wait still ends; a later
            // start() can then begin a new one.
            if (self->m_lock->descriptor() >= 0)
                self->installRuntimeWiring();
            self->m_ownershipWaiting = false;
            co_return;
        }
        // A failure ends the wait instead of retrying. Clearing the waiting flag lets another
        // start() try again.
        if (result.kind == Kind::failed) {
            if (self->m_enabled)
                self->setEnabled(false);
            qCWarning(lcZopController).noquote()
                    << "[ZopController] Voice ownership unavailable; not starting Zop:"
                    << result.message;
            self->m_ownershipWaiting = false;
            co_return;
        }
        // Logs once per change of owner, not per attempt: pids 41, 41, unknown, unknown give two
        // lines. The outer optional separates "nothing logged yet" from "logged as unknown".
        if (!logged || *logged != result.ownerPID) {
            qCInfo(lcZopController).noquote()
                    << QStringLiteral("[ZopController] Voice already owned by another Vantor "
                                      "Dadeziz pid=%1; waiting to retry")
                               .arg(result.ownerPID ? QString::number(*result.ownerPID)
                                                    : QStringLiteral("unknown"));
            logged = result.ownerPID;
        }
        if (self->m_enabled)
            self->setEnabled(false);
        // Ends early when the controller goes, so that this wait ends too.
        platform::Clock &clock = self->m_clock;
        co_await platform::ClockSleep(clock, delay, self, platform::ClockSleep::EndsWithContext);
        delay = qMin(delay * 2, longestOwnershipRetryMs);
    }
}

void ZopController::installRuntimeWiring()
{
    // A second pass would connect the notifications twice, and one configuration change would then
    // queue two reconciles.
    if (m_didInstallRuntimeWiring)
        return;
    m_didInstallRuntimeWiring = true;
    platform::GlobalShortcuts &shortcuts =
            m_options.shortcuts ? *m_options.shortcuts : platform::GlobalShortcuts::shared();
    shortcuts.registerName(zopToggleShortcutName);
    // The registry may outlive the controller, hence the QPointer. Both flags are read at key
    // press, so a changed trigger applies without registering again.
    shortcuts.onKeyDown(zopToggleShortcutName, [self = QPointer<ZopController>(this)] {
        if (self && self->m_enabled && self->m_useCustomTrigger)
            self->toggleCall();
    });
    // Every reconcile switches it on or off again.
    shortcuts.disable(zopToggleShortcutName);
    startRetryingReconcile();
    auto &notifications = platform::AppNotifications::shared();
    // Queues a single attempt per change; unlike the start-up loop, this handler does not repeat
    // one that fails.
    connect(&notifications, &platform::AppNotifications::vdZopConfigChanged, this,
            [this] { reconcile(); });
    connect(&notifications, &platform::AppNotifications::vdZopProcessExited, this,
            [this](QObject *object, const QVariantMap &userInfo) {
                // The notification centre is shared, so exits announced by another process manager
                // are ignored.
                if (object != &m_manager)
                    return;
                handleProcessExited(userInfo);
            });
    Q_EMIT runtimeWiringInstalled();
}

// --- Reconciles --------------------------------------------------------------

QCoro::Task<bool> ZopController::reconcile()
{
    // The chain's tail is read and replaced with nothing awaited in between:
    // reconciles run in the order they were asked for, never side by side.
    std::shared_ptr<ZopReconcileLink> previous = std::move(m_reconcileChain);
    // The new link becomes the tail before the body can run. With A running, B waits on A's link
    // and C on B's, even if both are requested while A is suspended.
    auto link = std::make_shared<ZopReconcileLink>();
    m_reconcileChain = link;
    // Counted when queued, so reconciles still waiting for their turn are included.
    ++m_reconcilesInFlight;
    return runReconcile(std::move(previous), std::move(link), QPointer<ZopController>(this));
}

QCoro::Task<bool> ZopController::runReconcile(std::shared_ptr<ZopReconcileLink> previous,
                                              std::shared_ptr<ZopReconcileLink> link,
                                              QPointer<ZopController> self)
{
    if (previous)
        co_await previous->wait();
    previous.reset();
    bool completed = false;
    if (self) {
        // An exception leaving this coroutine would skip finish() below, and every reconcile
        // queued behind it would wait forever. It is turned into an ordinary "not completed"
        // instead.
        try {
            completed = co_await self->reconcileVoice();
        } catch (const std::exception &error) {
            qCWarning(lcZopController).noquote()
                    << "[ZopController] reconcile failed:" << QString::fromUtf8(error.what());
            completed = false;
        }
    }
    // The count and the signal come before finish(), so listeners learn this result before the
    // next reconcile is released.
    if (self) {
        --self->m_reconcilesInFlight;
        Q_EMIT self->reconciled(completed);
    }
    // Runs even when the controller is gone, so that queued successors wake up, skip their body
    // and end with false.
    link->finish();
    co_return completed;
}

void ZopController::startRetryingReconcile()
{
    // A new retry loop replaces a running one.
    retryingReconcile(QPointer<ZopController>(this), ++m_retryGeneration);
}

// The generation identifies the current loop. If loop 1 is pausing when startRetryingReconcile()
// raises the number to 2, it wakes, fails the loop condition and ends; a reconcile it had already
// queued still runs to its end.
QCoro::Task<> ZopController::retryingReconcile(QPointer<ZopController> self, int generation)
{
    bool first = true;
    while (self && self->m_retryGeneration == generation) {
        const bool completed = co_await self->reconcile();
        if (!self || completed)
            co_return;
        platform::Clock &clock = self->m_clock;
        // The pause ends with the controller: one gone meanwhile must not
        // leave the loop waiting for a timer that never fires.
        co_await platform::ClockSleep(clock, first ? firstReconcileRetryMs : laterReconcileRetryMs,
                                      self.data(), platform::ClockSleep::EndsWithContext);
        first = false;
    }
}

void ZopController::setReconcileBody(std::function<QCoro::Task<bool>()> body)
{
    m_reconcileBody = std::move(body);
}

// --- Calls -------------------------------------------------------------------

std::optional<ForegroundHint> ZopController::currentForegroundHint() const
{
    // The hook's answer is passed on as it is; the check for an empty hint below applies only to
    // the desktop's own answer.
    if (m_options.foregroundHint)
        return m_options.foregroundHint();
    const auto front = platform::ForegroundApplication::active();
    if (!front)
        return std::nullopt;
    ForegroundHint hint {front->pid, front->name, front->bundleId};
    if (hint.isEmpty())
        return std::nullopt;
    return hint;
}

void ZopController::setControl(std::unique_ptr<ZopControlClient> control)
{
    // Held as a shared pointer: a call task that took its own reference keeps the replaced client
    // alive until it finishes.
    m_control = std::move(control);
}

// --- Triggers ----------------------------------------------------------------

void ZopController::applyTriggerKey(const std::optional<QString> &triggerKey,
                                    std::optional<bool> voiceOn)
{
    // A missing key counts as "left_option", which leaves both flags false: the double tap works
    // and the custom shortcut is disabled.
    const QString key = triggerKey.value_or(QStringLiteral("left_option"));
    m_useCustomTrigger = key == u"custom";
    m_triggerDisabled = key == u"off";
    platform::GlobalShortcuts &shortcuts =
            m_options.shortcuts ? *m_options.shortcuts : platform::GlobalShortcuts::shared();
    // An explicit voiceOn wins over m_enabled, so the caller can pass a state that has not been
    // stored yet.
    if (voiceOn.value_or(m_enabled) && m_useCustomTrigger)
        shortcuts.enable(zopToggleShortcutName);
    else
        shortcuts.disable(zopToggleShortcutName);
    const auto text =
            m_useCustomTrigger ? shortcuts.printableText(zopToggleShortcutName) : std::nullopt;
    m_ui.updateTrigger(key, text);
    // A pending first press stays.
    if (m_dtMonitor)
        m_dtMonitor->detector().side = parseOptionSide(key);
}

void ZopController::armTriggerMonitor(OptionSide side)
{
    disarmTriggerMonitor();
    const QPointer<ZopController> self(this);
    // The callbacks read the trigger flags when they fire, so applyTriggerKey() takes effect on an
    // armed monitor. Esc is not tied to those flags and asks to end the call even when the trigger
    // is "off".
    m_dtMonitor = std::make_unique<ModifierDoubleTapMonitor>(
            OptionDoubleTapDetector(side, 0.4),
            [self] {
                if (self && !self->m_useCustomTrigger && !self->m_triggerDisabled)
                    self->toggleCall();
            },
            [self] {
                if (self)
                    self->requestEndCall();
            },
            m_clock);
    m_dtMonitor->start();
    qCInfo(lcZopController).noquote()
            << QStringLiteral("[ZopController] monitors armed; keys of other windows reach them "
                              "(X11 input)=%1")
                       .arg(platform::isAccessibilityTrusted() ? u"true"_qs : u"false"_qs);
}

void ZopController::disarmTriggerMonitor()
{
    if (m_dtMonitor)
        m_dtMonitor->stop();
    m_dtMonitor.reset();
}

// --- Meeting-safe audio ------------------------------------------------------

QString ZopController::desiredAEC() const
{
    // The meeting takes precedence without erasing the forced mode, which applies again once the
    // flag is cleared.
    if (m_meetingCaptureAudioActive)
        return QStringLiteral("gate");
    return m_forcedAEC.value_or(QString());
}

bool ZopController::processRunning() const
{
    if (m_options.processRunning)
        return m_options.processRunning();
    return m_manager.isRunning();
}

QCoro::Task<> ZopController::prepareAudioForMeetingCapture()
{
    // Starting and stopping block a meeting just as an active call does.
    if (m_callState != CallToggleState::idle)
        throw MeetingCaptureAudioError(MeetingCaptureAudioError::Kind::voiceCallActive);
    // A repeated request returns at once, even while the first is still reconciling; it does not
    // confirm that the mode is in effect.
    if (m_meetingCaptureAudioActive)
        co_return;
    // Set before reconciling, so that desiredAEC() already answers "gate" while the reconcile
    // runs.
    m_meetingCaptureAudioActive = true;
    QPointer<ZopController> self(this);
    const bool completed = co_await reconcile();
    if (!self || completed)
        co_return;
    // A running process in another or unknown mode makes the request fail, and the flag is
    // withdrawn so that "gate" is no longer wanted. With no process running the request stands,
    // and the flag stays set for later reconciles.
    if (processRunning() && m_currentAEC != u"gate") {
        m_meetingCaptureAudioActive = false;
        throw MeetingCaptureAudioError(MeetingCaptureAudioError::Kind::audioEnvironmentUnavailable);
    }
    qCInfo(lcZopController).noquote()
            << "[ZopController] meeting-safe audio pending; daemon config unavailable";
}

QCoro::Task<> ZopController::restoreAudioAfterMeetingCapture()
{
    if (!m_meetingCaptureAudioActive)
        co_return;
    // Cleared even during a call, so desiredAEC() returns to the normal mode at once; only the
    // reconcile is put off.
    m_meetingCaptureAudioActive = false;
    if (m_callState == CallToggleState::idle) {
        co_await reconcileAudioMode();
        co_return;
    }
    qCInfo(lcZopController).noquote()
            << "[ZopController] deferring post-meeting audio restore until voice task ends";
}

QCoro::Task<bool> ZopController::reconcileAudioMode()
{
    // An unset current mode differs from an empty one: with nothing forced, a stored empty string
    // matches and returns true, while no stored value leads to a reconcile.
    if (m_currentAEC && *m_currentAEC == desiredAEC())
        co_return true;
    co_return co_await reconcile();
}

} // namespace vantor::voice
