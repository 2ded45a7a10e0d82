#pragma once

#include "meeting/capture/AudioProcesses.h"

#include <QList>
#include <QMutex>
#include <QSet>

#include <exception>
#include <functional>
#include <memory>

namespace vantor::meeting {

// Requested pids turned into process objects: the objects in first-seen
// order without repeats, whether the application's own process had none,
// and the other pids without one (first-seen order, no repeats).
struct TapExclusionResolution
{
    QList<quint32> objectIDs;
    bool ownProcessUnresolved = false;
    QList<qint32> unresolvedPIDs;

    bool operator==(const TapExclusionResolution &) const = default;
};

namespace TapExclusion {

// pid -> process object; 0 when the pid has none.
using Translate = std::function<quint32(qint32)>;

// Resolves `selfPID` followed by `pids`.
TapExclusionResolution resolve(qint32 selfPID, const QList<qint32> &pids,
                               const Translate &translate);

// "[812, 1204]".
QString bracketList(const QList<qint32> &values);
QString bracketList(const QList<quint32> &values);

} // namespace TapExclusion

// Keeps the live tap's exclusion list in step with the exclusion source and
// the process list: re-resolves the requested pids at every change and
// writes a changed list through the applier. A requested pid that has no
// process object yet holds every update back until it resolves or is no
// longer requested. One per binding of the tap; never restarted. Lives on
// the thread that made it.
class TapExclusionMonitor : public std::enable_shared_from_this<TapExclusionMonitor>
{
public:
    using FailureHandler = std::function<void(const std::exception &error)>;

    TapExclusionMonitor(qint32 selfPID, std::shared_ptr<AudioProcessExclusionSource> source,
                        std::shared_ptr<AudioProcessObserving> processObserver,
                        TapExclusion::Translate translate,
                        std::shared_ptr<TapExclusionApplying> applier, FailureHandler onFailure);
    ~TapExclusionMonitor();

    TapExclusionMonitor(const TapExclusionMonitor &) = delete;
    TapExclusionMonitor &operator=(const TapExclusionMonitor &) = delete;

    // Writes the list the tap was made with and starts following changes.
    // Throws what the first apply throws; the monitor then stays inactive.
    void start(const QList<quint32> &initialObjectIDs, const QList<qint32> &initialUnresolved);
    void stop();
    void reconcile(const QList<qint32> &pids, bool force);

    const std::shared_ptr<AudioProcessExclusionSource> &source() const { return m_source; }
    bool isActive() const;
    QList<quint32> lastObjectIDs() const;
    QSet<qint32> unresolvedPIDs() const;

private:
    static QCoro::Task<> followPIDUpdates(std::weak_ptr<TapExclusionMonitor> monitor,
                                          std::shared_ptr<PIDListStream> stream);
    static QCoro::Task<> followSnapshots(std::weak_ptr<TapExclusionMonitor> monitor,
                                         std::shared_ptr<AudioProcessSnapshotStream> stream);

    const qint32 m_selfPID;
    const std::shared_ptr<AudioProcessExclusionSource> m_source;
    const std::shared_ptr<AudioProcessObserving> m_processObserver;
    const TapExclusion::Translate m_translate;
    const std::shared_ptr<TapExclusionApplying> m_applier;
    const FailureHandler m_onFailure;

    mutable QMutex m_lock;
    bool m_active = false;
    QList<quint32> m_lastObjectIDs;
    QSet<qint32> m_unresolvedPIDs;
    // The streams the two following tasks read; finishing one ends its task.
    std::shared_ptr<PIDListStream> m_changeTask;
    std::shared_ptr<AudioProcessSnapshotStream> m_processTask;
};

// Refreshes a monitor with the source's current pids, forced or not; does
// nothing once the monitor is gone.
QCoro::Task<> refreshTapExclusions(std::weak_ptr<TapExclusionMonitor> monitor,
                                   std::shared_ptr<AudioProcessExclusionSource> source, bool force);

} // namespace vantor::meeting
