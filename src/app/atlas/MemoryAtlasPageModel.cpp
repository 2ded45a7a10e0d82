/*
 * Decides what the atlas page shows by turning the store's answer and the last seen memory status
 * into a phase. Each load takes a new generation number, goes through Loading and ends in the
 * phase worked out from the answer. Building arms a poll and a loaded target arms a watch; both
 * run only while the page is on screen. A poll that finds a change starts a full load, while the
 * watch only raises a flag.
 */
#include "MemoryAtlasPageModel.h"

#include "app/settings/EpisodicMemoryAvailability.h"
#include "app/settings/SettingsPane.h"
#include "engine/supervisor/DaemonManager.h"
#include "platform/AppNotifications.h"
#include "platform/Log.h"

VANTOR_DEFINE_LOG(lcAtlasPage, "app.atlas")

namespace vantor {

MemoryAtlasPageModel::MemoryAtlasPageModel(QObject *parent)
    : MemoryAtlasPageModel(
            &MemoryAtlasGraphStore::shared(),
            [] { return app::EpisodicMemoryAvailability::isAvailable(); },
            &MemoryAtlasGraphStore::currentTarget, parent)
{
}

MemoryAtlasPageModel::MemoryAtlasPageModel(MemoryAtlasGraphStore *store,
                                           std::function<bool()> supported,
                                           std::function<QString()> currentTarget, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_supported(std::move(supported))
    , m_currentTarget(std::move(currentTarget))
{
    // Both timers fire once and are armed again by hand, so a slow poll answer can't overlap with
    // the next poll.
    for (QTimer *timer : {&m_poll, &m_watch}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    m_poll.setInterval(kBuildingPollMs);
    m_watch.setInterval(kBundleWatchMs);
    connect(&m_poll, &QTimer::timeout, this, &MemoryAtlasPageModel::pollTick);
    connect(&m_watch, &QTimer::timeout, this, &MemoryAtlasPageModel::watchTick);
}

void MemoryAtlasPageModel::setDaemonManager(DaemonManager *manager)
{
    if (m_daemonManager == manager)
        return;
    disconnect(m_statusConnection);
    m_daemonManager = manager;
    // Stored directly, not through setMemoryStatus, so changing the supervisor updates the banner
    // but starts no reload.
    m_memoryStatus = manager ? manager->memoryStatus() : std::nullopt;
    if (manager) {
        m_statusConnection = connect(manager, &DaemonManager::memoryStatusChanged, this,
                                     [this] { setMemoryStatus(m_daemonManager->memoryStatus()); });
    }
    Q_EMIT daemonManagerChanged();
    Q_EMIT memoryStatusSeen();
}

QString MemoryAtlasPageModel::unsupportedDetail()
{
    return app::EpisodicMemoryAvailability::unavailableDetail();
}

bool MemoryAtlasPageModel::memoryOffBannerShown() const
{
    // An empty optional differs from one holding false, so an unknown state shows no banner.
    return memoryEnabled(m_memoryStatus) == std::optional<bool>(false);
}

void MemoryAtlasPageModel::setMemoryStatus(const std::optional<MemoryStatus> &status)
{
    // The supervisor may announce an unchanged value; only a real change counts.
    if (status == m_memoryStatus)
        return;
    m_memoryStatus = status;
    Q_EMIT memoryStatusSeen();
    memoryStatusChanged();
}

void MemoryAtlasPageModel::memoryStatusChanged()
{
    if (m_onScreen && m_phase.reloadsOnStatusChange())
        reload();
}

void MemoryAtlasPageModel::start()
{
    if (m_onScreen)
        return;
    m_onScreen = true;
    m_loadAttempt = 0;
    load(++m_generation);
}

void MemoryAtlasPageModel::stop()
{
    m_onScreen = false;
    // A load or poll still waiting on the store now holds an older number and drops its answer,
    // even if the page is shown again before it arrives.
    ++m_generation;
    m_poll.stop();
    m_watch.stop();
}

void MemoryAtlasPageModel::reload()
{
    if (!m_onScreen)
        return;
    ++m_loadAttempt;
    load(++m_generation);
}

void MemoryAtlasPageModel::showFailure()
{
    setPhase({MemoryAtlasPhase::Kind::Failed, {}});
}

void MemoryAtlasPageModel::openMemorySettings()
{
    Q_EMIT platform::AppNotifications::shared().vdOpenSettings(
            QVariant(int(app::SettingsPane::advanced)));
}

void MemoryAtlasPageModel::setPhase(MemoryAtlasPhase phase)
{
    if (phase == m_phase)
        return;
    const bool wasBuilding = m_phase.kind == MemoryAtlasPhase::Kind::Building;
    m_phase = std::move(phase);
    Q_EMIT phaseChanged();
    const bool building = m_phase.kind == MemoryAtlasPhase::Kind::Building;
    if (building != wasBuilding) {
        // Runs only on entering or leaving Building. A reload passes through Loading first, so
        // Building after Building still gets a fresh 20-second pause.
        m_poll.stop();
        if (building)
            schedulePoll();
    }
}

void MemoryAtlasPageModel::setLoadedTarget(std::optional<QString> target)
{
    if (target == m_loadedTarget)
        return;
    m_loadedTarget = std::move(target);
    Q_EMIT loadedTargetChanged();
    m_watch.stop();
    if (m_loadedTarget)
        scheduleWatch();
}

void MemoryAtlasPageModel::setNewBundleAvailable(bool available)
{
    if (available == m_newBundleAvailable)
        return;
    m_newBundleAvailable = available;
    Q_EMIT newBundleAvailableChanged();
}

QCoro::Task<> MemoryAtlasPageModel::load(quint64 generation)
{
    setPhase({MemoryAtlasPhase::Kind::Loading, {}});
    // Clearing the target first makes the same target count as a change when the load ends, which
    // starts the watch again.
    setLoadedTarget(std::nullopt);
    setNewBundleAvailable(false);
    if (!m_supported()) {
        setPhase({MemoryAtlasPhase::Kind::Unsupported, {}});
        Q_EMIT loadFinished();
        co_return;
    }
    // The page may be deleted during the wait, so self has to be tested before m_generation, which
    // is a member of the page.
    QPointer<MemoryAtlasPageModel> self(this);
    MemoryAtlasGraphStore *store = m_store;
    QCoro::Task<MemoryAtlasGraphStore::Load> pending = store->loadScript();
    const MemoryAtlasGraphStore::Load answer = co_await std::move(pending);
    // The page went away, or a newer load began: drop the answer.
    if (!self || generation != m_generation)
        co_return;
    qCInfo(lcAtlasPage).noquote() << QStringLiteral("[MemoryAtlas] load: result %1 for %2")
                                             .arg(int(answer.result.kind))
                                             .arg(answer.target);
    // Set before the phase, so a handler of phaseChanged already reads the matching target.
    if (answer.result.isReady())
        setLoadedTarget(answer.target);
    setPhase(MemoryAtlasPhase::afterLoad(answer.result, m_memoryStatus));
    Q_EMIT loadFinished();
}

void MemoryAtlasPageModel::schedulePoll()
{
    if (m_onScreen)
        m_poll.start();
}

void MemoryAtlasPageModel::scheduleWatch()
{
    if (m_onScreen)
        m_watch.start();
}

void MemoryAtlasPageModel::pollTick()
{
    m_poll.stop();
    if (!m_onScreen || m_phase.kind != MemoryAtlasPhase::Kind::Building)
        return;
    // The poll borrows the current number without raising it, so a reload or stop during the wait
    // cancels the poll.
    pollOnce(m_generation);
}

QCoro::Task<> MemoryAtlasPageModel::pollOnce(quint64 generation)
{
    QPointer<MemoryAtlasPageModel> self(this);
    MemoryAtlasGraphStore *store = m_store;
    QCoro::Task<MemoryAtlasGraphStore::Load> pending = store->loadScript();
    const MemoryAtlasGraphStore::Load answer = co_await std::move(pending);
    // The phase is tested too because showFailure leaves Building without changing the generation.
    if (!self || generation != m_generation || m_phase.kind != MemoryAtlasPhase::Kind::Building)
        co_return;
    // Still nothing built: the next poll comes 20 seconds after this answer. Any other kind of
    // result goes on to the reload.
    if (answer.result.kind == MemoryAtlasGraphBuilder::BuildResult::Kind::Missing) {
        schedulePoll();
        co_return;
    }
    // The poll never sets the phase itself: a full load does.
    reload();
}

void MemoryAtlasPageModel::watchTick()
{
    m_watch.stop();
    if (!m_onScreen || !m_loadedTarget)
        return;
    if (m_currentTarget() != *m_loadedTarget) {
        // The watch is not armed again here, as the flag stays up until the next load clears it.
        // With "a" loaded and "b" current, the flag rises once and checking ends.
        setNewBundleAvailable(true);
        return;
    }
    scheduleWatch();
}

} // namespace vantor
