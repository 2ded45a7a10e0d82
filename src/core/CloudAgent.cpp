/*
 * Words tool-approval prompts and converts the cloud's agents and tasks between JSON and structs.
 * The prompt's constructor takes two independent steps: the tool name picks the header and button
 * labels, then ApprovalArgsParser supplies the command and, if there is one, the description.
 * Agents and tasks are decoded through a json::Reader, with task participants handed to
 * User::read.
 */
#include "core/CloudAgent.h"

#include "core/ApprovalArguments.h"
#include "core/Json.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace vantor {

namespace {

// Compared exactly, both for the wording of the prompt and for recognising the permanent
// permission, so the two cannot disagree about which tool is meant.
const QString computerUseTool = QStringLiteral("computer_use");

// Tells "no URL" from "bad URL": nothing from the reader gives nullopt, while an empty or
// malformed text throws with the path of the key.
std::optional<QUrl> readOptUrl(const json::Reader &reader, QStringView key)
{
    const std::optional<QString> text = reader.optString(key);
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (text->isEmpty() || !url.isValid()) {
        throw json::DecodeError(json::DecodeError::Kind::DataCorrupted, reader.pathOf(key),
                                QStringLiteral("Invalid URL string."));
    }
    return url;
}

} // namespace

ApprovalPresentation::ApprovalPresentation(const QString &toolName, const QString &displayName,
                                           const QString &arguments)
{
    // qtTrId returns the id itself when no translation is found, so these English texts are both
    // lookup keys and fallback wording. Changing one also changes the key its translations are
    // filed under.
    allowOnceLabel = qtTrId("Allow Once");
    if (toolName == computerUseTool) {
        header = qtTrId("Allow Vantor to use apps on this computer?");
        detail = qtTrId("This applies to all agents and automated tasks. Protected apps remain "
                        "blocked, and consequential actions still require confirmation.");
        denyLabel = qtTrId("Cancel");
        alwaysAllowLabel = qtTrId("Always Allow & Continue");
    } else {
        // A plain replacement after the lookup: the name is inserted as it
        // is, and nothing in it is read as a placeholder.
        header = qtTrId("%@ wants to run:");
        // Translations have to keep "%@", since this is where the name goes in: "Ada" gives "Ada
        // wants to run:".
        header.replace(QStringLiteral("%@"), displayName);
        denyLabel = qtTrId("Deny");
        alwaysAllowLabel = qtTrId("Always Allow");
    }

    const ParsedApprovalArgs parsed = ApprovalArgsParser::parse(toolName, arguments);
    // The parser's `displayLabel` has two meanings. With a description it is that description, and
    // the command comes from `rawCommand`, or from `raw` if that is empty; without one it is
    // itself the command.
    if (parsed.hasDescription) {
        description = parsed.displayLabel;
        command = parsed.rawCommand.isEmpty() ? parsed.raw : parsed.rawCommand;
    } else {
        command = parsed.displayLabel;
    }
}

// `decision` is the wire value, not the translated button label. A missing tool name gives false.
bool ApprovalPresentation::isComputerUseAlwaysAllow(const std::optional<QString> &toolName,
                                                    const QString &decision)
{
    return toolName && *toolName == computerUseTool && decision == u"always_allow";
}

Agent Agent::fromJson(const json::Reader &reader)
{
    const json::Reader &r = reader;
    Agent agent;
    agent.id = r.string(u"id");
    agent.name = r.string(u"name");
    agent.role = r.string(u"role");
    agent.avatarURL = readOptUrl(r, u"avatarURL");
    agent.isEnabled = r.boolean(u"isEnabled");
    agent.connectedApps = r.stringList(u"connectedApps");
    return agent;
}

QJsonObject Agent::toJson() const
{
    QJsonObject o;
    o.insert(u"id", id);
    o.insert(u"name", name);
    o.insert(u"role", role);
    // Fully encoded, the address is plain ASCII that the strict parse in `readOptUrl` can take
    // back.
    if (avatarURL)
        o.insert(u"avatarURL", avatarURL->toString(QUrl::FullyEncoded));
    o.insert(u"isEnabled", isEnabled);
    o.insert(u"connectedApps", QJsonArray::fromStringList(connectedApps));
    return o;
}

AgentTask AgentTask::fromJson(const json::Reader &reader)
{
    const json::Reader &r = reader;
    AgentTask task;
    task.id = r.string(u"id");
    task.title = r.string(u"title");
    task.assignees = r.objectList<User>(u"assignees", &User::read);
    task.completedCount = r.int64(u"completedCount");
    task.totalCount = r.int64(u"totalCount");
    return task;
}

QJsonObject AgentTask::toJson() const
{
    QJsonObject o;
    o.insert(u"id", id);
    o.insert(u"title", title);
    QJsonArray users;
    for (const User &user : assignees)
        users.append(user.toJson());
    o.insert(u"assignees", users);
    o.insert(u"completedCount", completedCount);
    o.insert(u"totalCount", totalCount);
    return o;
}

} // namespace vantor
