#pragma once

#include "engine/agents/AgentConfigCoordinator.h"
#include "engine/agents/AgentRecords.h"
#include "engine/records/JSONValue.h"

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

} // namespace vantor::app::agenteditor
