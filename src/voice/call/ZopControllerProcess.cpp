// The voice controller's side of the voice process: the reconcile body, the
// launch, the event loop, the restart, the teardown and the exit policy.
#include "voice/call/ZopController.h"

#include "core/AutomatedRun.h"
#include "engine/records/EngineCapabilities.h"
#include "engine/records/ZopConfig.h"
#include "engine/supervisor/BinaryLocator.h"
#include "engine/supervisor/DaemonManager.h"
#include "island/store/IslandStateStore.h"
#include "platform/ClockSleep.h"
#include "platform/GlobalShortcuts.h"
#include "platform/KeyMonitor.h"
#include "platform/Log.h"

#include <QCoroSignal>

// Keeps the voice process in line with the settings and recovers it when it fails. reconcileVoice
// turns configuration and capabilities into launch inputs, and launchVoiceProcess starts the
// process, its control client, trigger monitor and event loop, or leaves a matching process
// running. Failed streams, calls and exits lead to restartZop, which tears down and reconciles
// again, while applyExitPolicy pauses voice after too many bad exits. m_enabled is cleared before
// the process is stopped, so that work resuming from a wait sees that voice is down.
VANTOR_DEFINE_LOG(lcZopLaunch, "zop")

namespace vantor::voice {

namespace {

constexpr qint64 eventReconnectMs = 1000;
// The third failed stream without any event causes the restart. With a pause of 1000 ms after each
// of the first two, that is at least two seconds of failure outside the launch window.
constexpr int notReadyStreamsBeforeRestart = 3;

QString launchErrorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

// One event task: the client it reads, the stream it waits on and its
// reconnection pause, so that a cancel ends whichever wait is running.
class ZopEventLoop : public QObject
{
    Q_OBJECT

public:
    explicit ZopEventLoop(std::shared_ptr<ZopControlClient> client)
        : client(std::move(client))
    {
    }
    // Kept here so the loop goes on reading from the client it was started with, even after
    // m_control has been reset or replaced.
    std::shared_ptr<ZopControlClient> client;
    bool cancelled = false;
    // Not owned: it points at the stream held by runEventLoop and is null while no stream is open,
    // as during the pause.
    ZopEventStream *stream = nullptr;
    platform::ScheduledCall pause;

