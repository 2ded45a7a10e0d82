#pragma once

#include "core/Capabilities.h"
#include "engine/helper/QztInstaller.h"
#include "engine/records/DaemonStatus.h"
#include "engine/records/EngineConfig.h"
#include "engine/supervisor/DaemonManager.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class DaemonClient;
class MemoryEngineRepair;
class QztInstallerViewModel;
} // namespace vantor
namespace vantor::platform {
class Defaults;
}
namespace vantor::design {
class ToastManager;
}

namespace vantor::app {

class MemoryRestartState;
class UpdaterViewModel;

// The Intelligence and System sections of the General pane: the episodic
// memory and next-prompt suggestion switches over the engine's
// configuration (the engine is the source of truth, read again each time the
// block appears), the memory helper's installation, repair and restart rows,
// keep-awake, the engine's status, updates and the import card.
//
// A switch changed by the program is changed under its syncing flag, and a
// change to the last configured value is no change: only the user's own
// toggling saves. Tasks started by a control run to their end after the
// pane closed; they then touch nothing of the pane.
class GeneralSystemSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("app/settings/MemoryRestartState.h")
    Q_MOC_INCLUDE("app/updates/UpdaterViewModel.h")
    Q_MOC_INCLUDE("design/feedback/ToastManager.h")
    Q_PROPERTY(vantor::DaemonManager *daemonManager READ daemonManager WRITE setDaemonManager NOTIFY
                       daemonManagerChanged)
    Q_PROPERTY(vantor::app::UpdaterViewModel *updater READ updater WRITE setUpdater NOTIFY
                       updaterChanged)
    Q_PROPERTY(vantor::design::ToastManager *toast READ toast WRITE setToast NOTIFY toastChanged)
    // Without one set the settings keep a state of their own.
    Q_PROPERTY(vantor::app::MemoryRestartState *restartState READ restartState WRITE setRestartState
                       NOTIFY restartStateChanged)

    Q_PROPERTY(bool episodicMemoryAvailable READ episodicMemoryAvailable NOTIFY changed)
    Q_PROPERTY(
            QString episodicMemoryUnavailableDetail READ episodicMemoryUnavailableDetail CONSTANT)
    Q_PROPERTY(QString firstRunStorageNote READ firstRunStorageNote CONSTANT)
    Q_PROPERTY(bool episodicMemoryEnabled READ episodicMemoryEnabled NOTIFY changed)
    Q_PROPERTY(bool isSavingMemory READ isSavingMemory NOTIFY changed)
    Q_PROPERTY(bool memoryRestartPending READ memoryRestartPending NOTIFY changed)
    Q_PROPERTY(bool isRestartingMemoryEngine READ isRestartingMemoryEngine NOTIFY changed)
    Q_PROPERTY(bool memorySwitchDisabled READ memorySwitchDisabled NOTIFY changed)
    Q_PROPERTY(bool showFirstRunSheet READ showFirstRunSheet NOTIFY changed)
    // "progress", "failed" or "" (no installer, or idle).
    Q_PROPERTY(QString installRow READ installRow NOTIFY changed)
    Q_PROPERTY(QString installProgressText READ installProgressText NOTIFY changed)
    // 0 to 1, or -1 for an indeterminate bar.
    Q_PROPERTY(double installFraction READ installFraction NOTIFY changed)
    Q_PROPERTY(QString installFailureMessage READ installFailureMessage NOTIFY changed)
    Q_PROPERTY(bool showReinstallRow READ showReinstallRow NOTIFY changed)
    Q_PROPERTY(QString memoryRepairNoticeText READ memoryRepairNoticeText NOTIFY changed)
    Q_PROPERTY(bool isRepairingMemoryEngine READ isRepairingMemoryEngine NOTIFY changed)
    Q_PROPERTY(bool reinstallDisabled READ reinstallDisabled NOTIFY changed)
    Q_PROPERTY(bool promptSuggestionEnabled READ promptSuggestionEnabled NOTIFY changed)
    Q_PROPERTY(bool isSavingPromptSuggestion READ isSavingPromptSuggestion NOTIFY changed)
    Q_PROPERTY(bool promptSuggestionRequiresRestart READ promptSuggestionRequiresRestart NOTIFY
                       changed)
    Q_PROPERTY(bool showClaudeImportSheet READ showClaudeImportSheet NOTIFY changed)
    Q_PROPERTY(bool preventComputerSleep READ preventComputerSleep WRITE setPreventComputerSleep
                       NOTIFY changed)
    // "connected", "connecting", "failed", "notInstalled" or "starting".
    Q_PROPERTY(QString engineStatusKind READ engineStatusKind NOTIFY changed)
    Q_PROPERTY(QString engineStatusText READ engineStatusText NOTIFY changed)
    Q_PROPERTY(QString engineVersionText READ engineVersionText NOTIFY changed)
    Q_PROPERTY(QString appVersionText READ appVersionText CONSTANT)
    Q_PROPERTY(QString sourceUrl READ sourceUrl CONSTANT)

public:
    static constexpr char preventComputerSleepKey[] = "preventComputerSleep";
    static constexpr char claudeMigrateDismissedKey[] = "claudeMigrate.dismissed";
    static constexpr char pendingDashboardEnableKey[] = "episodicMemory.pendingDashboardEnable";

