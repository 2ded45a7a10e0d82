/*
 * Turns requested pids into the process objects a tap leaves out, and keeps that list current
 * while the tap runs. The start method applies the initial list, then launches two coroutines that
 * read pid lists and process snapshots. Both lead to reconcile, the snapshot side by way of
 * refreshTapExclusions, which first asks the source for its current pids. The coroutines hold the
 * monitor weakly and lock it for one round at a time, so they do not keep it alive. The active
 * flag, the last applied objects and the unresolved pids are shared under m_lock.
 */
#include "meeting/capture/TapExclusionMonitor.h"

#include <QStringList>

#include <stdexcept>
#include <utility>

namespace vantor::meeting {

namespace TapExclusion {

// With selfPID 10, pids 20, 10, 30, and object 5 for both 10 and 20 but none for 30, the result is
// objectIDs [5], unresolvedPIDs [30] and ownProcessUnresolved false.
TapExclusionResolution resolve(qint32 selfPID, const QList<qint32> &pids,
                               const Translate &translate)
{
    TapExclusionResolution result;
    QSet<qint32> seen;
    QList<qint32> all;
    all.reserve(pids.size() + 1);
    all.append(selfPID);
    all.append(pids);
    for (const qint32 pid : all) {
        if (seen.contains(pid))
            continue;
        seen.insert(pid);
        const quint32 object = translate ? translate(pid) : 0;
        if (object == 0) {
            // The own pid is reported by a flag and not in the list, because reconcile holds
            // updates back for the listed pids; an own process without an object does not block
            // them.
            if (pid == selfPID)
                result.ownProcessUnresolved = true;
            else
                result.unresolvedPIDs.append(pid);
            continue;
        }
        if (!result.objectIDs.contains(object))
            result.objectIDs.append(object);
    }
    return result;
}

template<typename Number>
static QString tapBracketList(const QList<Number> &values)
{
    QStringList parts;
    parts.reserve(values.size());
    for (const Number value : values)
        parts.append(QString::number(value));
    return u'[' + parts.join(u", "_qs) + u']';
}

QString bracketList(const QList<qint32> &values)
{
    return tapBracketList(values);
}

QString bracketList(const QList<quint32> &values)
{
    return tapBracketList(values);
}

} // namespace TapExclusion

TapExclusionMonitor::TapExclusionMonitor(qint32 selfPID,
                                         std::shared_ptr<AudioProcessExclusionSource> source,
                                         std::shared_ptr<AudioProcessObserving> processObserver,
                                         TapExclusion::Translate translate,
                                         std::shared_ptr<TapExclusionApplying> applier,
                                         FailureHandler onFailure)
    : m_selfPID(selfPID)
    , m_source(std::move(source))
    , m_processObserver(std::move(processObserver))
    , m_translate(std::move(translate))
    , m_applier(std::move(applier))
    , m_onFailure(std::move(onFailure))
{
}

TapExclusionMonitor::~TapExclusionMonitor()
{
    stop();
}

bool TapExclusionMonitor::isActive() const
{
    QMutexLocker locker(&m_lock);
    return m_active;
}

QList<quint32> TapExclusionMonitor::lastObjectIDs() const
{
    QMutexLocker locker(&m_lock);
    return m_lastObjectIDs;
}

QSet<qint32> TapExclusionMonitor::unresolvedPIDs() const
{
    QMutexLocker locker(&m_lock);
    return m_unresolvedPIDs;
}

// The monitor must already be owned by a shared_ptr: otherwise weak_from_this gives an empty
// pointer and the followers find no monitor to update.
void TapExclusionMonitor::start(const QList<quint32> &initialObjectIDs,
                                const QList<qint32> &initialUnresolved)
{
    std::shared_ptr<PIDListStream> updates = m_source->pidUpdates();
    // The tap was just made with this list; writing it again gives the first
    // "exclusion updated" line and proves the tap takes updates. On failure
    // the stream goes with this frame, ending its subscription.
    m_applier->apply(initialObjectIDs);
    {
        // The state is set before the followers start, because reconcile drops its result while
        // the monitor is inactive.
        QMutexLocker locker(&m_lock);
        m_active = true;
        m_lastObjectIDs = initialObjectIDs;
        m_unresolvedPIDs = QSet<qint32>(initialUnresolved.cbegin(), initialUnresolved.cend());
    }
    const std::weak_ptr<TapExclusionMonitor> weak = weak_from_this();
    followPIDUpdates(weak, updates);
    {
        // A follower may already have run reconcile, and its failure handler may have called stop.
        // At that point m_changeTask was still null, so the stream has to be finished here.
        QMutexLocker locker(&m_lock);
        if (m_active)
            m_changeTask = updates;
        else
            updates->finish();
    }
    if (m_processObserver) {
        std::shared_ptr<AudioProcessSnapshotStream> snapshots = m_processObserver->snapshots();
        followSnapshots(weak, snapshots);
        QMutexLocker locker(&m_lock);
        if (m_active)
            m_processTask = snapshots;
        else
            snapshots->finish();
    }
    refreshTapExclusions(weak, m_source, false);
}

QCoro::Task<> TapExclusionMonitor::followPIDUpdates(std::weak_ptr<TapExclusionMonitor> monitor,
                                                    std::shared_ptr<PIDListStream> stream)
{
    while (true) {
        QCoro::Task<std::optional<QList<qint32>>> next = stream->next();
        std::optional<QList<qint32>> pids = co_await std::move(next);
        if (!pids)
            co_return;
        if (const std::shared_ptr<TapExclusionMonitor> strong = monitor.lock())
            strong->reconcile(*pids, false);
    }
}

QCoro::Task<>
TapExclusionMonitor::followSnapshots(std::weak_ptr<TapExclusionMonitor> monitor,
                                     std::shared_ptr<AudioProcessSnapshotStream> stream)
{
    while (true) {
        QCoro::Task<std::optional<AudioProcessSnapshot>> next = stream->next();
        std::optional<AudioProcessSnapshot> snapshot = co_await std::move(next);
        if (!snapshot)
            co_return;
        // The snapshot only says that the process list changed.
        if (const std::shared_ptr<TapExclusionMonitor> strong = monitor.lock())
            refreshTapExclusions(monitor, strong->source(), false);
    }
}

QCoro::Task<> refreshTapExclusions(std::weak_ptr<TapExclusionMonitor> monitor,
                                   std::shared_ptr<AudioProcessExclusionSource> source, bool force)
{
    QCoro::Task<QList<qint32>> reading = source->currentPIDs();
    const QList<qint32> pids = co_await std::move(reading);
    if (const std::shared_ptr<TapExclusionMonitor> strong = monitor.lock())
        strong->reconcile(pids, force);
}

void TapExclusionMonitor::reconcile(const QList<qint32> &pids, bool force)
{
    // Translating and reading the snapshot happen before the lock is taken, so these outside calls
    // do not run under m_lock. The active check below then drops the result if stop came in
    // between.
    const TapExclusionResolution resolution = TapExclusion::resolve(m_selfPID, pids, m_translate);
    std::optional<AudioProcessSnapshot> snapshot;
    if (m_processObserver)
        snapshot = m_processObserver->snapshot();

    std::exception_ptr failure;
    {
        QMutexLocker locker(&m_lock);
        if (!m_active)
            return;
        const QSet<qint32> unresolvedNow(resolution.unresolvedPIDs.cbegin(),
                                         resolution.unresolvedPIDs.cend());
        // With 30 and 40 unresolved before, pids 20, 30, 40 requested and 40 still unresolved, the
        // intersection gives {30, 40} and the subtraction leaves {30}.
        QSet<qint32> newlyResolved = QSet<qint32>(pids.cbegin(), pids.cend());
        newlyResolved.intersect(m_unresolvedPIDs);
        newlyResolved.subtract(unresolvedNow);
        // A pid that translates before the process list shows it is not
        // trusted yet: the next snapshot runs this again.
        if (snapshot) {
            // Returning here leaves m_unresolvedPIDs as it was, so the pid counts as newly
            // resolved again in the next round.
            for (const qint32 pid : std::as_const(newlyResolved)) {
                if (!snapshot->stateForPID(pid))
                    return;
            }
        }
        m_unresolvedPIDs = unresolvedNow;
        if (!unresolvedNow.isEmpty())
            return;
        // Compared as sets: a change from [5, 7] to [7, 5] is not written unless forced.
        const QSet<quint32> objects(resolution.objectIDs.cbegin(), resolution.objectIDs.cend());
        const QSet<quint32> last(m_lastObjectIDs.cbegin(), m_lastObjectIDs.cend());
        if (!force && objects == last)
            return;
        try {
            // The lock is held during the write and QMutex is not recursive, so the applier must
            // not call back into this monitor. The last list changes only after success, so a
            // failed list still differs and is tried again at the next reconcile.
            m_applier->apply(resolution.objectIDs);
            m_lastObjectIDs = resolution.objectIDs;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!failure || !m_onFailure)
        return;
    // The handler runs after the lock is released, so it can call stop or read the state.
    // Rethrowing recovers a std::exception to pass on; other thrown types are replaced by a
    // runtime_error.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        m_onFailure(error);
    } catch (...) {
        m_onFailure(std::runtime_error("exclusion update failed"));
    }
}

void TapExclusionMonitor::stop()
{
    // The streams are taken out under the lock but finished after it: a follower resumed by finish
    // could enter reconcile, which needs the same lock. A repeated stop finds null pointers and
    // does nothing.
    std::shared_ptr<PIDListStream> changeTask;
    std::shared_ptr<AudioProcessSnapshotStream> processTask;
    {
        QMutexLocker locker(&m_lock);
        m_active = false;
        changeTask = std::exchange(m_changeTask, nullptr);
        processTask = std::exchange(m_processTask, nullptr);
    }
    if (changeTask)
        changeTask->finish();
    if (processTask)
        processTask->finish();
}

} // namespace vantor::meeting
