/*
 * Keeps the client's picture of a computer-use lease in step with the engine, and derives the
 * heartbeat, preview, risk confirmation and pointer highlights from it. rebind starts a new
 * binding generation, refreshCapabilities then reads capabilities and a first activity snapshot,
 * and handleEngineEvent applies later events on top of that snapshot. After each such change the
 * sync methods compare the activity store with what is running and start, keep or stop it. Work
 * that waits on the client holds a QPointer and the generation it began with, and gives up when
 * either no longer matches. Failures meet in dropConnectionSnapshot, after which the next activity
 * event has to fetch a fresh snapshot. Control commands run beside this, one at a time, and are
 * checked against the store again when their answer arrives.
 */
#include "computeruse/runtime/ComputerUseControlRuntime.h"

#include "computeruse/runtime/ComputerUsePointerHighlighter.h"
#include "engine/client/ComputerUseRuntimeClient.h"
#include "engine/computeruse/ComputerUseControl.h"
#include "engine/computeruse/ComputerUseRiskConfirmationViewModel.h"
#include "engine/records/DaemonStatus.h"
#include "platform/ApplicationActivation.h"
#include "platform/Log.h"

#include <QPointer>
#include <QTimeZone>
#include <QUuid>

VANTOR_DEFINE_LOG(lcComputerUseRuntime, "computeruse.runtime")

