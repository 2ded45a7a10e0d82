/*
 * Holds the form state for one agent and moves it between the engine, files on disk and QML. A
 * load raises m_loadGeneration, clears the snapshot, resets the form and fills it in steps, giving
 * up after a wait if a newer load has begun; a completed load ends by taking a new snapshot.
 * Change signals lead to refreshDerived, which compares the form with that snapshot and renews the
 * validation texts. File work runs on a pool and comes back as outcomes. Files that could not be
 * read are remembered, so saving an untouched text does not overwrite them.
 */
#include "app/agents/editor/AgentEditorViewModel.h"

#include "app/agents/editor/AgentEditorLog.h"
#include "app/agents/editor/AgentEditorSupport.h"
#include "chat/model/AgentDisplayNameError.h"
#include "cloud/client/MorvaneClient.h"
#include "design/feedback/ToastManager.h"
#include "engine/records/DaemonClientError.h"
#include "engine/records/EngineCapabilities.h"
#include "engine/rpc/PoolCall.h"
#include "platform/AppNotifications.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QVariantMap>
#include <qcorofuture.h>

#include <algorithm>

namespace vantor::app {

namespace agenteditor {

// Rethrows to recover the exception's type, so the pointer must not be null. Anything that is no
// std::exception gets the general text.
QString descriptionOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return describeError(e);
    } catch (...) {
        return qtTrId("Unknown error");
    }
}

QStringList sortedNames(const QSet<QString> &names)
{
    // A QSet has no dependable order. Sorting makes the same set give the same list each time.
    QStringList list(names.cbegin(), names.cend());
    list.sort();
    return list;
}

} // namespace agenteditor

using namespace agenteditor;

