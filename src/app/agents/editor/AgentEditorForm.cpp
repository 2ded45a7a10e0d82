/*
 * Converts between the editor's form values and the engine's records, and builds the pieces a save
 * sends. The mode, display name, folder and skill helpers are independent of one another and work
 * only on their arguments. For a save, agentConfigPatch walks the form and emits set or remove
 * operations in a fixed order, taking the server map from mcpServersValue and the model values
 * from modelSettingsToSave, where an absent value becomes a removal. Commands, skills and memory
 * come from separate functions that can run in any order. Only SkillSearchIndex holds data: two
 * folded lists parallel to the skills it was built from.
 */
#include "app/agents/editor/AgentEditorForm.h"

#include <QStringMatcher>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace vantor::app::agenteditor {

namespace {

// Narrows the view from both ends without copying, so the result points into the caller's text and
// must not outlive it. The begin < end test stops an all-blank text from being read past its end:
// for two blanks and a tab, begin reaches 3 and the view is empty. Line breaks stay, which
// matchesActiveHours relies on to refuse them.
QStringView trimmedOfBlanksAndTabs(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(begin, end - begin);
}

// Expands only a lone "~" or a leading "~/"; a form such as "~bob/x" stays as typed. With home
// "/home/ann", "~/src" keeps its slash through mid(1) and becomes "/home/ann/src".
QString expandedHome(const QString &path, const QString &home)
{
    if (path == u"~")
        return home;
    if (path.startsWith(u"~/"))
        return home + path.mid(1);
    return path;
}

} // namespace

QString textValue(ToolsMode mode)
{
    switch (mode) {
    case ToolsMode::inherit:
        return QStringLiteral("inherit");
    case ToolsMode::allow:
        return QStringLiteral("allow");
    case ToolsMode::deny:
        return QStringLiteral("deny");
    }
    // Reached only by a value that is no enumerator, which gives a null text.
    return {};
}

QString textValue(ApprovalMode mode)
{
    switch (mode) {
    case ApprovalMode::inherit:
        return QStringLiteral("Inherit");
    case ApprovalMode::alwaysApprove:
        return QStringLiteral("Always approve");
    case ApprovalMode::alwaysAsk:
        return QStringLiteral("Always ask");
    }
    return {};
}

QList<ToolsMode> allToolsModes()
{
    return {ToolsMode::inherit, ToolsMode::allow, ToolsMode::deny};
}

QList<ApprovalMode> allApprovalModes()
{
    return {ApprovalMode::inherit, ApprovalMode::alwaysApprove, ApprovalMode::alwaysAsk};
}

// Searches through textValue itself, so reading and writing share one set of spellings. A new mode
// must be added to allToolsModes too, or its text cannot be read back.
std::optional<ToolsMode> toolsModeFromText(QStringView text)
{
    for (const ToolsMode mode : allToolsModes()) {
        if (textValue(mode) == text)
            return mode;
    }
    return std::nullopt;
}

std::optional<ApprovalMode> approvalModeFromText(QStringView text)
{
    for (const ApprovalMode mode : allApprovalModes()) {
        if (textValue(mode) == text)
            return mode;
    }
    return std::nullopt;
}

// Absent and false are different answers: absent leaves the choice inherited, while a stored false
// is an explicit "always ask". Testing the flag only for truth would merge them.
ApprovalMode approvalModeOf(std::optional<bool> autoApprove)
{
    if (!autoApprove)
        return ApprovalMode::inherit;
    return *autoApprove ? ApprovalMode::alwaysApprove : ApprovalMode::alwaysAsk;
}

std::optional<bool> autoApproveOf(ApprovalMode mode)
{
    switch (mode) {
    case ApprovalMode::inherit:
        return std::nullopt;
    case ApprovalMode::alwaysApprove:
        return true;
    case ApprovalMode::alwaysAsk:
        return false;
    }
    return std::nullopt;
}

QList<CommandEntry> makeCommandEntries(const TextMap &commands)
{
    QList<CommandEntry> entries;
    entries.reserve(commands.size());
    for (auto it = commands.cbegin(); it != commands.cend(); ++it)
        entries.append(CommandEntry {QUuid::createUuid(), it.key(), it.value()});
    // Sorting here makes the order depend on the names alone, whatever order the map iterates in.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CommandEntry &a, const CommandEntry &b) { return a.name < b.name; });
    return entries;
}

