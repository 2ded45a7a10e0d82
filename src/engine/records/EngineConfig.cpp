#include "engine/records/EngineConfig.h"

#include "engine/records/EngineJson.h"

namespace vantor {

using engine::engineReader;
using engine::insertRecord;
using engine::insertRecordMap;
using engine::insertStringList;
using engine::insertTextMap;
using engine::optRecord;
using engine::optRecordMap;
using engine::optTextMap;

PermissionsConfig PermissionsConfig::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.optStringList(u"allowed_commands"),   r.optStringList(u"denied_commands"),
            r.optStringList(u"allowed_dirs"),       r.optStringList(u"network_allowlist"),
            r.optStringList(u"sensitive_patterns"), r.optStringList(u"always_allow_tools")};
}

QJsonObject PermissionsConfig::toJson() const
{
    QJsonObject o;
    insertStringList(o, u"allowed_commands", allowedCommands);
    insertStringList(o, u"denied_commands", deniedCommands);
    insertStringList(o, u"allowed_dirs", allowedDirs);
    insertStringList(o, u"network_allowlist", networkAllowlist);
    insertStringList(o, u"sensitive_patterns", sensitivePatterns);
    insertStringList(o, u"always_allow_tools", alwaysAllowTools);
    return o;
}

ToolsConfig ToolsConfig::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.optInt64(u"bash_timeout"),     r.optInt64(u"bash_max_output"),
            r.optInt64(u"grep_max_results"), r.optInt64(u"result_truncation"),
            r.optInt64(u"args_truncation"),  r.optInt64(u"server_tool_timeout")};
}

QJsonObject ToolsConfig::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"bash_timeout", bashTimeout);
    json::insertIfPresent(o, u"bash_max_output", bashMaxOutput);
    json::insertIfPresent(o, u"grep_max_results", grepMaxResults);
    json::insertIfPresent(o, u"result_truncation", resultTruncation);
    json::insertIfPresent(o, u"args_truncation", argsTruncation);
    json::insertIfPresent(o, u"server_tool_timeout", serverToolTimeout);
    return o;
}

CloudConfig CloudConfig::fromJson(const json::Reader &r)
{
    return {r.optBool(u"enabled"), r.optInt64(u"timeout")};
}

QJsonObject CloudConfig::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"enabled", enabled);
    json::insertIfPresent(o, u"timeout", timeout);
    return o;
}

DaemonSettings DaemonSettings::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.optBool(u"auto_approve"), r.optString(u"chrome_profile")};
}

QJsonObject DaemonSettings::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"auto_approve", autoApprove);
    json::insertIfPresent(o, u"chrome_profile", chromeProfile);
    return o;
}

MemoryProviderConfig MemoryProviderConfig::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.optString(u"provider"), r.optString(u"qzt_path")};
}

QJsonObject MemoryProviderConfig::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"provider", provider);
    json::insertIfPresent(o, u"qzt_path", qztPath);
    return o;
}

SyncConfig SyncConfig::fromJson(const json::Reader &reader)
{
    return {reader.optBool(u"enabled")};
}

QJsonObject SyncConfig::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"enabled", enabled);
    return o;
}

namespace {

// One member of a merge patch: left out, null, or the value.
template<typename T, typename Write>
void putField(JSONValue::Object &o, const QString &key, const MergeField<T> &field, Write write)
{
    if (field.isNull())
        o.insert(key, JSONValue());
    else if (field)
        o.insert(key, write(*field));
}

template<typename T>
void putRecord(JSONValue::Object &o, const QString &key, const MergeField<T> &field)
{
    putField(o, key, field, [](const T &record) { return JSONValue::fromRecord(record); });
}

template<typename T>
void putScalar(JSONValue::Object &o, const QString &key, const MergeField<T> &field)
{
    putField(o, key, field, [](const T &value) { return JSONValue(value); });
}

} // namespace

