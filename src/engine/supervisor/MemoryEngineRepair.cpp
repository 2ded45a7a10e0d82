/*
 * Keeps the installed memory helper in step with the pinned one. A status read of the manager
 * starts reconcileMemoryEngineVersion(), which gets the view model, reads the configuration and,
 * if a reinstall is needed, calls repairMemoryEngine(). The repair then installs, patches the
 * configuration and restarts the engine, in that order. Flags set before the first suspension keep
 * repeated triggers from starting a second set-up or check. The object can be destroyed during a
 * wait, so the check and the repair hold a QPointer to it and test that before touching members
 * again.
 */
#include "engine/supervisor/MemoryEngineRepair.h"

#include "engine/supervisor/DaemonManager.h"
#include "engine/supervisor/DaemonPaths.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/LogRedaction.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QDir>

#include <cstdio>

VANTOR_DEFINE_LOG(lcMemoryEngineRepair, "memoryrepair")

namespace vantor {

bool MemoryConfigSections::memoryEngineEnabled() const
{
    const bool syncOn = sync && sync->enabled.value_or(false);
    const QString provider =
            memory && memory->provider ? *memory->provider : QStringLiteral("disabled");
    // An empty provider string, unlike a missing one, differs from "disabled" and so counts as
    // switched on.
    return syncOn && provider != u"disabled";
}

std::shared_ptr<QztInstaller> MemoryEngineRepair::makeDefaultInstaller()
{
    const QZTPin pin = QZTPin::load();
    const QString root = DaemonPaths::appSupportDirectory() + QStringLiteral("/Helpers");
    // appSupportDirectory() creates nothing, so the folder is made here; mkpath() also succeeds
    // when it exists already. The error ends up in the catch of ensureMemoryInstallerViewModel()
    // and marks the set-up as failed.
    if (!QDir().mkpath(root))
        throw Error(QStringLiteral("Cannot create the folder %1").arg(root));
    return std::make_shared<QztInstaller>(pin, root,
                                          QZTPin::releaseBaseURL(platform::Defaults::standard()),
                                          std::make_shared<DefaultDMGDownloader>(),
                                          [] { return QDateTime::currentDateTimeUtc(); });
}

MemoryEngineRepair::MemoryEngineRepair(DaemonManager *manager, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.makeInstaller)
        m_hooks.makeInstaller = &MemoryEngineRepair::makeDefaultInstaller;
    // Without a manager, stop and start hooks that were not given stay empty, and
    // performMemoryRepair() skips those steps. With one, the default hooks hold it weakly and do
    // nothing once it is destroyed.
    if (manager) {
        const QPointer<DaemonManager> guard(manager);
        if (!m_hooks.stopEngine)
            m_hooks.stopEngine = [guard] {
                if (guard)
                    guard->stop();
            };
        if (!m_hooks.startEngine)
            m_hooks.startEngine = [guard]() -> QCoro::Task<> {
                if (guard) {
                    QCoro::Task<> supervising = guard->start();
                    co_await supervising;
                }
            };
        // After each status read: the version check, without holding up the
        // status read.
        connect(manager, &DaemonManager::statusRead, this, [this] {
            if (!m_didReconcile && !m_reconcileInFlight)
                reconcileMemoryEngineVersion();
        });
    }
}

QCoro::Task<QztInstallerViewModel *> MemoryEngineRepair::ensureMemoryInstallerViewModel()
{
    if (m_viewModel)
        co_return m_viewModel;
    // One set-up is tried per object: after a failure this branch returns null at once, and
    // makeInstaller is not called again.
    if (m_setupAttempted) {
        // A set-up in flight is waited for rather than answered with none.
        if (m_setupRunning) {
            auto finishing = qCoro(this, &MemoryEngineRepair::setupFinished);
            co_await finishing;
        }
        co_return m_viewModel;
    }
    m_setupAttempted = true;
    m_setupRunning = true;
    std::shared_ptr<QztInstaller> installer;
    try {
        installer = m_hooks.makeInstaller();
    } catch (...) {
        m_setupFailed = true;
        m_setupRunning = false;
        // Printed past the log's handler, so cut here.
        const QString line = platform::redactURLs(
                QStringLiteral("[DaemonManager] QZT installer setup failed: ")
                + describeError(std::current_exception()));
        std::fprintf(stdout, "%s\n", line.toUtf8().constData());
        std::fflush(stdout);
        qCWarning(lcMemoryEngineRepair).noquote() << line;
        Q_EMIT memoryInstallerSetupFailedChanged();
        Q_EMIT setupFinished();
        co_return nullptr;
    }
    // Owned by this object through the parent, so callers get a plain pointer and must not delete
    // it.
    auto *model = new QztInstallerViewModel(std::move(installer), this);
    QCoro::Task<> loading = model->loadInstalledReceipt();
    co_await loading;
    // The model is published only once its receipt is loaded. The pointer and the flag are set
    // before setupFinished, because callers waiting on that signal return m_viewModel as soon as
    // they resume.
    m_viewModel = model;
    m_setupRunning = false;
    Q_EMIT memoryInstallerViewModelChanged();
    Q_EMIT setupFinished();
    co_return m_viewModel;
}

