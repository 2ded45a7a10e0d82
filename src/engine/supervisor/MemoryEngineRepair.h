#pragma once

#include "engine/helper/QztInstallerViewModel.h"
#include "engine/records/EngineConfig.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {

class DaemonManager;

// The sections of the engine's configuration read and written here; a patch
// leaves every absent section as it is.
struct MemoryConfigSections
{
    std::optional<MemoryProviderConfig> memory;
    std::optional<SyncConfig> sync;
    bool operator==(const MemoryConfigSections &) const = default;

    // Switched on: sync enabled and a provider other than exactly
    // "disabled" (no section or no provider counts as "disabled").
    bool memoryEngineEnabled() const;
};

// The supervisor's memory-engine duties: the one installer and its view
// model, a version check once per supervisor after the first status read,
// and a repair that installs the pinned helper, points the engine's
// configuration at it and restarts the engine. Lives beside one supervisor on
// the main thread.
class MemoryEngineRepair : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QztInstallerViewModel *memoryInstallerViewModel READ memoryInstallerViewModel NOTIFY
                       memoryInstallerViewModelChanged)
    Q_PROPERTY(bool memoryInstallerSetupFailed READ memoryInstallerSetupFailed NOTIFY
                       memoryInstallerSetupFailedChanged)
    Q_PROPERTY(bool isRepairingMemoryEngine READ isRepairingMemoryEngine NOTIFY
                       isRepairingMemoryEngineChanged)
    Q_PROPERTY(QString lastMemoryRepairError READ lastMemoryRepairErrorText NOTIFY
                       lastMemoryRepairErrorChanged)

public:
    struct Hooks
    {
        // Makes the installer; throws when the pin or the install root is
        // not to be had.
        std::function<std::shared_ptr<QztInstaller>()> makeInstaller;
        // The engine's stored configuration; throws on failure.
        std::function<QCoro::Task<MemoryConfigSections>()> readConfig;
        // Changes only the given sections; throws on failure.
        std::function<QCoro::Task<>(MemoryConfigSections)> patchConfig;
        std::function<void()> stopEngine;
        // Lasts as long as the supervision.
        std::function<QCoro::Task<>()> startEngine;
        qint64 stopSettleMs = 500;
        qint64 restartSettleMs = 1000;
    };

    // The production installer: the compiled-in pin, the install root
    // "Helpers" in the application's data folder, the release base setting.
    static std::shared_ptr<QztInstaller> makeDefaultInstaller();

    // Follows `manager`'s status reads with the version check. The
    // configuration hooks must be given; the others default to `manager`.
    MemoryEngineRepair(DaemonManager *manager, Hooks hooks, QObject *parent = nullptr);

    QztInstallerViewModel *memoryInstallerViewModel() const { return m_viewModel; }
    bool memoryInstallerSetupFailed() const { return m_setupFailed; }
    bool memoryInstallerSetupAttempted() const { return m_setupAttempted; }
    bool isRepairingMemoryEngine() const { return m_repairing; }
    const std::optional<QString> &lastMemoryRepairError() const { return m_lastRepairError; }
    QString lastMemoryRepairErrorText() const { return m_lastRepairError.value_or(QString()); }
    bool didReconcileMemoryVersion() const { return m_didReconcile; }
    bool memoryReconcileInFlight() const { return m_reconcileInFlight; }

    // The view model, made on the first call; none after a failed set-up.
    // A call while the set-up runs waits for it.
    QCoro::Task<QztInstallerViewModel *> ensureMemoryInstallerViewModel();
    QCoro::Task<> reconcileMemoryEngineVersion();
    // Whoever showed the last repair's failure clears it.
    void clearLastMemoryRepairError() { setLastRepairError(std::nullopt); }
    // Starts a repair unless one runs; does not wait.
    Q_INVOKABLE void repairMemoryEngine();
    QCoro::Task<> performMemoryRepair();

Q_SIGNALS:
    void memoryInstallerViewModelChanged();
    void memoryInstallerSetupFailedChanged();
    void isRepairingMemoryEngineChanged();
    void lastMemoryRepairErrorChanged();
    // A repair ended (after its last pause).
    void repairFinished();
    void setupFinished();

private:
    QCoro::Task<> pause(qint64 ms);
    void setRepairing(bool value);
    void setLastRepairError(std::optional<QString> value);

    QPointer<DaemonManager> m_manager;
    Hooks m_hooks;
    QztInstallerViewModel *m_viewModel = nullptr;
    bool m_setupFailed = false;
    bool m_setupAttempted = false;
    bool m_setupRunning = false;
    bool m_repairing = false;
    std::optional<QString> m_lastRepairError;
    bool m_didReconcile = false;
    bool m_reconcileInFlight = false;
};

} // namespace vantor
