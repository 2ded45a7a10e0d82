/*
 * Backs the general settings pane: it holds the memory and prompt-suggestion switches, writes
 * their changes to the engine and turns supervisor, installer and restart state into row texts.
 * start() runs the first reads in a fixed order; later changes arrive through signals and end in
 * changed(). For both switches one member holds the shown value and another the last known one, to
 * which a failed change returns. Coroutines share m_alive, which the destructor sets to false, and
 * check it before they touch members after a wait. Turning memory on can pass through the
 * installer and the first-run question before anything is saved.
 */
#include "app/settings/GeneralSystemSettings.h"

#include "app/settings/EpisodicMemoryAvailability.h"
#include "app/settings/MemoryRestartState.h"
#include "app/updates/UpdaterViewModel.h"
#include "design/feedback/ToastManager.h"
#include "engine/client/DaemonClient.h"
#include "engine/helper/QztInstallerViewModel.h"
#include "engine/supervisor/MemoryEngineRepair.h"
#include "platform/Defaults.h"
#include "platform/Error.h"
#include "platform/KeepAwake.h"
#include "platform/WebBrowser.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QUrl>

#ifndef VANTOR_VERSION
#define VANTOR_VERSION ""
#endif
#ifndef VANTOR_BUILD_NUMBER
#define VANTOR_BUILD_NUMBER ""
#endif
#ifndef VANTOR_SOURCE_URL
#define VANTOR_SOURCE_URL ""
#endif

