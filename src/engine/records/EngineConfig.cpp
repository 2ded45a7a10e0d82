#include "engine/records/EngineConfig.h"

namespace vantor {

MemoryProviderConfig MemoryProviderConfig::fromJson(const json::Reader &reader)
{
    return {reader.optString(u"provider"), reader.optString(u"qzt_path")};
}

QJsonObject MemoryProviderConfig::toJson() const
{
    QJsonObject out;
    if (provider)
        out.insert(u"provider"_qs, *provider);
    if (qztPath)
        out.insert(u"qzt_path"_qs, *qztPath);
    return out;
}

SyncConfig SyncConfig::fromJson(const json::Reader &reader)
{
    return {reader.optBool(u"enabled")};
}

QJsonObject SyncConfig::toJson() const
{
    QJsonObject out;
    if (enabled)
        out.insert(u"enabled"_qs, *enabled);
    return out;
}

GlobalConfig GlobalConfig::fromJson(const json::Reader &reader)
{
    GlobalConfig config;
    config.endpoint = reader.optString(u"endpoint");
    config.apiKey = reader.optString(u"api_key");
    if (const auto memory = reader.optObject(u"memory"))
        config.memory = MemoryProviderConfig::fromJson(*memory);
    if (const auto sync = reader.optObject(u"sync"))
        config.sync = SyncConfig::fromJson(*sync);
    return config;
}

QJsonObject GlobalConfig::toJson() const
{
    QJsonObject out;
    if (endpoint)
        out.insert(u"endpoint"_qs, *endpoint);
    if (apiKey)
        out.insert(u"api_key"_qs, *apiKey);
    if (memory)
        out.insert(u"memory"_qs, memory->toJson());
    if (sync)
        out.insert(u"sync"_qs, sync->toJson());
    return out;
}

ConfigResponse ConfigResponse::fromJson(const json::Reader &reader)
{
    ConfigResponse response;
    response.global = GlobalConfig::fromJson(reader.object(u"global"));
    if (const auto effective = reader.optObject(u"effective"))
        response.effective = GlobalConfig::fromJson(*effective);
    return response;
}

ConfigUpdateResponse ConfigUpdateResponse::fromJson(const json::Reader &reader)
{
    return {reader.string(u"status")};
}

} // namespace vantor