// Splitting drops pieces with nothing between commas, and the check after trimming drops those
// holding only blanks. "read, ,write,read" gives read, write, read.
QStringList parsedToolsList(const QString &toolsList)
{
    QStringList tools;
    for (const QStringView piece : QStringView(toolsList).split(u',', Qt::SkipEmptyParts)) {
        const QStringView name = trimmedOfBlanksAndTabs(piece);
        if (!name.isEmpty())
            tools.append(name.toString());
    }
    return tools;
}

// The path has two elements, so only this key inside "agent" is touched and its neighbours there
// keep their values. Top-level keys go through setOrRemove instead.
void appendAgentModelPatch(const QString &key, const std::optional<JSONValue> &value,
                           QList<AgentConfigPatchOperation> &operations)
{
    const QStringList path {QStringLiteral("agent"), key};
    operations.append(value ? AgentConfigPatchOperation::set(path, *value)
                            : AgentConfigPatchOperation::remove(path));
}

QMap<QString, QString> skillDescriptionsByName(const QList<std::pair<QString, QString>> &pairs)
{
    QMap<QString, QString> descriptions;
    for (const auto &[name, description] : pairs) {
        // QMap::insert replaces an existing value, so without this check the last description of a
        // repeated name would win.
        if (!descriptions.contains(name))
            descriptions.insert(name, description);
    }
    return descriptions;
}

const QRegularExpression &activeHoursPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{2}:\\d{2}-\\d{2}:\\d{2}$"));
    return pattern;
}

bool matchesActiveHours(const QString &text)
{
    // Without Unicode properties \d matches ASCII digits only. "$" also
    // matches before a final line break, which the whole text must not end
    // with.
    const QStringView trimmed = trimmedOfBlanksAndTabs(text);
    const QRegularExpressionMatch match = activeHoursPattern().match(trimmed);
    // Comparing lengths refuses a trailing line break: "08:00-17:00" followed by one has 12
    // characters, but the match captures 11.
    return match.hasMatch() && match.capturedLength(0) == trimmed.size();
}

std::optional<QString> watchedFolderWarning(const QString &path, const QString &home)
{
    const QString expanded = expandedHome(path, home);
    if (expanded == home)
        return qtTrId("Watching your entire home directory is not recommended");
    if (expanded == u"/")
        return qtTrId("Watching the root filesystem is not recommended");
    // The slash belongs to the prefix so that "/home/annex" is not taken for a folder inside
    // "/home/ann".
    const QString prefix = home + u'/';
    if (!expanded.startsWith(prefix))
        return std::nullopt;
    const QString rest = expanded.mid(prefix.size());
    // A remaining slash means the path lies deeper than one level, so "~/Projects/app" gives no
    // warning while "~/Projects" does.
    if (rest.contains(u'/'))
        return std::nullopt;
    static const QStringList broad {
            QStringLiteral("Code"),          QStringLiteral("Code_Tarvek"),
            QStringLiteral("Code_Projects"), QStringLiteral("Projects"),
            QStringLiteral("Documents"),     QStringLiteral("Dadeziz"),
            QStringLiteral("Downloads"),     QStringLiteral("Developer"),
    };
    if (broad.contains(rest))
        return qtTrId(
                "This folder may contain many projects — point to a specific project instead");
    return std::nullopt;
}

// Only the form's text is trimmed, not the reference. A name cleared by the user differs from a
// non-empty reference and so returns an empty text, which is distinct from the absent result that
// means no change.
std::optional<QString> changedDisplayName(const QString &displayName,
                                          const std::optional<QString> &loadedDisplayName,
                                          const QString &agentName)
{
    const QString trimmed = displayName.trimmed();
    // A loaded name that is present but empty is still the reference; the agent's name steps in
    // only when none was loaded.
    const QString &reference = loadedDisplayName ? *loadedDisplayName : agentName;
    if (trimmed == reference)
        return std::nullopt;
    return trimmed;
}

QMap<QString, MCPServerEntry>
mcpServersToSave(const QSet<QString> &enabledMCPServers,
                 const std::optional<QMap<QString, MCPServerEntry>> &mcpServers)
{
    QMap<QString, MCPServerEntry> servers;
    for (const QString &name : enabledMCPServers) {
        if (mcpServers && mcpServers->contains(name))
            servers.insert(name, mcpServers->value(name));
        else
            servers.insert(name, MCPServerEntry());
    }
    return servers;
}

