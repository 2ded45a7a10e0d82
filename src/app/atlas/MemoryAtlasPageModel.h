#pragma once

#include "app/atlas/MemoryAtlasPhase.h"
#include "engine/memory/MemoryAtlasGraphStore.h"
#include "engine/supervisor/DaemonManager.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantor {

// The Memory Atlas page's state: which phase to show, from the machine, the
// engine's memory status and the graph store's answer; a poll while the
// engine builds the memory, a watch for a newer bundle, and a reload when
// the memory status changes. GUI thread only.
class MemoryAtlasPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::DaemonManager *daemonManager READ daemonManager WRITE setDaemonManager NOTIFY
                       daemonManagerChanged)
    Q_PROPERTY(int phase READ phaseKind NOTIFY phaseChanged)
    Q_PROPERTY(QString dataScript READ dataScript NOTIFY phaseChanged)
    Q_PROPERTY(QString loadedTarget READ loadedTargetText NOTIFY loadedTargetChanged)
    Q_PROPERTY(bool newBundleAvailable READ newBundleAvailable NOTIFY newBundleAvailableChanged)
    Q_PROPERTY(bool memoryOffBannerShown READ memoryOffBannerShown NOTIFY memoryStatusSeen)
    // The unsupported phase's line, as the General settings word it.
    Q_PROPERTY(QString unsupportedDetail READ unsupportedDetail CONSTANT)

public:
    enum Phase { Ready, Loading, Unsupported, Onboarding, Building, Repair, Sparse, Failed };
    Q_ENUM(Phase)

    static constexpr int kBuildingPollMs = 20000;
    static constexpr int kBundleWatchMs = 30000;

    explicit MemoryAtlasPageModel(QObject *parent = nullptr);
    // For tests: another store, a fixed answer of the capability gate, and
    // the target the bundle watch compares with.
    MemoryAtlasPageModel(MemoryAtlasGraphStore *store, std::function<bool()> supported,
                         std::function<QString()> currentTarget, QObject *parent = nullptr);

    DaemonManager *daemonManager() const { return m_daemonManager; }
    void setDaemonManager(DaemonManager *manager);

    const MemoryAtlasPhase &phase() const { return m_phase; }
    int phaseKind() const { return int(m_phase.kind); }
    QString dataScript() const { return m_phase.dataScript; }
    const std::optional<QString> &loadedTarget() const { return m_loadedTarget; }
    QString loadedTargetText() const { return m_loadedTarget.value_or(QString()); }
    bool newBundleAvailable() const { return m_newBundleAvailable; }
    // The off banner needs a status that is not "enabled", not just none.
    bool memoryOffBannerShown() const;
    qint64 loadAttempt() const { return m_loadAttempt; }
    static QString unsupportedDetail();

    // The page came on screen / went away.
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    // The refresh chip and Retry.
    Q_INVOKABLE void reload();
    // The web view's failure action.
    Q_INVOKABLE void showFailure();
    // The onboarding, repair and banner buttons: the settings' memory pane.
    Q_INVOKABLE void openMemorySettings();

    // The engine's memory status, as the page last saw it; for tests without
    // a supervisor.
    void setMemoryStatus(const std::optional<MemoryStatus> &status);

    // For tests: fire the poll's and the watch's pauses now.
    void firePollForTest() { pollTick(); }
    void fireWatchForTest() { watchTick(); }
    bool pollScheduled() const { return m_poll.isActive(); }
    bool watchScheduled() const { return m_watch.isActive(); }
    int pollInterval() const { return m_poll.interval(); }

Q_SIGNALS:
    void daemonManagerChanged();
    void phaseChanged();
    void loadedTargetChanged();
    void newBundleAvailableChanged();
    void memoryStatusSeen();
    // A load finished (tests wait on it).
    void loadFinished();

private:
    void setPhase(MemoryAtlasPhase phase);
    void setLoadedTarget(std::optional<QString> target);
    void setNewBundleAvailable(bool available);
    void memoryStatusChanged();
    QCoro::Task<> load(quint64 generation);
    QCoro::Task<> pollOnce(quint64 generation);
    void pollTick();
    void watchTick();
    void schedulePoll();
    void scheduleWatch();

    MemoryAtlasGraphStore *m_store;
    std::function<bool()> m_supported;
    std::function<QString()> m_currentTarget;
    QPointer<DaemonManager> m_daemonManager;
    QMetaObject::Connection m_statusConnection;
    std::optional<MemoryStatus> m_memoryStatus;
    MemoryAtlasPhase m_phase;
    qint64 m_loadAttempt = 0;
    std::optional<QString> m_loadedTarget;
    bool m_newBundleAvailable = false;
    // Bumped by every load and by stop: a task that resumes with an older
    // number drops its result.
    quint64 m_generation = 0;
    bool m_onScreen = false;
    QTimer m_poll;
    QTimer m_watch;
};

} // namespace vantor
