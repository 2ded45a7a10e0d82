#pragma once

#include "core/Json.h"
#include "engine/agents/AgentGuides.h"
#include "engine/records/AgentModelConfig.h"
#include "engine/records/DaemonStatus.h"
#include "engine/records/EngineCapabilities.h"
#include "engine/records/JSONValue.h"
#include "platform/Error.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace vantor {

// Which tools an agent may use.
struct AgentToolsFilter
{
    std::optional<QStringList> allow;
    std::optional<QStringList> deny;

    static AgentToolsFilter fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const AgentToolsFilter &) const = default;
};

struct AgentMCPConfig
{
    std::optional<bool> inherit;
    std::optional<QMap<QString, MCPServerEntry>> servers;

    static AgentMCPConfig fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const AgentMCPConfig &) const = default;
};

// A watched folder. `id` tells list rows apart inside the application only:
// it is new for every record made or read and never written.
struct WatchEntry
{
    explicit WatchEntry(QString path = {}, std::optional<QString> glob = {});

    QUuid id() const { return m_id; }
    QString path;
    std::optional<QString> glob;

    static WatchEntry fromJson(const json::Reader &reader);
    QJsonObject toJson() const;

private:
    QUuid m_id;
};

struct HeartbeatConfig
{
    std::optional<QString> every;
    std::optional<QString> activeHours;
    std::optional<QString> model;
    std::optional<bool> isolatedSession;

    static HeartbeatConfig fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const HeartbeatConfig &) const = default;
};

// An agent's configuration; unknown keys are dropped on reading, so this
// form is never written back over a stored configuration.
struct AgentConfig
{
    std::optional<AgentToolsFilter> tools;
    std::optional<AgentMCPConfig> mcpServers;
    std::optional<AgentModelConfig> agent;
    std::optional<bool> autoApprove;
    std::optional<QList<WatchEntry>> watch;
    std::optional<HeartbeatConfig> heartbeat;
    std::optional<QString> cwd;

    static AgentConfig fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    // The configuration as a free value, keys as written on the wire.
    JSONValue jsonValue() const { return JSONValue::fromEncodable(*this); }
};

struct AgentSkill
{
    QString name;
    std::optional<QString> description;
    std::optional<QString> source;
    std::optional<QString> prompt;
    std::optional<QString> license;
    std::optional<QString> compatibility;
    std::optional<TextMap> metadata;
    std::optional<QStringList> allowedTools;

    static AgentSkill fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const AgentSkill &) const = default;
};

// One agent as the engine describes it (GET /agents/{name}).
struct AgentDetail
{
    QString name;
    std::optional<QString> displayName;
    std::optional<QString> avatar;
    QString prompt;
    std::optional<QString> memory;
    std::optional<AgentConfig> config;
    std::optional<TextMap> commands;
    std::optional<QList<AgentSkill>> skills;
    bool builtin = false;
    bool overridden = false;
    std::optional<AgentCategory> category;
    std::optional<LocalizedString> description;
    std::optional<QList<GuidePrompt>> guidePrompts;
    std::optional<QList<AgentExample>> examples;

    static AgentDetail fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
};

// The body that changes an agent: only present members are sent. `config`
// is sent exactly as given, unknown keys included (JSON null too).
struct UpdateAgentRequest
{
    std::optional<QString> displayName;
    std::optional<QString> prompt;
    std::optional<QString> avatar;
    std::optional<QString> memory;
    // Present and null: "config": null is sent.
    std::optional<JSONValue> config;
    std::optional<TextMap> commands;
    std::optional<QList<AgentSkill>> skills;
    std::optional<AgentCategory> category;
    std::optional<LocalizedString> description;
    std::optional<QList<GuidePrompt>> guidePrompts;
    std::optional<QList<AgentExample>> examples;

    // Throws JSONEncodeError or AgentRecordEncodeError for a number JSON
    // cannot hold.
    JSONValue toJSONValue() const;
    QJsonObject toJson() const { return toJSONValue().toQJson().toObject(); }
};

// The body that creates an agent; display name and prompt are always sent.
struct CreateAgentRequest
{
    QString displayName;
    QString prompt;
    std::optional<QString> avatar;
    std::optional<QString> memory;
    std::optional<AgentConfig> config;
    std::optional<TextMap> commands;
    std::optional<QList<AgentSkill>> skills;

    QJsonObject toJson() const;
};

// The body that sets the text of one slash command.
struct CommandContent
{
    QString content;
    QJsonObject toJson() const { return {{u"content"_qs, content}}; }
};

} // namespace vantor
