/*
 * Runs a meeting's microphone and system audio routes and rebinds them when their devices change.
 * start() brings the routes up, records their devices and installs one handler for route and
 * default device changes. That handler may fire on any thread; it posts to the engine's thread,
 * where scheduleRouteCheck() queues routeCheck() in the route gate. stop() marks the engine
 * inactive first and then sends its own work through the same gate. The state lock guards the
 * route state and is not held across a co_await.
 */
#include "meeting/capture/MeetingCaptureEngine.h"

#include "meeting/recording/ErrorText.h"
#include "platform/AudioDevices.h"
#include "platform/Defaults.h"
#include "platform/Log.h"

VANTOR_DEFINE_LOG(lcMeetingCapture, "meeting")

namespace vantor::meeting {

bool MeetingCaptureEngine::systemCaptureDisabled(const platform::Defaults &defaults)
{
    return defaults.boolValue(QString::fromLatin1(disableSystemCaptureKey), false);
}

MeetingCaptureEngine::MeetingCaptureEngine(std::shared_ptr<AudioStreamSource> mic,
                                           std::shared_ptr<AudioStreamSource> system,
                                           std::function<bool()> systemCaptureDisabled,
                                           platform::AudioDeviceService *configurationChanges,
                                           QObject *parent)
    : QObject(parent)
    , m_mic(std::move(mic))
    , m_system(std::move(system))
    , m_systemCaptureDisabled(std::move(systemCaptureDisabled))
    , m_configurationChanges(configurationChanges)
    , m_routeActivities(new MeetingRouteActivityStream(routeActivityLimit, this))
    , m_routeGate(new MeetingRouteOperationGate(this))
    , m_anchor(std::make_shared<Anchor>())
{
    // Handlers reach the engine through the anchor instead of a plain pointer, which could dangle
    // on another thread.
    m_anchor->engine = this;
}

MeetingCaptureEngine::~MeetingCaptureEngine()
{
    // Waits for a handler that is just posting to the engine. Later handlers find null, and Qt
    // drops calls already posted when the QObject is destroyed.
    std::lock_guard guard(m_anchor->lock);
    m_anchor->engine = nullptr;
}

QCoro::Task<> MeetingCaptureEngine::start()
{
    // An empty function counts as not disabled.
    const bool disabled = m_systemCaptureDisabled && m_systemCaptureDisabled();
    if (!disabled) {
        QCoro::Task<> starting = m_system->start();
        co_await std::move(starting);
    } else {
        qCInfo(lcMeetingCapture).noquote()
                << platform::LogLine(QStringLiteral("meeting"),
                                     QStringLiteral("system tap DISABLED via "
                                                    "VantorMeetingDisableSystap (mic-only "
                                                    "diagnostic)"));
    }
    QCoro::Task<> starting = m_mic->start();
    co_await std::move(starting);

    // These devices are the baseline that routeCheck() compares with.
    const AudioCaptureRoute microphone = m_mic->currentRoute();
    const AudioCaptureRoute systemAudio = m_system->currentRoute();
    {
        std::lock_guard guard(m_stateLock);
        m_routeState.active = true;
        m_routeState.stopped = false;
        m_routeState.systemCaptureEnabled = !disabled;
        m_routeState.microphone = microphone;
        m_routeState.systemAudio = systemAudio;
        m_routeState.unavailableSources.clear();
        // Listed as unavailable from the start, so with system capture off a successful microphone
        // switch still ends as degraded, not continued.
        if (disabled)
            m_routeState.unavailableSources.insert(TrackSource::system);
    }

    // Installed once the state is active, since routeCheck() ignores changes before that.
    const std::function<void()> handler = makeRouteChangeHandler();
    m_mic->setRouteChangeHandler(handler);
    m_system->setRouteChangeHandler(handler);
    // A second start must not leave the first observer behind.
    QObject::disconnect(m_configObserver);
    if (m_configurationChanges)
        m_configObserver = connect(m_configurationChanges.data(),
                                   &platform::AudioDeviceService::defaultDevicesChanged, this,
                                   [handler] { handler(); });
}

std::function<void()> MeetingCaptureEngine::makeRouteChangeHandler() const
{
    // The anchor's lock is held from reading the pointer until the call is posted, so the engine
    // cannot be destroyed in between. The queued call returns at once and does no route work on
    // the caller's thread.
    return [anchor = std::weak_ptr<Anchor>(m_anchor)] {
        const std::shared_ptr<Anchor> strong = anchor.lock();
        if (!strong)
            return;
        std::lock_guard guard(strong->lock);
        if (MeetingCaptureEngine *engine = strong->engine)
            QMetaObject::invokeMethod(
                    engine, [engine] { engine->scheduleRouteCheck(); }, Qt::QueuedConnection);
    };
}

// The engine goes in as a parameter because a coroutine copies its parameters into its frame. A
// capture would live in the temporary lambda and dangle after the first suspension. The QPointer
// is tested again inside the operation, as the engine may go while the check waits in the gate.
void MeetingCaptureEngine::scheduleRouteCheck()
{
    // An unstructured task: it runs to its end without anyone waiting.
    [](QPointer<MeetingCaptureEngine> engine) -> QCoro::Task<> {
        if (!engine)
            co_return;
        // Tasks and operations are stored before they are awaited: GCC 12
        // mishandles temporaries inside a co_await expression.
        MeetingRouteOperationGate::Operation check = [engine]() -> QCoro::Task<> {
            if (!engine)
                co_return;
            QCoro::Task<> checking = engine->routeCheck();
            co_await std::move(checking);
        };
        // Nobody awaits this task, so a failed check has to be logged here.
        try {
            QCoro::Task<> queued = engine->m_routeGate->run(std::move(check));
            co_await std::move(queued);
        } catch (const std::exception &e) {
            qCWarning(lcMeetingCapture).noquote()
                    << platform::LogLine(QStringLiteral("meeting"),
                                         QStringLiteral("route check failed"))
                               .kv(u"error", describeError(e));
        }
    }(this);
}

// Records the outcome of the latest rebind: a success clears an earlier failure of that source.
void MeetingCaptureEngine::markAvailability(TrackSource source, bool available)
{
    std::lock_guard guard(m_stateLock);
    if (available)
        m_routeState.unavailableSources.remove(source);
    else
        m_routeState.unavailableSources.insert(source);
}

// Compares the current devices with the stored ones and rebinds the routes whose id differs.
// Without a difference it refreshes the active routes, which also covers several notifications for
// one switch: the first check rebinds, the next ones find the ids already stored.
QCoro::Task<> MeetingCaptureEngine::routeCheck()
{
    const AudioCaptureRoute microphone = m_mic->currentRoute();
    const AudioCaptureRoute systemAudio = m_system->currentRoute();

    std::optional<MeetingAudioRouteTransition> transition;
    bool active = false;
    bool systemCaptureEnabled = false;
    {
        std::lock_guard guard(m_stateLock);
        RouteState &state = m_routeState;
        active = state.active;
        systemCaptureEnabled = state.systemCaptureEnabled;
        if (state.active) {
            // Only the ids count: a device that only changes its name is
            // still the same device.
            QList<TrackSource> changed;
            if (state.systemCaptureEnabled && systemAudio.uid != state.systemAudio.uid)
                changed.append(TrackSource::system);
            if (microphone.uid != state.microphone.uid)
                changed.append(TrackSource::mic);
            // Stored before the rebind and kept even if that fails, so a later check with the same
            // ids refreshes the route and does not restart it.
            state.microphone = microphone;
            state.systemAudio = systemAudio;
            if (!changed.isEmpty())
                transition = MeetingAudioRouteTransition {microphone, systemAudio, changed};
        }
    }

    if (!transition) {
        if (active) {
            m_mic->refresh();
            if (systemCaptureEnabled)
                m_system->refresh();
        }
        co_return;
    }

    qCInfo(lcMeetingCapture).noquote()
            << platform::LogLine(QStringLiteral("meeting"), QStringLiteral("audio route changed"))
                       .kv(u"system", transition->changedSources.contains(TrackSource::system))
                       .kv(u"mic", transition->changedSources.contains(TrackSource::mic));
    // Opens the episode before any rebind begins. A continued or degraded activity closes it
    // below, unless the engine stops or goes first.
    m_routeActivities->yield(MeetingAudioRouteActivity::switching(*transition));

    // The engine may go while a rebind runs: the rebind keeps its route.
    const QPointer<MeetingCaptureEngine> self(this);
    const auto rebind = [self](TrackSource source, std::shared_ptr<AudioStreamSource> route,
                               const char *failureLine) -> QCoro::Task<> {
        // The exception is kept as a value and does not leave the lambda, so a failed system
        // rebind still lets the microphone have its turn.
        std::exception_ptr error;
        try {
            QCoro::Task<> restarting = route->restart();
            co_await std::move(restarting);
        } catch (...) {
            error = std::current_exception();
        }
        if (error)
            qCWarning(lcMeetingCapture).noquote()
                    << QString::fromLatin1(failureLine) + errorText(error);
        if (self)
            self->markAvailability(source, !error);
    };
    // Uses the engine directly, so after a co_await it may be called only once self has been
    // tested.
    const auto isActive = [this] {
        std::lock_guard guard(m_stateLock);
        return m_routeState.active;
    };

    if (transition->changedSources.contains(TrackSource::system)) {
        QCoro::Task<> rebinding =
                rebind(TrackSource::system, m_system, "meeting: system route restart failed: ");
        co_await std::move(rebinding);
        if (!self)
            co_return;
    }
    // Asked again because stop() can mark the engine inactive while the system route rebinds; the
    // microphone is then left alone.
    if (isActive() && transition->changedSources.contains(TrackSource::mic)) {
        QCoro::Task<> rebinding =
                rebind(TrackSource::mic, m_mic, "meeting: microphone route restart failed: ");
        co_await std::move(rebinding);
        if (!self)
            co_return;
    }

    QSet<TrackSource> unavailable;
    {
        std::lock_guard guard(m_stateLock);
        // Stopped meanwhile: the episode ends without a last word.
        if (!m_routeState.active)
            co_return;
        // Includes sources that failed in earlier episodes: if system failed before and the
        // microphone now switches well, the result is degraded with system listed.
        unavailable = m_routeState.unavailableSources;
    }
    m_routeActivities->yield(
            unavailable.isEmpty()
                    ? MeetingAudioRouteActivity::continued(*transition)
                    : MeetingAudioRouteActivity::degraded(*transition, std::move(unavailable)));
}

QCoro::Task<> MeetingCaptureEngine::stop()
{
    {
        std::lock_guard guard(m_stateLock);
        // A repeated stop returns here at once, without waiting for the first to finish. start()
        // clears the flag again.
        if (m_routeState.stopped)
            co_return;
        m_routeState.active = false;
        m_routeState.stopped = true;
    }
    // Cleared before the stop is queued, so the routes no longer call for new checks.
    m_mic->setRouteChangeHandler({});
    m_system->setRouteChangeHandler({});
    QObject::disconnect(m_configObserver);
    m_configObserver = {};

    // After every route check queued before: those find the engine inactive.
    const std::shared_ptr<AudioStreamSource> mic = m_mic;
    const std::shared_ptr<AudioStreamSource> system = m_system;
    // Owns both routes, so they are stopped even if the engine is gone when its turn comes. Going
    // through the gate keeps a running rebind from binding a route again after its stop.
    MeetingRouteOperationGate::Operation stopRoutes = [mic, system]() -> QCoro::Task<> {
        mic->stop();
        system->stop();
        co_return;
    };
    // The engine may go while its stop waits in the gate's queue.
    const QPointer<MeetingCaptureEngine> self(this);
    QCoro::Task<> stopping = m_routeGate->run(std::move(stopRoutes));
    co_await std::move(stopping);
    // The activity stream finishes last, once both routes have stopped.
    if (self)
        m_routeActivities->finish();
}

} // namespace vantor::meeting