    // The flag is set first, because the stream's end or the signal may resume the coroutine
    // straight away and it must then find itself cancelled. Whichever wait is not running ignores
    // its part of the cancel.
    void cancel()
    {
        cancelled = true;
        pause.cancel();
        if (stream)
            stream->cancel();
        Q_EMIT wake();
    }

Q_SIGNALS:
    void wake();
};

// --- Reconcile body ------------------------------------------------------------

QCoro::Task<bool> ZopController::reconcileVoice()
{
    if (m_reconcileBody) {
        // A copy: the body may replace itself while it runs.
        const auto body = m_reconcileBody;
        co_return co_await body();
    }
    const QPointer<ZopController> self(this);
    std::optional<ZopConfig> config;
    try {
        const GlobalConfig global = co_await m_daemon.getConfig();
        config = global.zop.optional();
    } catch (const std::exception &error) {
        if (self)
            qCWarning(lcZopLaunch).noquote()
                    << "[ZopController] getConfig failed: " + launchErrorText(error);
        co_return false;
    }
    if (!self)
        co_return false;

    bool realtime = false;
    const DaemonManager *supervisor = DaemonManager::current();
    // The supervisor's capabilities are used once it has seen a successful status, which saves a
    // request. Before that an absent token would prove nothing, so the daemon is asked directly.
    if (supervisor && supervisor->capabilityState().hasObservedSuccessfulStatus) {
        realtime = supervisor->capabilityState().tokens.contains(
                EngineCapability::zopRealtimeProvider.toString());
    } else {
        try {
            const DaemonStatus status = co_await m_daemon.status();
            realtime = status.hasCapability(EngineCapability::zopRealtimeProvider);
        } catch (const std::exception &error) {
            if (self)
                qCWarning(lcZopLaunch).noquote()
                        << "[ZopController] status failed: " + launchErrorText(error);
            co_return false;
        }
        if (!self)
            co_return false;
    }

    // A missing section counts as an empty one, so the defaults below apply: voice is on, the
    // trigger is left_option and audio processing is auto.
    const ZopConfig zop = config.value_or(ZopConfig {});
    const bool voiceOn = zop.enabled.value_or(true);
    ZopLaunchInputs inputs;
    if (realtime) {
        inputs.provider = zop.provider.value_or(QStringLiteral("auto"));
        inputs.model =
                ZopRealtimeModels::normalizedOpenAIModel(zop.model, zop.provider.has_value());
        inputs.qwenModel = ZopRealtimeModels::normalizedQwenModel(zop.qwenModel);
        inputs.qwenVoice = zop.qwenVoice.value_or(QString());
    } else {
        // Without the realtime capability the configured provider and model are passed over, and
        // the provider and Qwen fields keep their initial values.
        inputs.model = ZopRealtimeModels::defaultOpenAIModel;
    }
    inputs.voice = zop.voice.value_or(QString());
    inputs.language = zop.language.value_or(QString());
    inputs.agent = zop.agent.value_or(QString());
    inputs.micDevice = zop.micDevice.value_or(QString());
    inputs.speakerDevice = zop.speakerDevice.value_or(QString());
    inputs.audioProcessing = zop.audioProcessing.value_or(QStringLiteral("auto"));
    inputs.personaSource = zop.personaSource.value_or(QString());
    inputs.customPersona = zop.customPersona.value_or(QString());
    inputs.aec = desiredAEC();
    // Barge-in needs both the setting and an AEC other than gate: with the setting on, vpio gives
    // true and gate gives false. The UI is told the effective value, not the configured one.
    inputs.bargeIn = zop.bargeInEnabled() && inputs.aec != u"gate";
    m_ui.setBargeIn(inputs.bargeIn);

    const QString triggerKey = zop.triggerKey.value_or(QStringLiteral("left_option"));
    // Applied before the check for voice being off, so the trigger learns of that case too.
    applyTriggerKey(triggerKey, voiceOn);
    QString sideText = triggerKey;
    // Leaves the bare side name, so left_option becomes left. If no side can be read from the
    // rest, launchVoiceProcess falls back to the left key.
    sideText.remove(QStringLiteral("_option"));
    const std::optional<OptionSide> side = optionSideFromRawValue(sideText);

    if (!voiceOn) {
        co_await tearDownVoice();
        co_return true;
    }
    const std::optional<QString> executable = co_await voiceEngineExecutablePath();
    if (!self)
        co_return false;
    if (!executable) {
        qCWarning(lcZopLaunch).noquote() << "[ZopController] bundled orlo binary not found";
        // Counts as completed, so this case does not set off the retries; the log line is its only
        // trace.
        co_return true;
    }
    inputs.executablePath = *executable;
    co_await launchVoiceProcess(inputs, side);
    // Runs even when the launch failed; followUpAfterReconcile looks at m_enabled and does nothing
    // then.
    if (self)
        followUpAfterReconcile();
    co_return true;
}

QCoro::Task<std::optional<QString>> ZopController::voiceEngineExecutablePath() const
{
    // Sources in order of precedence: the injected lookup, then ORLO_BIN if it names an executable
    // file, then the standard search.
    if (m_options.executablePath)
        co_return co_await m_options.executablePath();
    const QString override = qEnvironmentVariable("ORLO_BIN");
    if (!override.isEmpty() && BinaryLocator::isExecutableFile(override))
        co_return override;
    BinaryLocator locator = BinaryLocator::standard();
    // A non-executable override is passed over, as the supervisor does.
    locator.environment.remove(QStringLiteral("ORLO_BIN"));
    co_return co_await locator.find();
}

// --- Launch --------------------------------------------------------------------

QCoro::Task<> ZopController::launchVoiceProcess(ZopLaunchInputs inputs,
                                                std::optional<OptionSide> side)
{
    const QPointer<ZopController> self(this);
    // Decides whether the running process can stay. It needs known inputs, devices and AEC, all of
    // which a failed launch or a teardown leaves incomplete.
    if (m_enabled && m_manager.isRunning() && m_currentInputs && m_currentDevicesKnown
        && m_currentAEC) {
        ZopLaunchInputs stored = *m_currentInputs;
        // The path is taken from the new inputs so that it cannot make a difference: a binary
        // found elsewhere does not interrupt a running process, while a changed voice or an AEC
        // going from vpio to gate does.
        stored.executablePath = inputs.executablePath;
        stored.aec = *m_currentAEC;
        if (stored == inputs)
            co_return;
    }
    if (m_enabled) {
        // The trigger and the events are silenced and the client dropped before the wait for the
        // process to stop; otherwise a key press or event during that wait could act on a call
        // that is going away.
        if (m_dtMonitor)
            m_dtMonitor->stop();
        stopEventLoop();
        m_control.reset();
        setEnabled(false);
        setCallState(CallToggleState::idle);
        m_suppressEndedUntilRestartConnecting = false;
        co_await m_manager.stop();
        if (!self)
            co_return;
    }
    setEnabled(true);
    // Set before bindAgent, because resolveBoundAgent compares its answer with the agent stored
    // here and drops it if they differ.
    m_currentInputs = inputs;
    m_currentDevicesKnown = true;
    m_currentAEC = inputs.aec;
    bindAgent(inputs.agent);
    // Accessibility has no prompt here: the key monitor works wherever X11 does.

    m_controlPort = pickFreeLoopbackPort();
    // The same port and token go to the child on its start and to the client below; the two can
    // only talk if both pairs match.
    m_controlToken = makeControlToken();
    bool started = false;
    if (m_controlPort <= 0) {
        // A child told to use port 0 would never be reachable.
        qCWarning(lcZopLaunch).noquote()
                << "[ZopController] no free loopback port for the voice process; not starting Zop";
    } else {
        started = m_manager.start(inputs.executablePath, inputs, m_controlPort, m_controlToken);
    }
    if (!started) {
        // Undoes the enabling above. With the devices unknown and the AEC empty, the next
        // reconcile cannot take this failed launch for a running process.
        setEnabled(false);
        m_currentDevicesKnown = false;
        m_currentAEC.reset();
        co_return;
    }
    // The start of the quick exit window, read by applyExitPolicy to judge an exit and by
    // runEventLoop to excuse streams that fail while the process is still coming up.
    m_lastZopLaunchAtMs = m_clock.monotonicMs();
    m_control = std::make_shared<ZopControlClient>(m_controlPort, m_controlToken,
                                                   m_options.controlLimits);
    armTriggerMonitor(side.value_or(OptionSide::left));
    // Comes last, since the loop reads from the client and its events may change the call state at
    // once.
    startEventLoop(m_control);
}

void ZopController::followUpAfterReconcile()
{
    if (!m_enabled)
        return;
    // The microphone question waits for the first call that needs it.
    retryPendingStartIfNeeded();
}

void ZopController::retryPendingStartIfNeeded()
{
    if (!m_retryStartAfterAudioTimeout || !m_pendingStartContext || !m_enabled)
        return;
    // Cleared before the task starts, so another reconcile does not begin a second retry. The
    // context stays, because this attempt may time out as well and be retried again up to the
    // limit.
    m_retryStartAfterAudioTimeout = false;
    retryStartAfterAudioTimeout(QPointer<ZopController>(this), *m_pendingStartContext);
}

QCoro::Task<> ZopController::retryStartAfterAudioTimeout(QPointer<ZopController> self,
                                                         ZopStartCallContext context)
{
    platform::Clock &clock = self->m_clock;
    co_await platform::ClockSleep(clock, 700, self, platform::ClockSleep::EndsWithContext);
    // During the 700 ms voice may have been switched off or the user may have started a call; the
    // retry gives way to both.
    if (!self || !self->m_enabled || self->m_callState != CallToggleState::idle)
        co_return;
    qCInfo(lcZopLaunch).noquote()
            << "[ZopController] Retrying voice call after audio start timeout";
    // Goes to beginCall and not to startCallFromToggle, which would set the retry count back to
    // zero and so lift the limit.
    self->beginCall(context);
}

// --- Bound agent ---------------------------------------------------------------

void ZopController::bindAgent(const QString &agent)
{
    // An empty name and default both mean that no particular agent is bound, so nothing is shown
    // and nothing looked up.
    if (agent.isEmpty() || agent == u"default") {
        m_ui.setBoundAgent(std::nullopt);
        return;
    }
    // Shows the raw name at once, as the list of agents takes a request. It also stays if that
    // request fails or has no agent of this name.
    ZopAgentItem placeholder;
    placeholder.id = agent;
    placeholder.name = agent;
    placeholder.displayName = agent;
    m_ui.setBoundAgent(placeholder);
    resolveBoundAgent(QPointer<ZopController>(this), agent);
}

QCoro::Task<> ZopController::resolveBoundAgent(QPointer<ZopController> self, QString agent)
{
    QList<DaemonAgent> agents;
    try {
        agents = co_await self->m_daemon.listAgents();
    } catch (const std::exception &) {
        co_return;
    }
    // The answer may come after a relaunch with another agent or after a teardown; writing it then
    // would show an agent that is no longer bound.
    if (!self || !self->m_enabled || !self->m_currentInputs
        || self->m_currentInputs->agent != agent)
        co_return;
    for (const DaemonAgent &record : std::as_const(agents)) {
        if (record.name != agent)
            continue;
        ZopAgentItem item;
        item.id = record.name;
        item.name = record.name;
        item.displayName = record.displayName.value_or(record.name);
        item.avatar = record.avatar;
        item.hasMemory = record.hasMemory;
        item.isBuiltin = record.builtin;
        item.isOverride = record.isOverride;
        item.commandCount = int(record.commandCount);
        item.skillCount = int(record.skillCount);
        self->m_ui.setBoundAgent(item);
        co_return;
    }
}

// --- Event loop ------------------------------------------------------------------

void ZopController::startEventLoop(std::shared_ptr<ZopControlClient> control)
{
    // Cancels the previous loop first, so two loops do not feed events to the controller at the
    // same time.
    stopEventLoop();
    m_eventLoop = std::make_shared<ZopEventLoop>(std::move(control));
    runEventLoop(QPointer<ZopController>(this), m_eventLoop);
}

void ZopController::stopEventLoop()
{
    if (m_eventLoop)
        m_eventLoop->cancel();
    // Drops only the controller's share. The coroutine holds its own, so the loop object lives
    // until the cancelled coroutine has run out.
    m_eventLoop.reset();
}

// Reads one stream after another until it is cancelled, voice is disabled or the controller goes.
// An event sets the failure count back to zero, and so does a failure soon after launch; a later
// failure without events adds one, and a quiet end leaves the count as it is.
QCoro::Task<> ZopController::runEventLoop(QPointer<ZopController> self,
                                          std::shared_ptr<ZopEventLoop> loop)
{
    int notReady = 0;
    while (self && self->m_enabled && !loop->cancelled) {
        std::unique_ptr<ZopEventStream> stream = loop->client->events();
        loop->stream = stream.get();
        bool delivered = false;
        while (true) {
            const std::optional<ZopEvent> event = co_await stream->next();
            // An empty event means the stream has ended. The other two checks are needed because
            // the wait may have outlasted the controller or the loop.
            if (!event || !self || loop->cancelled)
                break;
            delivered = true;
            self->handleVoiceEvent(*event);
        }
        // Cleared before the stream is destroyed below, so that a cancel during the pause does not
        // reach a dead stream.
        loop->stream = nullptr;
        const ZopEventStream::Outcome outcome = stream->outcome();
        // Closed before the pause, so the old stream is not held open while waiting to reconnect.
        stream.reset();
        if (!self || loop->cancelled)
            co_return;
        if (delivered) {
            notReady = 0;
        } else if (outcome == ZopEventStream::Outcome::failed) {
            const bool justLaunched = self->m_lastZopLaunchAtMs
                    && self->m_clock.monotonicMs() - *self->m_lastZopLaunchAtMs < quickExitWindowMs;
            if (justLaunched) {
                notReady = 0;
            } else if (++notReady >= notReadyStreamsBeforeRestart) {
                qCWarning(lcZopLaunch).noquote()
                        << "[ZopController] Zop event stream never became ready; restarting Zop";
                // Let go first, so that stopEventLoop inside restartZop finds no loop and does not
                // cancel the one that is asking for the restart.
                if (self->m_eventLoop == loop)
                    self->m_eventLoop.reset();
                self->restartZop(QStringLiteral("event stream disconnected"));
                co_return;
            }
        }
        // An idle stream that ended is reconnected without counting.
        loop->pause = self->m_clock.callAfter(eventReconnectMs, loop.get(),
                                              [raw = loop.get()] { Q_EMIT raw->wake(); });
        // Resumed by the timer after 1000 ms or at once by cancel, which emits the same signal;
        // the loop condition then tells the two apart.
        co_await qCoro(loop.get(), &ZopEventLoop::wake);
    }
    // By now a newer loop may be stored, and only the loop's own entry may be removed.
    if (self && self->m_eventLoop == loop)
        self->m_eventLoop.reset();
}

// --- Restart and teardown ---------------------------------------------------------

QCoro::Task<> ZopController::restartZop(QString reason)
{
    // One failure can be reported from several sides, as when the process dies during startCall
    // and both the call task and the exit policy ask for a restart. The first request does the
    // work and the others return.
    if (!m_enabled || m_restartingZop)
        co_return;
    const QPointer<ZopController> self(this);
    m_restartingZop = true;
    qCWarning(lcZopLaunch).noquote() << "[ZopController] Restarting Zop: " + reason;
    if (m_dtMonitor)
        m_dtMonitor->stop();
    stopEventLoop();
    m_control.reset();
    setEnabled(false);
    setCallState(CallToggleState::idle);
    // The restart ends whatever call there was, so a flag left over from an interrupt restart must
    // not hide the end of a later call.
    m_suppressEndedUntilRestartConnecting = false;
    m_taskPending = false;
    m_micOff = false;
    cancelBloomTask();
    clearBloomText();
    m_ui.setTaskState(false, false);
    setVoiceState(std::nullopt, std::nullopt);
    co_await m_manager.stop();
    if (!self)
        co_return;
    // m_enabled is false at this point, so launchVoiceProcess starts the process anew even when
    // the inputs have not changed.
    const bool completed = co_await reconcile();
    if (!self)
        co_return;
    if (!completed)
        startRetryingReconcile();
    m_restartingZop = false;
}

QCoro::Task<> ZopController::tearDownVoice()
{
    // Nothing is running then, so a repeated reconcile with voice switched off costs nothing.
    if (!m_enabled)
        co_return;
    const QPointer<ZopController> self(this);
    // Comes before the wait below, so that requests to start a call and a second teardown are
    // turned away while the process is stopping.
    setEnabled(false);
    m_suppressEndedUntilRestartConnecting = false;
    withdrawNotice(micSilentNoticeID);
    m_currentInputs.reset();
    m_currentDevicesKnown = false;
    m_currentAEC.reset();
    m_ui.setBoundAgent(std::nullopt);
    if (m_dtMonitor)
        m_dtMonitor->stop();
    stopEventLoop();
    m_control.reset();
    co_await m_manager.stop();
    if (!self)
        co_return;
    m_taskPending = false;
    m_micOff = false;
    cancelBloomTask();
    m_ui.setTaskState(false, false);
    clearBloomText();
    // Both surfaces are cleared whichever is in use, without the choice that setVoiceState makes.
    if (m_island)
        m_island->clearZopVoice();
    if (m_hud.isShown())
        m_hud.hide();
    m_currentVoiceState.reset();
    setCallState(CallToggleState::idle);
}

QCoro::Task<> ZopController::pauseVoice(QString reason)
{
    qCWarning(lcZopLaunch).noquote() << "[ZopController] pausing voice: " + reason;
    const QPointer<ZopController> self(this);
    // Dropping the pending start keeps a later launch from calling by itself, and the zeroed
    // counts give that launch its full allowance of failures. The reason already holds the count
    // as text, so the reset does not change the message.
    m_pendingStartContext.reset();
    m_retryStartAfterAudioTimeout = false;
    m_audioStartTimeoutRetries = 0;
    m_consecutiveAudioTimeoutExits = 0;
    m_consecutiveQuickExits = 0;
    co_await tearDownVoice();
    if (self)
        showVoicePausedNotice();
}

// --- Exit policy ---------------------------------------------------------------

void ZopController::handleProcessExited(const QVariantMap &userInfo)
{
    std::optional<int> status;
    const QVariant value = userInfo.value(QStringLiteral("status"));
    // A missing or differently typed status stays empty. Empty is not equal to the audio timeout
    // status, so such an exit is judged by its timing alone.
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        status = value.toInt();
    applyExitPolicy(status);
}

// Sorts exits into three kinds: an audio start timeout switches the AEC and restarts, a quick exit
// counts towards a pause, and a later exit just restarts. Either kind of failure pauses voice at
// its own limit instead of restarting without end.
QCoro::Task<> ZopController::applyExitPolicy(std::optional<int> status)
{
    if (status == audioStartTimeoutStatus) {
        ++m_consecutiveAudioTimeoutExits;
        if (m_consecutiveAudioTimeoutExits >= audioTimeoutsBeforePause) {
            co_await pauseVoice(QStringLiteral("audio start timed out %1× in a row; audio device "
                                               "appears unavailable")
                                        .arg(m_consecutiveAudioTimeoutExits));
            co_return;
        }
        // Only a start still under way with its context kept is worth repeating. This must be
        // decided before restartZop, which sets the state to idle; the context and flag survive it
        // and are picked up by retryPendingStartIfNeeded.
        if (m_callState == CallToggleState::starting && m_pendingStartContext
            && m_audioStartTimeoutRetries < maxStartRetries) {
            ++m_audioStartTimeoutRetries;
            m_retryStartAfterAudioTimeout = true;
        } else {
            m_pendingStartContext.reset();
            m_retryStartAfterAudioTimeout = false;
            m_audioStartTimeoutRetries = 0;
        }
        QString failing;
        // Finds the AEC that has just failed: the one launched with, else the ZOP_AEC variable,
        // else vpio.
        if (m_currentAEC && !m_currentAEC->isEmpty())
            failing = *m_currentAEC;
        else if (qEnvironmentVariableIsSet("ZOP_AEC"))
            failing = qEnvironmentVariable("ZOP_AEC");
        else
            failing = QStringLiteral("vpio");
        // Switches to the other side: vpio gives gate, gate gives vpio, and any other value gives
        // gate. Set before the restart, whose reconcile chooses the AEC again.
        m_forcedAEC = failing == u"gate" ? QStringLiteral("vpio") : QStringLiteral("gate");
        qCWarning(lcZopLaunch).noquote()
                << QStringLiteral("[ZopController] %1 audio start timed out; trying %2 AEC for "
                                  "this app session")
                           .arg(failing, *m_forcedAEC);
        co_await restartZop(failing + QStringLiteral(" audio start timeout"));
        co_return;
    }
    // Without a recorded launch the exit is not quick. The count rises only for exits inside the
    // window, and one that comes later sets it back to zero, so only an unbroken run leads to the
    // pause.
    const bool quick =
            m_lastZopLaunchAtMs && m_clock.monotonicMs() - *m_lastZopLaunchAtMs < quickExitWindowMs;
    if (quick) {
        ++m_consecutiveQuickExits;
        if (m_consecutiveQuickExits >= quickExitsBeforePause) {
            co_await pauseVoice(QStringLiteral("engine exited %1× within %2s of launch; the voice "
                                               "engine appears unable to start")
                                        .arg(m_consecutiveQuickExits)
                                        .arg(quickExitWindowMs / 1000));
            co_return;
        }
    } else {
        m_consecutiveQuickExits = 0;
    }
    co_await restartZop(QStringLiteral("process exited"));
}

} // namespace vantor::voice

#include "ZopControllerProcess.moc"