    struct Hooks
    {
        // The block's own engine client; a new one on the engine port when null.
        std::shared_ptr<DaemonClient> client;
        // The machine as the capability gate sees it; the system's when null.
        const CapabilityProbe *probe = nullptr;
        platform::Defaults *defaults = nullptr;
        // The shared keep-awake manager's setEnabled when empty.
        std::function<void(bool)> keepAwake;
        // The address of the engine's public source; empty hides the link.
        std::optional<QString> sourceUrl;
        qint64 stopSettleMs = 500;
        qint64 restartSettleMs = 1000;
    };

    explicit GeneralSystemSettings(QObject *parent = nullptr);
    GeneralSystemSettings(Hooks hooks, QObject *parent = nullptr);
    ~GeneralSystemSettings() override;

    DaemonManager *daemonManager() const { return m_manager; }
    void setDaemonManager(DaemonManager *manager);
    UpdaterViewModel *updater() const;
    void setUpdater(UpdaterViewModel *updater);
    design::ToastManager *toast() const;
    void setToast(design::ToastManager *toast);
    MemoryRestartState *restartState() const;
    void setRestartState(MemoryRestartState *state);

    bool episodicMemoryAvailable() const;
    QString episodicMemoryUnavailableDetail() const;
    QString firstRunStorageNote() const;
    bool episodicMemoryEnabled() const { return m_episodicMemoryEnabled; }
    bool lastConfiguredMemoryEnabled() const { return m_lastConfiguredMemoryEnabled; }
    bool isSavingMemory() const { return m_isSavingMemory; }
    bool isSyncingMemoryConfig() const { return m_isSyncingMemoryConfig; }
    bool memoryRestartPending() const;
    bool isRestartingMemoryEngine() const { return m_isRestartingMemoryEngine; }
    bool memorySwitchDisabled() const;
    bool showFirstRunSheet() const { return m_showFirstRunSheet; }
    const std::optional<MemoryRepairNeeded> &memoryRepairNeeded() const
    {
        return m_memoryRepairNeeded;
    }
    QString installRow() const;
    QString installProgressText() const;
    double installFraction() const;
    QString installFailureMessage() const;
    bool showReinstallRow() const;
    QString memoryRepairNoticeText() const;
    bool isRepairingMemoryEngine() const;
    bool reinstallDisabled() const;
    bool promptSuggestionEnabled() const { return m_promptSuggestionEnabled; }
    bool lastConfiguredPromptSuggestionEnabled() const
    {
        return m_lastConfiguredPromptSuggestionEnabled;
    }
    bool isSavingPromptSuggestion() const { return m_isSavingPromptSuggestion; }
    bool promptSuggestionRequiresRestart() const { return m_promptSuggestionRequiresRestart; }
    bool showClaudeImportSheet() const { return m_showClaudeImportSheet; }
    bool preventComputerSleep() const;
    // Stores the value; only a change reaches the keep-awake manager.
    void setPreventComputerSleep(bool on);
    QString engineStatusKind() const;
    QString engineStatusText() const;
    QString engineVersionText() const;
    QString appVersionText() const;
    QString sourceUrl() const;

    // Memory is on when sync is enabled and the provider (none counts as
    // "disabled") is not "disabled"; the suggestion when its flag is true.
    static bool memoryEnabled(const GlobalConfig &config);
    static bool promptSuggestionEnabled(const GlobalConfig &config);
    static GlobalConfig memoryPatch(bool enabled, const std::optional<QString> &qztPath);
    static GlobalConfig promptSuggestionPatch(bool enabled);

