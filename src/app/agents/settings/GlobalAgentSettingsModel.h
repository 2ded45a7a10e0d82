#pragma once

#include "app/agents/settings/ModelMenuListModel.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/EngineConfig.h"
#include "engine/supervisor/DaemonManager.h"
#include "platform/Log.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor::design {
class ToastManager;
}
namespace vantor::voice {
class ZopDeveloperRoutingModel;
}

namespace vantor::app {

// "run.morvane.quillmar.globalagentsettings": what the engine did not keep
// and the values it sent that the page does not offer.
VANTOR_DECLARE_LOG(lcGlobalAgentSettings)

namespace globalsettings {

// The values of the page as last loaded or saved; equal when every field is
// (texts exactly, the temperature by ==, so a NaN equals nothing).
struct FormSnapshot
{
    QString instructions;
    QString model = QStringLiteral("medium");
    QString effort;
    QString responseDetail = QStringLiteral("balanced");
    bool exactModelEnabled = false;
    QString exactModel = QStringLiteral("claude-sonnet-5");
    bool fastProcessing = false;
    qint64 maxIterations = 25;
    double temperature = 0;
    bool autoApprove = false;
    QString allowedCommands;
    QString allowedDirs;
    QString networkAllowlist;
    QString language;

    bool operator==(const FormSnapshot &) const = default;
};

// One model of the exact-route catalogue.
struct ExactModelOption
{
    QString id;
    QString name;
    QString provider; // "Anthropic", "OpenAI" or "xAI"
};

// The catalogue, in menu order.
const QList<ExactModelOption> &exactModelOptions();

// "OpenAI", "xAI", "Anthropic" or "Configured" by the identifier's prefix
// (case-sensitive, first match wins).
QString inferredProvider(const QString &modelID);
// The provider's own effort word for a global effort value.
QString openAIEffort(const QString &modelID, const QString &effort);
QString xAIEffort(const QString &effort);
// One entry per line (line feed, CR LF or a lone CR), trimmed of spaces and
// tabs at both ends, blank lines dropped, order and duplicates kept; none
// when nothing is left.
std::optional<QStringList> accessListEntries(const QString &text);
// The engine's list as editor text: one entry per line.
QString accessListText(const std::optional<QStringList> &entries);
// The normalised detail, "balanced" when that is empty.
QString responseDetailOrDefault(const std::optional<QString> &detail);

// The agent section a save sends for `form` under `tokens`.
AgentModelConfig makeAgentModelConfig(const FormSnapshot &form, const QSet<QString> &tokens);
// The whole configuration patch of a save; a list the saved snapshot held
// and the form now clears goes as an empty list, since the engine merges
// the patch and would keep a list left out.
GlobalConfig makeConfigPatch(const FormSnapshot &form, const std::optional<FormSnapshot> &saved,
                             const QSet<QString> &tokens);

} // namespace globalsettings

// The page that edits what applies to every agent: its form, the snapshot of
// what was last loaded or saved, the dirty flag it reports to the shell, the
// load (both reads at once) and the checked save (instructions, patch,
// read-back, reload). GUI thread only; the engine calls run on copies of the
// client, so a page closed mid-call leaves them to end on their own.
class GlobalAgentSettingsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("design/feedback/ToastManager.h")
    Q_MOC_INCLUDE("voice/call/ZopDeveloperRoutingModel.h")
    using Self = GlobalAgentSettingsModel;