namespace {

void logEditorLine(const QString &line)
{
    qCInfo(lcAgentEditor).noquote() << line;
}

QString unknownValueLine(QStringView key, const QString &value)
{
    return QString(u"[AgentEditor] Unknown "_qs + key + u' ' + value
                   + u" from daemon — picker falls back to inherit"_qs);
}

QSet<QString> nameSet(const QStringList &names)
{
    return QSet<QString>(names.cbegin(), names.cend());
}

QVariant optionalText(const std::optional<QString> &text)
{
    // No value becomes an invalid QVariant, which QML sees as undefined.
    return text ? QVariant(*text) : QVariant();
}

std::optional<QString> textOfVariant(const QVariant &value)
{
    // Undefined or null from QML clears the optional, while a plain empty string stays a value.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

template<typename T>
T takeOutcome(PoolOutcome<T> &outcome)
{
    return outcome.take();
}

} // namespace

AgentEditorViewModel::Folders AgentEditorViewModel::Folders::standard()
{
    return {platform::Paths::engineHome(), QDir::homePath()};
}

// Passes no coordinator, and saveNamedAgent refuses to write an agent while there is none.
AgentEditorViewModel::AgentEditorViewModel(QObject *parent)
    : AgentEditorViewModel(std::make_shared<DaemonAgentEditorClient>(DaemonClient()), nullptr,
                           parent)
{
}

AgentEditorViewModel::AgentEditorViewModel(std::shared_ptr<AgentEditorClient> client,
                                           AgentConfigCoordinator *agentConfigCoordinator,
                                           QObject *parent)
    : AgentEditorViewModel(std::move(client), agentConfigCoordinator, Folders::standard(), parent)
{
}

AgentEditorViewModel::AgentEditorViewModel(std::shared_ptr<AgentEditorClient> client,
                                           AgentConfigCoordinator *agentConfigCoordinator,
                                           Folders folders, QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
    , m_agentConfigCoordinator(agentConfigCoordinator)
    , m_folders(std::move(folders))
{
    connectFormSignals();
    // The two lists reach the view as models, not as properties that notify:
    // their signals feed the rows and the derived state here.
    connect(this, &Self::commandsChanged, this, [this] {
        m_commandRows.setRows(m_commands);
        refreshDerived();
    });
    connect(this, &Self::watchEntriesChanged, this, [this] {
        m_watchRows.setRows(m_watchEntries);
        refreshDerived();
    });
    connect(this, &Self::availableSkillNamesChanged, this, [this] {
        // The index is rebuilt before filtering, because filter() gets the index and the list
        // together and the two must describe the same skills.
        m_skillIndex = agenteditor::SkillSearchIndex(m_availableSkillNames);
        refreshFilteredSkills();
    });
    // The shown skills depend on four properties. Their signals share one member pointer type,
    // which lets the loop deduce it from the braces.
    for (auto signal : {&Self::availableSkillNamesChanged, &Self::isDefaultAgentChanged,
                        &Self::attachedSkillNamesChanged, &Self::disabledSkillNamesChanged})
        connect(this, signal, this, &Self::refreshShownSkills);
    // Fills the cached values for the new form before any property has signalled.
    refreshDerived();
}

AgentEditorViewModel::~AgentEditorViewModel() = default;

void AgentEditorViewModel::connectFormSignals()
{
    // Every stored property feeds the two derived ones.
    const QMetaObject *meta = metaObject();
    // The slot is looked up by its text at run time, so renaming refreshDerivedSlot without
    // changing this string compiles and then leaves the derived values stale.
    const QMetaMethod refresh = meta->method(meta->indexOfSlot("refreshDerivedSlot()"));
    const QMetaMethod effective = QMetaMethod::fromSignal(&Self::effectiveDisplayNameChanged);
    const QMetaMethod unsaved = QMetaMethod::fromSignal(&Self::hasUnsavedChangesChanged);
    const QMetaMethod validation = QMetaMethod::fromSignal(&Self::validationChanged);
    // Properties may share a notify signal. Without this set, one change would run the refresh
    // once for each of them.
    QSet<int> connected;
    // Starting at propertyOffset() leaves out what QObject itself declares. A new property with a
    // notify signal is picked up here without further wiring.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaMethod notify = meta->property(i).notifySignal();
        // The derived signals are left out because refreshDerived emits them itself, and
        // connecting them would call it again from within.
        if (!notify.isValid() || notify == effective || notify == unsaved || notify == validation
            || connected.contains(notify.methodIndex()))
            continue;
        connected.insert(notify.methodIndex());
        connect(this, notify, this, refresh);
    }
}

void AgentEditorViewModel::refreshDerivedSlot()
{
    refreshDerived();
}

void AgentEditorViewModel::refreshDerived()
{
    // Each derived value is stored before its signal goes out, so a receiver reads the new value
    // and a nested call finds nothing left to change. Unchanged values emit nothing.
    const QString effective = effectiveDisplayName();
    if (effective != m_effectiveDisplayName) {
        m_effectiveDisplayName = effective;
        Q_EMIT effectiveDisplayNameChanged();
    }
    // The order is fixed: the error getters for QML read this array by position, 0 for the display
    // name up to 3 for the active hours.
    const std::array<std::optional<QString>, 4> validation {displayNameError(), watchPathsError(),
                                                            heartbeatIntervalError(),
                                                            heartbeatActiveHoursError()};
    if (validation != m_validation) {
        m_validation = validation;
        Q_EMIT validationChanged();
    }
    // Without a snapshot nothing counts as unsaved, which keeps the flag down while a load fills
    // the form.
    const bool unsaved = m_snapshot && currentFormSnapshot() != *m_snapshot;
    if (unsaved != m_hasUnsavedChanges) {
        m_hasUnsavedChanges = unsaved;
        Q_EMIT hasUnsavedChangesChanged();
    }
}

void AgentEditorViewModel::setSnapshot(std::optional<FormSnapshot> snapshot)
{
    // The snapshot is one side of the unsaved comparison, so replacing it needs a refresh even
    // though the form did not change.
    m_snapshot = std::move(snapshot);
    refreshDerived();
}

void AgentEditorViewModel::setMorvaneClient(std::shared_ptr<MorvaneClient> client)
{
    m_morvaneClient = std::move(client);
}

QString AgentEditorViewModel::effectiveDisplayName() const
{
    return m_displayName.isEmpty() ? m_agentName : m_displayName;
}

AgentEditorViewModel::FormSnapshot
AgentEditorViewModel::currentFormSnapshot(std::optional<QString> modelTier,
                                          std::optional<QString> effortTier,
                                          std::optional<QString> responseDetail) const
{
    FormSnapshot s;
    s.displayName = m_displayName;
    s.prompt = m_prompt;
    s.memory = m_memory;
    s.model = m_model;
    // A given override wins even when it is empty text; only an absent one falls back to the
    // stored value.
    s.modelTier = modelTier.value_or(m_modelTier);
    s.effortTier = effortTier.value_or(m_effortTier);
    s.responseDetail = responseDetail.value_or(m_responseDetail);
    s.toolsList = m_toolsList;
    s.cwd = m_cwd;
    s.language = m_responseLanguage;
    s.avatarURL = m_currentAvatarURL;
    s.maxIterations = m_maxIterations;
    s.temperature = m_temperature;
    s.toolsMode = m_toolsMode;
    s.mcpInherit = m_mcpInherit;
    s.approvalMode = m_approvalMode;
    // Commands are compared by name, content and position, and their ids are left out. Removing
    // the last command and adding one with the same name and content brings the form back to
    // unchanged.
    for (const CommandEntry &command : m_commands) {
        s.commandNames.append(command.name);
        s.commandContents.append(command.content);
    }
    s.attachedSkillNames = m_attachedSkillNames;
    s.disabledSkillNames = m_disabledSkillNames;
    s.mcpDefaultAgentDisabled = m_mcpDefaultAgentDisabled;
    s.enabledMCPServers = m_enabledMCPServers;
    // Path and glob go into parallel lists, so position i in both belongs to the same entry. Here
    // too the id takes no part.
    for (const WatchEntry &entry : m_watchEntries) {
        s.watchPaths.append(entry.path);
        s.watchGlobs.append(entry.glob);
    }
    s.heartbeatEnabled = m_heartbeatEnabled;
    s.heartbeatEvery = m_heartbeatEvery;
    s.heartbeatActiveHours = m_heartbeatActiveHours;
    s.heartbeatModel = m_heartbeatModel;
    s.heartbeatIsolatedSession = m_heartbeatIsolatedSession;
    s.heartbeatChecklist = m_heartbeatChecklist;
    // Records only that an image waits, not which one, so swapping one pending image for another
    // does not alter the snapshot.
    s.hasPendingImage = m_pendingLocalImageData.has_value();
    return s;
}

std::optional<QString> AgentEditorViewModel::changedDisplayName() const
{
    return agenteditor::changedDisplayName(m_displayName, m_loadedDisplayName, m_agentName);
}

AgentEditorViewModel::MCPServerMap AgentEditorViewModel::mcpServersToSave() const
{
    return agenteditor::mcpServersToSave(m_enabledMCPServers, m_mcpServers);
}

QVariant AgentEditorViewModel::watchedFolderWarning(const QString &path) const
{
    return optionalText(watchedFolderWarningText(path));
}

std::optional<QString> AgentEditorViewModel::watchedFolderWarningText(const QString &path) const
{
    return agenteditor::watchedFolderWarning(path, m_folders.home);
}

bool AgentEditorViewModel::isMCPServerEnabledForAgent(const QString &name) const
{
    // A server missing from the agent's own map is off. One that is listed is on unless its entry
    // says disabled, so an entry without that field counts as on.
    if (!m_mcpServers || m_mcpServers->isEmpty() || !m_mcpServers->contains(name))
        return false;
    return !m_mcpServers->value(name).disabled.value_or(false);
}

bool AgentEditorViewModel::isSkillEnabled(const QString &name) const
{
    // The default agent keeps a denylist and a named agent a list of attached skills. A skill
    // found in neither set is therefore on for the default agent and off for a named one.
    return m_isDefaultAgent ? !m_disabledSkillNames.contains(name)
                            : m_attachedSkillNames.contains(name);
}

bool AgentEditorViewModel::isMCPServerEnabled(const QString &name) const
{
    return m_isDefaultAgent ? !m_mcpDefaultAgentDisabled.contains(name)
                            : m_enabledMCPServers.contains(name);
}

void AgentEditorViewModel::setSkillEnabled(const QString &name, bool enabled)
{
    // The toggles redraw from the set's signal, so it fires even when the set
    // already was as asked.
    if (m_isDefaultAgent) {
        // Enabling removes the name from the denylist. The void casts are needed because insert
        // and remove return different types, which the conditional operator could not join.
        enabled ? void(m_disabledSkillNames.remove(name)) : void(m_disabledSkillNames.insert(name));
        Q_EMIT disabledSkillNamesChanged();
    } else {
        enabled ? void(m_attachedSkillNames.insert(name)) : void(m_attachedSkillNames.remove(name));
        Q_EMIT attachedSkillNamesChanged();
    }
}

void AgentEditorViewModel::setMCPServerEnabled(const QString &name, bool enabled)
{
    // The same two opposite sets as for skills: the default agent's set names what is off, a named
    // agent's what is on.
    if (m_isDefaultAgent) {
        enabled ? void(m_mcpDefaultAgentDisabled.remove(name))
                : void(m_mcpDefaultAgentDisabled.insert(name));
        Q_EMIT mcpDefaultAgentDisabledChanged();
    } else {
        enabled ? void(m_enabledMCPServers.insert(name)) : void(m_enabledMCPServers.remove(name));
        Q_EMIT enabledMCPServersChanged();
    }
}

// ---- Validation.

std::optional<QString> AgentEditorViewModel::displayNameError() const
{
    // A save of the default agent writes only its memory and denylists, so its name needs no
    // check.
    if (m_isDefaultAgent)
        return std::nullopt;
    // Blank is tested before length, so a name of spaces is told as missing.
    if (m_displayName.trimmed().isEmpty())
        return qtTrId("Agent.DisplayName.Error.Required");
    return agentDisplayNameLengthError(m_displayName);
}

std::optional<QString> AgentEditorViewModel::watchPathsError() const
{
    // An empty list passes, as any_of is false for it. An entry just added has no folder yet and
    // raises the message until one is chosen.
    const bool blank = std::any_of(
            m_watchEntries.cbegin(), m_watchEntries.cend(),
            [](const WatchEntry &entry) { return trimmedOfWhiteSpace(entry.path).isEmpty(); });
    if (!blank)
        return std::nullopt;
    return qtTrId("All watch paths must be non-empty");
}

std::optional<QString> AgentEditorViewModel::heartbeatIntervalError() const
{
    // A blank interval matters only while the heartbeat is on.
    if (!m_heartbeatEnabled || !trimmedOfWhiteSpace(m_heartbeatEvery).isEmpty())
        return std::nullopt;
    return qtTrId("Interval is required");
}

std::optional<QString> AgentEditorViewModel::heartbeatActiveHoursError() const
{
    // Blank hours are allowed. The format is tested only for an enabled heartbeat with some text
    // in the field.
    if (!m_heartbeatEnabled || trimmedOfWhiteSpace(m_heartbeatActiveHours).isEmpty()
        || matchesActiveHours(m_heartbeatActiveHours))
        return std::nullopt;
    return qtTrId("Format: HH:MM-HH:MM (24h)");
}

bool AgentEditorViewModel::hasValidationMessage() const
{
    // Reads the cached texts, so it is as current as the last refreshDerived.
    return std::any_of(m_validation.cbegin(), m_validation.cend(),
                       [](const std::optional<QString> &message) { return message.has_value(); });
}

bool AgentEditorViewModel::cwdIsInvalid() const
{
    // Asks the file system on each call, so a folder deleted after it was chosen is noticed at the
    // next call. No folder is valid. saveNamedAgent makes the same test before it sends anything.
    const std::optional<QString> folder = AgentConfigCoordinator::normalizedPath(m_cwd);
    return folder && !QFileInfo(*folder).isDir();
}

// ---- Loading.

quint64 AgentEditorViewModel::beginLoad()
{
    // What the last agent's form was compared with goes with it: while the
    // next one is read, nothing in the form is the person's own, and
    // nothing counts as unsaved.
    setSnapshot(std::nullopt);
    // Raising the number outdates any load still waiting. A save still running sees it too and
    // stops writing its result into the form.
    return ++m_loadGeneration;
}

void AgentEditorViewModel::resetForm()
{
    // Runs before the first request of a load, so a slow or failed load cannot show the last
    // agent's values under the new name. The agent's name and kind are not reset here; the caller
    // sets them first. The values 25, 0 and "30m" are the same as the fallbacks used when the
    // engine leaves those fields out.
    setDisplayName(QString());
    m_loadedDisplayName.reset();
    setCurrentAvatarURL(std::nullopt);
    setPendingLocalImageData(std::nullopt);
    setPendingLocalImageMIMEType(QStringLiteral("image/png"));
    setMemory(QString());
    setCwd(std::nullopt);
    setPrompt(QString());
    setModel(QString());
    setModelTier(QString());
    setEffortTier(QString());
    setResponseDetail(QString());
    setResponseLanguage(std::nullopt);
    setAvailableModels({});
    setMaxIterations(25);
    setTemperature(0);
    setToolsMode(ToolsMode::inherit);
    setToolsList(QString());
    setMcpInherit(true);
    setMcpServers(std::nullopt);
    setCommands({});
    setAttachedSkillNames({});
    setAvailableSkillNames({});
    setDisabledSkillNames({});
    setAllMCPServerNames({});
    setMcpDefaultAgentDisabled({});
    setEnabledMCPServers({});
    setApprovalMode(ApprovalMode::inherit);
    setWatchEntries({});
    setHeartbeatEnabled(false);
    setHeartbeatEvery(QStringLiteral("30m"));
    setHeartbeatActiveHours(QString());
    setHeartbeatModel(QString());
    setHeartbeatIsolatedSession(true);
    setHeartbeatChecklist(QString());
    setError(std::nullopt);
}

void AgentEditorViewModel::applyDetail(const AgentDetail &detail)
{
    // Absent sections become empty ones, so each field below needs just its own fallback.
    const AgentConfig config = detail.config.value_or(AgentConfig());
    const AgentModelConfig settings = config.agent.value_or(AgentModelConfig());

    setDisplayName(detail.displayName.value_or(m_agentName));
    // Keeps the absence of a stored name, while the form shows the agent's name in its place. A
    // save compares the two and the agent's name to decide what to send.
    m_loadedDisplayName = detail.displayName;
    setCurrentAvatarURL(detail.avatar);
    setPrompt(detail.prompt);
    setMemory(detail.memory.value_or(QString()));
    setCwd(config.cwd);
    setModel(settings.model.value_or(QString()));

    const QString receivedTier = settings.modelTier.value_or(QString());
    // An unknown tier is logged and shown as empty, so the form never holds a value the picker
    // does not offer.
    if (isKnownModelTier(receivedTier)) {
        setModelTier(receivedTier);
    } else {
        setModelTier(QString());
        logEditorLine(unknownValueLine(u"model_tier", receivedTier));
    }
    const QString receivedEffort = settings.effortTier.value_or(QString());
    setEffortTier(AgentModelConfig::normalizedEffortTier(receivedEffort));
    // Normalising leaves a known value as it is, so a difference means the engine sent one this
    // editor does not know.
    if (m_effortTier != receivedEffort)
        logEditorLine(unknownValueLine(u"effort_tier", receivedEffort));
    const QString receivedDetail = settings.responseDetail.value_or(QString());
    setResponseDetail(AgentModelConfig::normalizedResponseDetail(receivedDetail));
    if (m_responseDetail != receivedDetail)
        logEditorLine(unknownValueLine(u"response_detail", receivedDetail));

    setResponseLanguage(settings.language);
    setMaxIterations(settings.maxIterations.value_or(25));
    setTemperature(settings.temperature.value_or(0));

    const AgentToolsFilter tools = config.tools.value_or(AgentToolsFilter());
    // If both lists are present, allow wins and deny is not shown. The names become one editable
    // text: ["a", "b"] turns into "a, b".
    if (tools.allow) {
        setToolsMode(ToolsMode::allow);
        setToolsList(tools.allow->join(u", "_qs));
    } else if (tools.deny) {
        setToolsMode(ToolsMode::deny);
        setToolsList(tools.deny->join(u", "_qs));
    } else {
        setToolsMode(ToolsMode::inherit);
        setToolsList(QString());
    }

    const AgentMCPConfig mcp = config.mcpServers.value_or(AgentMCPConfig());
    setMcpInherit(mcp.inherit.value_or(true));
    setMcpServers(mcp.servers);
    setApprovalMode(approvalModeOf(config.autoApprove));
    setCommands(makeCommandEntries(detail.commands.value_or(TextMap())));
    QSet<QString> attached;
    for (const AgentSkill &skill : detail.skills.value_or(QList<AgentSkill>()))
        attached.insert(skill.name);
    setAttachedSkillNames(std::move(attached));
}

void AgentEditorViewModel::applyCapabilities(const std::function<bool(QStringView)> &has)
{
    setSupportsDefaultAgentSkillDenylist(has(EngineCapability::defaultAgentSkillDenylist));
    setSupportsPerAgentMCPScope(has(EngineCapability::perAgentMCPScope));
    setSupportsAgentDefaultCWD(has(EngineCapability::agentDefaultCWD));
    setSupportsResponseDetail(has(EngineCapability::agentResponseDetail));
}

void AgentEditorViewModel::applyEngineCapabilities(bool known, const QSet<QString> &capabilities)
{
    // While the capabilities are not known, the flags keep their earlier values instead of all
    // turning off.
    if (!known)
        return;
    // From here on loadMCPServerStateOf no longer asks the engine for its status, and an answer
    // already on its way is not applied.
    m_hasStickyCapabilityState = true;
    applyCapabilities(
            [&capabilities](QStringView token) { return capabilities.contains(token.toString()); });
}

void AgentEditorViewModel::startLoad(const QString &name)
{
    // The task is dropped and runs on by itself. load takes the name by value, so its frame keeps
    // a copy when the caller's string is gone.
    load(name);
}

void AgentEditorViewModel::startLoadDefaultAgent()
{
    loadDefaultAgent();
}

bool AgentEditorViewModel::chooseCwd(const QList<QUrl> &urls)
{
    // Only the first URL is looked at. An empty choice or one that is not a local file returns
    // false and leaves the form as it was.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    const QString path = urls.first().toLocalFile();
    if (path.isEmpty())
        return false;
    setCwd(path);
    return true;
}

namespace {

// The pointer it returns leads into the list and holds only until the list is changed or replaced.
// Null means that the id is malformed or that no entry has it.
template<typename Entry, typename IdOf>
Entry *entryOf(QList<Entry> &entries, const QString &id, IdOf idOf)
{
    const QUuid uuid = QUuid::fromString(id);
    // Malformed text parses to the null id, which must not be allowed to match an entry.
    if (uuid.isNull())
        return nullptr;
    for (Entry &entry : entries) {
        if (idOf(entry) == uuid)
            return &entry;
    }
    return nullptr;
}

QUuid commandId(const CommandEntry &entry)
{
    return entry.id;
}

QUuid watchId(const WatchEntry &entry)
{
    return entry.id();
}

} // namespace

QString AgentEditorViewModel::addCommand()
{
    // The change is made on a copy and handed to setCommands, whose signal refreshes the rows and
    // the derived values. The id is read before the move, after which the local list is spent.
    QList<CommandEntry> commands = m_commands;
    commands.append(CommandEntry {});
    const QString id = commands.last().id.toString(QUuid::WithoutBraces);
    setCommands(std::move(commands));
    return id;
}

void AgentEditorViewModel::removeCommand(const QString &id)
{
    const QUuid uuid = QUuid::fromString(id);
    QList<CommandEntry> commands = m_commands;
    // An id that is malformed or already removed changes nothing and signals nothing.
    if (uuid.isNull()
        || commands.removeIf([&uuid](const CommandEntry &entry) { return entry.id == uuid; }) == 0)
        return;
    setCommands(std::move(commands));
}

void AgentEditorViewModel::setCommandName(const QString &id, const QString &name)
{
    CommandEntry *entry = entryOf(m_commands, id, commandId);
    // Stops here when the text is the same, so a field writing its own value back causes no
    // refresh.
    if (!entry || entry->name == name)
        return;
    // Changed in place without emitting commandsChanged, so the rows and the derived values have
    // to be refreshed by hand.
    entry->name = name;
    m_commandRows.setRows(m_commands);
    refreshDerived();
}

void AgentEditorViewModel::setCommandContent(const QString &id, const QString &content)
{
    CommandEntry *entry = entryOf(m_commands, id, commandId);
    if (!entry || entry->content == content)
        return;
    // As with the name, no list signal goes out, which is why the two refreshes follow.
    entry->content = content;
    m_commandRows.setRows(m_commands);
    refreshDerived();
}

QString AgentEditorViewModel::addWatchEntry()
{
    QList<WatchEntry> entries = m_watchEntries;
    // The new entry has an empty path, so watchPathsError reports it until a folder is chosen.
    entries.append(WatchEntry());
    const QString id = entries.last().id().toString(QUuid::WithoutBraces);
    setWatchEntries(std::move(entries));
    return id;
}

void AgentEditorViewModel::removeWatchEntry(const QString &id)
{
    const QUuid uuid = QUuid::fromString(id);
    QList<WatchEntry> entries = m_watchEntries;
    if (uuid.isNull()
        || entries.removeIf([&uuid](const WatchEntry &entry) { return entry.id() == uuid; }) == 0)
        return;
    setWatchEntries(std::move(entries));
}

bool AgentEditorViewModel::chooseWatchPath(const QString &id, const QList<QUrl> &urls)
{
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    const QString path = urls.first().toLocalFile();
    QList<WatchEntry> entries = m_watchEntries;
    WatchEntry *entry = entryOf(entries, id, watchId);
    // The entry may have been removed by the time a folder is chosen. Then nothing is stored and
    // the caller gets false.
    if (path.isEmpty() || !entry)
        return false;
    entry->path = path;
    setWatchEntries(std::move(entries));
    return true;
}

void AgentEditorViewModel::setWatchGlob(const QString &id, const QString &glob)
{
    WatchEntry *entry = entryOf(m_watchEntries, id, watchId);
    // Empty text is stored as no glob. Clearing a typed glob thus gives the same value as an entry
    // that never had one, and the form matches its snapshot again.
    const std::optional<QString> value = glob.isEmpty() ? std::nullopt : std::optional(glob);
    if (!entry || entry->glob == value)
        return;
    entry->glob = value;
    m_watchRows.setRows(m_watchEntries);
    refreshDerived();
}

QString AgentEditorViewModel::abbreviatedWatchPath(const QString &path) const
{
    return abbreviatedHomePath(path, m_folders.home);
}

void AgentEditorViewModel::setSkillSearchText(const QString &text)
{
    if (m_skillSearchText == text)
        return;
    // The rows are filtered before the signal, so a receiver that reads them finds those for the
    // new text.
    m_skillSearchText = text;
    refreshFilteredSkills();
    emit skillSearchTextChanged();
}

void AgentEditorViewModel::refreshFilteredSkills()
{
    m_filteredSkillRows.setRows(m_skillIndex.filter(m_availableSkillNames, m_skillSearchText));
}

void AgentEditorViewModel::refreshShownSkills()
{
    m_shownSkillRows.setRows(agenteditor::shownSkills(m_availableSkillNames, m_isDefaultAgent,
                                                      m_attachedSkillNames, m_disabledSkillNames));
}

// Loads a named agent in order: its record, the skills, the MCP servers, the cloud's models, then
// the watched folders, heartbeat and checklist file. Only a failed record or a cancelled skills
// request ends it early. The other failures leave their part empty and the load goes on.
QCoro::Task<> AgentEditorViewModel::load(QString name)
{
    QPointer<Self> self(this);
    // Comes before the setters below, so that resetting the form has no snapshot to differ from.
    const quint64 generation = beginLoad();
    // Tested after the waits and before members are touched, because during a wait the editor may
    // be destroyed or start another load. The newer load then owns the form and the loading flag,
    // so the old one leaves both alone.
    const auto superseded = [&self, generation] {
        return !self || !self->isCurrentLoad(generation);
    };
    setIsDefaultAgent(false);
    setAgentName(name);
    resetForm();
    setIsLoading(true);
    const std::shared_ptr<AgentEditorClient> client = m_client;

    std::optional<AgentDetail> detail;
    std::exception_ptr failure;
    try {
        QCoro::Task<AgentDetail> asking = client->agentDetail(name);
        detail = co_await std::move(asking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (superseded())
        co_return;
    if (failure) {
        // A cancelled request ends the load without an error text. Either way no snapshot is
        // taken, so nothing in the half-empty form counts as unsaved.
        if (!isCancelledRequest(failure))
            setFailure(descriptionOf(failure), failure);
        setIsLoading(false);
        co_return;
    }
    applyDetail(*detail);

    std::optional<QList<SkillSummary>> skills;
    try {
        QCoro::Task<QList<SkillSummary>> listing = client->listSkills();
        skills = co_await std::move(listing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (superseded())
        co_return;
    if (skills) {
        // QString compares by code unit, so upper-case names come before lower-case ones: "Zip"
        // sorts ahead of "audio".
        std::stable_sort(
                skills->begin(), skills->end(),
                [](const SkillSummary &a, const SkillSummary &b) { return a.name < b.name; });
        setAvailableSkillNames(std::move(*skills));
    } else {
        // Without the list the agent's other settings can still be edited, so the failure is shown
        // and the load continues, unless the request was cancelled.
        setAvailableSkillNames({});
        if (isCancelledRequest(failure)) {
            setIsLoading(false);
            co_return;
        }
        //: The editor could not read the installed skills; the failure follows.
        setFailure(QString(qtTrId("Could not load skills list: ") + descriptionOf(failure)),
                   failure);
    }

    QCoro::Task<bool> mcp = loadMCPServerStateOf(generation);
    const bool stillCurrent = co_await std::move(mcp);
    // False means that another load took over during the requests. The second test covers what may
    // have happened before this coroutine resumed.
    if (!stillCurrent || superseded())
        co_return;
    QSet<QString> enabled;
    // Needs the engine's server names, so it follows the MCP step. Only servers in that list can
    // be marked on; one that appears just in the agent's own map is left out.
    for (const QString &server : m_allMCPServerNames) {
        if (isMCPServerEnabledForAgent(server))
            enabled.insert(server);
    }
    setEnabledMCPServers(std::move(enabled));

    if (const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient) {
        std::optional<QList<ModelInfo>> models;
        try {
            QCoro::Task<QList<ModelInfo>> fetching = cloud->fetchModels();
            models = co_await std::move(fetching);
        } catch (const std::exception &failure) {
            // The editor goes on without the cloud's models; a session the
            // cloud no longer takes is told, as every page tells it.
            if (isRefusedCredential(failure))
                Q_EMIT platform::AppNotifications::shared().vdSessionExpired();
        } catch (...) {
        }
        if (superseded())
            co_return;
        if (models) {
            std::stable_sort(models->begin(), models->end(),
                             [](const ModelInfo &a, const ModelInfo &b) {
                                 // Tier decides first and priority only within a tier: (1, 9)
                                 // comes before (2, 1). Equal pairs keep the order in which the
                                 // cloud sent them.
                                 if (a.tier != b.tier)
                                     return a.tier < b.tier;
                                 return a.priority < b.priority;
                             });
        }
        // A failed fetch gives an empty list. With no cloud client this is skipped and the list
        // stays as resetForm left it.
        setAvailableModels(models.value_or(QList<ModelInfo>()));
    }

    const AgentConfig config = detail->config.value_or(AgentConfig());
    setWatchEntries(config.watch.value_or(QList<WatchEntry>()));
    // The section's presence is the switch: an empty heartbeat section still turns the heartbeat
    // on, with "30m" and an isolated session.
    if (const std::optional<HeartbeatConfig> &heartbeat = config.heartbeat) {
        setHeartbeatEnabled(true);
        setHeartbeatEvery(heartbeat->every.value_or(u"30m"_qs));
        setHeartbeatActiveHours(heartbeat->activeHours.value_or(QString()));
        setHeartbeatModel(heartbeat->model.value_or(QString()));
        setHeartbeatIsolatedSession(heartbeat->isolatedSession.value_or(true));
    } else {
        setHeartbeatEnabled(false);
        setHeartbeatEvery(u"30m"_qs);
        setHeartbeatActiveHours(QString());
        setHeartbeatModel(QString());
        setHeartbeatIsolatedSession(true);
    }

    QCoro::Task<FileText> reading = fetchHeartbeatChecklist(name);
    const FileText checklist = co_await std::move(reading);
    if (superseded())
        co_return;
    setHeartbeatChecklist(checklist.text);
    // Remembers a failed read together with the text shown for it, so saveHeartbeatChecklist can
    // tell an untouched field from a typed one.
    rememberRead(heartbeatFilePath(m_folders.engineHome, name), checklist);
    if (checklist.error)
        setError(checklist.error);

    // Comes after the last field is filled. Taken earlier, the fields set after it would count as
    // the person's edits.
    setSnapshot(currentFormSnapshot());
    setIsLoading(false);
}

QCoro::Task<> AgentEditorViewModel::loadDefaultAgent()
{
    QPointer<Self> self(this);
    const quint64 generation = beginLoad();
    const auto superseded = [&self, generation] {
        return !self || !self->isCurrentLoad(generation);
    };
    setIsDefaultAgent(true);
    setAgentName(u"Default"_qs);
    setIsLoading(true);
    resetForm();
    const std::shared_ptr<AgentEditorClient> client = m_client;
    const QString engineHome = m_folders.engineHome;

    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Captures copies and not this, because it runs on a pool thread and the editor may be gone
    // before it ends. It returns true only to give the outcome a value.
    auto migrate = [engineHome, now] {
        migrateLegacyDefaultMemory(engineHome, now);
        return true;
    };
    QFuture<PoolOutcome<bool>> migrating = runOnPool(&agentEditorFilePool(), migrate);
    PoolOutcome<bool> migrated = co_await migrating;
    // A failed migration is logged and the load goes on to read whatever memory file there is.
    if (migrated.error)
        logEditorLine(u"[AgentEditor] Default memory migration failed: "_qs
                      + descriptionOf(migrated.error));
    if (superseded())
        co_return;

    // Started only after the migration has been awaited, so the read sees its result.
    auto read = [engineHome] { return readDefaultMemoryFile(engineHome); };
    QFuture<PoolOutcome<FileText>> reading = runOnPool(&agentEditorFilePool(), read);
    PoolOutcome<FileText> memoryRead = co_await reading;
    if (superseded())
        co_return;
    // A failed read becomes empty text marked unreadable. Saving with the field still empty then
    // leaves the file alone.
    const FileText memory = memoryRead.error ? FileText {QString(), true, std::nullopt}
                                             : std::move(*memoryRead.value);
    setMemory(memory.text);
    rememberRead(defaultMemoryFilePath(engineHome), memory);

    std::optional<QList<SkillSummary>> skills;
    try {
        QCoro::Task<QList<SkillSummary>> listing = client->listSkills();
        skills = co_await std::move(listing);
    } catch (...) {
    }
    // A failed skills request is not reported here. The form and the snapshot both end with an
    // empty denylist, so a save sends no skill changes unless a skill is switched.
    if (superseded())
        co_return;
    if (skills) {
        std::stable_sort(
                skills->begin(), skills->end(),
                [](const SkillSummary &a, const SkillSummary &b) { return a.name < b.name; });
        // Collected before the skills are moved into the property below, after which the local
        // list is spent.
        QSet<QString> disabled;
        for (const SkillSummary &skill : *skills) {
            if (skill.defaultAgentDisabled.value_or(false))
                disabled.insert(skill.name);
        }
        setAvailableSkillNames(std::move(*skills));
        setDisabledSkillNames(std::move(disabled));
    } else {
        setAvailableSkillNames({});
        setDisabledSkillNames({});
    }

    QCoro::Task<bool> mcp = loadMCPServerStateOf(generation);
    const bool stillCurrent = co_await std::move(mcp);
    if (!stillCurrent || superseded())
        co_return;
    setSnapshot(currentFormSnapshot());
    setIsLoading(false);
}

QCoro::Task<> AgentEditorViewModel::loadMCPServerState()
{
    // Uses the current generation without raising it, so the refresh does not outdate a load in
    // progress but is itself dropped when a new one starts.
    QCoro::Task<bool> running = loadMCPServerStateOf(m_loadGeneration);
    co_await std::move(running);
}

// Fills the server names, the default agent's server denylist and the capability flags. The result
// is false only when the editor is gone or a newer load has begun; a failed request still gives
// true, so the caller carries on.
QCoro::Task<bool> AgentEditorViewModel::loadMCPServerStateOf(quint64 generation)
{
    QPointer<Self> self(this);
    const auto superseded = [&self, generation] {
        return !self || !self->isCurrentLoad(generation);
    };
    const std::shared_ptr<AgentEditorClient> client = m_client;

    std::optional<ConfigStatusResponse> status;
    try {
        QCoro::Task<ConfigStatusResponse> asking = client->getConfigStatus();
        status = co_await std::move(asking);
    } catch (...) {
    }
    if (superseded())
        co_return false;
    if (status) {
        QStringList names;
        const QMap<QString, QString> states = status->mcpServers.value_or(QMap<QString, QString>());
        for (auto it = states.cbegin(); it != states.cend(); ++it) {
            // Only the state "disabled" leaves a server out. From {a: "disabled", b: "failed"} the
            // list gets b alone.
            if (it.value() != u"disabled")
                names.append(it.key());
        }
        std::stable_sort(names.begin(), names.end());
        setAllMCPServerNames(std::move(names));
        setMcpDefaultAgentDisabled(
                nameSet(status->mcpDefaultAgentDisabled.value_or(QStringList())));
    } else {
        // After a failed request both are emptied, so names from an earlier load do not linger.
        setAllMCPServerNames({});
        setMcpDefaultAgentDisabled({});
    }

    // Flags set through applyEngineCapabilities take precedence, so the status request is spared.
    if (m_hasStickyCapabilityState)
        co_return true;
    std::optional<DaemonStatus> engineStatus;
    try {
        QCoro::Task<DaemonStatus> asking = client->status();
        engineStatus = co_await std::move(asking);
    } catch (...) {
    }
    if (superseded())
        co_return false;
    // A capability set the agents page applied meanwhile stays in force.
    if (engineStatus && !m_hasStickyCapabilityState) {
        const DaemonStatus known = *engineStatus;
        applyCapabilities([&known](QStringView token) { return known.hasCapability(token); });
    }
    co_return true;
}

// ---- Files.

void AgentEditorViewModel::rememberRead(const QString &path, const FileText &read)
{
    // The old record for this path goes first, so each path has at most one and a successful read
    // clears an earlier failure.
    m_unreadFiles.removeIf([&path](const UnreadFile &file) { return file.path == path; });
    if (read.unreadable)
        m_unreadFiles.append(UnreadFile {path, read.text});
}

bool AgentEditorViewModel::keepsUnreadFile(const QString &path, const QString &text) const
{
    // True only while the text is still what the load put there. If a file was unreadable and
    // shown as "", saving "" keeps the file, while saving "x" replaces it.
    return std::any_of(m_unreadFiles.cbegin(), m_unreadFiles.cend(), [&](const UnreadFile &file) {
        return file.path == path && file.textAsLoaded == text;
    });
}

QCoro::Task<FileText> AgentEditorViewModel::fetchHeartbeatChecklist(QString agentName)
{
    const QString engineHome = m_folders.engineHome;
    auto work = [engineHome, agentName] {
        return readHeartbeatChecklistFile(engineHome, agentName);
    };
    QFuture<PoolOutcome<FileText>> reading = runOnPool(&agentEditorFilePool(), work);
    PoolOutcome<FileText> outcome = co_await reading;
    // The failure travels as a FileText and not as an exception: empty text, the unreadable mark,
    // and a message that load puts on the error line.
    if (outcome.error)
        co_return FileText {
                QString(), true,
                //: The agent's checklist file could not be read; the failure follows.
                QString(qtTrId("Failed to read HEARTBEAT.md: ") + descriptionOf(outcome.error))};
    co_return std::move(*outcome.value);
}

QCoro::Task<> AgentEditorViewModel::saveHeartbeatChecklist(QString agentName, QString checklist)
{
    QPointer<Self> self(this);
    const QString engineHome = m_folders.engineHome;
    const QString path = heartbeatFilePath(engineHome, agentName);
    // Writing here would replace contents that were never shown. The skip counts as success, so
    // the save goes on.
    if (keepsUnreadFile(path, checklist)) {
        logEditorLine(u"[AgentEditor] HEARTBEAT.md could not be read at load; left as it is"_qs);
        co_return;
    }
    // Works on copies alone, as it runs on the pool and must not reach into the editor.
    auto work = [engineHome, agentName, checklist] {
        writeHeartbeatChecklistFile(engineHome, agentName, checklist);
        return true;
    };
    QFuture<PoolOutcome<bool>> writing = runOnPool(&agentEditorFilePool(), work);
    PoolOutcome<bool> outcome = co_await writing;
    takeOutcome(outcome);
    // Once the file has been written its contents are known, so later saves, even of the text
    // first loaded, write again.
    if (self)
        self->m_unreadFiles.removeIf([&path](const UnreadFile &file) { return file.path == path; });
}

QCoro::Task<> AgentEditorViewModel::saveDefaultMemory(QString memory)
{
    QPointer<Self> self(this);
    const QString engineHome = m_folders.engineHome;
    const QString path = defaultMemoryFilePath(engineHome);
    // The same guard as for the checklist, here for the default agent's memory file.
    if (keepsUnreadFile(path, memory)) {
        logEditorLine(u"[AgentEditor] MEMORY.md could not be read at load; left as it is"_qs);
        co_return;
    }
    auto work = [engineHome, memory] {
        writeDefaultMemoryFile(engineHome, memory);
        return true;
    };
    // The caller awaits this before it syncs the denylists, so the write has finished or failed by
    // then.
    QFuture<PoolOutcome<bool>> writing = runOnPool(&agentEditorFilePool(), work);
    PoolOutcome<bool> outcome = co_await writing;
    takeOutcome(outcome);
    if (self)
        self->m_unreadFiles.removeIf([&path](const UnreadFile &file) { return file.path == path; });
}

// ---- For QML.

QVariant AgentEditorViewModel::displayNameErrorValue() const
{
    // Position 0 of the array that refreshDerived fills. The three getters below depend on the
    // same order.
    return optionalText(m_validation[0]);
}

QVariant AgentEditorViewModel::watchPathsErrorValue() const
{
    return optionalText(m_validation[1]);
}

QVariant AgentEditorViewModel::heartbeatIntervalErrorValue() const
{
    return optionalText(m_validation[2]);
}

QVariant AgentEditorViewModel::heartbeatActiveHoursErrorValue() const
{
    return optionalText(m_validation[3]);
}

QVariant AgentEditorViewModel::cwdValue() const
{
    return optionalText(m_cwd);
}

void AgentEditorViewModel::setCwdValue(const QVariant &value)
{
    // Null or undefined from QML clears the folder, which cwdIsInvalid then accepts as valid.
    setCwd(textOfVariant(value));
}

QVariant AgentEditorViewModel::responseLanguageValue() const
{
    return optionalText(m_responseLanguage);
}

void AgentEditorViewModel::setResponseLanguageValue(const QVariant &value)
{
    setResponseLanguage(textOfVariant(value));
}

QVariant AgentEditorViewModel::currentAvatarURLValue() const
{
    return optionalText(m_currentAvatarURL);
}

void AgentEditorViewModel::setCurrentAvatarURLValue(const QVariant &value)
{
    setCurrentAvatarURL(textOfVariant(value));
}

QVariant AgentEditorViewModel::errorValue() const
{
    return optionalText(m_error);
}

QVariant AgentEditorViewModel::warningMessageValue() const
{
    return optionalText(m_warningMessage);
}

QStringList AgentEditorViewModel::mcpServerNames() const
{
    // An absent map and an empty one both give an empty list.
    return m_mcpServers ? m_mcpServers->keys() : QStringList();
}

QStringList AgentEditorViewModel::attachedSkillNamesValue() const
{
    return sortedNames(m_attachedSkillNames);
}

void AgentEditorViewModel::setAttachedSkillNamesValue(const QStringList &names)
{
    // Repeated names in the list collapse into one, and their order is not kept.
    setAttachedSkillNames(nameSet(names));
}

QStringList AgentEditorViewModel::disabledSkillNamesValue() const
{
    return sortedNames(m_disabledSkillNames);
}

void AgentEditorViewModel::setDisabledSkillNamesValue(const QStringList &names)
{
    setDisabledSkillNames(nameSet(names));
}

QStringList AgentEditorViewModel::enabledMCPServersValue() const
{
    return sortedNames(m_enabledMCPServers);
}

void AgentEditorViewModel::setEnabledMCPServersValue(const QStringList &names)
{
    setEnabledMCPServers(nameSet(names));
}

QStringList AgentEditorViewModel::mcpDefaultAgentDisabledValue() const
{
    return sortedNames(m_mcpDefaultAgentDisabled);
}

void AgentEditorViewModel::setMcpDefaultAgentDisabledValue(const QStringList &names)
{
    setMcpDefaultAgentDisabled(nameSet(names));
}

void AgentEditorViewModel::showErrorOn(design::ToastManager *toast) const
{
    // Does nothing without a toast manager or a current error, so it can be called at any time.
    if (toast && m_error)
        toast->showError(m_failure.present(*m_error));
}

} // namespace vantor::app