namespace vantor {

namespace {

// Fills in the hooks the caller left empty, so the rest of the class can call them without testing
// them first.
ComputerUseControlRuntime::Hooks withDefaults(ComputerUseControlRuntime::Hooks hooks)
{
    if (!hooks.activateTargetBundle)
        hooks.activateTargetBundle = [](const QString &id) { platform::activateApplication(id); };
    if (!hooks.highlightAuthoritative)
        hooks.highlightAuthoritative = [](const ComputerUseActivity &activity,
                                          const ComputerUseTopologyState &topology) {
            ComputerUsePointerHighlighter::shared().highlightAuthoritative(activity, topology);
        };
    if (!hooks.resetHighlights)
        hooks.resetHighlights = [] { ComputerUsePointerHighlighter::shared().reset(); };
    // The clock must be settled before now, because the default now captures it. A caller who
    // gives only a clock gets matching timestamps from it; one who gives only now still has the
    // loops sleep on the system clock.
    if (!hooks.clock)
        hooks.clock = &platform::Clock::system();
    if (!hooks.now)
        hooks.now = [clock = hooks.clock] { return clock->now(); };
    return hooks;
}

void logFailure(const char *what, const std::exception &error)
{
    qCInfo(lcComputerUseRuntime).noquote()
            << platform::LogLine(QStringLiteral("computeruse"), QString::fromLatin1(what))
                       .kv(u"error", describeError(error))
                       .text();
}

// The activity route's word that the snapshot's lease ended or is unknown.
bool isEndedLease(const std::exception &error)
{
    // The cast is on a pointer, so an error of another type gives null, and false here, instead of
    // throwing.
    const auto *wire = dynamic_cast<const ComputerUseControlWireError *>(&error);
    return wire && wire->kind() == ComputerUseControlWireError::Kind::InvalidSnapshotState;
}

// Paused counts as well as Active: a paused lease keeps its heartbeat and its preview.
bool runsLeaseWork(const ComputerUseActivity &activity)
{
    return activity.leaseState == ComputerUseLeaseState::Case::Active
            || activity.leaseState == ComputerUseLeaseState::Case::Paused;
}

// A lease that is stopping (the person stopped it, or the engine winds it
// down) or over asks nothing more: a risk marker its activity still carries
// is no decision left to make.
bool asksNoDecision(const ComputerUseActivity &activity)
{
    return activity.leaseState == ComputerUseLeaseState::Case::Stopping
            || activity.leaseState == ComputerUseLeaseState::Case::Terminal;
}

// An activity without an execution lane counts as foreground, so no preview is polled for it.
bool isBackgroundLane(const ComputerUseActivity &activity)
{
    return activity.executionLane
            && (*activity.executionLane == ComputerUseExecutionLane::Case::BackgroundSemantic
                || *activity.executionLane == ComputerUseExecutionLane::Case::BackgroundKeyboard);
}

// The activity only while the store presents it as active. A degraded presentation gives nothing
// here even if it still carries an activity, which is what keeps heartbeat, preview and risk
// prompts from running on stale data; currentActivity is the looser form.
std::optional<ComputerUseActivity> activeActivity(const ComputerUseActivityStore &store)
{
    ComputerUseActivityPresentation presentation = store.presentation();
    if (presentation.kind != ComputerUseActivityPresentation::Case::active)
        return std::nullopt;
    return std::move(presentation.activity);
}

// Counts a running loop for as long as its coroutine lives.
struct LoopCount
{
    // The count is a member of the owner, and a coroutine can outlive the runtime. The QPointer
    // tells the destructor whether the address may still be written.
    QPointer<ComputerUseControlRuntime> owner;
    int *count;
    LoopCount(QPointer<ComputerUseControlRuntime> o, int *c)
        : owner(std::move(o))
        , count(c)
    {
        // Written without a check, so the owner must be alive at construction; both loops test
        // self just before they create this.
        ++*count;
    }
    ~LoopCount()
    {
        if (owner)
            --*count;
    }
};

} // namespace

// Empty hooks are filled by withDefaults in the constructor this one delegates to.
ComputerUseControlRuntime::ComputerUseControlRuntime(
        std::shared_ptr<ComputerUseRuntimeClient> client, QObject *parent)
    : ComputerUseControlRuntime(std::move(client), Hooks {}, parent)
{
}

ComputerUseControlRuntime::ComputerUseControlRuntime(
        std::shared_ptr<ComputerUseRuntimeClient> client, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
    , m_hooks(withDefaults(std::move(hooks)))
{
    // The store checks risk markers against the runtime's clock, as the
    // confirmations do.
    m_activityStore = new ComputerUseActivityStore(m_hooks.now, this);
}

// Cancels the four tasks that may be waiting on a client call or a sleep. Each member is emptied
// before its cancel, so whatever runs in answer finds no task left there.
ComputerUseControlRuntime::~ComputerUseControlRuntime()
{
    // The loops and the command still waiting end from the event loop, each
    // at its next check of the runtime, instead of waiting for ever on a
    // clock or an answer that may not come: a coroutine never resumed is
    // never freed.
    for (ComputerUseTask *task :
         {&m_controlTask, &m_heartbeatTask, &m_previewTask, &m_riskExpiryTask})
        if (const ComputerUseTask held = std::exchange(*task, {}))
            held->cancel();
}

// Counts within the retained history only: record drops the oldest entry beyond maxRecordedCalls,
// so this is not a total for the runtime's lifetime.
int ComputerUseControlRuntime::count(Call call) const
{
    return int(std::count_if(m_calls.cbegin(), m_calls.cend(),
                             [call](const RecordedCall &c) { return c.call == call; }));
}

// ---- Binding

quint64 ComputerUseControlRuntime::rebind()
{
    // Raised before anything is stopped, so a coroutine of the earlier binding that wakes up
    // during or after the reset fails its isCurrent check. The new value is returned because
    // refreshCapabilities must be given it; with another it ends at once.
    ++m_bindingGeneration;
    cancelControl(false);
    stopHeartbeat();
    setHasSeenAuthoritativeActivityEvent(false);
    setAllowsLegacyRawToolStatus(false);
    m_hasCurrentConnectionSnapshot = false;
    // The former engine's capabilities say nothing about the next one. Until refreshCapabilities
    // has its answer, the control capability counts as absent.
    setCapabilities(false, false, false, false);
    // A new binding starts with the full number of re-probes and no waiting time left over from
    // the last.
    m_capabilityProbeAttempts = 0;
    m_lastCapabilityProbeAt.reset();
    if (m_controlErrorMessage) {
        m_controlErrorMessage.reset();
        Q_EMIT controlStateChanged();
    }
    clearRiskConfirmation();
    stopPreview();
    m_activityStore->resetForNewDaemon();
    // A fresh state, where tearDown and a screen change only invalidate the one they have.
    setTopologyState(ComputerUseTopologyState());
    m_hooks.resetHighlights();
    record(Call::rebind, m_bindingGeneration);
    return m_bindingGeneration;
}

// Runs the start of a binding in order: capabilities, activity snapshot, risk confirmation,
// heartbeat, preview, topology. Each step relies on what the one before it stored, and after each
// wait the runtime and the generation are checked before a member is touched.
QCoro::Task<> ComputerUseControlRuntime::refreshCapabilities(quint64 generation)
{
    record(Call::refreshCapabilities, generation);
    if (!isCurrent(generation) || !m_client)
        co_return;
    QPointer<ComputerUseControlRuntime> self(this);
    // The local copy keeps the client alive through the waits even if the runtime is destroyed
    // meanwhile.
    std::shared_ptr<ComputerUseRuntimeClient> client = m_client;

    std::optional<DaemonStatus> status;
    try {
        QCoro::Task<DaemonStatus> probe = client->status();
        status = co_await std::move(probe);
    } catch (const std::exception &error) {
        logFailure("capability probe failed", error);
    }
    // Checked before the result is looked at: an answer or an error of an earlier binding must not
    // change the present one.
    if (!self || !isCurrent(generation))
        co_return;
    // The probe failed, so nothing is known about the engine. The legacy highlights stay off,
    // since only a status that lacks the control capability turns them on.
    if (!status) {
        setAllowsLegacyRawToolStatus(false);
        dropConnectionSnapshot(generation);
        co_return;
    }
    setCapabilitiesFrom(*status);

    if (!m_hasControlCapability) {
        // The engine sends no authoritative activity: raw tool-status events
        // drive the pointer highlights.
        setAllowsLegacyRawToolStatus(true);
        if (m_hasTopologyCapability) {
            QCoro::Task<> topology = refreshTopology(generation);
            co_await std::move(topology);
        }
        co_return;
    }

    std::optional<ComputerUseActivitySnapshot> snapshot;
    bool endedLease = false;
    try {
        QCoro::Task<ComputerUseActivitySnapshot> fetch =
                client->computerUseActivity(QDateTime::currentDateTimeUtc());
        snapshot = co_await std::move(fetch);
    } catch (const std::exception &error) {
        logFailure("activity snapshot failed", error);
        endedLease = isEndedLease(error);
    }
    if (!self || !isCurrent(generation))
        co_return;
    // An ended lease is told apart from other errors because the two leave the store differently:
    // reset to empty, or marked degraded.
    if (!snapshot) {
        if (endedLease) {
            // Not a fault of the connection: there is simply nothing to follow.
            clearEndedLease();
            QCoro::Task<> topology = refreshTopology(generation);
            co_await std::move(topology);
        } else {
            setAllowsLegacyRawToolStatus(false);
            dropConnectionSnapshot(generation);
        }
        co_return;
    }
    // The store could not use the snapshot, so it is treated like a failed fetch and nothing is
    // derived from it.
    if (m_activityStore->applySnapshot(*snapshot).kind
        == ComputerUseActivityStoreUpdate::Case::degraded) {
        dropConnectionSnapshot(generation);
        co_return;
    }
    // Must be set before syncRiskConfirmation, which shows nothing while this is false.
    m_hasCurrentConnectionSnapshot = true;
    syncRiskConfirmation();
    // syncRiskConfirmation drops the snapshot again when the risk marker is invalid or its target
    // has no name. No heartbeat may follow then.
    if (!m_hasCurrentConnectionSnapshot)
        co_return;
    QCoro::Task<> heartbeat = syncHeartbeat(generation);
    co_await std::move(heartbeat);
    if (!self || !isCurrent(generation))
        co_return;
    // Comes after the first heartbeat has been answered: a failed one drops the snapshot and marks
    // the store degraded before the activity is read here.
    syncPreview(generation, activeActivity(*m_activityStore));
    QCoro::Task<> topology = refreshTopology(generation);
    co_await std::move(topology);
}

// Asks for the capabilities again when activity arrives from an engine that did not report the
// control capability. A count and a minimum interval limit it, so a stream of events does not
// become a stream of status calls.
QCoro::Task<> ComputerUseControlRuntime::reprobeCapabilities(quint64 generation)
{
    record(Call::reprobeCapabilities, generation);
    if (m_capabilityProbeAttempts >= capabilityProbeMaxAttempts || !m_client)
        co_return;
    const QDateTime now = m_hooks.now();
    // The interval is in seconds. If it were 2, a call 1500 ms after the last probe would return
    // here and one after 2000 ms would go on. The skipped call does not use up an attempt.
    if (m_lastCapabilityProbeAt
        && m_lastCapabilityProbeAt->msecsTo(now) < qint64(capabilityProbeMinInterval * 1000))
        co_return;
    // Booked before the wait, so a second event that arrives while the probe is still under way is
    // held back by the interval.
    m_lastCapabilityProbeAt = now;
    ++m_capabilityProbeAttempts;

    QPointer<ComputerUseControlRuntime> self(this);
    std::shared_ptr<ComputerUseRuntimeClient> client = m_client;
    std::optional<DaemonStatus> status;
    try {
        QCoro::Task<DaemonStatus> probe = client->status();
        status = co_await std::move(probe);
    } catch (const std::exception &error) {
        logFailure("capability re-probe failed", error);
    }
    // A failed probe leaves the capabilities as they were and its attempt spent.
    if (!status || !self || !isCurrent(generation))
        co_return;
    setCapabilitiesFrom(*status);
    // Success gives the attempts back; a status that still lacks the capability does not.
    if (m_hasControlCapability) {
        m_capabilityProbeAttempts = 0;
        m_lastCapabilityProbeAt.reset();
    }
}

// Takes the event by value because it is read after several waits. An activity event needs the
// control capability and a current snapshot first, and each is obtained here if it is missing;
// only then does the event reach the store.
QCoro::Task<> ComputerUseControlRuntime::handleEngineEvent(DaemonEvent event)
{
    record(Call::handleEngineEvent, m_bindingGeneration);
    const DaemonEvent::Kind kind = event.kind();
    // An unreadable activity event still proves that the engine sends authoritative activity, so
    // it ends the legacy highlights. What the snapshot says can no longer be relied on and is
    // dropped.
    if (kind == DaemonEvent::Kind::ComputerUseActivityInvalid) {
        setHasSeenAuthoritativeActivityEvent(true);
        setAllowsLegacyRawToolStatus(false);
        clearRiskConfirmation();
        dropConnectionSnapshot(m_bindingGeneration);
        co_return;
    }
    if (kind != DaemonEvent::Kind::ComputerUseActivity)
        co_return;
    // Authoritative activity ends the legacy highlights for this binding.
    setHasSeenAuthoritativeActivityEvent(true);
    setAllowsLegacyRawToolStatus(false);
    const quint64 generation = m_bindingGeneration;
    // The status may have been read before the engine offered the capability, or the probe may
    // have failed, so the event's arrival is reason to ask once more.
    if (!m_hasControlCapability) {
        QPointer<ComputerUseControlRuntime> self(this);
        QCoro::Task<> probe = reprobeCapabilities(generation);
        co_await std::move(probe);
        if (!self || !isCurrent(generation))
            co_return;
        if (!m_hasControlCapability) {
            dropConnectionSnapshot(generation);
            co_return;
        }
    }
    QPointer<ComputerUseControlRuntime> self(this);
    // The store needs a base to apply the event to. If the fetched snapshot already covers this
    // event, the store reports a duplicate and the handler ends there, with the snapshot's own
    // effects in place.
    if (!m_hasCurrentConnectionSnapshot) {
        QCoro::Task<> fetch = fetchActivitySnapshot(generation);
        co_await std::move(fetch);
        if (!self || !isCurrent(generation) || !m_hasCurrentConnectionSnapshot)
            co_return;
    }
    const ComputerUseActivityStoreUpdate update =
            m_activityStore->applyEvent(event.as<DaemonEvent::ComputerUseActivity>()->event);
    switch (update.kind) {
    case ComputerUseActivityStoreUpdate::Case::ignoredDuplicateOrOlder:
        co_return;
    // The event does not fit the stored state. Lease work stops first so that nothing runs on the
    // old activity during the fetch, which starts it again if the lease goes on.
    case ComputerUseActivityStoreUpdate::Case::degraded: {
        endLeaseWork();
        QCoro::Task<> fetch = fetchActivitySnapshot(generation);
        co_await std::move(fetch);
        co_return;
    }
    case ComputerUseActivityStoreUpdate::Case::applied:
        break;
    }
    // The event was applied and says there is no activity any more. The snapshot stays current, so
    // the next event needs no new fetch.
    if (update.isClear()) {
        endLeaseWork();
        co_return;
    }
    syncRiskConfirmation();
    // The sync just above may have dropped the snapshot over a bad marker, and a heartbeat must
    // not start then.
    if (m_hasCurrentConnectionSnapshot) {
        QCoro::Task<> heartbeat = syncHeartbeat(generation);
        co_await std::move(heartbeat);
        if (!self || !isCurrent(generation))
            co_return;
    }
    // Read from the store again instead of from the event, because the heartbeat's wait may have
    // let a newer event in or degraded the store.
    if (const std::optional<ComputerUseActivity> active = activeActivity(*m_activityStore)) {
        syncPreview(generation, active);
        m_hooks.highlightAuthoritative(*active, m_topologyState);
    }
}

// Replaces the store's state with a fresh read and brings risk confirmation, heartbeat and preview
// in line with it. Used for a missing snapshot, for a gap in the events and after a control
// command that failed or was refused. Topology is left alone, unlike in refreshCapabilities.
QCoro::Task<> ComputerUseControlRuntime::fetchActivitySnapshot(quint64 generation)
{
    if (!m_hasControlCapability) {
        dropConnectionSnapshot(generation);
        co_return;
    }
    // Without a client there is nothing to ask; the state is left as it is.
    if (!m_client)
        co_return;
    QPointer<ComputerUseControlRuntime> self(this);
    std::shared_ptr<ComputerUseRuntimeClient> client = m_client;
    std::optional<ComputerUseActivitySnapshot> snapshot;
    bool endedLease = false;
    try {
        QCoro::Task<ComputerUseActivitySnapshot> fetch =
                client->computerUseActivity(QDateTime::currentDateTimeUtc());
        snapshot = co_await std::move(fetch);
    } catch (const std::exception &error) {
        logFailure("activity snapshot failed", error);
        endedLease = isEndedLease(error);
    }
    if (!self || !isCurrent(generation))
        co_return;
    if (!snapshot) {
        if (endedLease)
            clearEndedLease();
        else
            dropConnectionSnapshot(generation);
        co_return;
    }
    if (m_activityStore->applySnapshot(*snapshot).kind
        == ComputerUseActivityStoreUpdate::Case::degraded) {
        dropConnectionSnapshot(generation);
        co_return;
    }
    m_hasCurrentConnectionSnapshot = true;
    syncRiskConfirmation();
    if (m_hasCurrentConnectionSnapshot) {
        QCoro::Task<> heartbeat = syncHeartbeat(generation);
        co_await std::move(heartbeat);
        // The snapshot's activity is shown as an event's is: an activity
        // first met through a snapshot (a new coordinator, a revision gap)
        // has its frame at once, not after the next event.
        if (self && isCurrent(generation) && m_hasCurrentConnectionSnapshot)
            syncPreview(generation, activeActivity(*m_activityStore));
    }
}

// Stops what belongs to a lease but keeps the snapshot flag, the store and a control command in
// flight. dropConnectionSnapshot is the wider form, for when the state itself is in doubt.
void ComputerUseControlRuntime::endLeaseWork()
{
    clearRiskConfirmation();
    stopHeartbeat();
    stopPreview();
    m_hooks.resetHighlights();
}

// Reads the display layout that the pointer highlights are given along with an activity. If it
// cannot be had, the old one is invalidated and the highlights are reset, so that none stays up
// against an outdated layout.
QCoro::Task<> ComputerUseControlRuntime::refreshTopology(quint64 generation)
{
    record(Call::refreshTopology, generation);
    if (!m_hasTopologyCapability) {
        invalidateTopology();
        m_hooks.resetHighlights();
        co_return;
    }
    if (!m_client)
        co_return;
    QPointer<ComputerUseControlRuntime> self(this);
    std::shared_ptr<ComputerUseRuntimeClient> client = m_client;
    std::optional<ComputerUseDisplayTopology> topology;
    try {
        QCoro::Task<ComputerUseDisplayTopology> fetch = client->computerUseTopology();
        topology = co_await std::move(fetch);
    } catch (const std::exception &error) {
        logFailure("display topology failed", error);
    }
    if (!self || !isCurrent(generation))
        co_return;
    if (!topology) {
        invalidateTopology();
        m_hooks.resetHighlights();
        co_return;
    }
    // The update goes into a copy, so setTopologyState can compare it with the held state and
    // signal only a real change.
    ComputerUseTopologyState next = m_topologyState;
    next.update(*topology);
    setTopologyState(std::move(next));
}

// Only marks the layout invalid. A new one comes from refreshTopology, which this does not call.
void ComputerUseControlRuntime::screenParametersDidChange()
{
    record(Call::screenParametersDidChange, m_bindingGeneration);
    invalidateTopology();
    m_hooks.resetHighlights();
}

// The common answer to a failed or unusable read: lease work stops, a command in flight is
// cancelled and the store is marked degraded. Capabilities and topology are kept, so the next
// activity event can fetch a snapshot without a new probe.
void ComputerUseControlRuntime::dropConnectionSnapshot(quint64 generation)
{
    // Callers pass the generation they began with. A late failure of an earlier binding ends here
    // instead of stopping the present one.
    if (!isCurrent(generation))
        return;
    record(Call::dropConnectionSnapshot, generation);
    cancelControl(false);
    stopHeartbeat();
    m_hasCurrentConnectionSnapshot = false;
    clearRiskConfirmation();
    stopPreview();
    m_activityStore->markTransportDegraded();
    m_hooks.resetHighlights();
}

// Ends a binding without starting another. The generation is raised first, as in rebind, so
// waiting coroutines cannot put back what is cleared below. The store is only marked degraded; the
// full reset, the re-probe count and the authoritative-event flag are left to rebind.
void ComputerUseControlRuntime::tearDown()
{
    ++m_bindingGeneration;
    cancelControl(false);
    m_hasCurrentConnectionSnapshot = false;
    setCapabilities(false, false, false, false);
    setAllowsLegacyRawToolStatus(false);
    clearRiskConfirmation();
    stopPreview();
    stopHeartbeat();
    invalidateTopology();
    m_activityStore->markTransportDegraded();
    m_hooks.resetHighlights();
    record(Call::tearDown, m_bindingGeneration);
}

// ---- Heartbeat

QCoro::Task<> ComputerUseControlRuntime::syncHeartbeat(quint64 generation)
{
    // Starts, keeps or stops the heartbeat to match the store. The first beat is awaited here, so
    // callers learn whether the lease could be kept before they go on; the later ones run in a
    // loop of their own.
    const std::optional<ComputerUseActivity> active = activeActivity(*m_activityStore);
    const std::optional<QString> &coordinator = m_activityStore->state().coordinatorInstanceID();
    if (!m_hasControlCapability || !isCurrent(generation) || !active || !runsLeaseWork(*active)
        || !coordinator || !m_client) {
        stopHeartbeat();
        co_return;
    }
    // Three values name one heartbeat: the daemon epoch, the coordinator and the lease. A change
    // in one of them, such as a new coordinator under the same lease ID, replaces the running
    // heartbeat.
    const HeartbeatKey key {m_activityStore->daemonEpoch(), *coordinator, active->leaseId};
    // Activity updates of the same lease end here, so frequent events neither restart the interval
    // nor send extra beats. This also holds while the first beat is still unanswered.
    if (m_activeHeartbeatKey == key)
        co_return;
    stopHeartbeat();
    // Set before the wait, so that a second sync during the first beat finds the key and does not
    // start another.
    m_activeHeartbeatKey = key;
    ComputerUseTask task = makeComputerUseTask();
    m_heartbeatTask = task;

    QPointer<ComputerUseControlRuntime> self(this);
    std::shared_ptr<ComputerUseRuntimeClient> client = m_client;
    bool beat = false;
    try {
        co_await ComputerUseTaskCall<ComputerUseHeartbeatResponse>(
                client->computerUseHeartbeat(key.leaseID), task);
        beat = true;
    } catch (const ComputerUseTaskCancelled &) {
        co_return;
    } catch (const std::exception &error) {
        logFailure("heartbeat failed", error);
    }
    // A heartbeat stopped or replaced during the wait must neither drop the snapshot of its
    // successor nor start a second loop.
    if (!self || task->cancelled || m_activeHeartbeatKey != key || !isCurrent(generation))
        co_return;
    if (!beat) {
        dropConnectionSnapshot(generation);
        co_return;
    }
    // The returned coroutine is not awaited and goes on by itself. Its arguments are copied into
    // its frame, and cancelling the task is what ends it.
    runHeartbeatLoop(self, task, key, generation);
}

// Beats at a fixed interval until the task is cancelled, the key changes or a beat fails. Because
// it can outlive the runtime, members are reached only through self, which is tested again after
// each wait.
QCoro::Task<> ComputerUseControlRuntime::runHeartbeatLoop(QPointer<ComputerUseControlRuntime> self,
                                                          ComputerUseTask task, HeartbeatKey key,
                                                          quint64 generation)
{
    if (!self)
        co_return;
    const LoopCount running(self, &self->m_runningHeartbeatLoops);
    // Held by reference across the sleeps, so the clock given in the hooks must outlive the loop
    // and not merely the runtime.
    platform::Clock &clock = self->clock();
    while (!task->cancelled) {
        // Sleeps before it beats, since syncHeartbeat has just sent the first one. A sleep that
        // did not run to its end means the loop is no longer wanted.
        const bool slept =
                co_await ComputerUseTaskSleep(clock, heartbeatIntervalSeconds * 1000, task);
        if (!slept || !self)
            co_return;
        std::shared_ptr<ComputerUseRuntimeClient> client = self->m_client;
        try {
            co_await ComputerUseTaskCall<ComputerUseHeartbeatResponse>(
                    client->computerUseHeartbeat(key.leaseID), task);
        } catch (const ComputerUseTaskCancelled &) {
            co_return;
        } catch (const std::exception &error) {
            logFailure("heartbeat failed", error);
            // One failed beat is enough to drop the snapshot; there is no retry here. The checks
            // keep a beat that was replaced meanwhile from doing so.
            if (self && self->m_activeHeartbeatKey == key && !task->cancelled
                && self->isCurrent(generation))
                self->dropConnectionSnapshot(generation);
            co_return;
        }
        if (!self || self->m_activeHeartbeatKey != key || task->cancelled
            || !self->isCurrent(generation))
            co_return;
    }
}

// Clearing the key matters as much as the cancel: if it stayed, a later syncHeartbeat for the same
// lease would take the heartbeat as running and return.
void ComputerUseControlRuntime::stopHeartbeat()
{
    if (ComputerUseTask task = std::exchange(m_heartbeatTask, {}))
        task->cancel();
    m_activeHeartbeatKey.reset();
}

// ---- Preview

void ComputerUseControlRuntime::syncPreview(quint64 generation,
                                            const std::optional<ComputerUseActivity> &activity)
{
    // Brings the preview in line with an activity. A background lane fetches a frame, a foreground
    // lane with fallback keeps the last one, and a plain foreground lane shows none.
    if (!m_hasPreviewCapability || !isCurrent(generation) || !activity || !runsLeaseWork(*activity)
        || !m_client) {
        stopPreview();
        return;
    }
    // A dismissal holds for one lease, and only while a frame of that lease is held. Otherwise
    // both are cleared, so a new lease appears even if the last one was dismissed.
    if (!m_previewFrame || m_previewFrame->leaseID() != activity->leaseId) {
        setPreviewFrame(std::nullopt);
        setPreviewDismissedLeaseID(std::nullopt);
    }
    // The newer activity takes over from a fetch or a retry still under way for the older one.
    cancelPreviewTask();
    if (isBackgroundLane(*activity)) {
        // Every applied activity fetches at least one frame.
        ComputerUseTask task = makeComputerUseTask();
        // Stored before the loop is called, because the coroutine runs up to its first wait inside
        // that call.
        m_previewTask = task;
        runPreviewLoop(QPointer(this), task, activity->leaseId, generation);
        return;
    }
    // The foreground: the user sees the work itself. With fallback the last
    // frame of the lease stays on screen, without polling.
    if (activity->foregroundFallback.value_or(false) && m_previewFrame
        && m_previewFrame->leaseID() == activity->leaseId)
        return;
    setPreviewFrame(std::nullopt);
    setPreviewDismissedLeaseID(std::nullopt);
}

// Fetches until it has a frame newer than the one held, or the retry delays are used up. With n
// delays it makes at most n + 1 calls. It ends after one new frame; the next applied activity
// starts another run.
QCoro::Task<> ComputerUseControlRuntime::runPreviewLoop(QPointer<ComputerUseControlRuntime> self,
                                                        ComputerUseTask task, QString leaseID,
                                                        quint64 generation)
{
    if (!self || task->cancelled)
        co_return;
    const LoopCount running(self, &self->m_runningPreviewLoops);
    platform::Clock &clock = self->clock();
    std::size_t retry = 0;
    for (;;) {
        std::shared_ptr<ComputerUseRuntimeClient> client = self->m_client;
        std::optional<ComputerUsePreviewFrame> frame;
        std::exception_ptr failure;
        try {
            frame = co_await ComputerUseTaskCall<ComputerUsePreviewFrame>(
                    client->computerUsePreview(leaseID), task);
        } catch (const ComputerUseTaskCancelled &) {
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (frame) {
            // A frame of another lease counts as 0, since revisions are compared only within a
            // lease. With revision 4 held, a fetched 4 leads to a retry and a fetched 5 is shown.
            // With nothing held, the revision must be above 0.
            const quint64 held = self->m_previewFrame && self->m_previewFrame->leaseID() == leaseID
                    ? self->m_previewFrame->revision()
                    : 0;
            // Read after the wait, because the lease may have ended or changed while the frame was
            // on its way. A late frame must not appear under another lease.
            const std::optional<ComputerUseActivity> active =
                    activeActivity(*self->m_activityStore);
            if (task->cancelled || !self->isCurrent(generation) || !active
                || active->leaseId != leaseID || frame->leaseID() != leaseID)
                co_return;
            if (frame->revision() > held) {
                self->setPreviewFrame(std::move(frame));
                co_return;
            }
        } else {
            try {
                std::rethrow_exception(failure);
            } catch (const ComputerUsePreviewWireError &error) {
                // The engine no longer knows the lease, so its old frame goes too, unless a newer
                // run has already taken over.
                if (error.kind() == ComputerUsePreviewWireError::Kind::StaleLease) {
                    if (!task->cancelled && self->isCurrent(generation))
                        self->stopPreview();
                    co_return;
                }
                // Unavailable means only that there is no frame yet, and it shares the retry path
                // with a frame that is not newer. Other errors end the run and leave the held
                // frame as it is.
                if (error.kind() != ComputerUsePreviewWireError::Kind::Unavailable) {
                    logFailure("preview failed", error);
                    co_return;
                }
            } catch (const std::exception &error) {
                logFailure("preview failed", error);
                co_return;
            }
        }
        // Giving up is quiet: a frame already held stays, and no error is shown.
        if (retry >= previewRetryDelaysMs.size())
            co_return;
        const bool slept = co_await ComputerUseTaskSleep(clock, previewRetryDelaysMs[retry], task);
        if (!slept || !self)
            co_return;
        ++retry;
    }
}

void ComputerUseControlRuntime::cancelPreviewTask()
{
    if (ComputerUseTask task = std::exchange(m_previewTask, {}))
        task->cancel();
}

// Clears the frame and the dismissal besides cancelling the fetch. cancelPreviewTask alone is for
// a run that is about to be replaced.
void ComputerUseControlRuntime::stopPreview()
{
    cancelPreviewTask();
    setPreviewFrame(std::nullopt);
    setPreviewDismissedLeaseID(std::nullopt);
}

void ComputerUseControlRuntime::setPreviewFrame(std::optional<ComputerUsePreviewFrame> frame)
{
    if (m_previewFrame == frame)
        return;
    m_previewFrame = std::move(frame);
    Q_EMIT previewChanged();
}

void ComputerUseControlRuntime::setPreviewDismissedLeaseID(std::optional<QString> leaseID)
{
    if (m_previewDismissedLeaseID == leaseID)
        return;
    m_previewDismissedLeaseID = std::move(leaseID);
    Q_EMIT previewChanged();
}

// Text form of the setter: an empty string clears the dismissal.
void ComputerUseControlRuntime::setPreviewDismissedLeaseIDText(const QString &leaseID)
{
    setPreviewDismissedLeaseID(leaseID.isEmpty() ? std::nullopt : std::optional(leaseID));
}

// The held frame if it may be shown now. The frame can stay held while it is dismissed or the
// store is degraded, so the conditions are evaluated at each call instead of being stored.
std::optional<ComputerUsePreviewFrame> ComputerUseControlRuntime::visiblePreviewFrame() const
{
    if (!m_previewFrame || m_previewDismissedLeaseID == m_previewFrame->leaseID())
        return std::nullopt;
    const std::optional<ComputerUseActivity> active = activeActivity(*m_activityStore);
    if (!active || active->leaseId != m_previewFrame->leaseID())
        return std::nullopt;
    if (!isBackgroundLane(*active) && !active->foregroundFallback.value_or(false))
        return std::nullopt;
    return m_previewFrame;
}

// Takes back a dismissal. A frame still held becomes visible by that alone; without one, a new
// fetch is started if the activity allows it.
void ComputerUseControlRuntime::restorePreview()
{
    setPreviewDismissedLeaseID(std::nullopt);
    if (!m_previewFrame)
        syncPreview(m_bindingGeneration, activeActivity(*m_activityStore));
}

// ---- Risk confirmation

void ComputerUseControlRuntime::syncRiskConfirmation()
{
    // Makes the confirmation on offer match the risk marker of the active lease. A marker that
    // cannot be presented properly drops the snapshot instead of merely being hidden, so the state
    // is read again before anything more is shown.
    const std::optional<ComputerUseActivity> active = activeActivity(*m_activityStore);
    if (!m_hasRiskConfirmationCapability || !m_hasCurrentConnectionSnapshot || !active
        || !active->consequentialRisk || asksNoDecision(*active)) {
        clearRiskConfirmation();
        return;
    }
    const QString bundleID = active->targetBundleId.value_or(QString());
    const QString appName = active->targetAppName.value_or(QString());
    // A marker without a named target is not shown.
    if (bundleID.isEmpty() || appName.isEmpty()) {
        dropConnectionSnapshot(m_bindingGeneration);
        return;
    }
    const ConsequentialRiskMarkerV1 &marker = *active->consequentialRisk;
    try {
        // Checked at each sync, even for a marker already shown, so one that has become invalid
        // since then is withdrawn too.
        marker.validate(now());
    } catch (const std::exception &error) {
        logFailure("risk marker refused", error);
        dropConnectionSnapshot(m_bindingGeneration);
        return;
    }
    // The key covers what the person is asked to agree to, target included. If the same intent
    // returns with another application or expiry, it is a new question.
    const RiskConfirmationKey key {marker.intentID, marker.kind, marker.expiresAt, bundleID,
                                   appName};
    // The same question again keeps its model, and with it an answer that is being submitted and
    // the expiry timer already running.
    if (m_riskConfirmationKey == key)
        return;
    clearRiskConfirmation();
    std::unique_ptr<ComputerUseRiskConfirmationViewModel> model;
    try {
        model = ComputerUseRiskConfirmationViewModel::create(marker, bundleID, appName, m_client,
                                                             m_hooks.now);
    } catch (const std::exception &error) {
        logFailure("risk confirmation refused", error);
        dropConnectionSnapshot(m_bindingGeneration);
        return;
    }
    // Stored before the signal, so that a slot which leads back here finds the key and does not
    // build a second model.
    m_riskConfirmationKey = key;
    // Views may still hold the model when it is withdrawn: it goes from the
    // event loop.
    m_riskConfirmationViewModel = std::shared_ptr<ComputerUseRiskConfirmationViewModel>(
            model.release(), [](ComputerUseRiskConfirmationViewModel *m) { m->deleteLater(); });
    Q_EMIT riskConfirmationChanged();
    scheduleRiskExpiry(key, marker);
}

// Withdraws the confirmation and its expiry timer. Calling it when there is none sends no signal.
void ComputerUseControlRuntime::clearRiskConfirmation()
{
    if (ComputerUseTask task = std::exchange(m_riskExpiryTask, {}))
        task->cancel();
    m_riskConfirmationKey.reset();
    // The member is emptied before the signal, so slots already see no confirmation. The local
    // copy keeps the model alive until invalidate has been called on it.
    std::shared_ptr<ComputerUseRiskConfirmationViewModel> held =
            std::exchange(m_riskConfirmationViewModel, {});
    if (!held)
        return;
    Q_EMIT riskConfirmationChanged();
    held->invalidate();
}

void ComputerUseControlRuntime::scheduleRiskExpiry(const RiskConfirmationKey &key,
                                                   const ConsequentialRiskMarkerV1 &marker)
{
    RiskInstant expiry;
    try {
        expiry = parseRiskTimestamp(marker.expiresAt, QStringLiteral("expires_at"));
    } catch (const std::exception &error) {
        logFailure("risk expiry unreadable", error);
        dropConnectionSnapshot(m_bindingGeneration);
        return;
    }
    // Time left until the expiry, in milliseconds. An expiry at second 100 with the clock at
    // 97,500 ms gives 2,500; one already past gives 0 instead of a negative delay.
    const qint64 delayMs = std::max<qint64>(0, expiry.seconds * 1000 - now().toMSecsSinceEpoch());
    ComputerUseTask task = makeComputerUseTask();
    m_riskExpiryTask = task;
    runRiskExpiry(QPointer(this), task, delayMs, m_bindingGeneration, key);
}

// Waits out the marker's lifetime. An answer or a replacement cancels the task through
// clearRiskConfirmation, and the key comparison guards against ending a different confirmation.
QCoro::Task<> ComputerUseControlRuntime::runRiskExpiry(QPointer<ComputerUseControlRuntime> self,
                                                       ComputerUseTask task, qint64 delayMs,
                                                       quint64 generation, RiskConfirmationKey key)
{
    if (!self)
        co_return;
    const bool slept = co_await ComputerUseTaskSleep(self->clock(), delayMs, task);
    if (!slept || !self || task->cancelled || !self->isCurrent(generation)
        || self->m_riskConfirmationKey != key)
        co_return;
    // Unanswered at its expiry: the engine's state must be read again.
    Q_EMIT self->riskConfirmationExpired();
    // Tested again because a slot of the signal may have destroyed the runtime. The drop also
    // withdraws the expired confirmation.
    if (self)
        self->dropConnectionSnapshot(generation);
}

QCoro::Task<> ComputerUseControlRuntime::allowRisk()
{
    QCoro::Task<> deciding = decideRisk(true);
    co_await std::move(deciding);
}

QCoro::Task<> ComputerUseControlRuntime::denyRisk()
{
    QCoro::Task<> deciding = decideRisk(false);
    co_await std::move(deciding);
}

// Passes the person's answer to the model shown when the call began. The local shared pointer
// keeps that model alive through the submission even if it is withdrawn meanwhile.
QCoro::Task<> ComputerUseControlRuntime::decideRisk(bool allow)
{
    std::shared_ptr<ComputerUseRiskConfirmationViewModel> model = m_riskConfirmationViewModel;
    if (!model)
        co_return;
    QPointer<ComputerUseControlRuntime> self(this);
    QCoro::Task<> deciding = allow ? model->allow() : model->deny();
    co_await std::move(deciding);
    // A failed submission stays visible; a model replaced meanwhile is not ours.
    if (self && m_riskConfirmationViewModel == model && model->terminalDecision())
        clearRiskConfirmation();
}

// ---- Control commands

struct ComputerUseControlRuntime::ControlCapture
{
    // What held when a command was sent. The answer arrives after a wait, and these values show
    // whether it still speaks about the same engine, lease and command.
    ComputerUseControlAction action;
    ComputerUseActivity target;
    quint64 generation = 0;
    quint64 daemonEpoch = 0;
    // Together with the daemon epoch, this tells whether the same engine instance is answering. If
    // either differs, the answer is ignored.
    std::optional<QString> coordinatorInstanceID;
    // Used by a take-over only: its answer must not be older than this.
    std::optional<quint64> revision;
    // Names the command inside the runtime, so that a finished command does not clear the state of
    // the one that replaced it. The request carries a separate value.
    QString operationID;
    ComputerUseTask task;
};

namespace {

QString unavailableMessage()
{
    //% "Computer Use control is unavailable"
    return qtTrId("Computer Use control is unavailable");
}

// The activity in any presentation but idle, so a degraded one counts too. resolveControl needs
// this wider view, since losing the connection during a command does not mean the lease is gone.
std::optional<ComputerUseActivity> currentActivity(const ComputerUseActivityStore &store)
{
    ComputerUseActivityPresentation presentation = store.presentation();
    if (presentation.kind == ComputerUseActivityPresentation::Case::idle)
        return std::nullopt;
    return std::move(presentation.activity);
}

QString uuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// Entry for callers that have the action as text. An unknown name is logged and changes nothing,
// not even the error message.
void ComputerUseControlRuntime::control(const QString &action)
{
    ComputerUseControlAction parsed;
    try {
        parsed = controlActionFromWire(action);
    } catch (const std::exception &error) {
        logFailure("unknown control action", error);
        return;
    }
    // Runs on by itself; its outcome is the runtime's state.
    QCoro::Task<bool> sending = control(parsed);
    Q_UNUSED(sending);
}

// Sends one command for the present lease and returns true only if the engine confirmed it. The
// order of the checks matters: a stop is let through in states where other actions are refused, so
// that a running task can still be halted.
QCoro::Task<bool> ComputerUseControlRuntime::control(ComputerUseControlAction action)
{
    const bool isStop = action == ComputerUseControlAction::Stop;
    if (m_isControlInFlight) {
        // Only a stop gets through, and only past a command that is not one.
        if (!isStop || m_isStopInFlight)
            co_return false;
        // The suppression keeps the replaced command from reporting an interruption over the stop.
        // When it wakes, its finishControl sees another operation ID and leaves the stop's flags
        // alone.
        cancelControl(true);
    }
    // A stop also goes through without the known capability, as after a failed probe, unless the
    // engine is one that drives the legacy highlights.
    if (!m_hasControlCapability && !(isStop && !m_allowsLegacyRawToolStatus)) {
        setControlErrorMessage(unavailableMessage());
        co_return false;
    }
    const ComputerUseActivityPresentation presentation = m_activityStore->presentation();
    std::optional<ComputerUseActivity> target;
    if (presentation.kind == ComputerUseActivityPresentation::Case::active) {
        target = presentation.activity;
    } else if (presentation.kind == ComputerUseActivityPresentation::Case::degraded) {
        // In a degraded state the activity may be out of date. That is good enough to stop a
        // lease, but not to pause, resume or take it over.
        if (!isStop) {
            setControlErrorMessage(unavailableMessage());
            co_return false;
        }
        target = presentation.activity;
    }
    if (!target) {
        //% "No active Computer Use task"
        setControlErrorMessage(qtTrId("No active Computer Use task"));
        co_return false;
    }
    // These actions settle the matter themselves, so the question is withdrawn before the command
    // is sent.
    if (action == ComputerUseControlAction::TakeOver || isStop)
        clearRiskConfirmation();
    if (!m_client)
        co_return false;

    ControlCapture capture {action,
                            *target,
                            m_bindingGeneration,
                            m_activityStore->daemonEpoch(),
                            m_activityStore->state().coordinatorInstanceID(),
                            m_activityStore->state().revision(),
                            uuidText(),
                            makeComputerUseTask()};
    const QString operationID = capture.operationID;
    // Set before the wait, so that a second command arriving meanwhile is turned away at the top.
    m_isControlInFlight = true;
    m_isStopInFlight = isStop;
    m_controlOperationID = operationID;
    // Reset directly instead of through its setter, so the signal below reports the flags and the
    // message together.
    m_controlErrorMessage.reset();
    m_controlTask = capture.task;
    Q_EMIT controlStateChanged();

    // Every submission carries its own idempotency key.
    const ComputerUseControlRequest request {target->leaseId, action, uuidText()};
    QPointer<ComputerUseControlRuntime> self(this);
    std::shared_ptr<ComputerUseRuntimeClient> client = m_client;
    std::optional<ComputerUseControlResponse> response;
    std::exception_ptr failure;
    try {
        response = co_await ComputerUseTaskCall<ComputerUseControlResponse>(
                client->computerUseControl(request), capture.task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (response) {
        QCoro::Task<bool> resolving = resolveControl(std::move(capture), *response);
        co_return co_await std::move(resolving);
    }

    bool cancelled = false;
    QString description;
    try {
        std::rethrow_exception(failure);
    } catch (const ComputerUseTaskCancelled &) {
        cancelled = true;
    } catch (const std::exception &error) {
        description = describeError(error);
    } catch (...) {
    }
    // A cancelled command shows its message unless cancelControl was told to suppress it. No
    // snapshot is fetched here, since whoever cancelled has already settled the state.
    if (cancelled) {
        if (!m_suppressedCancellationErrors.contains(operationID))
            //% "Computer Use command was interrupted. Try again."
            setControlErrorMessage(qtTrId("Computer Use command was interrupted. Try again."));
        finishControl(operationID);
        co_return false;
    }
    // Only the command still in charge, on the same engine, may report its failure. The engine may
    // have acted before the error, so the state is read again.
    if (m_controlOperationID == operationID && !capture.task->cancelled
        && isCurrent(capture.generation) && m_activityStore->daemonEpoch() == capture.daemonEpoch
        && m_activityStore->state().coordinatorInstanceID() == capture.coordinatorInstanceID) {
        //% "Computer Use control failed: "
        setControlErrorMessage(qtTrId("Computer Use control failed: ") + description);
        QCoro::Task<> resync = fetchActivitySnapshot(capture.generation);
        co_await std::move(resync);
        if (!self)
            co_return false;
    }
    finishControl(operationID);
    co_return false;
}

// Decides whether an answer counts. Pause, resume and stop need a matching lease and acceptance; a
// take-over must also be quiesced, paused and no older than the store, because the person is about
// to use the same application.
QCoro::Task<bool> ComputerUseControlRuntime::resolveControl(ControlCapture capture,
                                                            ComputerUseControlResponse response)
{
    QPointer<ComputerUseControlRuntime> self(this);
    const QString id = capture.operationID;
    // Refused or unconfirmed: the panels must show the engine's real state.
    auto resynchronise = [self, generation = capture.generation]() -> QCoro::Task<> {
        if (self) {
            QCoro::Task<> fetch = self->fetchActivitySnapshot(generation);
            co_await std::move(fetch);
        }
    };
    auto sameEngine = [this, &capture] {
        return m_activityStore->daemonEpoch() == capture.daemonEpoch
                && m_activityStore->state().coordinatorInstanceID()
                == capture.coordinatorInstanceID;
    };
    // Shared way out for a refused command. The message is set before the fetch so that it shows
    // at once, and the command stays in flight until the state has been read. If that fetch drops
    // the snapshot, the command is already cleared and finishControl changes no flags.
    auto fail = [&](std::optional<QString> message) -> QCoro::Task<bool> {
        if (message)
            setControlErrorMessage(*message);
        co_await resynchronise();
        if (self)
            finishControl(id);
        co_return false;
    };

    // Overtaken by another command, a cancel or a new engine. No message and no fetch: the answer
    // no longer concerns the present state.
    if (m_controlOperationID != id || capture.task->cancelled || !sameEngine()) {
        finishControl(id);
        co_return false;
    }
    // An answer about another lease confirms nothing, so it brings a fresh read but no message.
    if (response.leaseId != capture.target.leaseId)
        co_return co_await fail(std::nullopt);
    const bool isStop = capture.action == ComputerUseControlAction::Stop;
    const std::optional<ComputerUseActivity> current = currentActivity(*m_activityStore);
    if (!current || current->leaseId != capture.target.leaseId) {
        // A stop whose lease is gone altogether did what it wanted.
        if (!(isStop && !current))
            co_return co_await fail(std::nullopt);
    }
    if (!response.accepted)
        //% "Computer Use control was not accepted"
        co_return co_await fail(qtTrId("Computer Use control was not accepted"));
    // Acceptance is enough for the other actions. Their effect on the lease reaches the store
    // through later activity events.
    if (capture.action != ComputerUseControlAction::TakeOver) {
        finishControl(id);
        co_return true;
    }
    if (!response.quiesced || response.leaseState != ComputerUseLeaseState::Case::Paused)
        //% "Computer Use ownership transfer is not yet safe"
        co_return co_await fail(qtTrId("Computer Use ownership transfer is not yet safe"));

    const std::optional<ComputerUseActivity> now = currentActivity(*m_activityStore);
    const std::optional<quint64> storeRevision = m_activityStore->state().revision();
    // The answer must be at least as new as both the captured and the stored revision. With 7
    // captured and 9 stored, an answer at 8 is refused because the store has already moved past
    // it; one at 9 is taken. A missing revision counts as moved, since the order cannot be shown.
    const bool moved = capture.task->cancelled || !sameEngine() || !now
            || now->leaseId != capture.target.leaseId || !storeRevision || !capture.revision
            || response.revision < *capture.revision || response.revision < *storeRevision;
    if (moved)
        //% "Computer Use ownership changed before transfer completed"
        co_return co_await fail(qtTrId("Computer Use ownership changed before transfer completed"));
    // The application comes to the front only after the checks above have passed, so the person
    // does not start working while the engine still acts there. Without a bundle ID the take-over
    // succeeds all the same.
    if (capture.target.targetBundleId && !capture.target.targetBundleId->isEmpty())
        m_hooks.activateTargetBundle(*capture.target.targetBundleId);
    finishControl(id);
    co_return true;
}

// Ends the command in flight from outside, without waiting for its coroutine, which wakes later
// and finds its operation ID gone. Pass true when another command replaces it and no interruption
// should be shown.
void ComputerUseControlRuntime::cancelControl(bool suppressCancellationMessage)
{
    // The ID has to be noted before it is reset below, because the waking coroutine looks itself
    // up by it.
    if (suppressCancellationMessage && m_controlOperationID)
        m_suppressedCancellationErrors.insert(*m_controlOperationID);
    if (ComputerUseTask task = std::exchange(m_controlTask, {}))
        task->cancel();
    if (!m_isControlInFlight && !m_isStopInFlight && !m_controlOperationID)
        return;
    m_controlOperationID.reset();
    m_isControlInFlight = false;
    m_isStopInFlight = false;
    Q_EMIT controlStateChanged();
}

void ComputerUseControlRuntime::finishControl(const QString &operationID)
{
    // Removed before the comparison: a replaced command no longer matches the current ID, yet its
    // entry would otherwise stay in the set for good.
    m_suppressedCancellationErrors.remove(operationID);
    if (m_controlOperationID != operationID)
        return;
    m_controlTask.reset();
    m_controlOperationID.reset();
    m_isControlInFlight = false;
    m_isStopInFlight = false;
    Q_EMIT controlStateChanged();
}

// Shares controlStateChanged with the in-flight flags. An unchanged message sends no signal.
void ComputerUseControlRuntime::setControlErrorMessage(std::optional<QString> message)
{
    if (m_controlErrorMessage == message)
        return;
    m_controlErrorMessage = std::move(message);
    Q_EMIT controlStateChanged();
}

// ---- Ended lease

void ComputerUseControlRuntime::clearEndedLease()
{
    // The orderly end of a lease, as opposed to a failure: the store is reset to empty instead of
    // marked degraded, and a command in flight is not cancelled. The cleared flag makes the next
    // activity event fetch a snapshot first.
    m_hasCurrentConnectionSnapshot = false;
    m_activityStore->reset();
    clearRiskConfirmation();
    stopHeartbeat();
    stopPreview();
    m_hooks.resetHighlights();
}

// ---- Observed state

void ComputerUseControlRuntime::record(Call call, quint64 generation)
{
    // Keeps a bounded history: the newest call is appended, and the oldest goes when the list
    // exceeds its limit. The signal follows, so a slot that calls count sees the new entry.
    m_calls.append({call, generation});
    if (m_calls.size() > maxRecordedCalls)
        m_calls.removeFirst();
    Q_EMIT called(call, generation);
}

void ComputerUseControlRuntime::setAllowsLegacyRawToolStatus(bool allows)
{
    if (m_allowsLegacyRawToolStatus == allows)
        return;
    m_allowsLegacyRawToolStatus = allows;
    Q_EMIT allowsLegacyRawToolStatusChanged();
}

void ComputerUseControlRuntime::setHasSeenAuthoritativeActivityEvent(bool seen)
{
    if (m_hasSeenAuthoritativeActivityEvent == seen)
        return;
    m_hasSeenAuthoritativeActivityEvent = seen;
    Q_EMIT hasSeenAuthoritativeActivityEventChanged();
}

void ComputerUseControlRuntime::setCapabilitiesFrom(const DaemonStatus &status)
{
    setCapabilities(status.hasCapability(controlCapability),
                    status.hasCapability(topologyCapability),
                    status.hasCapability(riskConfirmationCapability),
                    status.hasCapability(previewCapability));
}

// Sets the four flags together before the one signal, so a slot never sees a mix of old and new
// capabilities.
void ComputerUseControlRuntime::setCapabilities(bool control, bool topology, bool risk,
                                                bool preview)
{
    if (m_hasControlCapability == control && m_hasTopologyCapability == topology
        && m_hasRiskConfirmationCapability == risk && m_hasPreviewCapability == preview)
        return;
    m_hasControlCapability = control;
    m_hasTopologyCapability = topology;
    m_hasRiskConfirmationCapability = risk;
    m_hasPreviewCapability = preview;
    Q_EMIT capabilitiesChanged();
}

void ComputerUseControlRuntime::setTopologyState(ComputerUseTopologyState state)
{
    if (m_topologyState == state)
        return;
    m_topologyState = std::move(state);
    Q_EMIT topologyStateChanged();
}

void ComputerUseControlRuntime::invalidateTopology()
{
    // Invalidates a copy and hands it to the setter, so a state that was already invalid and
    // compares equal causes no further signal.
    ComputerUseTopologyState next = m_topologyState;
    next.invalidate();
    setTopologyState(std::move(next));
}

} // namespace vantor
