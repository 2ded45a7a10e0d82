/*
 * Conversions and checks between the values an agent's configuration holds and the texts and lists
 * a form edits. The functions keep no state between calls: each takes its input as arguments and
 * returns a new value, except the patch builder, which appends to the caller's list. The two modes
 * go through matching pairs of functions, so a new mode must be added to its text switch and its
 * list, and for approval to the optional-bool mapping as well. Home expansion and trimming of
 * blanks and tabs are shared helpers private to this code.
 */
#include "app/agents/AgentEditorForm.h"

#include <QCoreApplication>

#include <algorithm>

namespace vantor::app::agenteditor {

namespace {

// Narrows the view from both ends without copying, so the result is valid only as long as the
// caller's text. Line breaks stay, which matchesActiveHours relies on.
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

QString expandedHome(const QString &path, const QString &home)
{
    if (path == u"~")
        return home;
    // mid(1) drops only the tilde and keeps the slash: with home "/home/u", "~/Code" becomes
    // "/home/u/Code". A form such as "~bob/x" is left as it is.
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

// Compares against textValue itself, so reading and writing cannot drift apart. The match is exact
// and case-sensitive; a mode left out of allToolsModes would never be found.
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

// An unset value is a state of its own, not false: unset inherits, false always asks.
// autoApproveOf is the exact inverse.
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

// Every call gives the entries fresh ids, so ids from an earlier call do not match these.
QList<CommandEntry> makeCommandEntries(const TextMap &commands)
{
    QList<CommandEntry> entries;
    entries.reserve(commands.size());
    for (auto it = commands.cbegin(); it != commands.cend(); ++it)
        entries.append(CommandEntry {QUuid::createUuid(), it.key(), it.value()});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CommandEntry &a, const CommandEntry &b) { return a.name < b.name; });
    return entries;
}

// Keeps order and duplicates and drops pieces that are empty or blank: "read, ,bash," gives "read"
// and "bash".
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

// No value appends a removal of agent.<key> rather than a set, so clearing a field takes the key
// out.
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
        // insert would replace an earlier value, so this test makes the first description of a
        // repeated name win.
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
    // For "08:00-17:00" plus a line break the pattern captures 11 of 12 characters, so the lengths
    // differ and the text is refused.
    return match.hasMatch() && match.capturedLength(0) == trimmed.size();
}

std::optional<QString> watchedFolderWarning(const QString &path, const QString &home)
{
    const QString expanded = expandedHome(path, home);
    if (expanded == home)
        return qtTrId("Watching your entire home directory is not recommended");
    if (expanded == u"/")
        return qtTrId("Watching the root filesystem is not recommended");
    const QString prefix = home + u'/';
    if (!expanded.startsWith(prefix))
        return std::nullopt;
    // Only direct children of home can be too broad: "Documents" warns, while "Documents/app"
    // holds a slash and passes.
    const QString rest = expanded.mid(prefix.size());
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

// Returns a name only when it differs from the loaded one, or from the agent's name if none was
// loaded. Only the typed text is trimmed, and a cleared field comes back as an empty string, not
// as unchanged.
std::optional<QString> changedDisplayName(const QString &displayName,
                                          const std::optional<QString> &loadedDisplayName,
                                          const QString &agentName)
{
    const QString trimmed = displayName.trimmed();
    const QString &reference = loadedDisplayName ? *loadedDisplayName : agentName;
    if (trimmed == reference)
        return std::nullopt;
    return trimmed;
}

// The enabled set decides which names are saved: a known server that is not enabled is dropped,
// and an enabled one without a known entry gets a default entry.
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
    // An empty tier counts as known.
    return tier.isEmpty() || tier == u"medium" || tier == u"large";
}

} // namespace vantor::app::agenteditor