bool isKnownModelTier(const QString &tier)
{
    return tier.isEmpty() || tier == u"medium" || tier == u"large";
}

QString abbreviatedHomePath(const QString &path, const QString &home)
{
    QStringView base(home);
    // Trailing slashes are cut so that "/home/ann/" works like "/home/ann"; the size test leaves a
    // lone "/" for the check below.
    while (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);
    if (base.isEmpty() || base == u"/")
        return path;
    if (path == base)
        return QStringLiteral("~");
    // The size test comes first because at() needs a valid index. For "/home/ann/src" the base has
    // 9 characters, the one at index 9 is the slash, and the result is "~/src".
    if (path.size() > base.size() && path.startsWith(base) && path.at(base.size()) == u'/')
        return QString(u'~' + QStringView(path).mid(base.size()));
    return path;
}

// Folds every skill's texts anew on each call; a caller that searches one list repeatedly should
// keep a SkillSearchIndex.
QList<SkillSummary> filteredSkills(const QList<SkillSummary> &skills, const QString &searchText)
{
    return SkillSearchIndex(skills).filter(skills, searchText);
}

// Appends one entry to each list per skill, so position i in both belongs to skill i. filter
// depends on this alignment.
SkillSearchIndex::SkillSearchIndex(const QList<SkillSummary> &skills)
{
    m_names.reserve(skills.size());
    m_descriptions.reserve(skills.size());
    for (const SkillSummary &skill : skills) {
        m_names.append(skill.name.toCaseFolded());
        m_descriptions.append(skill.description.toCaseFolded());
    }
}

QList<SkillSummary> SkillSearchIndex::filter(const QList<SkillSummary> &skills,
                                             const QString &searchText) const
{
    const QString query = searchText.trimmed();
    // An empty query returns the whole list even from a default-constructed index. For a real
    // query, a list of another length gives no results, which also keeps at(i) in range; a
    // different list of the same length is not noticed.
    if (query.isEmpty() || skills.size() != m_names.size())
        return query.isEmpty() ? skills : QList<SkillSummary>();
    // Both sides folded the same way, so a plain search ignores letter case.
    const QStringMatcher matcher(query.toCaseFolded(), Qt::CaseSensitive);
    QList<SkillSummary> kept;
    for (qsizetype i = 0; i < skills.size(); ++i) {
        if (matcher.indexIn(m_names.at(i)) >= 0 || matcher.indexIn(m_descriptions.at(i)) >= 0)
            kept.append(skills.at(i));
    }
    return kept;
}

QList<SkillSummary> shownSkills(const QList<SkillSummary> &skills, bool isDefaultAgent,
                                const QSet<QString> &attachedSkillNames,
                                const QSet<QString> &disabledSkillNames)
{
    QList<SkillSummary> shown;
    for (const SkillSummary &skill : skills) {
        // Only one of the two sets is consulted: the default agent has every skill unless it is
        // switched off, any other agent has none unless it is attached.
        if (isDefaultAgent ? !disabledSkillNames.contains(skill.name)
                           : attachedSkillNames.contains(skill.name))
            shown.append(skill);
    }
    return shown;
}

QString trimmedOfWhiteSpace(const QString &text)
{
    return trimmedOfBlanksAndTabs(text).toString();
}

// Decides what counts as set for agentConfigPatch, which removes the stored key for each member
// left absent here. With only a model chosen, the result holds that model and the other keys are
// removed.
std::optional<AgentModelConfig> modelSettingsToSave(const FormSnapshot &form,
                                                    bool supportsResponseDetail)
{
    const bool sendsDetail = supportsResponseDetail && !form.responseDetail.isEmpty();
    // A NaN is not 0, so it counts as set (and then fails to encode).
    const bool temperatureSet = !(form.temperature == 0);
    // The language is tested for presence, not for content, so a present but empty language still
    // counts as set.
    if (form.model.isEmpty() && form.modelTier.isEmpty() && form.effortTier.isEmpty()
        && !sendsDetail && !form.language && form.maxIterations == 25 && !temperatureSet)
        return std::nullopt;
    const auto unlessEmpty = [](const QString &text) {
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    };
    AgentModelConfig settings;
    settings.model = unlessEmpty(form.model);
    settings.modelTier = unlessEmpty(form.modelTier);
    settings.effortTier = unlessEmpty(form.effortTier);
    if (sendsDetail)
        settings.responseDetail = form.responseDetail;
    settings.language = form.language;
    // 25 is the form's initial value and stands for unset, so a user who enters 25 sends no number
    // and the stored one is removed.
    if (form.maxIterations != 25)
        settings.maxIterations = form.maxIterations;
    if (temperatureSet)
        settings.temperature = form.temperature;
    return settings;
}

