#pragma once

#include "app/agents/editor/AgentEditorFiles.h"
#include "app/agents/editor/AgentEditorForm.h"
#include "app/agents/editor/AgentEditorRowModels.h"
#include "cloud/records/SignInRecords.h"
#include "core/Text.h"
#include "design/feedback/KeptFailure.h"
#include "engine/agents/AgentConfigCoordinator.h"
#include "engine/agents/AgentEditorClient.h"
#include "engine/agents/AgentRecords.h"
#include "engine/records/SkillRecords.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class MorvaneClient;
namespace design {
class ToastManager;
}
} // namespace vantor

namespace vantor::app {

// Accessors of one observed property: a setter that stores an equal value
// without a signal, and one that always announces (for lists of records).
#define VD_EDITOR_PROPERTY(Type, name, Name)                      \
public:                                                           \
    const Type &name() const                                      \
    {                                                             \
        return m_##name;                                          \
    }                                                             \
    void set##Name(Type value)                                    \
    {                                                             \
        assign(m_##name, std::move(value), &Self::name##Changed); \
    }                                                             \
                                                                  \
private:                                                          \
    Type m_##name
#define VD_EDITOR_ALWAYS(Type, name, Name)                              \
public:                                                                 \
    const Type &name() const                                            \
    {                                                                   \
        return m_##name;                                                \
    }                                                                   \
    void set##Name(Type value)                                          \
    {                                                                   \
        assignAlways(m_##name, std::move(value), &Self::name##Changed); \
    }                                                                   \
                                                                        \
private:                                                                \
    Type m_##name

// The agent editor's state: the form of one agent (a named agent or the
// default agent), the lists it chooses from, the engine's feature flags, and
// the loading, saving and message state. One instance lives for the window;
// each load refills it. GUI thread only; file work runs on a private pool of
// low-priority threads on copies of the values.
class AgentEditorViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The navigation shell makes the agent editor's model")
    Q_MOC_INCLUDE("design/feedback/ToastManager.h")
    using Self = AgentEditorViewModel;

    Q_PROPERTY(QString agentName READ agentName WRITE setAgentName NOTIFY agentNameChanged)
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY displayNameChanged)
    Q_PROPERTY(QString prompt READ prompt WRITE setPrompt NOTIFY promptChanged)
    Q_PROPERTY(QString memory READ memory WRITE setMemory NOTIFY memoryChanged)
    Q_PROPERTY(QVariant cwd READ cwdValue WRITE setCwdValue NOTIFY cwdChanged)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString modelTier READ modelTier WRITE setModelTier NOTIFY modelTierChanged)
    Q_PROPERTY(QString effortTier READ effortTier WRITE setEffortTier NOTIFY effortTierChanged)
    Q_PROPERTY(QString responseDetail READ responseDetail WRITE setResponseDetail NOTIFY
                       responseDetailChanged)
    Q_PROPERTY(QVariant responseLanguage READ responseLanguageValue WRITE setResponseLanguageValue
                       NOTIFY responseLanguageChanged)
    Q_PROPERTY(qint64 maxIterations READ maxIterations WRITE setMaxIterations NOTIFY
                       maxIterationsChanged)
    Q_PROPERTY(double temperature READ temperature WRITE setTemperature NOTIFY temperatureChanged)
    Q_PROPERTY(vantor::app::agenteditor::ToolsMode toolsMode READ toolsMode WRITE setToolsMode
                       NOTIFY toolsModeChanged)
    Q_PROPERTY(QString toolsList READ toolsList WRITE setToolsList NOTIFY toolsListChanged)
    Q_PROPERTY(bool mcpInherit READ mcpInherit WRITE setMcpInherit NOTIFY mcpInheritChanged)
    Q_PROPERTY(QStringList mcpServerNames READ mcpServerNames NOTIFY mcpServersChanged)
    // The command rows, changed in place as commands are added, typed in
    // and removed.
    Q_PROPERTY(vantor::app::AgentCommandListModel *commands READ commandRows CONSTANT)
    Q_PROPERTY(QStringList attachedSkillNames READ attachedSkillNamesValue WRITE
                       setAttachedSkillNamesValue NOTIFY attachedSkillNamesChanged)
    Q_PROPERTY(int availableSkillCount READ availableSkillCount NOTIFY availableSkillNamesChanged)
    // The skill chips: the installed skills that are on for the agent, in
    // the installed order, changed in place as skills are switched.
    Q_PROPERTY(vantor::app::SkillListModel *shownSkills READ shownSkillRows CONSTANT)
    // The picker's rows: the installed skills that match `skillSearchText`.
    Q_PROPERTY(vantor::app::SkillListModel *filteredSkills READ filteredSkillRows CONSTANT)
    Q_PROPERTY(QString skillSearchText READ skillSearchText WRITE setSkillSearchText NOTIFY
                       skillSearchTextChanged)
    Q_PROPERTY(QStringList disabledSkillNames READ disabledSkillNamesValue WRITE
                       setDisabledSkillNamesValue NOTIFY disabledSkillNamesChanged)
    Q_PROPERTY(QStringList allMCPServerNames READ allMCPServerNames NOTIFY allMCPServerNamesChanged)
    Q_PROPERTY(QStringList enabledMCPServers READ enabledMCPServersValue WRITE
                       setEnabledMCPServersValue NOTIFY enabledMCPServersChanged)
    Q_PROPERTY(QStringList mcpDefaultAgentDisabled READ mcpDefaultAgentDisabledValue WRITE
                       setMcpDefaultAgentDisabledValue NOTIFY mcpDefaultAgentDisabledChanged)
    Q_PROPERTY(bool supportsDefaultAgentSkillDenylist READ supportsDefaultAgentSkillDenylist NOTIFY
                       supportsDefaultAgentSkillDenylistChanged)
    Q_PROPERTY(bool supportsPerAgentMCPScope READ supportsPerAgentMCPScope NOTIFY
                       supportsPerAgentMCPScopeChanged)
    Q_PROPERTY(bool supportsAgentDefaultCWD READ supportsAgentDefaultCWD NOTIFY
                       supportsAgentDefaultCWDChanged)
    Q_PROPERTY(bool supportsResponseDetail READ supportsResponseDetail NOTIFY
                       supportsResponseDetailChanged)
    Q_PROPERTY(vantor::app::agenteditor::ApprovalMode approvalMode READ approvalMode WRITE
                       setApprovalMode NOTIFY approvalModeChanged)
    // The watched folders' rows, changed in place.
    Q_PROPERTY(vantor::app::WatchEntryListModel *watchEntries READ watchRows CONSTANT)
    Q_PROPERTY(bool heartbeatEnabled READ heartbeatEnabled WRITE setHeartbeatEnabled NOTIFY
                       heartbeatEnabledChanged)
    Q_PROPERTY(QString heartbeatEvery READ heartbeatEvery WRITE setHeartbeatEvery NOTIFY
                       heartbeatEveryChanged)
    Q_PROPERTY(QString heartbeatActiveHours READ heartbeatActiveHours WRITE setHeartbeatActiveHours
                       NOTIFY heartbeatActiveHoursChanged)
    Q_PROPERTY(QString heartbeatModel READ heartbeatModel WRITE setHeartbeatModel NOTIFY
                       heartbeatModelChanged)
    Q_PROPERTY(bool heartbeatIsolatedSession READ heartbeatIsolatedSession WRITE
                       setHeartbeatIsolatedSession NOTIFY heartbeatIsolatedSessionChanged)
    Q_PROPERTY(QString heartbeatChecklist READ heartbeatChecklist WRITE setHeartbeatChecklist NOTIFY
                       heartbeatChecklistChanged)
    Q_PROPERTY(QVariant currentAvatarURL READ currentAvatarURLValue WRITE setCurrentAvatarURLValue
                       NOTIFY currentAvatarURLChanged)
    Q_PROPERTY(
            bool hasPendingLocalImage READ hasPendingLocalImage NOTIFY pendingLocalImageDataChanged)
    Q_PROPERTY(QString pendingLocalImageMIMEType READ pendingLocalImageMIMEType WRITE
                       setPendingLocalImageMIMEType NOTIFY pendingLocalImageMIMETypeChanged)
    Q_PROPERTY(bool isDefaultAgent READ isDefaultAgent NOTIFY isDefaultAgentChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(QVariant error READ errorValue NOTIFY errorChanged)
    Q_PROPERTY(bool saveSuccess READ saveSuccess NOTIFY saveSuccessChanged)
    Q_PROPERTY(QVariant warningMessage READ warningMessageValue NOTIFY warningMessageChanged)
    Q_PROPERTY(QString effectiveDisplayName READ effectiveDisplayName NOTIFY
                       effectiveDisplayNameChanged)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY hasUnsavedChangesChanged)
    // The form's four validation messages (null when there is none); Save
    // stays off while any of them has one.
    Q_PROPERTY(QVariant displayNameError READ displayNameErrorValue NOTIFY validationChanged)
    Q_PROPERTY(QVariant watchPathsError READ watchPathsErrorValue NOTIFY validationChanged)
    Q_PROPERTY(QVariant heartbeatIntervalError READ heartbeatIntervalErrorValue NOTIFY
                       validationChanged)
    Q_PROPERTY(QVariant heartbeatActiveHoursError READ heartbeatActiveHoursErrorValue NOTIFY
                       validationChanged)
    Q_PROPERTY(bool hasValidationMessage READ hasValidationMessage NOTIFY validationChanged)

public:
    using ToolsMode = agenteditor::ToolsMode;
    using ApprovalMode = agenteditor::ApprovalMode;
    using CommandEntry = agenteditor::CommandEntry;
    using FormSnapshot = agenteditor::FormSnapshot;
    using MCPServerMap = QMap<QString, MCPServerEntry>;