    static QString installProgressLabel(const InstallProgress &progress);
    static QString memoryRepairNotice(const MemoryRepairNeeded &repair);
    // version + " (" + build + ")", "—" for what is missing or empty.
    static QString appVersionLabel(const std::optional<QString> &version,
                                   const std::optional<QString> &build);
    static QString engineStatusText(const DaemonManager::State &state);

    // The start-up task, in order: memory, repair state, the processor
    // check, suggestion, the dashboard's request, a repair error left over.
    Q_INVOKABLE void start();
    QCoro::Task<> runStartUp();
    QCoro::Task<> syncMemoryConfig();
    QCoro::Task<> refreshMemoryRepairState();
    QCoro::Task<> applyUnsupportedProcessorMigrationIfNeeded();
    QCoro::Task<> syncPromptSuggestionConfig();
    QCoro::Task<> consumePendingDashboardEnable();
    QCoro::Task<> setEpisodicMemory(bool enabled, bool skipConfirmation);
    QCoro::Task<bool> confirmFirstRunInstall();
    QCoro::Task<> saveMemoryConfig(bool enabled, std::optional<QString> qztPath);
    QCoro::Task<> savePromptSuggestion(bool enabled);
    QCoro::Task<> retryMemoryInstall();
    QCoro::Task<> restartMemoryEngine();
    QCoro::Task<> restartEngine();

    // The switches' change handlers (the user's toggling).
    Q_INVOKABLE void toggleEpisodicMemory(bool on);
    Q_INVOKABLE void togglePromptSuggestion(bool on);
    // The first-run sheet: its buttons answer, any other close refuses.
    Q_INVOKABLE void answerFirstRun(bool confirmed);
    Q_INVOKABLE void firstRunSheetDismissed();
    // The rows' buttons.
    Q_INVOKABLE void cancelInstall();
    Q_INVOKABLE void dismissInstallFailure();
    Q_INVOKABLE void startRetryMemoryInstall();
    Q_INVOKABLE void repairMemoryEngine();
    Q_INVOKABLE void startRestartMemoryEngine();
    Q_INVOKABLE void startRestartEngine();
    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void installUpdate();
    Q_INVOKABLE void openImportSheet();
    Q_INVOKABLE void importFinished(bool completed);
    Q_INVOKABLE void openSourceLink() const;

Q_SIGNALS:
    void changed();
    void daemonManagerChanged();
    void updaterChanged();
    void toastChanged();
    void restartStateChanged();
    void startUpFinished();

private:
    MemoryEngineRepair *memoryRepair() const;
    QztInstallerViewModel *installer() const;
    void watchInstaller();
    void showToast(const QString &text) const;
    void setMemorySwitch(bool value);
    void setSuggestionSwitch(bool value);
    void markRestartPending(bool memoryEnabled);
    void onStateChanged();
    void onMemoryStatusChanged();
    void onRepairErrorChanged();
    void takeRepairError();
    void resolveFirstRun(bool answer);

    Hooks m_hooks;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QPointer<DaemonManager> m_manager;
    QPointer<UpdaterViewModel> m_updater;
    QPointer<design::ToastManager> m_toast;
    QPointer<MemoryRestartState> m_restartState;
    // Stands in for the view's object when the block has none.
    MemoryRestartState *m_ownRestartState = nullptr;
    QPointer<QztInstallerViewModel> m_watchedInstaller;
    QMetaObject::Connection m_repairConnection;

    bool m_episodicMemoryEnabled = false;
    bool m_lastConfiguredMemoryEnabled = false;
    bool m_isSavingMemory = false;
    bool m_isSyncingMemoryConfig = false;
    bool m_isRestartingMemoryEngine = false;
    bool m_migrationApplied = false;
    bool m_showFirstRunSheet = false;
    std::function<void(bool)> m_pendingFirstRunResolution;
    std::optional<MemoryRepairNeeded> m_memoryRepairNeeded;
    bool m_promptSuggestionEnabled = false;
    bool m_lastConfiguredPromptSuggestionEnabled = false;
    bool m_isSavingPromptSuggestion = false;
    bool m_isSyncingPromptSuggestionConfig = false;
    bool m_promptSuggestionRequiresRestart = false;
    bool m_showClaudeImportSheet = false;
};

} // namespace vantor::app