namespace {

AgentConfigPatchOperation setOrRemove(const QString &key, const std::optional<JSONValue> &value)
{
    return value ? AgentConfigPatchOperation::set({key}, *value)
                 : AgentConfigPatchOperation::remove({key});
}

// Starts from the stored map and applies only the difference between the saved and current sets.
// With a, b and c stored, a and b enabled before and b and c now, a is removed, b stays exactly as
// stored and c loses its disabled mark. Without a saved snapshot nothing is removed and every
// enabled server is treated as newly switched on.
JSONValue mcpServersValue(const NamedAgentSaveInput &input)
{
    const QSet<QString> before = input.saved ? input.saved->enabledMCPServers : QSet<QString>();
    const QSet<QString> &after = input.form.enabledMCPServers;
    QMap<QString, MCPServerEntry> servers =
            input.mcpServers.value_or(QMap<QString, MCPServerEntry>());
    for (const QString &name : before) {
        if (!after.contains(name))
            servers.remove(name);
    }
    for (const QString &name : after) {
        // A server that stayed enabled is skipped only if a definition is stored; otherwise it
        // falls through and gets an empty one.
        if (before.contains(name) && servers.contains(name))
            continue;
        // value() returns a default entry for an unknown name, so a server without a definition is
        // handled by the same steps.
        MCPServerEntry entry = servers.value(name);
        entry.disabled.reset();
        servers.insert(name, entry);
    }
    AgentMCPConfig mcp;
    mcp.inherit = input.form.mcpInherit;
    if (!servers.isEmpty())
        mcp.servers = std::move(servers);
    return JSONValue::fromEncodable(mcp);
}

} // namespace

