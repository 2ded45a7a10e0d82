#include "engine/agents/AgentRecords.h"

#include "engine/records/EngineJson.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

using engine::engineReader;

std::optional<TextMap> optTextMap(const json::Reader &r, QStringView key)
{
    const auto object = r.optObject(key);
    if (!object)
        return std::nullopt;
    TextMap out;
    for (const auto &[name, value] : object->members())
        out.insert(name, value.toString());
    return out;
}

std::optional<LocalizedString> optLocalized(const json::Reader &r, QStringView key)
{
    const auto object = r.optObject(key);
    if (!object)
        return std::nullopt;
    return LocalizedString::fromJson(*object);
}

void insertTextMap(QJsonObject &o, QStringView key, const std::optional<TextMap> &map)
{
    if (!map)
        return;
    QJsonObject out;
    for (auto it = map->cbegin(); it != map->cend(); ++it)
        out.insert(it.key(), it.value());
    o.insert(key, out);
}

void insertList(QJsonObject &o, QStringView key, const std::optional<QStringList> &list)
{
    if (list)
        o.insert(key, QJsonArray::fromStringList(*list));
}

template<typename T>
void insertRecords(QJsonObject &o, QStringView key, const std::optional<QList<T>> &list)
{
    if (!list)
        return;
    QJsonArray out;
    for (const T &item : *list)
        out.append(item.toJson());
    o.insert(key, out);
}

template<typename T>
void insertRecord(QJsonObject &o, QStringView key, const std::optional<T> &record)
{
    if (record)
        o.insert(key, record->toJson());
}

template<typename T>
std::optional<T> optRecord(const json::Reader &r, QStringView key)
{
    const auto object = r.optObject(key);
    if (!object)
        return std::nullopt;
    return T::fromJson(*object);
}

bool isOneOf(const QString &text, std::initializer_list<QStringView> tokens)
{
    for (QStringView token : tokens) {
        if (text == token)
            return true;
    }
    return false;
}

} // namespace

AgentToolsFilter AgentToolsFilter::fromJson(const json::Reader &r)
{
    return {r.optStringList(u"allow"), r.optStringList(u"deny")};
}

QJsonObject AgentToolsFilter::toJson() const
{
    QJsonObject o;
    insertList(o, u"allow", allow);
    insertList(o, u"deny", deny);
    return o;
}

MCPServerEntry MCPServerEntry::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in, {{u"keep_alive", u"keepAlive"}});
    MCPServerEntry entry;
    entry.command = r.optString(u"command");
    entry.args = r.optStringList(u"args");
    entry.env = optTextMap(r, u"env");
    entry.type = r.optString(u"type");
    entry.url = r.optString(u"url");
    entry.disabled = r.optBool(u"disabled");
    entry.context = r.optString(u"context");
    entry.keepAlive = r.optBool(u"keep_alive");
    return entry;
}

QJsonObject MCPServerEntry::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"command", command);
    insertList(o, u"args", args);
    insertTextMap(o, u"env", env);
    json::insertIfPresent(o, u"type", type);
    json::insertIfPresent(o, u"url", url);
    json::insertIfPresent(o, u"disabled", disabled);
    json::insertIfPresent(o, u"context", context);
    json::insertIfPresent(o, u"keep_alive", keepAlive);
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

PromptSuggestionConfig PromptSuggestionConfig::fromJson(const json::Reader &in)
{
    const json::Reader r =
            engineReader(in,
                         {{u"cache_cold_threshold_tokens", u"cacheColdThresholdTokens"},
                          {u"min_turns", u"minTurns"}});
    return {r.optBool(u"enabled"), r.optInt64(u"cache_cold_threshold_tokens"),
            r.optInt64(u"min_turns")};
}

QJsonObject PromptSuggestionConfig::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"enabled", enabled);
    json::insertIfPresent(o, u"cache_cold_threshold_tokens", cacheColdThresholdTokens);
    json::insertIfPresent(o, u"min_turns", minTurns);
    return o;
}

QString AgentModelConfig::normalizedEffortTier(const QString &text)
{
    return isOneOf(text, {u"", u"low", u"high", u"xhigh", u"max"}) ? text : QString();
}

QString AgentModelConfig::normalizedResponseDetail(const QString &text)
{
    return isOneOf(text, {u"", u"concise", u"balanced", u"detailed"}) ? text : QString();
}