GlobalConfig GlobalConfig::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    GlobalConfig config;
    config.endpoint = r.optString(u"endpoint");
    config.apiKey = r.optString(u"api_key");
    config.modelTier = r.optString(u"model_tier");
    config.autoUpdateCheck = r.optBool(u"auto_update_check");
    if (const auto servers = r.optObject(u"mcp_servers")) {
        MCPServerMap map;
        // A server that cannot be read is left out of the rows, and so is
        // never written back as removed.
        for (const auto &[name, value] : servers->members()) {
            if (value.isNull())
                continue;
            try {
                map.insert(name, MCPServerEntry::fromJson(value.toObject()));
            } catch (const json::DecodeError &error) {
                json::logUnreadableRecord(u"MCP server", error);
            }
        }
        config.mcpServers = std::move(map);
    }
    config.permissions = optRecord<PermissionsConfig>(r, u"permissions");
    config.agent = optRecord<AgentModelConfig>(r, u"agent");
    config.tools = optRecord<ToolsConfig>(r, u"tools");
    config.cloud = optRecord<CloudConfig>(r, u"cloud");
    config.daemon = optRecord<DaemonSettings>(r, u"daemon");
    config.memory = optRecord<MemoryProviderConfig>(r, u"memory");
    config.sync = optRecord<SyncConfig>(r, u"sync");
    config.zop = optRecord<ZopConfig>(r, u"zop");
    return config;
}

JSONValue GlobalConfig::toJSONValue() const
{
    JSONValue::Object o;
    putScalar(o, u"endpoint"_qs, endpoint);
    putScalar(o, u"api_key"_qs, apiKey);
    putScalar(o, u"model_tier"_qs, modelTier);
    putScalar(o, u"auto_update_check"_qs, autoUpdateCheck);
    if (mcpServerReplacements) {
        JSONValue::Object map;
        for (auto it = mcpServerReplacements->cbegin(); it != mcpServerReplacements->cend(); ++it)
            map.insert(it.key(), *it ? it->value().toPatchValue() : JSONValue());
        o.insert(u"mcp_servers"_qs, JSONValue(std::move(map)));
    } else {
        putField(o, u"mcp_servers"_qs, mcpServers, [](const MCPServerMap &servers) {
            JSONValue::Object map;
            for (auto it = servers.cbegin(); it != servers.cend(); ++it)
                putRecord(map, it.key(), it.value());
            return JSONValue(std::move(map));
        });
    }
    putRecord(o, u"permissions"_qs, permissions);
    putRecord(o, u"agent"_qs, agent);
    putRecord(o, u"tools"_qs, tools);
    putRecord(o, u"cloud"_qs, cloud);
    putRecord(o, u"daemon"_qs, daemon);
    putRecord(o, u"memory"_qs, memory);
    putRecord(o, u"sync"_qs, sync);
    putRecord(o, u"zop"_qs, zop);
    return o;
}

JSONValue MCPServerReplacement::toPatchValue() const
{
    // Every member the engine knows, null where the entry has none.
    JSONValue::Object o {{u"command"_qs, JSONValue()}, {u"args"_qs, JSONValue()},
                         {u"env"_qs, JSONValue()},     {u"type"_qs, JSONValue()},
                         {u"url"_qs, JSONValue()},     {u"disabled"_qs, JSONValue()},
                         {u"context"_qs, JSONValue()}, {u"keep_alive"_qs, JSONValue()}};
    const JSONValue written = JSONValue::fromRecord(entry);
    for (auto it = written.toObject().cbegin(); it != written.toObject().cend(); ++it)
        o.insert(it.key(), it.value());
    if (entry.env) {
        // Members of a nested object merge too: a variable that is gone has
        // to be named as null.
        JSONValue::Object env = written.toObject().value(u"env"_qs).toObject();
        for (const QString &key : removedEnvKeys)
            if (!entry.env->contains(key))
                env.insert(key, JSONValue());
        o.insert(u"env"_qs, JSONValue(std::move(env)));
    }
    return JSONValue(std::move(o));
}

ConfigResponse ConfigResponse::fromJson(const json::Reader &reader)
{
    ConfigResponse response;
    response.global = GlobalConfig::fromJson(reader.object(u"global"));
    response.effective = optRecord<GlobalConfig>(reader, u"effective");
    return response;
}

