#pragma once

#include "core/Json.h"
#include "engine/records/AgentModelConfig.h"
#include "engine/records/JSONValue.h"
#include "engine/records/MergeField.h"
#include "engine/records/ZopConfig.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

// The records of the engine's configuration routes. Wire keys are the
// snake_case forms of the field names; names of MCP servers and voice
// providers are data and pass unchanged. Absent members are left out when
// written; a missing key and null both read as absent.

// Access lists of all agents; an empty list allows everything.
struct PermissionsConfig
{
    std::optional<QStringList> allowedCommands;
    std::optional<QStringList> deniedCommands;
    std::optional<QStringList> allowedDirs;
    std::optional<QStringList> networkAllowlist;
    std::optional<QStringList> sensitivePatterns;
    std::optional<QStringList> alwaysAllowTools;

    static PermissionsConfig fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const PermissionsConfig &) const = default;
};

// Limits of the built-in tools; carried for the engine, never set here.
struct ToolsConfig
{
    std::optional<qint64> bashTimeout;
    std::optional<qint64> bashMaxOutput;
    std::optional<qint64> grepMaxResults;
    std::optional<qint64> resultTruncation;
    std::optional<qint64> argsTruncation;
    std::optional<qint64> serverToolTimeout;

    static ToolsConfig fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ToolsConfig &) const = default;
};

struct CloudConfig
{
    std::optional<bool> enabled;
    std::optional<qint64> timeout;

    static CloudConfig fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const CloudConfig &) const = default;
};

// Engine-wide switches. The browser profile changes through its own route
// and stays absent in patches.
struct DaemonSettings
{
    std::optional<bool> autoApprove;
    std::optional<QString> chromeProfile;

    static DaemonSettings fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const DaemonSettings &) const = default;
};

// The memory provider section of the engine's configuration.
struct MemoryProviderConfig
{
    std::optional<QString> provider; // "cloud" switches memory on, "disabled" off
    std::optional<QString> qztPath;  // the installed helper's executable
    bool operator==(const MemoryProviderConfig &) const = default;

    static MemoryProviderConfig fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
};

// The synchronisation switch that travels with the memory provider.
struct SyncConfig
{
    std::optional<bool> enabled;
    bool operator==(const SyncConfig &) const = default;

    static SyncConfig fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
};

// MCP servers by name. In a patch a null entry removes the server.
using MCPServerMap = QMap<QString, MergeField<MCPServerEntry>>;

// An MCP server written whole into a merge patch: every field the entry
// leaves out goes as null, and so does each environment variable named in
// `removedEnvKeys` that the entry no longer has, so the engine's stored
// entry ends up exactly as `entry` however it merges.
struct MCPServerReplacement
{
    MCPServerEntry entry;
    QStringList removedEnvKeys;
    bool operator==(const MCPServerReplacement &) const = default;
    JSONValue toPatchValue() const;
};

// Whole servers by name; none removes the server (written as null).
using MCPServerReplacementMap = QMap<QString, std::optional<MCPServerReplacement>>;

// The engine's global configuration: read whole, written as a JSON merge
// patch (RFC 7396) that carries only the sections being changed. A section
// set to MergeField::null() is written as null, which removes it.
struct GlobalConfig
{
    MergeField<QString> endpoint;
    MergeField<QString> apiKey;
    MergeField<QString> modelTier;
    MergeField<bool> autoUpdateCheck;
    MergeField<MCPServerMap> mcpServers;
    MergeField<PermissionsConfig> permissions;
    MergeField<AgentModelConfig> agent;
    MergeField<ToolsConfig> tools;
    MergeField<CloudConfig> cloud;
    MergeField<DaemonSettings> daemon;
    MergeField<MemoryProviderConfig> memory;
    MergeField<SyncConfig> sync;
    // The voice section.
    MergeField<ZopConfig> zop;
    // When set, the MCP section is written from these whole servers instead
    // of `mcpServers`. Never filled by reading.
    std::optional<MCPServerReplacementMap> mcpServerReplacements;

    bool operator==(const GlobalConfig &) const = default;

    static GlobalConfig fromJson(const json::Reader &reader);
    // The patch body: integers and doubles kept apart, nothing absent
    // written. Throws AgentRecordEncodeError or JSONEncodeError for a number
    // that is not finite.
    JSONValue toJSONValue() const;
    QByteArray toJsonBytes() const { return toJSONValue().toJsonBytes(); }
    QJsonObject toJson() const { return toJSONValue().toQJson().toObject(); }
};

// The answer to reading the configuration.
struct ConfigResponse
{
    GlobalConfig global;                   // the stored configuration
    std::optional<GlobalConfig> effective; // in force, when the engine reports it

    static ConfigResponse fromJson(const json::Reader &reader);
};

// The answer to a configuration patch; "updated" when it was stored.
struct ConfigUpdateResponse
{
    QString status;

    static ConfigUpdateResponse fromJson(const json::Reader &reader);
};

// How the engine describes one MCP server.
struct MCPServerInfo
{
    std::optional<bool> builtin;
    std::optional<QString> displayName;
    std::optional<QString> description;
    std::optional<QString> authHint;
    std::optional<bool> requiresAuth;
    std::optional<bool> authorized;

    static MCPServerInfo fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const MCPServerInfo &) const = default;
};

// One voice provider's offer.
struct ZopRealtimeProviderCatalog
{
    std::optional<QStringList> models;
    std::optional<QStringList> voices;
    std::optional<QString> defaultModel;
    std::optional<QString> defaultVoice;

    static ZopRealtimeProviderCatalog fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ZopRealtimeProviderCatalog &) const = default;
};

// What the voice engine can route to; providers by name ("openai", "qwen").
struct ZopRealtimeCatalog
{
    std::optional<QStringList> providerModes;
    std::optional<QMap<QString, ZopRealtimeProviderCatalog>> providers;

    static ZopRealtimeCatalog fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ZopRealtimeCatalog &) const = default;
};

// The voice routing in force.
struct ZopConfigStatus
{
    std::optional<QString> provider;
    std::optional<QString> model;
    std::optional<QString> voice;
    std::optional<QString> qwenModel;
    std::optional<QString> qwenVoice;
    std::optional<ZopRealtimeCatalog> realtimeCatalog;

    static ZopConfigStatus fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ZopConfigStatus &) const = default;
};

// GET /config/status. MCP server state words ("connected", "enabled", ...)
// by server name.
struct ConfigStatusResponse
{
    std::optional<QMap<QString, QString>> mcpServers;
    std::optional<QMap<QString, MCPServerInfo>> mcpServerInfo;
    std::optional<QStringList> mcpDefaultAgentDisabled;
    std::optional<ZopConfigStatus> zop;

    static ConfigStatusResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ConfigStatusResponse &) const = default;
};

// POST /config/reload: whether the engine must restart to apply what is
// stored, and each MCP server's state afterwards.
struct ReloadResponse
{
    QString status;
    std::optional<bool> restartRequired;
    std::optional<QString> restartReason;
    std::optional<QMap<QString, QString>> mcpServers;

    static ReloadResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ReloadResponse &) const = default;
};

// The global instructions all agents share.
struct InstructionsResponse
{
    std::optional<QString> content;

    static InstructionsResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
};

// {"content": text}, or {} when absent.
struct InstructionsRequest
{
    std::optional<QString> content;

    QJsonObject toJson() const;
};

// The body of a session title change: {"title": title}.
struct SessionTitleBody
{
    QString title;

    QJsonObject toJson() const { return {{u"title"_qs, title}}; }
};

} // namespace vantor