QString AgentModelConfig::normalizedServiceTier(const QString &text)
{
    return isOneOf(text, {u"", u"default", u"fast"}) ? text : QString();
}

AgentModelConfig AgentModelConfig::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in,
                                        {{u"max_iterations", u"maxIterations"},
                                         {u"max_tokens", u"maxTokens"},
                                         {u"context_window", u"contextWindow"},
                                         {u"thinking_mode", u"thinkingMode"},
                                         {u"thinking_budget", u"thinkingBudget"},
                                         {u"reasoning_effort", u"reasoningEffort"},
                                         {u"effort_tier", u"effortTier"},
                                         {u"response_detail", u"responseDetail"},
                                         {u"service_tier", u"serviceTier"},
                                         {u"prompt_suggestion", u"promptSuggestion"},
                                         {u"model_tier", u"modelTier"}});
    AgentModelConfig c;
    c.model = r.optString(u"model");
    c.maxIterations = r.optInt64(u"max_iterations");
    c.temperature = r.optNumber(u"temperature");
    c.maxTokens = r.optInt64(u"max_tokens");
    c.contextWindow = r.optInt64(u"context_window");
    c.thinking = r.optBool(u"thinking");
    c.thinkingMode = r.optString(u"thinking_mode");
    c.thinkingBudget = r.optInt64(u"thinking_budget");
    c.reasoningEffort = r.optString(u"reasoning_effort");
    c.effortTier = r.optString(u"effort_tier");
    c.responseDetail = r.optString(u"response_detail");
    c.serviceTier = r.optString(u"service_tier");
    c.promptSuggestion = optRecord<PromptSuggestionConfig>(r, u"prompt_suggestion");
    c.modelTier = r.optString(u"model_tier");
    c.language = r.optString(u"language");
    return c;
}

QJsonObject AgentModelConfig::toJson() const
{
    if (temperature && !std::isfinite(*temperature))
        throw AgentRecordEncodeError(u"Cannot write a temperature that is not finite"_qs);
    QJsonObject o;
    json::insertIfPresent(o, u"model", model);
    json::insertIfPresent(o, u"max_iterations", maxIterations);
    json::insertIfPresent(o, u"temperature", temperature);
    json::insertIfPresent(o, u"max_tokens", maxTokens);
    json::insertIfPresent(o, u"context_window", contextWindow);
    json::insertIfPresent(o, u"thinking", thinking);
    json::insertIfPresent(o, u"thinking_mode", thinkingMode);
    json::insertIfPresent(o, u"thinking_budget", thinkingBudget);
    json::insertIfPresent(o, u"reasoning_effort", reasoningEffort);
    json::insertIfPresent(o, u"effort_tier", effortTier);
    json::insertIfPresent(o, u"response_detail", responseDetail);
    json::insertIfPresent(o, u"service_tier", serviceTier);
    insertRecord(o, u"prompt_suggestion", promptSuggestion);
    json::insertIfPresent(o, u"model_tier", modelTier);
    json::insertIfPresent(o, u"language", language);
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
    insertList(o, u"allowed_tools", allowedTools);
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

QJsonObject UpdateAgentRequest::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"display_name", displayName);
    json::insertIfPresent(o, u"prompt", prompt);
    json::insertIfPresent(o, u"avatar", avatar);
    json::insertIfPresent(o, u"memory", memory);
    if (config)
        o.insert(u"config", *config);
    insertTextMap(o, u"commands", commands);
    insertRecords(o, u"skills", skills);
    insertRecord(o, u"category", category);
    insertRecord(o, u"description", description);
    insertRecords(o, u"guide_prompts", guidePrompts);
    insertRecords(o, u"examples", examples);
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

QJsonObject agentConfigObject(const QJsonValue &document)
{
    if (!document.isObject())
        return {};
    const QJsonValue config = document.toObject().value(u"config");
    return config.isObject() ? config.toObject() : QJsonObject();
}

bool AgentServiceTierCapability::isSupported(const std::optional<DaemonStatus> &status)
{
    return status && status->capabilities && status->capabilities->contains(name);
}

bool AgentResponseDetailCapability::isSupported(const std::optional<DaemonStatus> &status)
{
    return status && status->capabilities && status->capabilities->contains(name);
}

} // namespace vantor