    Q_PROPERTY(QString instructions READ instructions WRITE setInstructions NOTIFY formChanged)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY formChanged)
    Q_PROPERTY(QString effort READ effort WRITE setEffort NOTIFY formChanged)
    Q_PROPERTY(
            QString responseDetail READ responseDetail WRITE setResponseDetail NOTIFY formChanged)
    Q_PROPERTY(bool exactModelEnabled READ exactModelEnabled WRITE setExactModelEnabled NOTIFY
                       formChanged)
    Q_PROPERTY(QString exactModel READ exactModel WRITE setExactModel NOTIFY formChanged)
    Q_PROPERTY(bool fastProcessing READ fastProcessing WRITE setFastProcessing NOTIFY formChanged)
    Q_PROPERTY(qint64 maxIterations READ maxIterations WRITE setMaxIterations NOTIFY formChanged)
    Q_PROPERTY(double temperature READ temperature WRITE setTemperature NOTIFY formChanged)
    Q_PROPERTY(bool autoApprove READ autoApprove WRITE setAutoApprove NOTIFY formChanged)
    Q_PROPERTY(QString allowedCommands READ allowedCommands WRITE setAllowedCommands NOTIFY
                       formChanged)
    Q_PROPERTY(QString allowedDirs READ allowedDirs WRITE setAllowedDirs NOTIFY formChanged)
    Q_PROPERTY(QString networkAllowlist READ networkAllowlist WRITE setNetworkAllowlist NOTIFY
                       formChanged)
    Q_PROPERTY(QString responseLanguage READ responseLanguage WRITE setResponseLanguage NOTIFY
                       formChanged)

    // The shell's flag, kept equal to hasUnsavedChanges.
    Q_PROPERTY(bool isDirty READ isDirty WRITE setIsDirty NOTIFY isDirtyChanged)
    // Every new value loads again (once the page has started).
    Q_PROPERTY(QString reloadTrigger READ reloadTrigger WRITE setReloadTrigger NOTIFY
                       reloadTriggerChanged)
    Q_PROPERTY(vantor::DaemonManager *daemonManager READ daemonManager WRITE setDaemonManager NOTIFY
                       daemonManagerChanged)
    Q_PROPERTY(vantor::design::ToastManager *toast READ toast WRITE setToast NOTIFY toastChanged)
    Q_PROPERTY(vantor::voice::ZopDeveloperRoutingModel *voiceRoutingModel READ voiceRoutingModel
                       CONSTANT)

    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(bool hasSnapshot READ hasSnapshot NOTIFY snapshotChanged)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY isDirtyChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
    Q_PROPERTY(bool supportsResponseDetail READ supportsResponseDetail NOTIFY capabilitiesChanged)
    Q_PROPERTY(bool supportsServiceTier READ supportsServiceTier NOTIFY capabilitiesChanged)

    // The exact route's summary and menu.
    Q_PROPERTY(QString exactModelDisplayName READ exactModelDisplayName NOTIFY formChanged)
    Q_PROPERTY(QString exactModelProviderLabel READ exactModelProviderLabel NOTIFY formChanged)
    Q_PROPERTY(QString effortTierLabel READ effortTierLabel NOTIFY formChanged)
    Q_PROPERTY(QString providerEffortLabel READ providerEffortLabel NOTIFY formChanged)
    Q_PROPERTY(bool exactModelIsOpenAI READ exactModelIsOpenAI NOTIFY formChanged)
    // The model menu's entries section by section: the three providers,
    // then "Configured" with the current identifier while the catalogue
    // lacks it; changed in place.
    Q_PROPERTY(vantor::app::ModelMenuListModel *modelMenu READ modelMenuRows CONSTANT)