    // Where the editor's files live and which home folder the watched-folder
    // warning compares with; tests point both at temporary folders.
    struct Folders
    {
        // The engine's home (platform::Paths::engineHome()).
        QString engineHome;
        // The user's home folder (QDir::homePath()).
        QString home;
        static Folders standard();
    };

    // Without collaborators: an engine client on the engine's port and no
    // default-folder coordinator.
    explicit AgentEditorViewModel(QObject *parent = nullptr);
    AgentEditorViewModel(std::shared_ptr<AgentEditorClient> client,
                         AgentConfigCoordinator *agentConfigCoordinator, QObject *parent = nullptr);
    AgentEditorViewModel(std::shared_ptr<AgentEditorClient> client,
                         AgentConfigCoordinator *agentConfigCoordinator, Folders folders,
                         QObject *parent = nullptr);
    ~AgentEditorViewModel() override;

    // ---- Stored properties, in the form's order.
    VD_EDITOR_PROPERTY(QString, agentName, AgentName);
    // The name field is one line: control characters typed or pasted go.
public:
    const QString &displayName() const { return m_displayName; }
    void setDisplayName(const QString &value)
    {
        assign(m_displayName, text::oneLineText(value), &Self::displayNameChanged);
    }

private:
    QString m_displayName;
    VD_EDITOR_PROPERTY(QString, prompt, Prompt);
    VD_EDITOR_PROPERTY(QString, memory, Memory);
    VD_EDITOR_PROPERTY(std::optional<QString>, cwd, Cwd);
    VD_EDITOR_PROPERTY(QString, model, Model);
    VD_EDITOR_PROPERTY(QString, modelTier, ModelTier);
    VD_EDITOR_PROPERTY(QString, effortTier, EffortTier);
    VD_EDITOR_PROPERTY(QString, responseDetail, ResponseDetail);
    VD_EDITOR_PROPERTY(std::optional<QString>, responseLanguage, ResponseLanguage);
    VD_EDITOR_ALWAYS(QList<ModelInfo>, availableModels, AvailableModels);
    VD_EDITOR_PROPERTY(qint64, maxIterations, MaxIterations) = 25;
    VD_EDITOR_PROPERTY(double, temperature, Temperature) = 0;
    VD_EDITOR_PROPERTY(ToolsMode, toolsMode, ToolsMode) = ToolsMode::inherit;
    VD_EDITOR_PROPERTY(QString, toolsList, ToolsList);
    VD_EDITOR_PROPERTY(bool, mcpInherit, McpInherit) = true;
    VD_EDITOR_ALWAYS(std::optional<MCPServerMap>, mcpServers, McpServers);
    VD_EDITOR_ALWAYS(QList<CommandEntry>, commands, Commands);
    VD_EDITOR_PROPERTY(QSet<QString>, attachedSkillNames, AttachedSkillNames);
    VD_EDITOR_ALWAYS(QList<SkillSummary>, availableSkillNames, AvailableSkillNames);
    VD_EDITOR_PROPERTY(QSet<QString>, disabledSkillNames, DisabledSkillNames);
    VD_EDITOR_PROPERTY(QStringList, allMCPServerNames, AllMCPServerNames);
    VD_EDITOR_PROPERTY(QSet<QString>, enabledMCPServers, EnabledMCPServers);
    VD_EDITOR_PROPERTY(QSet<QString>, mcpDefaultAgentDisabled, McpDefaultAgentDisabled);
    VD_EDITOR_PROPERTY(bool, supportsDefaultAgentSkillDenylist,
                       SupportsDefaultAgentSkillDenylist) = false;
    VD_EDITOR_PROPERTY(bool, supportsPerAgentMCPScope, SupportsPerAgentMCPScope) = false;
    VD_EDITOR_PROPERTY(bool, supportsAgentDefaultCWD, SupportsAgentDefaultCWD) = false;
    VD_EDITOR_PROPERTY(bool, supportsResponseDetail, SupportsResponseDetail) = false;
    VD_EDITOR_PROPERTY(ApprovalMode, approvalMode, ApprovalMode) = ApprovalMode::inherit;
    VD_EDITOR_ALWAYS(QList<WatchEntry>, watchEntries, WatchEntries);
    VD_EDITOR_PROPERTY(bool, heartbeatEnabled, HeartbeatEnabled) = false;
    VD_EDITOR_PROPERTY(QString, heartbeatEvery, HeartbeatEvery) = QStringLiteral("30m");
    VD_EDITOR_PROPERTY(QString, heartbeatActiveHours, HeartbeatActiveHours);
    VD_EDITOR_PROPERTY(QString, heartbeatModel, HeartbeatModel);
    VD_EDITOR_PROPERTY(bool, heartbeatIsolatedSession, HeartbeatIsolatedSession) = true;
    VD_EDITOR_PROPERTY(QString, heartbeatChecklist, HeartbeatChecklist);
    VD_EDITOR_PROPERTY(std::optional<QString>, currentAvatarURL, CurrentAvatarURL);
    VD_EDITOR_PROPERTY(std::optional<QByteArray>, pendingLocalImageData, PendingLocalImageData);
    VD_EDITOR_PROPERTY(QString, pendingLocalImageMIMEType,
                       PendingLocalImageMIMEType) = QStringLiteral("image/png");
    VD_EDITOR_PROPERTY(bool, isDefaultAgent, IsDefaultAgent) = false;
    VD_EDITOR_PROPERTY(bool, isLoading, IsLoading) = false;
    VD_EDITOR_PROPERTY(bool, isSaving, IsSaving) = false;
    VD_EDITOR_PROPERTY(std::optional<QString>, error, Error);

public:
    // `text` into `error`, with `failure` kept behind it for the toast.
    void setFailure(const QString &text, const std::exception_ptr &failure)
    {
        setError(m_failure.keep(text, failure));
    }

private:
    design::KeptFailure m_failure;
    VD_EDITOR_PROPERTY(bool, saveSuccess, SaveSuccess) = false;
    VD_EDITOR_PROPERTY(std::optional<QString>, warningMessage, WarningMessage);

public:
    // ---- Not observed.
    const std::optional<FormSnapshot> &snapshot() const { return m_snapshot; }
    // The save stores its own snapshot here.
    void setSnapshot(std::optional<FormSnapshot> snapshot);
    const std::optional<QString> &loadedDisplayName() const { return m_loadedDisplayName; }
    void setLoadedDisplayName(std::optional<QString> name)
    {
        m_loadedDisplayName = std::move(name);
    }
    AgentEditorClient &client() const { return *m_client; }
    bool hasStickyCapabilityState() const { return m_hasStickyCapabilityState; }
    AgentConfigCoordinator *agentConfigCoordinator() const { return m_agentConfigCoordinator; }
    const std::shared_ptr<MorvaneClient> &morvaneClient() const { return m_morvaneClient; }
    void setMorvaneClient(std::shared_ptr<MorvaneClient> client);
    const Folders &folders() const { return m_folders; }

