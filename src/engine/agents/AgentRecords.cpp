#include "engine/agents/AgentRecords.h"

#include "engine/records/EngineJson.h"

#include <QJsonArray>

namespace vantor {

namespace {

using engine::engineReader;
using engine::insertRecord;
using engine::insertRecords;
using engine::insertStringList;
using engine::insertTextMap;
using engine::optRecord;
using engine::optTextMap;

std::optional<LocalizedString> optLocalized(const json::Reader &r, QStringView key)
{
    const auto object = r.optObject(key);
    if (!object)
        return std::nullopt;
    return LocalizedString::fromJson(*object);
}

} // namespace

AgentToolsFilter AgentToolsFilter::fromJson(const json::Reader &r)
{
    return {r.optStringList(u"allow"), r.optStringList(u"deny")};
}

QJsonObject AgentToolsFilter::toJson() const
{
    QJsonObject o;
    insertStringList(o, u"allow", allow);
    insertStringList(o, u"deny", deny);
    return o;
}

AgentMCPConfig AgentMCPConfig::fromJson(const json::Reader &r)
{
    AgentMCPConfig config;
    config.inherit = r.optBool(u"inherit");
    if (const auto servers = r.optObject(u"servers")) {
        QMap<QString, MCPServerEntry> map;
        for (const auto &[name, value] : servers->members())
            map.insert(name, MCPServerEntry::fromJson(value.toObject()));
        config.servers = map;
    }
    return config;
}

QJsonObject AgentMCPConfig::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"inherit", inherit);
    if (servers) {
        QJsonObject map;
        for (auto it = servers->cbegin(); it != servers->cend(); ++it)
            map.insert(it.key(), it.value().toJson());
        o.insert(u"servers", map);
    }
    return o;
}

WatchEntry::WatchEntry(QString path, std::optional<QString> glob)
    : path(std::move(path))
    , glob(std::move(glob))
    , m_id(QUuid::createUuid())
{
}

WatchEntry WatchEntry::fromJson(const json::Reader &r)
{
    return WatchEntry(r.string(u"path"), r.optString(u"glob"));
}

QJsonObject WatchEntry::toJson() const
{
    QJsonObject o {{u"path"_qs, path}};
    json::insertIfPresent(o, u"glob", glob);
    return o;
}

HeartbeatConfig HeartbeatConfig::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(
            in, {{u"active_hours", u"activeHours"}, {u"isolated_session", u"isolatedSession"}});
    return {r.optString(u"every"), r.optString(u"active_hours"), r.optString(u"model"),
            r.optBool(u"isolated_session")};
}

QJsonObject HeartbeatConfig::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"every", every);
    json::insertIfPresent(o, u"active_hours", activeHours);
    json::insertIfPresent(o, u"model", model);
    json::insertIfPresent(o, u"isolated_session", isolatedSession);
    return o;
}

AgentConfig AgentConfig::fromJson(const json::Reader &in)
{
    const json::Reader r =
            engineReader(in, {{u"mcp_servers", u"mcpServers"}, {u"auto_approve", u"autoApprove"}});
    AgentConfig c;
    c.tools = optRecord<AgentToolsFilter>(r, u"tools");
    c.mcpServers = optRecord<AgentMCPConfig>(r, u"mcp_servers");
    c.agent = optRecord<AgentModelConfig>(r, u"agent");
    c.autoApprove = r.optBool(u"auto_approve");
    c.watch = r.optObjectList<WatchEntry>(u"watch", &WatchEntry::fromJson);
    c.heartbeat = optRecord<HeartbeatConfig>(r, u"heartbeat");
    c.cwd = r.optString(u"cwd");
    return c;
}

QJsonObject AgentConfig::toJson() const
{
    QJsonObject o;
    insertRecord(o, u"tools", tools);
    insertRecord(o, u"mcp_servers", mcpServers);
    insertRecord(o, u"agent", agent);
    json::insertIfPresent(o, u"auto_approve", autoApprove);
    insertRecords(o, u"watch", watch);
    insertRecord(o, u"heartbeat", heartbeat);
    json::insertIfPresent(o, u"cwd", cwd);
    return o;
}