QCoro::Task<> MemoryEngineRepair::reconcileMemoryEngineVersion()
{
    if (m_didReconcile || m_reconcileInFlight)
        co_return;
    m_reconcileInFlight = true;
    const QPointer<MemoryEngineRepair> self(this);
    QCoro::Task<QztInstallerViewModel *> ensuring = ensureMemoryInstallerViewModel();
    QztInstallerViewModel *model = co_await ensuring;
    if (!self)
        co_return;
    if (!model) {
        m_reconcileInFlight = false;
        co_return;
    }
    // The model may have been made long before this check, so the receipt is read again before
    // versions are compared.
    QCoro::Task<> loading = model->loadInstalledReceipt();
    co_await loading;
    std::optional<MemoryConfigSections> config;
    try {
        QCoro::Task<MemoryConfigSections> reading = m_hooks.readConfig();
        config = co_await reading;
    } catch (...) {
        if (self) {
            qCInfo(lcMemoryEngineRepair).noquote()
                    << QString(platform::LogLine(QStringLiteral("memoryrepair"),
                                                 QStringLiteral("configuration read failed"))
                                       .kv(u"error", describeError(std::current_exception())));
            m_reconcileInFlight = false;
        }
        co_return;
    }
    if (!self)
        co_return;
    // Set only after the configuration was read, so a failed read is tried again at the next
    // status read. A repair that fails later does not bring the check back.
    m_didReconcile = true;
    if (MemoryEngineReconcile::needsReinstall(config->memoryEngineEnabled(),
                                              model->installedVersion(), model->pinnedVersion()))
        repairMemoryEngine();
    m_reconcileInFlight = false;
}

void MemoryEngineRepair::repairMemoryEngine()
{
    if (m_repairing)
        return;
    setRepairing(true);
    setLastRepairError(std::nullopt);
    const QPointer<MemoryEngineRepair> self(this);
    // The pointer is a parameter and not a capture: parameters are copied into the coroutine's
    // frame, while captures would vanish with the temporary lambda at the first suspension.
    [](QPointer<MemoryEngineRepair> self) -> QCoro::Task<> {
        if (!self)
            co_return;
        QCoro::Task<> repairing = self->performMemoryRepair();
        co_await repairing;
        if (self) {
            // Reached after failed repairs too; the outcome has to be read from the last repair
            // error and the view model.
            self->setRepairing(false);
            Q_EMIT self->repairFinished();
        }
    }(self);
}

QCoro::Task<> MemoryEngineRepair::performMemoryRepair()
{
    const QPointer<MemoryEngineRepair> self(this);
    QCoro::Task<QztInstallerViewModel *> ensuring = ensureMemoryInstallerViewModel();
    QztInstallerViewModel *model = co_await ensuring;
    if (!self)
        co_return;
    if (!model) {
        setLastRepairError(qtTrId("Memory engine installer is unavailable."));
        co_return;
    }
    // A failed install shows in the view model's own state.
    QCoro::Task<std::optional<InstallReceipt>> installing = model->install();
    co_await installing;
    if (!self || !model->isInstalled())
        co_return;

    // The configuration is changed only when the helper is in place, and the engine is stopped
    // only when that change succeeded. A failed install or patch therefore leaves the engine
    // running as it was.
    MemoryConfigSections patch;
    patch.memory = MemoryProviderConfig {QStringLiteral("cloud"), model->executablePath()};
    patch.sync = SyncConfig {true};
    try {
        QCoro::Task<> patching = m_hooks.patchConfig(patch);
        co_await patching;
    } catch (...) {
        if (self)
            setLastRepairError(describeError(std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;

    if (m_hooks.stopEngine)
        m_hooks.stopEngine();
    QCoro::Task<> settling = pause(m_hooks.stopSettleMs);
    co_await settling;
    if (!self)
        co_return;
    if (m_hooks.startEngine) {
        // Supervision runs on by itself; not waited for.
        [](QPointer<MemoryEngineRepair> self) -> QCoro::Task<> {
            if (!self)
                co_return;
            QCoro::Task<> supervising = self->m_hooks.startEngine();
            co_await supervising;
        }(self);
    }
    // The repair still counts as running during this pause. No member is used after it, so no
    // further check of `self` is needed.
    QCoro::Task<> restarting = pause(m_hooks.restartSettleMs);
    co_await restarting;
}

QCoro::Task<> MemoryEngineRepair::pause(qint64 ms)
{
    // Not qCoro(&timer, &QTimer::timeout): awaiting a signal that carries
    // QPrivateSignal binds a reference to a null pointer.
    QCoro::Task<> sleeping = QCoro::sleepFor(std::chrono::milliseconds(ms));
    co_await sleeping;
}

void MemoryEngineRepair::setRepairing(bool value)
{
    if (m_repairing == value)
        return;
    m_repairing = value;
    Q_EMIT isRepairingMemoryEngineChanged();
}

void MemoryEngineRepair::setLastRepairError(std::optional<QString> value)
{
    if (m_lastRepairError == value)
        return;
    m_lastRepairError = std::move(value);
    Q_EMIT lastMemoryRepairErrorChanged();
}

} // namespace vantor
