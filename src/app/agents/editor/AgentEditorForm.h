#pragma once

#include "engine/agents/AgentConfigCoordinator.h"
#include "engine/agents/AgentRecords.h"
#include "engine/records/JSONValue.h"
#include "engine/records/SkillRecords.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <utility>

// The agent editor's form values and the small rules between the form and
// the engine's requests. Pure: nothing here touches the engine, the files or
// the view model.
namespace vantor::app::agenteditor {
Q_NAMESPACE

// How the agent's tool filter is set.
enum class ToolsMode { inherit, allow, deny };
Q_ENUM_NS(ToolsMode)

// Whether the agent's tool calls need approval ("autoApprove" absent, true,
// false).
enum class ApprovalMode { inherit, alwaysApprove, alwaysAsk };
Q_ENUM_NS(ApprovalMode)

// The text values: "inherit", "allow", "deny" and "Inherit", "Always
// approve", "Always ask". Built back only by an exact, case-sensitive match.
QString textValue(ToolsMode mode);
QString textValue(ApprovalMode mode);
std::optional<ToolsMode> toolsModeFromText(QStringView text);
std::optional<ApprovalMode> approvalModeFromText(QStringView text);
QList<ToolsMode> allToolsModes();
QList<ApprovalMode> allApprovalModes();

// The approval mode of a stored "autoApprove" flag and back.
ApprovalMode approvalModeOf(std::optional<bool> autoApprove);
std::optional<bool> autoApproveOf(ApprovalMode mode);

// One slash command of the agent. `id` tells entries apart in lists and is
// never compared as content.
struct CommandEntry
{
    QUuid id = QUuid::createUuid();
    QString name;
    QString content;

    friend bool operator==(const CommandEntry &, const CommandEntry &) = default;
};

// The engine's command map as entries with fresh identifiers, ascending by
// name (stable).
QList<CommandEntry> makeCommandEntries(const TextMap &commands);

// The editable part of the form after a load or a save; comparing it with
// the live form tells unsaved changes. Command and watch identifiers are not
// part of it.
struct FormSnapshot
{
    QString displayName;
    QString prompt;
    QString memory;
    QString model;
    QString modelTier;
    QString effortTier;
    QString responseDetail;
    QString toolsList;
    std::optional<QString> cwd;
    std::optional<QString> language;
    std::optional<QString> avatarURL;
    qint64 maxIterations = 25;
    double temperature = 0;
    ToolsMode toolsMode = ToolsMode::inherit;
    bool mcpInherit = true;
    ApprovalMode approvalMode = ApprovalMode::inherit;
    QStringList commandNames;
    QStringList commandContents;
    QSet<QString> attachedSkillNames;
    QSet<QString> disabledSkillNames;
    QSet<QString> mcpDefaultAgentDisabled;
    QSet<QString> enabledMCPServers;
    QStringList watchPaths;
    QList<std::optional<QString>> watchGlobs;
    bool heartbeatEnabled = false;
    QString heartbeatEvery;
    QString heartbeatActiveHours;
    QString heartbeatModel;
    bool heartbeatIsolatedSession = true;
    QString heartbeatChecklist;
    bool hasPendingImage = false;

    // Every field equal; the temperature as a floating value (a NaN equals
    // nothing), the sets as sets, the lists in order.
    friend bool operator==(const FormSnapshot &, const FormSnapshot &) = default;
};

// The tools text split at commas, each piece trimmed of blanks and tabs (not
// line breaks), empty pieces dropped; order and repeats kept.
QStringList parsedToolsList(const QString &toolsList);

// Appends to `operations` a set of ["agent", key] to `value`, or its removal
// when there is no value.
void appendAgentModelPatch(const QString &key, const std::optional<JSONValue> &value,
                           QList<AgentConfigPatchOperation> &operations);

// Name to description, the first description of a repeated name kept.
QMap<QString, QString> skillDescriptionsByName(const QList<std::pair<QString, QString>> &pairs);

// The shape "HH:MM-HH:MM" (digits only; ranges are not checked), built once.
const QRegularExpression &activeHoursPattern();
// Whether `text`, trimmed of blanks and tabs, wholly matches the pattern.
bool matchesActiveHours(const QString &text);

// The warning for a watched folder that would take in too much: the home
// folder itself, the root, or one of the folders directly under the home
// folder that usually hold many projects. `home` is the user's home folder;
// a leading "~" is expanded to it. Plain text comparison: no file-system
// access, no case folding.
std::optional<QString> watchedFolderWarning(const QString &path, const QString &home);

// A watched path as its row shows it: "~" for the home folder itself and
// "~/…" for a path inside it; any other path, one that merely begins with
// the same letters ("/home/annex" under "/home/ann") included, unchanged.
// Without a usable home folder (empty or the root) nothing is shortened.
QString abbreviatedHomePath(const QString &path, const QString &home);

// The skills whose name or description holds the search text trimmed of
// white space and line breaks, compared without letter case; all of them,
// in order, for an empty query.
QList<SkillSummary> filteredSkills(const QList<SkillSummary> &skills, const QString &searchText);

// The same search over a list whose texts were case-folded once, so a
// keystroke only compares: the skill picker keeps one per installed list.
class SkillSearchIndex
{
public:
    SkillSearchIndex() = default;
    explicit SkillSearchIndex(const QList<SkillSummary> &skills);