    // ---- Derived.
    // `displayName` when it is not empty (untrimmed), else `agentName`.
    QString effectiveDisplayName() const;
    QString resolvedDisplayName() const { return effectiveDisplayName(); }
    // False without a snapshot; else whether the live form differs from it.
    bool hasUnsavedChanges() const { return m_hasUnsavedChanges; }
    // The form as a snapshot; a given override replaces the live value.
    FormSnapshot currentFormSnapshot(std::optional<QString> modelTier = std::nullopt,
                                     std::optional<QString> effortTier = std::nullopt,
                                     std::optional<QString> responseDetail = std::nullopt) const;
    QStringList parsedToolsList() const { return agenteditor::parsedToolsList(m_toolsList); }
    std::optional<QString> changedDisplayName() const;
    MCPServerMap mcpServersToSave() const;
    Q_INVOKABLE QVariant watchedFolderWarning(const QString &path) const;
    std::optional<QString> watchedFolderWarningText(const QString &path) const;
    bool isMCPServerEnabledForAgent(const QString &name) const;
    // One command entry per pair of the engine's command map, each with a new
    // id, ascending by name.
    static QList<CommandEntry> makeCommandEntries(const TextMap &commands)
    {
        return agenteditor::makeCommandEntries(commands);
    }

    // ---- Validation. Each message is absent when the form is fine there.
    // A named agent's display name must hold more than white space.
    std::optional<QString> displayNameError() const;
    // Every watched folder needs a path (blanks and tabs do not count).
    std::optional<QString> watchPathsError() const;
    // With the heartbeat on: an interval, and active hours shaped
    // HH:MM-HH:MM when given.
    std::optional<QString> heartbeatIntervalError() const;
    std::optional<QString> heartbeatActiveHoursError() const;
    bool hasValidationMessage() const;
    // The default working folder is set but names nothing, or no folder.
    // Looks at the disk: call it when the folder row is drawn.
    Q_INVOKABLE bool cwdIsInvalid() const;

