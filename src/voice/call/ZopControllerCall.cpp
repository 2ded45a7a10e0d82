// The voice controller's call flow: start, end and interrupt, the voice
// process's events, the microphone switch with its hints, the notices and
// microphone access.
#include "voice/call/ZopController.h"

#include "core/Text.h"
#include "island/store/IslandStateStore.h"
#include "platform/AppNotifications.h"
#include "platform/ClockSleep.h"
#include "platform/DesktopNotifications.h"
#include "platform/KeyMonitor.h"
#include "platform/Log.h"
#include "platform/MicrophoneAccess.h"

// Drives a voice call through idle, starting, onCall and stopping. User actions change m_callState
// first and then launch a coroutine that talks to the voice process. The process's events come
// back through handleVoiceEvent, which confirms the change, so a successful start or end request
// leaves the state for an event to settle. setVoiceState mirrors progress on the island or the
// HUD, never both. Coroutines hold a QPointer to the controller and their own share of the control
// client, and recheck both life and state after a wait, since a restart or another key press may
// have come in between.
VANTOR_DEFINE_LOG(lcZopCall, "zop")

namespace vantor::voice {

namespace {

// Both delays belong to the hint in updateMicOffHint. Counted from the moment it is armed, the
// text appears at 3000 ms and goes at 3000 + 6000 = 9000 ms, unless it is cancelled or cleared
// sooner.
constexpr qint64 micOffHintDelayMs = 3000;
constexpr qint64 micOffHintShownMs = 6000;
constexpr qint64 micRestoredShownMs = 3000;
constexpr qint64 interruptRestartPauseMs = 250;

QString caseName(ZopController::CallToggleState state)
{
    switch (state) {
    case ZopController::CallToggleState::idle:
        return QStringLiteral("idle");
    case ZopController::CallToggleState::starting:
        return QStringLiteral("starting");
    case ZopController::CallToggleState::onCall:
        return QStringLiteral("onCall");
    case ZopController::CallToggleState::stopping:
        return QStringLiteral("stopping");
    }
    // Reached only by a value outside the enumerators; leaving out a default case lets the
    // compiler warn when a new state is not handled here.
    return {};
}

QString callErrorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// Turns the process's phase into what is drawn. Idle has no drawn state, and the empty optional
// makes setVoiceState clear the display instead of showing something.
std::optional<ZopVoiceState> shownState(ZopVoicePhase phase)
{
    switch (phase) {
    case ZopVoicePhase::idle:
        return std::nullopt;
    case ZopVoicePhase::listening:
        return ZopVoiceState::listening;
    case ZopVoicePhase::thinking:
        return ZopVoiceState::thinking;
    case ZopVoicePhase::speaking:
        return ZopVoiceState::speaking;
    }
    return std::nullopt;
}

} // namespace

// --- Entry points ----------------------------------------------------------------

void ZopController::requestStartCall()
{
    recordCall(QStringLiteral("requestStartCall"));
    // Unlike toggleCall, this only ever starts: during a call it does nothing, so a repeated
    // request cannot mute or end the call that is running.
    if (!m_enabled || m_callState != CallToggleState::idle)
        return;
    startCallFromToggle();
}

void ZopController::startCallFromToggle()
{
    if (m_callState != CallToggleState::idle)
        return;
    ZopStartCallContext context;
    context.foregroundHint = currentForegroundHint();
    // Kept beside the copy given to beginCall, because a start that dies with an audio timeout is
    // repeated from it after the process has been relaunched. It is dropped once the call is up,
    // ended or refused.
    m_pendingStartContext = context;
    m_retryStartAfterAudioTimeout = false;
    // A start made by the user gets the full number of retries. The automatic retry goes straight
    // to beginCall, past this reset, so that its count keeps growing towards the limit.
    m_audioStartTimeoutRetries = 0;
    beginCall(context);
}

void ZopController::setMicOff(bool off)
{
    // The switch means something only on a live call; a request in any other state is dropped, not
    // remembered for the next call.
    if (!m_enabled || !m_control || m_callState != CallToggleState::onCall)
        return;
    runSetMic(off);
}

// One trigger with a meaning per state: idle starts a call and starting cancels it. On a call, a
// muted microphone is switched on first, otherwise speech is interrupted, otherwise the microphone
// is switched off. So pressing twice during speech first interrupts and then, once listening,
// mutes. While stopping, the press is ignored.
void ZopController::toggleCall()
{
    recordCall(QStringLiteral("toggleCall"));
    switch (m_callState) {
    case CallToggleState::idle:
        startCallFromToggle();
        return;
    case CallToggleState::starting:
        requestEndCall();
        return;
    case CallToggleState::onCall:
        if (m_micOff)
            runSetMic(false);
        else if (m_currentVoiceState == ZopVoiceState::speaking)
            interruptSpeech();
        else
            runSetMic(true);
        return;
    case CallToggleState::stopping:
        return;
    }
}

void ZopController::handleDoubleTap()
{
    // The double tap counts only for the built-in trigger; with a custom trigger or with the
    // trigger disabled it must not act on the call.
    if (!m_useCustomTrigger && !m_triggerDisabled)
        toggleCall();
}

void ZopController::handleEscape()
{
    requestEndCall();
}

// --- Start ---------------------------------------------------------------------

void ZopController::beginCall(const ZopStartCallContext &context)
{
    if (!m_control || m_callState != CallToggleState::idle)
        return;
    // Set before the task is launched, so a second request arriving while the microphone question
    // is open finds a state other than idle and returns.
    setCallState(CallToggleState::starting);
    warnAccessibilityIfNeeded();
    setVoiceState(ZopVoiceState::thinking, std::nullopt);
    // The task is not awaited. It runs on by itself, which is why it takes a QPointer and a share
    // of the client rather than relying on this object and m_control staying as they are.
    startCallTask(QPointer<ZopController>(this), m_control, context);
}

QCoro::Task<> ZopController::startCallTask(QPointer<ZopController> self,
                                           std::shared_ptr<ZopControlClient> control,
                                           ZopStartCallContext context)
{
    // May wait as long as the user takes to answer. Both the controller's life and its state have
    // to be looked at again before anything else is done.
    const bool granted = co_await self->ensureMicrophoneAccess();
    if (!self)
        co_return;
    if (!granted) {
        // Only a call still starting is taken back to idle. If the user ended it while the
        // question was open, the state is stopping and belongs to endCallTask.
        if (self->m_callState == CallToggleState::starting) {
            self->setCallState(CallToggleState::idle);
            self->m_pendingStartContext.reset();
            self->setVoiceState(std::nullopt, std::nullopt);
        }
        co_return;
    }
    // Catches a call ended during the microphone question; without this check the process would be
    // asked to start a call the user has already given up.
    if (self->m_callState != CallToggleState::starting) {
        qCInfo(lcZopCall).noquote()
                << "[ZopController] startCall aborted after mic auth: callState="
                        + caseName(self->m_callState);
        co_return;
    }
    QString failure;
    try {
        co_await control->startCall(context);
        // Success leaves the state at starting. The onCall event moves it on, and the pending
        // context stays until then in case the audio start times out.
        co_return;
    } catch (const std::exception &error) {
        failure = callErrorText(error);
    }
    if (!self)
        co_return;
    qCWarning(lcZopCall).noquote() << "[ZopController] startCall failed: " + failure;
    if (self->m_callState == CallToggleState::starting) {
        self->setCallState(CallToggleState::idle);
        // Cleared before the restart, so the relaunch that follows does not take up this failed
        // start again.
        self->m_pendingStartContext.reset();
        self->setVoiceState(std::nullopt, std::nullopt);
    }
    co_await self->restartZop(QStringLiteral("startCall failed"));
}

// --- End -----------------------------------------------------------------------

void ZopController::requestEndCall()
{
    recordCall(QStringLiteral("requestEndCall"));
    if (!m_control)
        return;
    // Only a call that is starting or running can be ended, so the escape key is harmless when
    // idle and a second press while stopping sends no second request.
    if (m_callState != CallToggleState::starting && m_callState != CallToggleState::onCall) {
        qCInfo(lcZopCall).noquote()
                << "[ZopController] requestEndCall ignored: callState=" + caseName(m_callState);
        return;
    }
    const CallToggleState old = m_callState;
    setCallState(CallToggleState::stopping);
    // Together with the retry flag below, this keeps a later relaunch from beginning again a call
    // that the user has ended.
    m_pendingStartContext.reset();
    m_retryStartAfterAudioTimeout = false;
    m_audioStartTimeoutRetries = 0;
    // The user now wants the call over, so an ended event must be honoured even if an interrupt
    // restart had asked for it to be passed over.
    m_suppressEndedUntilRestartConnecting = false;
    endCallTask(QPointer<ZopController>(this), m_control, old);
}

QCoro::Task<> ZopController::endCallTask(QPointer<ZopController> self,
                                         std::shared_ptr<ZopControlClient> control,
                                         CallToggleState oldState)
{
    QString failure;
    try {
        co_await control->endCall();
        // The state stays at stopping here; the ended event brings it to idle and clears the
        // display.
        co_return;
    } catch (const std::exception &error) {
        failure = callErrorText(error);
    }
    if (!self)
        co_return;
    qCWarning(lcZopCall).noquote() << "[ZopController] endCall failed: " + failure;
    // An ended event or a restart may have settled the state while the request was failing, and
    // that result must not be overwritten.
    if (self->m_callState != CallToggleState::stopping)
        co_return;
    // A call that was up is taken to be still up, so the user can try to end it again. One that
    // was only starting falls back to idle: oldState onCall gives onCall, oldState starting gives
    // idle.
    const CallToggleState back =
            oldState == CallToggleState::onCall ? CallToggleState::onCall : CallToggleState::idle;
    self->setCallState(back);
    if (back == CallToggleState::idle)
        self->setVoiceState(std::nullopt, std::nullopt);
}

// --- Interrupt -----------------------------------------------------------------

void ZopController::interruptSpeech()
{
    if (!m_control || m_callState != CallToggleState::onCall)
        return;
    // Shown at once, before the process answers, so the press has a visible effect. It also
    // changes what the next toggle does: the state is no longer speaking, so that press switches
    // the microphone off.
    setVoiceState(ZopVoiceState::listening, std::nullopt);
    interruptTask(QPointer<ZopController>(this), m_control);
}

QCoro::Task<> ZopController::interruptTask(QPointer<ZopController> self,
                                           std::shared_ptr<ZopControlClient> control)
{
    QString failure;
    try {
        co_await control->interruptCall();
        // Set again after the reply, because a voice event still reporting speech may have arrived
        // during the wait.
        if (self && self->m_callState == CallToggleState::onCall)
            self->setVoiceState(ZopVoiceState::listening, std::nullopt);
        co_return;
    } catch (const std::exception &error) {
        failure = callErrorText(error);
    }
    if (!self)
        co_return;
    qCWarning(lcZopCall).noquote() << "[ZopController] interruptCall failed: " + failure;
    self->restartCallAfterInterruptFailure();
}

void ZopController::restartCallAfterInterruptFailure()
{
    if (!m_control || m_callState != CallToggleState::onCall)
        return;
    // Read before the old call is taken down and handed along, so the new call starts with the
    // foreground as it was when the interrupt failed, not as it is after the pause.
    const std::optional<ForegroundHint> hint = currentForegroundHint();
    setCallState(CallToggleState::stopping);
    setVoiceState(ZopVoiceState::thinking, std::nullopt);
    interruptRestartTask(QPointer<ZopController>(this), m_control, hint);
}

// Replaces the call with a new one when it could not be interrupted: end, wait 250 ms, then start
// with the saved hint. The pending context is not set, so an audio timeout during this start is
// not retried by applyExitPolicy.
QCoro::Task<> ZopController::interruptRestartTask(QPointer<ZopController> self,
                                                  std::shared_ptr<ZopControlClient> control,
                                                  std::optional<ForegroundHint> hint)
{
    QString failure;
    try {
        co_await control->endCall();
        platform::Clock &clock = self->m_clock;
        co_await platform::ClockSleep(clock, interruptRestartPauseMs, self,
                                      platform::ClockSleep::EndsWithContext);
        // The sleep ends early if the controller is destroyed, and voice may have been switched
        // off during it; in both cases no new call may start.
        if (!self || !self->m_enabled)
            co_return;
        // The old call's ended event can arrive after the state has become starting and would look
        // like the end of the new call. The flag makes handleVoiceEvent drop it until connecting
        // or onCall shows that the new call is under way.
        self->m_suppressEndedUntilRestartConnecting = true;
        self->setCallState(CallToggleState::starting);
        self->setVoiceState(ZopVoiceState::thinking, std::nullopt);
        const bool granted = co_await self->ensureMicrophoneAccess();
        if (!self)
            co_return;
        if (!granted) {
            if (self->m_callState == CallToggleState::starting) {
                self->m_suppressEndedUntilRestartConnecting = false;
                self->setCallState(CallToggleState::idle);
                self->setVoiceState(std::nullopt, std::nullopt);
            }
            co_return;
        }
        co_await control->startCall(ZopStartCallContext {std::nullopt, hint});
        co_return;
    } catch (const std::exception &error) {
        failure = callErrorText(error);
    }
    if (!self)
        co_return;
    qCWarning(lcZopCall).noquote() << "[ZopController] interrupt restart failed: " + failure;
    self->m_suppressEndedUntilRestartConnecting = false;
    // Stopping covers a failed endCall, starting a failed startCall. An idle or onCall state was
    // set by something else in the meantime and is left alone.
    if (self->m_callState == CallToggleState::starting
        || self->m_callState == CallToggleState::stopping) {
        self->setCallState(CallToggleState::idle);
        self->setVoiceState(std::nullopt, std::nullopt);
    }
    co_await self->restartZop(QStringLiteral("interrupt restart failed"));
}

// --- Display -------------------------------------------------------------------

bool ZopController::islandEnabled() const
{
    return m_island && m_island->islandEnabled();
}

// The one place that chooses between island and HUD. The surface not in use is cleared on each
// call, so switching the island on or off during a call leaves no stale picture behind. An empty
// state clears both.
void ZopController::setVoiceState(std::optional<ZopVoiceState> state, std::optional<double> level)
{
    // Stored whichever surface is used, since toggleCall reads it to decide whether a press
    // interrupts speech.
    m_currentVoiceState = state;
    if (islandEnabled()) {
        if (m_hud.isShown())
            m_hud.hide();
        if (!state)
            m_island->clearZopVoice();
        else
            m_island->setZopVoice(state, level);
        return;
    }
    if (m_island)
        m_island->clearZopVoice();
    if (!state)
        m_hud.hide();
    else
        m_hud.show(*state, m_micOff, m_taskPending, level.value_or(0.0));
}

bool ZopController::accessibilityTrusted() const
{
    if (m_options.accessibilityTrusted)
        return m_options.accessibilityTrusted();
    return platform::isAccessibilityTrusted();
}

void ZopController::warnAccessibilityIfNeeded()
{
    if (m_didWarnAccessibility || accessibilityTrusted())
        return;
    // Set before posting, so later calls return at the check above and the user is not warned at
    // the start of each call.
    m_didWarnAccessibility = true;
    const QString title = qtTrId("Voice.AXWarn.Title");
    const QString body = qtTrId("Voice.AXWarn.Body");
    postNotice(accessibilityNoticeID, title, body);
}

// --- Events --------------------------------------------------------------------

void ZopController::handleVoiceEvent(const ZopEvent &event)
{
    if (const auto *voice = std::get_if<ZopEvent::VoiceState>(&event.payload)) {
        // The old value is needed below to notice the microphone going from off to on, so it must
        // be read before m_micOff is overwritten.
        const bool wasMicOff = m_micOff;
        // Both flags are stored before setVoiceState runs, because the HUD is drawn from these
        // members and not from arguments.
        m_taskPending = voice->taskPending;
        m_micOff = voice->micOff;
        m_ui.setTaskState(m_taskPending, m_micOff);
        if (m_island)
            m_island->setZopStatus(m_taskPending, m_micOff);
        // Has to come before the restored hint: with no task pending it cancels the hint timer,
        // and run afterwards it could disturb the new text.
        updateMicOffHint(m_taskPending, m_micOff);
        if (!m_micOff && wasMicOff && m_callState == CallToggleState::onCall) {
            // A counter rather than a flag, so two restorations in a row, say 4 to 5 and 5 to 6,
            // are both seen as changes.
            if (m_island)
                m_island->setZopMicRestoredPulse(m_island->zopMicRestoredPulse() + 1);
            runMicRestoredHint();
        }
        const std::optional<ZopVoiceState> state = shownState(voice->phase);
        setVoiceState(state, state ? voice->level : std::nullopt);
        return;
    }
    if (const auto *control = std::get_if<ZopEvent::ControlApp>(&event.payload)) {
        handleControlAction(control->action);
        return;
    }
    if (const auto *mic = std::get_if<ZopEvent::MicStatus>(&event.payload)) {
        if (mic->status == ZopMicStatus::silent)
            showMicSilentNotice();
        else
            withdrawNotice(micSilentNoticeID);
        return;
    }
    // std::get throws if the payload is anything but a CallState, so a new kind of event needs its
    // own branch above this line.
    const auto &call = std::get<ZopEvent::CallState>(event.payload);
    switch (call.phase) {
    case ZopCallPhase::connecting:
        // A connecting event that arrives after the user has asked to end must not turn stopping
        // back into starting.
        if (m_callState != CallToggleState::stopping) {
            m_suppressEndedUntilRestartConnecting = false;
            setCallState(CallToggleState::starting);
        }
        setVoiceState(ZopVoiceState::thinking, std::nullopt);
        return;
    case ZopCallPhase::onCall:
        // A late confirmation does not revive a call that is being ended; the ended event is still
        // awaited.
        if (m_callState == CallToggleState::stopping)
            return;
        m_suppressEndedUntilRestartConnecting = false;
        setCallState(CallToggleState::onCall);
        m_pendingStartContext.reset();
        m_retryStartAfterAudioTimeout = false;
        m_audioStartTimeoutRetries = 0;
        // A call that came up proves that audio and engine work, so both runs of failed exits that
        // lead to a pause start again from zero.
        m_consecutiveAudioTimeoutExits = 0;
        m_consecutiveQuickExits = 0;
        return;
    case ZopCallPhase::ended:
        if (m_callState == CallToggleState::idle)
            return;
        // This is the old call's end arriving during an interrupt restart; acting on it would
        // reset the call that is just starting.
        if (m_callState == CallToggleState::starting && m_suppressEndedUntilRestartConnecting)
            return;
        m_suppressEndedUntilRestartConnecting = false;
        withdrawNotice(micSilentNoticeID);
        m_taskPending = false;
        m_micOff = false;
        cancelBloomTask();
        // cancelBloomTask removes only a hint shown by its own timer; this also takes away the
        // restored text, which has none in m_bloom.
        clearBloomText();
        m_ui.setTaskState(false, false);
        setVoiceState(std::nullopt, std::nullopt);
        setCallState(CallToggleState::idle);
        m_pendingStartContext.reset();
        m_retryStartAfterAudioTimeout = false;
        m_audioStartTimeoutRetries = 0;
        if (!m_meetingCaptureAudioActive) {
            // The lambda captures nothing and takes the pointer as a parameter, because a
            // coroutine keeps its parameters but not the captures of a temporary lambda, which
            // would be gone after the first suspension.
            [](QPointer<ZopController> self) -> QCoro::Task<> {
                if (self)
                    co_await self->reconcileAudioMode();
            }(QPointer<ZopController>(this));
        }
        return;
    }
}

void ZopController::handleControlAction(ZopControlAction action)
{
    if (!m_appActions)
        return;
    switch (action) {
    case ZopControlAction::show:
        m_appActions->showMainWindow();
        return;
    case ZopControlAction::hide:
        m_appActions->hideKeyWindow();
        return;
    case ZopControlAction::newConversation:
        m_appActions->newConversation();
        return;
    case ZopControlAction::openSettings:
        m_appActions->openSettings();
        return;
    }
}

// --- Notices -------------------------------------------------------------------

void ZopController::postNotice(const QString &identifier, const QString &title, const QString &body)
{
    platform::NotificationRequest request;
    request.identifier = identifier;
    request.title = title;
    request.body = body;
    request.userInfo = {{QStringLiteral("scope"), QStringLiteral("app")}};
    if (m_options.postNotice)
        m_options.postNotice(request);
    else
        platform::DesktopNotifications::shared().post(request);
}

void ZopController::withdrawNotice(const QString &identifier)
{
    if (m_options.withdrawNotice)
        m_options.withdrawNotice(identifier);
    else
        platform::DesktopNotifications::shared().withdraw(identifier);
}

void ZopController::showMicSilentNotice()
{
    const QString title = qtTrId("Voice.MicSilent.Title");
    const QString body = qtTrId("Voice.MicSilent.Body");
    postNotice(micSilentNoticeID, title, body);
}

void ZopController::showVoicePausedNotice()
{
    const QString title = qtTrId("Voice.Paused.Title");
    const QString body = qtTrId("Voice.Paused.Body");
    postNotice(pausedNoticeID, title, body);
}

// --- Microphone ------------------------------------------------------------------

platform::MicrophoneAccess &ZopController::microphone() const
{
    return m_options.microphone ? *m_options.microphone : platform::MicrophoneAccess::shared();
}

QCoro::Task<bool> ZopController::ensureMicrophoneAccess()
{
    using Authorization = platform::MicrophoneAuthorization;
    switch (microphone().authorization()) {
    case Authorization::authorized:
        co_return true;
    case Authorization::notDetermined:
        // The only path that asks the user. A denied or restricted state opens the settings
        // instead and reports false at once, without waiting for a change there.
        co_return co_await microphone().requestAccess();
    case Authorization::denied:
    case Authorization::restricted:
        openMicrophonePrivacySettings();
        co_return false;
    }
    co_return false;
}

void ZopController::openMicrophonePrivacySettings()
{
    // A refusal is the application's own answer, changed in its
    // Permissions pane; a missing microphone is the sound settings' matter,
    // or the pane's (which says so) where the desktop has none.
    if (microphone().authorization() == platform::MicrophoneAuthorization::restricted
        && microphone().openPrivacySettings())
        return;
    const QUrl permissions(QStringLiteral("quillmar://settings/permissions"));
    if (m_options.openDeepLink)
        m_options.openDeepLink(permissions);
    else
        Q_EMIT platform::AppNotifications::shared().vdDeepLink(permissions);
}

// Sends the wish only. m_micOff changes when the process reports it in a voice event, so a
// rejected switch leaves the display showing the real state and needs no undoing.
void ZopController::runSetMic(bool off)
{
    if (!m_control)
        return;
    micTask(QPointer<ZopController>(this), m_control, off);
}

QCoro::Task<> ZopController::micTask(QPointer<ZopController> self,
                                     std::shared_ptr<ZopControlClient> control, bool off)
{
    QString failure;
    try {
        co_await control->setMic(off);
        co_return;
    } catch (const std::exception &error) {
        failure = callErrorText(error);
    }
    if (self)
        qCWarning(lcZopCall).noquote()
                << QStringLiteral("[ZopController] setMic(off: %1) rejected: %2")
                           .arg(off ? u"true"_qs : u"false"_qs, failure);
}

// --- Hints -----------------------------------------------------------------------

void ZopController::setBloomText(const QString &text)
{
    if (m_island && m_island->zopBloomText() != text)
        m_island->setZopBloomText(text);
}

void ZopController::clearBloomText()
{
    if (m_island && m_island->zopBloomText())
        m_island->setZopBloomText(std::nullopt);
}

void ZopController::cancelBloomTask()
{
    // A hint on show goes with its task.
    if (m_bloom.showing)
        clearBloomText();
    // Cancelled before the record is reset, as the handle is lost with it. The reset also clears
    // armed, which lets the next task arm the hint again.
    m_bloom.call.cancel();
    m_bloom = {};
}

void ZopController::updateMicOffHint(bool taskPending, bool micOff)
{
    if (!taskPending) {
        cancelBloomTask();
        // With the microphone on, text is left in place here, since it may be the restored message
        // that is still running its own 3000 ms.
        if (micOff)
            clearBloomText();
        return;
    }
    if (micOff) {
        clearBloomText();
        return;
    }
    // Voice events arrive repeatedly during a task. Without this check each would start another
    // timer; with it the hint is armed once until cancelBloomTask resets it.
    if (m_bloom.armed)
        return;
    m_bloom.armed = true;
    m_bloom.call = m_clock.callAfter(micOffHintDelayMs, this, [this] {
        // Checked when the timer fires, as 3000 ms have passed: the task may be done, the
        // microphone off or the call over.
        if (!m_taskPending || m_micOff || m_callState != CallToggleState::onCall)
            return;
        const std::optional<QString> label = m_ui.triggerLabel();
        if (!label)
            return;
        setBloomText(text::argJoined(qtTrId("zop.micoff.bloom.hint"), *label));
        m_bloom.showing = true;
        // Takes the place of the timer that has just fired, so cancelBloomTask can now stop the
        // hiding step in the same way.
        m_bloom.call = m_clock.callAfter(micOffHintShownMs, this, [this] {
            m_bloom.showing = false;
            clearBloomText();
        });
    });
}

void ZopController::runMicRestoredHint()
{
    setBloomText(qtTrId("zop.micoff.bloom.restored"));
    m_clock.callAfter(micRestoredShownMs, this, [this] { clearBloomText(); });
}

} // namespace vantor::voice