namespace vantor::app {

namespace {

// One answer of the first-run sheet, handed to the waiting flow.
class FirstRunAnswer : public QObject
{
    Q_OBJECT

public:
    // The initial false is not yet a refusal; done tells whether an answer was given at all.
    bool answer = false;
    bool done = false;

Q_SIGNALS:
    void answered();
};

QCoro::Task<> settingsPause(qint64 ms)
{
    // Only the coroutine is suspended; the thread's event loop keeps running during the pause.
    QCoro::Task<> sleeping = QCoro::sleepFor(std::chrono::milliseconds(ms));
    co_await sleeping;
}

// The engine's configuration, or nothing when it cannot answer: the
// switches then keep the last value they showed.
QCoro::Task<std::optional<GlobalConfig>>
settingsConfigOrNothing(std::shared_ptr<DaemonClient> client)
{
    try {
        QCoro::Task<GlobalConfig> reading = client->getConfig();
        GlobalConfig config = co_await reading;
        co_return config;
    } catch (const std::exception &) {
    }
    co_return std::nullopt;
}

std::optional<QString> settingsBuildText(const char *text)
{
    // Empty text counts as no value, so that callers can put a dash in its place.
    const QString value = QString::fromUtf8(text);
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

} // namespace

GeneralSystemSettings::GeneralSystemSettings(QObject *parent)
    : GeneralSystemSettings(Hooks {}, parent)
{
}

GeneralSystemSettings::GeneralSystemSettings(Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
    // A hook that was passed in is kept. Only unset ones get the application's shared services or,
    // for the client, a DaemonClient made for this model.
    if (!m_hooks.client)
        m_hooks.client = std::make_shared<DaemonClient>();
    if (!m_hooks.probe)
        m_hooks.probe = &CapabilityProbe::system();
    if (!m_hooks.defaults)
        m_hooks.defaults = &platform::Defaults::standard();
    if (!m_hooks.keepAwake)
        m_hooks.keepAwake = [](bool on) { platform::KeepAwakeManager::shared().setEnabled(on); };
    if (!m_hooks.sourceUrl)
        m_hooks.sourceUrl = QString::fromUtf8(VANTOR_SOURCE_URL);
    // Made first because setRestartState() falls back on it when given null. As a child it is
    // deleted with this object, which saveMemoryConfig() has to allow for.
    m_ownRestartState = new MemoryRestartState(this);
    setRestartState(m_ownRestartState);
}

// The flag drops before the waiting flow is answered, so whenever that flow resumes it reads
// false. std::exchange empties the member before the call, which keeps the resolution from being
// run twice.
GeneralSystemSettings::~GeneralSystemSettings()
{
    *m_alive = false;
    // A flow still waiting for the sheet ends as refused; it then sees the
    // block gone and touches nothing.
    if (m_pendingFirstRunResolution)
        std::exchange(m_pendingFirstRunResolution, {})(false);
}

// ---- Wiring

void GeneralSystemSettings::setDaemonManager(DaemonManager *supervisor)
{
    if (m_manager == supervisor)
        return;
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    if (m_repairConnection)
        disconnect(m_repairConnection);
    // Set before the connects below, because memoryRepair() and installer() look everything up
    // through m_manager.
    m_manager = supervisor;
    if (m_ownRestartState)
        m_ownRestartState->setDaemonManager(supervisor);
    if (m_manager) {
        connect(m_manager, &DaemonManager::stateChanged, this,
                &GeneralSystemSettings::onStateChanged);
        connect(m_manager, &DaemonManager::memoryStatusChanged, this,
                &GeneralSystemSettings::onMemoryStatusChanged);
        connect(m_manager, &DaemonManager::installedVersionChanged, this,
                &GeneralSystemSettings::changed);
        if (MemoryEngineRepair *repair = memoryRepair()) {
            connect(repair, &MemoryEngineRepair::lastMemoryRepairErrorChanged, this,
                    &GeneralSystemSettings::onRepairErrorChanged);
            connect(repair, &MemoryEngineRepair::isRepairingMemoryEngineChanged, this,
                    &GeneralSystemSettings::changed);
            connect(repair, &MemoryEngineRepair::memoryInstallerViewModelChanged, this,
                    &GeneralSystemSettings::watchInstaller);
        }
    }
    // Also needed without a manager: installer() then gives null and the old installer's signals
    // are dropped.
    watchInstaller();
    Q_EMIT daemonManagerChanged();
    Q_EMIT changed();
}

UpdaterViewModel *GeneralSystemSettings::updater() const
{
    return m_updater.data();
}

void GeneralSystemSettings::setUpdater(UpdaterViewModel *model)
{
    if (m_updater == model)
        return;
    m_updater = model;
    Q_EMIT updaterChanged();
}

design::ToastManager *GeneralSystemSettings::toast() const
{
    return m_toast.data();
}

void GeneralSystemSettings::setToast(design::ToastManager *manager)
{
    if (m_toast == manager)
        return;
    m_toast = manager;
    Q_EMIT toastChanged();
}

MemoryRestartState *GeneralSystemSettings::restartState() const
{
    return m_restartState.data();
}

void GeneralSystemSettings::setRestartState(MemoryRestartState *restart)
{
    // Null means back to the own state, so after construction m_restartState is empty only if a
    // state passed in was destroyed.
    if (!restart)
        restart = m_ownRestartState;
    if (m_restartState == restart)
        return;
    if (m_restartState)
        disconnect(m_restartState, nullptr, this, nullptr);
    m_restartState = restart;
    if (m_restartState) {
        connect(m_restartState, &MemoryRestartState::pendingChanged, this,
                &GeneralSystemSettings::changed);
        // The engine applied the change: read back what it now runs.
        connect(m_restartState, &MemoryRestartState::applied, this, [this] {
            // The coroutine takes parameters instead of captures: the closure is a temporary that
            // ends with this statement, while the coroutine may still be suspended. Parameters are
            // copied into its frame. The flag is a shared_ptr for a like reason, as it has to
            // outlive self.
            [](std::shared_ptr<bool> alive, GeneralSystemSettings *self) -> QCoro::Task<> {
                QCoro::Task<> syncing = self->syncMemoryConfig();
                co_await syncing;
                if (!*alive)
                    co_return;
                QCoro::Task<> refreshing = self->refreshMemoryRepairState();
                co_await refreshing;
            }(m_alive, this);
        });
    }
    Q_EMIT restartStateChanged();
    Q_EMIT changed();
}

MemoryEngineRepair *GeneralSystemSettings::memoryRepair() const
{
    // Searched on each call rather than stored, so a repair object that comes or goes with the
    // manager is not held stale. Only direct children count.
    return m_manager
            ? m_manager->findChild<MemoryEngineRepair *>(QString(), Qt::FindDirectChildrenOnly)
            : nullptr;
}

QztInstallerViewModel *GeneralSystemSettings::installer() const
{
    MemoryEngineRepair *repair = memoryRepair();
    return repair ? repair->memoryInstallerViewModel() : nullptr;
}

void GeneralSystemSettings::watchInstaller()
{
    QztInstallerViewModel *current = installer();
    // The same installer again needs nothing. Without this test repeated calls would connect twice
    // and emit changed() twice for one event.
    if (m_watchedInstaller == current)
        return;
    if (m_watchedInstaller)
        disconnect(m_watchedInstaller, nullptr, this, nullptr);
    m_watchedInstaller = current;
    if (current) {
        connect(current, &QztInstallerViewModel::stateChanged, this,
                &GeneralSystemSettings::changed);
        connect(current, &QztInstallerViewModel::installedReceiptChanged, this,
                &GeneralSystemSettings::changed);
    }
    Q_EMIT changed();
}

void GeneralSystemSettings::showToast(const QString &text) const
{
    if (m_toast)
        m_toast->show(text);
}

void GeneralSystemSettings::setMemorySwitch(bool value)
{
    // The flag covers only the assignment, as changed() goes out with it already down. A control
    // that answers that signal by calling toggleEpisodicMemory() is therefore held back by the
    // comparison with m_lastConfiguredMemoryEnabled, not by the flag.
    m_isSyncingMemoryConfig = true;
    m_episodicMemoryEnabled = value;
    m_isSyncingMemoryConfig = false;
    Q_EMIT changed();
}

void GeneralSystemSettings::setSuggestionSwitch(bool value)
{
    m_isSyncingPromptSuggestionConfig = true;
    m_promptSuggestionEnabled = value;
    m_isSyncingPromptSuggestionConfig = false;
    Q_EMIT changed();
}

void GeneralSystemSettings::markRestartPending(bool memoryEnabled)
{
    if (m_restartState)
        m_restartState->markPending(memoryEnabled);
}

// ---- What the rows show

bool GeneralSystemSettings::episodicMemoryAvailable() const
{
    return EpisodicMemoryAvailability::isAvailable(*m_hooks.probe);
}

QString GeneralSystemSettings::episodicMemoryUnavailableDetail() const
{
    return EpisodicMemoryAvailability::unavailableDetail();
}

QString GeneralSystemSettings::firstRunStorageNote() const
{
    return EpisodicMemoryAvailability::storageNote();
}

bool GeneralSystemSettings::memoryRestartPending() const
{
    return m_restartState && m_restartState->isPending();
}

bool GeneralSystemSettings::memorySwitchDisabled() const
{
    // Locked during a save, an engine restart or an installation, since each of these still has to
    // settle or apply the switch's value.
    const QztInstallerViewModel *vm = installer();
    return m_isSavingMemory || m_isRestartingMemoryEngine || (vm && vm->isInstalling());
}

QString GeneralSystemSettings::installRow() const
{
    const QztInstallerViewModel *vm = installer();
    if (!vm)
        return {};
    switch (vm->stateKind()) {
    case QztInstallerViewModel::StateKind::installing:
        return QStringLiteral("progress");
    case QztInstallerViewModel::StateKind::failed:
        return QStringLiteral("failed");
    case QztInstallerViewModel::StateKind::idle:
        break;
    }
    return {};
}

QString GeneralSystemSettings::installProgressText() const
{
    const QztInstallerViewModel *vm = installer();
    return vm && vm->isInstalling() ? installProgressLabel(vm->state().progress) : QString();
}

double GeneralSystemSettings::installFraction() const
{
    const QztInstallerViewModel *vm = installer();
    // -1 stands for no measurable progress, either because nothing is being installed or because
    // the installer gives no fraction. Real values are clamped, 1.2 to 1.0.
    if (!vm || !vm->isInstalling() || !vm->state().progress.downloadFraction)
        return -1;
    return qBound(0.0, *vm->state().progress.downloadFraction, 1.0);
}

QString GeneralSystemSettings::installFailureMessage() const
{
    const QztInstallerViewModel *vm = installer();
    if (!vm || vm->stateKind() != QztInstallerViewModel::StateKind::failed)
        return {};
    return qtTrId("Installation failed: ") + vm->state().message;
}

bool GeneralSystemSettings::showReinstallRow() const
{
    // The notice stays stored while memory is switched off, so the row returns with the switch
    // unless a newer status has cleared it.
    return m_memoryRepairNeeded.has_value() && m_episodicMemoryEnabled;
}

QString GeneralSystemSettings::memoryRepairNoticeText() const
{
    return m_memoryRepairNeeded ? memoryRepairNotice(*m_memoryRepairNeeded) : QString();
}

bool GeneralSystemSettings::isRepairingMemoryEngine() const
{
    const MemoryEngineRepair *repair = memoryRepair();
    return repair && repair->isRepairingMemoryEngine();
}

bool GeneralSystemSettings::reinstallDisabled() const
{
    const QztInstallerViewModel *vm = installer();
    return isRepairingMemoryEngine() || (vm && vm->isInstalling());
}

bool GeneralSystemSettings::preventComputerSleep() const
{
    return m_hooks.defaults->boolValue(QLatin1String(preventComputerSleepKey), false);
}

void GeneralSystemSettings::setPreventComputerSleep(bool on)
{
    if (on == preventComputerSleep())
        return;
    // The getter reads the stored value, so it has to be written before changed() makes the row
    // read it again.
    m_hooks.defaults->setValue(QLatin1String(preventComputerSleepKey), on);
    m_hooks.keepAwake(on);
    Q_EMIT changed();
}

QString GeneralSystemSettings::engineStatusKind() const
{
    // Without a manager a default-built State is judged. A running engine is not yet a connected
    // one: until the connection stands, the row says connecting.
    const DaemonManager::State state = m_manager ? m_manager->state() : DaemonManager::State();
    switch (state.kind) {
    case DaemonManager::StateKind::running:
        return state.connected ? QStringLiteral("connected") : QStringLiteral("connecting");
    case DaemonManager::StateKind::failed:
        return QStringLiteral("failed");
    case DaemonManager::StateKind::notInstalled:
        return QStringLiteral("notInstalled");
    case DaemonManager::StateKind::unknown:
    case DaemonManager::StateKind::starting:
        break;
    }
    return QStringLiteral("starting");
}

QString GeneralSystemSettings::engineStatusText() const
{
    return engineStatusText(m_manager ? m_manager->state() : DaemonManager::State());
}

QString GeneralSystemSettings::engineStatusText(const DaemonManager::State &state)
{
    switch (state.kind) {
    case DaemonManager::StateKind::running:
        return state.connected ? qtTrId("Connected") : qtTrId("Connecting to server…");
    case DaemonManager::StateKind::failed:
        return state.message; // the engine's own words, as they came
    case DaemonManager::StateKind::notInstalled:
        return qtTrId("Not installed");
    case DaemonManager::StateKind::unknown:
    case DaemonManager::StateKind::starting:
        break;
    }
    return qtTrId("Starting engine…");
}

QString GeneralSystemSettings::engineVersionText() const
{
    if (!m_manager || !m_manager->installedVersion())
        return {};
    return qtTrId("v%1").arg(*m_manager->installedVersion());
}

QString GeneralSystemSettings::appVersionText() const
{
    return qtTrId("v%1").arg(appVersionLabel(settingsBuildText(VANTOR_VERSION),
                                             settingsBuildText(VANTOR_BUILD_NUMBER)));
}

QString GeneralSystemSettings::sourceUrl() const
{
    return m_hooks.sourceUrl.value_or(QString());
}

// ---- Pure rules

bool GeneralSystemSettings::memoryEnabled(const GlobalConfig &config)
{
    // A missing section or field counts as off, and both halves are needed: provider cloud without
    // sync enabled gives false, and so does sync enabled without a provider.
    const QString provider =
            config.memory && config.memory->provider ? *config.memory->provider : u"disabled"_qs;
    const bool sync = config.sync && config.sync->enabled.value_or(false);
    return provider != u"disabled" && sync;
}

bool GeneralSystemSettings::promptSuggestionEnabled(const GlobalConfig &config)
{
    return config.agent && config.agent->promptSuggestion
            && config.agent->promptSuggestion->enabled.value_or(false);
}

GlobalConfig GeneralSystemSettings::memoryPatch(bool enabled, const std::optional<QString> &qztPath)
{
    // Sets only the two sections memoryEnabled() reads, so the patch for true reads back as on:
    // provider cloud with sync true. The helper path goes along only when turning on; the patch
    // for false leaves it unset.
    GlobalConfig patch;
    MemoryProviderConfig memory;
    memory.provider = enabled ? u"cloud"_qs : u"disabled"_qs;
    if (enabled && qztPath)
        memory.qztPath = *qztPath;
    patch.memory = memory;
    SyncConfig sync;
    sync.enabled = enabled;
    patch.sync = sync;
    return patch;
}

GlobalConfig GeneralSystemSettings::promptSuggestionPatch(bool enabled)
{
    GlobalConfig patch;
    AgentModelConfig agent;
    PromptSuggestionConfig suggestion;
    suggestion.enabled = enabled;
    agent.promptSuggestion = suggestion;
    patch.agent = agent;
    return patch;
}

QString GeneralSystemSettings::installProgressLabel(const InstallProgress &progress)
{
    switch (progress.stage) {
    case InstallStage::downloading:
        // A fraction of 0 or none at all leads to the text without a number; 0.456 gives 45 and
        // 1.3 is capped at 100.
        if (progress.downloadFraction && *progress.downloadFraction > 0) {
            // Truncated toward zero: 0.999 is still 99 %.
            const int percent = int(qMin(*progress.downloadFraction, 1.0) * 100.0);
            return qtTrId("Downloading Episodic Memory… %1%").arg(percent);
        }
        return qtTrId("Downloading Episodic Memory…");
    case InstallStage::verifying:
        return qtTrId("Verifying download…");
    case InstallStage::mounting:
        return qtTrId("Preparing installation…");
    case InstallStage::extracting:
        return qtTrId("Installing Episodic Memory…");
    case InstallStage::finalizing:
        return qtTrId("Finalizing…");
    case InstallStage::completed:
        break;
    }
    return qtTrId("Installed");
}

QString GeneralSystemSettings::memoryRepairNotice(const MemoryRepairNeeded &repair)
{
    QStringList parts;
    // Codes x and y end as (x / y). With only one of them the slash falls away, and with neither
    // the brackets do too.
    for (const std::optional<QString> &part : {repair.compatibility, repair.subCode}) {
        if (part && !part->isEmpty())
            parts.append(*part);
    }
    QString text = qtTrId(
            "Your local memory engine is out of date and can't read the current data. Reinstall "
            "to fix.");
    if (!parts.isEmpty())
        text += u" (" + parts.join(u" / "_qs) + u')';
    return text;
}

QString GeneralSystemSettings::appVersionLabel(const std::optional<QString> &version,
                                               const std::optional<QString> &build)
{
    const QString dash = QStringLiteral("—");
    // Version 2.1 without a build gives 2.1 (—); an empty string is treated like a missing one.
    const QString v = version && !version->isEmpty() ? *version : dash;
    const QString b = build && !build->isEmpty() ? *build : dash;
    return v + u" (" + b + u')';
}

// ---- The start-up task

void GeneralSystemSettings::start()
{
    // startUpFinished waits for the whole chain, an installation begun by the dashboard's request
    // included, and is not emitted once the object is gone.
    [](std::shared_ptr<bool> alive, GeneralSystemSettings *self) -> QCoro::Task<> {
        QCoro::Task<> running = self->runStartUp();
        co_await running;
        if (*alive)
            Q_EMIT self->startUpFinished();
    }(m_alive, this);
}

QCoro::Task<> GeneralSystemSettings::runStartUp()
{
    // The order matters: the dashboard step reads m_episodicMemoryEnabled, which the memory sync
    // and the migration have settled by then. The flag is checked after each wait, as the object
    // may be destroyed during any of them and the next step is a member call.
    const std::shared_ptr<bool> alive = m_alive;
    QCoro::Task<> memory = syncMemoryConfig();
    co_await memory;
    if (!*alive)
        co_return;
    QCoro::Task<> repair = refreshMemoryRepairState();
    co_await repair;
    if (!*alive)
        co_return;
    QCoro::Task<> migration = applyUnsupportedProcessorMigrationIfNeeded();
    co_await migration;
    if (!*alive)
        co_return;
    QCoro::Task<> suggestion = syncPromptSuggestionConfig();
    co_await suggestion;
    if (!*alive)
        co_return;
    QCoro::Task<> dashboard = consumePendingDashboardEnable();
    co_await dashboard;
    if (!*alive)
        co_return;
    // An error raised before this object was connected sent no signal here, so it is fetched once
    // by hand.
    takeRepairError();
}

QCoro::Task<> GeneralSystemSettings::syncMemoryConfig()
{
    // The engine still runs the old setting: the switch keeps the user's
    // choice, also in a pane built after it was made.
    if (memoryRestartPending()) {
        const bool chosen = m_restartState->pendingMemoryEnabled();
        // Both members are compared, so repeated calls with an unchanged choice emit nothing.
        if (chosen != m_lastConfiguredMemoryEnabled || chosen != m_episodicMemoryEnabled) {
            m_lastConfiguredMemoryEnabled = chosen;
            setMemorySwitch(chosen);
        }
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<DaemonClient> client = m_hooks.client;
    // While this is up toggleEpisodicMemory() starts no save; the value settled below replaces
    // what the switch shows.
    m_isSyncingMemoryConfig = true;
    QCoro::Task<std::optional<GlobalConfig>> reading = settingsConfigOrNothing(client);
    const std::optional<GlobalConfig> config = co_await reading;
    if (!*alive)
        co_return;
    if (config)
        m_lastConfiguredMemoryEnabled = memoryEnabled(*config);
    m_episodicMemoryEnabled = m_lastConfiguredMemoryEnabled;
    m_isSyncingMemoryConfig = false;
    Q_EMIT changed();
}

QCoro::Task<> GeneralSystemSettings::refreshMemoryRepairState()
{
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<DaemonClient> client = m_hooks.client;
    std::optional<MemoryRepairNeeded> repair;
    try {
        QCoro::Task<DaemonStatus> reading = client->status();
        const DaemonStatus status = co_await reading;
        // Only a helper that is too old and comes with a detail gives a notice. A failed status
        // read leaves repair empty and so clears one already shown.
        if (status.memory && status.memory->isQztBinaryTooOld() && status.memory->detail)
            repair = status.memory->detail->repairNeeded;
    } catch (const std::exception &) {
    }
    if (!*alive)
        co_return;
    m_memoryRepairNeeded = repair;
    Q_EMIT changed();
}

QCoro::Task<> GeneralSystemSettings::applyUnsupportedProcessorMigrationIfNeeded()
{
    if (episodicMemoryAvailable() || m_migrationApplied)
        co_return;
    // Once per block, before any call: a failure is not retried here.
    m_migrationApplied = true;
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<DaemonClient> client = m_hooks.client;
    QCoro::Task<std::optional<GlobalConfig>> reading = settingsConfigOrNothing(client);
    const std::optional<GlobalConfig> answer = co_await reading;
    if (!answer)
        co_return;
    const GlobalConfig &config = *answer;
    const QString provider =
            config.memory && config.memory->provider ? *config.memory->provider : u"disabled"_qs;
    const bool sync = config.sync && config.sync->enabled.value_or(false);
    // Stricter than memoryEnabled(): provider cloud with sync off counts as off there, yet is
    // still patched here so that neither half stays behind.
    if (provider == u"disabled" && !sync)
        co_return;
    bool patched = false;
    try {
        QCoro::Task<> patching = client->patchConfig(memoryPatch(false, std::nullopt));
        co_await patching;
        patched = true;
    } catch (const std::exception &) {
    }
    if (!patched || !*alive)
        co_return;
    m_lastConfiguredMemoryEnabled = false;
    setMemorySwitch(false);
    markRestartPending(false);
    showToast(EpisodicMemoryAvailability::turnedOffNotice());
}

QCoro::Task<> GeneralSystemSettings::syncPromptSuggestionConfig()
{
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<DaemonClient> client = m_hooks.client;
    m_isSyncingPromptSuggestionConfig = true;
    QCoro::Task<std::optional<GlobalConfig>> reading = settingsConfigOrNothing(client);
    const std::optional<GlobalConfig> config = co_await reading;
    if (!*alive)
        co_return;
    // A failed read leaves the known value, which is then shown again, also over a toggle made
    // during the wait.
    if (config)
        m_lastConfiguredPromptSuggestionEnabled = promptSuggestionEnabled(*config);
    m_promptSuggestionEnabled = m_lastConfiguredPromptSuggestionEnabled;
    m_isSyncingPromptSuggestionConfig = false;
    Q_EMIT changed();
}

QCoro::Task<> GeneralSystemSettings::consumePendingDashboardEnable()
{
    const QString key = QLatin1String(pendingDashboardEnableKey);
    if (!m_hooks.defaults->boolValue(key, false))
        co_return;
    // Cleared before the attempt: a request that fails, or that finds memory unavailable or
    // already on, is not repeated at the next start.
    m_hooks.defaults->setValue(key, false);
    if (!episodicMemoryAvailable() || m_episodicMemoryEnabled)
        co_return;
    setMemorySwitch(true);
    // The second true skips the first-run question. If nothing is installed afterwards,
    // setEpisodicMemory() puts the switch back.
    QCoro::Task<> enabling = setEpisodicMemory(true, true);
    co_await enabling;
}

void GeneralSystemSettings::takeRepairError()
{
    MemoryEngineRepair *repair = memoryRepair();
    if (!repair)
        return;
    const QString error = repair->lastMemoryRepairErrorText();
    if (error.isEmpty())
        return;
    showToast(error);
    // Clearing may announce a change and lead back here; the text is empty by then, so the second
    // pass ends early.
    repair->clearLastMemoryRepairError();
}

// ---- The switches

void GeneralSystemSettings::toggleEpisodicMemory(bool on)
{
    // Worked out before changed() is emitted, as its handlers could alter these members. A value
    // equal to the known one is only shown: after a failed save the switch goes back to the known
    // value, and a control repeating it through here starts nothing.
    const bool ignored = m_isSyncingMemoryConfig || on == m_lastConfiguredMemoryEnabled;
    if (m_episodicMemoryEnabled != on) {
        m_episodicMemoryEnabled = on;
        Q_EMIT changed();
    }
    if (ignored)
        return;
    // Nothing after the wait uses self, so no alive check is needed here.
    [](GeneralSystemSettings *self, bool on) -> QCoro::Task<> {
        QCoro::Task<> setting = self->setEpisodicMemory(on, false);
        co_await setting;
    }(this, on);
}

void GeneralSystemSettings::togglePromptSuggestion(bool on)
{
    const bool ignored =
            m_isSyncingPromptSuggestionConfig || on == m_lastConfiguredPromptSuggestionEnabled;
    if (m_promptSuggestionEnabled != on) {
        m_promptSuggestionEnabled = on;
        Q_EMIT changed();
    }
    if (ignored)
        return;
    [](GeneralSystemSettings *self, bool on) -> QCoro::Task<> {
        QCoro::Task<> saving = self->savePromptSuggestion(on);
        co_await saving;
    }(this, on);
}

QCoro::Task<> GeneralSystemSettings::setEpisodicMemory(bool enabled, bool skipConfirmation)
{
    const std::shared_ptr<bool> alive = m_alive;
    // Turning off needs no helper, so no installer is looked for.
    if (!enabled) {
        QCoro::Task<> saving = saveMemoryConfig(false, std::nullopt);
        co_await saving;
        co_return;
    }
    // A QPointer because this object does not own the installer, which may be deleted during any
    // wait below; hence the repeated tests.
    QPointer<QztInstallerViewModel> vm = installer();
    if (!vm) {
        if (MemoryEngineRepair *repair = memoryRepair()) {
            QCoro::Task<QztInstallerViewModel *> ensuring =
                    repair->ensureMemoryInstallerViewModel();
            vm = co_await ensuring;
        }
        if (!*alive)
            co_return;
        if (!vm) {
            // No helper can be set up: the provider is named without a path.
            QCoro::Task<> saving = saveMemoryConfig(true, std::nullopt);
            co_await saving;
            co_return;
        }
        // Connects an installer just made, so that its progress reaches the rows. Does nothing if
        // the repair object's signal has already led to it.
        watchInstaller();
    }
    {
        // The receipt is read before the installed version is compared with the pinned one and
        // before the question is decided.
        QCoro::Task<> loading = vm->loadInstalledReceipt();
        co_await loading;
    }
    if (!*alive || !vm)
        co_return;
    const bool needsUpdate = MemoryEngineReconcile::needsReinstall(true, vm->installedVersion(),
                                                                   vm->pinnedVersion());
    // An installed, current helper is only saved. One due for a reinstall goes straight to
    // install(), because the question is asked only where nothing is installed yet.
    if (vm->isInstalled() && !needsUpdate) {
        QCoro::Task<> saving = saveMemoryConfig(true, vm->executablePath());
        co_await saving;
        co_return;
    }
    if (!vm->isInstalled() && !skipConfirmation) {
        QCoro::Task<bool> asking = confirmFirstRunInstall();
        const bool confirmed = co_await asking;
        if (!*alive)
            co_return;
        if (!confirmed) {
            // The known value was never changed, so a refusal needs no call to the engine.
            setMemorySwitch(m_lastConfiguredMemoryEnabled);
            co_return;
        }
    }
    if (!vm)
        co_return;
    {
        QCoro::Task<std::optional<InstallReceipt>> installing = vm->install();
        co_await installing; // its failure shows in the installer's state
    }
    if (!*alive)
        co_return;
    // Judged by the installer's state, not by the task's result. With memory off before and
    // nothing installed afterwards, the switch falls back from on to off and the engine is not
    // called.
    if (vm && vm->isInstalled()) {
        QCoro::Task<> saving = saveMemoryConfig(true, vm->executablePath());
        co_await saving;
    } else {
        setMemorySwitch(m_lastConfiguredMemoryEnabled);
    }
}

QCoro::Task<bool> GeneralSystemSettings::confirmFirstRunInstall()
{
    auto answer = std::make_shared<FirstRunAnswer>();
    // A sheet already up (a second flow) is answered as refused first.
    if (m_pendingFirstRunResolution)
        std::exchange(m_pendingFirstRunResolution, {})(false);
    // Weak, so that the function kept in the member does not hold the answer of a flow that has
    // ended; a late call then finds no target. done lets only the first answer count.
    std::weak_ptr<FirstRunAnswer> weak = answer;
    m_pendingFirstRunResolution = [weak](bool value) {
        if (const auto target = weak.lock(); target && !target->done) {
            target->done = true;
            target->answer = value;
            Q_EMIT target->answered();
        }
    };
    m_showFirstRunSheet = true;
    Q_EMIT changed();
    // The sheet may be answered inside the emit above, before anyone waits for the signal.
    // Awaiting it then would never end, as answered() is emitted just once.
    if (!answer->done) {
        auto answered = qCoro(answer.get(), &FirstRunAnswer::answered);
        co_await answered;
    }
    // Uses only the frame's own answer, so this also works when the destructor gave it.
    co_return answer->answer;
}

void GeneralSystemSettings::resolveFirstRun(bool value)
{
    // Cleared before it runs: the waiting flow is resumed exactly once.
    std::function<void(bool)> resolution = std::exchange(m_pendingFirstRunResolution, {});
    // Hiding the sheet may make it report its dismissal and enter here again with false. The
    // member is empty by then, so that call resolves nothing and the first answer stands.
    if (m_showFirstRunSheet) {
        m_showFirstRunSheet = false;
        Q_EMIT changed();
    }
    if (resolution)
        resolution(value);
}

void GeneralSystemSettings::answerFirstRun(bool confirmed)
{
    resolveFirstRun(confirmed);
}

void GeneralSystemSettings::firstRunSheetDismissed()
{
    resolveFirstRun(false);
}

QCoro::Task<> GeneralSystemSettings::saveMemoryConfig(bool enabled, std::optional<QString> qztPath)
{
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<DaemonClient> client = m_hooks.client;
    // Outlives the pane: a change the engine took waits for its restart
    // even when the pane closed meanwhile.
    const QPointer<MemoryRestartState> restart =
            m_restartState != m_ownRestartState ? m_restartState : nullptr;
    const QPointer<design::ToastManager> toast = m_toast;
    m_isSavingMemory = true;
    Q_EMIT changed();
    std::optional<QString> failure;
    try {
        QCoro::Task<> patching = client->patchConfig(memoryPatch(enabled, qztPath));
        co_await patching;
    } catch (const std::exception &error) {
        failure = describeError(error);
    }
    // The pane is gone: only the copies taken above may be used. A failure still reaches the toast
    // manager and an accepted change still marks the shared restart state, each if it still
    // exists.
    if (!*alive) {
        if (!failure && restart)
            restart->markPending(enabled);
        if (failure && toast)
            toast->show(*failure);
        co_return;
    }
    if (!failure) {
        // Stored first: the changed() of setMemorySwitch() may bring a toggle back, which is
        // ignored only if its value already equals the known one. On failure the known value is
        // untouched: with off known and on refused, the text is shown and the switch returns to
        // off.
        m_lastConfiguredMemoryEnabled = enabled;
        if (m_episodicMemoryEnabled != enabled)
            setMemorySwitch(enabled);
        markRestartPending(enabled);
    } else {
        showToast(*failure);
        setMemorySwitch(m_lastConfiguredMemoryEnabled);
    }
    m_isSavingMemory = false;
    Q_EMIT changed();
}

QCoro::Task<> GeneralSystemSettings::savePromptSuggestion(bool enabled)
{
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<DaemonClient> client = m_hooks.client;
    const QPointer<design::ToastManager> toast = m_toast;
    m_isSavingPromptSuggestion = true;
    Q_EMIT changed();
    std::optional<QString> failure;
    try {
        QCoro::Task<> patching = client->patchConfig(promptSuggestionPatch(enabled));
        co_await patching;
    } catch (const std::exception &error) {
        failure = describeError(error);
    }
    // Unlike a memory change, an accepted value leaves nothing to record once the pane is gone;
    // only a failure is still told.
    if (!*alive) {
        if (failure && toast)
            toast->show(*failure);
        co_return;
    }
    if (!failure) {
        m_lastConfiguredPromptSuggestionEnabled = enabled;
        // Set only once the engine accepted the value. It stays up even when a later change
        // restores the first value.
        m_promptSuggestionRequiresRestart = true;
    } else {
        showToast(*failure);
        setSuggestionSwitch(m_lastConfiguredPromptSuggestionEnabled);
    }
    m_isSavingPromptSuggestion = false;
    Q_EMIT changed();
}

// ---- Observers of the supervisor

void GeneralSystemSettings::onStateChanged()
{
    // Running and connected clears a pending restart in the restart state,
    // whose `applied` re-reads; here only what the status row shows.
    Q_EMIT changed();
}

void GeneralSystemSettings::onMemoryStatusChanged()
{
    // No manager or no status leaves this empty, which takes a shown notice away. Compared before
    // storing, since status changes that do not touch the notice need no redraw.
    std::optional<MemoryRepairNeeded> repair;
    if (m_manager && m_manager->memoryStatus()) {
        const MemoryStatus &status = *m_manager->memoryStatus();
        if (status.isQztBinaryTooOld() && status.detail)
            repair = status.detail->repairNeeded;
    }
    if (repair == m_memoryRepairNeeded)
        return;
    m_memoryRepairNeeded = repair;
    Q_EMIT changed();
}

void GeneralSystemSettings::onRepairErrorChanged()
{
    takeRepairError();
    Q_EMIT changed();
}

// ---- The installation, repair and restart rows

void GeneralSystemSettings::cancelInstall()
{
    // The switch is not touched here; the flow awaiting install() settles it once that returns.
    if (QztInstallerViewModel *vm = installer())
        vm->cancel();
}

void GeneralSystemSettings::dismissInstallFailure()
{
    if (QztInstallerViewModel *vm = installer())
        vm->clearFailure();
}

void GeneralSystemSettings::startRetryMemoryInstall()
{
    [](GeneralSystemSettings *self) -> QCoro::Task<> {
        QCoro::Task<> retrying = self->retryMemoryInstall();
        co_await retrying;
    }(this);
}

// Repeats the install and save steps of setEpisodicMemory() with neither receipt check nor
// question. A success turns memory on in the engine; otherwise the switch returns to the known
// value.
QCoro::Task<> GeneralSystemSettings::retryMemoryInstall()
{
    const std::shared_ptr<bool> alive = m_alive;
    QPointer<QztInstallerViewModel> vm = installer();
    if (!vm)
        co_return;
    vm->clearFailure();
    {
        QCoro::Task<std::optional<InstallReceipt>> installing = vm->install();
        co_await installing;
    }
    if (!*alive)
        co_return;
    if (vm && vm->isInstalled()) {
        QCoro::Task<> saving = saveMemoryConfig(true, vm->executablePath());
        co_await saving;
    } else {
        setMemorySwitch(m_lastConfiguredMemoryEnabled);
    }
}

void GeneralSystemSettings::repairMemoryEngine()
{
    if (MemoryEngineRepair *repair = memoryRepair())
        repair->repairMemoryEngine();
}

void GeneralSystemSettings::startRestartMemoryEngine()
{
    [](GeneralSystemSettings *self) -> QCoro::Task<> {
        QCoro::Task<> restarting = self->restartMemoryEngine();
        co_await restarting;
    }(this);
}

QCoro::Task<> GeneralSystemSettings::restartMemoryEngine()
{
    // A second press is dropped; an overlapping run would stop the engine the first had just
    // started.
    if (m_isRestartingMemoryEngine)
        co_return;
    const std::shared_ptr<bool> alive = m_alive;
    // Manager and both pauses are copied before the first wait: if the pane closes during it, the
    // engine is still started again and not left stopped.
    const QPointer<DaemonManager> manager = m_manager;
    const qint64 stopSettle = m_hooks.stopSettleMs;
    const qint64 restartSettle = m_hooks.restartSettleMs;
    m_isRestartingMemoryEngine = true;
    Q_EMIT changed();
    if (manager)
        manager->stop();
    {
        QCoro::Task<> settling = settingsPause(stopSettle);
        co_await settling;
    }
    // Not awaited: start() returns only when supervision ends.
    [](QPointer<DaemonManager> manager) -> QCoro::Task<> {
        if (!manager)
            co_return;
        QCoro::Task<> supervising = manager->start();
        co_await supervising;
    }(manager);
    {
        // Keeps the memory switch locked a little longer while the new engine comes up. This is a
        // fixed time, not a sign that the engine is ready.
        QCoro::Task<> settling = settingsPause(restartSettle);
        co_await settling;
    }
    if (!*alive)
        co_return;
    m_isRestartingMemoryEngine = false;
    Q_EMIT changed();
}

void GeneralSystemSettings::startRestartEngine()
{
    [](GeneralSystemSettings *self) -> QCoro::Task<> {
        QCoro::Task<> restarting = self->restartEngine();
        co_await restarting;
    }(this);
}

QCoro::Task<> GeneralSystemSettings::restartEngine()
{
    // Needs no alive flag, since after the wait only local copies are used.
    const QPointer<DaemonManager> manager = m_manager;
    const qint64 stopSettle = m_hooks.stopSettleMs;
    if (!manager)
        co_return;
    manager->stop();
    {
        QCoro::Task<> settling = settingsPause(stopSettle);
        co_await settling;
    }
    // A second press meanwhile stopped the first start's engine; its start
    // then runs alone, so one engine comes back.
    [](QPointer<DaemonManager> manager) -> QCoro::Task<> {
        if (!manager)
            co_return;
        QCoro::Task<> supervising = manager->start();
        co_await supervising;
    }(manager);
}

// ---- Updates, import, source

void GeneralSystemSettings::checkForUpdates()
{
    if (m_updater && m_updater->canCheckForUpdates())
        m_updater->requestUpdateCheck();
}

void GeneralSystemSettings::installUpdate()
{
    if (m_updater)
        m_updater->installNow();
}

void GeneralSystemSettings::openImportSheet()
{
    if (m_showClaudeImportSheet)
        return;
    m_showClaudeImportSheet = true;
    Q_EMIT changed();
}

void GeneralSystemSettings::importFinished(bool completed)
{
    // Recorded before the test below, so a completed import counts even if the sheet was already
    // closed. An unfinished one leaves the key as it was.
    if (completed)
        m_hooks.defaults->setValue(QLatin1String(claudeMigrateDismissedKey), true);
    if (!m_showClaudeImportSheet)
        return;
    m_showClaudeImportSheet = false;
    Q_EMIT changed();
}

void GeneralSystemSettings::openSourceLink() const
{
    // Without an address the URL is invalid and nothing opens. QUrl lower-cases the scheme, so
    // HTTPS passes the test as well.
    const QUrl url(sourceUrl());
    // Only a web address from the build, never anything else.
    if (url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http"))
        platform::WebBrowser::shared().open(url);
}

} // namespace vantor::app

#include "GeneralSystemSettings.moc"