    // Selection of skills and MCP servers: the default agent's are on unless
    // denied, any other agent's only when allowed. The setters announce the
    // set they edit even when it already had (or lacked) the name.
    Q_INVOKABLE bool isSkillEnabled(const QString &name) const;
    Q_INVOKABLE bool isMCPServerEnabled(const QString &name) const;
    Q_INVOKABLE void setSkillEnabled(const QString &name, bool enabled);
    Q_INVOKABLE void setMCPServerEnabled(const QString &name, bool enabled);

    // ---- Saving. Never throws: the outcome lands in `isSaving`,
    // `saveSuccess`, `error`, `warningMessage` and the snapshot. A save while
    // one runs returns at once. The save works on a copy of the form taken
    // when it starts and applies its results only while the same load is
    // still in the form.
    QCoro::Task<> save();
    Q_INVOKABLE void startSave();
    // Sends the default agent's denylist changes since the snapshot, one
    // request at a time: skills disabled, skills cleared, MCP servers
    // disabled, MCP servers cleared. Throws the first failure; later calls
    // are not made.
    QCoro::Task<> syncDefaultAgentScopes();

    // ---- Loading. Neither throws: outcomes land in the properties. A newer
    // load supersedes a running one, which then writes nothing more.
    QCoro::Task<> load(QString name);
    QCoro::Task<> loadDefaultAgent();
    // Clears the form (not the agent's identity, the status, the snapshot or
    // the capability flags).
    void resetForm();
    QCoro::Task<> loadMCPServerState();
    // A known capability set from outside: makes the flags sticky.
    void applyEngineCapabilities(bool known, const QSet<QString> &capabilities);
    // Starts a load for QML; the load runs on by itself.
    Q_INVOKABLE void startLoad(const QString &name);
    Q_INVOKABLE void startLoadDefaultAgent();