ConfigUpdateResponse ConfigUpdateResponse::fromJson(const json::Reader &reader)
{
    return {reader.string(u"status")};
}

MCPServerInfo MCPServerInfo::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.optBool(u"builtin"),     r.optString(u"display_name"), r.optString(u"description"),
            r.optString(u"auth_hint"), r.optBool(u"requires_auth"),  r.optBool(u"authorized")};
}

QJsonObject MCPServerInfo::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"builtin", builtin);
    json::insertIfPresent(o, u"display_name", displayName);
    json::insertIfPresent(o, u"description", description);
    json::insertIfPresent(o, u"auth_hint", authHint);
    json::insertIfPresent(o, u"requires_auth", requiresAuth);
    json::insertIfPresent(o, u"authorized", authorized);
    return o;
}

ZopRealtimeProviderCatalog ZopRealtimeProviderCatalog::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.optStringList(u"models"), r.optStringList(u"voices"), r.optString(u"default_model"),
            r.optString(u"default_voice")};
}

QJsonObject ZopRealtimeProviderCatalog::toJson() const
{
    QJsonObject o;
    insertStringList(o, u"models", models);
    insertStringList(o, u"voices", voices);
    json::insertIfPresent(o, u"default_model", defaultModel);
    json::insertIfPresent(o, u"default_voice", defaultVoice);
    return o;
}

ZopRealtimeCatalog ZopRealtimeCatalog::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.optStringList(u"provider_modes"),
            optRecordMap<ZopRealtimeProviderCatalog>(r, u"providers")};
}

QJsonObject ZopRealtimeCatalog::toJson() const
{
    QJsonObject o;
    insertStringList(o, u"provider_modes", providerModes);
    insertRecordMap(o, u"providers", providers);
    return o;
}

ZopConfigStatus ZopConfigStatus::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.optString(u"provider"),   r.optString(u"model"),
            r.optString(u"voice"),      r.optString(u"qwen_model"),
            r.optString(u"qwen_voice"), optRecord<ZopRealtimeCatalog>(r, u"realtime_catalog")};
}

QJsonObject ZopConfigStatus::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"provider", provider);
    json::insertIfPresent(o, u"model", model);
    json::insertIfPresent(o, u"voice", voice);
    json::insertIfPresent(o, u"qwen_model", qwenModel);
    json::insertIfPresent(o, u"qwen_voice", qwenVoice);
    insertRecord(o, u"realtime_catalog", realtimeCatalog);
    return o;
}

ConfigStatusResponse ConfigStatusResponse::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {optTextMap(r, u"mcp_servers"),
            engine::optReadableRecordMap<MCPServerInfo>(r, u"mcp_server_info", u"MCP server"),
            r.optStringList(u"mcp_default_agent_disabled"), optRecord<ZopConfigStatus>(r, u"zop")};
}

QJsonObject ConfigStatusResponse::toJson() const
{
    QJsonObject o;
    insertTextMap(o, u"mcp_servers", mcpServers);
    insertRecordMap(o, u"mcp_server_info", mcpServerInfo);
    insertStringList(o, u"mcp_default_agent_disabled", mcpDefaultAgentDisabled);
    insertRecord(o, u"zop", zop);
    return o;
}

ReloadResponse ReloadResponse::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.string(u"status"), r.optBool(u"restart_required"), r.optString(u"restart_reason"),
            optTextMap(r, u"mcp_servers")};
}

QJsonObject ReloadResponse::toJson() const
{
    QJsonObject o {{u"status"_qs, status}};
    json::insertIfPresent(o, u"restart_required", restartRequired);
    json::insertIfPresent(o, u"restart_reason", restartReason);
    insertTextMap(o, u"mcp_servers", mcpServers);
    return o;
}

InstructionsResponse InstructionsResponse::fromJson(const json::Reader &reader)
{
    return {reader.optString(u"content")};
}

QJsonObject InstructionsResponse::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"content", content);
    return o;
}

QJsonObject InstructionsRequest::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"content", content);
    return o;
}

} // namespace vantor
