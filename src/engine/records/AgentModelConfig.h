#pragma once

#include "core/Json.h"
#include "platform/Error.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

// The records that an agent's configuration and the engine's global
// configuration share: one MCP server's definition and the model settings.

// A record that cannot be written as JSON (a temperature that is not finite).
class AgentRecordEncodeError : public vantor::Error
{
public:
    using vantor::Error::Error;
};

using TextMap = QMap<QString, QString>;

// One MCP server's definition; only present members are written.
struct MCPServerEntry
{
    std::optional<QString> command;
    std::optional<QStringList> args;
    std::optional<TextMap> env;
    std::optional<QString> type;
    std::optional<QString> url;
    std::optional<bool> disabled;
    std::optional<QString> context;
    std::optional<bool> keepAlive;

    static MCPServerEntry fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const MCPServerEntry &) const = default;
};

struct PromptSuggestionConfig
{
    std::optional<bool> enabled;
    std::optional<qint64> cacheColdThresholdTokens;
    std::optional<qint64> minTurns;

    static PromptSuggestionConfig fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const PromptSuggestionConfig &) const = default;
};

// Model settings of an agent (and of the engine's global configuration).
struct AgentModelConfig
{
    std::optional<QString> model;
    std::optional<qint64> maxIterations;
    std::optional<double> temperature;
    std::optional<qint64> maxTokens;
    std::optional<qint64> contextWindow;
    std::optional<bool> thinking;
    std::optional<QString> thinkingMode;
    std::optional<qint64> thinkingBudget;
    std::optional<QString> reasoningEffort;
    std::optional<QString> effortTier;
    std::optional<QString> responseDetail;
    std::optional<QString> serviceTier;
    std::optional<PromptSuggestionConfig> promptSuggestion;
    std::optional<QString> modelTier;
    std::optional<QString> language;

    // The argument when it is one of the setting's tokens (the empty text
    // included), else the empty text.
    static QString normalizedEffortTier(const QString &text);
    static QString normalizedResponseDetail(const QString &text);
    static QString normalizedServiceTier(const QString &text);

    static AgentModelConfig fromJson(const json::Reader &reader);
    // Throws AgentRecordEncodeError for a temperature that is not finite.
    QJsonObject toJson() const;
    bool operator==(const AgentModelConfig &) const = default;
};

} // namespace vantor