    // ---- For the editor screen. The screen empties the three outcome
    // members after it has shown them, so the next outcome is announced
    // again.
    Q_INVOKABLE void clearSaveSuccess() { setSaveSuccess(false); }
    Q_INVOKABLE void clearError() { setError(std::nullopt); }
    // `error` as an error toast, in the words the class of the failure
    // behind it chooses (the engine down, its status), else by its text.
    Q_INVOKABLE void showErrorOn(vantor::design::ToastManager *toast) const;
    Q_INVOKABLE void clearWarningMessage() { setWarningMessage(std::nullopt); }
    // The folder a chooser returned becomes `cwd` as its absolute path; no
    // folder, or one that is not a local path, changes nothing. True when
    // `cwd` was set.
    Q_INVOKABLE bool chooseCwd(const QList<QUrl> &urls);

    // ---- The editable lists, by entry id (the text form of the entry's
    // uuid). Adding and removing announce the list; editing a text in place
    // only refreshes the form's derived state, so the row being typed into
    // is not rebuilt under the keyboard. An unknown id changes nothing.
    // A new command with empty name and content at the end; returns its id.
    Q_INVOKABLE QString addCommand();
    // Removes every command of that id.
    Q_INVOKABLE void removeCommand(const QString &id);
    Q_INVOKABLE void setCommandName(const QString &id, const QString &name);
    Q_INVOKABLE void setCommandContent(const QString &id, const QString &content);
    // A new watched folder without path or glob at the end; returns its id.
    Q_INVOKABLE QString addWatchEntry();
    Q_INVOKABLE void removeWatchEntry(const QString &id);
    // The row's path becomes the chosen folder's path (announced); its glob
    // stays. No folder, or one that is not local, changes nothing. True when
    // the path was set.
    Q_INVOKABLE bool chooseWatchPath(const QString &id, const QList<QUrl> &urls);
    // The glob as typed; an empty text stores none.
    Q_INVOKABLE void setWatchGlob(const QString &id, const QString &glob);
    // The path as its row's label shows it (the home folder as "~").
    Q_INVOKABLE QString abbreviatedWatchPath(const QString &path) const;

