/*
 * Turns the MCP server, prompt suggestion and model settings records into JSON objects and back.
 * Each fromJson wraps the incoming reader with engineReader, handing it pairs of snake_case and
 * camelCase spellings, and then asks for members by the snake_case key; toJson writes the
 * snake_case key alone. Every member is optional and is stored as read, so a tier text outside the
 * known tokens survives a round trip. The normalized functions stand apart from that path: neither
 * fromJson nor toJson calls them, so a caller that needs a known token has to ask for it.
 */
#include "engine/records/AgentModelConfig.h"

#include "engine/records/EngineJson.h"

#include <cmath>

namespace vantor {

using engine::engineReader;
using engine::insertRecord;
using engine::insertStringList;
using engine::insertTextMap;
using engine::isOneOf;
using engine::optRecord;
using engine::optTextMap;

// keep_alive is the one key here with two spellings, hence the single pair. No combination of
// members is checked: an entry with both a command and a url, or with neither, is read as it
// stands.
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
    insertStringList(o, u"args", args);
    insertTextMap(o, u"env", env);
    json::insertIfPresent(o, u"type", type);
    json::insertIfPresent(o, u"url", url);
    json::insertIfPresent(o, u"disabled", disabled);
    json::insertIfPresent(o, u"context", context);
    json::insertIfPresent(o, u"keep_alive", keepAlive);
    return o;
}

PromptSuggestionConfig PromptSuggestionConfig::fromJson(const json::Reader &in)
{
    const json::Reader r =
            engineReader(in,
                         {{u"cache_cold_threshold_tokens", u"cacheColdThresholdTokens"},
                          {u"min_turns", u"minTurns"}});
    // The braces fill the record by position, in the order the struct declares its members. Both
    // integers have the same type, so swapping them here or in the struct would still compile and
    // would exchange the token threshold with the turn count.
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

// "high" comes back as "high", while "medium" is not in the list and comes back as the empty text.
// The empty text is itself an accepted token, so the result cannot tell an unknown tier from an
// unset one.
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
    // The optional is tested first, so a missing temperature passes, and 0.0 is written like any
    // other finite value. Qt's JSON writer turns NaN and infinity into null, which would lose the
    // setting silently. Throwing before the object is built leaves the caller no partial result.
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

} // namespace vantor