AgentSkill AgentSkill::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in, {{u"allowed_tools", u"allowedTools"}});
    AgentSkill s;
    s.name = r.string(u"name");
    s.description = r.optString(u"description");
    s.source = r.optString(u"source");
    s.prompt = r.optString(u"prompt");
    s.license = r.optString(u"license");
    s.compatibility = r.optString(u"compatibility");
    s.metadata = optTextMap(r, u"metadata");
    s.allowedTools = r.optStringList(u"allowed_tools");
    return s;
}

QJsonObject AgentSkill::toJson() const
{
    QJsonObject o {{u"name"_qs, name}};
    json::insertIfPresent(o, u"description", description);
    json::insertIfPresent(o, u"source", source);
    json::insertIfPresent(o, u"prompt", prompt);
    json::insertIfPresent(o, u"license", license);
    json::insertIfPresent(o, u"compatibility", compatibility);
    insertTextMap(o, u"metadata", metadata);
    insertStringList(o, u"allowed_tools", allowedTools);
    return o;
}

AgentDetail AgentDetail::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(
            in, {{u"display_name", u"displayName"}, {u"guide_prompts", u"guidePrompts"}});
    AgentDetail d;
    d.name = r.string(u"name");
    d.displayName = r.optString(u"display_name");
    d.avatar = r.optString(u"avatar");
    d.prompt = r.string(u"prompt");
    d.memory = r.optString(u"memory");
    d.config = optRecord<AgentConfig>(r, u"config");
    d.commands = optTextMap(r, u"commands");
    d.skills = r.optObjectList<AgentSkill>(u"skills", &AgentSkill::fromJson);
    d.builtin = r.optBool(u"builtin").value_or(false);
    d.overridden = r.optBool(u"overridden").value_or(false);
    d.category = optRecord<AgentCategory>(r, u"category");
    d.description = optLocalized(r, u"description");
    d.guidePrompts = r.optObjectList<GuidePrompt>(u"guide_prompts", &GuidePrompt::fromJson);
    d.examples = r.optObjectList<AgentExample>(u"examples", &AgentExample::fromJson);
    return d;
}

QJsonObject AgentDetail::toJson() const
{
    QJsonObject o {{u"name"_qs, name}, {u"prompt"_qs, prompt}};
    json::insertIfPresent(o, u"display_name", displayName);
    json::insertIfPresent(o, u"avatar", avatar);
    json::insertIfPresent(o, u"memory", memory);
    insertRecord(o, u"config", config);
    insertTextMap(o, u"commands", commands);
    insertRecords(o, u"skills", skills);
    o.insert(u"builtin", builtin);
    o.insert(u"overridden", overridden);
    insertRecord(o, u"category", category);
    insertRecord(o, u"description", description);
    insertRecords(o, u"guide_prompts", guidePrompts);
    insertRecords(o, u"examples", examples);
    return o;
}

JSONValue UpdateAgentRequest::toJSONValue() const
{
    QJsonObject typed;
    json::insertIfPresent(typed, u"display_name", displayName);
    json::insertIfPresent(typed, u"prompt", prompt);
    json::insertIfPresent(typed, u"avatar", avatar);
    json::insertIfPresent(typed, u"memory", memory);
    insertTextMap(typed, u"commands", commands);
    insertRecords(typed, u"skills", skills);
    insertRecord(typed, u"category", category);
    insertRecord(typed, u"description", description);
    insertRecords(typed, u"guide_prompts", guidePrompts);
    insertRecords(typed, u"examples", examples);
    // The configuration goes out exactly as the caller built it.
    JSONValue::Object o = JSONValue::fromQJson(typed).toObject();
    if (config)
        o.insert(u"config"_qs, *config);
    return o;
}

QJsonObject CreateAgentRequest::toJson() const
{
    QJsonObject o {{u"display_name"_qs, displayName}, {u"prompt"_qs, prompt}};
    json::insertIfPresent(o, u"avatar", avatar);
    json::insertIfPresent(o, u"memory", memory);
    insertRecord(o, u"config", config);
    insertTextMap(o, u"commands", commands);
    insertRecords(o, u"skills", skills);
    return o;
}

} // namespace vantor