public:
    using FormSnapshot = globalsettings::FormSnapshot;

    // An engine client on the engine endpoint and a voice routing model of
    // its own.
    explicit GlobalAgentSettingsModel(QObject *parent = nullptr);
    GlobalAgentSettingsModel(DaemonClient client, voice::ZopDeveloperRoutingModel *voiceRouting,
                             QObject *parent = nullptr);
    ~GlobalAgentSettingsModel() override;

    const QString &instructions() const { return m_form.instructions; }
    void setInstructions(const QString &value);
    const QString &model() const { return m_form.model; }
    void setModel(const QString &value);
    const QString &effort() const { return m_form.effort; }
    void setEffort(const QString &value);
    const QString &responseDetail() const { return m_form.responseDetail; }
    void setResponseDetail(const QString &value);
    bool exactModelEnabled() const { return m_form.exactModelEnabled; }
    void setExactModelEnabled(bool value);
    const QString &exactModel() const { return m_form.exactModel; }
    // A model of another provider than OpenAI turns fast processing off.
    void setExactModel(const QString &value);
    bool fastProcessing() const { return m_form.fastProcessing; }
    void setFastProcessing(bool value);
    qint64 maxIterations() const { return m_form.maxIterations; }
    void setMaxIterations(qint64 value);
    double temperature() const { return m_form.temperature; }
    void setTemperature(double value);
    bool autoApprove() const { return m_form.autoApprove; }
    void setAutoApprove(bool value);
    const QString &allowedCommands() const { return m_form.allowedCommands; }
    void setAllowedCommands(const QString &value);
    const QString &allowedDirs() const { return m_form.allowedDirs; }
    void setAllowedDirs(const QString &value);
    const QString &networkAllowlist() const { return m_form.networkAllowlist; }
    void setNetworkAllowlist(const QString &value);
    const QString &responseLanguage() const { return m_form.language; }
    void setResponseLanguage(const QString &value);

    bool isDirty() const { return m_isDirty; }
    void setIsDirty(bool dirty);
    const QString &reloadTrigger() const { return m_reloadTrigger; }
    void setReloadTrigger(const QString &trigger);
    DaemonManager *daemonManager() const { return m_daemonManager.data(); }
    void setDaemonManager(DaemonManager *manager);
    // What the supervisor reports, or what a test gives.
    const DaemonCapabilityState &capabilityState() const { return m_capabilities; }
    void setCapabilityState(DaemonCapabilityState state);
    design::ToastManager *toast() const;
    void setToast(design::ToastManager *toast);
    voice::ZopDeveloperRoutingModel *voiceRoutingModel() const { return m_voiceRouting; }

    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }
    const std::optional<FormSnapshot> &snapshot() const { return m_snapshot; }
    bool hasSnapshot() const { return m_snapshot.has_value(); }
    const FormSnapshot &currentSnapshot() const { return m_form; }
    bool hasUnsavedChanges() const;
    bool canSave() const;
    bool supportsResponseDetail() const;
    bool supportsServiceTier() const;
    // Writes hasUnsavedChanges into isDirty when they differ.
    void syncDirtyFlag();

    QString exactModelDisplayName() const;
    QString exactModelProviderLabel() const;
    QString effortTierLabel() const;
    QString providerEffortLabel() const;
    bool exactModelIsOpenAI() const;
    QList<ModelMenuEntry> modelMenuEntries() const;
    ModelMenuListModel *modelMenuRows() { return &m_modelMenu; }
    AgentModelConfig makeAgentModelConfig() const;

    // The page was shown: the first load starts; later trigger values load
    // again.
    Q_INVOKABLE void start();
    Q_INVOKABLE void startSave();
    QCoro::Task<> load();
    QCoro::Task<> save();

Q_SIGNALS:
    void formChanged();
    void isDirtyChanged();
    void reloadTriggerChanged();
    void daemonManagerChanged();
    void toastChanged();
    void isLoadingChanged();
    void isSavingChanged();
    void snapshotChanged();
    void canSaveChanged();
    void capabilitiesChanged();

private:
    // Stores one form field and keeps the dirty flag in step.
    template<typename T>
    void setField(T FormSnapshot::*field, T value);
    void setSnapshot(std::optional<FormSnapshot> snapshot);
    void setIsLoading(bool value);
    void setIsSaving(bool value);
    void emitCanSave();
    void showError(const QString &text) const;
    void showError(const std::exception_ptr &failure) const;
    void showNotice(const QString &text) const;
    void applyLoadedConfig(const GlobalConfig &config);
    QCoro::Task<> runLoad(quint64 generation);

    DaemonClient m_client;
    voice::ZopDeveloperRoutingModel *m_voiceRouting = nullptr;
    ModelMenuListModel m_modelMenu;
    FormSnapshot m_form;
    std::optional<FormSnapshot> m_snapshot;
    bool m_isDirty = false;
    QString m_reloadTrigger;
    QPointer<DaemonManager> m_daemonManager;
    QMetaObject::Connection m_capabilityConnection;
    DaemonCapabilityState m_capabilities;
    QPointer<design::ToastManager> m_toast;
    bool m_isLoading = false;
    bool m_isSaving = false;
    bool m_started = false;
    bool m_lastCanSave = false;
    // Each load's number; a load whose number is no longer this one writes
    // nothing.
    quint64 m_loadGeneration = 0;
};

} // namespace vantor::app
