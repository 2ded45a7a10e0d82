/*
 * Decides when a recording ends and runs the countdown before a detected meeting is stopped. The
 * reducer holds the phase and answers each event with a list of actions, without timers or
 * callbacks of its own. The coordinator feeds it audio process snapshots and clock times, and
 * apply() carries out the actions as a grace countdown or a call to the owner. When a countdown
 * runs out, it goes back through the reducer, which confirms the stop by token and deadline. A
 * stopping phase lasts until reset() or the next recording start.
 */
#include "meeting/control/MeetingLifecycle.h"

#include <cmath>

namespace vantor::meeting {

using Kind = MeetingLifecyclePhase::Kind;

QString wireString(MeetingStopReason reason)
{
    switch (reason) {
    case MeetingStopReason::explicitStop:
        return QStringLiteral("explicit");
    case MeetingStopReason::detectedApplicationEnded:
        return QStringLiteral("detectedApplicationEnded");
    case MeetingStopReason::sleep:
        return QStringLiteral("sleep");
    }
    // Reached only by a value outside the enum, which then reads as an explicit stop.
    return QStringLiteral("explicit");
}

// ---- The reducer.

MeetingLifecycleReducer::MeetingLifecycleReducer(double graceSeconds)
    : m_graceSeconds(graceSeconds)
{
}

void MeetingLifecycleReducer::enter(MeetingLifecyclePhase phase)
{
    // Each entered phase gets a new number, which makes the token of an earlier grace period
    // stale.
    ++m_generation;
    m_phase = std::move(phase);
}

void MeetingLifecycleReducer::start(const MeetingStartOrigin &origin)
{
    enter(MeetingLifecyclePhase::recording(origin));
}

MeetingLifecycleReducer::Actions
MeetingLifecycleReducer::applicationActivityChanged(bool active, const QDateTime &at)
{
    // Only a recording with a detected origin reacts to its application going quiet. Once in
    // grace, further inactive reports fall through to the empty answer, so they do not push the
    // deadline back.
    if (m_phase.kind == Kind::recording && !m_phase.origin.isManual() && !active) {
        const QDateTime deadline = at.addMSecs(qint64(std::llround(m_graceSeconds * 1000)));
        // enter() raises the generation by one, so the token is given that number in advance: at
        // generation 4 the token is 5, and so is the generation once grace has begun. If the
        // application returns (6) and goes quiet again (7), token 5 no longer matches.
        const MeetingGraceToken token {m_generation + 1};
        enter(MeetingLifecyclePhase::endingGrace(m_phase.origin, deadline, token));
        return {MeetingLifecycleAction::scheduleGrace(deadline, token)};
    }
    if (m_phase.kind == Kind::endingGrace && active) {
        enter(MeetingLifecyclePhase::recording(m_phase.origin));
        return {MeetingLifecycleAction::cancelGrace()};
    }
    return {};
}

MeetingLifecycleReducer::Actions MeetingLifecycleReducer::graceExpired(MeetingGraceToken token,
                                                                       const QDateTime &now)
{
    if (m_phase.kind != Kind::endingGrace || token != m_phase.token || now < m_phase.deadline)
        return {};
    // Expiry leaves the generation: nothing that entered later can be stale.
    m_phase = MeetingLifecyclePhase::stopping(MeetingStopReason::detectedApplicationEnded);
    return {MeetingLifecycleAction::stop(MeetingStopReason::detectedApplicationEnded)};
}

MeetingLifecycleReducer::Actions MeetingLifecycleReducer::keepRecording()
{
    if (m_phase.kind != Kind::endingGrace)
        return {};
    // The origin becomes manual, so from here on the application's activity can no longer end this
    // recording.
    enter(MeetingLifecyclePhase::recording(MeetingStartOrigin::manual()));
    return {MeetingLifecycleAction::cancelGrace()};
}

// A request while idle or already stopping gives no action, so repeated requests lead to a single
// stop.
MeetingLifecycleReducer::Actions MeetingLifecycleReducer::requestStop(MeetingStopReason reason)
{
    switch (m_phase.kind) {
    case Kind::idle:
    case Kind::stopping:
        return {};
    case Kind::recording:
        enter(MeetingLifecyclePhase::stopping(reason));
        return {MeetingLifecycleAction::stop(reason)};
    case Kind::endingGrace:
        enter(MeetingLifecyclePhase::stopping(reason));
        return {MeetingLifecycleAction::cancelGrace(), MeetingLifecycleAction::stop(reason)};
    }
    return {};
}

void MeetingLifecycleReducer::reset()
{
    enter(MeetingLifecyclePhase::idle());
}

// ---- The coordinator.

// One grace countdown: its deadline and token, and whether it was cancelled.
struct MeetingLifecycleCoordinator::GraceTask
{
    QDateTime deadline;
    MeetingGraceToken token;
    // Tells a countdown step that is in the middle of a callback that it has been ended; at that
    // point there may be no pending wait to cancel.
    bool cancelled = false;
    platform::ScheduledCall wait;
};

namespace {

// Follows the observer's snapshots for as long as the stream runs. Holds the
// stream (and so the observer's side of it), never the coordinator.
QCoro::Task<> followMeetingSnapshots(
        QPointer<MeetingLifecycleCoordinator> coordinator,
        std::shared_ptr<AudioProcessSnapshotStream> stream,
        std::function<void(MeetingLifecycleCoordinator &, const AudioProcessSnapshot &)> handle)
{
    while (true) {
        QCoro::Task<std::optional<AudioProcessSnapshot>> next = stream->next();
        std::optional<AudioProcessSnapshot> snapshot = co_await std::move(next);
        // The coordinator may be destroyed during the wait, so it is checked again after each one.
        // An empty snapshot means the stream has ended.
        if (!snapshot || !coordinator)
            co_return;
        handle(*coordinator, *snapshot);
    }
}

} // namespace

MeetingLifecycleCoordinator &MeetingLifecycleCoordinator::shared()
{
    static auto *coordinator = new MeetingLifecycleCoordinator;
    return *coordinator;
}

MeetingLifecycleCoordinator::MeetingLifecycleCoordinator(QObject *parent)
    : QObject(parent)
{
}

MeetingLifecycleCoordinator::MeetingLifecycleCoordinator(
        std::shared_ptr<AudioProcessObserving> observer, Callbacks callbacks,
        platform::Clock *clock, double graceSeconds, QObject *parent)
    : QObject(parent)
    , reducer(graceSeconds)
    , m_observer(std::move(observer))
    , m_callbacks(std::move(callbacks))
    , m_clock(clock)
{
}

MeetingLifecycleCoordinator::~MeetingLifecycleCoordinator()
{
    if (m_grace) {
        m_grace->cancelled = true;
        m_grace->wait.cancel();
    }
    // The observation ends at its next wake-up.
    if (m_stream)
        m_stream->finish();
}

void MeetingLifecycleCoordinator::install(std::shared_ptr<AudioProcessObserving> observer,
                                          Callbacks callbacks, platform::Clock *clock)
{
    m_observer = std::move(observer);
    m_callbacks = std::move(callbacks);
    // A null clock keeps the one set before; with none set, clock() falls back to the system
    // clock.
    if (clock)
        m_clock = clock;
}

platform::Clock &MeetingLifecycleCoordinator::clock() const
{
    return m_clock ? *m_clock : platform::Clock::system();
}

void MeetingLifecycleCoordinator::start()
{
    if (!m_observer)
        return;
    m_observer->startObserving();
    // The observer is asked to start on every call, but its stream is followed only once; a second
    // follower would handle snapshots twice. Without an observer the flag stays unset, so a start
    // after install() still works.
    if (m_observing)
        return;
    m_observing = true;
    m_stream = m_observer->snapshots();
    // The returned task is dropped and the coroutine runs on by itself. The lambda captures
    // nothing and is handed the coordinator only after the check that it still exists.
    followMeetingSnapshots(
            this, m_stream,
            [](MeetingLifecycleCoordinator &self, const AudioProcessSnapshot &snapshot) {
                self.handleSnapshot(snapshot);
            });
}

void MeetingLifecycleCoordinator::handleSnapshot(const AudioProcessSnapshot &snapshot)
{
    // Runs before the phase is read, so a recording that the callback starts or ends already
    // counts for this same snapshot.
    if (m_callbacks.onSnapshot)
        m_callbacks.onSnapshot(snapshot);
    const MeetingLifecyclePhase &phase = reducer.phase();
    if ((phase.kind != Kind::recording && phase.kind != Kind::endingGrace)
        || phase.origin.isManual())
        return;
    const MeetingApplicationIdentity identity = *phase.origin.detected;
    apply(reducer.applicationActivityChanged(
            MeetingApplicationDetector::isFamilyActive(identity, snapshot), clock().now()));
}

void MeetingLifecycleCoordinator::recordingStarted(const MeetingStartOrigin &origin)
{
    reducer.start(origin);
    if (origin.isManual() || !m_observer)
        return;
    // The application may have gone quiet before the recording began. Checking the current
    // snapshot starts the grace period at once instead of waiting for the next change.
    apply(reducer.applicationActivityChanged(
            MeetingApplicationDetector::isFamilyActive(*origin.detected, m_observer->snapshot()),
            clock().now()));
}

void MeetingLifecycleCoordinator::apply(const QList<MeetingLifecycleAction> &actions)
{
    using ActionKind = MeetingLifecycleAction::Kind;
    for (const MeetingLifecycleAction &action : actions) {
        switch (action.kind) {
        case ActionKind::scheduleGrace: {
            cancelGraceTask();
            auto task = std::make_shared<GraceTask>();
            task->deadline = action.deadline;
            task->token = action.token;
            m_grace = task;
            // The first step runs right here, so the countdown is reported without a delay.
            runGraceStep(task);
            break;
        }
        case ActionKind::stop:
            // The countdown and its display are gone before the owner hears of the stop.
            cancelGraceTask();
            reportGrace(std::nullopt);
            if (m_callbacks.onStopRequested)
                m_callbacks.onStopRequested(action.reason);
            break;
        case ActionKind::cancelGrace:
            cancelGraceTask();
            reportGrace(std::nullopt);
            break;
        }
    }
}

void MeetingLifecycleCoordinator::reset()
{
    cancelGraceTask();
    reportGrace(std::nullopt);
    reducer.reset();
}

void MeetingLifecycleCoordinator::cancelGraceTask()
{
    if (!m_grace)
        return;
    // Both are needed: the flag stops a step that is now running, the cancel one that is still
    // waiting.
    m_grace->cancelled = true;
    m_grace->wait.cancel();
    m_grace.reset();
}

void MeetingLifecycleCoordinator::reportGrace(std::optional<int> seconds)
{
    if (m_callbacks.onGraceChanged)
        m_callbacks.onGraceChanged(seconds);
}

void MeetingLifecycleCoordinator::runGraceStep(std::shared_ptr<GraceTask> task)
{
    if (task->cancelled)
        return;
    // Measured against the deadline at each step, so late timers do not add up. With 2300 ms left
    // it reports 3 and waits 1000 ms, then 2 at 1300 ms, then 1 at 300 ms, where it waits just
    // those 300 ms.
    const qint64 remainingMs = clock().now().msecsTo(task->deadline);
    if (remainingMs > 0) {
        reportGrace(std::max(1, int(std::ceil(double(remainingMs) / 1000.0))));
        // A callback may have ended this countdown.
        if (task->cancelled)
            return;
        task->wait = clock().callAfter(std::min<qint64>(remainingMs, 1000), this,
                                       [this, task] { runGraceStep(task); });
        return;
    }
    // This task ends here; it is not cancelled.
    if (m_grace == task)
        m_grace.reset();
    // This callback may itself change the phase, for example by keeping the recording;
    // graceExpired() then finds no matching grace period and returns no stop.
    reportGrace(std::nullopt);
    apply(reducer.graceExpired(task->token, clock().now()));
}

} // namespace vantor::meeting