    // ---- Skills for the views.
    // The picker's search text.
    const QString &skillSearchText() const { return m_skillSearchText; }
    void setSkillSearchText(const QString &text);
    // The installed skills the picker lists for its search text.
    SkillListModel *filteredSkillRows() { return &m_filteredSkillRows; }
    // The skill chips of the skills section.
    SkillListModel *shownSkillRows() { return &m_shownSkillRows; }

    // ---- Files, off the GUI thread, on copies of the values.
    // The checklist and an optional message; never throws.
    QCoro::Task<agenteditor::FileText> fetchHeartbeatChecklist(QString agentName);
    // Writes (or, for a blank text, removes) the agent's HEARTBEAT.md. A file
    // that the last load could not read is left alone while its text is what
    // that load gave. Throws the write's error.
    QCoro::Task<> saveHeartbeatChecklist(QString agentName, QString checklist);
    // The same for the default agent's MEMORY.md.
    QCoro::Task<> saveDefaultMemory(QString memory);

    // ---- For QML.
    QVariant cwdValue() const;
    void setCwdValue(const QVariant &value);
    QVariant responseLanguageValue() const;
    void setResponseLanguageValue(const QVariant &value);
    QVariant currentAvatarURLValue() const;
    void setCurrentAvatarURLValue(const QVariant &value);
    QVariant errorValue() const;
    QVariant warningMessageValue() const;
    AgentCommandListModel *commandRows() { return &m_commandRows; }
    int availableSkillCount() const { return int(m_availableSkillNames.size()); }
    WatchEntryListModel *watchRows() { return &m_watchRows; }
    QStringList mcpServerNames() const;
    QStringList attachedSkillNamesValue() const;
    void setAttachedSkillNamesValue(const QStringList &names);
    QStringList disabledSkillNamesValue() const;
    void setDisabledSkillNamesValue(const QStringList &names);
    QStringList enabledMCPServersValue() const;
    void setEnabledMCPServersValue(const QStringList &names);
    QStringList mcpDefaultAgentDisabledValue() const;
    void setMcpDefaultAgentDisabledValue(const QStringList &names);
    bool hasPendingLocalImage() const { return m_pendingLocalImageData.has_value(); }
    QVariant displayNameErrorValue() const;
    QVariant watchPathsErrorValue() const;
    QVariant heartbeatIntervalErrorValue() const;
    QVariant heartbeatActiveHoursErrorValue() const;

Q_SIGNALS:
    void agentNameChanged();
    void displayNameChanged();
    void promptChanged();
    void memoryChanged();
    void cwdChanged();
    void modelChanged();
    void modelTierChanged();
    void effortTierChanged();
    void responseDetailChanged();
    void responseLanguageChanged();
    void availableModelsChanged();
    void maxIterationsChanged();
    void temperatureChanged();
    void toolsModeChanged();
    void toolsListChanged();
    void mcpInheritChanged();
    void mcpServersChanged();
    void commandsChanged();
    void attachedSkillNamesChanged();
    void availableSkillNamesChanged();
    void skillSearchTextChanged();
    void disabledSkillNamesChanged();
    void allMCPServerNamesChanged();
    void enabledMCPServersChanged();
    void mcpDefaultAgentDisabledChanged();
    void supportsDefaultAgentSkillDenylistChanged();
    void supportsPerAgentMCPScopeChanged();
    void supportsAgentDefaultCWDChanged();
    void supportsResponseDetailChanged();
    void approvalModeChanged();
    void watchEntriesChanged();
    void heartbeatEnabledChanged();
    void heartbeatEveryChanged();
    void heartbeatActiveHoursChanged();
    void heartbeatModelChanged();
    void heartbeatIsolatedSessionChanged();
    void heartbeatChecklistChanged();
    void currentAvatarURLChanged();
    void pendingLocalImageDataChanged();
    void pendingLocalImageMIMETypeChanged();
    void isDefaultAgentChanged();
    void isLoadingChanged();
    void isSavingChanged();
    void errorChanged();
    void saveSuccessChanged();
    void warningMessageChanged();
    void effectiveDisplayNameChanged();
    void hasUnsavedChangesChanged();
    void validationChanged();
    // A save reached the engine: the agent named (the default agent when
    // `defaultAgent`) holds what it sent, whether or not the editor still
    // shows that agent.
    void agentWritten(const QString &agentName, bool defaultAgent);

private Q_SLOTS:
    void refreshDerivedSlot();

private:
    template<typename T, typename Signal>
    void assign(T &field, T value, Signal signal)
    {
        if (field == value)
            return;
        field = std::move(value);
        Q_EMIT(this->*signal)();
    }
    template<typename T, typename Signal>
    void assignAlways(T &field, T value, Signal signal)
    {
        field = std::move(value);
        Q_EMIT(this->*signal)();
    }