// Apart from the keys that depend on a capability, every key gets an operation, a removal when the
// form leaves it unset, so clearing a field also clears what was stored.
QList<AgentConfigPatchOperation> agentConfigPatch(const NamedAgentSaveInput &input)
{
    const FormSnapshot &form = input.form;
    QList<AgentConfigPatchOperation> operations;

    operations.append(
            setOrRemove(u"cwd"_qs, form.cwd ? std::optional<JSONValue>(*form.cwd) : std::nullopt));

    std::optional<JSONValue> tools;
    // The mode alone decides whether a filter is sent: allow or deny with an empty list is still a
    // set operation.
    if (form.toolsMode != ToolsMode::inherit) {
        AgentToolsFilter filter;
        (form.toolsMode == ToolsMode::allow ? filter.allow : filter.deny) =
                parsedToolsList(form.toolsList);
        tools = JSONValue::fromEncodable(filter);
    }
    operations.append(setOrRemove(u"tools"_qs, tools));

    if (input.supportsPerAgentMCPScope)
        operations.append(
                AgentConfigPatchOperation::set({u"mcp_servers"_qs}, mcpServersValue(input)));

    const std::optional<bool> autoApprove = autoApproveOf(form.approvalMode);
    operations.append(
            setOrRemove(u"auto_approve"_qs,
                        autoApprove ? std::optional<JSONValue>(*autoApprove) : std::nullopt));

    JSONValue::Array watch;
    for (qsizetype i = 0; i < form.watchPaths.size(); ++i) {
        // Blank rows are skipped, but the path that is sent keeps its blanks as typed. The index
        // counts the original rows, so a skipped row does not shift the globs of those after it;
        // value(i) gives no glob when that list is shorter.
        if (trimmedOfWhiteSpace(form.watchPaths[i]).isEmpty())
            continue;
        watch.append(
                JSONValue::fromEncodable(WatchEntry(form.watchPaths[i], form.watchGlobs.value(i))));
    }
    operations.append(setOrRemove(
            u"watch"_qs, watch.isEmpty() ? std::nullopt : std::optional<JSONValue>(watch)));

    std::optional<JSONValue> heartbeat;
    if (form.heartbeatEnabled) {
        HeartbeatConfig config;
        config.every = trimmedOfWhiteSpace(form.heartbeatEvery);
        const QString hours = trimmedOfWhiteSpace(form.heartbeatActiveHours);
        if (!hours.isEmpty())
            config.activeHours = hours;
        if (!form.heartbeatModel.isEmpty())
            config.model = form.heartbeatModel;
        // Only false is written; true leaves the member at its default.
        if (!form.heartbeatIsolatedSession)
            config.isolatedSession = false;
        heartbeat = JSONValue::fromEncodable(config);
    }
    operations.append(setOrRemove(u"heartbeat"_qs, heartbeat));

    const std::optional<AgentModelConfig> settings =
            modelSettingsToSave(form, input.supportsResponseDetail);
    // Reads one text member through a pointer to member. When there are no settings at all it
    // yields no value, so each text key becomes a removal.
    const auto text = [&settings](std::optional<QString> AgentModelConfig::*member) {
        const std::optional<QString> value = settings ? (*settings).*member : std::nullopt;
        return value ? std::optional<JSONValue>(*value) : std::nullopt;
    };
    appendAgentModelPatch(u"model"_qs, text(&AgentModelConfig::model), operations);
    appendAgentModelPatch(u"model_tier"_qs, text(&AgentModelConfig::modelTier), operations);
    appendAgentModelPatch(u"effort_tier"_qs, text(&AgentModelConfig::effortTier), operations);
    // Without the capability no operation is added, not even a removal, so a stored response
    // detail is left alone.
    if (input.supportsResponseDetail)
        appendAgentModelPatch(u"response_detail"_qs, text(&AgentModelConfig::responseDetail),
                              operations);
    appendAgentModelPatch(u"language"_qs, text(&AgentModelConfig::language), operations);
    const std::optional<qint64> iterations = settings ? settings->maxIterations : std::nullopt;
    appendAgentModelPatch(u"max_iterations"_qs,
                          iterations ? std::optional<JSONValue>(*iterations) : std::nullopt,
                          operations);
    const std::optional<double> temperature = settings ? settings->temperature : std::nullopt;
    // Checked before the operation is built; the exception discards the whole list, so a caller
    // never receives part of a patch.
    if (temperature && !std::isfinite(*temperature))
        throw JSONEncodeError(u"Temperature is not a finite number"_qs);
    appendAgentModelPatch(u"temperature"_qs,
                          temperature ? std::optional<JSONValue>(*temperature) : std::nullopt,
                          operations);
    return operations;
}

std::optional<TextMap> commandsToSave(const FormSnapshot &form)
{
    if (form.commandNames.isEmpty())
        return std::nullopt;
    TextMap commands;
    // value(i) gives an empty content to a name that has no matching row in the contents list.
    for (qsizetype i = 0; i < form.commandNames.size(); ++i)
        commands.insert(form.commandNames[i], form.commandContents.value(i));
    return commands;
}

QList<AgentSkill> skillsToSave(const NamedAgentSaveInput &input)
{
    const QMap<QString, QString> descriptions = skillDescriptionsByName(input.installedSkills);
    QStringList names(input.form.attachedSkillNames.cbegin(), input.form.attachedSkillNames.cend());
    // A QSet has no fixed order, so sorting keeps the result the same for the same choice. The
    // comparison is case-sensitive: "Zip" comes before "alpha".
    names.sort();
    QList<AgentSkill> skills;
    for (const QString &name : names) {
        AgentSkill skill;
        skill.name = name;
        const auto found = descriptions.constFind(name);
        // An attached skill that is not installed is still sent, with its description left at the
        // default.
        if (found != descriptions.cend())
            skill.description = *found;
        skills.append(std::move(skill));
    }
    return skills;
}

std::optional<QString> memoryToSave(const NamedAgentSaveInput &input)
{
    if (!input.form.memory.isEmpty())
        return input.form.memory;
    // An empty form alone does not show that the user cleared anything. If the saved memory was
    // "notes", an empty text is sent; if it was empty too, or there is no snapshot, nothing is.
    if (input.saved && !input.saved->memory.isEmpty())
        return QString();
    return std::nullopt;
}

} // namespace vantor::app::agenteditor