    // `skills` must be the list the index was built from.
    QList<SkillSummary> filter(const QList<SkillSummary> &skills, const QString &searchText) const;

private:
    QStringList m_names;
    QStringList m_descriptions;
};

// The installed skills an agent has, in the installed order: for the default
// agent those not switched off, for any other agent those attached. Names in
// the sets that match no installed skill give nothing.
QList<SkillSummary> shownSkills(const QList<SkillSummary> &skills, bool isDefaultAgent,
                                const QSet<QString> &attachedSkillNames,
                                const QSet<QString> &disabledSkillNames);

// The trimmed display name when it differs from what was loaded (or from the
// agent's name when the engine had none); absent when it does not.
std::optional<QString> changedDisplayName(const QString &displayName,
                                          const std::optional<QString> &loadedDisplayName,
                                          const QString &agentName);

// Each enabled server with its stored definition, or an empty definition
// when the agent stores none of that name.
QMap<QString, MCPServerEntry>
mcpServersToSave(const QSet<QString> &enabledMCPServers,
                 const std::optional<QMap<QString, MCPServerEntry>> &mcpServers);

// The model tiers the editor's picker offers: "", "medium" and "large".
bool isKnownModelTier(const QString &tier);

// `text` without the blanks and tabs at its ends (line breaks stay).
QString trimmedOfWhiteSpace(const QString &text);

// ---- What the save of a named agent sends.

// The form as the save found it, with what lies beside it. The save builds
// every piece of its request from this copy, so edits made while it waits
// (or a load of another agent) cannot leak into it.
struct NamedAgentSaveInput
{
    FormSnapshot form;
    // The snapshot of the last load or save: which MCP servers this edit
    // switched, and the memory as it was loaded.
    std::optional<FormSnapshot> saved;
    // The agent's stored MCP server definitions.
    std::optional<QMap<QString, MCPServerEntry>> mcpServers;
    // The installed skills' names and descriptions, in list order.
    QList<std::pair<QString, QString>> installedSkills;
    bool supportsResponseDetail = false;
    bool supportsPerAgentMCPScope = false;
};

// The model settings to send: none when every one of them is unset (an
// empty text, 25 iterations, temperature 0; a temperature that is not a
// number counts as set). The reply language is sent as it is.
std::optional<AgentModelConfig> modelSettingsToSave(const FormSnapshot &form,
                                                    bool supportsResponseDetail);

// The operations that turn the agent's stored configuration into the form's:
// "cwd", "tools", "mcp_servers" (only with the per-agent MCP capability),
// "auto_approve", "watch", "heartbeat", then the model settings under
// "agent". The MCP server map keeps every stored entry this edit did not
// switch; a server switched on is added with its stored definition (no
// longer marked disabled) or an empty one, a server switched off is removed.
// Throws JSONEncodeError for a temperature that is not finite.
QList<AgentConfigPatchOperation> agentConfigPatch(const NamedAgentSaveInput &input);

// Each command's content by name, a later row of a repeated name winning;
// none when there are no rows.
std::optional<TextMap> commandsToSave(const FormSnapshot &form);

// The chosen skills by ascending name, each with its installed description.
QList<AgentSkill> skillsToSave(const NamedAgentSaveInput &input);

// The memory to send: the text when it is not empty; an empty text when the
// user cleared a memory that was loaded, so the engine forgets it; else none.
std::optional<QString> memoryToSave(const NamedAgentSaveInput &input);

} // namespace vantor::app::agenteditor