    // A file whose content the last load could not read: its text then is
    // what the load gave, not the file's, and saving it back unchanged must
    // not replace or remove the file.
    struct UnreadFile
    {
        QString path;
        QString textAsLoaded;
    };

    struct SaveStart;
    QCoro::Task<> saveDefaultAgent(SaveStart start);
    QCoro::Task<> saveNamedAgent(SaveStart start);
    // The denylist changes between two pairs of sets, sent in order.
    static QCoro::Task<> syncScopes(std::shared_ptr<AgentEditorClient> client,
                                    QSet<QString> oldSkills, QSet<QString> skills,
                                    QSet<QString> oldServers, QSet<QString> servers);
    void connectFormSignals();
    void refreshDerived();
    void refreshFilteredSkills();
    void refreshShownSkills();
    // Starts a load: a new generation, which supersedes every older one.
    quint64 beginLoad();
    bool isCurrentLoad(quint64 generation) const { return generation == m_loadGeneration; }
    void applyDetail(const AgentDetail &detail);
    // The MCP server lists and, unless sticky, the capability flags; false
    // when a newer load superseded `generation` meanwhile.
    QCoro::Task<bool> loadMCPServerStateOf(quint64 generation);
    void applyCapabilities(const std::function<bool(QStringView)> &has);
    void setStickyCapabilityState(bool sticky) { m_hasStickyCapabilityState = sticky; }
    void rememberRead(const QString &path, const agenteditor::FileText &read);
    bool keepsUnreadFile(const QString &path, const QString &text) const;

    std::optional<FormSnapshot> m_snapshot;
    std::optional<QString> m_loadedDisplayName;
    std::shared_ptr<AgentEditorClient> m_client;
    bool m_hasStickyCapabilityState = false;
    QPointer<AgentConfigCoordinator> m_agentConfigCoordinator;
    std::shared_ptr<MorvaneClient> m_morvaneClient;
    Folders m_folders;

    // The picker's search over `availableSkillNames`, rebuilt with it.
    agenteditor::SkillSearchIndex m_skillIndex;
    quint64 m_loadGeneration = 0;
    QList<UnreadFile> m_unreadFiles;
    bool m_hasUnsavedChanges = false;
    // The four validation messages as last announced.
    std::array<std::optional<QString>, 4> m_validation;
    QString m_effectiveDisplayName;
    AgentCommandListModel m_commandRows;
    QString m_skillSearchText;
    SkillListModel m_filteredSkillRows;
    SkillListModel m_shownSkillRows;
    WatchEntryListModel m_watchRows;
};

#undef VD_EDITOR_PROPERTY
#undef VD_EDITOR_ALWAYS

} // namespace vantor::app
